// The one-pass layout: page breaks, memos cut across pages at line
// boundaries, groups with their totals, label columns with "ppSkip", page
// numbers filled at paint time, and rich text.
#include "tests/support/omNamedRows.h"
#include "tests/support/report/omReportSamples.h"

#include "platform/htmledit/omNoteFormat.h"
#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omPagePainter.h"
#include "platform/report/layout/omPageTexts.h"
#include "platform/report/layout/omReportLayout.h"
#include "platform/report/layout/omRichText.h"
#include "platform/report/model/omTemplateFormat.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace omreport;
using omtest::object;

namespace {

constexpr int kMargin = 10000;
constexpr int kHeaderHeight = 10000;
constexpr int kFooterHeight = 8000;
constexpr int kRowHeight = 5000;
constexpr int kContentTop = kMargin + kHeaderHeight;
constexpr int kContentBottom = 279401 - kMargin - kFooterHeight;
constexpr int kRowsPerPage = (kContentBottom - kContentTop) / kRowHeight;

ReportObject dataText(const QString &name, const QString &field, int top, int height = kRowHeight)
{
    ReportObject o = object(ObjectKind::DataText, name, 0, top, 100000, height);
    o.dataField = field;
    return o;
}

// A list over the pipeline "Rows": a page header, one data text a row and
// "Page n of m" in the page footer.
ReportTemplate listTemplate()
{
    ReportTemplate t;
    t.name = QStringLiteral("List");
    t.mainPipeline = QStringLiteral("Rows");
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = kMargin;
    Band header = Band::ofKind(BandKind::PageHeader);
    header.height = kHeaderHeight;
    ReportObject title = object(ObjectKind::Label, QStringLiteral("lblHeader"), 0, 0, 100000, 6000);
    title.caption = QStringLiteral("Header");
    header.objects.push_back(title);
    Band detail = Band::ofKind(BandKind::Detail);
    detail.height = kRowHeight;
    detail.objects.push_back(dataText(QStringLiteral("txtName"), QStringLiteral("Name"), 0));
    Band footer = Band::ofKind(BandKind::PageFooter);
    footer.height = kFooterHeight;
    ReportObject pages = object(ObjectKind::SystemVariable, QStringLiteral("varPages"), 0, 0, 100000, 6000);
    pages.variable = SystemVariable::PageNofM;
    pages.alignment = Alignment::Right;
    footer.objects.push_back(pages);
    t.bands = {header, detail, footer};
    return t;
}

std::unique_ptr<RenderedReport> layout(const ReportTemplate &t, const omtest::RowsPipeline &rows)
{
    Pipelines pipelines;
    pipelines.add(QStringLiteral("Rows"), &rows);
    LayoutOptions options;
    options.printedAt = QDateTime(QDate(2024, 5, 17), QTime(9, 30));
    return layoutReport(t, pipelines, options);
}

std::vector<QVariantList> namedRows(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("Row %1").arg(i)});
    return rows;
}

std::vector<const DisplayItem *> textItems(const DisplayPage &page, const QString &prefix)
{
    std::vector<const DisplayItem *> out;
    for (const DisplayItem &i : page.items)
        if (i.kind == ItemKind::Text && i.text.startsWith(prefix))
            out.push_back(&i);
    return out;
}

struct PagingCase {
    const char *name;
    int rows;
    std::vector<int> rowsPerPage;
};

void PrintTo(const PagingCase &c, std::ostream *os)
{
    *os << c.name;
}

class PageBreaks : public ::testing::TestWithParam<PagingCase> {};

TEST_P(PageBreaks, RowsFillEachPageBetweenHeaderAndFooter)
{
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(GetParam().rows));
    const auto report = layout(listTemplate(), rows);
    ASSERT_EQ(report->pageCount(), int(GetParam().rowsPerPage.size()));
    int next = 1;
    for (int p = 0; p < report->pageCount(); ++p) {
        const DisplayPage &page = report->pages[size_t(p)];
        const auto lines = textItems(page, QStringLiteral("Row "));
        ASSERT_EQ(int(lines.size()), GetParam().rowsPerPage[size_t(p)]) << "page " << p + 1;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i]->text, QStringLiteral("Row %1").arg(next++));
            EXPECT_EQ(lines[i]->rect.top(), kContentTop + int(i) * kRowHeight);
            EXPECT_LE(lines[i]->rect.top() + kRowHeight, kContentBottom);
        }
        EXPECT_EQ(textItems(page, QStringLiteral("Header")).size(), 1u);
        const auto variable = std::count_if(page.items.begin(), page.items.end(),
                                            [](const DisplayItem &i) { return i.kind == ItemKind::PageVariable; });
        EXPECT_EQ(variable, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PageBreaks,
                         ::testing::Values(PagingCase{"NoRows", 0, {0}}, PagingCase{"OneRow", 1, {1}},
                                           PagingCase{"ExactlyOnePage", kRowsPerPage, {kRowsPerPage}},
                                           PagingCase{"OneOver", kRowsPerPage + 1, {kRowsPerPage, 1}},
                                           PagingCase{
                                               "ThreePages", 2 * kRowsPerPage + 4, {kRowsPerPage, kRowsPerPage, 4}}),
                         omtest::RowName());

