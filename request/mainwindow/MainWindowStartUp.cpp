// The request client's start-up, which runs while the main window is
// created, the first showing of the window, closing it, and the handler of
// every error no one else caught.
#include "reports/manager/RBuilderWindow.h"
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/RequestApplication.h"
#include "request/mainwindow/RequestDefaults.h"
#include "request/mainwindow/SplashWindow.h"
#include "request/notes/NotesEditorWindow.h"
#include "request/prefs/RequestThemes.h"
#include "request/prefs/StoredLayouts.h"
#include "request/prefs/UserPreferences.h"

#include "common/forms/AppInfo.h"
#include "common/omCore.h"
#include "common/omGlobals.h"
#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"

#include "platform/sys/omClock.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omProgramEnd.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRequestStart, "om.request.start")

// ---- start-up -------------------------------------------------------------------

void StartMainWindow()
{
    // The splash goes up before the window is built, because FormCreate connects to the database
    // and runs the first search within this same call. repaint draws it at once, without waiting
    // for the event loop.
    frmSplash = new TfrmSplash;
    try {
        frmSplash->show();
        frmSplash->repaint();
        QCoreApplication::setApplicationName(ApplicationTitle);
        auto *window = new TfrmOpen;
        window->setAttribute(Qt::WA_DeleteOnClose);
        try {
            // An ordinary error in here is reported by AppException, and the start still goes on
            // to show the window, with the remaining set-up steps left undone.
            window->FormCreate();
        } catch (const omui::ProgramEnd &) {
            // A request to end the program has to leave this function; the handler below would
            // carry on to the window's first showing.
            throw;
        } catch (const std::exception &e) {
            window->AppException(e);
        }
    } catch (...) {
        delete frmSplash;
        throw;
    }
    // The window appears once the event loop runs. With frmOpen as the context, the call is
    // dropped if the window is destroyed before then.
    QTimer::singleShot(0, frmOpen, [] { frmOpen->show(); });
}

QString TfrmOpen::ErrorCheckFlagFile()
{
    // The variable replaces the whole path, file name included; unset or empty, the file is looked
    // for in the temporary folder.
    const QString setting = qEnvironmentVariable("OM_ERROR_CHECK_FILE");
    return setting.isEmpty() ? QDir::tempPath() + QStringLiteral("/ErrorCheckOQ.txt") : setting;
}

void TfrmOpen::Diagnostic(const QString &text)
{
    // Silent until StartWithSettings has found the flag file. After that each call holds up the
    // start with a message, so the last text seen tells how far it came.
    if (vErrorChecking)
        omui::showMessage(ApplicationTitle, text, omui::Icon::None);
}

void TfrmOpen::FormCreate()
{
    Initialize_OmGlobalRecord();
    StartWithSettings();
}

