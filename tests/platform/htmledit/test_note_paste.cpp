// Pastes and drops into a notes editor go through the note reader and its
// bounds before Qt reads them: what Qt would take minutes over (or never
// finish) is refused with a message, the note left as it was, and what is
// within the bounds goes in as the reader rebuilds it.
#include "tests/support/omNamedRows.h"
#include "tests/support/omNoteSamples.h"
#include "tests/support/omRecordingMessages.h"

#include "platform/htmledit/omHtmlEditor.h"
#include "platform/htmledit/omNoteLimits.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using omtest::noteBody;

// Encodes a plain red picture in memory. Cases compare what the note holds with a second call's
// result, so the same size must give the same bytes.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The data address a note has for the 4 by 3 picture once it holds the picture itself. Finding
// exactly this text in the document shows that the bytes went in, not a link to them.
QString pngAddress()
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(4, 3).toBase64());
}

// The caller takes over the data: paste() hands it to the clipboard and drop() deletes it.
QMimeData *html(const QString &text)
{
    auto *data = new QMimeData;
    data->setHtml(text);
    // This differs from the HTML on purpose, so a paste that took the plain text instead would
    // fail the checks on the content.
    data->setText(QStringLiteral("the same as text"));
    return data;
}

// With no HTML alongside, angle brackets in the text have to come out as typed characters.
QMimeData *plain(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

// The pictures of the document, by their sources.
QStringList pictures(const QTextDocument &document)
{
    // Going from block to block also reaches the blocks inside tables and lists, so a picture is
    // found wherever it was put.
    QStringList sources;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                sources << it.fragment().charFormat().toImageFormat().name();
    return sources;
}

// Members are destroyed in reverse order: the window goes first and takes the editor with it,
// while the recorder of messages is still there.
class NotePaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size leaves room for the point at which drop() lets go, 20 by 20 from the viewport's
        // corner.
        window.resize(600, 400);
        editor = new omhtml::HtmlEditor(&window);
        editor->resize(600, 400);
        window.show();
    }
    // The clipboard belongs to the whole application, so what one test leaves there would still be
    // there for the next.
    void TearDown() override { QApplication::clipboard()->clear(); }

    // The requester's Ctrl+V with the data on the clipboard.
    void paste(QMimeData *data)
    {
        // The clipboard owns the data from here on, so it must not be deleted or used for a second
        // paste.
        QApplication::clipboard()->setMimeData(data);
        // The key goes through the editor's own key handling, and is handled before the call
        // returns, so the result can be checked at once.
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }

    // The data dragged in and dropped on the notes.
    void drop(QMimeData *data)
    {
        const QPointF at(20, 20);
        // A drop is preceded by a drag entering, as in a real one. Both events go to the viewport,
        // because that is where a scroll area gets its drag events.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &dropped);
        // The events only point to the data and sendEvent() returns after they are handled, so
        // nothing uses it any more.
        delete data;
    }

    // Builds the whole sentence, so the tests compare the message exactly. With "pasted" and "it
    // is not a picture the notes can hold" it gives "Nothing was pasted: it is not a picture the
    // notes can hold. The notes are as they were."
    QString refusal(const char *doing, const QString &why) const
    {
        return QStringLiteral("Nothing was %1: %2. The notes are as they were.").arg(QLatin1String(doing), why);
    }

    omtest::RecordingMessages messages;
    QWidget window;
    // Owned by the window, its parent.
    omhtml::HtmlEditor *editor = nullptr;
};

// A row has either a refusal or, if it likes, a check: the check is not run for a refused paste.
struct PasteCase {
    const char *name;
    QString note;                         // the note before
    // A function, not the data itself, since each paste gives its data away and needs a new
    // object.
    std::function<QMimeData *()> pasted;  // what the clipboard holds
    QString refusal;                      // why it is refused; empty when it goes in
    std::function<void(const omhtml::HtmlEditor &)> check = nullptr;
};

class NotePasteRow : public NotePaste, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(NotePasteRow, GoesInAsTheReaderReadsItOrIsRefusedLeavingTheNote)
{
    const PasteCase &c = GetParam();
    editor->setOuterHtml(c.note);
    // Pasted content goes in at the cursor, so with the cursor at the end it follows the note's
    // text.
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    // Taken from the editor and not from the row, as the editor writes the note's HTML in its own
    // form.
    const QString before = editor->toHtml();
    // A refused paste must not leave an undo step either, even one that changes nothing.
    const bool undoBefore = editor->document()->isUndoAvailable();
    paste(c.pasted());
    if (!c.refusal.isEmpty()) {
        EXPECT_EQ(messages.texts(), QStringList{refusal("pasted", c.refusal)});
        // Stops here when no message came, since first() must not be called on an empty list.
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.first().caption, QStringLiteral("Paste"));
        EXPECT_EQ(editor->toHtml(), before);
        EXPECT_EQ(editor->document()->isUndoAvailable(), undoBefore);
        return;
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // Qt lays out a long document bit by bit; asking for its size makes it finish. A number that
    // Qt cannot cope with would show up here as a stall.
    editor->document()->documentLayout()->documentSize();  // laid out whole
    if (c.check)
        c.check(*editor);
}

