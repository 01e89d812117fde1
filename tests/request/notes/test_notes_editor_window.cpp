/*
 * Tests an editor window for HTML notes by pressing its keys, clicking its tools and calling its
 * handlers, and then reading the document, the recorded messages and the files written. The usual
 * path starts with a QTextEdit as the source: SetupHTMLEditor attaches it and says whether editing
 * is allowed, LoadEditor shows its content, and FormCloseQuery decides whether the window may
 * close. Message boxes and file dialogs are recorded and answered from values the test sets, so
 * each answer has to be in place before the step that asks. The image form is tested through the
 * window as well as by itself.
 */
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/omQtPrinters.h"
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/omRecordingMessages.h"

#include "request/notes/AddImageDialog.h"
#include "request/notes/NotesEditorWindow.h"

#include "platform/htmledit/omHtmlEditor.h"
#include "platform/htmledit/omHtmlElements.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Members are destroyed in reverse order: messages is declared before the window and outlives it,
// while dialogs and source go first. TearDown therefore hides the window while all of them still
// exist.
class EditorWindowTest : public ::testing::Test {
protected:
    void TearDown() override { window.hide(); }
    // The name must belong to an action of the window, since the result of findChild is used
    // without a check for null.
    bool enabled(const char *name) const { return window.findChild<QAction *>(QLatin1String(name))->isEnabled(); }
    QString plain() const { return window.HtmlEditor1->toPlainText(); }

    omtest::RecordingMessages messages;
    THTMLEditor_VCL window;
    QTextEdit source;
    omtest::RecordingFileDialogs dialogs;
};

}  // namespace

TEST_F(EditorWindowTest, AnEmptySourceLoadsAsOneEmptyParagraph)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    EXPECT_TRUE(window.isVisible());
    // The empty paragraph holds one no-break space. toRawText is used because toPlainText would
    // turn it into an ordinary space.
    EXPECT_EQ(window.HtmlEditor1->document()->toRawText(), QString(QChar(0xa0)));
    EXPECT_EQ(window.lSize->text(), NotesSizeText(window.HtmlEditor1->outerHtml()));
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsHTMLEditor);
}

TEST_F(EditorWindowTest, SizesCountTwoBytesPerCharacterWithSeparators)
{
    // 1000 characters at two bytes each give 2000, shown with a separator for the thousands.
    EXPECT_EQ(NotesSizeText(QString(1000, QLatin1Char('x'))), "2,000");
    EXPECT_EQ(NotesSizeText(QString()), "0");
    EXPECT_EQ(NotesSizeText(QString(500000, QLatin1Char('x'))), "1,000,000");
    EXPECT_EQ(window.SourceSizeText(), "0");  // no source yet
}

