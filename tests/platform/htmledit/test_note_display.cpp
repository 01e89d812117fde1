#include "tests/support/omNoteSamples.h"

#include "platform/htmledit/omHtmlEditor.h"
#include "platform/htmledit/omHtmlElements.h"
#include "platform/htmledit/omNoteLimits.h"
#include "platform/htmledit/omNoteReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using omtest::nestedTables;
using omtest::noteBody;

QString tableOfRows(int rows, const QString &cell)
{
    return noteBody(QStringLiteral("<table>") +
                  QStringLiteral("<tr><td>%1</td><td>%1</td></tr>").arg(cell).repeated(rows) +
                  QStringLiteral("</table>"));
}

QString numberedList(int items)
{
    return noteBody(QStringLiteral("<ol>") + QStringLiteral("<li>step</li>").repeated(items) + QStringLiteral("</ol>"));
}

const QString kRefusedLine =
    QStringLiteral("This note's formatting is too complex to show; its text is shown instead.");

struct HostileNote {
    const char *name;
    QString html;
    bool refused;  // shown as its text, read-only
    QString text;  // a text the box shows
};

std::vector<HostileNote> hostileNotes()
{
    return {
        {"TablesNestedFortyDeep", nestedTables(40, QStringLiteral("deep")), true, QStringLiteral("deep")},
        {"TablesNestedTwelveDeepWithARow",
         nestedTables(12, QStringLiteral("<p>pump</p><table><tr><td>a</td><td>b</td></tr></table>")), true,
         QStringLiteral("pump")},
        {"TableOfMoreThanAHundredThousandCharacters",
         tableOfRows(2000, QStringLiteral("valve %1").arg(QString(40, QLatin1Char('x')))), true,
         QStringLiteral("valve")},
        {"NumberedListOfSixThousandItems", numberedList(6000), true, QStringLiteral("step")},
        // Qt takes minutes to read these, before any layout.
        {"DivsNestedThirtyThousandDeep",
         noteBody(QStringLiteral("<div>").repeated(30000) + QStringLiteral("Check <b>the</b> &amp; seal") +
                QStringLiteral("</div>").repeated(30000)),
         true, QStringLiteral("Check the & seal")},
        {"BulletedListOfEightyThousandItems",
         noteBody(QStringLiteral("<style>li { color: red }</style><ul>") +
                QStringLiteral("<li>step</li>").repeated(80000) + QStringLiteral("</ul>")),
         true, QStringLiteral("\u2022 step\n\u2022 step")},
        {"HugeFont", noteBody(QStringLiteral("<p><span style=\"font-size:1000000pt\">big</span> note</p>")), false,
         QStringLiteral("big note")},
        {"HugeCellPadding",
         noteBody(
             QStringLiteral("<table cellpadding=\"100000000\" border=\"100000000\"><tr><td>padded</td></tr></table>")),
         false, QStringLiteral("padded")},
        {"HugeWidthAndMargins",
         noteBody(
             QStringLiteral("<table width=\"100000000\" style=\"margin-left:100000000px\"><tr><td>"
                            "<p style=\"margin-top:100000000px; text-indent:100000000px\">wide</p></td></tr></table>")),
         false, QStringLiteral("wide")},
    };
}

// The kinds of box a note is shown in: the notes editor and a plain rich-text box.
const std::vector<std::pair<const char *, std::function<QTextEdit *(QWidget *)>>> kBoxes = {
    {"HtmlEditor", [](QWidget *parent) -> QTextEdit * { return new omhtml::HtmlEditor(parent); }},
    {"QTextEdit", [](QWidget *parent) { return new QTextEdit(parent); }},
};

}  // namespace

// Shown as they are, these would stall the window (Qt's layout of the box
// does not return, or takes minutes); shown within bounds, the box is laid
// out at once, and the note it gives back is the one it was given.
TEST(NoteDisplay, AHostileNoteIsShownWithinBoundsAndGivenBackUnchanged)
{
    for (const HostileNote &note : hostileNotes())
        for (const auto &[kind, make] : kBoxes) {
            SCOPED_TRACE(std::string(note.name) + " in " + kind);
            QWidget window;
            window.resize(600, 400);
            QTextEdit *box = make(&window);
            box->resize(600, 400);
            window.show();
            omhtml::setNotesHtml(box, note.html);
            QApplication::processEvents();
            box->document()->documentLayout()->documentSize();  // the whole note laid out
            EXPECT_EQ(box->isReadOnly(), note.refused);
            EXPECT_EQ(box->toPlainText().startsWith(kRefusedLine), note.refused);
            EXPECT_TRUE(box->toPlainText().contains(note.text));
            EXPECT_EQ(omhtml::notesHtml(box), note.html);
        }
}

