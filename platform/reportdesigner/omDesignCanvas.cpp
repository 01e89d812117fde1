/*
 * Draws the report template as a stack of bands and turns mouse, key and drop input into calls on
 * the DesignDocument, which holds the bands, objects and selection. Painting and hit testing share
 * bandArea() and objectArea(), so what is drawn and what can be clicked agree. A press decides
 * which drag begins and stores the starting bounds or height, moves apply the distance from that
 * press, and a release ends it. The document's signals bring the result back as a resize and
 * repaint. Document lengths are in microns and widget positions in pixels, converted at 250
 * microns to the pixel.
 */
#include "platform/reportdesigner/omDesignCanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace omreport {

namespace {

const QColor kCaptionColor(0xdd, 0xe3, 0xea);
const QColor kGridColor(0xee, 0xee, 0xee);
const QColor kGrid10Color(0xd0, 0xd6, 0xdc);
const QColor kOutlineColor(0x99, 0x99, 0x99);
const QColor kCutColor(0xd0, 0x20, 0x20);
constexpr int kEdgeGrip = 3;  // pixels either side of a band's lower edge

// Picks the text that stands for an object on the page, since no data is read here: a calculation
// shows its function name around the field, as in name(field). A captioned object falls back to
// its field only if the caption is empty and it is data aware. An image gives its name only when
// it has neither picture data nor a field; lines and shapes give nothing.
QString objectText(const ReportObject &o)
{
    switch (o.kind) {
    case ObjectKind::DataText: return o.dataField.isEmpty() ? o.name : o.dataField;
    case ObjectKind::Calc: return nameOf(o.function) + QLatin1Char('(') + o.dataField + QLatin1Char(')');
    case ObjectKind::SystemVariable: return nameOf(o.variable);
    case ObjectKind::Image: return o.imageData.isEmpty() && o.dataField.isEmpty() ? o.name : QString();
    case ObjectKind::Line:
    case ObjectKind::Shape: return QString();
    default: return o.caption.isEmpty() && o.isDataAware() ? o.dataField : o.caption;
    }
}

}  // namespace

