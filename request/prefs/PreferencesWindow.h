#pragma once
// "Application Preferences": the requester's theme, the fonts of windows and
// grids and whether the program asks before it closes. The choices go into
// AppInfo on "Apply" (a theme change shows at once) and are stored for the
// requester when the window closes. Modeless, on top of the main window.
#include "request/prefs/PreferencesHost.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

class TfrmAppSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAppSettings(std::unique_ptr<AppSettingsHost> host);
    ~TfrmAppSettings() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void cbThemesPropertiesEditValueChanged();
    void editThemePropertiesButtonClick();
    void btnDefaultClick();
    void btnApplyClick();
    void btnCloseClick();

    QGroupBox *gbTheme;
    QCheckBox *cbThemes;
    QLineEdit *editTheme;
    QToolButton *editThemeButton;
    QGroupBox *gbOther;
    QFontComboBox *editFont;
    QFontComboBox *editGridFont;
    QSpinBox *editSize;
    QSpinBox *editGridSize;
    QCheckBox *cbPromptClose;
    QPushButton *btnDefault;
    QPushButton *btnApply;
    QPushButton *btnClose;
    QMenu *g1;  // the theme gallery

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool themesRefused() const;
    // Stores the preferences and the layout once, however the window closes.
    void closeOnce();
    QFont formsFont() const;

    std::unique_ptr<AppSettingsHost> FHost;
    bool FClosed = false;
};

extern QPointer<TfrmAppSettings> frmAppSettings;

// Creates the window when there is none (centred on the host's main window)
// and shows it modeless.
TfrmAppSettings *ShowAppSettings(std::unique_ptr<AppSettingsHost> host);
