// Pictures in notes as the report prints them: no larger than the column
// and a page, with all the text around them, and a picture too large to read
// said so where it would stand.
#include "tests/platform/report/layout/omNotesReport.h"
#include "tests/support/omNoteSamples.h"
#include "tests/support/report/omReportSamples.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

QString picture(int width, int height, const QString &attributes = QString())
{
    return QStringLiteral("<img %1src=\"data:image/png;base64,%2\">")
        .arg(attributes, QString::fromLatin1(omtest::pngImage(Qt::darkCyan, width, height).toBase64()));
}

// The box of the first printed line of rich text that holds a picture.
QRect pictureLine(const RenderedReport &report)
{
    for (const DisplayPage &page : report.pages)
        for (const DisplayItem &i : page.items)
            if (i.kind == ItemKind::RichLineText && i.text.contains(QChar::ObjectReplacementCharacter))
                return i.rect;
    return {};
}

// A picture larger than the page is scaled to fit it: the text before and
// after it and on its line prints, and no blank page comes before it. A
// picture wider than half the column
// starts a line of its own (Qt would give the line before it the picture's
// height), so the text before it prints where the notes begin; a narrow
// one stays beside its text, as it shows.
TEST(RichTextPictures, APictureLargerThanThePagePrintsScaledDownWithAllTheTextAroundIt)
{
    struct Case {
        const char *name;
        QString html;
        QStringList texts;
        bool ownLine;  // the picture does not stand beside the text before it
    };
    const Case cases[] = {
        {"a portrait photo below a line",
         omtest::noteBody("<p>Pump seal leaking, photo below:</p>" + picture(2400, 3200) + "<p>after the photo</p>"),
         {"Pump seal leaking, photo below:", "after the photo"},
         true},
        {"a tall picture within a line", omtest::noteBody("<p>see: " + picture(40, 40, "height=1200 ") + " end</p>"),
         {"see:", "end"},
         true},
        {"a wide picture", omtest::noteBody("<p>wide:</p>" + picture(3000, 200) + "<p>done</p>"), {"wide:", "done"}, true},
        {"a narrow photo taller than the page", omtest::noteBody("<p>Belt:</p>" + picture(800, 3000) + "<p>worn</p>"),
         {"Belt:", "worn"},
         false},
    };
    for (const Case &c : cases)
        for (int top : {0, 88000}) {  // at the top of their band, and below a request's fields as Print Request has them
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(top);
            const std::shared_ptr<const RenderedReport> report = omtest::layoutNotes({c.html}, top);
            for (size_t p = 0; p < report->pages.size(); ++p)
                EXPECT_FALSE(report->pages[p].items.empty()) << "page " << p + 1 << " is blank";
            const std::vector<QStringList> pages = omtest::printedLines(*report);
            if (c.ownLine) {
                EXPECT_EQ(pages.front().value(0), c.texts.front()) << "where the notes begin";
            }
            const QRect line = pictureLine(*report);
            const PageSetup &page = report->page;
            const int room = page.pageHeight() - page.marginTop - page.marginBottom;
            EXPECT_LE(line.width(), 150000) << "within the column";
            EXPECT_LE(line.height(), room) << "within a page";
            EXPECT_TRUE(line.width() > 149000 || line.height() > room - 15000) << "as large as fits";
            const QTemporaryDir dir;
            const QString text = omtest::pdfText(omtest::printNotesPdf(report, dir));
            for (const QString &expected : c.texts)
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
        }
}

// Qt reads no picture of more than its allocation limit (128 MB by default):
// the print says so in the picture's place, where it would otherwise stand
// blank.
TEST(RichTextPictures, APictureTooLargeToReadIsSaidSoInItsPlace)
{
    const std::shared_ptr<const RenderedReport> report = omtest::layoutNotes(
        {omtest::noteBody("<p>Before " + picture(6000, 6000) + " after</p><p>" + picture(300, 200) + "</p>")});
    const QTemporaryDir dir;
    const QString text = omtest::pdfText(omtest::printNotesPdf(report, dir)).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Before [A picture of 6000 × 6000 pixels is too large to print.] after")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("too large")), 1) << "a picture that can be read prints as it is";
}

// A table of pictures is measured, against the longest a table may be, as it
// prints: 80 rows of pictures 2,000 pixels high would be 42 m at their own
// size, more than a table may be; as printed (the first 20 fitted to a page,
// each later one a line saying it is not printed) the table prints.
TEST(RichTextPictures, ATableOfPicturesIsMeasuredAtTheSizesTheyPrint)
{
    const QString row = QStringLiteral("<tr><td>") + picture(8, 20, "width=800 height=2000 ") +
                        QStringLiteral("</td></tr>");
    std::unique_ptr<RenderedReport> report;
    ASSERT_NO_THROW(report = omtest::layoutNotes(
                        {omtest::noteBody("<table>" + row.repeated(80) + "</table><p>Last line</p>")}));
    QStringList printed;
    for (const QStringList &page : omtest::printedLines(*report))
        printed << page;
    EXPECT_TRUE(printed.contains(QStringLiteral("Last line")));
}

// A note prints as many pictures as it shows; in the place of each later
// one the print says so.
TEST(RichTextPictures, PicturesBeyondTheFirstTwentyAreSaidSoInTheirPlace)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < 22; ++i)
        html += picture(10 + i, 10);
    const std::shared_ptr<const RenderedReport> report = omtest::layoutNotes({omtest::noteBody(html + "</p><p>Last line</p>")});
    const QTemporaryDir dir;
    const QString text = omtest::pdfText(omtest::printNotesPdf(report, dir)).simplified();
    EXPECT_EQ(text.count(QStringLiteral("[A note prints its first 20 pictures; this one is not printed.]")), 2)
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Last line")));
}

// 120 photos of 800 × 3000 pixels, each taller than a page as it is: as
// they are, they would make one piece of text of some 95 m, which Qt's
// layout never finishes; each prints on a page of its own.
TEST(RichTextPictures, ManyTallPhotosPrintEachOnAPage)
{
    const QString photo = picture(800, 3000);
    QString html;
    for (int i = 1; i <= 120; ++i)
        html += QStringLiteral("<p>Photo %1</p>").arg(i) + photo;
    const std::unique_ptr<RenderedReport> report = omtest::layoutNotes({omtest::noteBody(html)});
    QStringList captions;
    for (const QStringList &page : omtest::printedLines(*report))
        captions += page.filter(QStringLiteral("Photo "));
    ASSERT_EQ(captions.size(), 120);
    EXPECT_TRUE(captions.last().startsWith(QStringLiteral("Photo 120"))) << captions.last().toStdString();
    EXPECT_LE(report->pageCount(), 121);
}

}  // namespace