TEST_F(EditorWindowTest, AReadOnlyViewerDisablesEditingAndClosesWithoutAsking)
{
    source.setHtml(QStringLiteral("<p>Replaced the <b>seal</b></p>"));
    window.SetupHTMLEditor(&source, false);
    window.LoadEditor();
    EXPECT_TRUE(window.HtmlEditor1->isReadOnly());
    // Loading must not count as a change, or closing the viewer would ask about saving.
    EXPECT_FALSE(window.HtmlEditor1->isModified());
    for (const char *name : {"sbSpell", "sbSave", "sbOpen", "sbMergeCells", "sbAddImage2"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(window.cbAddCheck->isEnabled());
    EXPECT_TRUE(window.FormCloseQuery());
    EXPECT_TRUE(messages.shown.isEmpty());

    // Calling SetupHTMLEditor again is enough to turn the tools back on; the note is not loaded a
    // second time.
    window.SetupHTMLEditor(&source, true);
    for (const char *name : {"sbSpell", "sbSave", "sbOpen", "sbMergeCells", "sbAddImage2"})
        EXPECT_TRUE(enabled(name)) << name;
    // Unlike the tools above, sbPrint stays disabled when editing is allowed.
    EXPECT_FALSE(enabled("sbPrint"));
}

TEST_F(EditorWindowTest, AReadOnlyViewerOffersNoToolThatChangesTheNotes)
{
    source.setHtml(QStringLiteral("<p>Staff notes</p>"));
    window.SetupHTMLEditor(&source, false);
    window.LoadEditor();
    // The flag says whether the tool works in the viewer: those that change the note are off,
    // those that copy, find, save elsewhere or preview stay on.
    const std::pair<const char *, bool> tools[] = {{"sbNew", false},
                                                   {"sbCut", false},
                                                   {"sbPaste", false},
                                                   {"sbUndo", false},
                                                   {"sbBold", false},
                                                   {"sbStrikeout", false},
                                                   {"sbBullets", false},
                                                   {"sbIncreaseIndent", false},
                                                   {"sbAlignCenter", false},
                                                   {"sbAddRow", false},
                                                   {"HtTextColorCombo1", false},
                                                   {"sbAddChar", false},
                                                   {"sbAddURL", false},
                                                   {"sbCopy", true},
                                                   {"sbFind", true},
                                                   {"sbSaveAs", true},
                                                   {"sbPrintPreview", true}};
    for (const auto &[name, inViewer] : tools)
        EXPECT_EQ(enabled(name), inViewer) << name;
    for (QWidget *w :
         QList<QWidget *>{window.HtFontCombo1, window.HtFontSizeCombo1, window.HtAddTableCombo1, window.cbEditRawHTML})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(window.bSearchAndHighlight->isEnabled());
    EXPECT_TRUE(window.TrackBar1->isEnabled());
    // Clicks the button itself as well, since a disabled action has to stop a real mouse click and
    // the note must survive it.
    QTest::mouseClick(window.RzToolbar1->widgetForAction(window.findChild<QAction *>(QStringLiteral("sbNew"))),
                      Qt::LeftButton);
    EXPECT_EQ(plain(), "Staff notes");

    window.SetupHTMLEditor(&source, true);
    // When editing is allowed every tool of the table is on, whatever its flag for the viewer.
    for (const auto &[name, inViewer] : tools)
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(window.cbEditRawHTML->isEnabled());
}

// The editor shown and active, with the cursor in the word "Pump" of
// "Pump leaks" and the keyboard focus in the editor, as after a click there.
void loadPumpLeaks(THTMLEditor_VCL &window, QTextEdit &source)
{
    source.setHtml(QStringLiteral("<p>Pump leaks</p>"));
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    // A fixed base size of 12 keeps the size 24 chosen later distinct from the text around it.
    window.HtmlEditor1->setBaseFont(QFont(QStringLiteral("Liberation Sans"), 12));
    window.activateWindow();
    // Qt gives the keyboard focus to widgets of the active window, so the focus checks depend on
    // this wait. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTextCursor c = window.HtmlEditor1->textCursor();
    c.setPosition(2);  // "Pu|mp"
    window.HtmlEditor1->setTextCursor(c);
    window.HtmlEditor1->setFocus();
}

// What a tool gave each character of the note, as "<character><format>".
QString formatsOf(const QTextEdit &editor, const std::function<bool(const QTextCharFormat &)> &formatted)
{
    // Builds one string from text and formats so that a single comparison shows which characters a
    // tool touched. With bold typed after "Pu" the result is "PuX*mp leaks".
    QString out;
    const QString text = editor.toPlainText();
    for (int i = 0; i < text.size(); ++i) {
        QTextCursor c(editor.document());
        c.setPosition(i + 1);  // the format of the character before the position
        out += text.at(i);
        if (formatted(c.charFormat()))
            out += u'*';
    }
    return out;
}

// A character format chosen without a selection is for what is typed next:
// the word under the cursor keeps its own, and the typing goes on in the
// editor, wherever the tool took the focus.
TEST_F(EditorWindowTest, CharacterFormatsWithoutASelectionApplyToWhatIsTypedNext)
{
    // Each case chooses its format the way a user would, by shortcut, action or box, and brings
    // the test that recognises the format on a character.
    const struct {
        const char *tool;
        std::function<void(THTMLEditor_VCL &)> choose;
        std::function<bool(const QTextCharFormat &)> formatted;
    } cases[] = {
        {"Bold (Ctrl+B)", [](THTMLEditor_VCL &w) { QTest::keyClick(w.HtmlEditor1, Qt::Key_B, Qt::ControlModifier); },
         [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }},
        {"Italic", [](THTMLEditor_VCL &w) { w.findChild<QAction *>(QStringLiteral("sbItalic"))->trigger(); },
         [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {"Underline", [](THTMLEditor_VCL &w) { w.findChild<QAction *>(QStringLiteral("sbUnderline"))->trigger(); },
         [](const QTextCharFormat &f) { return f.fontUnderline(); }},
        {"Strikeout", [](THTMLEditor_VCL &w) { w.findChild<QAction *>(QStringLiteral("sbStrikeout"))->trigger(); },
         [](const QTextCharFormat &f) { return f.fontStrikeOut(); }},
        {"Font size from its box",
         [](THTMLEditor_VCL &w) {
             w.HtFontSizeCombo1->setFocus();
             // Starts one entry above 24 so that the Down key makes the choice. A key press counts
             // as a choice by the user, which setCurrentIndex does not.
             w.HtFontSizeCombo1->setCurrentIndex(w.HtFontSizeCombo1->findText(QStringLiteral("24")) - 1);
             QTest::keyClick(w.HtFontSizeCombo1, Qt::Key_Down);  // chooses 24
         },
         [](const QTextCharFormat &f) { return f.fontPointSize() == 24; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        // Loads the note afresh for each case, so that the X and the format of the previous case
        // are gone.
        loadPumpLeaks(window, source);
        c.choose(window);
        // The key goes to whichever widget has the focus, so the X reaches the note only if the
        // tool gave the focus back to the editor.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        EXPECT_EQ(formatsOf(*window.HtmlEditor1, c.formatted), "PuX*mp leaks");
    }
}

// After "Add Table" the typing goes into the new table, and Tab moves from
// cell to cell (a new row after the last cell), Shift+Tab back.
TEST_F(EditorWindowTest, AddTableLeavesTheTypingInTheTableAndTabMovesThroughItsCells)
{
    loadPumpLeaks(window, source);
    window.HtAddTableCombo1->setFocus();
    // The key moves the box from no choice to its first entry, and that choice inserts the table.
    QTest::keyClick(window.HtAddTableCombo1, Qt::Key_Down);  // "1 x 1"
    EXPECT_EQ(window.HtAddTableCombo1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), window.HtmlEditor1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    QTextTable *table = window.HtmlEditor1->textCursor().currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 1);
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), "ab");

    window.HtmlEditor1->insertTable(2, 2);
    QTextTable *grid = window.HtmlEditor1->textCursor().currentTable();
    ASSERT_TRUE(grid);
    // Four cells take a to d. The Tab after d finds no further cell and adds a row, e goes into
    // cell (2, 0), and the last Tab moves on to (2, 1).
    for (const char *cell : {"a", "b", "c", "d", "e"}) {
        QTest::keyClicks(window.HtmlEditor1, QLatin1String(cell));
        QTest::keyClick(window.HtmlEditor1, Qt::Key_Tab);
    }
    // Going back may arrive as Key_Backtab or as Tab with Shift, so one step is made with each:
    // from (2, 1) to (2, 0) and on to (1, 1).
    QTest::keyClick(window.HtmlEditor1, Qt::Key_Backtab);
    QTest::keyClick(window.HtmlEditor1, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClicks(window.HtmlEditor1, QStringLiteral("!"));
    const auto cellText = [grid](int row, int column) {
        return grid->cellAt(row, column).firstCursorPosition().block().text();
    };
    ASSERT_EQ(grid->rows(), 3);  // the Tab after "d" added a row
    EXPECT_EQ(QStringList({cellText(0, 0), cellText(0, 1), cellText(1, 0), cellText(1, 1), cellText(2, 0),
                           cellText(2, 1)})
                  .join(u'|'),
              "a|b|c|!d|e|");
    EXPECT_EQ(grid->cellAt(window.HtmlEditor1->textCursor()).row(), 1);
    // Outside a table a Tab is a tab.
    window.HtmlEditor1->moveCursor(QTextCursor::End);
    QTest::keyClick(window.HtmlEditor1, Qt::Key_Tab);
    EXPECT_TRUE(plain().endsWith(u'\t'));
}

// The font and size boxes show the font of the text at the cursor as it moves.
TEST_F(EditorWindowTest, TheFontAndSizeBoxesFollowTheCursor)
{
    // The font of the source is what text without a font of its own must show, here for the word
    // "plain".
    source.setFont(QFont(QStringLiteral("Liberation Sans"), 12));  // the notes box's font
    source.setHtml(QStringLiteral("<p><span style=\"font-family:'Liberation Serif'; font-size:20pt\">Big</span> "
                                  "plain <span style=\"font-size:10.5pt\">odd</span></p>"));
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    const struct {
        // Position in the text "Big plain odd"; the character before it gives the font. Position 6
        // follows the l of "plain", and position 12 follows the first d of "odd".
        int position;
        const char *family;
        const char *size;
    } places[] = {
        {1, "Liberation Serif", "20"}, {6, "Liberation Sans", "12"}, {12, "Liberation Sans", ""}, {2, "Liberation Serif", "20"},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.position);
        QTextCursor c = window.HtmlEditor1->textCursor();
        c.setPosition(p.position);
        window.HtmlEditor1->setTextCursor(c);
        EXPECT_EQ(window.HtFontCombo1->currentFont().family(), p.family);
        EXPECT_EQ(window.HtFontSizeCombo1->currentText(), p.size);
    }
}

// One way of opening the window together with the questions Esc must lead to. An empty list means
// it closes without asking.
struct EscCase {
    const char *name;
    bool allowEdit;
    QStringList questions;  // asked before the window closes
};

void PrintTo(const EscCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditorEscTest : public EditorWindowTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EditorEscTest, EscClosesTheWindowAsItsCloseBoxDoes)
{
    source.setHtml(QStringLiteral("<p>Staff notes</p>"));
    window.SetupHTMLEditor(&source, GetParam().allowEdit);
    window.LoadEditor();
    // Lets the pending events of showing the window run, so that it is active before the keys are
    // sent.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    // The same typing goes to both cases. In the viewer it changes nothing, so no question
    // follows; in the editor it marks the note as modified.
    QTest::keyClicks(window.HtmlEditor1, QStringLiteral("more "));
    // No answers the question about saving and still lets the window close.
    messages.answers = {omui::Button::No};
    // The key is sent to the editor, which has to let Esc through to the window and not keep it.
    QTest::keyClick(window.HtmlEditor1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(messages.texts().join('|').toStdString(), GetParam().questions.join('|').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EditorEscTest,
    ::testing::Values(EscCase{"ReadOnlyViewer", false, {}},
                      EscCase{"EditorAsksAboutSaving", true, {QStringLiteral("Do you want to save your changes?")}}),
    omtest::RowName());

TEST_F(EditorWindowTest, RawModeRoundTripAndItsRefusals)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    // Turning raw mode on asks first, so the answer decides whether the tick stays.
    messages.answers = {omui::Button::No};
    window.cbEditRawHTML->setChecked(true);  // warning refused: box unticked silently
    EXPECT_FALSE(window.cbEditRawHTML->isChecked());
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsHTMLEditor);
    EXPECT_EQ(messages.shown.size(), 1);

    messages.answers = {omui::Button::Yes};
    window.cbEditRawHTML->setChecked(true);
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsTextEditor);
    EXPECT_TRUE(window.mRawHTML->toPlainText().contains(QStringLiteral("<html")));

    window.mRawHTML->setPlainText(QStringLiteral("<p>Typed as HTML</p>"));
    messages.answers = {omui::Button::Cancel};
    // Closing from raw mode has to bring the typed HTML back into the document first. Cancel stops
    // there, so both the window and raw mode stay.
    EXPECT_FALSE(window.FormCloseQuery());  // leaving raw mode refused: stays open
    EXPECT_TRUE(window.cbEditRawHTML->isChecked());

    // Yes loads the memo into the document before the save question.
    messages.shown.clear();
    QString documentAtQuestion;
    // The recording service returns answers set beforehand. This one runs code at the moment of
    // the question, which is the only time the order of loading and asking can be seen.
    struct Answerer : omui::MessageService {
        std::function<omui::Button(const omui::MessageRequest &)> f;
        omui::Button show(const omui::MessageRequest &r) override { return f(r); }
    } answerer;
    answerer.f = [&](const omui::MessageRequest &r) {
        if (r.text == QLatin1String("Do you want to save your changes?")) {
            documentAtQuestion = plain();
            return omui::Button::No;
        }
        return omui::Button::Yes;
    };
    omui::setMessageService(&answerer);
    EXPECT_TRUE(window.FormCloseQuery());
    // The recorder goes back in before answerer leaves its scope, so the service never points to a
    // destroyed object.
    omui::setMessageService(&messages);
    // The document already holds the typed text when the save question appears, so answering Yes
    // there would save what was typed.
    EXPECT_EQ(documentAtQuestion, "Typed as HTML");
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsHTMLEditor);
}

TEST_F(EditorWindowTest, WithoutASourceClosingOffersSaveAsAndACancelKeepsTheWindow)
{
    window.HtmlEditor1->setOuterHtml(QStringLiteral("<p>Loose notes</p>"));
    // Without SetupHTMLEditor there is no source to save into, and the modified mark is what makes
    // closing offer a file.
    window.HtmlEditor1->setModified(true);
    // An empty answer means the file dialog was canceled.
    dialogs.answer.clear();
    EXPECT_FALSE(window.FormCloseQuery());

    QTemporaryDir dir;
    dialogs.answer = dir.filePath(QStringLiteral("notes.htm"));
    EXPECT_TRUE(window.FormCloseQuery());
    QFile f(dialogs.answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Loose notes"));

    // The folder does not exist and is not created. A result of false also shows that the close
    // still went through Save As after the earlier successful write.
    dialogs.answer = dir.filePath(QStringLiteral("missing/folder/notes.htm"));
    EXPECT_FALSE(window.FormCloseQuery());  // a failed write is reported and keeps the window
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().text.contains(QStringLiteral("could not be written")));
}

TEST_F(EditorWindowTest, SaveAsWritesCheckBoxesAndAWriteFailingPartWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    dialogs.answer = dir.filePath(QStringLiteral("notes.htm"));
    window.HtmlEditor1->setOuterHtml(QStringLiteral("<p><input type=\"checkbox\" checked> Valve shut</p>"));
    ASSERT_TRUE(window.HtFileSaveAs1Execute());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].parent, &window);
    EXPECT_EQ(dialogs.asked[0].request.kind, omui::FileDialogKind::Save);
    EXPECT_EQ(dialogs.asked[0].request.defaultSuffix, "htm");
    QFile saved(dialogs.answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Kept as bytes, so the later comparison proves the old file is untouched to the last byte.
    const QByteArray first = saved.readAll();
    saved.close();
    EXPECT_TRUE(first.contains("<input type=\"checkbox\" checked> Valve shut")) << first.toStdString();

    window.HtmlEditor1->setOuterHtml(QStringLiteral("<p>%1</p>").arg(QString(5000, QLatin1Char('x'))));
    {
        // The limit lies 100 bytes above the size of the first file, so writing can begin but 5000
        // characters do not fit. The block lifts the limit before anything else is done.
        omtest::FileSizeLimit full(first.size() + 100);  // the disk fills up part-way
        EXPECT_FALSE(window.HtFileSaveAs1Execute());
    }
    ASSERT_EQ(messages.shown.size(), 1);
    // The message ends with the system's own text for the error, so the user learns the cause.
    EXPECT_TRUE(messages.shown.first().text.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << messages.shown.first().text.toStdString();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), first);
    // A partly written file must not remain beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"notes.htm"});
}

