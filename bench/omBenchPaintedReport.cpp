/*
 * Paints a list of requests, grouped by status, directly with QPainter and times it up to the
 * written PDF. A first pass gives every band a page and a place; only then is the page count known
 * that each footer prints in the second pass. Both passes read the same rows, which must not
 * change in between and must come with equal statuses together. Places are kept in micrometres and
 * turned into dots when drawn. The PDF is built in memory and written to its file at the end.
 */
#include "bench/omBenchPaintedReport.h"

#include "bench/omBenchSupport.h"

#include "platform/folders/omWholeFile.h"
#include "platform/report/data/omPipeline.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ombench {

namespace {

// The places are micrometres inside the margins of a Letter page, as the
// template gives them; text is measured and drawn in dots of the device.
constexpr int kMargin = 6350;
// 215900 - 12700 leaves 203200 micrometres between the margins.
constexpr int kWidth = 215900 - 2 * kMargin;
// Keeps the last 6000 micrometres inside the margins for the footer, so bands may reach down to
// 260700.
constexpr int kFooterTop = 279400 - 2 * kMargin - 6000;
constexpr int kResolution = 1200;

// An inch is 25400 micrometres, so the margin of 6350 becomes 300 dots.
qreal dots(int length)
{
    return length * (kResolution / 25400.0);
}
// Rounds up, so the room reserved for a line is never less than its measured height: 100 dots are
// 2116.67 and become 2117.
int micrometres(qreal length)
{
    return int(std::ceil(length * (25400.0 / kResolution)));
}

// The heights of the bands; a detail grows with its notes.
constexpr int kTitleHeight = 24000, kCaptionsHeight = 7000, kStatusHeight = 8000, kDetailHeight = 10000,
              kCountHeight = 7000, kTotalHeight = 9000;
// Measured from the detail's top left corner. Notes up to 4500 high fit the plain detail of 10000;
// only what goes beyond makes it grow.
constexpr int kNotesLeft = 17000, kNotesTop = 5000, kNotesHeight = 4500;

struct Column {
    const char *field;
    const char *caption;
    int left;
};

const Column kColumns[] = {{"RecordNumber", "Number", 0},     {"DateRequested", "Requested", 17000},
                           {"Requester", "Requester", 40000}, {"UnitName", "Unit", 77000},
                           {"Priority", "Priority", 123000},  {"Service", "Service", 146000}};
// The index of DateRequested in kColumns, whose value is printed as a date; it must follow if the
// columns are reordered.
constexpr int kDateColumn = 1;

QFont reportFont(double points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The metrics are taken for the device, so widths come out in its dots and not in those of the
// screen. Members are initialised in the order declared, so font must stay before metrics, which
// is built from it.
struct Style {
    Style(const QPaintDevice &device, double points, bool bold, bool italic = false, QColor ink = Qt::black)
        : font(reportFont(points, bold, italic)), metrics(font, &device), color(ink)
    {}
    QFont font;
    QFontMetricsF metrics;
    QColor color;
};

enum class Align { Left, Center, Right };

// Draws each text at its baseline, changing the font only between styles.
class Writer {
public:
    explicit Writer(QPainter &painter) : m_painter(painter) {}

    // Takes the top left corner in micrometres inside the margins and adds the ascent to reach the
    // baseline. Centre and right alignment need a width: 60000 is about 2835 dots, so a text of
    // 1000 dots aligned right moves by about 1835.
    void text(const Style &style, int left, int top, const QString &text, Align align = Align::Left, int width = 0)
    {
        // Styles are told apart by address, so each must outlive the writer's use of it.
        if (m_style != &style) {
            m_painter.setFont(style.font);
            m_painter.setPen(style.color);
            m_style = &style;
        }
        qreal x = dots(kMargin + left);
        if (align != Align::Left) {
            const qreal room = dots(width) - style.metrics.horizontalAdvance(text);
            x += align == Align::Right ? room : room / 2;
        }
        m_painter.drawText(QPointF(x, dots(kMargin + top) + style.metrics.ascent()), text);
    }

    void rule(int top)
    {
        m_painter.setPen(QPen(Qt::black, dots(265)));
        // The rule changed the pen, so the style is forgotten and the next text sets its own font
        // and colour again.
        m_style = nullptr;
        m_painter.drawLine(QPointF(dots(kMargin), dots(kMargin + top)),
                           QPointF(dots(kMargin + kWidth), dots(kMargin + top)));
    }

private:
    QPainter &m_painter;
    const Style *m_style = nullptr;
};

enum class Band { Title, Captions, Status, Detail, Count, Total };

// The first pass fills these in page order and the second paints them in that order. A row of -1
// means the band belongs to no row; notes holds lines already cut to the width.
struct PlacedBand {
    Band band;
    int page;
    int top;
    int row = -1;   // of a status or a detail
    int count = 0;  // of a count or the total
    QStringList notes;
};

// The notes cut into lines of the column's width, at word boundaries where
// there are any.
QStringList notesLines(const QPaintDevice &device, const Style &style, const QString &notes)
{
    const qreal width = dots(kWidth - kNotesLeft);
    // Short notes skip the text layout. Empty notes come back as one empty line, so a detail still
    // reserves one line.
    if (style.metrics.horizontalAdvance(notes) <= width)
        return {notes};
    QStringList lines;
    QTextLayout layout(notes, style.font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each new line starts where the last one ended, so its width must be set before its length is
    // read. Trimming drops the space left at a break.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << notes.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Looks the field up once, before any row is read, and ends the program if it is missing.
int fieldOf(const omreport::Pipeline &rows, const char *name)
{
    const int field = rows.fieldIndex(QLatin1String(name));
    if (field < 0) {
        std::fprintf(stderr, "the rows have no field %s\n", name);
        std::exit(1);
    }
    return field;
}

}  // namespace

PaintedReport paintRequestsList(const omreport::Pipeline &rows, const QString &companyName, const QDateTime &printedAt,
                                const QString &pdf)
{
    const auto start = Clock::now();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter device(&buffer);
    // Set before the styles are built, since their metrics depend on the device's resolution.
    device.setResolution(kResolution);
    device.setTitle(QStringLiteral("Requests List"));
    // The page has no margins of its own because the writer adds kMargin to each place.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    const Style title(device, 14, true), subtitle(device, 12, true), small(device, 8, false), caption(device, 9, true),
        cell(device, 9, false), notes(device, 8.5, false, true, QColor(0x40, 0x40, 0x40)), status(device, 11, true),
        total(device, 10, true);
    const int notesLineHeight = micrometres(notes.metrics.lineSpacing());
    int fields[std::size(kColumns)];
    for (size_t c = 0; c < std::size(kColumns); ++c)
        fields[c] = fieldOf(rows, kColumns[c].field);
    const int statusField = fieldOf(rows, "Status"), notesField = fieldOf(rows, "NotesText");

    // First pass: every band gets its page and its place on it. A band goes
    // on the next page when what it prints (a detail's notes, not the blank
    // below them) would reach the footer; a page starts with the captions
    // and, within a group, its status again.
    std::vector<PlacedBand> placed;
    int page = 0, top = 0;
    int groupRow = -1;  // the first row of the group being placed
    auto place = [&](Band band, int height, int printedHeight, int row, int count, QStringList lines) {
        // Only what is printed has to fit. At 252000, a detail with notes 3500 high prints 8500
        // and ends at 260500, so it stays, though its full 10000 would pass 260700; the next band
        // then opens a new page.
        if (top + printedHeight > kFooterTop) {
            ++page;
            placed.push_back({Band::Captions, page, 0, -1, 0, {}});
            top = kCaptionsHeight;
            // Within a group the status follows the captions, so the band being placed starts at
            // 7000 + 8000 = 15000.
            if (groupRow >= 0) {
                placed.push_back({Band::Status, page, top, groupRow, 0, {}});
                top += kStatusHeight;
            }
        }
        placed.push_back({band, page, top, row, count, std::move(lines)});
        top += height;
    };
    place(Band::Title, kTitleHeight, kTitleHeight, -1, 0, {});
    place(Band::Captions, kCaptionsHeight, kCaptionsHeight, -1, 0, {});
    QString group;
    int inGroup = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString rowStatus = rows.value(r, statusField).toString();
        // The first row is tested by its number, since an empty status would equal the initial
        // group and get no heading.
        if (r == 0 || rowStatus != group) {
            // The count is placed while groupRow still names the old group, so on a new page it
            // stands below that group's status.
            if (r > 0)
                place(Band::Count, kCountHeight, kCountHeight, -1, inGroup, {});
            group = rowStatus;
            inGroup = 0;
            // Cleared while the new status is placed; otherwise a page break here would repeat the
            // old status just above the new one.
            groupRow = -1;
            place(Band::Status, kStatusHeight, kStatusHeight, r, 0, {});
            groupRow = r;
        }
        QStringList lines = notesLines(device, notes, rows.value(r, notesField).toString());
        // Worked out before lines is moved away. Three lines of 3500 are 10500 high: the detail
        // grows to 16000, of which 15500 is printed.
        const int notesHeight = int(lines.size()) * notesLineHeight;
        place(Band::Detail, kDetailHeight + std::max(0, notesHeight - kNotesHeight), kNotesTop + notesHeight, r, 0,
              std::move(lines));
        ++inGroup;
    }
    // No change of status follows the last group, so its count is placed here; without rows there
    // is none.
    if (rows.rowCount() > 0)
        place(Band::Count, kCountHeight, kCountHeight, -1, inGroup, {});
    // The total belongs to no group, so a page break before it repeats only the captions.
    groupRow = -1;
    place(Band::Total, kTotalHeight, kTotalHeight, -1, rows.rowCount(), {});
    const int pages = page + 1;

    // Second pass: the pages painted, each with its footer.
    {
        // The painter lives in this block because its end completes the PDF, which must happen
        // before the bytes are written.
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        Writer out(painter);
        const QString printedDate = printedAt.toString(QStringLiteral("MM/dd/yyyy"));
        const QString printedTime = printedAt.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
        auto footer = [&](int number) {
            out.text(small, 0, kFooterTop + 1000, printedTime);
            // 143200 + 60000 is the full width, so the page number ends at the right margin.
            out.text(small, 143200, kFooterTop + 1000, QStringLiteral("Page %1 of %2").arg(number).arg(pages),
                     Align::Right, 60000);
        };
        int current = 0;
        for (const PlacedBand &b : placed) {
            // Each page's first band closes the page before it: footer first, then the new page.
            if (b.page != current) {
                footer(current + 1);
                device.newPage();
                current = b.page;
            }
            switch (b.band) {
            case Band::Title:
                out.text(title, 0, b.top, companyName, Align::Center, kWidth);
                out.text(subtitle, 0, b.top + 7500, QStringLiteral("Requests List"), Align::Center, kWidth);
                out.text(small, 143200, b.top + 19000, printedDate, Align::Right, 60000);
                break;
            case Band::Captions:
                for (const Column &c : kColumns)
                    out.text(caption, c.left, b.top + 1000, QLatin1String(c.caption));
                out.rule(b.top + 6000);
                break;
            case Band::Status: out.text(status, 0, b.top + 2000, rows.value(b.row, statusField).toString()); break;
            case Band::Detail:
                for (size_t c = 0; c < std::size(kColumns); ++c) {
                    const QVariant v = rows.value(b.row, fields[c]);
                    out.text(cell, kColumns[c].left, b.top + 500,
                             c == kDateColumn ? v.toDateTime().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
                }
                // Uses the same line height the first pass reserved room with, so the lines stay
                // inside their detail.
                for (qsizetype l = 0; l < b.notes.size(); ++l)
                    out.text(notes, kNotesLeft, b.top + kNotesTop + int(l) * notesLineHeight, b.notes.at(l));
                break;
            case Band::Count:
                // The label ends at 160000 and the number starts at 161000.
                out.text(cell, 100000, b.top + 1000, QStringLiteral("Requests in this status:"), Align::Right, 60000);
                out.text(cell, 161000, b.top + 1000, QString::number(b.count));
                break;
            case Band::Total:
                out.rule(b.top + 1000);
                out.text(total, 100000, b.top + 2500, QStringLiteral("Total requests:"), Align::Right, 60000);
                out.text(total, 161000, b.top + 2500, QString::number(b.count));
                break;
            }
        }
        // No band follows the last page to bring on its footer.
        footer(current + 1);
    }
    QString error;
    if (!omfolders::writeWholeFile(pdf, bytes, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(pdf), qPrintable(error));
        std::exit(1);
    }
    // The time runs from before the layout until the file is written.
    return {msSince(start), pages};
}

}  // namespace ombench