// The largest values the reader takes (label columns across a 2 m page,
// objects and bands of 2 m, 1000-point fonts) lay out every row with no
// position past what the sums of those values can reach (the rows' texts
// stand in their band; the rule below it is cut away).
TEST(ReportLayout, LargestAcceptedValuesLayOutWithinThePage)
{
    QFile file(QStringLiteral(REPORT_TEST_DATA "/hostile/largest-accepted-values.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReportTemplate t = readReportTemplate(QString::fromUtf8(file.readAll()));
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(250));
    const auto report = layout(t, rows);
    int printed = 0;
    constexpr int kReach = 500000000;  // 100 columns of 4 m, and a few lengths of 2 m
    for (const DisplayPage &page : report->pages) {
        printed += int(textItems(page, QStringLiteral("Row ")).size());
        for (const DisplayItem &i : page.items)
            for (int edge : {i.rect.left(), i.rect.right(), i.rect.top(), i.rect.bottom()})
                EXPECT_LT(std::abs(edge), kReach) << i.text.toStdString();
    }
    EXPECT_EQ(printed, 250);
}

// Every font size the reader takes lays its text out whole: a title label
// on one line as tall as its size, and a stretching data text on as many
// lines as it wraps into, one below the other.
TEST(ReportLayout, EveryAcceptedFontSizeLaysOutWholeLines)
{
    for (double points : {1.0, 8.0, 51.0, 52.0, 72.0, 150.0, 199.0, 200.0, 500.0, 1000.0}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        const double em = points * kMicrometresPerPoint;
        ReportTemplate t;
        t.mainPipeline = QStringLiteral("Rows");
        t.page.paperWidth = t.page.paperHeight = 2000000;
        t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 0;
        Band title = Band::ofKind(BandKind::Title);
        title.height = int(1.5 * em);
        ReportObject label = object(ObjectKind::Label, QStringLiteral("lblTitle"), 0, 0, 2000000, title.height);
        label.caption = QStringLiteral("Big Title");
        label.font.size = points;
        title.objects.push_back(label);
        Band detail = Band::ofKind(BandKind::Detail);
        detail.height = title.height;
        ReportObject words = dataText(QStringLiteral("txtWords"), QStringLiteral("Name"), 0, title.height);
        words.width = int(5.6 * em);  // one word a line
        words.wordWrap = words.stretch = true;
        words.font.size = points;
        detail.objects.push_back(words);
        t.bands = {title, detail};
        const omtest::RowsPipeline rows({QStringLiteral("Name")}, {{QStringLiteral("Feedwater Condensate")}});
        const auto report = layout(t, rows);

        const auto titles = textItems(report->pages[0], QStringLiteral("Big"));
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0]->text, QStringLiteral("Big Title"));
        EXPECT_NEAR(titles[0]->rect.height(), 1.15 * em, 0.05 * em);
        EXPECT_NEAR(titles[0]->rect.width(), 3.6 * em, 0.1 * em);
        EXPECT_NEAR(titles[0]->baseline - titles[0]->rect.top(), 0.9 * em, 0.05 * em);
        QStringList lines;
        int nextTop = 0;
        for (const DisplayPage &page : report->pages)
            for (const DisplayItem *i : textItems(page, QString()))
                if (i->text != titles[0]->text) {
                    lines << i->text;
                    if (nextTop > 0) {
                        EXPECT_EQ(i->rect.top(), nextTop);
                    }
                    nextTop = i->rect.bottom() + 1;
                    EXPECT_EQ(i->rect.height(), titles[0]->rect.height());
                }
        EXPECT_EQ(lines, QStringList({QStringLiteral("Feedwater"), QStringLiteral("Condensate")}));
    }
}

struct CutTextCase {
    const char *name;
    ObjectKind kind;
    bool stretch;
    double boxLines;              // the box's height in lines of its font
    int cutLines;                 // the lines painted cut by the box; -1: none
    QStringList painted, placed;  // lines painted; lines the text devices place
};

