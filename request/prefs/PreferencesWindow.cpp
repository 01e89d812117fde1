/*
 * Shows the user's theme, font and closing choices and carries them between the controls, AppInfo
 * and the main window. FormShow copies AppInfo into the controls, Default changes the controls
 * alone, and Apply copies them back to AppInfo and sends the fonts to the host. Theme picks and
 * the "Use Themes" box go straight to the host through SetSkin. Closing by whatever route ends in
 * closeOnce, which stores AppInfo a single time and clears the global pointer, so that
 * ShowAppSettings builds a fresh window next time.
 */
#include "request/prefs/PreferencesWindow.h"

#include "request/data/RequestDataModule.h"
#include "request/prefs/PreferenceFont.h"
#include "request/prefs/RequestThemes.h"
#include "request/prefs/StoredLayouts.h"
#include "request/prefs/UserPreferences.h"

#include "common/forms/AppInfo.h"
#include "common/forms/WindowLayouts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfrmAppSettings> frmAppSettings;

namespace {

const QString kPlainLook = QStringLiteral("Windows");
const QString kDefaultTheme = QStringLiteral("TheAsphaltWorld");
const QString kDefaultFont = QStringLiteral("Tahoma");
constexpr int kDefaultFontSize = 8;

template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFontComboBox *fontPicker(QWidget *parent, const char *name)
{
    auto *box = named(new QFontComboBox(parent), name);
    box->setFontFilters(QFontComboBox::AllFonts);
    // Editable so that setEditText can show a family missing from the list, and currentText gives
    // that name back.
    box->setEditable(true);
    return box;
}

QSpinBox *sizePicker(QWidget *parent, const char *name)
{
    auto *box = named(new QSpinBox(parent), name);
    // Values outside the range are clamped: a stored size of 12 shows as 10, and Apply then writes
    // 10 to AppInfo.
    box->setRange(7, 10);
    box->setValue(kDefaultFontSize);
    return box;
}

}  // namespace

// The base class is initialised before FHost, so the host is still there to name the parent when
// it is asked, and is moved afterwards. A null host is allowed: the window then has no parent and
// the calls to the host are skipped.
TfrmAppSettings::TfrmAppSettings(std::unique_ptr<AppSettingsHost> host)
    : QDialog(host ? host->mainWindow() : nullptr), FHost(std::move(host))
{
    setObjectName(QStringLiteral("frmAppSettings"));
    setWindowTitle(QStringLiteral("Application Preferences"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    gbTheme = named(new QGroupBox(QStringLiteral("Appearance"), this), "gbTheme");
    cbThemes = named(new QCheckBox(QStringLiteral("Use Themes"), gbTheme), "cbThemes");
    // Ticked before the signals are connected, so building the window does not call SetSkin.
    cbThemes->setChecked(true);
    editTheme = named(new QLineEdit(gbTheme), "editTheme");
    editTheme->setReadOnly(true);
    editThemeButton = named(new QToolButton(gbTheme), "editThemeButton");
    editThemeButton->setText(QStringLiteral("…"));
    g1 = named(new QMenu(this), "g1");
    for (const QString &theme : AvailableThemes())
        g1->addAction(theme);
    auto *themeRow = new QHBoxLayout;
    themeRow->addWidget(editTheme, 1);
    themeRow->addWidget(editThemeButton);
    auto *themeBox = new QFormLayout(gbTheme);
    themeBox->addRow(cbThemes);
    themeBox->addRow(new QLabel(QStringLiteral("Application Theme"), gbTheme), themeRow);

    gbOther = named(new QGroupBox(QStringLiteral("Settings"), this), "gbOther");
    editFont = fontPicker(gbOther, "editFont");
    editSize = sizePicker(gbOther, "editSize");
    editGridFont = fontPicker(gbOther, "editGridFont");
    editGridSize = sizePicker(gbOther, "editGridSize");
    cbPromptClose = named(new QCheckBox(QStringLiteral("Prompt Before Closing Application"), gbOther), "cbPromptClose");
    cbPromptClose->setChecked(true);
    auto *other = new QFormLayout(gbOther);
    other->addRow(QStringLiteral("Forms Font Name"), editFont);
    other->addRow(QStringLiteral("Forms Font Size"), editSize);
    other->addRow(QStringLiteral("Grid Font Name"), editGridFont);
    other->addRow(QStringLiteral("Grid Font Size"), editGridSize);
    other->addRow(cbPromptClose);

    btnDefault = named(new QPushButton(QStringLiteral("Default"), this), "btnDefault");
    btnApply = named(new QPushButton(QStringLiteral("Apply"), this), "btnApply");
    btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);

    auto *top = new QVBoxLayout(this);
    top->addWidget(gbTheme);
    top->addWidget(gbOther);
    top->addLayout(buttons);
    // The window follows its layout's preferred size, so it resizes itself when btnDefaultClick or
    // btnApplyClick changes its font.
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbThemes, &QCheckBox::toggled, this, &TfrmAppSettings::cbThemesPropertiesEditValueChanged);
    connect(editThemeButton, &QToolButton::clicked, this, &TfrmAppSettings::editThemePropertiesButtonClick);
    connect(g1, &QMenu::triggered, this, [this](QAction *theme) {
        if (FHost)
            FHost->SetSkin(theme->text());
    });
    connect(btnDefault, &QPushButton::clicked, this, &TfrmAppSettings::btnDefaultClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmAppSettings::btnApplyClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmAppSettings::btnCloseClick);
    connect(this, &QDialog::finished, this, &TfrmAppSettings::closeOnce);

    // Must come last, since restoring the layout works on the finished window.
    FormCreate();
}

