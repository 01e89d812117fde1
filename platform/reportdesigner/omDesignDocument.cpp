/*
 * Edits a report's template in place and keeps track of which band or object is selected. The
 * selection is a BandRef and an object index, looked up again through band() whenever it is
 * needed, because pointers into the template go stale when bands or objects are added or removed.
 * Methods that change the template finish their writes first and then call touch(), whose
 * changed() signal makes the views read it again. Loading another template drops the selection,
 * while an edit made elsewhere keeps it and only passes changed() on.
 */
#include "platform/reportdesigner/omDesignDocument.h"

#include <algorithm>

namespace omreport {

namespace {

// What a new object starts from: the prefix for its name, and the size it gets when the caller
// gives none.
struct KindDefaults {
    const char *prefix;
    int width, height;  // µm
};

KindDefaults defaultsOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Label: return {"Label", 25000, 5000};
    case ObjectKind::DataText: return {"DBText", 25000, 5000};
    case ObjectKind::Memo: return {"Memo", 50000, 15000};
    case ObjectKind::RichText: return {"RichText", 60000, 20000};
    case ObjectKind::Line: return {"Line", 50000, 2000};
    case ObjectKind::Shape: return {"Shape", 25000, 15000};
    case ObjectKind::Image: return {"Image", 25000, 25000};
    case ObjectKind::SystemVariable: return {"SystemVariable", 30000, 5000};
    case ObjectKind::Calc: return {"DBCalc", 25000, 5000};
    }
    // A kind not listed above still gets a usable name and size.
    return {"Object", 25000, 5000};
}

// The report's own bands in print order; groups go between page header and
// detail (headers) and between detail and summary (footers).
constexpr BandKind kOwnBands[] = {BandKind::Title, BandKind::PageHeader, BandKind::Detail, BandKind::Summary,
                                  BandKind::PageFooter};

}  // namespace

DesignDocument::DesignDocument(Report &report, QObject *parent) : QObject(parent), m_report(report)
{
    // Another template: nothing of it is selected, and the views say so.
    connect(&report, &Report::definitionChanged, this, [this] {
        // m_band keeps its old value here, so m_selected has to be asked before m_band means
        // anything.
        m_selected = false;
        m_object = -1;
        emit selectionChanged();
    });
    // The same template changed by someone else (captions set by a print
    // command): the views show it as it now is.
    connect(&report, &Report::definitionEdited, this, &DesignDocument::changed);
}

std::vector<BandRef> DesignDocument::bands() const
{
    const ReportTemplate &t = definition();
    std::vector<BandRef> out;
    const auto own = [&](BandKind k) {
        if (t.band(k))
            out.push_back({k, -1});
    };
    own(BandKind::Title);
    own(BandKind::PageHeader);
    for (int g = 0; g < int(t.groups.size()); ++g)
        out.push_back({BandKind::GroupHeader, g});
    own(BandKind::Detail);
    // Footers close the groups from the inside out. With two groups the order is header 0, header
    // 1, detail, footer 1, footer 0.
    for (int g = int(t.groups.size()) - 1; g >= 0; --g)
        out.push_back({BandKind::GroupFooter, g});
    own(BandKind::Summary);
    own(BandKind::PageFooter);
    return out;
}

// Finds the band in the template as it now stands, or nullptr. The pointer leads into the
// template's own storage, so use it at once and don't keep it across a call that adds or removes
// bands.
Band *DesignDocument::band(const BandRef &ref) const
{
    ReportTemplate &t = definition();
    // A group index goes only with a header or footer kind: {Detail, 0} finds nothing, and neither
    // does {GroupHeader, -1} further down.
    if (ref.group >= 0) {
        if (ref.group >= int(t.groups.size()))
            return nullptr;
        Group &g = t.groups[size_t(ref.group)];
        return ref.kind == BandKind::GroupHeader ? &g.header : ref.kind == BandKind::GroupFooter ? &g.footer : nullptr;
    }
    if (ref.kind == BandKind::GroupHeader || ref.kind == BandKind::GroupFooter)
        return nullptr;
    return t.band(ref.kind);
}

QString DesignDocument::bandTitle(const ReportTemplate &report, const BandRef &ref)
{
    switch (ref.kind) {
    case BandKind::Title: return QStringLiteral("Title");
    case BandKind::PageHeader: return QStringLiteral("Page Header");
    case BandKind::Detail: return QStringLiteral("Detail");
    case BandKind::Summary: return QStringLiteral("Summary");
    case BandKind::PageFooter: return QStringLiteral("Page Footer");
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: {
        // An index past the groups leaves the field name empty, so the title is just "Group
        // Header: ".
        const QString field = ref.group >= 0 && ref.group < int(report.groups.size())
                                  ? report.groups[size_t(ref.group)].breakField
                                  : QString();
        return (ref.kind == BandKind::GroupHeader ? QStringLiteral("Group Header: ")
                                                  : QStringLiteral("Group Footer: ")) +
               field;
    }
    }
    return QString();
}

void DesignDocument::setBandPresent(BandKind kind, bool present)
{
    // Group bands live inside their group and cannot be switched on or off here.
    if (std::find(std::begin(kOwnBands), std::end(kOwnBands), kind) == std::end(kOwnBands))
        return;
    ReportTemplate &t = definition();
    const bool has = t.band(kind) != nullptr;
    if (has == present)
        return;
    if (present) {
        Band b = Band::ofKind(kind);
        b.height = 10000;
        // The place in the list doesn't matter: bands() asks for each kind in turn and so gives
        // the print order itself.
        t.bands.push_back(b);
    } else {
        // Done before the erase, so listeners to selectionChanged() still find the template whole.
        if (m_selected && m_band == BandRef{kind, -1})
            clearSelection();
        t.bands.erase(std::remove_if(t.bands.begin(), t.bands.end(), [kind](const Band &b) { return b.kind == kind; }),
                      t.bands.end());
    }
    touch();
    emit bandsChanged();
}