void PrintTo(const CutTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class CutText : public ::testing::TestWithParam<CutTextCase> {};

// A text that does not grow with its content shows the lines that start in
// its box, the last of them cut at the box's bottom when it runs past it;
// the text devices, which cannot cut a line, place the first line of a box
// and the lines that fit whole.
TEST_P(CutText, ATextThatDoesNotStretchIsCutByItsBox)
{
    const CutTextCase &c = GetParam();
    ReportTemplate t = listTemplate();
    ReportObject text = object(c.kind, QStringLiteral("txtWords"), 0, 0, 1, 0);
    text.font.size = 10;
    text.stretch = c.stretch;
    text.wordWrap = true;
    text.caption = QStringLiteral("Pump Valve Motor");
    FontTable measure;
    const double lineHeight = std::ceil(measure.lineHeight(measure.add(text.font)));
    text.width = int(5 * text.font.size * kMicrometresPerPoint);  // one word a line
    text.height = int(c.boxLines * lineHeight);
    Band &detail = t.bands[1];
    detail.height = qMax(text.height, 1);
    detail.objects = {text};
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(1));
    const auto report = layout(t, rows);

    const int boxTop = kContentTop;
    QStringList painted, cut;
    for (const DisplayItem *i : textItems(report->pages[0], QString()))
        if (i->text != QLatin1String("Header")) {
            painted << i->text;
            if (!i->clip.isNull()) {
                cut << i->text;
                EXPECT_EQ(i->clip, QRect(kMargin, boxTop, text.width, text.height)) << i->text.toStdString();
                EXPECT_LE(i->shown().bottom(), boxTop + text.height - 1);
            }
        }
    EXPECT_EQ(painted, c.painted);
    EXPECT_EQ(cut.size(), qMax(0, c.cutLines));
    QStringList placed;
    for (const PageText &p : pageTexts(*report, 0))
        if (p.text != QLatin1String("Header") && !p.text.startsWith(QLatin1String("Page ")))
            placed << p.text;
    EXPECT_EQ(placed, c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CutText,
    ::testing::Values(
        CutTextCase{"a line taller than its box", ObjectKind::Label, false, 0.4, 1, {"Pump"}, {"Pump"}},
        CutTextCase{
            "two and a half lines", ObjectKind::Label, false, 2.5, 1, {"Pump", "Valve", "Motor"}, {"Pump", "Valve"}},
        CutTextCase{"lines that fit whole",
                    ObjectKind::Label,
                    false,
                    3,
                    -1,
                    {"Pump", "Valve", "Motor"},
                    {"Pump", "Valve", "Motor"}},
        CutTextCase{"a memo that does not stretch", ObjectKind::Memo, false, 1.5, 1, {"Pump", "Valve"}, {"Pump"}},
        CutTextCase{"a stretching memo",
                    ObjectKind::Memo,
                    true,
                    0.4,
                    -1,
                    {"Pump", "Valve", "Motor"},
                    {"Pump", "Valve", "Motor"}},
        CutTextCase{"a box of no height", ObjectKind::Label, false, 0, -1, {}, {}}),
    omtest::RowName());

// Where an item shows down the page (its clip cuts it), as [top, bottom].
std::pair<int, int> shownRows(const DisplayItem &i)
{
    int top = qMin(i.rect.top(), i.rect.top() + i.rect.height());
    int bottom = qMax(i.rect.top(), i.rect.top() + i.rect.height());
    if (!i.clip.isNull()) {
        top = qMax(top, i.clip.top());
        bottom = qMin(bottom, i.clip.top() + i.clip.height());
    }
    return {top, bottom};
}

// The first page painted at 100 dots an inch.
QImage firstPageAt100Dpi(const RenderedReport &report)
{
    QImage page(int(std::lround(report.page.pageWidth() * 100 / 25400.0)),
                int(std::lround(report.page.pageHeight() * 100 / 25400.0)), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    useMicrometres(painter, 100);
    paintPage(painter, report, 0);
    return page;
}

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct BandCutCase {
    const char *name;
    ObjectKind kind;
    int top, height;  // µm in a band 10 mm high
    bool shows;       // whether any of it is in the band
};

void PrintTo(const BandCutCase &c, std::ostream *os)
{
    *os << c.name;
}

class BandCut : public ::testing::TestWithParam<BandCutCase> {};

// An object that does not stretch and runs past its band's bottom prints
// only within its band, on every row and on every device's page: nothing of
// it reaches the row below.
TEST_P(BandCut, AnObjectPrintsOnlyWithinItsBand)
{
    const BandCutCase &c = GetParam();
    constexpr int kBand = 10000;
    ReportTemplate t = listTemplate();
    ReportObject o = object(c.kind, QStringLiteral("obj"), 0, c.top, 40000, c.height);
    o.caption = QStringLiteral("Pump Valve Motor Fan");
    o.wordWrap = true;
    o.width = int(5 * o.font.size * kMicrometresPerPoint);  // one word a line
    o.brushColor = Qt::black;
    o.backColor = c.kind == ObjectKind::Label ? QColor(Qt::yellow) : QColor();
    o.linePosition = LinePosition::Left;
    o.penWidth = 500;
    o.imageData = pngOf(QSize(40, 40));
    o.keepAspect = false;
    t.bands[1].height = kBand;
    t.bands[1].objects = {o};
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(3));
    const auto report = layout(t, rows);

    int shown = 0;
    for (const DisplayItem &i : report->pages[0].items) {
        const auto [top, bottom] = shownRows(i);
        if (top < kContentTop || top >= kContentTop + 3 * kBand)
            continue;  // the page header and footer
        const int band = (top - kContentTop) / kBand;
        EXPECT_LE(bottom, kContentTop + (band + 1) * kBand) << int(i.kind) << " " << i.text.toStdString();
        ++shown;
    }
    EXPECT_EQ(shown > 0, c.shows);
    if (c.kind == ObjectKind::Label) {  // the first line of a box, or none, in the text devices
        QStringList placed;
        for (const PageText &p : pageTexts(*report, 0))
            if (p.rect.top() >= kContentTop && p.rect.top() < kContentTop + kBand)
                placed << p.text;
        EXPECT_EQ(placed, c.shows ? QStringList{"Pump"} : QStringList{});
    }

    // Painted: no ink of the first row's object below its band, where the
    // second row's object begins only at its own top.
    const QImage page = firstPageAt100Dpi(*report);
    const auto inkInRows = [&page](int from, int to) {
        for (int y = int(std::ceil(from * 100 / 25400.0)); y < int(to * 100 / 25400.0); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    return true;
        return false;
    };
    const int secondRow = kContentTop + kBand;
    EXPECT_FALSE(inkInRows(secondRow + 200, secondRow + c.top - 200)) << "the first row's object below its band";
    EXPECT_EQ(inkInRows(kContentTop + c.top + 200, secondRow - 200), c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, BandCut,
    ::testing::Values(BandCutCase{"a text", ObjectKind::Label, 5000, 10000, true},
                      BandCutCase{"a memo that does not stretch", ObjectKind::Memo, 5000, 10000, true},
                      BandCutCase{"a shape", ObjectKind::Shape, 5000, 10000, true},
                      BandCutCase{"a line", ObjectKind::Line, 5000, 10000, true},
                      BandCutCase{"a picture", ObjectKind::Image, 5000, 10000, true},
                      BandCutCase{"a text below the band", ObjectKind::Label, 11000, 4000, false},
                      BandCutCase{"a shape below the band", ObjectKind::Shape, 11000, 4000, false}),
    omtest::RowName());

// A stretching text designed to run past its band takes the band down with
// it: the next row begins below its last line.
TEST(ReportLayout, AStretchingTextTakesItsBandDownWithIt)
{
    ReportTemplate t = listTemplate();
    ReportObject memo = object(ObjectKind::Memo, QStringLiteral("memo"), 0, 5000, 0, 10000);
    memo.width = int(5 * memo.font.size * kMicrometresPerPoint);  // one word a line
    memo.caption = QStringLiteral("Pump Valve Motor Fan Belt");
    memo.stretch = true;
    t.bands[1].height = 10000;
    t.bands[1].objects = {memo};
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(2));
    const auto report = layout(t, rows);
    std::vector<const DisplayItem *> pumps = textItems(report->pages[0], QStringLiteral("Pump"));
    const std::vector<const DisplayItem *> belts = textItems(report->pages[0], QStringLiteral("Belt"));
    ASSERT_EQ(pumps.size(), 2u);
    ASSERT_EQ(belts.size(), 2u);
    EXPECT_TRUE(belts[0]->clip.isNull()) << "nothing of it is cut";
    EXPECT_GE(pumps[1]->rect.top(), belts[0]->rect.top() + belts[0]->rect.height() + 5000);
}

// A label far larger than its box prints what of its first letter the box
// holds, cut by it, as a large title in a low box does.
TEST(ReportLayout, ALabelFarLargerThanItsBoxPrintsWhatTheBoxHolds)
{
    ReportTemplate t = listTemplate();
    ReportObject label = object(ObjectKind::Label, QStringLiteral("lblHuge"), 20000, 0, 20000, 60000);
    label.caption = QStringLiteral("WIDE");
    label.font.size = 300;  // a letter 100 mm wide, its top 20 mm below the line's
    t.bands[1].height = 60000;
    t.bands[1].objects = {label};
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(1));
    const auto report = layout(t, rows);
    const std::vector<const DisplayItem *> texts = textItems(report->pages[0], QStringLiteral("W"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, QStringLiteral("W"));
    const QRect box(kMargin + 20000, kContentTop, 20000, 60000);
    EXPECT_EQ(texts[0]->clip, box);

    const QImage page = firstPageAt100Dpi(*report);
    int inside = 0, outside = 0;
    const QRect dots(box.topLeft() * 100 / 25400, box.size() * 100 / 25400);
    for (int y = kContentTop * 100 / 25400 - 20; y < (kContentTop + 120000) * 100 / 25400; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++(dots.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside);
    EXPECT_GT(inside, dots.width() * dots.height() / 4) << "the letter's stroke fills the box";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(pageTexts(*report, 0).size(), 3u) << "the text devices place it too";
}

TEST(ReportLayout, TitlePrintsOnceAboveThePageHeaderWithThePrintDate)
{
    ReportTemplate t = listTemplate();
    Band title = Band::ofKind(BandKind::Title);
    title.height = 12000;
    ReportObject date = object(ObjectKind::SystemVariable, QStringLiteral("varDate"), 0, 0, 100000, 5000);
    date.variable = SystemVariable::PrintDate;
    ReportObject long_ = date;
    long_.top = 6000;
    long_.displayFormat = QStringLiteral("dd MMM yyyy h:mm AP");
    title.objects = {date, long_};
    t.bands.push_back(title);
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(kRowsPerPage + 1));
    const auto report = layout(t, rows);
    ASSERT_EQ(report->pageCount(), 2);
    const auto dates = textItems(report->pages[0], QStringLiteral("05/17/2024"));
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0]->rect.top(), kMargin);
    EXPECT_EQ(textItems(report->pages[0], QStringLiteral("17 May 2024 9:30 AM")).size(), 1u);
    EXPECT_EQ(textItems(report->pages[0], QStringLiteral("Header"))[0]->rect.top(), kMargin + 12000);
    EXPECT_TRUE(textItems(report->pages[1], QStringLiteral("05/17/2024")).empty());
    EXPECT_EQ(textItems(report->pages[1], QStringLiteral("Header"))[0]->rect.top(), kMargin);
}

