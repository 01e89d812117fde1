#pragma once
// The template a designer edits, with the selection the design page shows:
// the bands in the order they print, adding, moving, sizing and deleting
// objects, and one signal for every change. Every length is in µm.
#include "platform/report/devices/omReport.h"

#include <QObject>
#include <QRect>

namespace omreport {

// A band of the template: one of the report's own bands, or the header or
// footer of a group (by its index, outermost first).
struct BandRef {
    BandKind kind = BandKind::Detail;
    int group = -1;
    bool operator==(const BandRef &) const = default;
};

class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(Report &report, QObject *parent = nullptr);

    Report &report() const { return m_report; }
    ReportTemplate &definition() const { return m_report.definition(); }

    // The bands the template has, in print order: title, page header, group
    // headers, detail, group footers, summary, page footer.
    std::vector<BandRef> bands() const;
    Band *band(const BandRef &ref) const;
    static QString bandTitle(const ReportTemplate &report, const BandRef &ref);
    // Adds one of the report's own bands (title, page header, summary, page
    // footer, detail) that the template lacks, or removes it with its objects.
    void setBandPresent(BandKind kind, bool present);

    // The selection: a band and one of its objects (-1: the band itself).
    // Nothing is selected when the band is not one of the template's.
    void select(const BandRef &band, int object = -1);
    void clearSelection();
    bool hasSelection() const { return m_selected && band(m_band) != nullptr; }
    BandRef selectedBand() const { return m_band; }
    int selectedIndex() const { return m_object; }
    ReportObject *selectedObject() const;

    // A new object of the kind, named after it, at the place given; it
    // becomes the selection. Returns its index in the band.
    int addObject(const BandRef &band, ObjectKind kind, const QRect &bounds);
    // A data text showing the field, at the point given, selected.
    int addDataField(const BandRef &band, const QString &pipeline, const QString &field, const QPoint &at);
    void deleteSelected();
    // Places the selected object; a size below one grid step is raised to
    // it and nothing starts left of or above the band, and the band grows to
    // hold it.
    void setSelectedBounds(const QRect &bounds);
    // The selected object's band grows to hold it where the object runs past
    // its bottom: an object prints only within its band.
    void growBandToSelected();
    void setBandHeight(const BandRef &band, int height);

    // A name no object of the template has: prefix followed by a number.
    QString uniqueName(const QString &prefix) const;
    // To be called after any other change to the template: the report is
    // marked modified, its last run is forgotten and changed() is emitted.
    void touch();

    static constexpr int kGrid = 1000;  // 1 mm
    static int snapped(int value) { return (value >= 0 ? value + kGrid / 2 : value - kGrid / 2) / kGrid * kGrid; }

signals:
    void changed();
    void selectionChanged();
    void bandsChanged();  // a band was added or removed (also emits changed())

private:
    Report &m_report;
    bool m_selected = false;
    BandRef m_band;
    int m_object = -1;
};

}  // namespace omreport