// One paragraph with no line after it, so pasted plain text continues on its line.
const QString kNote = QStringLiteral("<p>Fan is noisy</p>");

// Some rows are refused only for what note and paste make together: 80,000 words of five
// characters are 400,000, and 60,000 more add 300,000, which passes 600,000. The row of text
// larger than a note counts two bytes for each QChar, so half the limit plus one character is just
// beyond it.
INSTANTIATE_TEST_SUITE_P(
    Pastes, NotePasteRow,
    ::testing::Values(
        PasteCase{"html within the bounds",
                  kNote,
                  [] {
                      // Mixes what stays (the bold word, the text of the span) with what must not
                      // get through: a number that is not one, a script and a picture read from
                      // the disk.
                      return html(QStringLiteral("<p>Pump <b>seal</b> <span style=\"letter-spacing:NaN\">ok</span>"
                                                 "</p><script>alert(1)</script><img src=\"file:///etc/hostname\">"));
                  },
                  {},
                  [](const omhtml::HtmlEditor &e) {
                      const QString text = e.toPlainText();
                      EXPECT_TRUE(text.startsWith(QStringLiteral("Fan is noisy"))) << text.toStdString();
                      EXPECT_TRUE(text.contains(QStringLiteral("Pump seal ok"))) << text.toStdString();
                      EXPECT_FALSE(text.contains(QStringLiteral("alert")));
                      // find() leaves its cursor after the match, and charFormat() describes the
                      // character before the cursor, so this is the format of the word's last
                      // letter.
                      EXPECT_TRUE(e.document()->find(QStringLiteral("seal")).charFormat().font().bold());
                      // A picture the note links to is never read: a placeholder stands for it.
                      EXPECT_EQ(
                          e.document()
                              ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                              .value<QImage>()
                              .size(),
                          QSize(16, 16));
                  }},
        PasteCase{"divs nested 20,000 deep", kNote,
                  [] { return html(QStringLiteral("<div>").repeated(20000) + QStringLiteral("x")); },
                  QStringLiteral("it holds elements nested more than 100 deep")},
        PasteCase{"a table of a million columns over 200 rows", kNote,
                  [] {
                      // Even with each span cut to 1,000 columns, 200 rows come to 200,000 cells,
                      // far above 10,000.
                      return html(QStringLiteral("<table>") +
                                  QStringLiteral("<tr><td colspan=\"1000000\">x</td></tr>").repeated(200) +
                                  QStringLiteral("</table>"));
                  },
                  QStringLiteral("it holds a table of more than 10,000 cells")},
        PasteCase{"a picture five million pixels tall",
                  kNote,
                  [] {
                      // An oversized picture is no reason to refuse the paste; its height is
                      // brought down instead.
                      return html(QStringLiteral("<p>before img</p><img height=5000000 src=\"") + pngAddress() +
                                  QStringLiteral("\">"));
                  },
                  {},
                  [](const omhtml::HtmlEditor &e) {
                      // A picture takes up one character in the document's text, the object
                      // replacement character, so it can be searched for.
                      QTextCursor at = e.document()->find(QString(QChar::ObjectReplacementCharacter));
                      ASSERT_TRUE(at.charFormat().isImageFormat());
                      EXPECT_LE(at.charFormat().toImageFormat().height(), 2000);
                  }},
        PasteCase{
            "a table with padding that is not a number",
            kNote,
            [] { return html(QStringLiteral("<table cellpadding=\"nan\" border=1><tr><td>cell</td></tr></table>")); },
            {},
            [](const omhtml::HtmlEditor &e) {
                QTextCursor at = e.document()->find(QStringLiteral("cell"));
                // Without a table the next line would go through a null pointer.
                ASSERT_TRUE(at.currentTable());
                EXPECT_TRUE(std::isfinite(at.currentTable()->format().cellPadding()));
            }},
        PasteCase{"plain text",
                  kNote,
                  [] { return plain(QStringLiteral("Leaks at < 20 psi\n  twice")); },
                  {},
                  [](const omhtml::HtmlEditor &e) {
                      // The blanks after the line break survive and "< 20" is not taken for a tag.
                      EXPECT_EQ(e.toPlainText(), QStringLiteral("Fan is noisyLeaks at < 20 psi\n  twice"));
                  }},
        PasteCase{"300,000 characters of plain text",
                  kNote,
                  [] { return plain(QStringLiteral("word ").repeated(60000)); },
                  {},
                  [](const omhtml::HtmlEditor &e) { EXPECT_EQ(e.toPlainText().count(QStringLiteral("word")), 60000); }},
        PasteCase{"plain text the note cannot take",
                  noteBody(QStringLiteral("<p>") + QStringLiteral("note ").repeated(80000) + QStringLiteral("</p>")),
                  [] { return plain(QStringLiteral("word ").repeated(60000)); },
                  QStringLiteral("the notes would then hold more than 600,000 characters")},
        PasteCase{
            "lists the note cannot take",
            noteBody(QStringLiteral("<ul>") + QStringLiteral("<li>item</li>").repeated(2600) + QStringLiteral("</ul>")),
            [] {
                // Neither list is too long alone; 2,600 items in the note and 2,600 pasted make
                // 5,200, over the 5,000 allowed in all.
                return html(QStringLiteral("<ul>") + QStringLiteral("<li>more</li>").repeated(2600) +
                            QStringLiteral("</ul>"));
            },
            QStringLiteral("the notes would then hold lists of more than 5,000 items in all")},
        PasteCase{"text larger than a note can hold", kNote,
                  [] { return plain(QString(int(omhtml::kMaxNoteFileBytes / 2 + 1), u'x')); },
                  QStringLiteral("it is larger than a note can hold (64 MB)")},
        PasteCase{"a picture",
                  kNote,
                  [] {
                      // There is only picture data here, without HTML or text to fall back on.
                      auto *data = new QMimeData;
                      data->setData(QStringLiteral("image/png"), png(4, 3));
                      return data;
                  },
                  {},
                  [](const omhtml::HtmlEditor &e) {
                      EXPECT_EQ(pictures(*e.document()), QStringList{pngAddress()});
                      // The HTML given out for saving must carry the picture too, not just the
                      // document on screen.
                      EXPECT_TRUE(e.outerHtml().contains(pngAddress()));
                  }},
        PasteCase{"a picture copied from a page",
                  kNote,
                  [] {
                      // The data offers a link and the picture's bytes together. The bytes win,
                      // and the picture goes in once.
                      QMimeData *data = html(QStringLiteral("<img src=\"https://example.invalid/pump.png\">"));
                      data->setData(QStringLiteral("image/png"), png(4, 3));
                      return data;
                  },
                  {},
                  [](const omhtml::HtmlEditor &e) { EXPECT_EQ(pictures(*e.document()), QStringList{pngAddress()}); }},
        PasteCase{"bytes that are no picture", kNote,
                  [] {
                      auto *data = new QMimeData;
                      // The type claims a picture, but the bytes do not decode as one.
                      data->setData(QStringLiteral("image/png"), "not a picture");
                      return data;
                  },
                  QStringLiteral("it is not a picture the notes can hold")}),
    omtest::RowName());

}  // namespace