TEST(ReportLayout, StretchingMemoIsCutAcrossPagesAtLineBoundaries)
{
    ReportTemplate t = listTemplate();
    Band &detail = *t.band(BandKind::Detail);
    detail.height = 3 * kRowHeight;
    ReportObject memo = object(ObjectKind::Memo, QStringLiteral("memNotes"), 0, kRowHeight, 100000, kRowHeight);
    memo.dataField = QStringLiteral("Notes");
    memo.stretch = true;
    detail.objects.push_back(memo);
    detail.objects.push_back(dataText(QStringLiteral("txtTail"), QStringLiteral("Tail"), 2 * kRowHeight));
    QStringList memoLines;
    for (int i = 1; i <= 200; ++i)
        memoLines << QStringLiteral("memo line %1").arg(i);
    const omtest::RowsPipeline rows({QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Tail")},
                                    {{QStringLiteral("first"), QStringLiteral("short"), QStringLiteral("tail one")},
                                     {QStringLiteral("second"), memoLines.join(u'\n'), QStringLiteral("tail two")}});
    const auto report = layout(t, rows);
    ASSERT_GE(report->pageCount(), 2);

    QStringList printed;
    int lastBottom = 0;
    for (const DisplayPage &page : report->pages) {
        const auto lines = textItems(page, QStringLiteral("memo line"));
        for (size_t i = 0; i < lines.size(); ++i) {
            printed << lines[i]->text;
            EXPECT_GE(lines[i]->rect.top(), kContentTop);
            EXPECT_LE(lines[i]->rect.bottom(), kContentBottom);
            if (i > 0) {
                EXPECT_EQ(lines[i]->rect.top(), lines[i - 1]->rect.top() + lines[i - 1]->rect.height());
            }
            lastBottom = lines[i]->rect.top() + lines[i]->rect.height();
        }
    }
    EXPECT_EQ(printed, memoLines);
    const auto tail = textItems(report->pages.back(), QStringLiteral("tail two"));
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0]->rect.top(), lastBottom) << "what stands below the memo follows where it ends";
    EXPECT_EQ(textItems(report->pages.front(), QStringLiteral("second")).size(), 1u);
}

// A template on paper of 2 m with a memo of 1000-point lines, 0.4 m each,
// in the given band: 5400 of them run past what a 32-bit position holds.
ReportTemplate tallMemoTemplate(BandKind kind)
{
    ReportTemplate t;
    t.mainPipeline = QStringLiteral("Rows");
    t.page.paperWidth = t.page.paperHeight = 2000000;
    Band band = Band::ofKind(kind);
    band.height = 10000;
    ReportObject memo = object(ObjectKind::Memo, QStringLiteral("memHuge"), 0, 0, 1900000, 10000);
    memo.dataField = QStringLiteral("Notes");
    memo.stretch = true;
    memo.font.size = 1000;
    band.objects.push_back(memo);
    t.bands = {band};
    return t;
}

omtest::RowsPipeline tallMemoRows(QStringList &lines)
{
    for (int i = 1; i <= 5400; ++i)
        lines << QString::number(i);
    return omtest::RowsPipeline({QStringLiteral("Notes")}, {{lines.join(u'\n')}});
}

// Every item of a report lies on its paper; the texts in page order.
QStringList textsOnThePaper(const RenderedReport &report)
{
    QStringList texts;
    for (const DisplayPage &page : report.pages)
        for (const DisplayItem &i : page.items) {
            EXPECT_GE(i.rect.top(), 0) << i.text.toStdString();
            EXPECT_LE(i.rect.top() + i.rect.height(), report.page.pageHeight()) << i.text.toStdString();
            if (i.kind == ItemKind::Text)
                texts << i.text;
        }
    return texts;
}

TEST(ReportLayout, MemoLongerThanA32BitPositionPrintsEveryLineAcrossPages)
{
    QStringList lines;
    const omtest::RowsPipeline rows = tallMemoRows(lines);
    const auto report = layout(tallMemoTemplate(BandKind::Detail), rows);
    const int lineHeight = int(std::ceil(report->fonts.lineHeight(0)));
    ASSERT_GT(qint64(lines.size()) * lineHeight, qint64(std::numeric_limits<int>::max()));
    const int perPage = (report->page.pageHeight() - report->page.marginTop - report->page.marginBottom) / lineHeight;
    EXPECT_EQ(report->pageCount(), (lines.size() + perPage - 1) / perPage);
    EXPECT_EQ(textsOnThePaper(*report), lines);
}

