// "Application Preferences": what the window loads, applies and stores.
#include "tests/request/prefs/PrefsFixture.h"

#include "request/prefs/PreferencesWindow.h"
#include "request/prefs/UserPreferences.h"

#include <QAction>
#include <QCheckBox>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using namespace omtest;

namespace {

// Collects what the window asks of its host. It belongs to the fixture, not to the host, because
// the host itself is handed over to the window code.
struct HostLog {
    QStringList skins;
    int spellSetups = 0;
    QFont gridFont;
};

class FakeHost final : public AppSettingsHost {
public:
    FakeHost(QWidget *window, HostLog &log) : m_window(window), m_log(log) {}
    QWidget *mainWindow() const override { return m_window; }
    // Writes the style into AppInfo as well as the log, and SkinName() reads it from there, so the
    // look in use and the style that gets stored are one and the same field.
    void SetSkin(const QString &name) override
    {
        m_log.skins << name;
        AppInfo.AppStyle = name;
    }
    QString SkinName() const override { return AppInfo.AppStyle; }
    void SetupSpellChecking() override { ++m_log.spellSetups; }
    void SetGridFont(const QFont &font) override { m_log.gridFont = font; }

private:
    QWidget *m_window;
    HostLog &m_log;
};

class AppSettingsTest : public PrefsTest {
public:
    // The fonts, sizes and theme differ from what the Default button fills in (Tahoma, 8,
    // TheAsphaltWorld), so a test can tell a value taken from the record from a default.
    void SetUp() override
    {
        PrefsTest::SetUp();
        AppInfo.AppStyle = QStringLiteral("KRN_Yellow_On_Black");
        AppInfo.PromptClose = 0;
        AppInfo.FormFont = QStringLiteral("Courier");
        AppInfo.FormFontSize = 9;
        AppInfo.GridFont = QStringLiteral("Arial");
        AppInfo.GridFontSize = 10;
        AppInfo.Rap = 1;
        dm->sqlDefaults->open();
    }
    // Both pointers are QPointers, so a window that has already been destroyed reads as null and
    // deleting it does nothing. The form goes before the main window because its host holds a
    // plain pointer to that window.
    void TearDown() override
    {
        delete form;
        delete mainWindow;
        PrefsTest::TearDown();
    }

    // Call this before show(). The query is closed and opened again so that it reads the changed
    // row instead of the one fetched in SetUp().
    void refuseThemes()
    {
        exec("update Defaults set AllowThemes='N'");
        dm->sqlDefaults->close();
        dm->sqlDefaults->open();
    }

    void show()
    {
        mainWindow = new QWidget;
        form = ShowAppSettings(std::make_unique<FakeHost>(mainWindow, log));
    }

    // The stored preference row, read back as a fresh record.
    TAppInfo storedPreferences()
    {
        // Only the employee is copied from AppInfo, so the preferences compared later cannot
        // simply be the ones still in memory.
        TAppInfo stored;
        stored.Employee = AppInfo.Employee;
        LoadUserPreferences(stored, *dm->sqlOQUserDef);
        return stored;
    }

    HostLog log;
    QPointer<QWidget> mainWindow;
    QPointer<TfrmAppSettings> form;
};

}  // namespace