TEST_F(EditorWindowTest, OpenLoadsHtmlWithItsCheckBoxes)
{
    QTemporaryDir dir;
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    dialogs.answer = dir.filePath(QStringLiteral("in.html"));
    QFile f(dialogs.answer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<p>Opened <input type="checkbox" value="v" checked> done</p>)");
    // Closing writes the content out to disk before the window reads the same file.
    f.close();
    window.sbOpenClick();
    EXPECT_EQ(plain(), QStringLiteral("Opened \u2611 done"));
    // An opened file counts as a change of the note: it differs from the source until it is saved
    // there.
    EXPECT_TRUE(window.HtmlEditor1->isModified());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].request.kind, omui::FileDialogKind::Open);
}

TEST_F(EditorWindowTest, CheckboxButtonInsertsOneBoxOrATableOfTheSelectedLines)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    window.HtmlEditor1->setOuterHtml(QString());
    window.cbAddCheck->setText(QStringLiteral("Check oil"));
    window.cbAddCheckPropertiesButtonClick();
    EXPECT_TRUE(plain().startsWith(QStringLiteral("\u2610 Check oil")));

    // With several lines selected the same button builds a table with a row for each line, the box
    // in column 0 and the text in column 1.
    window.HtmlEditor1->setOuterHtml(QStringLiteral("<p>One</p><p>Two</p><p>Three</p>"));
    QTextCursor all(window.HtmlEditor1->document());
    all.select(QTextCursor::Document);
    window.HtmlEditor1->setTextCursor(all);
    window.cbAddCheckPropertiesButtonClick();
    QTextCursor at(window.HtmlEditor1->document());
    QTextTable *table = nullptr;
    // Walks the blocks until one lies in a table, so the check does not depend on where the button
    // left the cursor.
    for (QTextBlock b = window.HtmlEditor1->document()->begin(); b.isValid() && !table; b = b.next()) {
        at.setPosition(b.position());
        table = at.currentTable();
    }
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block().text(), "Three");
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("\u2610"));
    // The inserted boxes must be live: toggling at the first position of the cell turns the empty
    // box into a ticked one.
    EXPECT_TRUE(window.HtmlEditor1->toggleCheckboxAt(table->cellAt(0, 0).firstPosition()));
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("\u2611"));
}

