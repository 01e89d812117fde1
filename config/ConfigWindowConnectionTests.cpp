// The SQL Server connection test with the key read and the default-password
// re-encryption, the web-service address tests and the server list.
#include "config/ConfigWindow.h"
#include "config/omConfigDM.h"
#include "config/omConfigDefaults.h"
#include "config/omConfigMessages.h"
#include "config/omRESTQuery.h"

#include "common/omGlobals.h"
#include "common/omSysUtils.h"
#include "common/omTrace.h"

#include "platform/data/omConnection.h"
#include "platform/data/omConnectionString.h"
#include "platform/data/omQuery.h"
#include "platform/ui/omCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

// Sets the status label and runs the event loop once, so the text is painted before the caller
// goes on to a blocking call. Without processEvents, "Connecting..." would not appear until the
// handler returned, when the result has already replaced it.
void paintStatus(QLabel *status, const QString &text)
{
    status->setText(text);
    QApplication::processEvents();
}

QString q(const QString &value)
{
    return omdata::quoteConnectionValue(value);
}

}  // namespace

// Builds the connection string from what the form shows now, not from the settings file, so edits
// can be tested before they are saved. Nothing on the form changes here; btnTestClick has already
// rejected blank names and a zero timeout.
QString TfrmMain::testConnectionString() const
{
    // Every field text is quoted, so none can add attributes.
    const bool windowsAuth = editWindowsAuth->isChecked();
    // ODBCAdvanced holds a semicolon-separated list of its own, so quoting happens at two levels:
    // the server name is quoted for the inner list, then the whole inner list is quoted again for
    // the outer string. Dropping the outer quoting would let the inner semicolons split it into
    // separate outer attributes.
    QStringList pieces{
        QStringLiteral("ApplicationName=") + q(editApp->currentText()),
        QStringLiteral("DriverID=ODBC"),
        QStringLiteral("ODBCDriver=") + q(editDriver->currentText()),
        QStringLiteral("ODBCVersion=3.8"),
        QStringLiteral("ODBCAdvanced=") +
            q(QStringLiteral("SERVER=") + q(cbServer->currentText()) +
              (windowsAuth ? QStringLiteral(";Trusted_Connection=Yes") : QStringLiteral(";Trusted_Connection=No")) +
              QStringLiteral(";MARS=Yes;TrustServerCertificate=Yes")),
        QStringLiteral("Database=") + q(editDatabase->text()),
    };
    // With Windows authentication the login and password are left out altogether, even when their
    // fields still hold text.
    if (!windowsAuth)
        pieces << QStringLiteral("User_Name=") + q(editLogin->text())
               << QStringLiteral("Password=") + q(editPassword->text());
    pieces << QStringLiteral("LoginTimeout=") + QString::number(editTimeout->value());
    return pieces.join(u';');
}

// Checks the fields, reopens the shared FDConnection with them, then reads the database key and
// encrypts a default administrator password that is still in plain form. The connection stays open
// afterwards, and its state decides whether saving is enabled.
void TfrmMain::btnTestClick()
{
    if (cbServer->currentText().trimmed().isEmpty()) {
        StopMsg(QStringLiteral("You must enter a valid server name."));
        return;
    }
    if (editDatabase->text().trimmed().isEmpty()) {
        StopMsg(QStringLiteral("You must enter a valid database name."));
        return;
    }
    // The replacement goes into the field itself, so a later save writes 10 as well.
    if (editTimeout->value() == 0)
        editTimeout->setValue(10);

    omui::showWaitCursor();
    paintStatus(lbStatus, QStringLiteral("Connecting..."));
    // Each test starts from a closed connection with its parameters cleared, so a connection left
    // open by the previous test cannot be mistaken for a success with the new settings.
    FDConnection->close();
    FDConnection->setLoginPrompt(false);
    FDConnection->clearParams();
    try {
        FDConnection->setConnectionString(testConnectionString());
        FDConnection->open();
    } catch (const std::exception &e) {
        // The cursor is restored before the message boxes, which would otherwise wait for the user
        // under a busy cursor. The success path keeps the same order.
        paintStatus(lbStatus, QStringLiteral("Connection Failed. "));
        omui::restoreCursor();
        StopMsg(QStringLiteral("Connection failed.  The actual SQL error will appear next."));
        StopMsg(QString::fromUtf8(e.what()));
        btnSave->setEnabled(FDConnection->connected());
        return;
    }
    paintStatus(lbStatus, QStringLiteral("Connection Successful!"));
    omui::restoreCursor();
    InformationBox(QStringLiteral("Successfully connected to SQL server and database."));

    // The connection has already been reported as good, so a failure here brings its own message
    // and does not close it. The key has to be read first, because the encryption that follows
    // depends on it.
    try {
        readDatabaseKey();
        ReencryptDefaultPasswords();
    } catch (const std::exception &e) {
        StopMsg(QStringLiteral("This version requires the database to be updated to 9.8.x.") +
                QString::fromUtf8(e.what()));
    }
    btnSave->setEnabled(FDConnection->connected());
}

