// The connection information text and window: the facts in their order, the
// settings file with its credentials masked, and the failures.
#include "tests/support/request/omRequestFixture.h"

#include "request/mainwindow/ConnectionInfoText.h"
#include "request/mainwindow/ConnectionInfoWindow.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace omtest {
namespace {

class ConnectionInfoTest : public RequestMainTest {
public:
    void SetUp() override
    {
        RequestMainTest::SetUp();
        exec("update Defaults set QueryCursorLocation='clUseServer', QueryCursorType='ctKeyset'");
        GlobalRecord.ProgramBuildVersion = QStringLiteral("4.2.1.77");
        GlobalRecord.DBServerName = QStringLiteral("SRV01");
        GlobalRecord.DBName = QStringLiteral("OrvaneDemo");
        GlobalRecord.DBId = QStringLiteral("0A1B2C3D-0000-1111-2222-333344445555");
        GlobalRecord.DBUserPassword = QStringLiteral("s3cret-db-password");
        GlobalRecord.UserLogin = QStringLiteral("ann");
        AppInfo.ADO = dm->ADO1;
        AppInfo.ConnectFile = dir.filePath(QStringLiteral("OrvaneMaintenance.ini"));
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RequestMainTest::TearDown();
    }

    void writeSettings(const QByteArray &text)
    {
        QFile f(AppInfo.ConnectFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
};

TEST_F(ConnectionInfoTest, TextListsTheFactsInOrder)
{
    for (bool windowsAuthentication : {true, false}) {
        GlobalRecord.UseWindowsAuthentication = windowsAuthentication;
        GlobalRecord.UseWindowsLogin = !windowsAuthentication;
        const QString text = ConnectionInfoText(AppInfo);
        EXPECT_FALSE(text.endsWith(u'\n'));
        const QStringList lines = text.split(u'\n');
        ASSERT_EQ(lines.size(), 21) << text.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("OrvaneRequest Version: 4.2.1.77"));
        EXPECT_EQ(lines[1], QStringLiteral("Exe File: ") + QCoreApplication::applicationFilePath());
        EXPECT_EQ(lines[2], QStringLiteral("Connection File: ") + AppInfo.ConnectFile);
        EXPECT_EQ(lines[3], QStringLiteral("Data File: ") + db->path());
        EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Data File Size: ")) &&
                    lines[4].endsWith(QStringLiteral(" KB")));
        EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Max Data File Size: ")) && lines[5].size() > 20);
        EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Data File Growth: ")) && lines[6].size() > 18);
        const QString on = windowsAuthentication ? QStringLiteral("On") : QStringLiteral("Off");
        const QString off = windowsAuthentication ? QStringLiteral("Off") : QStringLiteral("On");
        const QStringList rest{
            QString(),
            QStringLiteral("SQL Windows Authentication Mode: ") + on,
            QStringLiteral("Windows Login Mode: ") + off,
            QString(),
            QStringLiteral("SQL Driver: ODBC (SQLite3)"),
            QString(),
            QStringLiteral("SQL Cursor Location: clUseServer"),
            QStringLiteral("SQL Cursor Type: ctKeyset"),
            QStringLiteral("SQL Server: SRV01"),
            QStringLiteral("SQL Database: OrvaneDemo"),
            QStringLiteral("Database ID: 0A1B2C3D-0000-1111-2222-333344445555"),
            QStringLiteral("Authentication Used: ") +
                (windowsAuthentication ? QStringLiteral("-1") : QStringLiteral("0")),
            QStringLiteral("OM Login Account: ann"),
            QStringLiteral("Windows Login: ann"),
        };
        EXPECT_EQ(lines.mid(7), rest);
        EXPECT_FALSE(text.contains(GlobalRecord.DBUserPassword));
    }
}

TEST_F(ConnectionInfoTest, TheDriverIsTheOneTheConnectionRunsOn)
{
    // A settings file naming the SQLite driver leaves the settings' driver id
    // at "MSSQL", while the connection runs through ODBC.
    GlobalRecord.DBDriverName = QStringLiteral("MSSQL");
    const QStringList lines = ConnectionInfoText(AppInfo).split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("SQL Driver: ODBC (SQLite3)"))) << lines.join(u'|').toStdString();
}