TEST_F(EditorWindowTest, TheCheckboxEditShowsItsButtonAndItsButtonOrEnterInsertsTheBox)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    window.HtmlEditor1->setOuterHtml(QString());
    auto *action = window.findChild<QAction *>(QStringLiteral("cbAddCheckButton"));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->icon().isNull());
    QToolButton *button = nullptr;
    // A line edit can also hold tool buttons that are hidden, so the search takes one that can be
    // seen.
    for (QToolButton *b : window.cbAddCheck->findChildren<QToolButton *>())
        if (b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr);
    const QImage drawn = button->grab().toImage();
    // A button that draws nothing is a single colour, so more than one colour shows that the icon
    // is painted.
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            colours.insert(drawn.pixel(x, y));
    EXPECT_GT(colours.size(), 1) << "the button draws nothing";

    window.cbAddCheck->setText(QStringLiteral("Check oil"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(plain().startsWith(QStringLiteral("\u2610 Check oil"))) << plain().toStdString();

    window.cbAddCheck->setText(QStringLiteral("Drain tank"));
    QTest::keyClick(window.cbAddCheck, Qt::Key_Return);
    // Searched anywhere in the note, because the box for "Check oil" is already in it.
    EXPECT_TRUE(plain().contains(QStringLiteral("\u2610 Drain tank"))) << plain().toStdString();
}

TEST_F(EditorWindowTest, ImagesAreLinkedEmbeddedOrSetAsBackground)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("pump.png"));
    QImage(3, 2, QImage::Format_RGB32).save(png);
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    // Replaces the running of the form by a function that fills in the fields and returns true, as
    // OK would. The window then handles the result without a modal dialog blocking the test.
    const auto insert = [&](const std::function<void(TAddImageForm &)> &fill) {
        window.RunAddImageForm = [fill](TAddImageForm &form) {
            fill(form);
            return true;
        };
        window.sbAddImage2Click();
    };
    insert([&](TAddImageForm &f) {
        f.FileNameEdit->setText(png);
        f.WidthEdit->setValue(40);
        f.AlignRight->setChecked(true);
    });
    // Without the embed box the note refers to the file by its path; with it, as in the next
    // insert, the image data goes into the note.
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("src=\"file://") + png + "\""));
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("width=\"40\"")));

    insert([&](TAddImageForm &f) {
        f.FileNameEdit->setText(png);
        f.EmbedBox->setChecked(true);
    });
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("src=\"data:image/png;base64,")));

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not an image");
    t.close();
    // Taken just before the attempt, since a file that is no image must leave the note exactly as
    // it was and be reported.
    const QString before = window.HtmlEditor1->outerHtml();
    insert([&](TAddImageForm &f) {
        f.FileNameEdit->setText(text);
        f.EmbedBox->setChecked(true);
    });
    EXPECT_EQ(window.HtmlEditor1->outerHtml(), before);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().text.contains(QStringLiteral("is not an image")));

    // Puts the cursor into a table, so that the form has cell, table and body to offer for a
    // background.
    window.HtmlEditor1->insertTable(2, 2);
    insert([&](TAddImageForm &f) {
        EXPECT_EQ(f.ElementCombo->count(), 3);  // td, table, body
        f.URLEdit->setText(QStringLiteral("example.com/bg.png"));
        f.AlignBackground->setChecked(true);
        f.ElementCombo->setCurrentIndex(2);
    });
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("background=\"http://example.com/bg.png\"")));
}

