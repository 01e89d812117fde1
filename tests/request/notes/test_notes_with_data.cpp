/*
 * Tests how a request's notes travel between the database row, the data set's field, the notes box
 * on the main window and the full-window editor. A binding fills the box from the field. The
 * editor loads the box with SetupHTMLEditor and then LoadEditor, and a save puts its text back
 * into the box and the field, which moves the data set to Edit. The database row changes at
 * post(), so the tests compare text(), the pending field, with scalar(), the stored row. The tests
 * share the global HTMLEditor_VCL window and the messages recorder, which answers questions from a
 * list and keeps what was shown.
 */
#include "tests/support/omNamedRows.h"
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/request/omRequestFixture.h"

#include "request/notes/NotesBar.h"
#include "request/notes/NotesEditorWindow.h"
#include "request/notes/NotesSpelling.h"

#include "common/forms/DetailBindings.h"

#include "platform/htmledit/omHtmlDataSource.h"
#include "platform/htmledit/omHtmlEditor.h"
#include "platform/htmledit/omHtmlElements.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>

namespace {

// A posted request in browse, and a notes box showing its notes.
class NotesDataTest : public omtest::RequestMainTest {
protected:
    // Leaves one posted request with bold text in its notes, shown in the box, and the data set in
    // Browse. Tests that expect Edit depend on that start, because Edit must then come from their
    // own action.
    void SetUp() override
    {
        RequestMainTest::SetUp();
        identifyAnn();
        appendRequest([&](omdata::Query &) {
            set("UnitName", QStringLiteral("Boiler 1"));
            set("Service", QStringLiteral("Repair"));
            set("ServiceNotes", QStringLiteral("<p>Leaks <b>badly</b></p>"));
        });
        ASSERT_TRUE(dm->sqlRequests->post());
        notes = new omhtml::HtmlEditor(&window);  // the notes box of the main window
        bindings = new DetailBindings(dm->sqlRequests, &window);
        // This link shows the field in the box. It does not tell the full editor where to write
        // back: that takes omhtml::setDataSource, which tests that save through the editor call
        // themselves.
        bindings->bind(notes, QStringLiteral("ServiceNotes"));
        bindings->refresh();
        // Filling the box changes its document, and this must not count as the user editing the
        // request.
        ASSERT_EQ(dm->sqlRequests->state(), omdata::DataSetState::Browse);
    }
    void TearDown() override
    {
        // The global editor window and the bindings go first, while the data module they work with
        // is still up; the base TearDown follows. Deleting a null pointer does nothing, so tests
        // that open no editor need no special case. The notes box is a child of window and is
        // destroyed with it.
        delete HTMLEditor_VCL;
        delete bindings;
        RequestMainTest::TearDown();
    }
    omdata::DataSetState state() const { return dm->sqlRequests->state(); }

    QMainWindow window;
    QTextEdit *notes = nullptr;
    DetailBindings *bindings = nullptr;
};

}  // namespace

TEST_F(NotesDataTest, SavingWritesTheEditedNotesIntoTheFieldWithoutPosting)
{
    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    editor->SetupHTMLEditor(notes, true);
    editor->LoadEditor();
    EXPECT_EQ(editor->HtmlEditor1->toPlainText(), "Leaks badly");
    // The @page rule stands for page setup that belongs to the editor's whole document. The checks
    // below want the paragraph in the field and the rule left out.
    editor->HtmlEditor1->setOuterHtml(QStringLiteral("<style>@page { margin: 1cm }</style><p>Fixed the leak</p>"));
    // Replacing the HTML from code is not typing, so the test sets the modified flag itself before
    // it saves.
    editor->HtmlEditor1->setModified(true);
    editor->sbSaveClick();
    EXPECT_EQ(state(), omdata::DataSetState::Edit);
    EXPECT_TRUE(text("ServiceNotes").contains(QStringLiteral("Fixed the leak")));
    EXPECT_FALSE(text("ServiceNotes").contains(QStringLiteral("@page")));
    EXPECT_EQ(notes->toPlainText(), "Fixed the leak");
    EXPECT_TRUE(editor->isVisible());  // saving keeps the window open
    // The query reads the row, not the data set's buffer, so the old text here shows that the save
    // did not post.
    EXPECT_EQ(scalar("select ServiceNotes from Requests").toString(), "<p>Leaks <b>badly</b></p>");
    ASSERT_TRUE(dm->sqlRequests->post());
    EXPECT_TRUE(scalar("select ServiceNotes from Requests").toString().contains(QStringLiteral("Fixed the leak")));
}

