// The full-window notes editor and the request it was opened on: while it
// holds changes the main window keeps that request current (every way of
// moving to another one is refused with a message), its notes go back to
// that request and never into another, and closing the program asks about
// them first.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omQtPrinters.h"

#include "request/data/RequestDataModule.h"
#include "request/mainwindow/SelectRequesterDialog.h"
#include "request/notes/NotesBar.h"
#include "request/notes/NotesEditorWindow.h"

#include "common/forms/NavigatorBar.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

using omui::Button;

namespace omtest {
namespace {

const QString kHeld = QStringLiteral("The notes editor holds changes to the notes of this request.\r\n"
                                     "Save them in the editor, or close it, before moving to another request.");

// Ann's requests: the pump (a draft, listed first) and the boiler, both
// with notes of their own; the window lists all of them.
class NotesEditorRequestTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString at = clock.time.toString(QStringLiteral("yyyy-MM-dd"));
        exec(QStringLiteral("insert into Requests (Requester, DateRequested, UnitName, Status, Site, ServiceNotes, "
                            "ReviewerChanged) values "
                            "('Ann Smith', '%1 08:00:00.000', 'Pump', 'Drafts', 'North', '<p>Pump notes</p>', 1), "
                            "('Ann Smith', '%1 09:00:00.000', 'Boiler', 'Submitted', 'North', '<p>Boiler notes</p>', 1)")
                 .arg(at));
        start();
        window->listStatus->setCurrentRow(0);  // "All"
        window->RunSearch(QStringLiteral("All"));
        window->show();
    }
    void TearDown() override
    {
        if (HTMLEditor_VCL)
            HTMLEditor_VCL->hide();
        WindowTest::TearDown();
    }

    omdata::Query &requests() { return *DataModule1->sqlRequests; }
    QString unit() { return requests().fieldByName(QStringLiteral("UnitName")).asString(); }
    QString storedNotes(const char *unitName)
    {
        return scalar("select ServiceNotes from Requests where UnitName=:p0", {QLatin1String(unitName)}).toString();
    }
    // Opens the editor from the notes bar on the request of the unit and
    // types into it.
    THTMLEditor_VCL &openAndType(const char *unitName, const QString &typed)
    {
        EXPECT_TRUE(requests().locate(QStringLiteral("UnitName"), QLatin1String(unitName)));
        window->barNotes->btnEditor->trigger();
        THTMLEditor_VCL &editor = *HTMLEditor_VCL;
        editor.HtmlEditor1->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.HtmlEditor1, typed);
        return editor;
    }
    void clickRowOf(const char *unitName)
    {
        omdata::GridModel &model = *window->View1->gridModel();
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex row = model.index(r, model.findColumn(QStringLiteral("UnitName")));
            if (model.data(row).toString() == QLatin1String(unitName)) {
                window->View1->scrollTo(row);
                QTest::mouseClick(window->View1->viewport(), Qt::LeftButton, {},
                                  window->View1->visualRect(row).center());
                return;
            }
        }
        ADD_FAILURE() << "no row of " << unitName;
    }
};

