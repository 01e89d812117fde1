/*
 * Builds the request client of a test in layers: redirected folders, a fresh database, globals
 * that point at it, then a data module connected through the connection string in GlobalRecord.
 * RequestMainTest adds the sample rows and the window double. Two connections reach the same
 * database: the module's own, and seed, through which exec and scalar plant and inspect rows.
 * TearDown deletes the module before it closes seed and resets the globals.
 */
#include "tests/support/request/omRequestFixture.h"

#include "common/forms/AppInfo.h"
#include "common/omCore.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"

#include "platform/data/omQuery.h"

#include <QDir>

namespace omtest {

void DatabaseTest::SetUp()
{
    SetProgramVariant(omProgramVariant::RequestClient);
    oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QDir(temp.path()).filePath(QStringLiteral("data")).toUtf8());
    db = std::make_unique<TestDatabase>();
    GlobalRecord = omGlobalRecord();
    GlobalRecord.DBDriverName = QStringLiteral("ODBC");
    GlobalRecord.DBConnStr = db->connectionString();
    AppInfo = TAppInfo();
    seed = std::make_unique<omdata::Connection>();
    seed->setConnectionString(db->connectionString());
    seed->open();
    exec(QStringLiteral("insert into Defaults (CompanyName, RequireSubRequester, RequestNotes, NotesSizeLimit) "
                        "values ('Orvane', 0, '', 0)"));
}

void DatabaseTest::TearDown()
{
    seed.reset();
    GlobalRecord = omGlobalRecord();
    AppInfo = TAppInfo();
    qputenv("TMPDIR", oldTemp);
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so null means it has to be unset again.
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

void DatabaseTest::addSampleRows()
{
    exec("insert into Employees (RecordNumber, Login, RequesterName, Requester, RequesterSite, RequesterLocation, "
         "RequesterStatus, RequesterComputer, Email, FullAdministrator) values "
         "(1, 'ann', 'Ann Smith', 'Y', 'North', 'Shop', 'Submitted', '<All>', 'ann@example.com', 'N'), "
         "(2, 'bob', 'Bob Jones', 'Y', 'South~East', 'Yard', 'Drafts', 'DESK1', 'bob@example.com', 'Y')");
    exec("insert into EmployeeAuthorizations (EmployeeRecord, Category, Item, Setting) values "
         "(1, 'Administration', 'Codes', 'W'), (1, 'Reports', 'Requests', 'R'), (2, 'Administration', 'Codes', 'F')");
    exec("insert into Units (Name, Unit, Site, Status, RequestAvailable, CostCenter) values ('Boiler 1', 'B1', "
         "'North', 'A', 'Y', 'CC1')");
    exec("insert into Services (Service, CostCenter, RequestsAvailable) values ('Repair', 'CC7', 'Y')");
    exec("insert into Codes (CodeType, Code) values ('Reference - Work Orders', 'Normal'), ('Priority - Requests', "
         "'High')");
}

// Values bind by position: with {7, "x"}, :p0 is 7 and :p1 is "x".
void DatabaseTest::exec(const QString &sql, const QVariantList &values)
{
    omdata::Query q(seed.get());
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.paramByName(QStringLiteral("p%1").arg(i)).setValue(values.at(i));
    q.execSql();
}

QVariant DatabaseTest::scalar(const QString &sql, const QVariantList &values)
{
    omdata::Query q(seed.get());
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.paramByName(QStringLiteral("p%1").arg(i)).setValue(values.at(i));
    q.open();
    // Without a row the result is an invalid QVariant; otherwise the first column of the first row
    // counts.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

QStringList DatabaseTest::tempFiles() const
{
    // Lists only files directly in the folder, so the data subfolder and its contents do not show
    // up.
    return QDir(temp.path()).entryList(QDir::Files);
}

void DataModuleTest::SetUp()
{
    DatabaseTest::SetUp();
    createDataModule();
}

void DataModuleTest::TearDown()
{
    delete dm;
    dm = nullptr;
    DatabaseTest::TearDown();
}

void DataModuleTest::createDataModule()
{
    dm = CreateDataModule<TDataModule1>();
    // A failed assertion leaves only this method, so the caller runs on with dm already set.
    ASSERT_TRUE(DatabaseConnected(*dm->ADO1, GlobalRecord.DBConnStr));
}

void RequestMainTest::SetUp()
{
    // Calls the SetUp of DatabaseTest, not of DataModuleTest, so that the rows are in place before
    // the one data module is created.
    DatabaseTest::SetUp();
    addSampleRows();
    createDataModule();
    dm->setWindow(&window);
}

void RequestMainTest::identifyAnn()
{
    GlobalRecord.UserFullName = QStringLiteral("Ann Smith");
    // Must match Ann's RecordNumber in the sample rows.
    AppInfo.Employee = 1;
    dm->sqlUsers->open();
    ASSERT_TRUE(dm->LocateIdentifiedUser());
}

void RequestMainTest::appendRequest(const std::function<void(omdata::Query &)> &fill)
{
    // Opens the dataset only once, so a test can append several requests; posting is left to fill
    // or the caller.
    if (!dm->sqlRequests->active())
        dm->sqlRequests->open();
    ASSERT_TRUE(dm->sqlRequests->append());
    fill(*dm->sqlRequests);
}

void RequestMainTest::set(const char *field, const QVariant &value)
{
    dm->sqlRequests->fieldByName(QLatin1String(field)).setValue(value);
}

QString RequestMainTest::text(const char *field)
{
    return dm->sqlRequests->fieldByName(QLatin1String(field)).asString();
}

}  // namespace omtest
