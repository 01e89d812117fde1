// The main window as the host of the preferences window.
#include "tests/request/mainwindow/WindowFixture.h"

#include "request/mainwindow/MainWindowSettingsHost.h"

#include "common/forms/AppInfo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace omtest;

// Checks that the host object built by MainWindowSettingsHost passes the choices made through it
// on to the main window. The first test sets a theme, the spelling setup and a grid font through
// the host and reads the effect from the window or the callback; the second follows the check mark
// in the theme menu.
TEST_F(WindowTest, PreferencesReachTheMainWindowThemeSpellingAndRequestGrid)
{
    start();
    int spellSetups = 0;
    const auto settingsHost = MainWindowSettingsHost(*window, [&] { ++spellSetups; });
    EXPECT_EQ(settingsHost->mainWindow(), window);

    settingsHost->SetSkin(QStringLiteral("Windows"));
    EXPECT_EQ(settingsHost->SkinName(), QStringLiteral("Windows"));
    EXPECT_EQ(window->StatusPanels[4]->text(), QStringLiteral("Theme: Windows"));

    settingsHost->SetupSpellChecking();
    EXPECT_EQ(spellSetups, 1);

    QFont grid(QStringLiteral("Courier"));
    grid.setPointSize(10);
    settingsHost->SetGridFont(grid);
    EXPECT_EQ(window->View1->font().pointSize(), 10);
    // The font is for the grid alone; the window must not take its size.
    EXPECT_NE(window->font().pointSize(), 10);
}

TEST_F(WindowTest, TheThemeMenuMarksTheThemeThePreferencesChose)
{
    start();
    const auto settingsHost = MainWindowSettingsHost(*window, [] {});
    auto *menu = window->findChild<QMenu *>(QStringLiteral("dxSkinChooserGalleryItem1"));
    ASSERT_NE(menu, nullptr);
    // Joins the texts of all checked actions, so a second mark left behind would show as
    // "Blue|Windows" and fail the comparison.
    const auto marked = [menu] {
        QStringList names;
        for (const QAction *a : menu->actions())
            if (a->isChecked())
                names << a->text();
        return names.join('|').toStdString();
    };
    // Each theme in turn, as "Use Themes" and the gallery of the preferences set it.
    for (const char *theme : {"Blue", "Windows", "KRN_Yellow_On_Black"}) {
        settingsHost->SetSkin(QLatin1String(theme));
        EXPECT_EQ(marked(), theme);
    }
    settingsHost->SetSkin(QStringLiteral("No Such Theme"));
    EXPECT_EQ(marked(), "") << "no theme of the menu is in use";
}
