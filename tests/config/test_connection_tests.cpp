/*
 * Clicks the test and search buttons of the configuration window, then checks the messages, the
 * status and what changed behind them. The SQL tests use a temporary product database, through
 * SQLite or through a TDS responder; a successful connection loads key and IV into GlobalRecord
 * and encrypts the administrator's factory password. The service tests talk to a local HTTP
 * responder, and the last test searches for servers over UDP. A click runs its handler before it
 * returns, so results can be checked on the next line. GlobalRecord and dmOmBase are shared by the
 * whole process.
 */
#include "tests/config/omConfigTestWindow.h"
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/net/omTestResponders.h"
#include "tests/support/tds/omTdsResponder.h"

#include "common/omGlobals.h"
#include "common/omSysUtils.h"

#include "platform/data/omConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

using omtest::ConfigTestWindow;

namespace {

const QString FactoryPassword = QStringLiteral("Factory");
const QString AccessToken = QStringLiteral("header.payload.signature");

// A database with the rows the connection test touches. It must exist before the click, because
// its constructor also sets the environment variable that names the factory password; the
// destructor removes the variable so that later tests start without it.
class ProductDatabase {
public:
    ProductDatabase()
    {
        qputenv("OM_DEFAULT_ADMIN_PASSWORD", FactoryPassword.toUtf8());
        connection.setConnectionString(db.connectionString());
        connection.open();
        // Row 1 is the one to be encrypted. Row 2 shares its name and password, row 3 just its
        // password, so a match on either text alone would change too many rows.
        exec("insert into Employees (RecordNumber, LastName, Password) values (1, 'Administrator', 'Factory'),"
             " (2, 'Administrator', 'Factory'), (3, 'Smith', 'Factory')");
        // KeyValue holds the key as a GUID and KeyValueLarge holds the IV.
        exec("insert into OM_Config (SubSys, KeyName, KeyValue, KeyValueLarge) values"
             " ('CORE', 'coreDatabaseId', '01234567-89AB-CDEF-0123-456789ABCDEF', 'ivtext12')");
    }
    ~ProductDatabase() { qunsetenv("OM_DEFAULT_ADMIN_PASSWORD"); }

