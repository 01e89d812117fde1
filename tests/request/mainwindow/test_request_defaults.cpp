// The Defaults row's request flags, the unit and service lookups of the
// requester's sites, and the theme.
#include "tests/support/request/omRequestFixture.h"

#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/RequestDefaults.h"
#include "request/prefs/RequestThemes.h"

#include "common/forms/AppInfo.h"

#include "platform/data/omQuery.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStyle>

namespace omtest {
namespace {

// Gives each test a main window over the fixture's data module, on which SetDefaultValues(),
// SetupTables() and SetSkin() are called directly. They also write to the global AppInfo and the
// application's palette, so the tests set the values they depend on first.
class RequestDefaultsTest : public DataModuleTest {
public:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        window = new TfrmOpen;
    }
    void TearDown() override
    {
        // Deleted before the base class takes down the data module that the window works with.
        delete window;
        // The palette belongs to the whole application, so a theme set by one test would otherwise
        // colour the next.
        ApplyStandardLook();
        DataModuleTest::TearDown();
    }

    // Lists the names in the order of the query, so comparing them checks the sorting too. The
    // query is left at its end.
    QStringList unitNames()
    {
        omdata::Query &units = *dm->sqlUnits;
        QStringList names;
        for (units.first(); !units.eof(); units.next())
            names << units.fieldByName(QStringLiteral("Name")).asString();
        return names;
    }

