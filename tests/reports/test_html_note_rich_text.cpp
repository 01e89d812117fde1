// Notes stored as HTML turned into the rich text reports print.
#include "reports/HtmlNoteRichText.h"
#include "tests/support/omNamedRows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Builds a small picture in memory, so the tests need no image file. The same pixels give the same
// text at each call, and the embedded picture case relies on that: it calls this once for the note
// and once for the expected piece.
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

// When converted is false the members after it are not looked at. Pieces in kept must match
// exactly, pieces in dropped are searched without regard to case.
struct NoteCase {
    const char *name;
    QString note;
    bool converted;
    QString printedText;      // the plain text of the rich text
    QStringList kept;         // pieces of the rich text
    QStringList dropped;      // pieces it must not hold
};

class HtmlNoteTest : public ::testing::TestWithParam<NoteCase> {};

// The rich text is loaded into a QTextDocument again, so the main check is on the text a reader
// would see and not on the exact markup, which Qt chooses.
TEST_P(HtmlNoteTest, ConvertsOnlyHtmlAndPrintsItsText)
{
    const NoteCase &c = GetParam();
    EXPECT_EQ(IsHtmlNote(c.note), c.converted);
    if (!c.converted)
        return;
    const QString rich = HtmlNoteToRichText(c.note, QStringLiteral("Courier New"), 12);
    QTextDocument printed;
    printed.setHtml(rich);
    EXPECT_EQ(printed.toPlainText().trimmed(), c.printedText);
    for (const QString &piece : c.kept)
        EXPECT_TRUE(rich.contains(piece)) << piece.toStdString();
    for (const QString &piece : c.dropped)
        EXPECT_FALSE(rich.contains(piece, Qt::CaseInsensitive)) << piece.toStdString();
}

// Check boxes turn into the characters U+2611 (checked) and U+2610 (unchecked), and each table
// cell prints on its own line. An embedded picture counts as one U+FFFC in the plain text;
// pictures from files or the web vanish without a trace, so A and B end up side by side. Leading
// blanks and a document type line do not hinder recognition, but <BODY> in capitals or a body tag
// with attributes leaves the note plain.
INSTANTIATE_TEST_SUITE_P(
    Notes, HtmlNoteTest,
    ::testing::Values(
        NoteCase{"check boxes",
                 "<html><body><p><input type=\"checkbox\" checked> Valve closed<br>"
                 "<input id=\"x\" type=\"checkbox\" /> Area tagged</p></body></html>",
                 true, QStringLiteral("\u2611 Valve closed\n\u2610 Area tagged"), {}, {"<input"}},
        NoteCase{"check box table",
                 "<body><table><tr class=\"CheckboxWizRow\"><td><input type=\"checkbox\" /></td>"
                 "<td><label for=\"a\">Lock out</label></td></tr></table></body>",
                 true, QStringLiteral("\u2610\nLock out"), {}, {"<input", "<label"}},
        NoteCase{"bullet list", "<body><ul><li>Filters</li><li>Belts</li></ul></body>", true,
                 QStringLiteral("Filters\nBelts"), {"<ul", "<li"}, {}},
        NoteCase{"formatting", "<style>p { }</style><p><b>Urgent</b> <i>today</i></p>", true,
                 QStringLiteral("Urgent today"), {"font-weight:700", "font-style:italic"}, {}},
        NoteCase{"embedded picture", "<html><body><p>See <img src=\"" + pngAddress() + "\"></p></body></html>", true,
                 QStringLiteral("See \uFFFC"), {pngAddress()}, {}},
        NoteCase{"outside pictures", "<html><body><p>A<img src=\"file:///etc/hostname\">B"
                                     "<img src='http://example.com/x.png'></p></body></html>",
                 true, QStringLiteral("AB"), {}, {"file:", "example.com", "<img"}},
        NoteCase{"notes editor document",
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><body><p>Leaks</p></body></html>", true,
                 QStringLiteral("Leaks"), {}, {}},
        NoteCase{"leading blanks", "  \r\n<body>Noisy fan</body>", true, QStringLiteral("Noisy fan"), {}, {}},
        NoteCase{"plain text", "Leaks at the <valve>", false, {}, {}, {}},
        NoteCase{"upper case tag", "<BODY>Noisy fan</BODY>", false, {}, {}, {}},
        NoteCase{"tag with attributes", "<body class=\"x\">Noisy fan</body>", false, {}, {}, {}},
        NoteCase{"empty", "", false, {}, {}, {}}),
    omtest::RowName());

TEST(HtmlNoteRichText, TheReportFontIsTheFontOfTextThatNamesNone)
{
    const QString rich = HtmlNoteToRichText(QStringLiteral("<body><p>Plain <span style=\"font-family:'Arial'\">named</span></p></body>"),
                                            QStringLiteral("Courier New"), 12);
    QTextDocument printed;
    printed.setHtml(rich);
    const QTextBlock block = printed.begin();
    QStringList families;
    // Each fragment is a run of characters with the same format, so the plain words and the span
    // come as separate entries.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        // A run that names no family of its own has an empty list here and takes the document's
        // default font.
        families << (f.fontFamilies().toStringList().value(0, printed.defaultFont().family()));
    }
    EXPECT_TRUE(rich.contains(QStringLiteral("font-family:'Courier New'")));
    EXPECT_TRUE(rich.contains(QStringLiteral("font-size:12pt")));
    // The span is the last run, and the font it names wins over the report font.
    EXPECT_EQ(families.last(), QStringLiteral("Arial"));

    EXPECT_TRUE(HtmlNoteToRichText(QStringLiteral("<body>x</body>"), QStringLiteral("Arial"), 0)
                    .contains(QStringLiteral("font-size:10pt")))
        << "no report font size: 10 points";
}

// Converts two notes one after the other, which would reveal a list or text kept from the first
// call. The text is compared untrimmed, so even an empty line left over would fail.
TEST(HtmlNoteRichText, EachNoteYieldsOnlyItsOwnText)
{
    const QString first = HtmlNoteToRichText(QStringLiteral("<body><ol><li>First note</li></ol></body>"),
                                             QStringLiteral("Arial"), 10);
    const QString second = HtmlNoteToRichText(QStringLiteral("<body><p>Second note</p></body>"), QStringLiteral("Arial"), 10);
    QTextDocument printed;
    printed.setHtml(second);
    EXPECT_EQ(printed.toPlainText(), QStringLiteral("Second note"));
    EXPECT_FALSE(second.contains(QStringLiteral("<ol")));
    EXPECT_TRUE(first.contains(QStringLiteral("<ol")));
}

}  // namespace
