/*
 * Turns a report template and its data rows into pages of display items. run() opens a page, then
 * for each row prints the footers of the groups that ended, the headers of those that begin, and
 * the detail band; the last footers and the summary follow. Bands pass through place(), which
 * prints them whole, moves them to a new page or splits them across pages. The methods share the
 * current row, the vertical position m_y and the running totals, so the order of calls decides
 * which values a band shows and where it lands.
 */
#include "platform/report/layout/omReportLayout.h"

#include "platform/report/layout/omRichTextBounds.h"
#include "platform/report/layout/omValueFormat.h"
#include "platform/report/model/omReportLog.h"

#include <algorithm>
#include <limits>

namespace omreport {

namespace {

struct FieldRef {
    const Pipeline *pipeline = nullptr;
    int field = -1;
};

// min and max mean something only when count is above 0. integral stays true until a
// floating-point value is added, and then stays false until the total is reset.
struct Total {
    double sum = 0, min = 0, max = 0;
    qint64 count = 0;
    bool integral = true;
};

// A calculation may name its group by break field or by group name, in any case. An empty reset
// matches no group, so such a total runs through the whole report.
bool matchesGroup(const QString &reset, const Group &g)
{
    return !reset.isEmpty() &&
           (reset.compare(g.breakField, Qt::CaseInsensitive) == 0 || reset.compare(g.name, Qt::CaseInsensitive) == 0);
}

class LayoutRun : public BandValues {
public:
    LayoutRun(const ReportTemplate &t, const Pipelines &pipelines, const LayoutOptions &options, const PageSink &onPage)
        : m_t(t), m_pipelines(pipelines), m_out(std::make_unique<RenderedReport>()), m_bands(*m_out, *this, options),
          m_onPage(onPage)
    {
        m_out->expectedPages = options.pageCount;
        m_out->name = t.name;
        m_out->page = t.page;
        m_out->printer = t.printer;
        m_main = pipelines.find(t.mainPipeline);
        // Without a main pipeline the report still prints one row, so its detail band appears
        // once. A main pipeline with no rows prints neither groups nor details.
        m_rows = m_main ? m_main->rowCount() : 1;
        t.forEachObject([this](const ReportObject &o) {
            if (o.kind == ObjectKind::Calc && o.visible)
                m_calcs.push_back(&o);
        });
        // A break field that is not found gives -1, which never counts as a change: the group
        // opens on the first row and starts again only when a group outside it does.
        for (const Group &g : t.groups)
            m_breakFields.push_back(m_main ? m_main->fieldIndex(g.breakField) : -1);
    }

    std::unique_ptr<RenderedReport> run()
    {
        startPage();
        skipLabels();
        const int groups = int(m_t.groups.size());
        for (m_row = 0; m_row < m_rows; ++m_row) {
            try {
                printRow(groups);
            } catch (const RichTextError &e) {
                throw ReportError(QStringLiteral("Row %1 of \"%2\"%3 cannot be printed. %4")
                                      .arg(m_row + 1)
                                      .arg(m_t.mainPipeline, rowKey(), e.message()));
            }
        }
        // The loop leaves m_row one past the end; the closing footers and the summary need it on
        // the last row to show that row's fields.
        m_row = qMax(0, m_rows - 1);
        if (m_rows > 0)
            for (int g = groups - 1; g >= 0; --g)
                printGroupFooter(g);
        flushColumns();
        if (const Band *summary = visibleBand(BandKind::Summary))
            place(*summary, true);
        finishPage();
        // With the estimate gone, pageCount() gives the number of pages really made, even if an
        // earlier run had more.
        m_out->expectedPages = 0;
        return std::move(m_out);
    }

    // The row's first field, which names the record (a request's number),
    // as " (RecordNumber 12)"; empty when the row has none.
    QString rowKey() const
    {
        const QString field = m_main ? m_main->fieldName(0) : QString();
        const QVariant value = field.isEmpty() ? QVariant() : m_main->value(m_row, 0);
        if (value.isNull())
            return {};
        return QStringLiteral(" (%1 %2)").arg(field, value.toString().left(100));
    }