// Strong focus lets a click or Tab bring the arrow and Delete keys here, and mouse tracking
// delivers moves with no button held, which the hover cursors depend on. The document is kept by
// reference and must outlive the canvas.
DesignCanvas::DesignCanvas(DesignDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("designCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf4));
    setPalette(pal);
    // A change to the document can alter band heights or the page width, so the widget is resized
    // before it is repainted. A change of selection moves nothing and needs only the repaint.
    connect(&document, &DesignDocument::changed, this, [this] {
        updateSize();
        update();
    });
    connect(&document, &DesignDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    connect(&document.report(), &Report::definitionChanged, this, [this] {
        updateSize();
        update();
    });
    updateSize();
}

// Adds up the same caption and band heights that bandArea() walks, with a margin on each side. One
// band of 10000 microns gives 8 + 18 + 40 + 8 = 74 pixels. Each height is converted by itself, as
// in bandArea(), so rounding cannot make the two disagree.
QSize DesignCanvas::sizeHint() const
{
    int height = kMargin;
    for (const BandRef &ref : m_document.bands())
        height += kCaptionHeight + toPixels(m_document.band(ref)->height);
    return QSize(2 * kMargin + toPixels(m_document.definition().page.printableWidth()), height + kMargin);
}

// The size is fixed, so a layout or scroll area cannot stretch or shrink the page; it has to be
// set again whenever the bands or page width change.
void DesignCanvas::updateSize()
{
    setFixedSize(sizeHint());
}

// Finds a band by walking down the stack and adding the heights above it. The result leaves out
// the caption strip, which lies directly above, and is a null rectangle if the band is not in the
// document's list.
QRect DesignCanvas::bandArea(const BandRef &band) const
{
    const int width = toPixels(m_document.definition().page.printableWidth());
    int y = kMargin;
    for (const BandRef &ref : m_document.bands()) {
        const int height = toPixels(m_document.band(ref)->height);
        if (ref == band)
            return QRect(kMargin, y + kCaptionHeight, width, height);
        y += kCaptionHeight + height;
    }
    return QRect();
}

// An object's position is relative to its band's area, below the caption. The rectangle is not cut
// to the band, so it can reach past the bottom; a bad band or index gives a null one.
QRect DesignCanvas::objectArea(const BandRef &band, int index) const
{
    const Band *b = m_document.band(band);
    if (!b || index < 0 || index >= int(b->objects.size()))
        return QRect();
    const ReportObject &o = b->objects[size_t(index)];
    const QPoint origin = bandArea(band).topLeft();
    return QRect(origin.x() + toPixels(o.left), origin.y() + toPixels(o.top), toPixels(o.width), toPixels(o.height));
}

// The two arrays are indexed by handle number, clockwise from the top left. The far edges are left
// + width and top + height because QRect::right() and bottom() are one pixel less. With no
// selected object, a null area or a handle outside 0 to 7 the result is (-1, -1).
QPoint DesignCanvas::handleCentre(int handle) const
{
    const QRect r = objectArea(m_document.selectedBand(), m_document.selectedIndex());
    if (r.isNull() || !m_document.selectedObject())
        return QPoint(-1, -1);
    const int xs[] = {
        r.left(), r.center().x(), r.left() + r.width(), r.left() + r.width(), r.left() + r.width(), r.center().x(),
        r.left(), r.left()};
    const int ys[] = {r.top(),
                      r.top(),
                      r.top(),
                      r.center().y(),
                      r.top() + r.height(),
                      r.top() + r.height(),
                      r.top() + r.height(),
                      r.center().y()};
    return handle >= 0 && handle < 8 ? QPoint(xs[handle], ys[handle]) : QPoint(-1, -1);
}

// Captions belong to no band here, so a point on one gives nullopt. With withEdge the band also
// claims the 3 pixel rows below its bottom, at the top of the next caption, so its edge can be
// gripped from beneath: a band covering rows 26 to 65 then answers up to row 68.
std::optional<BandRef> DesignCanvas::bandAt(const QPoint &pos, bool withEdge) const
{
    for (const BandRef &ref : m_document.bands()) {
        const QRect area = bandArea(ref);
        const int bottom = area.top() + area.height();
        if (pos.x() >= area.left() && pos.x() < area.left() + area.width() && pos.y() >= area.top() &&
            pos.y() < bottom + (withEdge ? kEdgeGrip : 0))
            return ref;
    }
    return std::nullopt;
}

// Goes backwards because later objects are painted over earlier ones, so the topmost is found
// first. The extra pixel on each side keeps thin objects clickable: a width under 250 microns
// converts to 0 pixels and would otherwise contain no point. Returns -1 if nothing is hit.
int DesignCanvas::objectAt(const BandRef &band, const QPoint &pos) const
{
    const Band *b = m_document.band(band);
    for (int i = b ? int(b->objects.size()) - 1 : -1; i >= 0; --i)
        if (objectArea(band, i).adjusted(-1, -1, 1, 1).contains(pos))
            return i;
    return -1;
}

// The hit square is 7 pixels wide, from 3 before the centre to 3 after it. If handles of a small
// object overlap, the lowest number wins.
int DesignCanvas::handleAt(const QPoint &pos) const
{
    if (!m_document.selectedObject())
        return -1;
    for (int h = 0; h < 8; ++h)
        if (QRect(handleCentre(h) - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle + 1, kHandle + 1)).contains(pos))
            return h;
    return -1;
}

// ---- painting ---------------------------------------------------------------------

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const BandRef &ref : m_document.bands())
        paintBand(p, ref, *m_document.band(ref));
    // What of an object that does not stretch runs past its band's bottom
    // does not print: it is drawn hatched in red over what follows the band.
    // (A stretching text takes its band down with it.)
    p.setPen(QPen(kCutColor, 1, Qt::DashLine));
    // This is a second pass, made after all bands are painted, because a following band's caption
    // and white fill would cover hatching drawn earlier.
    p.setBrush(QBrush(kCutColor, Qt::BDiagPattern));
    for (const BandRef &ref : m_document.bands()) {
        const QRect band = bandArea(ref);
        const std::vector<ReportObject> &objects = m_document.band(ref)->objects;
        for (int i = 0; i < int(objects.size()); ++i) {
            const QRect area = objectArea(ref, i);
            const int bandBottom = band.top() + band.height();
            const ReportObject &o = objects[size_t(i)];
            // The test is in microns, so an overhang too small for a pixel still counts: 100
            // microns convert to 0 pixels, and std::max raises the hatch to a height of 1.
            if (o.top + o.height > m_document.band(ref)->height && !o.growsWithContent())
                p.drawRect(QRect(area.left(), bandBottom, std::max(1, area.width()),
                                 std::max(1, area.top() + area.height() - bandBottom)));
        }
    }
    // The handles come last so that neither objects nor hatching hide them.
    if (m_document.selectedObject()) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::Highlight));
        for (int h = 0; h < 8; ++h)
            p.drawRect(QRect(handleCentre(h) - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle)));
    }
}

