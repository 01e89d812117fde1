// Notes stored as HTML printed as rich text in reports: a table of notes
// through the report engine's rich text, as a data-aware rich text object
// gets them.
#include "tests/support/omNamedRows.h"

#include "platform/htmledit/omNoteFormat.h"
#include "platform/report/layout/omRichText.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Draws a small red picture, saves it as PNG into memory and returns it as a base64 data address,
// so a note can carry it without any file. The odd size of 4 x 3 is what the tests recognise it
// by. Each call gives the same address, so the one inside a note and the one listed in
// loadedPictures name the same picture.
QString pngAddress()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// One note and what its print should give. When formatted is false the test stops after comparing
// the exported text, so the fields from printedText on are not read and the plain cases leave them
// empty.
struct NoteCase {
    const char *name;
    QString note;
    bool formatted;
    QString printedText;          // the text the report prints
    int listItems;                // paragraphs that are list items
    QStringList loadedPictures;   // shown (a 4 x 3 picture)
    QStringList refusedPictures;  // dropped, never read: left blank if asked for
};

class HtmlNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(HtmlNoteTest, PrintsTheNotesTextWithItsFormatting)
{
    const NoteCase &c = GetParam();
    EXPECT_EQ(omhtml::isNoteHtml(c.note), c.formatted);
    // The exports write a note as print shows it: formatted as its text.
    const QString exported = omreport::richTextShownValue(c.note).toString();
    // Plain text has to come out of the export unchanged, including any "<" in it, as in "Pressure
    // < 20 psi". That is why the check for a left-over "<" stands below this return and covers
    // formatted notes only.
    if (!c.formatted) {
        EXPECT_EQ(exported, c.note);
        return;
    }
    EXPECT_FALSE(exported.contains(u'<')) << exported.toStdString();
    omreport::RichTextSource source;
    source.html = c.note;
    source.font.name = QStringLiteral("Courier New");
    source.font.size = 12;
    source.width = 100000;
    const std::unique_ptr<QTextDocument> printed = omreport::richTextDocument(source);
    // toPlainText() puts a line feed between paragraphs and turns a no-break space into a blank;
    // trimmed() then cuts the ends. So "<p>&nbsp;</p>" gives an empty text, and the notes template
    // gives "Problem: \nWhere:", with the blank kept inside but lost at the end.
    EXPECT_EQ(printed->toPlainText().trimmed(), c.printedText);
    EXPECT_FALSE(printed->toPlainText().contains(u'<')) << "no markup prints as text";
    int items = 0;
    // List markers are not part of the plain text: the numbered list reads just
    // "Drain\nRefill\nTest". Whether its paragraphs are still list items shows only in their
    // blocks, where textList() is null outside a list.
    for (QTextBlock b = printed->begin(); b.isValid(); b = b.next())
        items += b.textList() ? 1 : 0;
    EXPECT_EQ(items, c.listItems);
    // Asks the finished document for a picture by its address, the same question Qt's layout asks
    // when it draws one.
    const auto picture = [&printed](const QString &address) {
        return qvariant_cast<QImage>(printed->resource(QTextDocument::ImageResource, QUrl(address)));
    };
    for (const QString &address : c.loadedPictures)
        EXPECT_EQ(picture(address).size(), QSize(4, 3));
    // A refused picture is answered with an image of one dot. A null image would have the size 0 x
    // 0 and fail here, so the test tells a deliberate blank from a picture merely not found.
    for (const QString &address : c.refusedPictures)
        EXPECT_EQ(picture(address).size(), QSize(1, 1)) << "left blank: " << address.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Notes, HtmlNoteTest,
    ::testing::Values(
        NoteCase{"check boxes",
                 "<html><body><p><input type=\"checkbox\" checked> Valve closed<br>"
                 "<input id=\"x\" type=\"checkbox\" /> Area tagged</p></body></html>",
                 true,
                 QStringLiteral("\u2611 Valve closed\n\u2610 Area tagged"),
                 0,
                 {},
                 {}},
        NoteCase{"check box table",
                 "<body><table><tr class=\"CheckboxWizRow\"><td><input type=\"checkbox\" /></td>"
                 "<td><label for=\"a\">Lock out</label></td></tr></table></body>",
                 true,
                 QStringLiteral("\u2610\nLock out"),
                 0,
                 {},
                 {}},
        NoteCase{"bullet list",
                 "<body><ul><li>Filters</li><li>Belts</li></ul></body>",
                 true,
                 QStringLiteral("Filters\nBelts"),
                 2,
                 {},
                 {}},
        NoteCase{"numbered list in the notes editor's document",
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><body><ol><li>Drain</li><li>Refill</li>"
                 "<li>Test</li></ol></body></html>",
                 true,
                 QStringLiteral("Drain\nRefill\nTest"),
                 3,
                 {},
                 {}},
        NoteCase{"style first",
                 "<style>p { color: red }</style><p><b>Urgent</b> <i>today</i></p>",
                 true,
                 QStringLiteral("Urgent today"),
                 0,
                 {},
                 {}},
        NoteCase{"embedded picture",
                 "<html><body><p>See <img src=\"" + pngAddress() + "\"></p></body></html>",
                 true,
                 QStringLiteral("See \uFFFC"),
                 0,
                 {pngAddress()},
                 {}},
        NoteCase{"pictures from outside",
                 "<html><body><p>A<img src=\"file:///etc/hostname\">B</p></body></html>",
                 true,
                 QStringLiteral("A\uFFFCB"),
                 0,
                 {},
                 {"file:///etc/hostname"}},
        NoteCase{"leading blanks", "  \r\n<body>Noisy fan</body>", true, QStringLiteral("Noisy fan"), 0, {}, {}},
        NoteCase{"lower case document type",
                 "<!doctype html><p>Noisy <b>fan</b></p>",
                 true,
                 QStringLiteral("Noisy fan"),
                 0,
                 {},
                 {}},
        NoteCase{"upper case tag", "<BODY>Noisy <b>fan</b></BODY>", true, QStringLiteral("Noisy fan"), 0, {}, {}},
        NoteCase{"html tag with attributes",
                 "<html lang=\"en\">Noisy fan</html>",
                 true,
                 QStringLiteral("Noisy fan"),
                 0,
                 {},
                 {}},
        // What a new request stores without its notes touched, and what
        // "Clear Notes" stores: fragments, shown formatted on the Request page.
        NoteCase{"the notes template",
                 "<p><b>Problem:</b>&nbsp;</p><p><b>Where:</b>&nbsp;</p>",
                 true,
                 QStringLiteral("Problem: \nWhere:"),
                 0,
                 {},
                 {}},
        NoteCase{"cleared notes", "<p>&nbsp;</p>", true, QString(), 0, {}, {}},
        NoteCase{"a fragment with a picture",
                 "<p>Gauge</p><img src=\"" + pngAddress() + "\">",
                 true,
                 QStringLiteral("Gauge\uFFFC"),
                 0,
                 {pngAddress()},
                 {}},
        NoteCase{"a tag after text", "Burner <b>cycles</b>", true, QStringLiteral("Burner cycles"), 0, {}, {}},
        NoteCase{"an end tag alone", "Burner cycles</p>", true, QStringLiteral("Burner cycles"), 0, {}, {}},
        NoteCase{"a comment", "<!-- from the staff -->Burner cycles", true, QStringLiteral("Burner cycles"), 0, {}, {}},
        NoteCase{"plain text naming a key", "Press <Enter> to reset\nthen <Esc>", false, {}, 0, {}, {}},
        NoteCase{"plain text with a tag name but no tag", "Valve a<b+c, then <p", false, {}, 0, {}, {}},
        NoteCase{"plain text", "Leaks at the valve", false, {}, 0, {}, {}},
        NoteCase{"plain text with a less-than sign", "Pressure < 20 psi", false, {}, 0, {}, {}},
        NoteCase{"empty", "", false, {}, 0, {}, {}}),
    omtest::RowName());

