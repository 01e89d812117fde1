/*
 * Shows the configuration utility's help in a fixed-size dialog that is built in code around an
 * HTML constant. The Close button and the Escape key both lead to close(), whose close event
 * releases the shared frmHelp pointer if it refers to this window. The delete-on-close attribute
 * then frees the dialog, so it must be created with new and not be used once closed.
 */
#include "config/HelpWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

// Becomes null by itself when the dialog is destroyed. The constructor does not set it; the code
// that opens the window has to.
QPointer<TfrmHelp> frmHelp;

namespace {

// In a raw string the backslash in SERVER\INSTANCE needs no escape. The literal ends at the first
// closing parenthesis followed directly by a double quote, so the help text must not contain that
// pair.
const char *const HelpText = R"(
<p><b>What this utility does</b><br>
It writes the configuration file that the programs of the OrvaneMaintenance family read to connect to the SQL database engine.</p>
<p><b>How to use it</b><br>
Enter the information below, click <i>Test Connection</i>, and when the test succeeds click <i>Write Encrypted Config File</i>.</p>
<p>The configuration file must lie in the application's installation folder, and the application's users must have read permission to it.</p>
<p><b>Config File Name</b> &ndash; the full path and name of the configuration file. The file must be in the folder of the application.</p>
<p><b>Application Name</b> &ndash; the application the file is for. The default is OrvaneMaintenance.</p>
<p><b>Driver</b> &ndash; the ODBC driver that reaches the SQL Server. The list offers the SQL Server drivers installed on this computer.</p>
<p><b>Server Name</b> &ndash; the name or IP address of the SQL Server. A named instance is written as the server name, a backslash and the instance name (SERVER\INSTANCE); a port as the server name, a comma and the port number (SERVER,1435). The button beside the field lists the SQL Servers that answer on the network.</p>
<p><b>Security note</b> &ndash; a server reached over a wide-area network or the internet should listen on a port other than 1433, and every login should have a strong password.</p>
<p><b>Database Name</b> &ndash; for SQL Server, the name of the database. For Firebird and InterBase, the database file name with its full path.</p>
<p><b>Use Windows Auth</b> &ndash; connect with the account of the user running the program instead of the login account and password below.</p>
<p><b>Login Account</b> &ndash; the SQL login. It must exist on the server and have full access to the database. The family's default account is 'otuser'; support gives out its password.</p>
<p><b>Login Password</b> &ndash; the password of the login account.</p>
<p><b>Connect Timeout</b> &ndash; how many seconds to wait for the connection. The default is 10; use a higher value over wide-area networks.</p>
<p><b>Use Windows Login</b> &ndash; whether OrvaneMaintenance logs a user in by the Windows login when it matches one of its login accounts, instead of asking for a login.</p>
<p><b>Install Folder</b> &ndash; the root folder of the work files the programs install.</p>
<p>Several configuration files can exist side by side. A program's shortcut passes the file name (without the folder) as a parameter to choose one.</p>
)";

}  // namespace

TfrmHelp::TfrmHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Configuration Utility Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgHelp"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *title = new QLabel(QStringLiteral("Configuration File Utility Help"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    // Scales with the user's font: 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);

    rchEdtHelp = new QTextBrowser(this);
    rchEdtHelp->setObjectName(QStringLiteral("rchEdtHelp"));
    rchEdtHelp->setHtml(QString::fromUtf8(HelpText));

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a dialog are auto-default, so without this Enter could press Close while the
    // user is reading.
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &TfrmHelp::btnCloseClick);

    auto *header = new QHBoxLayout;
    header->addWidget(picture);
    header->addWidget(title, 1);
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    // The stretch factor gives the text all the spare height; since the window cannot be resized,
    // longer help scrolls inside the browser.
    layout->addWidget(rchEdtHelp, 1);
    layout->addLayout(footer);
    setFixedSize(560, 520);
}

void TfrmHelp::btnCloseClick()
{
    close();
}

// Replaces the base handling, which finishes the dialog with a result code, so that Escape passes
// through closeEvent too.
void TfrmHelp::reject()
{
    close();  // Escape closes the window like the button
}

// The base closeEvent is deliberately not called: for a visible dialog it calls reject(), which
// here leads back to close().
void TfrmHelp::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TfrmHelp::FormClose()
{
    // Deletion after closing is deferred, so the pointer is cleared now rather than left on a
    // window that is going away. The comparison protects a pointer that already refers to another
    // help window.
    if (frmHelp == this)
        frmHelp.clear();
}