// Paints from back to front: caption, white area, grid, objects, lower edge. The caption is
// highlighted only when the band itself is selected; with one of its objects selected the index is
// 0 or more and the caption keeps its plain colour.
void DesignCanvas::paintBand(QPainter &p, const BandRef &ref, const Band &band) const
{
    const QRect area = bandArea(ref);
    const QRect caption(area.left(), area.top() - kCaptionHeight, area.width(), kCaptionHeight);
    const bool bandSelected = m_document.hasSelection() && m_document.selectedBand() == ref;
    p.fillRect(caption, bandSelected && m_document.selectedIndex() < 0
                            ? palette().color(QPalette::Highlight).lighter(160)
                            : kCaptionColor);
    p.setPen(Qt::black);
    p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               DesignDocument::bandTitle(m_document.definition(), ref) +
                   (band.visible ? QString() : QStringLiteral(" (hidden)")));
    p.fillRect(area, Qt::white);
    for (int mm = 1; mm * kPixelsPerMm < area.width(); ++mm) {
        p.setPen(mm % 10 ? kGridColor : kGrid10Color);
        p.drawLine(area.left() + mm * kPixelsPerMm, area.top(), area.left() + mm * kPixelsPerMm,
                   area.top() + area.height() - 1);
    }
    for (int mm = 1; mm * kPixelsPerMm < area.height(); ++mm) {
        p.setPen(mm % 10 ? kGridColor : kGrid10Color);
        p.drawLine(area.left(), area.top() + mm * kPixelsPerMm, area.left() + area.width() - 1,
                   area.top() + mm * kPixelsPerMm);
    }
    // The clip keeps overhanging objects out of the bands below, where paintEvent() hatches the
    // excess. It is undone before the lower edge is drawn, since that line lies one row outside
    // the area.
    p.save();
    p.setClipRect(area);
    for (int i = 0; i < int(band.objects.size()); ++i)
        paintObject(p, objectArea(ref, i), band.objects[size_t(i)]);
    p.restore();
    p.setPen(kOutlineColor);
    p.drawLine(area.left(), area.top() + area.height(), area.left() + area.width(), area.top() + area.height());
}