// The source's font becomes the document's default and is not written into the text itself. A run
// that names no font then has an empty family in its own format, and one that names Arial keeps
// it.
TEST(HtmlNoteRichText, TheDefaultFontIsTheFontOfTextThatNamesNone)
{
    omreport::RichTextSource source;
    source.html = QStringLiteral("<body><p>Plain <span style=\"font-family:'Arial'\">named</span></p></body>");
    source.font.name = QStringLiteral("Courier New");
    source.font.size = 12;
    source.width = 100000;
    const std::unique_ptr<QTextDocument> printed = omreport::richTextDocument(source);
    EXPECT_EQ(printed->defaultFont().family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(printed->defaultFont().pointSizeF(), 12.0);
    QStringList families;
    // Walks the runs of equal format in the first paragraph, here "Plain " and "named". For a run
    // without a family value(0) gives an empty string instead of reading past the end of an empty
    // list.
    for (auto it = printed->begin().begin(); !it.atEnd(); ++it)
        families << it.fragment().charFormat().fontFamilies().toStringList().value(0);
    EXPECT_EQ(families, (QStringList{QString(), QStringLiteral("Arial")}));
}

}  // namespace

// A table or a cell wider than the page printed only the cells on it: the
// widths are bounded, and every cell prints within the text's width.
TEST(HtmlNoteRichText, TablesAndCellsWiderThanThePagePrintOnIt)
{
    // Three ways to ask for too much width: an attribute on the cell, one on the table, and a
    // style on the cell. At 96 dots per inch 3000 pixels are about 794 mm, against a text width of
    // 180 mm.
    for (const char *html : {"<body><table border=1><tr><td width=3000>cell one text</td><td>cell two text</td>"
                             "</tr></table></body>",
                             "<body><table border=1 width=3000><tr><td>cell one text</td><td>cell two text</td>"
                             "</tr></table></body>",
                             "<body><table border=1><tr><td style=\"width:2000px\">cell one text</td>"
                             "<td>cell two text</td></tr></table></body>"}) {
        SCOPED_TRACE(html);
        omreport::RichTextSource source;
        source.html = QString::fromLatin1(html);
        source.font.name = QStringLiteral("Arial");
        source.font.size = 10;
        source.width = 180000;
        const omreport::RichTextLayout layout(source);
        QStringList texts;
        // Checking the right edge of each line finds a cell pushed off the page; the words
        // gathered here then show that none was dropped to make the rest fit.
        for (const omreport::RichTextLine &line : layout.lines()) {
            texts << line.text;
            EXPECT_LE(line.right, source.width) << line.text.toStdString();
        }
        // Bounded cells may wrap, and the lines of the two cells may come in any order, so the
        // words are compared sorted. Repeats are kept: "cell" and "text" have to appear exactly
        // twice, so a lost cell fails as surely as one printed twice.
        QStringList words = texts.join(u' ').split(u' ', Qt::SkipEmptyParts);
        words.sort();
        EXPECT_EQ(words, (QStringList{"cell", "cell", "one", "text", "text", "two"}));
    }
}