    TfrmOpen *window = nullptr;
};

// Applies the Defaults row twice with opposite flags, which shows that a second call also
// withdraws what the first one granted.
TEST_F(RequestDefaultsTest, FlagsOfTheDefaultsRowRuleTheWindow)
{
    exec(QStringLiteral(
        "update Defaults set RequestsRequireUnit='Y', RequestsRequireService='N', ReqIncludeInactive='y', "
        "ReqAllowViewAll='Y', AllowThemes='N', MemoFontName='', MemoFontSize=0, MgmtOfChangeReq='Y'"));
    // Set to the opposite of the expected result, so the check below proves that the call resets
    // it even though viewing all is allowed.
    window->vViewingAll = true;
    // Themes are refused in this row, so "Blue" has to give way to "Windows". In the second round
    // they are allowed and "Blue" stays.
    AppInfo.AppStyle = QStringLiteral("Blue");
    EXPECT_TRUE(SetDefaultValues(*window));
    EXPECT_TRUE(window->vRequireUnit);
    EXPECT_FALSE(window->vRequireService);
    EXPECT_FALSE(window->vIncludeInactive) << "only an exact \"Y\" counts";
    EXPECT_TRUE(window->vAllowViewAll);
    EXPECT_FALSE(window->vViewingAll);
    EXPECT_TRUE(window->btnViewAll->isVisible());
    EXPECT_EQ(AppInfo.AppStyle, QStringLiteral("Windows"));
    EXPECT_EQ(AppInfo.MemoFont, QStringLiteral("Tahoma"));
    // The stored size 0 counts as not set and becomes 9.
    EXPECT_EQ(AppInfo.MemoFontSize, 9);
    EXPECT_EQ(AppInfo.MgmtOfChangeReqEnabled, QStringLiteral("Y"));
    EXPECT_FALSE(dm->sql1->active());

    exec(QStringLiteral(
        "update Defaults set ReqAllowViewAll='N', AllowThemes='Y', MemoFontName='Arial', MemoFontSize=12, "
        "MgmtOfChangeReq=null"));
    AppInfo.AppStyle = QStringLiteral("Blue");
    SetDefaultValues(*window);
    EXPECT_FALSE(window->btnViewAll->isVisible());
    EXPECT_EQ(AppInfo.AppStyle, QStringLiteral("Blue"));
    EXPECT_EQ(AppInfo.MemoFont, QStringLiteral("Arial"));
    EXPECT_EQ(AppInfo.MemoFontSize, 12);
    // A null flag reads as "N".
    EXPECT_EQ(AppInfo.MgmtOfChangeReqEnabled, QStringLiteral("N"));
}

TEST_F(RequestDefaultsTest, UnitLookupOffersTheRequestersSites)
{
    // Most units stand for one rule: D belongs to every site, E and F differ by Status, G is not
    // available for requests, and H has a site with a quote that must survive being put into the
    // query.
    exec(QStringLiteral(
        "insert into Units (Name, Site, Status, RequestAvailable) values "
        "('A North', 'North', 'A', 'Y'), ('B East', 'East', 'A', 'Y'), ('C South', 'South', 'A', 'Y'), "
        "('D Everywhere', '<All>', 'A', 'Y'), ('E Inactive', 'North', 'I', 'Y'), ('F Gone', 'North', 'Z', 'Y'), "
        "('G Hidden', 'North', 'A', 'N'), ('H Quote', 'O''Hare', 'A', 'Y')"));
    // Only Repair may remain. Paint is not available, and the entry in angle brackets is left out
    // although it is marked available.
    exec(QStringLiteral("insert into Services (Service, RequestsAvailable) values "
                        "('Repair', 'Y'), ('<Manage Codes>', 'Y'), ('Paint', 'N')"));
    struct Case {
        // One site or several separated by "~"; a "~" at the end adds nothing.
        const char *site;
        bool inactive;
        QStringList names;
    };
    // The flag does more than add rows. For North without it F Gone is listed and E Inactive is
    // not; with it E Inactive is listed and F Gone is not.
    const Case cases[] = {
        {"North~East~", false, {"A North", "B East", "D Everywhere", "F Gone"}},
        {"North", true, {"A North", "D Everywhere", "E Inactive"}},
        {"O'Hare", false, {"D Everywhere", "H Quote"}},
        {"<All>", false, {"A North", "B East", "C South", "D Everywhere", "F Gone", "H Quote"}},
        {"", false, {"A North", "B East", "C South", "D Everywhere", "F Gone", "H Quote"}},
    };
    // The same window and queries serve all cases, so each call has to replace the filter of the
    // one before.
    for (const Case &c : cases) {
        window->vSite = QLatin1String(c.site);
        window->vIncludeInactive = c.inactive;
        EXPECT_TRUE(SetupTables(*window));
        EXPECT_EQ(unitNames(), c.names) << c.site;
    }
    omdata::Query &services = *dm->sqlServices;
    EXPECT_EQ(services.recordCount(), 1);
    EXPECT_EQ(services.fieldByName(QStringLiteral("Service")).asString(), QStringLiteral("Repair"));
    EXPECT_TRUE(dm->sqlRequesters->active());
    EXPECT_TRUE(dm->sqlCostCenters->active());
}

TEST_F(RequestDefaultsTest, ThemeNameIsStoredAndShownWhateverApplies)
{
    dm->sqlDefaults->open();
    // Taken before any theme is set, as the measure for the plain look later on.
    const QColor plain = QApplication::palette().color(QPalette::Window);
    SetSkin(*window, QStringLiteral("KRN_Yellow_On_Black"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(AppInfo.AppStyle, QStringLiteral("KRN_Yellow_On_Black"));
    EXPECT_EQ(window->StatusPanels[4]->text(), QStringLiteral("Theme: KRN_Yellow_On_Black"));

    // An unknown name brings back the plain palette but is still shown in the status bar.
    SetSkin(*window, QStringLiteral("No Such Theme"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain);
    EXPECT_EQ(window->StatusPanels[4]->text(), QStringLiteral("Theme: No Such Theme"));

    exec(QStringLiteral("update Defaults set AllowThemes='N'"));
    // An open query keeps the rows it has read, so it is reopened to pick up the changed
    // AllowThemes.
    dm->sqlDefaults->close();
    dm->sqlDefaults->open();
    AppInfo.AppStyle = QStringLiteral("Blue");
    SetSkin(*window, QString());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), plain) << "themes refused: the plain look";
    EXPECT_EQ(AppInfo.AppStyle, QStringLiteral("Blue"));
    EXPECT_EQ(window->StatusPanels[4]->text(), QStringLiteral("Theme: Blue"));
}

}  // namespace
}  // namespace omtest