TfrmAppSettings::~TfrmAppSettings() = default;

void TfrmAppSettings::FormCreate()
{
    StoredWindowLayouts().restoreDialog(this, AppInfo);
}

void TfrmAppSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window also sends a show event, a spontaneous one; reading AppInfo
    // again then would overwrite choices not yet applied.
    if (!event->spontaneous())
        FormShow();
}

void TfrmAppSettings::FormShow()
{
    editTheme->setText(AppInfo.AppStyle);
    cbPromptClose->setChecked(AppInfo.PromptClose != 0);
    editFont->setEditText(AppInfo.FormFont);
    editSize->setValue(AppInfo.FormFontSize);
    editGridFont->setEditText(AppInfo.GridFont);
    editGridSize->setValue(AppInfo.GridFontSize);
}

// Themes are refused just when the defaults query is open and its field holds exactly "N". Without
// a data module, a query or an open one they are allowed.
bool TfrmAppSettings::themesRefused() const
{
    omdata::Query *defaults = DataModule1 ? DataModule1->sqlDefaults : nullptr;
    return defaults && defaults->active() &&
           defaults->fieldByName(QStringLiteral("AllowThemes")).asString() == QLatin1String("N");
}

QFont TfrmAppSettings::formsFont() const
{
    return PreferenceFont(editFont->currentText(), editSize->value());
}

void TfrmAppSettings::cbThemesPropertiesEditValueChanged()
{
    // The refusal puts the plain look into the box before SetSkin reads it below, so ticked or
    // not, the result is the plain look.
    if (themesRefused()) {
        editTheme->setEnabled(false);
        editTheme->setText(kPlainLook);
    } else {
        editTheme->setEnabled(cbThemes->isChecked());
    }
    editThemeButton->setEnabled(editTheme->isEnabled());
    // Unticking "Use Themes" shows the plain look at once; the theme name
    // stays in the box for ticking it again.
    if (FHost)
        FHost->SetSkin(cbThemes->isChecked() ? editTheme->text() : kPlainLook);
}