void TfrmOpen::StartWithSettings()
{
    // The order of the steps matters: the connection comes first, then the Defaults row, then
    // AppInfo, and last the parts of the window that read them.
    omui::showWaitCursor();
    SetAppInfoDefaults(AppInfo);
    if (auto *app = dynamic_cast<RequestApplication *>(QCoreApplication::instance()))
        app->OnException = [this](const std::exception &e) { AppException(e); };
    ApplyStandardLook();

    CreateDataModule<TDataModule1>(QCoreApplication::instance());
    AttachDataModule();
    TDataModule1 &dm = *DataModule1;
    AppInfo.ADO = dm.ADO1;
    QString connectFailure;
    try {
        // A throw and a plain refusal both end at the connected() check below, which takes its
        // explanation from connectFailure.
        DatabaseConnected(*dm.ADO1, GlobalRecord.DBConnStr, &connectFailure);
    } catch (const std::exception &e) {
        qCWarning(lcRequestStart).noquote() << "Open DoDatabaseConnect call:" << QString::fromUtf8(e.what());
        connectFailure = QString::fromUtf8(e.what());
    }
    if (!dm.ADO1->connected()) {
        // The program cannot go on; the user is told why (a refused login,
        // a server that does not answer) rather than see it vanish.
        omui::restoreCursor();
        omui::showMessage(ApplicationTitle,
                          QStringLiteral("OrvaneRequest will terminate since the database connection failed.\r\n") +
                              connectFailure,
                          omui::Icon::Error);
        omui::endProgram(0);
    }

    vErrorChecking = false;
    // Only the file's existence counts; its contents are not read.
    if (QFileInfo::exists(ErrorCheckFlagFile())) {
        vErrorChecking = true;
        Diagnostic(QStringLiteral("Error Checking is enabled."));
    }

    StatusPanels[0]->setText(QStringLiteral("Version: ") + GlobalRecord.ProgramVersion);
    StatusPanels[1]->setText(QStringLiteral("Server: ") + GlobalRecord.DBServerName + QString(8, QLatin1Char(' ')));
    StatusPanels[2]->setText(QStringLiteral("Database: ") + GlobalRecord.DBName + QString(8, QLatin1Char(' ')));

    // Stays open after this method: SetSkin and FormShow read the same row later and test that the
    // query is still active.
    dm.sqlDefaults->open();
    Diagnostic(QStringLiteral("Defaults Table Read."));
    const bool themesRefused =
        dm.sqlDefaults->fieldByName(QStringLiteral("AllowThemes")).asString() == QLatin1String("N");
    if (themesRefused)
        AppInfo.AppStyle = QStringLiteral("Windows");

    GetExtInfo();
    Diagnostic(QStringLiteral("Extended Info Read."));
    LoadUserPreferences(AppInfo, *dm.sqlOQUserDef);
    Diagnostic(QStringLiteral("App Info Read."));
    dm.GetUserDefinitions(AppInfo.Employee);
    Diagnostic(QStringLiteral("User Definitions Read."));

    ApplySettings(*this);
    // Has to run before SetupTables, which builds the unit list by the vIncludeInactive flag set
    // here, and before FormShow, which reads MgmtOfChangeReqEnabled.
    SetDefaultValues(*this);
    Diagnostic(QStringLiteral("Default Values Applied."));
    QString searchPanels;
    RestoreFormLayout(this, AppInfo, searchPanels);
    Diagnostic(QStringLiteral("Main Form Properties Applied."));
    SetupTables(*this);
    Diagnostic(QStringLiteral("Setup Tables Opened."));
    // Since the first check, AppInfo has been handed to the preferences and the stored layout,
    // which may have brought in another style, so the refusal is applied again before SetSkin uses
    // the name.
    if (themesRefused)
        AppInfo.AppStyle = QStringLiteral("Windows");
    SetSkin(*this, AppInfo.AppStyle);
    // Comes after SetSkin, as the menu takes its first check mark from AppInfo.AppStyle, which
    // SetSkin has just written.
    BuildThemeMenu(*this);
    Diagnostic(QStringLiteral("Theme Checked and Applied."));
    AppInfo.Rap = 0;
    if (!frmRBuilder)
        CreateReportManager();
    if (!HTMLEditor_VCL) {
        try {
            // A failure here is only logged and the start goes on without the editor, which is why
            // FormCloseQuery tests the pointer before using it.
            CreateHTMLEditor(this);
        } catch (const std::exception &e) {
            qCWarning(lcRequestStart).noquote() << "Open Form Show Setup Notes Editor:" << QString::fromUtf8(e.what());
        }
    }
    Diagnostic(QStringLiteral("Report Builder and Editor Opened."));

    PageControl1->setCurrentWidget(tabOverview);
    SelectDefaultStatus();
    const int days = dm.sqlDefaults->fieldByName(QStringLiteral("QueryRequestsDays")).asInteger();
    // The search period ends today. A QueryRequestsDays of 30 starts it 30 days ago; 0 or a
    // negative number starts it 365 days ago.
    editFromDate->setDate(omsys::today().addDays(-(days > 0 ? days : 365)));
    editThruDate->setDate(omsys::today());
    panelSearch->setVisible(false);
    RunSearch(SelectedStatusCaption(true));
    Diagnostic(QStringLiteral("Initial Search Completed."));
    dm.ProcessCodes();
    setSendingEmailVisible(false);
    omui::restoreCursor();
}

void TfrmOpen::CreateReportManager()
{
    // A window of its own rather than a child of this one (its controls
    // carry the same names as this window's); this window frees it.
    TDataModule1 &dm = *DataModule1;
    frmRBuilder = new TfrmRBuilder(nullptr, *dm.ADO1, *dm.sqlUsers, GlobalRecord.ExePath);
    frmRBuilder->Layouts = &StoredWindowLayouts();
    frmRBuilder->FormCreate();
    frmRBuilder->vAppInfo = AppInfo;
    frmRBuilder->setDefaults(*dm.sqlDefaults);
    frmRBuilder->userAccessSetting = [this](const QString &vReportGroup) { return UserAccessSetting(vReportGroup); };
    frmRBuilder->RunHelp = [this](const QString &topic) { RunHelp(topic); };
    frmRBuilder->ConnectRBuilder(*dm.FDConnMain);
    // Enabled last, so a throw from a step above leaves the menu item as it was.
    dxBarSubItem1->setEnabled(true);
}