// The Request page shows a note as print prints it: a stored fragment of
// HTML formatted, plain text as it is written, lines and blanks kept, and
// given back as it was given until it is changed.
TEST(NoteDisplay, FragmentsShowFormattedAndPlainTextAsItIsWritten)
{
    for (const auto &[kind, make] : kBoxes) {
        SCOPED_TRACE(kind);
        QWidget window;
        QTextEdit *box = make(&window);
        const QString fragment = QStringLiteral("<p><b>Problem:</b>&nbsp;</p><p><b>Where:</b>&nbsp;</p>");
        omhtml::setNotesHtml(box, fragment);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Problem: \nWhere: "));
        EXPECT_TRUE(box->document()->begin().begin().fragment().charFormat().font().bold());

        for (const QString &plain : {QStringLiteral("Leaks at < 20 psi\r\n  twice\n\nPress <Enter>"), QString()}) {
            omhtml::setNotesHtml(box, plain);
            EXPECT_EQ(box->toPlainText(), QString(plain).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            EXPECT_FALSE(box->isReadOnly());
            EXPECT_EQ(omhtml::notesHtml(box), plain);
        }
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("!"));
        EXPECT_TRUE(omhtml::notesHtml(box).contains(QStringLiteral("!")));  // changed, given back as the box holds it
    }
}

// A note longer than a box can show shows its text up to the bound and
// says there how much more it holds: nothing is cut without a word, and the
// note is kept whole.
TEST(NoteDisplay, ANoteLongerThanTheBoxShowsSaysWhereItIsCut)
{
    const struct {
        const char *name;
        QString note;
        QString start;  // of the text shown
        qsizetype more;
    } cases[] = {
        {"html", noteBody("<p>" + QStringLiteral("word ").repeated(140000) + "</p>"), QStringLiteral("word word"),
         699999 - omhtml::kMaxNoteCharacters},
        {"plain text", QStringLiteral("Line  of the note\n").repeated(40000), QStringLiteral("Line  of the note\nLine"),
         720000 - omhtml::kMaxNoteCharacters},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        omhtml::HtmlEditor box;
        omhtml::setNotesHtml(&box, c.note);
        const QString shown = box.toPlainText();
        EXPECT_TRUE(shown.startsWith(kRefusedLine + QStringLiteral("\n\n") + c.start)) << shown.left(200).toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\n\n[The note goes on for %1 more characters, not shown here. They "
                                                 "are kept with the note and they print.]")
                                       .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(c.more)))))
            << shown.right(200).toStdString();
        EXPECT_EQ(omhtml::notesHtml(&box), c.note);
    }
}

TEST(NoteDisplay, ARefusedNoteShowsItsTextAndTheNextNoteIsShownAsBefore)
{
    QWidget window;
    auto *editor = new omhtml::HtmlEditor(&window);
    window.show();
    omhtml::setNotesHtml(editor, nestedTables(40, QStringLiteral("Replace the <b>seal</b>")));
    EXPECT_EQ(editor->toPlainText(), kRefusedLine + QStringLiteral("\n\nReplace the seal"));
    EXPECT_TRUE(editor->isReadOnly());

    const QString plain = QStringLiteral("<p>Seal <input type=\"checkbox\" checked> replaced</p>");
    omhtml::setNotesHtml(editor, plain);
    EXPECT_FALSE(editor->isReadOnly());  // as the box was before the refused note
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Seal \u2611 replaced"));
    EXPECT_TRUE(omhtml::notesHtml(editor).contains(QStringLiteral("<input type=\"checkbox\" checked")));

    editor->setReadOnly(true);  // a viewer stays a viewer after a refused note
    omhtml::setNotesHtml(editor, nestedTables(40, QStringLiteral("deep")));
    omhtml::setNotesHtml(editor, plain);
    EXPECT_TRUE(editor->isReadOnly());
}

TEST(NoteDisplay, AClampedNoteEditedIsGivenBackAsEdited)
{
    omhtml::HtmlEditor editor;
    const QString huge = noteBody(QStringLiteral("<p><span style=\"font-size:1000000pt\">big</span></p>"));
    omhtml::setNotesHtml(&editor, huge);
    EXPECT_EQ(omhtml::notesHtml(&editor), huge);
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" end"));
    const QString edited = omhtml::notesHtml(&editor);
    EXPECT_NE(edited, huge);
    EXPECT_TRUE(edited.contains(QStringLiteral("big end")));
    EXPECT_FALSE(edited.contains(QStringLiteral("1000000pt")));  // as shown, within bounds
}