namespace {

// What the requester does between opening the full editor from the notes bar
// and closing it, and whether the notes then count as changed.
struct ModifiedCase {
    const char *name;
    std::function<void(THTMLEditor_VCL &, omtest::RecordingMessages &)> act;
    bool modified;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModifiedCase. With it, a failure prints the row's name instead of the raw bytes of the struct.
void PrintTo(const ModifiedCase &c, std::ostream *os)
{
    *os << c.name;
}

// The base fixture is not a parameterised one, so WithParamInterface is mixed in to give
// GetParam() to tests that also need the posted request.
class NotesModifiedTest : public NotesDataTest, public ::testing::WithParamInterface<ModifiedCase> {};

// The recorder goes unused, but the signature has to match ModifiedCase::act so that the function
// can stand in a row directly. The text arrives as key events, the way a user's typing would.
void typeText(THTMLEditor_VCL &editor, omtest::RecordingMessages &)
{
    QTest::keyClicks(editor.HtmlEditor1, QStringLiteral("Also "));
}

}  // namespace

// Opens the editor through the bar, runs the row's action, then checks the same answer in three
// places: the document's modified flag, the label, and whether closing asks to save.
TEST_P(NotesModifiedTest, ClosingAsksToSaveOnlyAfterAChange)
{
    // Declared before the bar, which keeps company with its address, so that it is destroyed after
    // the bar. Both go before window, a member of the fixture.
    NotesSpelling spelling(&window);
    spelling.SetupSpellChecking(notes, QStringLiteral("/nonexistent"), QStringLiteral("/usr/share/hunspell"),
                                QStringLiteral("/nonexistent"), QStringLiteral("Ann Smith"));
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    window.show();
    bar.btnEditor->trigger();
    ASSERT_TRUE(HTMLEditor_VCL);
    THTMLEditor_VCL &editor = *HTMLEditor_VCL;
    QCoreApplication::processEvents();  // the word lists arrive and the marks are drawn, as on screen
    GetParam().act(editor, messages);
    // Gives work queued by the action, such as new spelling marks, a chance to run before the flag
    // is read.
    QCoreApplication::processEvents();
    // In the Nothing row this also covers the spelling marks: they touch the document but must not
    // make it count as changed.
    EXPECT_EQ(editor.HtmlEditor1->isModified(), GetParam().modified);
    EXPECT_EQ(editor.lModified->text(), GetParam().modified ? "Modified" : "");

    // Drops messages from the action itself, such as the raw HTML warning, so that the list
    // compared below holds just what closing showed.
    messages.shown.clear();
    messages.answers = {omui::Button::No};
    // Answering No still closes the window; it gives up the changes instead of the close.
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(messages.texts(), GetParam().modified ? QStringList{"Do you want to save your changes?"} : QStringList{});
    window.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, NotesModifiedTest,
    ::testing::Values(ModifiedCase{"Nothing", [](THTMLEditor_VCL &, omtest::RecordingMessages &) {}, false},
                      ModifiedCase{"Typed", typeText, true},
                      ModifiedCase{"TypedThenSaved",
                                   [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                       typeText(editor, messages);
                                       editor.findChild<QAction *>(QStringLiteral("sbSave"))->trigger();
                                   },
                                   false},
                      ModifiedCase{"SavedTwice",
                                   [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                       typeText(editor, messages);
                                       editor.findChild<QAction *>(QStringLiteral("sbSave"))->trigger();
                                       // The second save has nothing new to write. The typing
                                       // after it must still raise the flag, so the row expects a
                                       // change at the end.
                                       editor.findChild<QAction *>(QStringLiteral("sbSave"))->trigger();
                                       typeText(editor, messages);
                                   },
                                   true},
                      ModifiedCase{"NewDocument",
                                   [](THTMLEditor_VCL &editor, omtest::RecordingMessages &) {
                                       editor.findChild<QAction *>(QStringLiteral("sbNew"))->trigger();
                                   },
                                   true},
                      ModifiedCase{"OpenFileCancelled",
                                   [](THTMLEditor_VCL &editor, omtest::RecordingMessages &) {
                                       // Stands in for the file dialog while it is in scope and is
                                       // given no file to return, so opening ends as a cancel and
                                       // the document stays as it was.
                                       omtest::RecordingFileDialogs cancelled;
                                       editor.sbOpenClick();
                                   },
                                   false},
                      ModifiedCase{"RawModeLeftUnchanged",
                                   [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                       // Yes answers the warning that comes with raw mode. Going
                                       // in and out again passes the HTML through the plain text
                                       // box, and that round trip alone must not count as an edit.
                                       messages.answers = {omui::Button::Yes};
                                       editor.cbEditRawHTML->setChecked(true);
                                       editor.cbEditRawHTML->setChecked(false);
                                   },
                                   false},
                      ModifiedCase{"ZoomedAndSearched",
                                   [](THTMLEditor_VCL &editor, omtest::RecordingMessages &) {
                                       // Zoom and search highlighting change how the notes look,
                                       // not what they say, so closing must not ask to save.
                                       editor.TrackBar1->setValue(150);
                                       editor.bSearchAndHighlight->setText(QStringLiteral("leaks"));
                                   },
                                   false}),
    omtest::RowName());

// Covers two paths that need the data source: without it a save writes nowhere, and with it the
// size check measures the field.
TEST_F(NotesDataTest, ABoxWithoutDataSourceIsNotWrittenAndSizesReadTheField)
{
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    editor->SetupHTMLEditor(notes, true);
    editor->LoadEditor();
    editor->HtmlEditor1->setOuterHtml(QStringLiteral("<p>Other</p>"));
    editor->HtmlEditor1->setModified(true);
    // No data source has been set on the box yet, so even a modified editor leaves both the box
    // and the request alone.
    editor->SaveToSource();
    EXPECT_EQ(notes->toPlainText(), "Leaks badly");
    EXPECT_EQ(state(), omdata::DataSetState::Browse);

    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    // A field can be set once the data set is in Edit. The request stays unposted, so the size
    // below comes from the pending value.
    dm->sqlRequests->edit();
    set("ServiceNotes", QString(1000, QLatin1Char('n')));
    editor->bbCheckSizeClick();
    // The 1000 characters count as two bytes each, which gives 2,000. The editor still holds the
    // five letters of "Other", so its own text is not what is measured.
    EXPECT_EQ(messages.texts().last(), "The size of the notes in this field is 2,000 bytes.");
}

TEST_F(NotesDataTest, EditorDirectionComesFromTheDefaultsRow)
{
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    // The first element is written as std::pair because a bare braced list has no type to deduce;
    // the others then convert to it. The two right-to-left values come first, so the same editor
    // must also switch back to left-to-right.
    for (const auto &[value, rtl] :
         {std::pair{"Unspecified", true}, {"Right to Left", true}, {"", false}, {"Left to Right", false}}) {
        SCOPED_TRACE(value);
        exec(QStringLiteral("update Defaults set EditorDirection='%1'").arg(QLatin1String(value)));
        // The update goes straight to the database, so the data set has to be closed and opened
        // again before it holds the new value.
        dm->sqlDefaults->close();
        dm->sqlDefaults->open();
        editor->SetupHTMLEditor(notes, true);
        EXPECT_EQ(editor->HtmlEditor1->layoutDirection() == Qt::RightToLeft, rtl);
    }
}

// Runs the button twice, first refused and then accepted, to show that the question decides and
// that clearing leaves posting to the user.
TEST_F(NotesDataTest, ClearNotesAsksThenEditsTheRequestWithoutPosting)
{
    NotesSpelling spelling(&window);
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    messages.answers = {omui::Button::No};
    bar.btnClear->trigger();
    EXPECT_EQ(state(), omdata::DataSetState::Browse);
    EXPECT_EQ(text("ServiceNotes"), "<p>Leaks <b>badly</b></p>");
    EXPECT_EQ(messages.texts(), QStringList{"This option will completely clear the notes.\r\nDo you want to proceed?"});

    messages.answers = {omui::Button::Yes};
    bar.btnClear->trigger();
    EXPECT_EQ(state(), omdata::DataSetState::Edit);
    // Cleared notes are a paragraph with a non-breaking space, not an empty string. Code that
    // looks for empty notes has to allow for this.
    EXPECT_EQ(text("ServiceNotes"), "<p>&nbsp;</p>");
    EXPECT_EQ(scalar("select ServiceNotes from Requests").toString(), "<p>Leaks <b>badly</b></p>");
}

TEST_F(NotesDataTest, NotesBarOpensTheEditorAndTheNotesMenuOnTheRequestNotes)
{
    NotesSpelling spelling(&window);
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    window.show();
    bar.DBHtmlNotesContextMenu(QPoint(5, 5));  // the right click
    // The right click has to create the full editor, since the notes menu belongs to that window.
    ASSERT_TRUE(HTMLEditor_VCL);
    EXPECT_EQ(HTMLEditor_VCL->Source, notes);
    EXPECT_TRUE(HTMLEditor_VCL->menuNotes->isVisible());
    // The notes menu and the spelling menu are separate objects; this click must bring up the
    // first alone.
    EXPECT_FALSE(spelling.PopSpellCheck->isVisible());
    HTMLEditor_VCL->menuNotes->hide();
    EXPECT_FALSE(HTMLEditor_VCL->isVisible());  // the menu alone does not show the window

    bar.btnEditor->trigger();
    EXPECT_TRUE(HTMLEditor_VCL->isVisible());
    EXPECT_FALSE(HTMLEditor_VCL->HtmlEditor1->isReadOnly());
    EXPECT_EQ(HTMLEditor_VCL->HtmlEditor1->toPlainText(), "Leaks badly");
    HTMLEditor_VCL->hide();
    window.hide();
}

// Drawing marks changes formats in a box that is bound to a field. Were that taken for an edit,
// merely loading a request would put it into Edit.
TEST_F(NotesDataTest, SpellingMarksOnABoundEditorLeaveTheRequestInBrowse)
{
    NotesSpelling spelling(&window);
    spelling.SetupSpellChecking(notes, QStringLiteral("/nonexistent"), QStringLiteral("/usr/share/hunspell"),
                                QStringLiteral("/nonexistent"), QStringLiteral("Ann Smith"));
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    dm->sqlRequests->close();
    dm->sqlRequests->open();  // a load of the notes
    // Lets the queued spelling work run; without this the state would be checked before the marks
    // were drawn.
    QCoreApplication::processEvents();
    EXPECT_EQ(spelling.fCurrentHtmlEditor, notes);
    EXPECT_EQ(state(), omdata::DataSetState::Browse);
    // A misspelt word being rejected shows that a word list was really loaded, so the Browse check
    // above was made with spelling at work. The test therefore needs a dictionary in
    // /usr/share/hunspell.
    EXPECT_FALSE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Leakz")));
}

namespace {

// The start tags of the HTML, each as its name and the names of its
// attributes in order, read character by character as a browser would.
QList<QStringList> startTags(const QString &html)
{
    QList<QStringList> tags;
    const auto isSpace = [&html](qsizetype i) { return i < html.size() && html.at(i).isSpace(); };
    for (qsizetype i = 0; (i = html.indexOf(QLatin1Char('<'), i)) >= 0;) {
        ++i;
        // End tags, comments and a bare < in text have no letter here. The search goes on from
        // this position.
        if (i >= html.size() || !html.at(i).isLetter())
            continue;
        // Starts with one empty string, which the loop below fills with the tag name.
        QStringList tag{QString()};
        while (i < html.size() && !isSpace(i) && html.at(i) != QLatin1Char('>') && html.at(i) != QLatin1Char('/'))
            tag[0] += html.at(i++);
        while (i < html.size() && html.at(i) != QLatin1Char('>')) {
            // Spaces and stray slashes, as in <br />, separate attributes and are stepped over so
            // that they do not become part of a name.
            if (isSpace(i) || html.at(i) == QLatin1Char('/')) {
                ++i;
                continue;
            }
            QString name;
            while (i < html.size() && !isSpace(i) && html.at(i) != QLatin1Char('=') && html.at(i) != QLatin1Char('>'))
                name += html.at(i++);
            // Attribute names ignore case in HTML, so lower case makes Class and class count as
            // the same one.
            tag << name.toLower();
            while (isSpace(i))
                ++i;
            // An attribute without a value, such as checked, ends here. The position is already at
            // the next name or at the closing bracket, so nothing more is skipped.
            if (i >= html.size() || html.at(i) != QLatin1Char('='))
                continue;
            ++i;
            while (isSpace(i))
                ++i;
            // A quoted value runs to the same kind of quote, so a > or an = inside it is not taken
            // for markup. If the quote is not closed, the rest of the text is used up and the
            // loops end.
            if (i < html.size() && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
                const qsizetype close = html.indexOf(html.at(i), i + 1);
                i = close < 0 ? html.size() : close + 1;
            } else {
                while (i < html.size() && !isSpace(i) && html.at(i) != QLatin1Char('>'))
                    ++i;
            }
        }
        tags << tag;
    }
    return tags;
}

}  // namespace

// Adds two boxes below a 14 pt list item, saves by closing, and checks the stored HTML twice: as
// raw tags and as the text an editor reads back.
TEST_F(NotesDataTest, ACheckBoxAddedInTheEditorIsStoredWellFormedInTheFontAroundIt)
{
    dm->sqlRequests->edit();
    set("ServiceNotes", QStringLiteral("<ul><li><span style=\"font-size:14pt\">Drain the tank</span></li></ul>"));
    ASSERT_TRUE(dm->sqlRequests->post());
    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    editor->SetupHTMLEditor(notes, true);
    editor->LoadEditor();
    editor->HtmlEditor1->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->HtmlEditor1, Qt::Key_Return);  // the next item of the list
    for (const char *box : {"Check oil", "Close valve"}) {
        editor->cbAddCheck->setText(QString::fromUtf8(box));
        editor->cbAddCheckPropertiesButtonClick();
    }
    messages.answers = {omui::Button::Yes};
    ASSERT_TRUE(editor->close());
    ASSERT_TRUE(dm->sqlRequests->post());
    const QString stored = scalar("select ServiceNotes from Requests").toString();