// A band printed whole on its page (a title) grows no further than the
// paper: the lines that fit print, and what would lie past the paper does not.
TEST(ReportLayout, TitleMemoLongerThanA32BitPositionIsCutAtTheEdgeOfThePaper)
{
    QStringList lines;
    const omtest::RowsPipeline rows = tallMemoRows(lines);
    const auto report = layout(tallMemoTemplate(BandKind::Title), rows);
    const int lineHeight = int(std::ceil(report->fonts.lineHeight(0)));
    const int onThePaper = (report->page.pageHeight() - report->page.marginTop) / lineHeight;
    EXPECT_EQ(report->pageCount(), 1);
    EXPECT_EQ(textsOnThePaper(*report), lines.mid(0, onThePaper));
}

// A stretching memo below a stretching data text starts where the data text
// ends, whether the band fits on its page or runs over to the next ones.
TEST(ReportLayout, FlowBelowAGrowingFlowStartsWhereItEnds)
{
    for (int memoLines : {2, 200}) {
        SCOPED_TRACE(testing::Message() << memoLines << " memo lines");
        ReportTemplate t = listTemplate();
        Band &detail = *t.band(BandKind::Detail);
        detail.height = 2 * kRowHeight;
        ReportObject &name = detail.objects[0];
        name.width = 15000;  // a word a line
        name.wordWrap = name.stretch = true;
        ReportObject memo = object(ObjectKind::Memo, QStringLiteral("memNotes"), 0, kRowHeight, 100000, kRowHeight);
        memo.dataField = QStringLiteral("Notes");
        memo.stretch = true;
        detail.objects.push_back(memo);
        QStringList expected = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
        QStringList notes;
        for (int i = 1; i <= memoLines; ++i)
            notes << QStringLiteral("memo line %1").arg(i);
        expected << notes;
        const omtest::RowsPipeline rows({QStringLiteral("Name"), QStringLiteral("Notes")},
                                        {{QStringLiteral("alpha beta gamma"), notes.join(u'\n')}});
        const auto report = layout(t, rows);
        EXPECT_EQ(report->pageCount() > 1, memoLines > 100);

        QStringList printed;
        for (const DisplayPage &page : report->pages) {
            int nextTop = kContentTop;
            for (const DisplayItem *i : textItems(page, QString()))
                if (i->text != QLatin1String("Header")) {
                    printed << i->text;
                    EXPECT_EQ(i->rect.top(), nextTop) << i->text.toStdString();
                    nextTop = i->rect.top() + i->rect.height();
                }
        }
        EXPECT_EQ(printed, expected);
    }
}

// A row's stretching texts and the memo below them start on one page: when
// the memo's first line no longer fits under texts that would, the whole row
// goes to the next page rather than leaving its memo behind it.
TEST(ReportLayout, ARowWhoseMemoCannotStartOnThePageMovesWhole)
{
    ReportTemplate t = listTemplate();
    Band &detail = *t.band(BandKind::Detail);
    detail.height = 11700;  // 20 rows leave 7,401 µm: room for a name, not for the memo's first line below it
    ReportObject &name = detail.objects[0];
    name.wordWrap = name.stretch = true;
    ReportObject memo = object(ObjectKind::Memo, QStringLiteral("memNotes"), 0, kRowHeight, 100000, kRowHeight);
    memo.dataField = QStringLiteral("Notes");
    memo.stretch = true;
    detail.objects.push_back(memo);
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QStringLiteral("Row %1").arg(i), QStringLiteral("Note %1").arg(i)});
    const omtest::RowsPipeline pipeline({QStringLiteral("Name"), QStringLiteral("Notes")}, std::move(rows));
    const auto report = layout(t, pipeline);
    ASSERT_EQ(report->pageCount(), 2);
    for (const DisplayPage &page : report->pages) {
        QStringList names, notes;
        for (const DisplayItem *i : textItems(page, QStringLiteral("Row ")))
            names << i->text.mid(4);
        for (const DisplayItem *i : textItems(page, QStringLiteral("Note ")))
            notes << i->text.mid(5);
        EXPECT_EQ(names.join(u' ').toStdString(), notes.join(u' ').toStdString());
    }
    EXPECT_EQ(textItems(report->pages[0], QStringLiteral("Row ")).size(), 20u);
}

TEST(ReportLayout, GroupHeadersFootersAndTotalsFollowTheBreakField)
{
    ReportTemplate t = listTemplate();
    Group g;
    g.name = QStringLiteral("grpStatus");
    g.breakField = QStringLiteral("Status");
    g.header.height = kRowHeight;
    g.header.objects.push_back(dataText(QStringLiteral("txtStatus"), QStringLiteral("Status"), 0));
    g.footer.height = kRowHeight;
    ReportObject count = object(ObjectKind::Calc, QStringLiteral("calcCount"), 0, 0, 40000, kRowHeight);
    count.function = CalcFunction::Count;
    count.resetGroup = QStringLiteral("Status");
    ReportObject sum = object(ObjectKind::Calc, QStringLiteral("calcSum"), 50000, 0, 40000, kRowHeight);
    sum.dataField = QStringLiteral("Qty");
    sum.resetGroup = QStringLiteral("grpStatus");
    sum.displayFormat = QStringLiteral("0.00");
    g.footer.objects = {count, sum};
    t.groups.push_back(g);
    Band summary = Band::ofKind(BandKind::Summary);
    summary.height = kRowHeight;
    ReportObject total = count;
    total.name = QStringLiteral("calcTotal");
    total.resetGroup.clear();
    summary.objects.push_back(total);
    t.bands.push_back(summary);

    const omtest::RowsPipeline rows({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Qty")},
                                    {{"a1", "Assigned", 1},
                                     {"a2", "Assigned", 2},
                                     {"a3", "Assigned", 3},
                                     {"r1", "Replied", 10},
                                     {"r2", "Replied", 20},
                                     {"s1", "Submitted", QVariant()}});
    const auto report = layout(t, rows);
    ASSERT_EQ(report->pageCount(), 1);
    QStringList texts;
    for (const DisplayItem &i : report->pages[0].items)
        if (i.kind == ItemKind::Text && i.text != QLatin1String("Header"))
            texts << i.text;
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("Assigned|a1|a2|a3|3|6.00|Replied|r1|r2|2|30.00|Submitted|s1|1|0.00|6"));
    ASSERT_EQ(report->outline.size(), 3u);
    EXPECT_EQ(report->outline[1].text, QStringLiteral("Replied"));
    EXPECT_EQ(report->outline[1].page, 0);
}

