// What the start-up, the close and the main window's menus set in motion:
// the Defaults flags, the lookups of the requester's sites, the stored
// window layout, the theme, the status actions on the grid's row and the
// mail test.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omNamedRows.h"

#include "request/data/RequestDataModule.h"
#include "request/mail/SmtpTestWindow.h"
#include "request/mainwindow/MainWindowLookups.h"
#include "request/mainwindow/RequestDefaults.h"
#include "request/mainwindow/SelectRequesterDialog.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include "platform/data/omQuery.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

using omui::Button;

namespace omtest {
namespace {

// Drives a request window over a database whose rows the tests insert themselves, and checks the
// result both in the widgets and in the tables. Each test puts its rows and Defaults in place
// first and then calls start(), because what it checks is what the window makes of them while
// opening. DataModule1, AppInfo and GlobalRecord are globals shared by the window and the tests,
// so a check can read a query or a setting without going through a widget. The helper here walks a
// query from its first record to its end and sorts the values, so expected lists are written in
// sorted order and the query is left at its end.
QStringList column(omdata::Query &q, const char *name)
{
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values << q.fieldByName(QLatin1String(name)).asString();
    values.sort();
    return values;
}

// Adds units and cost centers of several sites and statuses to what WindowTest sets up, so that a
// lookup which filters wrongly shows a name too many or too few. The base SetUp has to run first,
// since the inserts need its database.
class WiringTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        exec("insert into Units (Name, Unit, Site, Status, RequestAvailable) values "
             "('Pump S', 'P1', 'South', 'A', 'Y'), ('Fan E', 'F1', 'East', 'A', 'Y'), "
             "('Gate All', 'G1', '<All>', 'A', 'Y'), ('Old Boiler', 'B0', 'North', 'I', 'Y'), "
             "('Scrapped', 'S0', 'North', 'Z', 'Y')");
        // The site limit is written once bare and once with a closing tilde; the tests expect both
        // forms to match their site.
        exec("insert into CostCenters (Code, SiteLimitCostCenter) values ('CC-N', 'North'), ('CC-S', 'South~')");
    }

    // Takes a pointer to member and looks it up in DataModule1 at the time of the call, so
    // DataModule1 must be set by then and the reference belongs to the module current at that
    // moment.
    omdata::Query &dm(omdata::Query *TDataModule1::*query) { return *(DataModule1->*query); }
    // Filters by form and name but not by employee, so it gives a clear answer only while a single
    // employee has stored layouts.
    QString storedLayout(const char *name)
    {
        return scalar(QStringLiteral("select Definition from EmployeeDefs where Form='frmOpen' and Name='%1'")
                          .arg(QLatin1String(name)))
            .toString();
    }
};

// One start of the window: the settings to write and what must follow from them. The defaults text
// is pasted as it stands behind "set" in an SQL update, and the units must be listed in sorted
// order because column() sorts.
struct StartUpDefaultsRow {
    const char *name;
    const char *defaults;
    QStringList units;
    bool viewAll;
    QString memoFont;
    int memoSize;
};

class StartUpDefaultsTest : public WiringTest, public ::testing::WithParamInterface<StartUpDefaultsRow> {};

TEST_P(StartUpDefaultsTest, TakesTheDefaultsAndOpensTheLookupsOfTheRequestersSites)
{
    const StartUpDefaultsRow &c = GetParam();
    // There is no where clause, so the settings go into every row of Defaults. They have to be
    // there before start().
    exec(QStringLiteral("update Defaults set ") + QLatin1String(c.defaults));
    start();
    EXPECT_EQ(column(dm(&TDataModule1::sqlUnits), "Name"), c.units);
    EXPECT_EQ(window->btnViewAll->isVisible(), c.viewAll);
    EXPECT_EQ(AppInfo.MemoFont, c.memoFont);
    EXPECT_EQ(AppInfo.MemoFontSize, c.memoSize);
    EXPECT_TRUE(dm(&TDataModule1::sqlServices).active());
    // CC-S is limited to South and must stay out for a requester whose site is North.
    EXPECT_EQ(column(dm(&TDataModule1::sqlCostCenters), "Code"), QStringList{"CC-N"});
    EXPECT_TRUE(dm(&TDataModule1::sqlRequesters).active());
}

INSTANTIATE_TEST_SUITE_P(
    WiringTest, StartUpDefaultsTest,
    ::testing::Values(
        StartUpDefaultsRow{"active units, fonts given",
                           "ReqIncludeInactive='N', ReqAllowViewAll='N', MemoFontName='Arial', MemoFontSize=12",
                           {"Boiler 1", "Gate All", "Scrapped"},
                           false,
                           "Arial",
                           12},
        StartUpDefaultsRow{"inactive units too, fonts left empty",
                           "ReqIncludeInactive='Y', ReqAllowViewAll='Y', MemoFontName=null, MemoFontSize=0",
                           {"Boiler 1", "Gate All", "Old Boiler"},
                           true,
                           "Tahoma",
                           9}),
    RowName());