    int items = 0;
    for (const QStringList &tag : startTags(stored)) {
        items += tag.first() == QLatin1String("li");
        const QStringList attributes = tag.mid(1);
        // A set drops duplicates, so style written twice gives one entry against two in the list
        // and fails. Browsers keep the first of two equal attributes and ignore the second, which
        // would lose formatting.
        EXPECT_EQ(QSet<QString>(attributes.begin(), attributes.end()).size(), attributes.size())
            << tag.join(' ').toStdString() << " in " << stored.toStdString();
    }
    // One item for the original line and one for each box make three; the empty item where the
    // cursor was left may add another.
    EXPECT_GE(items, 3) << stored.toStdString();

    // Read back, each box is a line of its own in the list's font, with no
    // blank lines after it but the one the cursor was left on.
    omhtml::HtmlEditor reread;
    // A fresh editor stands for the next time the notes are loaded, with nothing carried over from
    // the one that wrote them.
    reread.setOuterHtml(stored);
    const QString box = QString(QChar(omhtml::kUnchecked));
    EXPECT_EQ(reread.toPlainText().toStdString(),
              ("Drain the tank\n" + box + " Check oil\n" + box + " Close valve\n").toStdString());
    for (const char *text : {"Check oil", "Close valve"}) {
        const QTextCursor found = reread.document()->find(QString::fromUtf8(text));
        ASSERT_FALSE(found.isNull()) << text;
        // The found cursor selects the match and sits at its end, so this is the size of the last
        // letter of the label.
        EXPECT_EQ(found.charFormat().fontPointSize(), 14) << text;
        EXPECT_TRUE(found.block().textList()) << text;
    }
}