    // The group footers that end before the row, its group headers and its
    // detail band.
    void printRow(int groups)
    {
        // A change in one group also ends the groups inside it. With three groups and a change in
        // group 1, the footers of 2 and 1 print on the old row, then the headers of 1 and 2 on the
        // new one.
        const int changed = firstChangedGroup();
        if (m_row > 0 && changed < groups) {
            const int current = m_row;
            m_row = current - 1;  // footers show the group's last row
            for (int g = groups - 1; g >= changed; --g)
                printGroupFooter(g);
            m_row = current;
        }
        for (int g = changed; g < groups; ++g)
            printGroupHeader(g);
        // This has to follow the footers and the resets made by the headers: a footer's total then
        // leaves the new row out, while the detail band's total already includes it.
        accumulate();
        printDetail();
    }

    QVariant fieldValue(const ReportObject &o) const override
    {
        const FieldRef ref = fieldOf(o);
        if (!ref.pipeline || ref.field < 0)
            return QVariant();
        // Pipelines other than the main one are not stepped through; their fields show the first
        // row, or nothing when there is none.
        const int row = ref.pipeline == m_main ? m_row : 0;
        return row < ref.pipeline->rowCount() ? ref.pipeline->value(row, ref.field) : QVariant();
    }

    int pageRoom() const override
    {
        const Band *header = visibleBand(BandKind::PageHeader);
        return contentBottom() - m_t.page.marginTop - (header ? header->height : 0);
    }

    QVariant totalValue(const ReportObject &o) const override
    {
        // An object that has no total yet gets an empty one, so Count and Sum give 0 while
        // Average, Min and Max give a null value.
        const Total t = m_totals.value(&o);
        switch (o.function) {
        case CalcFunction::Count: return QVariant(qlonglong(t.count));
        case CalcFunction::Average: return t.count ? QVariant(t.sum / double(t.count)) : QVariant();
        case CalcFunction::Min: return t.count ? number(t.min, t.integral) : QVariant();
        case CalcFunction::Max: return t.count ? number(t.max, t.integral) : QVariant();
        case CalcFunction::Sum: return number(t.sum, t.integral);
        }
        return QVariant();
    }

private:
    // Adding the integers 3 and 4 gives the integer 7, but a double among the values makes the
    // result a double.
    static QVariant number(double d, bool integral) { return integral ? QVariant(qlonglong(d)) : QVariant(d); }

    const Band *visibleBand(BandKind kind) const
    {
        const Band *b = m_t.band(kind);
        return b && b->visible ? b : nullptr;
    }

    FieldRef fieldOf(const ReportObject &o) const
    {
        const auto known = m_fields.constFind(&o);
        if (known != m_fields.constEnd())
            return *known;
        FieldRef ref;
        const QString pipelineName = o.dataPipeline.isEmpty() ? m_t.mainPipeline : o.dataPipeline;
        ref.pipeline = m_pipelines.find(pipelineName);
        ref.field = ref.pipeline ? ref.pipeline->fieldIndex(o.dataField) : -1;
        if (ref.field < 0)
            qCWarning(lcReport) << "report" << m_t.name << "object" << o.name << "prints nothing: no field"
                                << o.dataField << "in the pipeline" << pipelineName;
        // Failed lookups are remembered too, so the warning above is logged once for an object and
        // not for each row.
        m_fields.insert(&o, ref);
        return ref;
    }

    // The lowest position bands may fill before a page break, and also the top of the page footer.
    // A page 297000 high with a bottom margin of 10000 and a footer of 8000 gives 279000.
    int contentBottom() const
    {
        const Band *footer = visibleBand(BandKind::PageFooter);
        return m_t.page.pageHeight() - m_t.page.marginBottom - (footer ? footer->height : 0);
    }

    // True while nothing with a height has been placed below the page's headers. It guards the
    // page breaks: a band that does not fit on a fresh page would not fit on the next one either,
    // and would leave an empty page behind.
    bool pageIsFresh() const { return m_y == m_freshTop; }

    // ---- pages -------------------------------------------------------------

