// The main window as the host of the preferences window.
#include "request/base/AppInfo.h"
#include "request/mainwindow/MainWindowSettingsHost.h"
#include "tests/request/mainwindow/WindowFixture.h"

#include <QLabel>

using namespace omtest;

TEST_F(WindowTest, PreferencesReachTheMainWindowThemeSpellingAndRequestGrid)
{
    start();
    int spellSetups = 0;
    const auto host = MainWindowSettingsHost(*window, [&] { ++spellSetups; });
    EXPECT_EQ(host->mainWindow(), window);

    host->SetSkin(QStringLiteral("Windows"));
    EXPECT_EQ(host->SkinName(), QStringLiteral("Windows"));
    EXPECT_EQ(window->StatusPanels[4]->text(), QStringLiteral("Theme: Windows"));

    host->SetupSpellChecking();
    EXPECT_EQ(spellSetups, 1);

    QFont grid(QStringLiteral("Courier"));
    grid.setPointSize(10);
    host->SetGridFont(grid);
    EXPECT_EQ(window->View1->font().pointSize(), 10);
    EXPECT_NE(window->font().pointSize(), 10);
}