TEST_F(NotesEditorRequestTest, EveryMoveToAnotherRequestWaitsForTheEditorsChanges)
{
    bool requesterDialog = false;
    SetRequesterDialogAnswer([&requesterDialog](TfrmRequesters &d) {
        requesterDialog = true;
        d.btnCancelClick();
    });
    THTMLEditor_VCL &editor = openAndType("Pump", QStringLiteral(" Seal replaced."));
    const auto navigator = [this](int button) { return [this, button] { named<NavigatorBar>("navData")->click(button); }; };
    const struct {
        const char *name;
        std::function<void()> move;
    } moves[] = {
        {"a click on another request of the list", [this] { clickRowOf("Boiler"); }},
        {"the navigator's Next", navigator(NavigatorBar::Next)},
        {"the navigator's Last", navigator(NavigatorBar::Last)},
        {"the navigator's Insert", navigator(NavigatorBar::Insert)},
        {"the navigator's Refresh", navigator(NavigatorBar::Refresh)},
        {"the navigator's Delete", navigator(NavigatorBar::Delete)},
        {"Search", [this] { named<QPushButton>("btnRunSearch")->click(); }},
        {"a status of the list",
         [this] {
             QListWidgetItem *drafts = window->listStatus->findItems(QStringLiteral("Drafts"), Qt::MatchExactly).first();
             QTest::mouseClick(window->listStatus->viewport(), Qt::LeftButton, {},
                               window->listStatus->visualItemRect(drafts).center());
         }},
        {"View All Requests", [this] { window->btnViewAll->trigger(); }},
        {"Change Requester", [this] { window->btnChangeRequester->trigger(); }},
        {"Insert New Request", [this] { named<QAction>("dxBarDBNavInsert1")->trigger(); }},
        {"Mark All Requests as Read", [this] { named<QAction>("dxBarButton10")->trigger(); }},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.name);
        messages.shown.clear();
        messages.answers = {Button::Ok};  // a question (the delete's) would be answered
        m.move();
        EXPECT_EQ(messages.texts(), QStringList{kHeld});
        EXPECT_EQ(unit(), "Pump");
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
        EXPECT_EQ(window->SelectedStatusCaption(false), "All");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(editor.HtmlEditor1->toPlainText().endsWith(QStringLiteral("Seal replaced.")));
    }
    EXPECT_FALSE(requesterDialog);
    EXPECT_FALSE(window->vViewingAll);
    EXPECT_EQ(scalar("select count(*) from Requests").toInt(), 2);
    EXPECT_EQ(scalar("select count(*) from Requests where ReviewerChanged=1").toInt(), 2);

    // Closed with its changes handed back, the editor's notes are the pump's,
    // and the list moves again.
    messages.shown.clear();
    messages.answers = {Button::Yes};
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(requests().fieldByName(QStringLiteral("ServiceNotes")).asString().contains("Seal replaced."));
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to save your changes?"});
    messages.answers = {Button::No};  // the draft stays a draft
    ASSERT_TRUE(requests().post());
    EXPECT_TRUE(storedNotes("Pump").contains(QStringLiteral("Seal replaced."))) << storedNotes("Pump").toStdString();
    EXPECT_EQ(storedNotes("Boiler"), "<p>Boiler notes</p>");
    messages.shown.clear();
    clickRowOf("Boiler");
    EXPECT_EQ(unit(), "Boiler");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    SetRequesterDialogAnswer(nullptr);
}

// Raw HTML typed into the editor counts as its changes too; an editor
// without changes, or with its changes saved, keeps nothing from moving.
TEST_F(NotesEditorRequestTest, RawHtmlHoldsTheRequestAndSavedNotesDoNot)
{
    THTMLEditor_VCL &editor = openAndType("Pump", QString());
    messages.answers = {Button::Yes};
    editor.cbEditRawHTML->setChecked(true);  // the warning about pictures is answered Yes
    QTest::keyClicks(editor.mRawHTML, QStringLiteral("<p>raw</p>"));
    messages.shown.clear();
    clickRowOf("Boiler");
    EXPECT_EQ(messages.texts(), QStringList{kHeld});
    EXPECT_EQ(unit(), "Pump");

    messages.shown.clear();
    editor.cbEditRawHTML->setChecked(false);
    editor.sbSaveClick();
    EXPECT_TRUE(requests().isEditing());
    messages.answers = {Button::No};  // the draft stays a draft
    ASSERT_TRUE(requests().post());
    messages.shown.clear();
    clickRowOf("Boiler");
    EXPECT_EQ(unit(), "Boiler");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(storedNotes("Pump").contains(QStringLiteral("raw")));
}