TEST_F(AppSettingsTest, ShowsTheRecordAndOffersSizesFrom7To10)
{
    show();
    EXPECT_EQ(frmAppSettings, form);
    EXPECT_EQ(ShowAppSettings(nullptr), form.data());  // the open window is reused
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Application Preferences"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->editTheme->text(), QStringLiteral("KRN_Yellow_On_Black"));
    EXPECT_TRUE(form->cbThemes->isChecked());
    EXPECT_FALSE(form->cbPromptClose->isChecked());
    EXPECT_EQ(form->editFont->currentText(), QStringLiteral("Courier"));
    EXPECT_EQ(form->editSize->value(), 9);
    EXPECT_EQ(form->editGridFont->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(form->editGridSize->value(), 10);
    // The spin boxes clamp to their range instead of refusing a value: 12 becomes 10 and 3 becomes
    // 7.
    for (QSpinBox *size : {form->editSize, form->editGridSize}) {
        size->setValue(12);
        EXPECT_EQ(size->value(), 10);
        size->setValue(3);
        EXPECT_EQ(size->value(), 7);
    }
}

TEST_F(AppSettingsTest, ApplyAssignsTheControlsAndTheMainWindowFonts)
{
    show();
    form->cbPromptClose->setChecked(true);
    form->editFont->setEditText(QStringLiteral("Tahoma"));
    form->editSize->setValue(10);
    form->editGridSize->setValue(7);
    // Unticking reaches the host at once, before Apply is clicked. The log ends up with a single
    // "Windows" entry, so Apply must not set the skin a second time.
    form->cbThemes->setChecked(false);
    form->btnApply->click();

    EXPECT_EQ(AppInfo.AppStyle, QStringLiteral("Windows"));  // "Use Themes" unticked
    EXPECT_EQ(AppInfo.PromptClose, 1);
    EXPECT_EQ(AppInfo.Rap, 0);
    EXPECT_EQ(AppInfo.FormFont, QStringLiteral("Tahoma"));
    EXPECT_EQ(AppInfo.FormFontSize, 10);
    EXPECT_EQ(AppInfo.GridFontSize, 7);
    EXPECT_EQ(log.spellSetups, 1);
    // Preferred sizes count from 8, the desktop's standard size.
    const qreal standard = QGuiApplication::font().pointSizeF();
    // With a standard size of 9 points, for example, a preferred 10 gives 9 * 10 / 8 = 11.25
    // points and a grid size of 7 gives 7.875.
    EXPECT_DOUBLE_EQ(mainWindow->font().pointSizeF(), standard * 10 / 8);
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), standard * 10 / 8);
    EXPECT_EQ(log.gridFont.family(), QFont(QStringLiteral("Arial")).family());
    EXPECT_DOUBLE_EQ(log.gridFont.pointSizeF(), standard * 7 / 8);
    // Unticking showed the plain look at once; the theme stays in the box.
    EXPECT_EQ(log.skins, QStringList{"Windows"});
    EXPECT_EQ(form->editTheme->text(), QStringLiteral("KRN_Yellow_On_Black"));
    EXPECT_FALSE(form->editTheme->isEnabled());
    form->cbThemes->setChecked(true);
    EXPECT_EQ(log.skins.last(), QStringLiteral("KRN_Yellow_On_Black"));
    EXPECT_TRUE(form->editThemeButton->isEnabled());
}

TEST_F(AppSettingsTest, RefusedThemesKeepThePlainLook)
{
    refuseThemes();
    show();
    // The box may be ticked, but it has no effect here: both states leave the theme field disabled
    // and send "Windows" to the host.
    for (bool ticked : {false, true}) {
        form->cbThemes->setChecked(ticked);
        EXPECT_FALSE(form->editTheme->isEnabled());
        EXPECT_EQ(form->editTheme->text(), QStringLiteral("Windows"));
        EXPECT_EQ(log.skins.last(), QStringLiteral("Windows"));
    }
    // With themes allowed the defaults name a real theme; the refusal has to win over that as
    // well.
    form->btnDefaultClick();
    EXPECT_FALSE(form->cbThemes->isChecked());
    EXPECT_EQ(form->editTheme->text(), QStringLiteral("Windows"));
}

TEST_F(AppSettingsTest, ClosingStoresTheRecordNotTheUnappliedControls)
{
    show();
    // Fills the controls and previews the font, but leaves AppInfo alone. Without a click on
    // Apply, closing therefore stores the values from SetUp().
    form->btnDefaultClick();
    EXPECT_EQ(form->editTheme->text(), QStringLiteral("TheAsphaltWorld"));
    EXPECT_TRUE(form->cbPromptClose->isChecked());
    EXPECT_EQ(form->editGridFont->currentText(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form->editGridSize->value(), 8);
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), QGuiApplication::font().pointSizeF()) << "size 8: the standard size";
    EXPECT_TRUE(log.skins.isEmpty());  // nothing applied yet
    form->btnClose->click();
    EXPECT_TRUE(frmAppSettings.isNull());

    const TAppInfo stored = storedPreferences();
    EXPECT_EQ(stored.AppStyle, QStringLiteral("KRN_Yellow_On_Black"));
    EXPECT_EQ(stored.PromptClose, 0);
    EXPECT_EQ(stored.GridFont, QStringLiteral("Arial"));
    EXPECT_EQ(stored.FormFontSize, 9);
    // Closing also stores the window's own layout, as exactly one "Form" row next to the
    // preferences.
    EXPECT_EQ(storedRows(QStringLiteral("frmAppSettings"), QStringLiteral("Form")), 1);
}

TEST_F(AppSettingsTest, TheGalleryAppliesTheChosenThemeAndShowsItsName)
{
    show();
    ASSERT_FALSE(form->g1->actions().isEmpty());
    QAction *chosen = form->g1->actions().last();
    // Queued before the click because click() does not return until the gallery is closed. The
    // callback runs while the gallery is open, picks the last theme and closes it, which lets the
    // test go on.
    QTimer::singleShot(0, [&] {
        chosen->trigger();
        form->g1->close();
    });
    form->editThemeButton->click();
    // The theme reaches the host straight from the gallery, with no click on Apply.
    EXPECT_EQ(log.skins, QStringList{chosen->text()});
    EXPECT_EQ(form->editTheme->text(), chosen->text());
}