TEST(ReportLayout, GroupsOnNewPagesRepeatTheirHeaderWhereTheyContinue)
{
    ReportTemplate t = listTemplate();
    Group g;
    g.breakField = QStringLiteral("Status");
    g.newPage = true;
    g.header.height = kRowHeight;
    g.header.objects.push_back(dataText(QStringLiteral("txtStatus"), QStringLiteral("Status"), 0));
    t.groups.push_back(g);
    std::vector<QVariantList> data;
    for (int i = 0; i < kRowsPerPage + 5; ++i)
        data.push_back({QStringLiteral("Row a%1").arg(i), QStringLiteral("Group A")});
    data.push_back({QStringLiteral("Row b"), QStringLiteral("Group B")});
    const omtest::RowsPipeline rows({QStringLiteral("Name"), QStringLiteral("Status")}, data);
    const auto report = layout(t, rows);
    ASSERT_EQ(report->pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto headers = textItems(report->pages[size_t(p)], QStringLiteral("Group "));
        ASSERT_EQ(headers.size(), 1u) << "page " << p + 1;
        EXPECT_EQ(headers[0]->text, p < 2 ? QStringLiteral("Group A") : QStringLiteral("Group B"));
        EXPECT_EQ(headers[0]->rect.top(), kContentTop);
    }
    EXPECT_EQ(report->outline.size(), 2u) << "a repeated header is not a new place in the outline";
}

struct SkipCase {
    const char *name;
    QVariant skip;
    int firstColumn;
    int firstRow;
};

void PrintTo(const SkipCase &c, std::ostream *os)
{
    *os << c.name;
}

class LabelSkip : public ::testing::TestWithParam<SkipCase> {};

// The list as labels: no page header, three columns of one-inch labels
// 2 mm apart.
ReportTemplate labelTemplate()
{
    ReportTemplate t = listTemplate();
    t.bands.erase(t.bands.begin());
    Band &detail = *t.band(BandKind::Detail);
    detail.height = 25400;
    detail.columns = 3;
    detail.columnGap = 2000;
    return t;
}

TEST_P(LabelSkip, LabelsStartAtThePositionGiven)
{
    ReportTemplate t = labelTemplate();
    if (GetParam().skip.isValid())
        t.parameters.push_back({QStringLiteral("ppSkip"), GetParam().skip, {}});
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(4));
    const auto report = layout(t, rows);
    const int columnWidth = (215900 - 2 * kMargin - 2 * 2000) / 3;
    int column = GetParam().firstColumn, row = GetParam().firstRow;
    for (int n = 1; n <= 4; ++n) {
        const auto label = textItems(report->pages[0], QStringLiteral("Row %1").arg(n));
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(label[0]->rect.left(), kMargin + column * (columnWidth + 2000)) << "label " << n;
        EXPECT_EQ(label[0]->rect.top(), kMargin + row * 25400) << "label " << n;
        if (++column == 3) {
            column = 0;
            ++row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, LabelSkip,
                         ::testing::Values(SkipCase{"NoParameter", QVariant(), 0, 0},
                                           SkipCase{"FirstPosition", QVariant(qlonglong(1)), 0, 0},
                                           SkipCase{"Zero", QVariant(qlonglong(0)), 0, 0},
                                           SkipCase{"SecondPosition", QVariant(qlonglong(2)), 1, 0},
                                           SkipCase{"FifthPositionIsOnTheSecondRow", QVariant(qlonglong(5)), 1, 1}),
                         omtest::RowName());

// A position beyond the labels of a page (27 here: 3 columns of 9 rows)
// starts at the page's last label instead of skipping whole pages.
TEST(ReportLayout, LabelPositionsBeyondOnePageStartAtItsLastLabel)
{
    ReportTemplate t = labelTemplate();
    EXPECT_EQ(labelPositionsPerPage(t), 27);
    const int columnWidth = (215900 - 2 * kMargin - 2 * 2000) / 3;
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(4));
    for (qlonglong skip : {qlonglong(27), qlonglong(28), qlonglong(2147483647), qlonglong(1000000000000)}) {
        t.parameters = {{QStringLiteral("ppSkip"), QVariant(skip), {}}};
        const auto report = layout(t, rows);
        ASSERT_EQ(report->pageCount(), 2) << skip;
        const auto first = textItems(report->pages[0], QStringLiteral("Row 1"));
        ASSERT_EQ(first.size(), 1u) << skip;
        EXPECT_EQ(first[0]->rect.left(), kMargin + 2 * (columnWidth + 2000)) << skip;
        EXPECT_EQ(first[0]->rect.top(), kMargin + 8 * 25400) << skip;
        const auto second = textItems(report->pages[1], QStringLiteral("Row 2"));
        ASSERT_EQ(second.size(), 1u) << skip;
        EXPECT_EQ(second[0]->rect.topLeft(), QPoint(kMargin, kMargin)) << skip;
    }
    t.band(BandKind::Detail)->columns = 1;
    EXPECT_EQ(labelPositionsPerPage(t), 0) << "not a label report";
}

