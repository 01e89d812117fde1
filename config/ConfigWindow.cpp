// Creation, layout and field handlers of the main window.
#include "config/ConfigWindow.h"

#include "config/HelpWindow.h"
#include "config/omConfigDefaults.h"

#include "common/omCore.h"
#include "common/omDatabaseConfig.h"
#include "common/omGlobals.h"
#include "common/omSysUtils.h"

#include "platform/data/omConnection.h"
#include "platform/odbc/omOdbcDrivers.h"
#include "platform/sys/omProgramFile.h"
#include "platform/ui/omFileDialogs.h"
#include "platform/ui/omNamed.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using omui::named;

namespace {

const QString WebSiteAddress = QStringLiteral("https://www.orvanetech.com");

// Unlike GlobalRecord.ExePath, a folder below the root comes without a "/" at its end, so callers
// put one in before a file name.
QString programFolder()
{
    return QFileInfo(omsys::programFilePath()).absolutePath();
}

QLabel *fieldLabel(const QString &text, const QString &name, QWidget *parent)
{
    return named(new QLabel(text, parent), name);
}

QPushButton *testButton(const QString &name, QWidget *parent)
{
    auto *b = named(new QPushButton(QStringLiteral("Test Connection"), parent), name);
    // With auto-default off, the button does not become the one that Enter presses in a dialog.
    b->setAutoDefault(false);
    return b;
}

// Folder chosen in a folder dialog that allows creating folders; empty when cancelled.
QString runFolderDialog(QWidget *parent, const QString &start)
{
    return omui::chooseFile(parent, {omui::FileDialogKind::Folder, QString(), start, {}, QString()});
}

}  // namespace

// Builds the widgets and connects them but reads no settings. FormCreate does that afterwards and
// needs the widgets made here. The connection gets the window as its parent.
TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("OrvaneConfiguration"));
    // The title bar offers a close button but none to minimize or maximize. The fixed-size hint
    // concerns the border on Windows; the size itself is held by setFixedSize in buildLayout.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    FDConnection = new omdata::Connection(this);
    FDConnection->setObjectName(QStringLiteral("FDConnection"));
    FDConnection->setDriverName(QStringLiteral("ODBC"));
    FDConnection->setLoginPrompt(false);
    // Drops the program's own name, because ReadDatabaseConfig expects the list to begin with the
    // server.
    commandLine = QCoreApplication::arguments().mid(1);
    // fillDriverList asks about drivers through these two members instead of calling the functions
    // directly, so putting other functions in them before FormCreate changes what the driver list
    // shows.
    isODBCDriverInstalled = IsODBCDriverInstalled;
    installedSqlServerDrivers = omodbc::sqlServerDrivers;
    buildLayout();
}

TfrmMain::~TfrmMain() = default;

// Widgets are created first and placed afterwards, since the grid and the button row just arrange
// existing ones. Their creation order is also the order of the Tab key, as no other is set here.
// The handlers are connected last: setting the start text of editApp would otherwise call
// editAppPropertiesChange, which uses lbStatus before createServiceFields has made it.
void TfrmMain::buildLayout()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    buildTitle(central, layout);
    QLabel *windowsLoginNote = createDatabaseFields(central);
    createServiceFields(central);
    createButtons(central);
    layout->addLayout(buildFieldGrid(central, windowsLoginNote));
    layout->addStretch();
    layout->addLayout(buildButtonRow());
    buildStatusBar();
    // The height still includes the four service rows; hideServiceRows takes their share off
    // later.
    setFixedSize(659, 607);
    connectHandlers();
}