// A note the notes editor wrote is read as it is: nothing of it is dropped
// or bounded, and a box shows it exactly as Qt shows the HTML itself.
TEST(NoteDisplay, ANoteTheEditorWroteIsShownAsItIs)
{
    omhtml::HtmlEditor editor;
    QTextCursor c = editor.textCursor();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(Qt::red));
    bold.setFontPointSize(16);
    c.insertText(QStringLiteral("Pump seal "), bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.com/manual"));
    link.setFontUnderline(true);
    c.insertText(QStringLiteral("manual"), link);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setIndent(2);
    centred.setTextIndent(20);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("Centred   and indented"));
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("Drain"));
    c.insertBlock();
    c.insertText(QStringLiteral("Refill"));
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("Belt"));
    editor.setTextCursor(c);
    editor.insertHtmlText(QStringLiteral("<input type=\"checkbox\" checked> Valve shut"));
    c = editor.textCursor();
    c.insertBlock(QTextBlockFormat());
    editor.setTextCursor(c);
    editor.insertTable(2, 3);
    editor.textCursor().insertText(QStringLiteral("cell"));
    editor.mergeTableCells();
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    c = editor.textCursor();
    c.movePosition(QTextCursor::End);
    editor.setTextCursor(c);
    ASSERT_TRUE(editor.insertEmbeddedImage(png));
    const QString note = editor.outerHtml();

    EXPECT_FALSE(omhtml::readNote(omhtml::checkboxesAsText(note)).rebuilt) << note.toStdString();
    QTextEdit asQtReadsIt, asShown;
    asQtReadsIt.setHtml(omhtml::checkboxesAsText(note));
    omhtml::setNotesHtml(&asShown, omhtml::checkboxesAsText(note));
    EXPECT_EQ(asShown.toHtml(), asQtReadsIt.toHtml());
    EXPECT_EQ(omhtml::notesHtml(&asShown), asShown.toHtml());  // not kept aside: shown as it is
    EXPECT_FALSE(asShown.isReadOnly());
}

// A box shows as many pictures of a note as the note reader lets it read and
// a placeholder for each later one; editing the note keeps them all.
TEST(NoteDisplay, PicturesBeyondTheLimitShowAsPlaceholdersAndAreKept)
{
    QStringList sources;
    QString note = QStringLiteral("<p>");
    for (int i = 0; i < omhtml::kMaxPictures + 2; ++i) {
        QImage picture(30 + i, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        sources << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        note += QStringLiteral("<img src=\"%1\">").arg(sources.last());
    }
    QTextEdit box;
    omhtml::setNotesHtml(&box, note + QStringLiteral("</p>"));
    box.document()->setTextWidth(2000);
    (void)box.document()->size();
    for (int i = 0; i < sources.size(); ++i) {
        const QImage shown =
            box.document()->resource(QTextDocument::ImageResource, QUrl(sources[i])).value<QImage>();
        EXPECT_EQ(shown.size(), i < omhtml::kMaxPictures ? QSize(30 + i, 20) : QSize(16, 16)) << i;
    }
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" edited"));
    EXPECT_EQ(omhtml::notesHtml(&box).count(QStringLiteral("<img")), sources.size());
}

// A note may name any file as a picture; the box that shows it reads none,
// showing a placeholder, and keeps the link, so that a requester who edits
// the note keeps it too.
TEST(NoteDisplay, APictureFromAFileIsNeverReadAndItsLinkIsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(file));
    for (const QString &address : {file, QStringLiteral("file://") + file, QStringLiteral("/etc/hostname")}) {
        SCOPED_TRACE(address.toStdString());
        QTextEdit box;
        omhtml::setNotesHtml(&box, QStringLiteral("<p>a<img src=\"%1\">b</p>").arg(address));
        box.resize(400, 300);
        box.document()->setTextWidth(380);
        (void)box.document()->size();  // laid out: every picture looked up
        const QImage shown = box.document()->resource(QTextDocument::ImageResource, QUrl(address)).value<QImage>();
        EXPECT_EQ(shown.size(), QSize(16, 16));
        QTextCursor end(box.document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" edited"));
        EXPECT_TRUE(omhtml::notesHtml(&box).contains(QStringLiteral("src=\"%1\"").arg(address)));
    }
}