TEST(ReportLayout, PageNumbersAreFilledInWhenPagesArePainted)
{
    QTemporaryDir dir;
    const omtest::RowsPipeline rows({QStringLiteral("Name")}, namedRows(2 * kRowsPerPage + 1));
    std::shared_ptr<const RenderedReport> report = layout(listTemplate(), rows);
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    PrintJob job;
    job.fileName = file;
    ASSERT_TRUE(PdfDevice().print(report, job));
    const QString text = omtest::pdfText(file);
    for (const char *expected : {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "Row 1", "Row 97"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 3);
}

// Notes as the notes editor stores them: Qt's HTML with its check boxes
// written back as inputs.
QString notesHtml()
{
    QTextDocument d;
    d.setHtml(QStringLiteral("<p>Plain and <b>Bold words</b></p><ul><li>Item one</li></ul>"
                             "<p><img src=\"%1\"><img src=\"http://example.invalid/x.png\"></p>")
                  .arg(QLatin1String("data:image/png;base64,") + QLatin1String(omtest::pngImage(Qt::red).toBase64())));
    return d.toHtml().replace(QStringLiteral("</body>"),
                              QStringLiteral("<p><input type=\"checkbox\" checked> Done</p></body>"));
}

TEST(RichText, NotesStoredAsHtmlPrintFormattedWithoutTags)
{
    const QString html = notesHtml();
    ASSERT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE")));
    EXPECT_TRUE(omhtml::isNoteHtml(html));

    ReportTemplate t = listTemplate();
    ReportObject rich = object(ObjectKind::RichText, QStringLiteral("rtNotes"), 0, 0, 150000, kRowHeight);
    rich.dataField = QStringLiteral("Notes");
    rich.stretch = true;
    t.band(BandKind::Detail)->objects = {rich};
    const omtest::RowsPipeline rows({QStringLiteral("Notes")},
                                    {{html}, {QStringLiteral("<body><p>Second <i>note</i></p></body>")}});
    std::shared_ptr<const RenderedReport> report = layout(t, rows);
    QTemporaryDir dir;
    PrintJob job;
    job.fileName = dir.filePath(QStringLiteral("rich.pdf"));
    ASSERT_TRUE(PdfDevice().print(report, job));
    const QString text = omtest::pdfText(job.fileName);
    for (const char *shown : {"Plain and Bold words", "Item one", "\u2611 Done", "Second note"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    for (const char *hidden : {"<p", "DOCTYPE", "<b>", "checkbox", "<i>"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
}

TEST(RichText, OnlyEmbeddedPicturesLoad)
{
    const QString data = QLatin1String("data:image/png;base64,") + QLatin1String(omtest::pngImage(Qt::blue).toBase64());
    const auto document = richTextDocument({QStringLiteral("<p>x</p>"), FontSpec{}, 100000});
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(data)).value<QImage>().isNull());
    for (const char *address : {"http://example.invalid/x.png", "file:///etc/hostname", "x.png"})
        EXPECT_EQ(document->resource(QTextDocument::ImageResource, QUrl(QLatin1String(address))).value<QImage>().size(),
                  QSize(1, 1))
            << address;
}

TEST(RichText, LongRichTextIsSlicedAcrossPagesWithoutLosingARow)
{
    QString html = QStringLiteral("<html><body>");
    for (int i = 1; i <= 150; ++i)
        html += QStringLiteral("<p>Paragraph %1 of the note</p>").arg(i);
    html += QStringLiteral("</body></html>");
    ReportTemplate t = listTemplate();
    ReportObject rich = object(ObjectKind::RichText, QStringLiteral("rtNotes"), 0, 0, 150000, kRowHeight);
    rich.dataField = QStringLiteral("Notes");
    rich.stretch = true;
    t.band(BandKind::Detail)->objects = {rich};
    const omtest::RowsPipeline rows({QStringLiteral("Notes")}, {{html}});
    const auto report = layout(t, rows);
    ASSERT_GE(report->pageCount(), 2);
    int expectedTop = 0;
    QStringList lines;
    for (const DisplayPage &page : report->pages)
        for (const DisplayItem &i : page.items) {
            if (i.kind == ItemKind::RichSlice) {
                EXPECT_EQ(i.sliceTop, expectedTop);
                EXPECT_LE(i.rect.bottom(), kContentBottom);
                expectedTop = i.sliceTop + i.rect.height();
            } else if (i.kind == ItemKind::RichLineText) {
                lines << i.text;
            }
        }
    ASSERT_EQ(lines.size(), 150);
    EXPECT_EQ(lines.last(), QStringLiteral("Paragraph 150 of the note"));
}

QString paragraphs(int n, const QString &open, const QString &close)
{
    QString html = QStringLiteral("<html><body>") + open;
    for (int i = 1; i <= n; ++i)
        html += QStringLiteral("<p>Paragraph %1 of the note</p>").arg(i);
    return html + close + QStringLiteral("</body></html>");
}

QString brokenLines(int n)
{
    QString html = QStringLiteral("<html><body><p>");
    for (int i = 1; i <= n; ++i)
        html += QStringLiteral("Line %1 of the note<br>").arg(i);
    return html + QStringLiteral("</p></body></html>");
}

// Line pitch must not change where one piece of a long text ends and the
// next begins: the same as in a short text of one piece.
TEST(RichText, ALongTextLaysOutInPiecesAsOneDocumentWould)
{
    struct Case {
        const char *name;
        QString shortText, longText;
        int lines;
    };
    for (const Case &c : {Case{"paragraphs", paragraphs(3, {}, {}), paragraphs(400, {}, {}), 400},
                          Case{"one paragraph of line breaks", brokenLines(3), brokenLines(1500), 1501},
                          Case{"bullet list", paragraphs(3, "<ul>", "</ul>").replace("p>", "li>"),
                               paragraphs(400, "<ul>", "</ul>").replace("p>", "li>"), 400}}) {
        const RichTextLayout one({c.shortText, FontSpec{}, 150000});
        const RichTextLayout pieces({c.longText, FontSpec{}, 150000});
        ASSERT_EQ(one.pieceCount(), 1) << c.name;
        EXPECT_GT(pieces.pieceCount(), 2) << c.name;
        const int pitch = one.lines()[1].top - one.lines()[0].top;
        ASSERT_EQ(int(pieces.lines().size()), c.lines) << c.name;
        for (size_t i = 1; i < pieces.lines().size(); ++i) {
            if (pieces.lines()[i].text.isEmpty())
                continue;
            ASSERT_NEAR(pieces.lines()[i].top - pieces.lines()[i - 1].top, pitch, 1) << c.name << " line " << i;
        }
        EXPECT_EQ(pieces.lines().front().text, one.lines().front().text) << c.name;
        EXPECT_EQ(pieces.breaks().size(), pieces.lines().size()) << c.name << ": a break below every line";
    }
    QString numbered = paragraphs(200, "<ol>", "</ol>").replace("p>", "li>");
    EXPECT_EQ(RichTextLayout({numbered, FontSpec{}, 150000}).pieceCount(), 1) << "numbers go on in one piece";
}

// Qt's layout never returns once a coordinate passes 2^23 of its units:
// a note of 9,000 paragraphs (about 60 m at one unit per µm) prints, and
// its page breaks are found in one pass.
TEST(RichText, ANoteOfThousandsOfParagraphsPrints)
{
    ReportTemplate t = listTemplate();
    ReportObject rich = object(ObjectKind::RichText, QStringLiteral("rtNotes"), 0, 0, 150000, kRowHeight);
    rich.dataField = QStringLiteral("Notes");
    rich.stretch = true;
    t.band(BandKind::Detail)->objects = {rich};
    const omtest::RowsPipeline rows({QStringLiteral("Notes")}, {{paragraphs(9000, {}, {})}, {brokenLines(19000)}});
    const auto report = layout(t, rows);
    QStringList lines;
    for (const DisplayPage &page : report->pages)
        for (const DisplayItem &i : page.items)
            if (i.kind == ItemKind::RichLineText)
                lines << i.text;
    ASSERT_EQ(lines.size(), 28000);
    EXPECT_EQ(lines[8999], QStringLiteral("Paragraph 9000 of the note"));
    EXPECT_EQ(lines.last(), QStringLiteral("Line 19000 of the note"));
}

TEST(FontTable, MeasuresAsTheTextIsLaidOutOnEveryDevice)
{
    FontTable fonts;
    for (const FontSpec &spec : {FontSpec{}, FontSpec{QStringLiteral("Times New Roman"), 12.5, true, true}}) {
        const int id = fonts.add(spec);
        for (const char *text : {"Hello", "AVAToWa office fi fl", "Grüße aus Köln", "Проверка связи", "検査 mixed"}) {
            const QString s = QString::fromUtf8(text);
            QTextLayout layout(s, fonts.font(id));
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e9);
            layout.endLayout();
            EXPECT_NEAR(fonts.width(id, s), line.naturalTextWidth() * fonts.micrometresPerPixel(id), 1.0) << text;
        }
    }
    const int id = fonts.add(FontSpec{});
    const QStringList wrapped =
        fonts.wrap(id, QStringLiteral("one two three four five six seven eight nine ten"), 20000);
    EXPECT_GT(wrapped.size(), 1);
    for (const QString &l : wrapped)
        EXPECT_LE(fonts.width(id, l), 20000);
    EXPECT_EQ(wrapped.join(u' '), QStringLiteral("one two three four five six seven eight nine ten"));
    EXPECT_LE(fonts.width(id, fonts.fitLine(id, QStringLiteral("a rather long line of text"), 10000)), 10000);
}

// A paragraph as one line when its advances fit the width, else the lines
// QTextLayout breaks it into, trailing spaces cut.
QStringList laidOutLines(const FontTable &fonts, int id, const QString &paragraph, qreal width)
{
    if (fonts.width(id, paragraph) <= width)
        return {paragraph};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, fonts.font(id));
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width / fonts.micrometresPerPixel(id));
    layout.endLayout();
    QStringList lines;
    static const QRegularExpression trailingSpaces(QStringLiteral("\\s+$"));
    for (int n = 0; n < layout.lineCount(); ++n)
        lines << paragraph.mid(layout.lineAt(n).textStart(), layout.lineAt(n).textLength()).remove(trailingSpaces);
    return lines;
}

