/*
 * Checks how HTML is tidied and how it is inserted into the notes editor. The first test compares
 * strings and needs no widget. The insertion tests load a note into an editor, place the cursor or
 * a selection, insert a fragment and then read back the text, the formats or the cursor position
 * from the document.
 */
#include "platform/htmledit/omHtmlEditor.h"
#include "platform/htmledit/omHtmlElements.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

// Names are compared without regard to case, so STYLE joins style. Merged styles stand where the
// first one stood, joined by "; ", while a repeated src keeps "a.png" and drops "b.png".
TEST(WithSingleAttributes, MergesRepeatedStylesAndKeepsTheFirstOfOtherNames)
{
    const struct {
        const char *given;
        const char *expected;
    } cases[] = {
        // As Qt writes a list item whose characters have a format of their own.
        {R"(<li style=" font-size:14pt;" style=" margin-top:0px; -qt-block-indent:0;">Oil</li>)",
         R"(<li style="font-size:14pt; margin-top:0px; -qt-block-indent:0;">Oil</li>)"},
        {R"(<p style="color:red" align="left" STYLE='font-weight:600'>x</p>)",
         R"(<p style="color:red; font-weight:600" align="left">x</p>)"},
        {R"(<img src="a.png" width=40 src="b.png" />)", R"(<img src="a.png" width=40 />)"},
        {R"(<input type="checkbox" checked checked>)", R"(<input type="checkbox" checked>)"},
        // Tags without repeats stay exactly as written.
        {R"(<p style=" margin-top:12px;"><span style=" font-size:14pt;">a &lt;b&gt;</span><br /></p>)",
         R"(<p style=" margin-top:12px;"><span style=" font-size:14pt;">a &lt;b&gt;</span><br /></p>)"},
        {R"(<a href="x?a=1&amp;b=2" title="a b">link</a>)", R"(<a href="x?a=1&amp;b=2" title="a b">link</a>)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(omhtml::withSingleAttributes(QString::fromUtf8(c.given)).toStdString(), c.expected);
}

namespace {

// The cursor returned by find() selects the match, and charFormat() then describes the character
// before its end, the last one found. Text that is missing gives an empty format with point size
// 0, which fails the size checks.
QTextCharFormat formatOf(const QTextDocument *document, const QString &text)
{
    QTextCursor c = document->find(text);
    return c.isNull() ? QTextCharFormat() : c.charFormat();
}

}  // namespace

TEST(HtmlEditorInsert, InsertedHtmlTakesTheFontOfTheTextAroundUnderItsOwnFormats)
{
    const struct {
        const char *name;
        const char *notes;
        const char *inserted;
        qreal pointSize;
        bool bold;
        bool italic;
    } cases[] = {
        {"StyledText", R"(<p><span style="font-size:14pt; font-weight:600">Pump</span></p>)", "New", 14, true, false},
        {"ItsOwnFormatOnTop", R"(<p><span style="font-size:14pt">Pump</span></p>)", "<i>New</i>", 14, false, true},
        {"ListItem", R"(<ul><li><span style="font-size:12pt">Pump</span></li></ul>)", "New", 12, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        omhtml::HtmlEditor editor;
        // The base size of 8 differs from the sizes in the notes, so 14 or 12 on the new text must
        // come from its neighbour and not from the editor's default.
        QFont base(QStringLiteral("Tahoma"));
        base.setPointSize(8);
        editor.setBaseFont(base);
        editor.setOuterHtml(QString::fromUtf8(c.notes));
        editor.moveCursor(QTextCursor::End);
        editor.insertHtmlText(QString::fromUtf8(c.inserted));
        const QTextCharFormat f = formatOf(editor.document(), QStringLiteral("New"));
        EXPECT_EQ(f.fontPointSize(), c.pointSize);
        EXPECT_EQ(f.fontWeight() > QFont::Normal, c.bold);
        EXPECT_EQ(f.fontItalic(), c.italic);
        EXPECT_EQ(editor.toPlainText(), "PumpNew");
        // The insertion must leave the text before it with the size it had.
        EXPECT_EQ(formatOf(editor.document(), QStringLiteral("Pump")).fontPointSize(), c.pointSize);
    }
}

// The cursor from find() holds "two" as its selection, so the insertion overwrites it.
TEST(HtmlEditorInsert, TheSelectionIsReplacedAndTheCursorEndsAfterTheInsertion)
{
    omhtml::HtmlEditor editor;
    editor.setOuterHtml(QStringLiteral("<p>one two three</p>"));
    QTextCursor c = editor.document()->find(QStringLiteral("two"));
    editor.setTextCursor(c);
    editor.insertHtmlText(QStringLiteral("<b>2</b>"));
    EXPECT_EQ(editor.toPlainText(), "one 2 three");
    // "one " takes positions 0 to 3 and "2" position 4, so the cursor behind the insertion stands
    // at 5.
    EXPECT_EQ(editor.textCursor().position(), 5);
}
