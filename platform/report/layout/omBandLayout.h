#pragma once
// One band printed for one row: the items of its fixed objects and the
// flows of its stretching ones (memos, rich text, stretching data texts),
// which may be cut at line boundaries where a page ends.
#include "platform/report/layout/omRenderedReport.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

#include <functional>

namespace omreport {

struct LayoutOptions {
    QDateTime printedAt;          // the time date variables print
    QString richTextFont;         // the default font of HTML text; the object's own font when empty
    double richTextFontSize = 0;  // points; the object's own size when 0
    int pageCount = 0;  // the pages an earlier run of the same rows made (page variables need it before the end)
};

// Where a band's objects get their values.
class BandValues {
public:
    virtual ~BandValues() = default;
    virtual QVariant fieldValue(const ReportObject &object) const = 0;  // its field in the current row
    virtual QVariant totalValue(const ReportObject &object) const = 0;  // a total so far
    virtual int pageRoom() const = 0;  // µm between the page header and the page footer
};

// A stretching object's content. Its lines start at content position 0;
// cuts are the positions where it may be split. Content positions grow with
// the data (a memo of a million lines is kilometres long), so they are 64-bit;
// the part of the content on one page is no longer than the page.
//
// What stands below a flow (from its design bottom down) moves down by as
// much as the flow grew, flows included: a flow prints `shiftedBy` lower, and
// its level is 0 at the top of the band, or one more than that of the lowest
// flow above it. A band cut across pages places a level at a time.
struct Flow {
    int objectTop = 0;  // in the band
    int designHeight = 0;
    qint64 shiftedBy = 0;
    int level = 0;
    qint64 contentHeight = 0;
    std::vector<qint64> cuts;  // ascending, the last one is contentHeight
    // Adds the items of content [from, to), content position `from` going to
    // page position y and the band's left edge to x.
    std::function<void(qint64 from, qint64 to, int x, int y, std::vector<DisplayItem> &items)> emitContent;

    // The furthest cut that is at most `limit`; `from` when none is.
    qint64 cutAtMost(qint64 from, qint64 limit) const;
    qint64 growth() const { return qMax<qint64>(0, contentHeight - designHeight); }
    int designBottom() const { return objectTop + designHeight; }
};

// The items of one fixed object, in band coordinates as designed; they
// print `shiftedBy` lower when flows above them grew, after the flows of the
// levels before theirs. The object's box, from `top` down `height`, tells
// whether its band cuts it.
struct FixedItems {
    int top = 0;
    qint64 shiftedBy = 0;
    std::vector<DisplayItem> items;
    int level = 0;
    int height = 0;
};

// A band's height holds every flow at full length, one designed to run
// past the band's bottom included: what does not stretch is cut by it.
struct BandBlock {
    qint64 height = 0;  // with every flow at full length
    int designHeight = 0;
    std::vector<FixedItems> fixed;
    std::vector<Flow> flows;
};

class BandLayout {
public:
    BandLayout(RenderedReport &out, const BandValues &values, const LayoutOptions &options)
        : m_out(out), m_values(values), m_options(options)
    {}

    BandBlock build(const Band &band) const;

private:
    void addObject(const ReportObject &o, BandBlock &block) const;
    void addObjectItems(const ReportObject &o, BandBlock &block) const;
    void addText(const ReportObject &o, const QString &text, bool wraps, BandBlock &block) const;
    void addTextIn(int font, const ReportObject &o, const QString &text, bool wraps, BandBlock &block) const;
    void addRichText(const ReportObject &o, const QString &html, BandBlock &block) const;
    RichTextSource richTextSource(const ReportObject &o, const QString &html) const;
    void addPicture(const ReportObject &o, const QByteArray &bytes, BandBlock &block) const;
    QString textOf(const ReportObject &o) const;
    int fontOf(const ReportObject &o) const;

    RenderedReport &m_out;
    const BandValues &m_values;
    const LayoutOptions &m_options;
    mutable QHash<const ReportObject *, int> m_fonts;  // each object's font in the report's font table
};

}  // namespace omreport