namespace {

// One way of writing the full editor's notes back into the request.
struct CheckBoxSaveCase {
    const char *name;
    std::function<void(THTMLEditor_VCL &, omtest::RecordingMessages &)> save;
    int checked;    // check-box inputs stored ticked
    int unchecked;  // and unticked
};

void PrintTo(const CheckBoxSaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class NotesCheckBoxTest : public NotesDataTest, public ::testing::WithParamInterface<CheckBoxSaveCase> {};

void saveButton(THTMLEditor_VCL &editor, omtest::RecordingMessages &)
{
    editor.findChild<QAction *>(QStringLiteral("sbSave"))->trigger();
}

// Expects the save question to be the sole message, so a caller that has already caused another
// one must clear messages.shown first. A failed ASSERT leaves this helper but not the test that
// called it.
void closeAnsweringYes(THTMLEditor_VCL &editor, omtest::RecordingMessages &messages)
{
    messages.answers = {omui::Button::Yes};
    ASSERT_TRUE(editor.close());
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to save your changes?"});
}

}  // namespace

// Starts with one ticked and one unticked box, saves in the way the row gives, and counts the
// inputs in the stored row. The second box starts with a value attribute, and the count expects it
// back in the plain form.
TEST_P(NotesCheckBoxTest, TheFullEditorStoresTheNotesCheckBoxes)
{
    dm->sqlRequests->edit();
    set("ServiceNotes", QStringLiteral("<p><input type=\"checkbox\" checked> Valve shut</p>"
                                       "<p><input type=\"checkbox\" value=\"v\"> Drained</p>"));
    ASSERT_TRUE(dm->sqlRequests->post());
    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    editor->SetupHTMLEditor(notes, true);
    editor->LoadEditor();
    const QString ticked = QString(QChar(omhtml::kChecked)), unticked = QString(QChar(omhtml::kUnchecked));
    // In the editor's text each box is a single character, ticked or unticked, which is how the
    // rows find and toggle them.
    ASSERT_EQ(editor->HtmlEditor1->toPlainText(), ticked + " Valve shut\n" + unticked + " Drained");

    GetParam().save(*editor, messages);
    ASSERT_TRUE(dm->sqlRequests->post());
    const QString stored = scalar("select ServiceNotes from Requests").toString();
    EXPECT_EQ(stored.count(QStringLiteral("<input type=\"checkbox\" checked>")), GetParam().checked)
        << stored.toStdString();
    // The closing bracket straight after the type keeps ticked inputs out of this count, as they
    // have checked in between.
    EXPECT_EQ(stored.count(QStringLiteral("<input type=\"checkbox\">")), GetParam().unchecked) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Valve shut")) && stored.contains(QStringLiteral("Drained")));
    editor->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Saves, NotesCheckBoxTest,
    ::testing::Values(CheckBoxSaveCase{"EditedThenSaveButton",
                                       [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                           typeText(editor, messages);
                                           saveButton(editor, messages);
                                       },
                                       1, 1},
                      CheckBoxSaveCase{"EditedThenClosedAnsweringYes",
                                       [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                           typeText(editor, messages);
                                           closeAnsweringYes(editor, messages);
                                       },
                                       1, 1},
                      CheckBoxSaveCase{"TickedInTheEditorThenSaved",
                                       [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                           const int box =
                                               editor.HtmlEditor1->toPlainText().indexOf(QChar(omhtml::kUnchecked));
                                           // Positions in the plain text match positions in the
                                           // document, so the index can be passed on as it is.
                                           // Ticking the one open box turns one and one into two
                                           // and none.
                                           ASSERT_TRUE(editor.HtmlEditor1->toggleCheckboxAt(box));
                                           saveButton(editor, messages);
                                       },
                                       2, 0},
                      CheckBoxSaveCase{"AddedAsRawHtmlThenClosed",
                                       [](THTMLEditor_VCL &editor, omtest::RecordingMessages &messages) {
                                           messages.answers = {omui::Button::Yes};
                                           editor.cbEditRawHTML->setChecked(true);  // the warning answered Yes
                                           QString raw = editor.mRawHTML->toPlainText();
                                           // Goes in front of the last closing body tag so that
                                           // the new paragraph is part of the notes. With the
                                           // ticked box already there it makes two ticked, and the
                                           // unticked one stays.
                                           raw.insert(
                                               raw.lastIndexOf(QStringLiteral("</body>")),
                                               QStringLiteral("<p><input type=\"checkbox\" checked> Raw box</p>"));
                                           editor.mRawHTML->setPlainText(raw);
                                           // Leaving raw mode loads the edited HTML back into the
                                           // editor, so the close that follows has a change to ask
                                           // about.
                                           editor.cbEditRawHTML->setChecked(false);
                                           // The raw mode warning is already on record, and
                                           // closeAnsweringYes accepts no message but its own.
                                           messages.shown.clear();
                                           closeAnsweringYes(editor, messages);
                                       },
                                       2, 1}),
    omtest::RowName());

// A note too complex to lay out would stall the window as soon as the notes
// box showed it as it is. Shown within bounds (or as its text), in the box
// and in the editor, it must stay stored as it was when the request is saved.
TEST_F(NotesDataTest, ARequestWhoseNotesCannotBeShownAsTheyAreIsSavedWithItsNotesUnchanged)
{
    const struct {
        const char *name;
        QString notes;
        bool refused;  // shown as its text, read-only
    } cases[] = {
        {"TablesNestedFortyDeep",
         QStringLiteral("<html><body>") + QStringLiteral("<table><tr><td>").repeated(40) + QStringLiteral("deep") +
             QStringLiteral("</td></tr></table>").repeated(40) + QStringLiteral("</body></html>"),
         true},
        {"HugeFont", QStringLiteral("<p><span style=\"font-size:1000000pt\">big</span> <input type=checkbox> x</p>"),
         false},
    };
    window.show();
    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dm->sqlRequests->edit());
        set("ServiceNotes", c.notes);
        ASSERT_TRUE(dm->sqlRequests->post());
        QCoreApplication::processEvents();
        notes->document()->size();  // the whole note laid out
        // The refused case runs first, so the second pass also shows that the box becomes editable
        // again once it gets notes it can show.
        EXPECT_EQ(notes->isReadOnly(), c.refused);