    void exec(const QString &sql)
    {
        QSqlQuery q(connection.database());
        // A failed statement throws, so a broken setup is not mistaken for a failure of the
        // window.
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    // Returns a null string when the row does not exist, which differs from the passwords the
    // tests expect.
    QString password(int recordNumber)
    {
        QSqlQuery q(connection.database());
        q.exec(QStringLiteral("select Password from Employees where RecordNumber = %1").arg(recordNumber));
        return q.next() ? q.value(0).toString() : QString();
    }

    // Declared before the connection and therefore destroyed after it, so the database outlives
    // its user.
    omtest::TestDatabase db;
    omdata::Connection connection;
};

// Fills in the connection fields for an SQLite file. The path goes into the database field, and
// Windows authentication is switched off so that the login fields are used.
void pointAt(TfrmMain &w, const QString &databasePath)
{
    w.editDriver->setCurrentText("SQLite3");
    w.cbServer->setCurrentText("localhost");
    w.editDatabase->setText(databasePath);
    w.editLogin->setText("demo");
    w.editPassword->setText("demo");
    w.editWindowsAuth->setChecked(false);
}

}  // namespace

TEST(ConfigSqlTest, ReadsTheKeyAndEncryptsOnlyTheAdministratorsFactoryPassword)
{
    ProductDatabase product;
    ConfigTestWindow t;
    pointAt(*t.window, product.db.path());
    // A timeout of 0 is not kept: the connection test has to raise it to 10, which is checked
    // below.
    t.window->editTimeout->setValue(0);
    t.window->btnTest->click();

    EXPECT_EQ(t.messages.texts(), QStringList({"Successfully connected to SQL server and database."}));
    EXPECT_EQ(t.window->lbStatus->text(), "Connection Successful!");
    EXPECT_TRUE(t.window->btnSave->isEnabled());
    EXPECT_EQ(t.window->editTimeout->value(), 10);
    // The GUID from OM_Config loses its dashes and its letters become lower case.
    EXPECT_EQ(GlobalRecord.Key, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(GlobalRecord.IV, "ivtext12");

    const QString admin = product.password(1);
    EXPECT_TRUE(admin.startsWith("ENCRYPTED|"));
    // The empty key argument makes DecryptValue use the key and IV that the click has just loaded.
    EXPECT_EQ(DecryptValue(admin, {}), FactoryPassword);
    EXPECT_EQ(product.password(2), FactoryPassword);
    EXPECT_EQ(product.password(3), FactoryPassword);

    // A second test finds nothing left to re-encrypt.
    t.window->btnTest->click();
    // Encrypting the stored text once more would change it, so equality shows that an encrypted
    // password is left alone.
    EXPECT_EQ(product.password(1), admin);
}

TEST(ConfigSqlTest, AFailedConnectionShowsTwoBoxesAndDisablesTheSave)
{
    ConfigTestWindow t;
    // SQLite can create a new file but not the folders above it, so opening this path has to fail.
    pointAt(*t.window, t.folder() + "/no/such/folder/db.sqlite");
    // Enabled by hand first; otherwise the check at the end could not tell disabling from doing
    // nothing.
    t.window->btnSave->setEnabled(true);
    t.window->btnTest->click();
    ASSERT_EQ(t.messages.shown.size(), 2);
    EXPECT_EQ(t.messages.shown[0].text, "Connection failed.  The actual SQL error will appear next.");
    EXPECT_FALSE(t.messages.shown[1].text.isEmpty());
    EXPECT_EQ(t.window->lbStatus->text(), "Connection Failed. ");
    EXPECT_FALSE(t.window->btnSave->isEnabled());
}

TEST(ConfigSqlTest, KeyProblemsAreReportedWithTheConnectionLeftOpen)
{
    // The first change makes the key query itself fail, the second lets it succeed without a row.
    // Both must end in the same message.
    const struct {
        const char *change;
        bool adminUnchanged;
    } cases[] = {
        {"drop table OM_Config", true},
        {"delete from OM_Config", true},  // no key: nothing is re-encrypted with an empty key
    };
    for (const auto &c : cases) {
        ProductDatabase product;
        product.exec(c.change);
        ConfigTestWindow t;
        pointAt(*t.window, product.db.path());
        t.window->btnTest->click();
        ASSERT_EQ(t.messages.shown.size(), 2) << c.change;
        EXPECT_EQ(t.messages.shown[0].text, "Successfully connected to SQL server and database.");
        EXPECT_TRUE(t.messages.shown[1].text.startsWith("This version requires the database to be updated to 9.8.x."));
        // The fixed opening is 58 characters long, so a size above 60 needs further text behind
        // it.
        EXPECT_GT(t.messages.shown[1].text.size(), 60);  // the error's own message follows
        // The connection itself worked, and a problem with the key does not take the save away.
        EXPECT_TRUE(t.window->btnSave->isEnabled());
        EXPECT_EQ(product.password(1), FactoryPassword) << c.change;
    }
}

TEST(ConfigSqlTest, BlankIvInTheDatabaseGivesTheDefaultIv)
{
    ProductDatabase product;
    // The IV becomes a single space, which has to count as blank and not as an IV of one
    // character.
    product.exec("update OM_Config set KeyValueLarge = ' '");
    ConfigTestWindow t;
    pointAt(*t.window, product.db.path());
    t.window->btnTest->click();
    EXPECT_EQ(GlobalRecord.IV.size(), 16);
    // The password is still encrypted, so the default IV is in use and not merely stored.
    EXPECT_TRUE(product.password(1).startsWith("ENCRYPTED|"));
}

// The test on SQL Server's wire: the FreeTDS driver to the TDS responder,
// which runs what arrives on the product database. Its login succeeds and
// fails as the settings say, and the key row and the re-encryption go over
// the wire.
TEST(ConfigSqlTest, OverTheWireTheLoginSucceedsAndFailsAsTheSettingsSay)
{
    // Database and responder are shared by the three cases. The two refused logins come first, so
    // the password in row 1 is still plain when the accepted one arrives.
    ProductDatabase product;
    omtest::TdsResponderOptions options;
    options.databaseFile = product.db.path();
    omtest::TdsResponder server(options);
    const struct {
        const char *name;
        QString login, password, database;
        QString failure;  // empty: the test succeeds
    } cases[] = {
        {"wrong password", "tester", "wrong", "Orvane", "Login failed for user 'tester'."},
        {"unknown database", "tester", "Tds-Secret1", "Other", "Cannot open database \"Other\" requested by the login."},
        {"the settings of the server", "tester", "Tds-Secret1", "Orvane", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTestWindow t;
        t.window->editDriver->setCurrentText("FreeTDS");
        t.window->cbServer->setCurrentText(server.server());
        t.window->editDatabase->setText(c.database);
        t.window->editLogin->setText(c.login);
        t.window->editPassword->setText(c.password);
        t.window->editWindowsAuth->setChecked(false);
        // Makes the disabling visible in the refused cases.
        t.window->btnSave->setEnabled(true);
        t.window->btnTest->click();
        if (!c.failure.isEmpty()) {
            ASSERT_EQ(t.messages.shown.size(), 2);
            EXPECT_EQ(t.messages.shown[0].text, "Connection failed.  The actual SQL error will appear next.");
            EXPECT_TRUE(t.messages.shown[1].text.contains(c.failure)) << t.messages.shown[1].text.toStdString();
            // The server's own error text is shown to the user, and the typed password must not
            // come along with it.
            EXPECT_FALSE(t.messages.shown[1].text.contains(c.password)) << "the password is shown";
            EXPECT_FALSE(t.window->btnSave->isEnabled());
            continue;
        }
        EXPECT_EQ(t.messages.texts(), QStringList({"Successfully connected to SQL server and database."}));
        EXPECT_TRUE(t.window->btnSave->isEnabled());
        EXPECT_EQ(GlobalRecord.Key, "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(GlobalRecord.IV, "ivtext12");
        EXPECT_TRUE(product.password(1).startsWith("ENCRYPTED|"));
        EXPECT_EQ(product.password(2), FactoryPassword);
    }
    // The responder has collected the requests of all three cases, so a single update shows that
    // the refused logins wrote nothing and that just one row was changed.
    QStringList updates;
    for (const omtest::TdsRequest &r : server.requests())
        if (r.text.startsWith("update"))
            updates << r.text;
    // The encrypted password and the record number travel as parameters @P1 and @P2, not inside
    // the statement text.
    EXPECT_EQ(updates, QStringList({"update [dbo].[Employees] set [Password] = @P1 where [RecordNumber] = @P2"}));
}

TEST(ConfigSqlTest, FieldChecksComeFirst)
{
    // Fields with only spaces count as empty. Each row leaves one field blank, so its message can
    // come from that field alone.
    const struct {
        QString server, database, message;
    } cases[] = {
        {"  ", "db", "You must enter a valid server name."},
        {"srv", " ", "You must enter a valid database name."},
    };
    for (const auto &c : cases) {
        ConfigTestWindow t;
        t.window->cbServer->setCurrentText(c.server);
        t.window->editDatabase->setText(c.database);
        t.window->btnTest->click();
        EXPECT_EQ(t.messages.texts(), QStringList({c.message}));
        // An empty status shows that the check stopped the test before a connection was tried.
        EXPECT_EQ(t.window->lbStatus->text(), "");
    }
}

TEST(ConfigSqlTest, FieldTextsCannotAddConnectionAttributes)
{
    ProductDatabase product;
    ConfigTestWindow t;
    const QString other = t.folder() + "/other.sqlite";
    pointAt(*t.window, product.db.path());
    // Server, login and password each carry a DATABASE attribute of their own. The password also
    // has closing braces, which would end a braced value in a connection string if they were not
    // escaped.
    t.window->cbServer->setCurrentText("localhost;DATABASE=" + other);
    t.window->editLogin->setText("demo;DATABASE=" + other);
    t.window->editPassword->setText("pw}};DATABASE={" + other + "}");
    t.window->btnTest->click();
    EXPECT_EQ(t.window->lbStatus->text(), "Connection Successful!");
    // SQLite creates a file when it opens one that does not exist, so the absence of this file
    // shows that it was not used.
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(product.password(1).startsWith("ENCRYPTED|"));  // the real database was opened

    t.window->editWindowsAuth->setChecked(true);
    t.window->btnTest->click();
    // With Windows authentication the login and password must be left out of the string, even
    // though both fields still hold text.
    const QString s = t.window->FDConnection->connectionString();
    EXPECT_TRUE(s.contains("Trusted_Connection=Yes"));
    EXPECT_FALSE(s.contains("User_Name"));
    EXPECT_FALSE(s.contains("Password="));
}

TEST(ConfigServiceTest, EachRowTestsItsAddressWithTheAccessToken)
{
    qputenv("OM_SERVICE_ACCESS_TOKEN", AccessToken.toUtf8());
    omtest::HttpResponder server;
    // The two resources answer with 200 and 204, so a reply without a body has to count as success
    // as well.
    server.setReply("/util/test", {200, "OK", "{}", "application/json"});
    server.setReply("/auth/test", {204, "No Content", {}, "text/plain"});
    ConfigTestWindow t;
    const struct {
        QLineEdit *field;
        QPushButton *button;
        QByteArray resource;
        QString success;
    } rows[] = {
        {t.window->editOMAppBaseUrl, t.window->btnOMAppTestUrl, "/util/test",
         "Successfully connected to OM Application Server."},
        {t.window->editOMSrvBaseUrl, t.window->btnOMSrvTestUrl, "/util/test",
         "Successfully connected to OM API Server."},
        {t.window->editAuthAppBaseUrl, t.window->btnAuthAppTestUrl, "/auth/test",
         "Successfully connected to Auth Application Server."},
        {t.window->editAuthSrvBaseUrl, t.window->btnAuthSrvTestUrl, "/auth/test",
         "Successfully connected to Auth API Server."},
    };
    for (const auto &r : rows) {
        // One window serves the four rows, so the messages and the save button are put back before
        // each click.
        t.messages.shown.clear();
        t.window->btnSave->setEnabled(false);
        // The blank in front and the backslash and blank behind must be removed before the
        // resource is added, or the path received would not match.
        r.field->setText(" " + server.baseUrl() + "\\ ");
        r.button->click();
        EXPECT_EQ(t.messages.texts(), QStringList({r.success}));
        EXPECT_EQ(t.window->lbStatus->text(), "Connection Successful!");
        EXPECT_TRUE(t.window->btnSave->isEnabled());
        const auto got = server.received().last();
        EXPECT_EQ(got.method, "GET");
        EXPECT_EQ(got.path, r.resource);
        EXPECT_EQ(got.headers.value("x-access-token"), AccessToken.toUtf8());
    }
    // The client keeps the cleaned address of the last row tested.
    EXPECT_EQ(dmOmBase->RESTClient.baseUrl(), server.baseUrl());
    qunsetenv("OM_SERVICE_ACCESS_TOKEN");
}

TEST(ConfigServiceTest, FailuresShowARestWarningAndLeaveTheSaveAsItWas)
{
    omtest::HttpResponder server;  // answers 404 to everything
    quint16 closedPort;
    {
        // The responder closes at the end of the block, which leaves a port number on which
        // nothing listens.
        omtest::HttpResponder gone;
        closedPort = gone.port();
    }
    // Three ways to fail: a server that answers with an error, a blank address, and a connection
    // refused. The text of the last depends on the transport, so only its opening is compared.
    const struct {
        QString address;
        QString message;  // empty: any transport error text
    } cases[] = {
        {server.baseUrl(), "REST Exception: REST Get request /util/test has failed. Contact the system administrator"},
        {"  ", "REST Exception: OM Application base URL is Empty"},
        {QStringLiteral("http://127.0.0.1:%1").arg(closedPort), ""},
    };
    for (const auto &c : cases) {
        ConfigTestWindow t;
        t.window->editOMAppBaseUrl->setText(c.address);
        t.window->btnOMAppTestUrl->click();
        ASSERT_EQ(t.messages.shown.size(), 1);
        EXPECT_EQ(t.messages.shown[0].icon, omui::Icon::Warning);
        if (c.message.isEmpty())
            EXPECT_TRUE(t.messages.shown[0].text.startsWith("REST Exception: "));
        else
            EXPECT_EQ(t.messages.shown[0].text, c.message);
        EXPECT_EQ(t.window->lbStatus->text(), "Connection Failed. ");
        // Nothing has enabled the button in this new window, so it must still be disabled after
        // the failure.
        EXPECT_FALSE(t.window->btnSave->isEnabled());
    }
}

TEST(ConfigServerList, ListsTheInstancesThatAnswer)
{
    // Builds a SQL Server Browser answer: the byte 5, the text length in two bytes with the low
    // one first, then the text. A length of 300 would be sent as 0x2C 0x01.
    auto reply = [](const QByteArray &text) {
        return QByteArray(1, 0x05) + char(text.size() & 0xff) + char(text.size() >> 8) + text;
    };
    omtest::UdpResponder responder({reply("ServerName;DBHOST;InstanceName;MSSQLSERVER;tcp;1433;;"
                                          "ServerName;DBHOST;InstanceName;SQLEXPRESS;tcp;1500;;")});
    ConfigTestWindow t;
    // The old entry must vanish from the list, while the text typed into the field must survive
    // the search.
    t.window->cbServer->addItem("stale");
    t.window->cbServer->setCurrentText("typed");
    t.window->serverBrowser.setTarget(QHostAddress::LocalHost, responder.port());
    // The search collects answers for the 300 milliseconds that ConfigTestWindow sets, so the list
    // is complete when the click returns.
    t.window->imgDB->click();
    QStringList items;
    for (int i = 0; i < t.window->cbServer->count(); ++i)
        items << t.window->cbServer->itemText(i);
    // The default instance MSSQLSERVER is listed by its host name alone; a named instance follows
    // the host after a backslash.
    EXPECT_EQ(items, QStringList({"DBHOST", "DBHOST\\SQLEXPRESS"}));
    EXPECT_EQ(t.window->cbServer->currentText(), "typed");
    t.window->cbServer->hidePopup();

    // The TDS responder answers as a SQL Server Browser would, naming itself.
    omtest::TdsResponder server;
    t.window->serverBrowser.setTarget(QHostAddress::LocalHost, server.browserPort());
    t.window->imgDB->click();
    EXPECT_EQ(t.window->cbServer->itemText(0), "127.0.0.1");
    t.window->cbServer->hidePopup();

    omtest::UdpResponder silent({});
    t.window->serverBrowser.setTarget(QHostAddress::LocalHost, silent.port());
    t.window->imgDB->click();
    // A search without answers still clears the entries of the search before it.
    EXPECT_EQ(t.window->cbServer->count(), 0);
    EXPECT_EQ(t.window->cbServer->currentText(), "typed");
    // silence is reported, not left to guess
    ASSERT_EQ(t.messages.shown.size(), 1);
    EXPECT_EQ(t.messages.shown[0].icon, omui::Icon::Information);
    EXPECT_TRUE(t.messages.shown[0].text.startsWith("No SQL Server answered on the network."))
        << t.messages.shown[0].text.toStdString();
    // The search must take its wait cursor away again, even when nothing answered.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