// The picture and title, a rule, and the text that says what the utility does.
void TfrmMain::buildTitle(QWidget *central, QVBoxLayout *layout)
{
    auto *title = named(new QLabel(central), QStringLiteral("imgTitle"));
    title->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    auto *titleText =
        named(new QLabel(QStringLiteral("OrvaneMaintenance Configuration"), central), QStringLiteral("lblTitle"));
    QFont big = titleText->font();
    // Relative to the default font, so the title follows the desktop's text size: 10 points become
    // 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    titleText->setFont(big);
    auto *rule = named(new QFrame(central), QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    memoInfo = named(new QPlainTextEdit(central), QStringLiteral("memoInfo"));
    memoInfo->setReadOnly(true);
    memoInfo->setPlainText(
        QStringLiteral("This utility will write data to the configuration file for the selected application.  Upon "
                       "execution the application will "
                       "read the file and proceed to connect to the SQL Server / Database using the data found in the "
                       "config file. The "
                       "config file must exist in the folder with the application exe file and users must have read "
                       "permission to the file."));
    memoInfo->setFixedHeight(72);

    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addWidget(titleText, 1);
    layout->addLayout(header);
    layout->addWidget(rule);
    layout->addWidget(memoInfo);
}

// The settings file and the database connection; returns the note beside
// the Windows login box.
QLabel *TfrmMain::createDatabaseFields(QWidget *central)
{
    editFile = named(new QLineEdit(central), QStringLiteral("editFile"));
    // The folder icon sits inside the right end of the edit field. It is an action, not a button
    // widget, so its handler is connected to triggered instead of clicked.
    editFileButton = editFile->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    editFileButton->setObjectName(QStringLiteral("editFileButton"));
    editFileButton->setText(QStringLiteral("..."));

    editApp = named(new QComboBox(central), QStringLiteral("editApp"));
    // Being editable, the box takes application names beyond the three listed. The name matters
    // beyond display: it becomes the file name in editFile, with ".ini" added.
    editApp->setEditable(true);
    editApp->addItems({QStringLiteral("OrvaneMaintenance"), QStringLiteral("OrvaneRequest"),
                       QStringLiteral("OrvaneMaintenance - Mobile")});
    editApp->setCurrentText(QStringLiteral("OrvaneMaintenance"));

    editDriver = named(new QComboBox(central), QStringLiteral("editDriver"));
    // Stays empty until FormCreate calls fillDriverList. A driver name that is not in the list can
    // be typed.
    editDriver->setEditable(true);

    cbServer = named(new QComboBox(central), QStringLiteral("cbServer"));
    cbServer->setEditable(true);
    imgDB = named(new QToolButton(central), QStringLiteral("imgDB"));
    imgDB->setAutoRaise(true);
    imgDB->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    imgDB->setToolTip(QStringLiteral("List the SQL Servers of the network"));

    editDatabase = named(new QLineEdit(central), QStringLiteral("editDatabase"));
    editWindowsAuth =
        named(new QCheckBox(QStringLiteral("Use Windows Auth"), central), QStringLiteral("editWindowsAuth"));
    editLogin = named(new QLineEdit(central), QStringLiteral("editLogin"));
    editPassword = named(new QLineEdit(central), QStringLiteral("editPassword"));
    editTimeout = named(new QSpinBox(central), QStringLiteral("editTimeout"));
    // Set before any value goes in, because a spin box pulls values into its range, and that range
    // ends at 99 by default.
    editTimeout->setRange(0, 99999);
    editTimeout->setValue(10);
    editWindowsLogin =
        named(new QCheckBox(QStringLiteral("Use Windows Login"), central), QStringLiteral("editWindowsLogin"));
    // Returned instead of kept in a member, because just buildFieldGrid needs it, to place it
    // beside the check box.
    return fieldLabel(QStringLiteral("(for logging into application, if applicable)"),
                      QStringLiteral("lblWindowsLoginNote"), central);
}

// The addresses of the web services with their test buttons, the install
// folder and the status line.
void TfrmMain::createServiceFields(QWidget *central)
{
    editOMAppBaseUrl = named(new QLineEdit(central), QStringLiteral("editOMAppBaseUrl"));
    editOMSrvBaseUrl = named(new QLineEdit(central), QStringLiteral("editOMSrvBaseUrl"));
    editAuthAppBaseUrl = named(new QLineEdit(central), QStringLiteral("editAuthAppBaseUrl"));
    editAuthSrvBaseUrl = named(new QLineEdit(central), QStringLiteral("editAuthSrvBaseUrl"));
    // Placeholders are shown while a field is empty and are not part of its content: text() still
    // returns an empty string, so an example address is not taken for an entered one.
    editOMAppBaseUrl->setPlaceholderText(QStringLiteral("app.orvanetech.com"));
    editOMSrvBaseUrl->setPlaceholderText(QStringLiteral("api.orvanetech.com"));
    editAuthAppBaseUrl->setPlaceholderText(QStringLiteral("auth.orvanetech.com"));
    editAuthSrvBaseUrl->setPlaceholderText(QStringLiteral("authapi.orvanetech.com"));
    btnOMAppTestUrl = testButton(QStringLiteral("btnOMAppTestUrl"), central);
    btnOMSrvTestUrl = testButton(QStringLiteral("btnOMSrvTestUrl"), central);
    btnAuthAppTestUrl = testButton(QStringLiteral("btnAuthAppTestUrl"), central);
    btnAuthSrvTestUrl = testButton(QStringLiteral("btnAuthSrvTestUrl"), central);

    editInstallWorkFilesRootFolder = named(new QLineEdit(central), QStringLiteral("editInstallWorkFilesRootFolder"));
    editInstallWorkFilesRootFolderButton = editInstallWorkFilesRootFolder->addAction(
        style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    editInstallWorkFilesRootFolderButton->setObjectName(QStringLiteral("editInstallWorkFilesRootFolderButton"));
    editInstallWorkFilesRootFolderButton->setText(QStringLiteral("..."));

    // The word "Status" is a start text; FormCreate clears it before the window is used.
    lbStatus = named(new QLabel(QStringLiteral("Status"), central), QStringLiteral("lbStatus"));
    QFont bold = lbStatus->font();
    bold.setBold(true);
    lbStatus->setFont(bold);
}

void TfrmMain::createButtons(QWidget *central)
{
    btnLoad = named(new QPushButton(QStringLiteral("Load Config File"), central), QStringLiteral("btnLoad"));
    btnTest = named(new QPushButton(QStringLiteral("Test Connection"), central), QStringLiteral("btnTest"));
    btnSave = named(new QPushButton(QStringLiteral("Write Encrypted Config File"), central), QStringLiteral("btnSave"));
    // Starts disabled, and neither the rest of the construction nor FormCreate enables it.
    btnSave->setEnabled(false);
    // The "&" makes Alt+H a shortcut for the button.
    btnHelp = named(new QPushButton(QStringLiteral("&Help"), central), QStringLiteral("btnHelp"));
    btnClose = named(new QPushButton(QStringLiteral("Close"), central), QStringLiteral("btnClose"));
    for (QPushButton *b : {btnLoad, btnTest, btnSave, btnHelp, btnClose})
        b->setAutoDefault(false);
}

// Each field under its label, in the order the fields were created.
QGridLayout *TfrmMain::buildFieldGrid(QWidget *central, QLabel *windowsLoginNote)
{
    auto *grid = new QGridLayout;
    // One counter serves both ways of adding a row: addRow holds it by reference and raises it,
    // and the direct calls use row++. So the file name is in row 0, the server in row 3, the
    // Windows authentication box in row 5, the service addresses in rows 10 to 13 and the status
    // line in row 15. A row added without raising the counter would share its cells with the next
    // one.
    int row = 0;
    auto addRow = [&](const QString &labelText, const QString &labelName, QWidget *field, QWidget *extra = nullptr) {
        QLabel *label = fieldLabel(labelText, labelName, central);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
        // The label goes back to the caller because the service rows must be able to hide it
        // together with its field.
        return label;
    };
    addRow(QStringLiteral("Config File Name"), QStringLiteral("lblFile"), editFile);
    addRow(QStringLiteral("Application Name"), QStringLiteral("lblApp"), editApp);
    addRow(QStringLiteral("Driver"), QStringLiteral("lblDriver"), editDriver);
    addRow(QStringLiteral("Server Name"), QStringLiteral("lblServer"), cbServer, imgDB);
    addRow(QStringLiteral("Database Name"), QStringLiteral("lblDatabase"), editDatabase);
    grid->addWidget(editWindowsAuth, row++, 1);
    addRow(QStringLiteral("Login Account"), QStringLiteral("lblLogin"), editLogin);
    addRow(QStringLiteral("Login Password"), QStringLiteral("lblPassword"), editPassword);
    addRow(QStringLiteral("Connect Timeout"), QStringLiteral("lblTimeout"), editTimeout);
    auto *windowsLoginRow = new QHBoxLayout;
    windowsLoginRow->addWidget(editWindowsLogin);
    windowsLoginRow->addWidget(windowsLoginNote, 1);
    grid->addLayout(windowsLoginRow, row++, 1);
    // Keeps each address field together with its own label and test button, so that a row cannot
    // be paired with another row's button.
    const struct {
        QString text, name;
        QLineEdit *field;
        QPushButton *button;
    } serviceRows[] = {
        {QStringLiteral("OM Application base URL"), QStringLiteral("lblOMAppBaseUrl"), editOMAppBaseUrl,
         btnOMAppTestUrl},
        {QStringLiteral("OM Server base URL"), QStringLiteral("lblOMSrvBaseUrl"), editOMSrvBaseUrl, btnOMSrvTestUrl},
        {QStringLiteral("Auth Application base URL"), QStringLiteral("lblAuthAppBaseUrl"), editAuthAppBaseUrl,
         btnAuthAppTestUrl},
        {QStringLiteral("Auth Server base URL"), QStringLiteral("lblAuthSrvBaseUrl"), editAuthSrvBaseUrl,
         btnAuthSrvTestUrl},
    };
    // Collects label, field and button of each row, 12 widgets in all, for hideServiceRows. A
    // widget missing from this list would stay visible and keep its row open.
    for (const auto &r : serviceRows)
        FServiceRowWidgets << addRow(r.text, r.name, r.field, r.button) << r.field << r.button;
    addRow(QStringLiteral("Install Folder"), QStringLiteral("lblInstallFolder"), editInstallWorkFilesRootFolder);
    grid->addWidget(lbStatus, row++, 1);
    // Spare width goes to the fields; labels and extras keep the width they need.
    grid->setColumnStretch(1, 1);
    return grid;
}

// The layout has no parent yet; it gets one when buildLayout adds it to the main layout. The
// stretch before the last button pushes Close to the right edge, away from the others.
QHBoxLayout *TfrmMain::buildButtonRow()
{
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnLoad, btnTest, btnSave, btnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    return buttons;
}

// The program's version, the web site and the copyright.
void TfrmMain::buildStatusBar()
{
    lblVersion = named(new QLabel(statusBar()), QStringLiteral("lblVersion"));
    lblWebSite = named(new QLabel(statusBar()), QStringLiteral("lblWebSite"));
    // Both "%1" are replaced by the one argument, so the address serves as the link's target and
    // as its visible text.
    lblWebSite->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(WebSiteAddress));
    // The label opens the link itself, which is why connectHandlers has nothing for it.
    lblWebSite->setOpenExternalLinks(true);
    lblCopyright = named(new QLabel(statusBar()), QStringLiteral("lblCopyright"));
    statusBar()->addWidget(lblVersion);
    statusBar()->addWidget(lblWebSite, 1);
    statusBar()->addWidget(lblCopyright);
    // The window has a fixed size, so a grip would have nothing to do.
    statusBar()->setSizeGripEnabled(false);
}

// A failure a handler does not catch itself goes to the application's
// exception hook: an error box, and the program goes on.
void TfrmMain::connectHandlers()
{
    // Fires for a name picked from the list and for each change while typing, so editFile follows
    // letter by letter.
    connect(editApp, &QComboBox::currentTextChanged, this, &TfrmMain::editAppPropertiesChange);
    connect(editFileButton, &QAction::triggered, this, &TfrmMain::editFilePropertiesButtonClick);
    connect(editInstallWorkFilesRootFolderButton, &QAction::triggered, this,
            &TfrmMain::EditInstallWorkFilesRootFolderPropertiesButtonClick);
    // clicked reports the user's clicks but not setChecked, so the values FormCreate puts into the
    // box do not run this handler. With toggled they would.
    connect(editWindowsAuth, &QCheckBox::clicked, this, &TfrmMain::editWindowsAuthClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmMain::btnHelpClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmMain::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmMain::btnSaveClick);
    connect(btnTest, &QPushButton::clicked, this, &TfrmMain::btnTestClick);
    connect(imgDB, &QToolButton::clicked, this, &TfrmMain::btnListAvailableSQLServersClick);
    connect(btnOMAppTestUrl, &QPushButton::clicked, this, &TfrmMain::btnOMAppTestUrlClick);
    connect(btnOMSrvTestUrl, &QPushButton::clicked, this, &TfrmMain::btnOMSrvTestUrlClick);
    connect(btnAuthAppTestUrl, &QPushButton::clicked, this, &TfrmMain::btnAuthAppTestUrlClick);
    connect(btnAuthSrvTestUrl, &QPushButton::clicked, this, &TfrmMain::btnAuthSrvTestUrlClick);
}

// Fills the window from the settings found at start. SetProgramVariant must have chosen the
// configuration utility before this: with the default, the request client, a settings value that
// cannot be decrypted would end the program inside Initialize_OmGlobalRecord instead of letting
// the window open for a repair. That call has to be first, because SettingsFilePath and
// GlobalRecord are used further down.
void TfrmMain::FormCreate()
{
    Initialize_OmGlobalRecord();
    // Set before the password is filled in below, so that it is masked from the start.
    editPassword->setEchoMode(QLineEdit::Password);
    lbStatus->clear();
    lblVersion->setText(QStringLiteral("OrvaneConfig Version: ") + omsys::fileVersionText());
    lblCopyright->setText(omsys::copyrightText());  // the text begins with "Copyright"

    // The settings file the programs would read: the current folder's first,
    // then the program folder's.
    FSettingsFolder = SettingsFilePath().isEmpty() ? programFolder() : QFileInfo(SettingsFilePath()).absolutePath();
    // Two folders are kept: FSettingsFolder stays at the place found here, while
    // FolderSelectDlgFolder moves with the user's choice and is the one that file names are built
    // from.
    FolderSelectDlgFolder = FSettingsFolder;
    // With the folder "/srv/om" and the start name in editApp this gives
    // "/srv/om/OrvaneMaintenance.ini".
    editFile->setText(FolderSelectDlgFolder + u'/' + editApp->currentText() + QStringLiteral(".ini"));
    editInstallWorkFilesRootFolder->setText(omConfigDefaults::installFolder());
    RzInstallWorkFilesRootFolderDialogFolder = editInstallWorkFilesRootFolder->text();

    // The null pointer selects the command-line parameters, taken from the window's own copy. The
    // values travel through GlobalRecord, replacing the connection fields there, and are then
    // copied into the window. When the file exists this is skipped and the server, database, login
    // and password fields stay as they were created.
    if (!QFileInfo::exists(editFile->text())) {
        ReadDatabaseConfig(nullptr, commandLine);
        cbServer->setCurrentText(GlobalRecord.DBServerName);
        editDatabase->setText(GlobalRecord.DBName);
        editLogin->setText(GlobalRecord.DBUserName);
        editPassword->setText(GlobalRecord.DBUserPassword);
        editWindowsAuth->setChecked(GlobalRecord.UseWindowsAuthentication);
        editWindowsLogin->setChecked(GlobalRecord.UseWindowsLogin);
    }
    fillDriverList();
    editWindowsLogin->setChecked(true);
    hideServiceRows();
}

// Asks first for the two driver versions by number, then adds what the system reports, and ends
// with at least one entry in the box.
void TfrmMain::fillDriverList()
{
    QStringList drivers;
    // The versions must stay in rising order, because the last one found is taken as the newest.
    for (int version : {17, 18})
        if (isODBCDriverInstalled(version))
            drivers << ODBCDriverName(version);
    // The newest of Microsoft's two is the choice; other installed drivers
    // that reach SQL Server (FreeTDS) follow it, and the first of them is
    // the choice when neither is there.
    const int chosen = qMax(int(drivers.size()) - 1, 0);
    // A driver already added by number may be reported again here; comparing without regard to
    // case keeps it from being listed twice.
    for (const QString &name : installedSqlServerDrivers())
        if (!drivers.contains(name, Qt::CaseInsensitive))
            drivers << name;
    // Gives index 0 something to select and tells the user why no driver can be chosen.
    if (drivers.isEmpty())
        drivers << QStringLiteral("Driver needs to be installed");
    // Without this a second call would append the same names again.
    editDriver->clear();
    editDriver->addItems(drivers);
    editDriver->setCurrentIndex(chosen);
}

void TfrmMain::hideServiceRows()
{
    // The hidden rows collapse in the grid, so the install folder row takes
    // the place of the first one.
    for (QWidget *w : FServiceRowWidgets)
        w->hide();
    // Measured from the present size, so each call takes off another 100 pixels and the function
    // should run once: 659 by 607 becomes 659 by 507.
    setFixedSize(width(), height() - 100);
}

// Qt sends this event each time the window is shown, for instance again after it was hidden. The
// flag lets FormShow run for the first one alone, and it is set before the call so that a further
// show event during FormShow would not start it again.
void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    editFile->setFocus();
}