// Should the list ever be read again behind the editor's back, the notes
// written for one request are never stored in another: the save says so and
// the editor keeps them.
TEST_F(NotesEditorRequestTest, NotesWrittenForOneRequestAreNeverSavedIntoAnother)
{
    THTMLEditor_VCL &editor = openAndType("Boiler", QStringLiteral(" Burner cleaned."));
    window->RunSearch(QStringLiteral("Drafts"));  // the boiler is not a draft
    ASSERT_EQ(unit(), "Pump");
    messages.shown.clear();
    messages.answers = {Button::Yes};
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts().last().startsWith(
        QStringLiteral("These notes were written for another record than the one now shown, and were not stored")));
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
    EXPECT_EQ(requests().fieldByName(QStringLiteral("ServiceNotes")).asString(), "<p>Pump notes</p>");
    EXPECT_TRUE(editor.HtmlEditor1->toPlainText().endsWith(QStringLiteral("Burner cleaned.")));

    // Back on the boiler, they are saved into it.
    window->RunSearch(QStringLiteral("All"));
    ASSERT_TRUE(requests().locate(QStringLiteral("UnitName"), QStringLiteral("Boiler")));
    messages.answers = {Button::Yes};
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(requests().fieldByName(QStringLiteral("ServiceNotes")).asString().contains("Burner cleaned."));
    EXPECT_EQ(storedNotes("Pump"), "<p>Pump notes</p>");
}

// "Editor" again while the editor holds unsaved text brings it forward with
// that text; once saved or closed, the command loads the stored notes anew.
TEST_F(NotesEditorRequestTest, EditorAgainKeepsTheTextNotYetSaved)
{
    THTMLEditor_VCL &editor = openAndType("Pump", QStringLiteral(" Seal replaced."));
    window->barNotes->btnEditor->trigger();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.HtmlEditor1->toPlainText().endsWith(QStringLiteral("Seal replaced.")));
    EXPECT_TRUE(editor.HoldsChanges());

    messages.answers = {Button::No};  // closing throws the text away
    editor.close();
    ASSERT_FALSE(editor.isVisible());
    window->barNotes->btnEditor->trigger();
    EXPECT_EQ(editor.HtmlEditor1->toPlainText(), QStringLiteral("Pump notes"));
    EXPECT_FALSE(editor.HoldsChanges());
}

// Exit asks about the editor's changes as closing the editor does: No ends
// the program without them, Yes hands them to the request, which is then
// being changed and waits to be posted, and a Cancel of the raw-HTML
// question keeps both windows open.
TEST_F(NotesEditorRequestTest, ExitAsksAboutTheEditorsChangesFirst)
{
    const struct {
        const char *name;
        bool rawMode;
        QList<Button> answers;
        QStringList asked;
        bool programEnds;
        bool notesHandedBack;
    } cases[] = {
        {"No", false, {Button::No}, {"Do you want to save your changes?"}, true, false},
        {"Yes",
         false,
         {Button::Yes},
         {"Do you want to save your changes?", "Please post or cancel the current request record before closing."},
         false,
         true},
        {"raw HTML kept",
         true,
         {Button::Cancel},
         {"You must change out of HTML Raw Mode to save. Change to HTML mode?"},
         false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->show();
        THTMLEditor_VCL &editor = openAndType("Boiler", QStringLiteral(" Burner cleaned."));
        if (c.rawMode) {
            messages.answers = {Button::Yes};
            editor.cbEditRawHTML->setChecked(true);
        }
        messages.shown.clear();
        messages.answers = c.answers;
        window->btnExit->trigger();
        EXPECT_EQ(messages.texts(), c.asked);
        EXPECT_EQ(window->isVisible(), !c.programEnds);
        EXPECT_EQ(editor.isVisible(), !c.programEnds && !c.notesHandedBack);
        EXPECT_EQ(requests().fieldByName(QStringLiteral("ServiceNotes")).asString().contains("Burner cleaned."),
                  c.notesHandedBack);
        EXPECT_EQ(storedNotes("Boiler"), "<p>Boiler notes</p>");
        if (requests().isEditing())
            requests().cancel();
        if (editor.isVisible()) {
            editor.cbEditRawHTML->setChecked(false);
            editor.HtmlEditor1->setModified(false);
            editor.hide();
        }
    }
}

}  // namespace
}  // namespace omtest