void TfrmAppSettings::editThemePropertiesButtonClick()
{
    // exec returns after the menu has closed and the triggered handler has set the theme. Asking
    // the host for the name also gives the right text when the menu is dismissed without a pick.
    g1->exec(QCursor::pos());
    if (FHost)
        editTheme->setText(FHost->SkinName());
}

void TfrmAppSettings::btnDefaultClick()
{
    const bool refused = themesRefused();
    {
        // Unblocked, the toggled handler would call SetSkin with the old theme name, which is
        // replaced just below. The enabled states it would have set are therefore set here by
        // hand.
        const QSignalBlocker block(cbThemes);
        cbThemes->setChecked(!refused);
    }
    editTheme->setText(refused ? kPlainLook : kDefaultTheme);
    editTheme->setEnabled(!refused);
    editThemeButton->setEnabled(!refused);
    cbPromptClose->setChecked(true);
    editFont->setEditText(kDefaultFont);
    editSize->setValue(kDefaultFontSize);
    editGridFont->setEditText(kDefaultFont);
    editGridSize->setValue(kDefaultFontSize);
    // Previews the default font on this window alone; AppInfo and the main window keep theirs
    // until Apply.
    setFont(formsFont());
}

void TfrmAppSettings::btnApplyClick()
{
    AppInfo.AppStyle = editTheme->text();
    AppInfo.PromptClose = cbPromptClose->isChecked() ? 1 : 0;
    AppInfo.Rap = 0;
    AppInfo.FormFont = editFont->currentText();
    AppInfo.FormFontSize = editSize->value();
    AppInfo.GridFont = editGridFont->currentText();
    AppInfo.GridFontSize = editGridSize->value();
    // Overrides the name copied above: with the box unticked the theme name may still stand in
    // editTheme, but AppStyle becomes "Windows".
    if (!cbThemes->isChecked())
        AppInfo.AppStyle = kPlainLook;
    if (FHost)
        FHost->SetupSpellChecking();
    const QFont font = formsFont();
    if (FHost && FHost->mainWindow())
        FHost->mainWindow()->setFont(font);
    setFont(font);
    // Reads the grid font from AppInfo, so it has to follow the assignments above.
    if (FHost)
        FHost->SetGridFont(PreferenceFont(AppInfo.GridFont, AppInfo.GridFontSize));
    StoredWindowLayouts().saveDialog(this, AppInfo);
}

void TfrmAppSettings::btnCloseClick()
{
    close();
}

// Stores AppInfo, not the controls, so edits made after the last Apply are not taken over. Without
// a data module the preferences are not stored, but the layout still is.
void TfrmAppSettings::FormClose()
{
    if (DataModule1)
        SaveUserPreferences(AppInfo, *DataModule1->sqlOQUserDef);
    StoredWindowLayouts().saveDialog(this, AppInfo);
    // Deletion follows later than closing; clearing the pointer now keeps ShowAppSettings from
    // reusing the closed window.
    if (frmAppSettings == this)
        frmAppSettings = nullptr;
}

void TfrmAppSettings::closeOnce()
{
    // The title bar's close button arrives twice, from closeEvent and then from finished, while
    // Esc arrives through finished alone. The flag is set before the work, so a repeated call does
    // nothing.
    if (!FClosed) {
        FClosed = true;
        FormClose();
    }
}

void TfrmAppSettings::closeEvent(QCloseEvent *event)
{
    // Runs before the base class hides the window, so the layout is saved while it is still
    // visible.
    closeOnce();
    QDialog::closeEvent(event);
}

TfrmAppSettings *ShowAppSettings(std::unique_ptr<AppSettingsHost> host)
{
    // If a window is already open it keeps its own host, and the one passed in is destroyed on
    // return. Showing a visible window sends no new show event, so its unapplied choices stay.
    if (!frmAppSettings)
        frmAppSettings = new TfrmAppSettings(std::move(host));
    frmAppSettings->show();
    frmAppSettings->raise();
    return frmAppSettings;
}