        editor->SetupHTMLEditor(notes, true);
        editor->LoadEditor();
        // The editor lays out a document of its own, so the bounds have to hold here as well as in
        // the box.
        editor->HtmlEditor1->document()->size();
        EXPECT_EQ(editor->HtmlEditor1->isReadOnly(), c.refused);
        EXPECT_TRUE(editor->cbEditRawHTML->isEnabled());  // where a refused note can be mended
        // Nothing was edited, so this save must not replace the stored notes with the bounded
        // version on screen.
        editor->sbSaveClick();
        editor->hide();

        // Changes another field and posts, the usual way a request is saved by someone who never
        // touched its notes.
        ASSERT_TRUE(dm->sqlRequests->edit());
        set("Service", QStringLiteral("Inspect"));
        ASSERT_TRUE(dm->sqlRequests->post());
        EXPECT_EQ(scalar(QStringLiteral("select ServiceNotes from Requests")).toString(), c.notes);
        EXPECT_EQ(scalar(QStringLiteral("select Service from Requests")).toString(), "Inspect");
    }
}

// Works through the modal spelling dialog: change, undo, then change both words. Each change must
// reach the bound field at once, and the request must be left unposted.
TEST_F(NotesDataTest, TheSpellingDialogChangesTheBoundNotesAndTakesChangesBack)
{
    ASSERT_TRUE(dm->sqlRequests->edit());
    set("ServiceNotes", QStringLiteral("<p>Leakz <b>badlyy</b> now</p>"));
    ASSERT_TRUE(dm->sqlRequests->post());
    NotesSpelling spelling(&window);
    spelling.SetupSpellChecking(notes, QStringLiteral("/nonexistent"), QStringLiteral("/usr/share/hunspell"),
                                QStringLiteral("/nonexistent"), QStringLiteral("Ann Smith"));
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    QStringList seen;
    bool editingAfterChange = false;
    // trigger() below blocks while the dialog is open, so this is queued beforehand and runs
    // inside the dialog's event loop. The locals it captures by reference are still alive then. If
    // no dialog appears it returns early, and the size check on seen fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        const auto click = [dialog](const char *name) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
        };
        auto *suggestions = dialog->findChild<QListWidget *>(QStringLiteral("listSuggestions"));
        const auto choose = [suggestions](const char *word) {
            const QList<QListWidgetItem *> found = suggestions->findItems(QLatin1String(word), Qt::MatchExactly);
            // A missing suggestion leaves the selection as it was, and the text checks at the end
            // then show the wrong word.
            if (!found.isEmpty())
                suggestions->setCurrentItem(found.first());
        };
        choose("Leaks");
        click("btnChange");
        // The first entry is the field's HTML right after the change and the second is the box's
        // text after undo, so they are compared in different forms.
        seen << text("ServiceNotes");
        editingAfterChange = state() == omdata::DataSetState::Edit;
        click("btnUndo");
        seen << notes->toPlainText();
        choose("Leaks");
        click("btnChange");
        // With both words corrected nothing misspelt is left, so the check finishes and gives its
        // closing message.
        choose("badly");
        click("btnChange");
    });
    bar.btnSpellCheck->trigger();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral(">Leaks <"))) << seen[0].toStdString();
    EXPECT_TRUE(editingAfterChange);
    EXPECT_EQ(seen[1], "Leakz badlyy now");
    EXPECT_EQ(messages.texts(), QStringList{"The spelling check is complete."});
    EXPECT_EQ(state(), omdata::DataSetState::Edit);
    EXPECT_EQ(notes->toPlainText(), "Leaks badly now");
    // The replacement has to take over the bold of the word it replaces, so the span is checked
    // along with the text.
    EXPECT_TRUE(text("ServiceNotes").contains(QStringLiteral("font-weight:700;\">badly</span>")))
        << text("ServiceNotes").toStdString();
}

