#pragma once
// The design page's drawing of the template: each band under a caption strip,
// on a 1 mm grid, with its objects (the part of one that runs past its band,
// which does not print, hatched in red). Objects are selected with the mouse,
// dragged, sized by the eight handles of the selection, nudged with the arrow
// keys (sized with Shift), deleted with Delete; a band's height follows its
// lower edge. With an object kind armed, a click on a band adds one there; a
// field dropped on a band becomes a data text. Lengths snap to the grid.
#include "platform/reportdesigner/omDesignDocument.h"

#include <QWidget>

#include <optional>

namespace omreport {

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(DesignDocument &document, QWidget *parent = nullptr);

    static constexpr int kPixelsPerMm = 4;
    static constexpr int kMicronsPerPixel = 1000 / kPixelsPerMm;
    static constexpr int kCaptionHeight = 18;  // the strip naming a band
    static constexpr int kMargin = 8;
    static constexpr int kHandle = 6;
    // The data of a dragged field: its pipeline and name on two lines.
    static QString fieldMimeType() { return QStringLiteral("application/x-orvane-report-field"); }

    // The kind the next click on a band adds; none: clicks select.
    void setAddKind(std::optional<ObjectKind> kind) { m_addKind = kind; }
    std::optional<ObjectKind> addKind() const { return m_addKind; }

    // Where things are drawn, in the canvas's pixels.
    QRect bandArea(const BandRef &band) const;
    QRect objectArea(const BandRef &band, int index) const;
    // The centre of a handle of the selected object: 0 top left, then
    // clockwise (1 top, 2 top right, 3 right, 4 bottom right, 5 bottom,
    // 6 bottom left, 7 left).
    QPoint handleCentre(int handle) const;

    QSize sizeHint() const override;

signals:
    void objectAdded();  // after a click added an armed object

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };

    static int toPixels(int microns) { return microns / kMicronsPerPixel; }
    static int toMicrons(int pixels) { return pixels * kMicronsPerPixel; }
    std::optional<BandRef> bandAt(const QPoint &pos, bool withEdge = false) const;
    int objectAt(const BandRef &band, const QPoint &pos) const;
    int handleAt(const QPoint &pos) const;
    void paintBand(QPainter &p, const BandRef &ref, const Band &band) const;
    void paintObject(QPainter &p, const QRect &area, const ReportObject &o) const;
    void updateSize();

    DesignDocument &m_document;
    std::optional<ObjectKind> m_addKind;
    Drag m_drag = Drag::None;
    int m_handle = -1;
    QPoint m_pressAt;
    QRect m_startBounds;  // µm, the object's place when the drag began
    BandRef m_dragBand;
    int m_startHeight = 0;
};

}  // namespace omreport