// Fills GlobalRecord with the key and IV that EncryptValue and btnSaveClick use later. Both are
// assigned only after the query has run, so a query that throws leaves the earlier values in
// place, while a missing row empties the key and selects the default IV.
void TfrmMain::readDatabaseKey()
{
    omdata::Query sqlDatabaseId(FDConnection);
    sqlDatabaseId.setObjectName(QStringLiteral("sqlDatabaseId"));
    sqlDatabaseId.setSql(QStringLiteral("select KeyValue, KeyValueLarge from dbo.OM_Config"
                                        " where SubSys = :SubSys and KeyName = :KeyName"));
    sqlDatabaseId.paramByName(QStringLiteral("SubSys")).setAsString(QStringLiteral("CORE"));
    sqlDatabaseId.paramByName(QStringLiteral("KeyName")).setAsString(QStringLiteral("coreDatabaseId"));
    sqlDatabaseId.setReadOnly(true);
    sqlDatabaseId.open();
    // A missing row reads as empty texts.
    const bool found = !sqlDatabaseId.isEmpty();
    const QString keyValue = found ? sqlDatabaseId.fieldByName(QStringLiteral("KeyValue")).asString() : QString();
    const QString ivValue = found ? sqlDatabaseId.fieldByName(QStringLiteral("KeyValueLarge")).asString() : QString();
    // The key is normalised to lower case without hyphens: "AB12-CD34" becomes "ab12cd34". The IV
    // is kept exactly as stored unless it is blank.
    GlobalRecord.Key = keyValue.toLower().remove(u'-');
    GlobalRecord.IV = ivValue.trimmed().isEmpty() ? omConfigDefaults::defaultIVText() : ivValue;
}

// Selects only an administrator row whose password still equals the default text. Once the
// encrypted value is posted the row no longer matches, so repeating the test does not encrypt it a
// second time.
void TfrmMain::ReencryptDefaultPasswords()
{
    omdata::Query sqlPasswords(FDConnection);
    sqlPasswords.setObjectName(QStringLiteral("sqlPasswords"));
    sqlPasswords.setSql(
        QStringLiteral("select RecordNumber, Password from dbo.Employees"
                       " where RecordNumber < 2 and LastName = 'Administrator' and Password = :Password"));
    sqlPasswords.paramByName(QStringLiteral("Password")).setAsString(omConfigDefaults::defaultAdminPassword());
    // Posts are written back to this table and find their row by RecordNumber, which is why the
    // select has to include that column.
    sqlPasswords.setUpdateTable(QStringLiteral("dbo.Employees"));
    sqlPasswords.setKeyFields(QStringLiteral("RecordNumber"));
    sqlPasswords.open();
    sqlPasswords.first();
    while (!sqlPasswords.eof()) {
        // Encrypted before the row is touched: a missing key stops here with no row changed.
        const QString encrypted = EncryptValue(sqlPasswords.fieldByName(QStringLiteral("Password")).asString(), {});
        sqlPasswords.edit();
        sqlPasswords.fieldByName(QStringLiteral("Password")).setAsString(encrypted);
        sqlPasswords.post();
        sqlPasswords.next();
    }
}