// Texts broken into lines from the advances measured once break where
// QTextLayout breaks them: words, punctuation, hyphens, runs of spaces,
// words longer than a line, paragraphs ending in blanks, in fonts small and
// large, upright and italic.
TEST(FontTable, BreaksLinesWhereQtLaysThemOut)
{
    // A word that fits but for its last letter's overhang, and a blank after
    // it: QTextLayout keeps the word whole.
    {
        FontTable fonts;
        const int italic = fonts.add(FontSpec{QStringLiteral("Arial"), 10, false, true});
        for (const char *text : {"seal ", "seal  ", "(seal) ", "seal", "a seal "})
            EXPECT_EQ(fonts.wrap(italic, QLatin1String(text), 6500).join(u'|').toStdString(),
                      laidOutLines(fonts, italic, QLatin1String(text), 6500).join(u'|').toStdString())
                << text;
    }

    const QStringList words =
        QString::fromUtf8("the unit makes a noise when it starts; well-known (pump) e.g. A/B 12.5 50% $100 "
                          "Köln naïve Łódź \"quoted\" it's - -- ... x Supercalifragilisticexpialidocious "
                          "WWWWWWWWWWWWWWWW fffffffff ijijijij 2024-09-08 foo_bar C++ #42 @home")
            .split(u' ');
    FontTable fonts;
    std::mt19937 random(20241218);
    int compared = 0;
    for (const FontSpec &spec :
         {FontSpec{QStringLiteral("Arial"), 8.5, false, true}, FontSpec{QStringLiteral("Arial"), 10, false, true},
          FontSpec{}, FontSpec{QStringLiteral("Arial"), 14, true},
          FontSpec{QStringLiteral("Times New Roman"), 12.5, true, true}, FontSpec{QStringLiteral("Arial"), 72},
          FontSpec{QStringLiteral("Arial"), 3}}) {
        const int id = fonts.add(spec);
        const double em = spec.size * kMicrometresPerPoint;
        for (int n = 0; n < 300; ++n) {
            QString text;
            const int count = 1 + int(random() % 40);
            for (int w = 0; w < count; ++w) {
                if (w > 0 || random() % 8 == 0)
                    text += QString(1 + int(random() % 7 == 0) * int(random() % 4), u' ');
                text += words[int(random() % words.size())];
            }
            if (random() % 4 == 0)  // the paragraph ends in blanks
                text += QString(1 + int(random() % 3), u' ');
            // A width at random, no width, and widths at the end of a word and a
            // hair either side, where the overhang of a letter decides; and
            // the width of the last word, which the box may be narrower than.
            const QStringList textWords = text.split(u' ', Qt::SkipEmptyParts);
            const double wordEnd = fonts.width(id, QStringList(textWords.mid(0, 1 + int(random() % 4))).join(u' ')) + 2;
            const double lastWord = fonts.width(id, textWords.last());
            for (double width : {em * (0.3 + (random() % 4000) / 100.0), wordEnd, wordEnd - 1, wordEnd + 1,
                                 wordEnd + em / 20, wordEnd - em / 20, 0.0, lastWord, lastWord + em / 20}) {
                const QString expected = laidOutLines(fonts, id, text, width).join(u'|');
                const QString wrapped = fonts.wrap(id, text, width).join(u'|');
                ++compared;
                EXPECT_EQ(wrapped.toStdString(), expected.toStdString())
                    << spec.name.toStdString() << " " << spec.size << " pt, width " << width;
                if (wrapped != expected)
                    return;
            }
        }
    }
    EXPECT_EQ(compared, 7 * 300 * 9);
}

}  // namespace