TEST(AddImageForm, OkNeedsAFileOrAnAddressAndBackgroundShowsTheElements)
{
    TAddImageForm form;
    EXPECT_FALSE(form.FormCloseQuery(QDialog::Accepted));
    EXPECT_TRUE(form.FormCloseQuery(QDialog::Rejected));
    // Blanks alone do not count as an address.
    form.URLEdit->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.FormCloseQuery(QDialog::Accepted));
    form.FileNameEdit->setText(QStringLiteral("a.png"));
    EXPECT_TRUE(form.FormCloseQuery(QDialog::Accepted));

    // A child widget is never visible while its window is hidden, so the form has to be shown
    // before visibility is checked.
    form.show();
    EXPECT_FALSE(form.ElementCombo->isVisible());
    form.AlignBackground->setChecked(true);
    EXPECT_TRUE(form.ElementCombo->isVisible());
    form.AlignLeft->setChecked(true);
    EXPECT_FALSE(form.ElementCombo->isVisible());
    EXPECT_EQ(ImageAlignText(form), "left");

    omtest::RecordingFileDialogs dialogs;
    // With no answer set the dialog counts as canceled, and the file name must stay.
    form.SelectFileBtnClick();  // cancelled
    EXPECT_EQ(form.FileNameEdit->text(), "a.png");
    dialogs.answer = QStringLiteral("/pictures/b.png");
    form.SelectFileBtnClick();
    EXPECT_EQ(form.FileNameEdit->text(), "/pictures/b.png");
    // Both dialogs began at a.png: the canceled one changed nothing, and the second put its result
    // into the field only afterwards.
    EXPECT_EQ(dialogs.starts(), (QStringList{"a.png", "a.png"})) << "the dialog starts at the current name";
    EXPECT_EQ(dialogs.asked[0].parent, &form);
    EXPECT_EQ(dialogs.asked[0].request.title, "Select Image File");
    EXPECT_EQ(dialogs.asked[0].request.kind, omui::FileDialogKind::Open);
}