// Common body of the four address buttons: sends a GET for the given resource below the address in
// the field. A blank address, a failed request and a bad status all end in the one catch block,
// which resets the status text and cursor before warning.
void TfrmMain::testServiceAddress(QLineEdit *field, const QString &blankMessage, const QString &resource,
                                  const QString &successMessage)
{
    omui::showWaitCursor();
    paintStatus(lbStatus, QStringLiteral("Connecting..."));
    try {
        TRESTQuery query;
        // The client belongs to dmOmBase rather than to this call, so the address set here remains
        // after the test ends.
        omnet::RestClient &client = dmOmBase->RESTClient;
        // Cleans the address as the save does: surrounding blanks and one trailing backslash go, a
        // trailing "/" stays.
        QString base = field->text().trimmed();
        if (base.endsWith(u'\\'))
            base.chop(1);
        client.setBaseUrl(base);
        Check(!client.baseUrl().trimmed().isEmpty(), blankMessage);
        query.setResource(resource);
        query.RESTRequest()->addHeader(QStringLiteral("x-access-token"), omConfigDefaults::serviceAccessToken());
        query.setSelectMethod(omnet::RestMethod::Get);
        query.Execute();
        const int status = query.RESTResponse()->statusCode();
        // Any 2xx answer counts as success: 204 passes, 404 fails.
        Check(status >= 200 && status <= 299, QStringLiteral("REST Get request ") + resource +
                                                  QStringLiteral(" has failed. Contact the system administrator"));
        paintStatus(lbStatus, QStringLiteral("Connection Successful!"));
        omui::restoreCursor();
        InformationBox(successMessage);
        // A passed address test enables saving without a database test; a failed one leaves the
        // button as it was.
        btnSave->setEnabled(true);
    } catch (const std::exception &e) {
        paintStatus(lbStatus, QStringLiteral("Connection Failed. "));
        omui::restoreCursor();
        WarningBox(QStringLiteral("REST Exception: ") + QString::fromUtf8(e.what()));
    }
}

void TfrmMain::btnOMAppTestUrlClick()
{
    testServiceAddress(editOMAppBaseUrl, QStringLiteral("OM Application base URL is Empty"),
                       QStringLiteral("/util/test"),
                       QStringLiteral("Successfully connected to OM Application Server."));
}

void TfrmMain::btnOMSrvTestUrlClick()
{
    testServiceAddress(editOMSrvBaseUrl, QStringLiteral("OM Server base URL is Empty"), QStringLiteral("/util/test"),
                       QStringLiteral("Successfully connected to OM API Server."));
}

// The two Auth services are probed at /auth/test, the two OM services at /util/test.
void TfrmMain::btnAuthAppTestUrlClick()
{
    testServiceAddress(editAuthAppBaseUrl, QStringLiteral("Auth Application Server base URL is Empty"),
                       QStringLiteral("/auth/test"),
                       QStringLiteral("Successfully connected to Auth Application Server."));
}

void TfrmMain::btnAuthSrvTestUrlClick()
{
    testServiceAddress(editAuthSrvBaseUrl, QStringLiteral("Auth API Server base URL is Empty"),
                       QStringLiteral("/auth/test"), QStringLiteral("Successfully connected to Auth API Server."));
}

void TfrmMain::btnListAvailableSQLServersClick()
{
    omTraceScope trace("TfrmMain.btnServersClick");
    const QString typed = cbServer->currentText();  // the list does not change the server text
    QStringList list;
    {
        omui::CursorScope wait(Qt::WaitCursor);
        // Clearing the box also wipes its edit text, so the typed name is put back at once and
        // stays visible during the search. It is set again after addItems, because filling an
        // empty combo box selects the first entry and would replace the text.
        cbServer->clear();
        cbServer->setCurrentText(typed);
        ListSQLServerSources(list);
        cbServer->addItems(list);
        cbServer->setCurrentText(typed);
    }
    // The cursor scope has ended by now, so the popup or the message appears with the normal
    // cursor.
    if (!list.isEmpty()) {
        cbServer->showPopup();
        return;
    }
    InformationBox(QStringLiteral("No SQL Server answered on the network.\r\n"
                                  "Type the server name, or make sure the SQL Server Browser service runs on the "
                                  "server and UDP port 1434 is open."));
}

// Skips blank names and keeps the order of discovery; entries already in the list stay.
void TfrmMain::ListSQLServerSources(QStringList &list)
{
    for (const QString &name : serverBrowser.discover())
        if (!name.isEmpty())
            list << name;
}