    void startPage()
    {
        m_out->pages.emplace_back();
        m_y = m_t.page.marginTop;
        // While this is set, place() prints without looking at the room left. Otherwise headers
        // taller than the page would ask for a new page, which would start with the same headers,
        // without end.
        m_startingPage = true;
        if (m_out->pages.size() == 1)
            if (const Band *title = visibleBand(BandKind::Title))
                place(*title, false);
        if (const Band *header = visibleBand(BandKind::PageHeader))
            place(*header, false);
        // Only groups whose header has already printed are repeated here, outermost first.
        for (int g = 0; g < m_activeGroups; ++g) {
            const Group &group = m_t.groups[size_t(g)];
            if (group.reprintHeader && group.header.visible)
                place(group.header, false);
        }
        m_startingPage = false;
        m_freshTop = m_y;
    }

    void finishPage()
    {
        if (const Band *footer = visibleBand(BandKind::PageFooter)) {
            // The footer is built when its page ends, so its fields and totals are those of the
            // row being printed at that moment.
            const BandBlock block = m_bands.build(*footer);
            emitWhole(block, 0, contentBottom(), false);
        }
        if (m_onPage) {
            const int page = int(m_out->pages.size()) - 1;
            m_onPage(*m_out, page);
            // The swap gives the memory back, which clear() would not do. The emptied page stays
            // in the list, because page numbers and the page count come from its size.
            std::vector<DisplayItem>().swap(m_out->pages[size_t(page)].items);
        }
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // ---- placing bands ------------------------------------------------------

    std::vector<DisplayItem> &items() { return m_out->pages.back().items; }

    // Cuts an item to its band, which spans the page from `top` to `bottom`
    // (as it is clipped to its own box): the painting devices clip it there,
    // the text devices keep a text line that runs past only when it is the
    // first of its box. False when nothing of the item is in the band.
    bool cutToBand(DisplayItem &item, int top, int bottom) const
    {
        // An item's height can be negative, as for a line drawn upwards, so its two ends are put
        // in order first.
        const int from = qMin(item.rect.top(), item.rect.top() + item.rect.height());
        const int to = qMax(item.rect.top(), item.rect.top() + item.rect.height());
        // An item that starts right at the bottom edge is out unless it is flat. In a band from
        // 100 to 200, a box from 200 to 250 goes, but a horizontal line at 200 stays.
        if (from > bottom || to < top || (from == bottom && to > from))
            return false;
        if (from >= top && to <= bottom)
            return true;
        QRect band(0, top, m_t.page.pageWidth(), bottom - top);
        if (!item.clip.isNull()) {
            if (!item.clip.intersects(band))
                return false;
            band &= item.clip;
        }
        item.clip = band;
        return true;
    }

    // Cuts the items an object added from `first` on to its band.
    void cutToBand(size_t first, int top, int bottom)
    {
        std::vector<DisplayItem> &all = items();
        const auto kept = std::remove_if(all.begin() + qsizetype(first), all.end(),
                                         [&](DisplayItem &item) { return !cutToBand(item, top, bottom); });
        all.erase(kept, all.end());
    }

    // A fixed object's items at (x, y); its band spans the page from
    // `bandTop` to `bandBottom`, and cuts the object where its box runs past.
    void emitFixed(const FixedItems &fixed, int x, int y, int bandTop, int bandBottom)
    {
        const size_t first = items().size();
        for (DisplayItem item : fixed.items) {
            item.rect.translate(x, y);
            item.box.translate(x, y);
            item.clip.translate(x, y);
            item.baseline += y;
            items().push_back(std::move(item));
        }
        if (y + fixed.top < bandTop || y + fixed.top + fixed.height > bandBottom)
            cutToBand(first, bandTop, bandBottom);
    }

    // How far a band that is not cut across pages grows at most: a paper's
    // height, past which nothing it holds could show.
    qint64 wholeGrowth() const { return m_t.page.pageHeight(); }
    // The cap also keeps the 64-bit height within an int. With a designed height of 20000 on paper
    // 297000 high, a block of 1000000 counts as 317000.
    int wholeHeight(const BandBlock &block) const
    {
        return int(qMin<qint64>(block.height, block.designHeight + wholeGrowth()));
    }

    // The whole band at y; in label columns the flows keep their designed
    // size, and the band is a label's.
    void emitWhole(const BandBlock &block, int column, int y, bool clipFlows)
    {
        const qint64 growth = wholeGrowth();
        const int x = m_t.page.marginLeft + column;
        const int bottom = y + (clipFlows ? block.designHeight : wholeHeight(block));
        bool cut = false;
        // The offset is compared with the limit before it is narrowed to int, so a very large one
        // skips the object instead of wrapping round to a wrong place.
        for (const FixedItems &fixed : block.fixed) {
            cut = cut || fixed.shiftedBy > growth;
            if (fixed.shiftedBy <= growth)
                emitFixed(fixed, x, y + int(fixed.shiftedBy), y, bottom);
        }
        for (const Flow &f : block.flows) {
            cut = cut || f.shiftedBy > growth;
            if (f.shiftedBy > growth)
                continue;
            const int top = y + f.objectTop + int(f.shiftedBy);
            qint64 shown = clipFlows ? qMin<qint64>(f.contentHeight, f.designHeight) : f.contentHeight;
            // The limit here is the edge of the paper and not contentBottom(), as a band that
            // prints whole may run over the footer and the margin. On paper 297000 high, a flow at
            // 290000 can show at most 7000.
            if (top + shown > m_t.page.pageHeight()) {
                shown = f.cutAtMost(0, m_t.page.pageHeight() - top);  // the lines that end on the paper
                cut = cut || !clipFlows;
            }
            const size_t first = items().size();
            f.emitContent(0, shown, x, top, items());
            if (top + shown > bottom)
                cutToBand(first, y, bottom);
        }
        if (cut)
            qCWarning(lcReport) << "report" << m_t.name << "page" << m_out->pages.size()
                                << "a band that prints whole on one page runs past the paper; what is past it is not "
                                   "printed";
    }

    void place(const Band &band, bool canSplit)
    {
        // The block is built once, before any page break, so moving or splitting the band does not
        // change the values it shows.
        const BandBlock block = m_bands.build(band);
        if (m_y + block.height <= contentBottom() || m_startingPage) {
            emitWhole(block, 0, m_y, false);
            m_y += wholeHeight(block);
            return;
        }
        if (!canSplit || block.flows.empty()) {
            if (!pageIsFresh())
                newPage();
            emitWhole(block, 0, m_y, false);  // taller than a page: it runs over the bottom
            // m_y may now lie below contentBottom(), in which case the next band finds no room and
            // begins on a new page.
            m_y += wholeHeight(block);
            return;
        }
        placeSplit(block);
    }

    // A band whose flows run over the page: each flow goes on where it was
    // cut, on as many pages as it needs. What stands below flows follows where
    // the longest of them ends, a level at a time (see Flow).
    void placeSplit(const BandBlock &block)
    {
        // The band starts on this page only when each flow that would begin
        // on it has room for its first line there, so that a memo below
        // stretching texts is not left apart from them on the next page.
        int levels = 0;
        qint64 need = 0;
        for (const Flow &f : block.flows) {
            levels = qMax(levels, f.level + 1);
            const qint64 start = f.objectTop + f.shiftedBy;
            // Flows of deeper levels count only if they would begin on this page. With m_y at
            // 270000 and the bottom at 280000, a flow starting at 4000 whose first line is 5000
            // high needs 9000 and stays; a first line of 7000 would move the band to a new page.
            if (f.level == 0 || m_y + start < contentBottom())
                need = qMax(need, start + (f.cuts.empty() ? 0 : f.cuts.front()));
        }
        if (m_y + need > contentBottom() && !pageIsFresh())
            newPage();
        int origin = m_y;  // where design position 0 of the level lands
        int end = m_y;
        // There is one more level of fixed items than of flows, for the objects that stand below
        // the last flows.
        for (int level = 0; level <= levels; ++level) {
            if (level > 0) {
                int designBottom = 0;
                for (const Flow &f : block.flows)
                    if (f.level == level - 1)
                        designBottom = qMax(designBottom, f.designBottom());
                // This keeps the designed gap below the flows. If they were designed to end at
                // 30000 and really end at 150000, origin becomes 120000, and an object designed at
                // 35000 lands at 155000. The origin may lie above the page, even below zero.
                origin = end - designBottom;
            }
            placeFixedLevel(block, level, origin, end);
            if (level < levels)
                end = placeFlowLevel(block, level, origin, end);
        }
        // The band takes at least its designed height, measured from the last origin, and more
        // when a flow ends lower.
        m_y = qMax(origin + block.designHeight, end);
    }

    // The fixed items of a level at origin; below flows, on a new page when
    // they do not fit on this one.
    void placeFixedLevel(const BandBlock &block, int level, int &origin, int &end)
    {
        bool any = false;
        int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
        for (const FixedItems &fixed : block.fixed)
            if (fixed.level == level)
                for (const DisplayItem &item : fixed.items) {
                    any = true;
                    const QRect shown = item.shown();
                    top = qMin(top, shown.top());
                    bottom = qMax(bottom, shown.bottom());
                }
        // Level 0 is left out because placeSplit() has already chosen the page it starts on.
        if (level > 0 && any && origin + bottom > contentBottom() && !pageIsFresh()) {
            // Flows of the same level count for the top as well, so that one standing higher than
            // the fixed items does not land above the start of the new page.
            for (const Flow &f : block.flows)
                if (f.level == level)
                    top = qMin(top, f.objectTop);
            newPage();
            // Moves the level's highest object to the top of the page: with m_y at 20000 and top
            // at 35000 the origin is -15000, and 35000 lands on 20000.
            origin = m_y - top;
            end = m_y;
        }
        // The band reaches as far below each object as it does where the
        // band prints whole.
        for (const FixedItems &fixed : block.fixed)
            if (fixed.level == level) {
                // The origin already includes the shift of this level, so taking the shift off
                // again gives where the band's top would be. The sums are 64-bit and are held to
                // the range of int below.
                const qint64 bandTop = origin - fixed.shiftedBy;
                emitFixed(fixed, m_t.page.marginLeft, origin,
                          int(qMax<qint64>(bandTop, std::numeric_limits<int>::min())),
                          int(qMin<qint64>(bandTop + block.height, std::numeric_limits<int>::max())));
            }
    }

    // The flows of a level from origin on, across as many pages as they need;
    // gives where they end. A flow takes at least its designed height.
    int placeFlowLevel(const BandBlock &block, int level, int origin, int end)
    {
        const int x = m_t.page.marginLeft;
        // How much of each flow's content has been printed so far, as a height from its start. The
        // flows of a level stand side by side, so each one fills what it can of a page before all
        // move to the next.
        std::vector<qint64> done(block.flows.size(), 0);
        bool firstPage = true;
        for (;;) {
            bool remaining = false;
            for (size_t i = 0; i < block.flows.size(); ++i) {
                const Flow &f = block.flows[i];
                if (f.level != level)
                    continue;
                const int top = firstPage ? origin + f.objectTop : m_y;
                // Even an empty flow holds its designed height, but no further than the bottom of
                // this page; the rest is not carried over.
                if (firstPage)
                    end = qMax(end, qMin(top + f.designHeight, contentBottom()));
                if (done[i] >= f.contentHeight)
                    continue;
                // With 20000 left on the page and lines ending at every 6000, the cut is at 18000,
                // and the next page goes on from there.
                qint64 cut = f.cutAtMost(done[i], done[i] + contentBottom() - top);
                // On the first page a flow with no line that fits simply waits for the next page.
                // On later pages the next line is taken whatever its height, since the loop would
                // otherwise add pages for ever. The search relies on the cuts being in ascending
                // order.
                if (cut == done[i] && !firstPage) {  // a line taller than a page prints anyway
                    const auto next = std::upper_bound(f.cuts.begin(), f.cuts.end(), done[i]);
                    cut = next != f.cuts.end() ? *next : f.contentHeight;
                }
                if (cut > done[i]) {
                    f.emitContent(done[i], cut, x, top, items());
                    end = qMax(end, top + int(cut - done[i]));  // no taller than a page
                    done[i] = cut;
                } else if (firstPage) {
                    end = qMax(end, top);
                }
                remaining = remaining || done[i] < f.contentHeight;
            }
            if (!remaining)
                return end;
            newPage();
            // Positions from the page before mean nothing here, so the end is measured anew from
            // below the headers.
            end = m_y;
            firstPage = false;
        }
    }

    // ---- rows, groups, labels ---------------------------------------------

    int firstChangedGroup() const
    {
        if (m_row == 0)
            return 0;
        // Gives the outermost group that changed, or the number of groups when none did. Only
        // neighbouring rows are compared, so the values A, A, B, A make three groups and rows must
        // come sorted to make two.
        for (size_t g = 0; g < m_t.groups.size(); ++g) {
            const int field = m_breakFields[g];
            if (field >= 0 && m_main->value(m_row, field) != m_main->value(m_row - 1, field))
                return int(g);
        }
        return int(m_t.groups.size());
    }

    void printGroupHeader(int g)
    {
        const Group &group = m_t.groups[size_t(g)];
        flushColumns();
        // Only the outer groups are active while this header is placed; a page break at this point
        // would otherwise print the header twice, once repeated and once as itself.
        m_activeGroups = g;
        if (group.newPage && m_row > 0 && !pageIsFresh())
            newPage();
        const int field = m_breakFields[size_t(g)];
        // The page is not known yet, so the entry waits with page 0 until takeOutline() fills it
        // in. A group without a printed header waits for the next band that takes the outline.
        m_pendingOutline.push_back(
            {field >= 0 ? formatValue(m_main->value(m_row, field), QString()) : group.name, 0, g});
        for (const ReportObject *calc : m_calcs)
            if (matchesGroup(calc->resetGroup, group))
                m_totals.remove(calc);
        if (group.header.visible && group.header.height > 0) {
            place(group.header, true);
            takeOutline();
        }
        m_activeGroups = g + 1;
    }

    // Groups enter the outline on the page where their first band printed.
    void takeOutline()
    {
        for (OutlineEntry &e : m_pendingOutline) {
            e.page = int(m_out->pages.size()) - 1;
            m_out->outline.push_back(e);
        }
        m_pendingOutline.clear();
    }

    void printGroupFooter(int g)
    {
        const Group &group = m_t.groups[size_t(g)];
        flushColumns();
        if (group.footer.visible)
            place(group.footer, true);
        // Cleared only after the footer, so a page break inside the footer still repeats this
        // group's header, and one after it does not.
        m_activeGroups = g;
    }

    void accumulate()
    {
        for (const ReportObject *calc : m_calcs) {
            Total &t = m_totals[calc];
            // A calculation without a field counts rows, whatever they hold.
            if (calc->dataField.isEmpty()) {
                ++t.count;
                continue;
            }
            const QVariant v = fieldValue(*calc);
            bool ok = false;
            const double d = v.isNull() ? 0 : v.toDouble(&ok);
            // Nulls are left out for every function, and values that are not numbers for all but
            // Count. For 4, null and "x", Count gives 2, while Sum and Average both give 4.
            if (v.isNull() || (!ok && calc->function != CalcFunction::Count))
                continue;
            t.integral = t.integral && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
            // The first value replaces the initial 0, which would otherwise win as the minimum of
            // positive values or the maximum of negative ones.
            t.min = t.count ? qMin(t.min, d) : d;
            t.max = t.count ? qMax(t.max, d) : d;
            t.sum += d;
            ++t.count;
        }
    }

    int columnWidth(const Band &detail) const
    {
        if (detail.columnWidth > 0)
            return detail.columnWidth;
        // The gaps are taken off first: 190000 of printable width in 3 columns with gaps of 5000
        // leaves (190000 - 10000) / 3 = 60000 for each.
        return (m_t.page.printableWidth() - detail.columnGap * (detail.columns - 1)) / detail.columns;
    }

    // Moves to the next label position; a new row of labels when the last
    // one is full, a new page when the row does not fit.
    int nextLabelColumn(const Band &detail)
    {
        // Room is checked only at the first column, because all labels of a row stand at the same
        // height.
        if (m_column == 0 && m_y + detail.height > contentBottom() && !pageIsFresh())
            newPage();
        const int x = m_column * (columnWidth(detail) + detail.columnGap);
        if (++m_column == detail.columns) {
            m_column = 0;
            // m_y must stay put until this last label of the row has been drawn, so the move down
            // is left to endLabelPosition(), which has to be called after drawing.
            m_labelRowDone = true;
        }
        return x;
    }

    void endLabelPosition(const Band &detail)
    {
        if (m_labelRowDone) {
            m_y += detail.height;
            m_labelRowDone = false;
        }
    }

    void skipLabels()
    {
        const Band *detail = visibleBand(BandKind::Detail);
        const Parameter *skip = m_t.parameter(QStringLiteral("ppSkip"));
        if (!detail || detail->columns <= 1 || !skip)
            return;
        const qlonglong positions = labelPositionsPerPage(m_t);
        const qlonglong wanted = skip->value.toLongLong();
        if (wanted > positions)
            qCWarning(lcReport) << "label position" << wanted << "is beyond the" << positions
                                << "labels of a page; printing starts at the last one";
        // Uses up the positions before the wanted one. For position 5 with 3 columns, four are
        // passed, and printing starts in the second column of the second row. Values of 1 or less
        // skip nothing.
        for (qlonglong n = qMin(wanted, positions) - 1; n > 0; --n) {
            nextLabelColumn(*detail);
            endLabelPosition(*detail);
        }
    }

    void printDetail()
    {
        const Band *detail = visibleBand(BandKind::Detail);
        if (!detail) {
            // Groups must reach the outline even when no detail band is there to print.
            takeOutline();
            return;
        }
        if (detail->columns <= 1) {
            place(*detail, true);
        } else {
            const int x = nextLabelColumn(*detail);
            emitWhole(m_bands.build(*detail), x, m_y, true);
            endLabelPosition(*detail);
        }
        takeOutline();
    }

    void flushColumns()
    {
        // A partly filled row of labels takes its full height, so that the next band starts below
        // it. After a full row the column is already 0 and m_y has moved, so nothing is added
        // twice.
        if (m_column > 0) {
            const Band *detail = visibleBand(BandKind::Detail);
            m_y += detail ? detail->height : 0;
            m_column = 0;
        }
    }

    const ReportTemplate &m_t;
    const Pipelines &m_pipelines;
    // Has to be declared before m_bands, which is constructed with a reference to the report.
    std::unique_ptr<RenderedReport> m_out;
    BandLayout m_bands;
    const Pipeline *m_main = nullptr;
    int m_rows = 0;
    // fieldValue() reads the main pipeline at this row; printRow() sets it back by one while
    // footers print.
    int m_row = 0;
    int m_y = 0;
    int m_freshTop = 0;
    bool m_startingPage = false;
    int m_activeGroups = 0;
    int m_column = 0;
    bool m_labelRowDone = false;
    std::vector<int> m_breakFields;
    std::vector<const ReportObject *> m_calcs;
    // Keyed by the address of the template's object, like m_fields, so the template must stay in
    // place and unchanged during the run.
    QHash<const ReportObject *, Total> m_totals;
    std::vector<OutlineEntry> m_pendingOutline;
    mutable QHash<const ReportObject *, FieldRef> m_fields;
    const PageSink &m_onPage;
};

}  // namespace

// Gives 0 when the detail band is hidden or has a single column. The title is subtracted as well,
// so the number holds for the first page, where labels are skipped.
int labelPositionsPerPage(const ReportTemplate &report)
{
    const auto visible = [&report](BandKind kind) {
        const Band *b = report.band(kind);
        return b && b->visible ? b : nullptr;
    };
    const Band *detail = visible(BandKind::Detail);
    if (!detail || detail->columns <= 1)
        return 0;
    int space = report.page.pageHeight() - report.page.marginTop - report.page.marginBottom;
    for (BandKind kind : {BandKind::Title, BandKind::PageHeader, BandKind::PageFooter})
        if (const Band *b = visible(kind))
            space -= b->height;
    // At least one row is counted even when the band is taller than the space. With 277000 of
    // space and labels 34000 high there are 8 rows, which in 3 columns makes 24 positions.
    const int rows = detail->height > 0 ? qMax(1, space / detail->height) : 1;
    return detail->columns * rows;
}

std::unique_ptr<RenderedReport> layoutReport(const ReportTemplate &report, const Pipelines &pipelines,
                                             const LayoutOptions &options)
{
    // The run keeps a reference to the empty sink, a temporary that lasts until the end of this
    // statement, so run() has to be called within it.
    return LayoutRun(report, pipelines, options, {}).run();
}

std::unique_ptr<RenderedReport> layoutReport(const ReportTemplate &report, const Pipelines &pipelines,
                                             const LayoutOptions &options, const PageSink &onPage)
{
    return LayoutRun(report, pipelines, options, onPage).run();
}

}  // namespace omreport