// A paste into the Request page's notes box or the full-window editor goes
// through the note reader: one Qt would take a minute over is refused, the
// request and its notes as they were; one within the bounds goes into the
// notes as the reader rebuilds it.
TEST_F(NotesDataTest, PastesIntoTheNotesBoxAndTheEditorGoThroughTheNoteReader)
{
    window.show();
    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    const QString stored = text("ServiceNotes");
    // The clipboard takes ownership of the data, so each copy needs a new object and must not
    // delete it.
    const auto copy = [](const QString &html) {
        auto *data = new QMimeData;
        data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);
    };
    // With 20,000 open elements this is far past the limit of 100 that the message names.
    const QString deep = QStringLiteral("<div>").repeated(20000) + QStringLiteral("x");
    const QString refusal =
        QStringLiteral("Nothing was pasted: it holds elements nested more than 100 deep. The notes are as they were.");

    copy(deep);
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), QStringList{refusal});
    EXPECT_EQ(state(), omdata::DataSetState::Browse);
    EXPECT_EQ(text("ServiceNotes"), stored);

    copy(QStringLiteral("<p>Gasket <b>ordered</b></p><script>x()</script>"));
    // This cursor is separate from the one in the box, so moving it has no effect on the paste
    // until setTextCursor hands it back.
    QTextCursor end(notes->document());
    end.movePosition(QTextCursor::End);
    notes->setTextCursor(end);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    // Still the one refusal from before: a paste within the bounds goes in without a message.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(state(), omdata::DataSetState::Edit);
    EXPECT_TRUE(text("ServiceNotes").contains(QStringLiteral("ordered")));
    // The paragraph is kept while the script is dropped with its content, so its text does not
    // turn up in the notes either.
    EXPECT_FALSE(text("ServiceNotes").contains(QStringLiteral("x()")));

    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    editor->SetupHTMLEditor(notes, true);
    editor->LoadEditor();
    const QString shown = editor->HtmlEditor1->toHtml();
    copy(deep);
    QAction *paste = editor->findChild<QAction *>(QStringLiteral("sbPaste"));
    // Clicks the toolbar button that belongs to the action, so the paste takes the user's route
    // through the window.
    QTest::mouseClick(editor->RzToolbar1->widgetForAction(paste), Qt::LeftButton);
    // The extra brackets are needed because the preprocessor would split the macro's arguments at
    // the comma inside the braces.
    EXPECT_EQ(messages.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(editor->HtmlEditor1->toHtml(), shown);
    EXPECT_FALSE(editor->HtmlEditor1->isModified());
    // The clipboard belongs to the application and outlives this test, so the deep HTML is not
    // left for a later one to paste.
    QApplication::clipboard()->clear();
}
