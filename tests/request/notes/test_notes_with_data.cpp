#include "request/base/DetailBindings.h"
#include "request/notes/NotesEditorWindow.h"
#include "tests/support/request/omRequestFixture.h"
#include "request/notes/NotesBar.h"
#include "request/notes/NotesSpelling.h"
#include "platform/htmledit/omHtmlDataSource.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTextEdit>

namespace {

// A posted request in browse, and a notes box showing its notes.
class NotesDataTest : public omtest::RequestMainTest {
protected:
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
        notes = new QTextEdit(&window);
        bindings = new DetailBindings(dm->sqlRequests, &window);
        bindings->bind(notes, QStringLiteral("ServiceNotes"));
        bindings->refresh();
        ASSERT_EQ(dm->sqlRequests->state(), omdata::DataSetState::Browse);
    }
    void TearDown() override
    {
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
    editor->HtmlEditor1->setOuterHtml(QStringLiteral("<style>@page { margin: 1cm }</style><p>Fixed the leak</p>"));
    editor->HtmlEditor1->setModified(true);
    editor->sbSaveClick();
    EXPECT_EQ(state(), omdata::DataSetState::Edit);
    EXPECT_TRUE(text("ServiceNotes").contains(QStringLiteral("Fixed the leak")));
    EXPECT_FALSE(text("ServiceNotes").contains(QStringLiteral("@page")));
    EXPECT_EQ(notes->toPlainText(), "Fixed the leak");
    EXPECT_TRUE(editor->HtmlEditor1->isModified());   // saving keeps the window open and marked
    EXPECT_EQ(scalar("select ServiceNotes from Requests").toString(), "<p>Leaks <b>badly</b></p>");
    ASSERT_TRUE(dm->sqlRequests->post());
    EXPECT_TRUE(scalar("select ServiceNotes from Requests").toString().contains(QStringLiteral("Fixed the leak")));
}

TEST_F(NotesDataTest, ABoxWithoutDataSourceIsNotWrittenAndSizesReadTheField)
{
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    editor->SetupHTMLEditor(notes, true);
    editor->LoadEditor();
    editor->HtmlEditor1->setOuterHtml(QStringLiteral("<p>Other</p>"));
    editor->HtmlEditor1->setModified(true);
    editor->SaveToSource();
    EXPECT_EQ(notes->toPlainText(), "Leaks badly");
    EXPECT_EQ(state(), omdata::DataSetState::Browse);

    omhtml::setDataSource(notes, dm->sqlRequests, QStringLiteral("ServiceNotes"));
    dm->sqlRequests->edit();
    set("ServiceNotes", QString(1000, QLatin1Char('n')));
    editor->bbCheckSizeClick();
    EXPECT_EQ(messages.texts().last(), "The size of the notes in this field is 2,000 bytes.");
}

TEST_F(NotesDataTest, EditorDirectionComesFromTheDefaultsRow)
{
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    for (const auto &[value, rtl] : {std::pair{"Unspecified", true}, {"Right to Left", true}, {"", false},
                                     {"Left to Right", false}}) {
        SCOPED_TRACE(value);
        exec(QStringLiteral("update Defaults set EditorDirection='%1'").arg(QLatin1String(value)));
        dm->sqlDefaults->close();
        dm->sqlDefaults->open();
        editor->SetupHTMLEditor(notes, true);
        EXPECT_EQ(editor->HtmlEditor1->layoutDirection() == Qt::RightToLeft, rtl);
    }
}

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
    EXPECT_EQ(text("ServiceNotes"), "<p>&nbsp;</p>");
    EXPECT_EQ(scalar("select ServiceNotes from Requests").toString(), "<p>Leaks <b>badly</b></p>");
}

TEST_F(NotesDataTest, NotesBarOpensTheEditorAndTheNotesMenuOnTheRequestNotes)
{
    NotesSpelling spelling(&window);
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    window.show();
    bar.DBHtmlNotesContextMenu(QPoint(5, 5));   // the right click
    ASSERT_TRUE(HTMLEditor_VCL);
    EXPECT_EQ(HTMLEditor_VCL->Source, notes);
    EXPECT_TRUE(HTMLEditor_VCL->menuNotes->isVisible());
    EXPECT_FALSE(spelling.PopSpellCheck->isVisible());
    HTMLEditor_VCL->menuNotes->hide();
    EXPECT_FALSE(HTMLEditor_VCL->isVisible());   // the menu alone does not show the window

    bar.btnEditor->trigger();
    EXPECT_TRUE(HTMLEditor_VCL->isVisible());
    EXPECT_FALSE(HTMLEditor_VCL->HtmlEditor1->isReadOnly());
    EXPECT_EQ(HTMLEditor_VCL->HtmlEditor1->toPlainText(), "Leaks badly");
    HTMLEditor_VCL->hide();
    window.hide();
}

TEST_F(NotesDataTest, SpellingMarksOnABoundEditorLeaveTheRequestInBrowse)
{
    NotesSpelling spelling(&window);
    spelling.SetupSpellChecking(notes, QStringLiteral("/nonexistent"), QStringLiteral("/usr/share/hunspell"),
                                QStringLiteral("Ann Smith"));
    NotesBar bar(notes, dm->sqlRequests, &spelling, &window);
    dm->sqlRequests->close();
    dm->sqlRequests->open();   // a load of the notes
    QCoreApplication::processEvents();
    EXPECT_EQ(spelling.fCurrentHtmlEditor, notes);
    EXPECT_EQ(state(), omdata::DataSetState::Browse);
    EXPECT_FALSE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Leakz")));
}