TEST_F(WiringTest, ChangingTheRequesterReopensTheLookupsForTheNewSites)
{
    start();
    ASSERT_EQ(window->vSite, "North");
    // The answer has to be in place before the click, which opens the dialog and hands it to this
    // function. If no requester matched, value(0) would give a null item and the check of the name
    // below would fail.
    SetRequesterDialogAnswer([](TfrmRequesters &d) {
        d.editRequester->setCurrentItem(d.editRequester->findItems("Bob Jones", Qt::MatchExactly).value(0));
        d.btnProceedClick();
    });
    window->btnChangeRequesterClick();
    ASSERT_EQ(GlobalRecord.UserFullName, "Bob Jones");
    // Pump S is in South and Fan E in East, so both sites count for this requester, while the
    // North units of the first one are gone.
    EXPECT_EQ(column(dm(&TDataModule1::sqlUnits), "Name"), (QStringList{"Fan E", "Gate All", "Pump S"}));
    EXPECT_EQ(column(dm(&TDataModule1::sqlCostCenters), "Code"), QStringList{"CC-S"});
}

TEST_F(WiringTest, DetailBoxesListTheLookupsOfTheRequestersSites)
{
    // Each code type gets a row limited to South, which must not be listed. 'Low' has the tilde
    // form of North and must be.
    exec("insert into Codes (CodeType, Code, SiteLimitCodes) values ('Priority - Requests', 'Urgent', 'South'), "
         "('Priority - Requests', 'Low', 'North~'), ('Reference - Work Orders', 'Yard', 'South')");
    exec(QStringLiteral(
             "insert into Requests (Requester, DateRequested, UnitName, Status, Site) values ('Ann Smith', '%1', "
             "'Boiler 1', 'Drafts', 'North')")
             .arg(clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
    start();
    window->RunSearch("All");  // the detail page shows a request
    // Opens and closes the list before counting, because the items are wanted as they are after
    // the box has been opened. Sorting makes the comparison independent of the order of the
    // lookup.
    const auto listed = [](QComboBox *box) {
        box->showPopup();
        box->hidePopup();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        items.sort();
        return items;
    };
    EXPECT_EQ(listed(window->editUnit), (QStringList{"Boiler 1", "Gate All", "Scrapped"}));
    EXPECT_EQ(listed(window->editCostCenter), QStringList{"CC-N"});
    EXPECT_EQ(listed(window->editPriority), (QStringList{"High", "Low"}));
    // Both code boxes set the code type of the data module when opened, and it stays at that of
    // the last one opened. That is why each check directly follows its box.
    EXPECT_EQ(DataModule1->CodeType(), "Priority - Requests");
    EXPECT_EQ(listed(window->editReference), QStringList{"Normal"});
    EXPECT_EQ(DataModule1->CodeType(), "Reference - Work Orders");
    EXPECT_EQ(listed(window->editRequestor), (QStringList{"Ann Smith"}));
    EXPECT_EQ(DataModule1->sqlRequests->state(), omdata::DataSetState::Browse) << "listing edits nothing";
}

TEST_F(WiringTest, ChoosingAUnitGivesTheRequestItsNumberSiteAndCostCenter)
{
    exec("update Units set Location='Boiler House' where Name='Boiler 1'");
    start();
    omdata::Query &requests = dm(&TDataModule1::sqlRequests);
    // The new record puts the query into insert state, so the choices below have fields to write
    // to.
    ASSERT_TRUE(requests.append());
    QComboBox *unit = window->editUnit;
    // Opening the list once makes sure it holds the units before findText looks for one.
    unit->showPopup();
    unit->hidePopup();
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand. A failed ASSERT leaves just the lambda, and the test goes on.
    const auto choose = [unit](const char *name) {
        const int index = unit->findText(QLatin1String(name));
        ASSERT_GE(index, 0) << name;
        unit->setCurrentIndex(index);
        emit unit->activated(index);
    };
    const auto field = [&requests](const char *name) { return requests.fieldByName(QLatin1String(name)).asString(); };

    // Gate All was inserted without a cost center, so the field is still empty when Boiler 1 is
    // chosen next and can take CC1 from it.
    choose("Gate All");
    EXPECT_EQ(field("Site"), "<All>");
    EXPECT_EQ(field("CostCenter"), "");
    choose("Boiler 1");
    EXPECT_EQ(requests.fieldByName("UnitNumber").asInteger(),
              scalar("select RecordNumber from Units where Name='Boiler 1'").toInt());
    EXPECT_EQ(field("UnitName"), "Boiler 1");
    EXPECT_EQ(field("Site"), "North");
    EXPECT_EQ(field("Location"), "Boiler House");
    EXPECT_EQ(field("CostCenter"), "CC1");

    // Choosing the same unit again would put CC1 back if the cost center were copied without a
    // look at the field.
    requests.fieldByName("CostCenter").setValue(QStringLiteral("MINE"));
    choose("Boiler 1");
    EXPECT_EQ(field("CostCenter"), "MINE") << "a cost center already given stays";
}

TEST_F(WiringTest, WindowLayoutIsRestoredAtStartAndSavedOnClose)
{
    // A stored layout is one text of Key=value pairs parted by CR LF. Maximized=0 lets the stored
    // width and height show in the window's size.
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values "
         "('OrvaneRequest', 'frmOpen', 'Form', 1, 'Maximized=0\r\nTop=40\r\nLeft=30\r\nHeight=555\r\nWidth=777')");
    start();
    EXPECT_EQ(window->size(), QSize(777, 555));

    window->resize(820, 610);
    window->FormClose();
    const QString stored = storedLayout("Form");
    EXPECT_TRUE(stored.contains("Height=610")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Width=820")) << stored.toStdString();
    EXPECT_FALSE(storedLayout("View1").isEmpty()) << "the request grid's layout is stored too";
    // A row for this form already existed, so closing must update it; a second insert would give 2
    // here.
    EXPECT_EQ(scalar("select count(*) from EmployeeDefs where Form='frmOpen' and Name='Form'").toInt(), 1);

    restart();
    EXPECT_EQ(window->size(), QSize(820, 610));
}

TEST_F(WiringTest, MenusAndToolBarKeepTheirSizeAfterARestart)
{
    start();
    // The lambda captures this and not the widgets, so after restart() it reads the fonts of the
    // new window.
    const auto sizes = [this] {
        return QList<qreal>{window->menuBar()->font().pointSizeF(), named<QToolBar>("barMain")->font().pointSizeF(),
                            window->View1->font().pointSizeF()};
    };
    const QList<qreal> first = sizes();  // no stored window yet: the designed font
    window->FormClose();                 // stores the window and the default preferences
    // This start finds stored preferences where the first found none. A font size that was scaled
    // on saving or on loading would show up as a difference.
    restart();
    EXPECT_EQ(sizes(), first);
}

TEST_F(WiringTest, StatusBarPanelsShareTheWidthWithoutOverlapping)
{
    // The name is set before start() and is long enough to compete with the other panels for the
    // width.
    GlobalRecord.DBServerName = QStringLiteral("a-rather-long-server-name.example.com");
    start();
    window->show();
    for (const int width : {1400, 760}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        // Resizing only posts layout events. Sending them and activating the layout brings the
        // panel geometries up to date before they are read.
        QCoreApplication::sendPostedEvents();
        window->StatusBar1->layout()->activate();
        // If the panels demanded their full text width as a minimum, the window could not shrink
        // to 760.
        EXPECT_EQ(window->width(), width) << "the status bar does not hold the window wide";
        const QRect bar = window->StatusBar1->rect();
        for (size_t i = 0; i < window->StatusPanels.size(); ++i) {
            const QRect panel = window->StatusPanels[i]->geometry();
            EXPECT_TRUE(bar.contains(panel)) << i;
            if (i > 0) {
                // QRect::right() is left + width - 1: a panel 100 wide at 0 ends at 99, and its
                // neighbour may begin at 100.
                EXPECT_LE(window->StatusPanels[i - 1]->geometry().right(), panel.left()) << i;
            }
        }
    }
}

TEST_F(WiringTest, ThemeOfThePreferencesIsAppliedAndTheMenuChangesIt)
{
    // The preferences live in the same table as the window layouts, told apart by the form 'NA'
    // and the application's name.
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values "
         "('OrvaneRequest', 'NA', 'OrvaneRequest', 1, 'AppStyle=Blue\r\n')");
    start();
    EXPECT_EQ(window->StatusPanels[4]->text(), "Theme: Blue");
    auto *menu = named<QMenu>("dxSkinChooserGalleryItem1");
    ASSERT_NE(menu, nullptr);
    QAction *chosen = nullptr;
    for (QAction *a : menu->actions()) {
        // Exactly the entry whose text is the current theme may be ticked.
        EXPECT_EQ(a->isChecked(), a->text() == "Blue") << a->text().toStdString();
        if (a->text() == "KRN_Yellow_On_Black")
            chosen = a;
    }
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    EXPECT_EQ(window->StatusPanels[4]->text(), "Theme: KRN_Yellow_On_Black");
    EXPECT_EQ(AppInfo.AppStyle, "KRN_Yellow_On_Black");
    // A theme set without the menu must reach the status panel as well.
    SetSkin(*window, QStringLiteral("Windows"));
    EXPECT_EQ(window->StatusPanels[4]->text(), "Theme: Windows");
}

TEST_F(WiringTest, StatusMenusActOnTheGridsRow)
{
    const QString today = clock.time.date().toString("yyyy-MM-dd");
    // The two requests have the same status and flags, so an action that hits the wrong row shows
    // in the other one. Both %1 places are filled by the single arg call.
    exec(
        QStringLiteral("insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Service, Status, Site, "
                       "ReviewerChanged, RequesterChanged) values "
                       "(1, 'Ann Smith', '%1 08:00:00.000', 'Boiler 1', 'Repair', 'Submitted', 'North', 1, 0), "
                       "(2, 'Ann Smith', '%1 09:00:00.000', 'Gate All', 'Repair', 'Submitted', 'North', 1, 0)")
            .arg(today));
    start();
    omdata::Query &requests = dm(&TDataModule1::sqlRequests);
    ASSERT_EQ(requests.recordCount(), 2);
    // Row 1 is the second row. Moving the grid's current cell must move the query along, since the
    // actions work on the query's record.
    window->View1->setCurrentIndex(window->View1->model()->index(1, 1));
    ASSERT_EQ(requests.fieldByName("RecordNumber").asInteger(), 2);

    auto *menu = named<QMenu>("menuPopup");
    ASSERT_NE(menu, nullptr);
    window->findChild<QAction *>("dxBarButton9")->trigger();
    EXPECT_EQ(scalar("select ReviewerChanged from Requests where RecordNumber=2").toInt(), 0);
    EXPECT_EQ(scalar("select ReviewerChanged from Requests where RecordNumber=1").toInt(), 1);

    // Canceling asks for confirmation, so the answer is queued before the action is triggered.
    messages.answers = {Button::Yes};
    window->findChild<QAction *>("dxBarButton4")->trigger();
    EXPECT_EQ(scalar("select Status from Requests where RecordNumber=2").toString(), "Canceled");
    EXPECT_EQ(scalar("select Status from Requests where RecordNumber=1").toString(), "Submitted");
}

TEST_F(WiringTest, EmailTestOpensTheTestWindowFilledFromTheDefaults)
{
    // The sender address is left empty on purpose; the test window then shows the login in its
    // place.
    exec("update Defaults set EmailServer='mail.example.com', EmailPort='587', EmailLogin='desk@example.com', "
         "EmailFrom=''");
    start();
    auto *gridMenu = named<QMenu>("menuPopup");
    ASSERT_NE(gridMenu, nullptr);
    EXPECT_TRUE(gridMenu->actions().contains(window->btnEmailOptions->menuAction()));
    window->btnEmailTest->trigger();
    ASSERT_TRUE(frmSMTPTest);
    EXPECT_TRUE(frmSMTPTest->isVisible());
    EXPECT_FALSE(frmSMTPTest->isModal());
    EXPECT_EQ(frmSMTPTest->eSMTPServer->text(), "mail.example.com");
    EXPECT_EQ(frmSMTPTest->eMailFrom->text(), "desk@example.com");
    // The window is not modal and is still open after trigger() returns, so the test deletes it
    // itself.
    delete frmSMTPTest.data();
}

// Closing the unit list calls back into the window. While the window is being destroyed its child
// widgets go too, and a list closing then must not call into an object whose derived part is
// already gone.
TEST_F(WiringTest, UnitListClosingReachesNoWindowOnItsWayOut)
{
    start();
    window->show();
    window->showDetailPage();
    auto *unit = named<UnitLookupCombo>("editUnit");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->onCloseUp);
    QObject *shown = window;
    QStringList reached;
    // The capture copies the old callback before the assignment replaces it, so the wrapper can
    // still pass the call on.
    unit->onCloseUp = [&reached, shown, closeUp = unit->onCloseUp] {
        // Once the destructor of TfrmOpen has run, the object counts as its base class and the
        // cast gives null. This tells a live window from its remains.
        const bool whole = qobject_cast<TfrmOpen *>(shown) != nullptr;
        reached << (whole ? QStringLiteral("window") : QStringLiteral("remains of the window"));
        if (whole)
            closeUp();
    };
    unit->hidePopup();
    EXPECT_EQ(reached, QStringList{QStringLiteral("window")});
    delete window;
    // The window is deleted already, so the fixture must not keep the pointer.
    window = nullptr;
    // The list is unchanged: deleting the window made no further call.
    EXPECT_EQ(reached, QStringList{QStringLiteral("window")});
}

}  // namespace
}  // namespace omtest
