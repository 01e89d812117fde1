#pragma once
// The configuration utility's main window: edits, tests and writes the
// settings file that the family's programs read at start.
#include "platform/net/omSqlBrowser.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class QAction;

namespace omdata {
class Connection;
}
namespace omsys {
class IniFile;
}

// Which layout the last loaded settings file had.
enum class TomEncryptionType { etBlowFish, etAES256 };

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Components, named as the window's objects.
    QLineEdit *editFile = nullptr;
    QAction *editFileButton = nullptr;
    QComboBox *editApp = nullptr;
    QComboBox *editDriver = nullptr;
    QComboBox *cbServer = nullptr;
    QToolButton *imgDB = nullptr;
    QLineEdit *editDatabase = nullptr;
    QCheckBox *editWindowsAuth = nullptr;
    QLineEdit *editLogin = nullptr;
    QLineEdit *editPassword = nullptr;
    QSpinBox *editTimeout = nullptr;
    QCheckBox *editWindowsLogin = nullptr;
    QLineEdit *editOMAppBaseUrl = nullptr;
    QLineEdit *editOMSrvBaseUrl = nullptr;
    QLineEdit *editAuthAppBaseUrl = nullptr;
    QLineEdit *editAuthSrvBaseUrl = nullptr;
    QPushButton *btnOMAppTestUrl = nullptr;
    QPushButton *btnOMSrvTestUrl = nullptr;
    QPushButton *btnAuthAppTestUrl = nullptr;
    QPushButton *btnAuthSrvTestUrl = nullptr;
    QLineEdit *editInstallWorkFilesRootFolder = nullptr;
    QAction *editInstallWorkFilesRootFolderButton = nullptr;
    QLabel *lbStatus = nullptr;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnTest = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnClose = nullptr;
    QPlainTextEdit *memoInfo = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblWebSite = nullptr;
    QLabel *lblCopyright = nullptr;
    omdata::Connection *FDConnection = nullptr;

    // Folder dialogs: the folder they open on.
    QString FolderSelectDlgFolder;
    QString RzInstallWorkFilesRootFolderDialogFolder;

    // The command-line parameters (without the program's name) that fill the
    // fields when there is no settings file; a test sets its own.
    QStringList commandLine;

    // Whether "ODBC Driver <n> for SQL Server" is installed, and every
    // installed driver that reaches SQL Server; a test answers itself.
    std::function<bool(int version)> isODBCDriverInstalled;
    std::function<QStringList()> installedSqlServerDrivers;

    // Where the server list asks (broadcast unless a test points it at a host).
    omnet::SqlBrowser serverBrowser;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void editAppPropertiesChange();
    void editFilePropertiesButtonClick();
    void EditInstallWorkFilesRootFolderPropertiesButtonClick();
    void editWindowsAuthClick() {}
    void btnHelpClick();
    void btnCloseClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnTestClick();
    void btnListAvailableSQLServersClick();
    void btnOMAppTestUrlClick();
    void btnOMSrvTestUrlClick();
    void btnAuthAppTestUrlClick();
    void btnAuthSrvTestUrlClick();

    // Appends the SQL Server instances that answer on the network.
    void ListSQLServerSources(QStringList &list);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void buildTitle(QWidget *central, QVBoxLayout *layout);
    QLabel *createDatabaseFields(QWidget *central);
    void createServiceFields(QWidget *central);
    void createButtons(QWidget *central);
    QGridLayout *buildFieldGrid(QWidget *central, QLabel *windowsLoginNote);
    QHBoxLayout *buildButtonRow();
    void buildStatusBar();
    void connectHandlers();
    void fillDriverList();
    void hideServiceRows();
    QString DecryptLegacyValue(const QString &value) const;
    void loadLegacy(const omsys::IniFile &ini);
    void loadCurrent(const omsys::IniFile &ini);
    void ReencryptDefaultPasswords();
    QString testConnectionString() const;
    void readDatabaseKey();
    void testServiceAddress(QLineEdit *field, const QString &blankMessage, const QString &resource,
                            const QString &successMessage);

    TomEncryptionType FEncryptionType = TomEncryptionType::etAES256;
    QString FSettingsFolder;  // where the settings file was found at start, else the program's folder
    QList<QWidget *> FServiceRowWidgets;
    bool FShown = false;
};