// Pen, brush and font changes stay between save() and restore(), so one object's settings do not
// reach the next. The pen is at least 1 pixel wide, as a width under 250 microns would convert to
// 0.
void DesignCanvas::paintObject(QPainter &p, const QRect &area, const ReportObject &o) const
{
    p.save();
    if (o.backColor.isValid())
        p.fillRect(area, o.backColor);
    QPen pen(o.penColor);
    pen.setWidth(std::max(1, toPixels(o.penWidth)));
    switch (o.kind) {
    case ObjectKind::Line: {
        p.setPen(pen);
        const int right = area.left() + area.width(), bottom = area.top() + area.height();
        switch (o.linePosition) {
        case LinePosition::Top: p.drawLine(area.left(), area.top(), right, area.top()); break;
        case LinePosition::Bottom: p.drawLine(area.left(), bottom, right, bottom); break;
        case LinePosition::Left: p.drawLine(area.left(), area.top(), area.left(), bottom); break;
        case LinePosition::Right: p.drawLine(right, area.top(), right, bottom); break;
        }
        break;
    }
    case ObjectKind::Shape:
        p.setPen(pen);
        p.setBrush(o.brushColor.isValid() ? QBrush(o.brushColor) : Qt::NoBrush);
        if (o.shape == ShapeKind::Ellipse)
            p.drawEllipse(area);
        else if (o.shape == ShapeKind::RoundRect)
            p.drawRoundedRect(area, 4, 4);
        else
            p.drawRect(area);
        break;
    case ObjectKind::Image: {
        QImage image;
        // Picture data that fails to decode takes the same path as missing data and falls back to
        // the object's text.
        if (!o.imageData.isEmpty() && image.loadFromData(o.imageData))
            p.drawImage(area, image);
        else
            p.drawText(area, Qt::AlignCenter, objectText(o));
        p.setPen(QPen(kOutlineColor, 1, Qt::DotLine));
        // One pixel is taken off because drawRect() with a 1 pixel pen covers one more column and
        // row than the rectangle's size.
        p.drawRect(area.adjusted(0, 0, -1, -1));
        break;
    }
    default: {
        QFont font(o.font.name);
        // Points become pixels at the canvas scale, not the screen's resolution, so text keeps its
        // proportion to the grid: 10 points are 3.53 mm, or 14.1 pixels, rounded to 14. The lower
        // limit of 1 is needed because Qt rejects a pixel size of 0.
        font.setPixelSize(std::max(1, int(o.font.size * 25.4 / 72.0 * kPixelsPerMm + 0.5)));
        font.setBold(o.font.bold);
        font.setItalic(o.font.italic);
        font.setUnderline(o.font.underline);
        font.setStrikeOut(o.font.strikeOut);
        p.setFont(font);
        p.setPen(o.font.color);
        const Qt::Alignment align = o.alignment == Alignment::Center  ? Qt::AlignHCenter
                                    : o.alignment == Alignment::Right ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
        p.drawText(area, int(align | Qt::AlignTop) | (o.wordWrap ? Qt::TextWordWrap : 0), objectText(o));
        p.setPen(QPen(kOutlineColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(0, 0, -1, -1));
        break;
    }
    }
    p.restore();
}

// ---- mouse and keys -----------------------------------------------------------------

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    m_pressAt = pos;
    m_drag = Drag::None;
    // Handles are tested first because they stick out over neighbouring objects, captions and the
    // margin, where the tests below would change or clear the selection. The starting bounds are
    // kept in microns.
    if (const int handle = handleAt(pos); handle >= 0) {
        const ReportObject *o = m_document.selectedObject();
        m_drag = Drag::Resize;
        m_handle = handle;
        m_startBounds = QRect(o->left, o->top, o->width, o->height);
        return;
    }
    const std::optional<BandRef> band = bandAt(pos, true);
    if (!band) {
        m_document.clearSelection();
        return;
    }
    const QRect area = bandArea(*band);
    // An armed kind is used up by one click inside the band's area; the grip rows below the bottom
    // do not count. It is reset before objectAdded() is emitted, so a listener asking addKind()
    // already sees none. The object is passed with an invalid QSize, as the click gives only a
    // position.
    if (m_addKind && pos.y() < area.top() + area.height()) {
        const QPoint at(toMicrons(pos.x() - area.left()), toMicrons(pos.y() - area.top()));
        m_document.addObject(*band, *m_addKind, QRect(at, QSize()));
        m_addKind.reset();
        emit objectAdded();
        return;
    }
    const int object = objectAt(*band, pos);
    // An index of -1 selects the band itself. The selection must be made before selectedObject()
    // is read, as the move starts from the newly selected object's bounds.
    m_document.select(*band, object);
    if (object >= 0) {
        const ReportObject *o = m_document.selectedObject();
        m_drag = Drag::Move;
        m_startBounds = QRect(o->left, o->top, o->width, o->height);
    } else if (std::abs(pos.y() - (area.top() + area.height())) <= kEdgeGrip) {
        m_drag = Drag::BandHeight;
        m_dragBand = *band;
        m_startHeight = m_document.band(*band)->height;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Without a drag in progress, or with the left button no longer down, a move only updates the
    // cursor. The tests run in the order a press uses: handle, then band edge, and an object lying
    // over the edge hides the grip.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        const std::optional<BandRef> band = bandAt(pos, true);
        const bool onEdge = band &&
                            std::abs(pos.y() - (bandArea(*band).top() + bandArea(*band).height())) <= kEdgeGrip &&
                            objectAt(*band, pos) < 0;
        const int handle = handleAt(pos);
        static const Qt::CursorShape handleCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                                        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(handle >= 0 ? handleCursors[handle] : onEdge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    // Distances are measured from the press and applied to the starting bounds, not to the last
    // position, so snapping errors do not build up over many small moves. Ten pixels to the right
    // give 2500 microns before snapping.
    const int dx = toMicrons(pos.x() - m_pressAt.x());
    const int dy = toMicrons(pos.y() - m_pressAt.y());
    const QRect s = m_startBounds;
    switch (m_drag) {
    case Drag::Move:
        m_document.setSelectedBounds(QRect(DesignDocument::snapped(s.left() + dx),
                                           DesignDocument::snapped(s.top() + dy), s.width(), s.height()));
        break;
    case Drag::Resize: {
        // Each handle moves only the edges it touches: 0 moves left and top, 3 only right, 5 only
        // bottom. A moving edge stops one grid step short of the opposite one, so the object
        // cannot turn inside out or shrink to nothing.
        int left = s.left(), top = s.top(), right = s.left() + s.width(), bottom = s.top() + s.height();
        if (m_handle == 0 || m_handle == 6 || m_handle == 7)
            left = std::min(DesignDocument::snapped(left + dx), right - DesignDocument::kGrid);
        if (m_handle >= 2 && m_handle <= 4)
            right = std::max(DesignDocument::snapped(right + dx), left + DesignDocument::kGrid);
        if (m_handle <= 2)
            top = std::min(DesignDocument::snapped(top + dy), bottom - DesignDocument::kGrid);
        if (m_handle >= 4 && m_handle <= 6)
            bottom = std::max(DesignDocument::snapped(bottom + dy), top + DesignDocument::kGrid);
        m_document.setSelectedBounds(QRect(left, top, right - left, bottom - top));
        break;
    }
    case Drag::BandHeight: m_document.setBandHeight(m_dragBand, DesignDocument::snapped(m_startHeight + dy)); break;
    case Drag::None: break;
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
    m_handle = -1;
}

// Keys not used here go to QWidget, which ignores them so that a parent can handle them. Each
// arrow press is one grid step; Shift applies it to width or height and leaves the top left corner
// in place.
void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    ReportObject *o = m_document.selectedObject();
    if (!o) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        m_document.deleteSelected();
        return;
    }
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -DesignDocument::kGrid; break;
    case Qt::Key_Right: dx = DesignDocument::kGrid; break;
    case Qt::Key_Up: dy = -DesignDocument::kGrid; break;
    case Qt::Key_Down: dy = DesignDocument::kGrid; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        m_document.setSelectedBounds(QRect(o->left, o->top, o->width + dx, o->height + dy));
    else
        m_document.setSelectedBounds(QRect(o->left + dx, o->top + dy, o->width, o->height));
}

// ---- fields dropped ------------------------------------------------------------------

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(fieldMimeType()))
        event->acceptProposedAction();
}

// Entering checks only the data format; the position is checked on each move, so the drop is
// refused over captions and margins.
void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(fieldMimeType()) && bandAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    // The data must split into exactly two lines, pipeline and field name, so an extra line break
    // causes a refusal. The band is looked up again at the drop position, which is then made
    // relative to that band in microns.
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(fieldMimeType())).split(QLatin1Char('\n'));
    const QPoint pos = event->position().toPoint();
    const std::optional<BandRef> band = bandAt(pos);
    if (parts.size() != 2 || !band) {
        event->ignore();
        return;
    }
    const QRect area = bandArea(*band);
    m_document.addDataField(*band, parts[0], parts[1],
                            QPoint(toMicrons(pos.x() - area.left()), toMicrons(pos.y() - area.top())));
    event->acceptProposedAction();
    // Focus is taken from the widget the field was dragged from, so the arrow and Delete keys act
    // on the canvas straight away.
    setFocus(Qt::OtherFocusReason);
}

}  // namespace omreport