// A drop is read as a paste is, and a refused one says it was a drop.
TEST_F(NotePaste, DropsGoThroughTheReaderAsPastesDo)
{
    editor->setOuterHtml(kNote);
    const QString before = editor->toHtml();
    drop(html(QStringLiteral("<div>").repeated(2000)));
    EXPECT_EQ(messages.texts(),
              QStringList{refusal("dropped", QStringLiteral("it holds elements nested more than 100 deep"))});
    // value(0) gives an empty message when there is none, so the test fails here without crashing.
    EXPECT_EQ(messages.shown.value(0).caption, QStringLiteral("Drop"));
    EXPECT_EQ(editor->toHtml(), before);

    // Clears the refusal, so the next check sees only messages from the drops that follow.
    messages.shown.clear();
    // The directory and its file are removed when this goes out of scope, so it has to outlive the
    // drop that reads them.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("gauge.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(4, 3));
    // Closing writes out what is still buffered, before the editor opens the file by its address.
    file.close();
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(file.fileName())});
    drop(files);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The source must be the data address, as a path would stop working once the file is gone.
    EXPECT_EQ(pictures(*editor->document()), QStringList{pngAddress()}) << "a picture file dropped is held in the note";

    drop(plain(QStringLiteral("Press <Enter>")));
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("Press <Enter>")));
}

// A viewer takes nothing, pasted or dropped.
TEST_F(NotePaste, AReadOnlyNoteTakesNothing)
{
    editor->setOuterHtml(kNote);
    // Set after the note is in place, so that only the paste and the drop meet a read-only editor.
    editor->setReadOnly(true);
    paste(plain(QStringLiteral("more")));
    drop(plain(QStringLiteral("more")));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Fan is noisy"));
    // Nothing is said either: this is not a refusal for what the data holds.
    EXPECT_TRUE(messages.shown.isEmpty());
}