void TfrmOpen::FormShow()
{
    if (frmSplash) {
        try {
            frmSplash->close();
            delete frmSplash;
        } catch (...) {
            LogIgnoredError(lcRequestStart, "Closing the splash window");
        }
    }
    if (GlobalRecord.UserFullName.isEmpty()) {
        omui::showMessage(ApplicationTitle,
                          QStringLiteral("OrvaneRequest will terminate since no requester has been selected."),
                          omui::Icon::Information);
        omui::endProgram(0);
    }
    SetUserPanel();
    SetupSpellChecking();
    TDataModule1 &dm = *DataModule1;
    // A column counts as set only when it holds exactly "Y". With the Defaults query closed, as
    // after a start that failed early, the answer is no and the field is not read.
    const auto fixedList = [&dm](const char *column) {
        return dm.sqlDefaults->active() &&
               dm.sqlDefaults->fieldByName(QLatin1String(column)).asString() == QLatin1String("Y");
    };
    SetFixedList(editUnit, fixedList("RequestsRequireUnit"));
    SetFixedList(editService, fixedList("RequestsRequireService"));

    const bool mgmt = AppInfo.MgmtOfChangeReqEnabled == QLatin1String("Y");
    for (QWidget *w : {static_cast<QWidget *>(lMgmtOfChange), static_cast<QWidget *>(cbMgmtOfChange),
                       static_cast<QWidget *>(arrowMgmtOfChange), static_cast<QWidget *>(stMgmtOfChg)})
        w->setVisible(mgmt);
    omdata::GridModel &model = *View1->gridModel();
    // The column is looked up by name so that it is not added twice, and it is added only while
    // the feature is on. One already in the grid while the feature is off is hidden below.
    if (mgmt && model.findColumn(QStringLiteral("View1MgmtOfChange")) < 0) {
        omdata::GridColumn c;
        c.name = QStringLiteral("View1MgmtOfChange");
        c.fieldName = QStringLiteral("MgmtOfChange");
        c.caption = QStringLiteral("Mgmt Of Chg");
        c.kind = omdata::ColumnKind::CheckBox;
        c.width = 84;
        model.addColumn(c);
    }
    const int mgmtColumn = model.findColumn(QStringLiteral("View1MgmtOfChange"));
    if (mgmtColumn >= 0)
        model.setColumnVisible(mgmtColumn, mgmt);
    View1->setFocus();
}

void TfrmOpen::SetUserPanel()
{
    StatusPanels[3]->setText(QStringLiteral("User: ") + GlobalRecord.UserFullName);
}

void TfrmOpen::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        // Set before FormShow runs, so a show event that arrives while one of its messages is
        // open, or after the window was hidden, does not repeat the first-showing steps.
        FShown = true;
        FormShow();
    }
}

// ---- end ----------------------------------------------------------------------------

bool TfrmOpen::FormCloseQuery()
{
    // The full-window notes editor asks about its changes first, in front,
    // as its own closing does; notes it hands back leave the request being
    // changed.
    if (HTMLEditor_VCL && HTMLEditor_VCL->HoldsChanges()) {
        HTMLEditor_VCL->raise();
        HTMLEditor_VCL->activateWindow();
        // close() returns false when the editor refuses to close, and the main window then stays
        // open too.
        if (!HTMLEditor_VCL->close())
            return false;
    }
    if (DataModule1 && DataModule1->sqlRequests->isEditing()) {
        StopMsg(QStringLiteral("Please post or cancel the current request record before closing."));
        showDetailPage();
        return false;
    }
    // Any PromptClose other than 0 asks first, and an answer other than Yes keeps the window open.
    if (AppInfo.PromptClose != 0)
        return omui::showMessage(QStringLiteral("Confirm"), QStringLiteral("Do you wish to exit OrvaneRequest?"),
                                 omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) == omui::Button::Yes;
    return true;
}

void TfrmOpen::FormClose()
{
    if (!DataModule1)
        return;
    SaveFormLayout(this, AppInfo, QString());
    SaveUserPreferences(AppInfo, *DataModule1->sqlOQUserDef);
}

void TfrmOpen::closeEvent(QCloseEvent *event)
{
    // The layout and preferences are saved only once the close is agreed. A refused event leaves
    // the window open and nothing written.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmOpen::AppException(const std::exception &E)
{
    const QString message = QString::fromUtf8(E.what());
    omui::showMessage(ApplicationTitle, message, omui::Icon::Error);
    // An error can come before the data module is created; it is then shown but not written to the
    // log.
    if (DataModule1)
        DataModule1->WriteError(QStringLiteral("System"), message);
    // Takes down the wait cursor that StartWithSettings leaves on when a throw skips its last
    // line.
    omui::restoreCursor();
}