void DesignDocument::select(const BandRef &ref, int object)
{
    const Band *b = band(ref);
    if (!b) {
        clearSelection();
        return;
    }
    // An index past the last object selects the band itself.
    if (object >= int(b->objects.size()))
        object = -1;
    // Selecting the same thing again emits nothing, so views that answer selectionChanged() by
    // selecting do not go round in circles.
    if (m_selected && ref == m_band && object == m_object)
        return;
    m_selected = true;
    m_band = ref;
    m_object = object;
    emit selectionChanged();
}

void DesignDocument::clearSelection()
{
    if (!m_selected)
        return;
    m_selected = false;
    m_object = -1;
    emit selectionChanged();
}

// The index is checked on each call, since the template can also be edited from outside this
// class. The pointer holds only until the band's objects are added to or removed.
ReportObject *DesignDocument::selectedObject() const
{
    Band *b = m_selected ? band(m_band) : nullptr;
    if (!b || m_object < 0 || m_object >= int(b->objects.size()))
        return nullptr;
    return &b->objects[size_t(m_object)];
}

// Counts up from 1 and takes the first free number, ignoring case: with "label1" and "Label3"
// present, the prefix "Label" gives "Label2". Numbers freed by deleting are used again.
QString DesignDocument::uniqueName(const QString &prefix) const
{
    QStringList taken;
    definition().forEachObject([&taken](const ReportObject &o) { taken << o.name.toLower(); });
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!taken.contains(name.toLower()))
            return name;
    }
}

int DesignDocument::addObject(const BandRef &ref, ObjectKind kind, const QRect &bounds)
{
    Band *b = band(ref);
    if (!b)
        return -1;
    const KindDefaults d = defaultsOf(kind);
    ReportObject o;
    o.kind = kind;
    o.name = uniqueName(QLatin1String(d.prefix));
    // Positions go to the nearest grid step and never below 0: 12600 becomes 13000, and -700 snaps
    // to -1000 and is then raised to 0.
    o.left = std::max(0, snapped(bounds.left()));
    o.top = std::max(0, snapped(bounds.top()));
    // A width of 0 or less means "not given" and takes the kind's default. A given width of 300
    // would snap to 0, so it is raised to one step, 1000.
    o.width = bounds.width() > 0 ? std::max(kGrid, snapped(bounds.width())) : d.width;
    o.height = bounds.height() > 0 ? std::max(kGrid, snapped(bounds.height())) : d.height;
    if (o.hasCaption())
        o.caption = o.name;
    b->objects.push_back(o);
    const int index = int(b->objects.size()) - 1;
    // The order counts: growBandToSelected() works on the selection, so the new object must be
    // selected first, and touch() comes last so that changed() shows the band at its final height.
    select(ref, index);
    growBandToSelected();
    touch();
    return index;
}

int DesignDocument::addDataField(const BandRef &ref, const QString &pipeline, const QString &field, const QPoint &at)
{
    // An empty QSize has width and height -1, so addObject() uses the default size.
    const int index = addObject(ref, ObjectKind::DataText, QRect(at, QSize()));
    // addObject() has selected the new object, so this is it. When the band is missing an older
    // selection may still stand, and the index of -1 keeps that object from being overwritten.
    if (ReportObject *o = selectedObject(); o && index >= 0) {
        o->dataPipeline = pipeline;
        o->dataField = field;
        // addObject() announced the object before it had a field, so the views need a second
        // changed().
        touch();
    }
    return index;
}

void DesignDocument::deleteSelected()
{
    if (!selectedObject())
        return;
    Band *b = band(m_band);
    b->objects.erase(b->objects.begin() + m_object);
    // The band stays selected. The index is reset before touch(), or listeners to changed() would
    // take the object that moved into the gap for the selected one.
    m_object = -1;
    touch();
    emit selectionChanged();
}

void DesignDocument::setSelectedBounds(const QRect &bounds)
{
    ReportObject *o = selectedObject();
    if (!o)
        return;
    // The bounds are limited but not snapped; a caller that wants the grid applies snapped()
    // first.
    const int left = std::max(0, bounds.left());
    const int top = std::max(0, bounds.top());
    const int width = std::max(kGrid, bounds.width());
    const int height = std::max(kGrid, bounds.height());
    // Compared after limiting, so a move that ends where it began doesn't mark the report
    // modified.
    if (o->left == left && o->top == top && o->width == width && o->height == height)
        return;
    o->left = left;
    o->top = top;
    o->width = width;
    o->height = height;
    growBandToSelected();
    touch();
}

// Only ever makes the band taller: an object at 8000 with height 5000 takes a band of 10000 to
// 13000. It doesn't call touch(); the caller does that.
void DesignDocument::growBandToSelected()
{
    const ReportObject *o = selectedObject();
    Band *b = o ? band(m_band) : nullptr;
    if (b && o->top + o->height > b->height)
        b->height = o->top + o->height;
}

void DesignDocument::setBandHeight(const BandRef &ref, int height)
{
    Band *b = band(ref);
    if (!b || b->height == std::max(0, height))
        return;
    b->height = std::max(0, height);
    touch();
}

void DesignDocument::touch()
{
    // The old run is dropped before changed() goes out, so no listener meets output of the earlier
    // template.
    m_report.reset();
    m_report.setModified(true);
    emit changed();
}

}  // namespace omreport