TEST_F(ConnectionInfoTest, LogFilesAndDataFilesFollowTheFileGroupOrder)
{
    exec("drop view sysfiles");
    exec("create table sysfiles (groupid int, size int, name varchar(50), filename varchar(260))");
    exec(QStringLiteral("insert into sysfiles values (1, 100, 'main', '%1'), (0, 10, 'log', '/data/demo_log.ldf')")
             .arg(db->path()));
    const QStringList lines = ConnectionInfoText(AppInfo).split(u'\n');
    EXPECT_EQ(lines.value(3), QStringLiteral("Log File: /data/demo_log.ldf"));
    EXPECT_EQ(lines.value(4), QStringLiteral("Data File: ") + db->path());
    EXPECT_TRUE(lines.value(5).startsWith(QStringLiteral("Data File Size: ")));
    EXPECT_TRUE(lines.value(8).isEmpty());
}

TEST_F(ConnectionInfoTest, CredentialLinesShowOnlyTheirKey)
{
    const struct {
        const char *line;
        const char *shown;
    } cases[] = {
        {"[Database Configuration]", "[Database Configuration]"},
        {"key=nopqrstu", "key=XXXXX"},
        {"IV=abc", "IV=XXXXX"},
        {"server=SRV01", "server=SRV01"},
        {"database=OrvaneDemo", "database=OrvaneDemo"},
        {"driver=ODBC Driver 18 for SQL Server", "driver=ODBC Driver 18 for SQL Server"},
        {"username=QmFzZTY0", "username=XXXXX"},
        {"Password=QmFzZTY0==", "Password=XXXXX"},
        {" password = spaced", "password=XXXXX"},
        {"keyboard=yes", "keyboard=yes"},
        {"SQLLogin=legacy", "SQLLogin=XXXXX"},
        {"SQLPassword=legacy", "SQLPassword=XXXXX"},
        {"sqlpassword=lower", "sqlpassword=XXXXX"},
        {"Note=SQLLogin was moved", "SQLLogin=XXXXX"},
        {"OMAppBaseURL=https://app.example.com/?key=1", "OMAppBaseURL=https://app.example.com/?key=1"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MaskedSettingsLine(QLatin1String(c.line)), QLatin1String(c.shown)) << c.line;
}

TEST_F(ConnectionInfoTest, RefreshAddsTheSettingsFileOrSaysItCannotBeRead)
{
    writeSettings("[Database Configuration]\r\nkey=nopq\r\nserver=SRV01\r\npassword=QmFzZTY0\r\n");
    TfrmInfo form;
    form.btnRefreshClick();
    const QString info = ConnectionInfoText(AppInfo);
    EXPECT_EQ(form.memoInfo->toPlainText(),
              info + QStringLiteral("\n\nConnection File: ") + AppInfo.ConnectFile +
                  QStringLiteral("\n[Database Configuration]\nkey=XXXXX\nserver=SRV01\npassword=XXXXX"));

    QFile::remove(AppInfo.ConnectFile);
    form.btnRefreshClick();
    EXPECT_EQ(form.memoInfo->toPlainText(), info + QStringLiteral("\n\nConnection File: ") + AppInfo.ConnectFile +
                                                QStringLiteral("\nFailed to read connection file."));

    AppInfo.ConnectFile = QStringLiteral("  ");
    form.btnRefreshClick();
    EXPECT_EQ(form.memoInfo->toPlainText(),
              ConnectionInfoText(AppInfo) + QStringLiteral("\nFailed to read connection file."));
}

TEST_F(ConnectionInfoTest, ADatabaseErrorKeepsThePreviousText)
{
    TfrmInfo form;
    form.memoInfo->setPlainText(QStringLiteral("earlier"));
    dm->ADO1->close();
    EXPECT_THROW(form.btnRefreshClick(), std::exception);
    EXPECT_EQ(form.memoInfo->toPlainText(), QStringLiteral("earlier"));
}

TEST_F(ConnectionInfoTest, WindowFillsOnShowCopiesItsTextAndIsReleasedOnClose)
{
    writeSettings("[Database Configuration]\nusername=c2VjcmV0\nserver=SRV01\n");
    QString copied, shown;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ASSERT_TRUE(frmInfo);
        EXPECT_FALSE(frmInfo->btnRefresh->isVisible());
        shown = frmInfo->memoInfo->toPlainText();
        frmInfo->btnCopy->click();
        copied = QApplication::clipboard()->text();
        frmInfo->close();
    });
    timer.start(0);
    ShowConnectionInfo(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmInfo.isNull());
    EXPECT_TRUE(shown.endsWith(QStringLiteral("username=XXXXX\nserver=SRV01")));
    EXPECT_EQ(copied, shown);
    EXPECT_FALSE(copied.contains(QStringLiteral("c2VjcmV0")));
}

}  // namespace
}  // namespace omtest