// Rebuilds the whole path from the chosen folder and the application name, so a path typed into
// editFile by hand is replaced. The status text goes too, since it could refer to the file named
// before.
void TfrmMain::editAppPropertiesChange()
{
    lbStatus->clear();
    editFile->setText(FolderSelectDlgFolder + u'/' + editApp->currentText() + QStringLiteral(".ini"));
}

void TfrmMain::editFilePropertiesButtonClick()
{
    // Each opening starts from the settings folder found at start, not from the folder chosen
    // last.
    FolderSelectDlgFolder = FSettingsFolder;
    const QString chosen = runFolderDialog(this, FolderSelectDlgFolder);
    if (chosen.isEmpty())
        return;
    // cleanPath removes a "/" at the end, so that "/srv/om/" does not lead to
    // "/srv/om//OrvaneRequest.ini".
    FolderSelectDlgFolder = QDir::cleanPath(chosen);
    editFile->setText(FolderSelectDlgFolder + u'/' + editApp->currentText() + QStringLiteral(".ini"));
}

// Unlike the settings folder dialog, this one opens where the last choice was made. Cancelling
// returns an empty text and leaves both the remembered folder and the field as they were.
void TfrmMain::EditInstallWorkFilesRootFolderPropertiesButtonClick()
{
    const QString chosen = runFolderDialog(this, RzInstallWorkFilesRootFolderDialogFolder);
    if (chosen.isEmpty())
        return;
    RzInstallWorkFilesRootFolderDialogFolder = chosen;
    editInstallWorkFilesRootFolder->setText(chosen);
}

// One help window at a time: while frmHelp is set, a further click does nothing. show returns at
// once instead of waiting for the help window to be closed.
void TfrmMain::btnHelpClick()
{
    if (frmHelp)
        return;
    frmHelp = new TfrmHelp(this);
    frmHelp->show();
}

void TfrmMain::btnCloseClick()
{
    // Goes the same way as the close button of the title bar, through the window's close event.
    close();
}