// A note too complex to show is shown read-only as its text; mended as raw
// HTML into another such note it stays read-only but is modified, and
// closing asks before the change is lost.
TEST_F(EditorWindowTest, ARefusedNoteChangedAsRawHtmlAsksOnClose)
{
    // Builds 40 tables, each inside a cell of the one before, around the given text.
    const auto nested = [](const QString &text) {
        return QStringLiteral("<table><tr><td>").repeated(40) + text +
               QStringLiteral("</td></tr></table>").repeated(40);
    };
    omhtml::setNotesHtml(&source, nested(QStringLiteral("Seal worn")));
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    // Editing was allowed in SetupHTMLEditor, so it is the note itself that makes the editor
    // read-only here. Raw HTML stays available as the way to mend it.
    ASSERT_TRUE(window.HtmlEditor1->isReadOnly());
    ASSERT_TRUE(window.cbEditRawHTML->isEnabled());
    EXPECT_TRUE(window.FormCloseQuery());  // nothing changed: nothing asked
    EXPECT_TRUE(messages.shown.isEmpty());

    messages.answers = {omui::Button::Yes};
    window.cbEditRawHTML->setChecked(true);
    window.mRawHTML->setPlainText(nested(QStringLiteral("Seal replaced")));
    // Unticking the box loads the typed HTML into the document, which is refused again for its
    // depth.
    window.cbEditRawHTML->setChecked(false);
    ASSERT_TRUE(window.HtmlEditor1->isReadOnly());
    // A read-only editor takes no typing, so closing must go by the modified mark and not by
    // whether the editor is read-only.
    EXPECT_EQ(window.lModified->text(), QStringLiteral("Modified"));

    messages.shown.clear();
    messages.answers = {omui::Button::Yes};
    EXPECT_TRUE(window.FormCloseQuery());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Do you want to save your changes?")});
}
