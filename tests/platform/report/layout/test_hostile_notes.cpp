// Notes are outside input: whatever HTML a requester stores, its report
// prints it within bounds or refuses it, naming the row, and never hangs.
#include "tests/platform/report/layout/omNotesReport.h"
#include "tests/support/omNoteSamples.h"
#include "tests/support/omNamedRows.h"

#include "platform/report/model/omReportError.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace omreport;

namespace {

QString nestedTables(int depth)
{
    return omtest::noteBody(QStringLiteral("<table border=1><tr><td>").repeated(depth) + QStringLiteral("Deep") +
                QStringLiteral("</td></tr></table>").repeated(depth));
}

std::unique_ptr<RenderedReport> printNotes(const QString &hostile)
{
    return omtest::layoutNotes({omtest::noteBody(QStringLiteral("<p>Fan is noisy</p>")), hostile});
}

struct HostileNote {
    const char *name;
    QString html;
    const char *refusal;           // what the message says; empty when the note prints
    const char *printed = "Pump";  // printed once when the note prints
    int pages = 3;                 // at most, for lengths beyond any page are bounded
};

void PrintTo(const HostileNote &c, std::ostream *os)
{
    *os << c.name;
}

class HostileNotes : public ::testing::TestWithParam<HostileNote> {};

// Each of these asks more of the layout than it can give: laid out as asked,
// the table cell of 20,000 paragraphs takes over two minutes and 40 nested
// tables over 100 s, others never end. Each prints within the bounds, or as
// its text where it goes beyond what can be laid out, or is refused, in well
// under a second.
TEST_P(HostileNotes, PrintWithinBoundsOrAreRefusedNamingTheRow)
{
    const HostileNote &c = GetParam();
    if (QString::fromLatin1(c.refusal).isEmpty()) {
        const std::unique_ptr<RenderedReport> report = printNotes(c.html);
        QStringList printed;
        for (const QStringList &page : omtest::printedLines(*report))
            printed << page;
        EXPECT_TRUE(printed.contains(QStringLiteral("Fan is noisy")));
        EXPECT_EQ(printed.filter(QLatin1String(c.printed)).size(), 1) << printed.join(u'|').toStdString();
        EXPECT_LE(report->pageCount(), c.pages);
        return;
    }
    try {
        printNotes(c.html);
        ADD_FAILURE() << "the note was printed";
    } catch (const ReportError &e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Row 2 of \"Requests\" (RecordNumber 102) cannot be printed.")))
            << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String(c.refusal))) << e.what();
    }
}

// A note past the bounds prints as its text, as the Request page shows it:
// all of it (a list of 30,000 items is over 600,000 characters), its items
// after their numbers, and its lines broken where they fill the column, as
// the screen breaks them, not at fixed lengths.
TEST(NotesPastTheBounds, PrintWholeWithTheirNumbersAndLinesBrokenWhereTheyFill)
{
    const QString list =
        omtest::noteBody("<ol>" + QStringLiteral("<li>Huge list item</li>").repeated(30000) + "</ol>");
    const QString words = omtest::noteBody(QStringLiteral("<div>").repeated(101) + "<p>" +
                                           QStringLiteral("Pump seal leaking ").repeated(400) + "end</p>");
    QStringList printed;
    for (const QStringList &page : omtest::printedLines(*omtest::layoutNotes({list, words})))
        printed << page;
    const QStringList items = printed.filter(QStringLiteral(". Huge list item"));
    ASSERT_EQ(items.size(), 30000);
    EXPECT_EQ(items.front(), QStringLiteral("1. Huge list item"));
    EXPECT_EQ(items.back(), QStringLiteral("30000. Huge list item"));
    const QStringList paragraph = printed.mid(30000);
    ASSERT_GT(paragraph.size(), 20);
    EXPECT_TRUE(paragraph.back().endsWith(QStringLiteral("end")));
    qsizetype longest = 0;
    for (const QString &line : paragraph)
        longest = std::max(longest, line.size());
    for (qsizetype i = 0; i + 1 < paragraph.size(); ++i)
        EXPECT_GE(paragraph[i].size(), longest - QStringLiteral("leaking ").size()) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Notes, HostileNotes,
    ::testing::Values(
        HostileNote{"cell padding", omtest::noteBody("<table cellpadding=1000000><tr><td>Pump</td></tr></table>"), ""},
        HostileNote{"cell spacing, border and width",
                    omtest::noteBody("<table cellspacing=1000000 border=1000000 width=1000000><tr><td width=9000000>Pump</td>"
                         "<td style=\"padding: 100000px\">x</td></tr></table>"),
                    ""},
        HostileNote{"css lengths",
                    omtest::noteBody("<p style=\"margin: 100000px; text-indent: 100000px; line-height: 100000%\">Pump</p>"
                         "<p style=\"letter-spacing: 100000px; word-spacing: 100000px\">a b</p>"),
                    ""},
        HostileNote{"indents",
                    omtest::noteBody("<p style=\"-qt-block-indent: 100000\">Pump</p>"
                         "<ul style=\"-qt-list-indent: 100000\"><li>x</li></ul>"),
                    ""},
        HostileNote{"font sizes",
                    omtest::noteBody("<p><span style=\"font-size: 100000pt\">Pump</span> <span style=\"font-size: 100000px\">"
                         "x</span></p>"),
                    ""},
        HostileNote{"a picture of no data, millions of pixels high",
                    omtest::noteBody("<p>Pump <img src=\"x.png\" height=\"5000000\"> <img src=\"data:,x\" width=1e7></p>"),
                    ""},
        HostileNote{"tables nested to the limit", nestedTables(8).replace("Deep", "Pump"), ""},
        HostileNote{"tables nested too deep, as text", nestedTables(40).replace("Deep", "Pump"), ""},
        HostileNote{"many paragraphs in one cell, as text",
                    omtest::noteBody("<table><tr><td>" + QString::fromLatin1("<p>Step of the procedure</p>").repeated(20000) +
                         "<p>Pump</p></td></tr></table>"),
                    "", "Pump", 400},
        HostileNote{"a numbered list too long to count on, as text",
                    omtest::noteBody("<ol>" + QString::fromLatin1("<li>Step</li>").repeated(5001) + "<li>Pump</li></ol>"), "",
                    "Pump", 100},
        // Qt takes minutes to read these, before any layout.
        HostileNote{
            "elements nested too deep to read, as text",
            omtest::noteBody(QString::fromLatin1("<div>").repeated(30000) + "Pump" + QString::fromLatin1("</div>").repeated(30000)),
            ""},
        HostileNote{"a bulleted list too long to read, as text",
                    omtest::noteBody("<ul>" + QString::fromLatin1("<li>Step</li>").repeated(80000) + "<li>Pump</li></ul>"), "",
                    "Pump", 2000},
        HostileNote{"a narrow cell of many lines",
                    omtest::noteBody("<table><tr><td width=1>" + QString::fromLatin1("a ").repeated(40000) + "</td></tr></table>"),
                    "more than 40 m long"}),
    omtest::RowName());

}  // namespace
