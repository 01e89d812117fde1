/*
 * Gives each test its own database and temporary folder, and resets the program's globals before
 * and after it. Two connections reach the database: seed, through which exec and scalar work, and
 * the one in dm.
 */
#include "tests/support/request/CoreFixture.h"

#include "request/base/AppInfo.h"
#include "common/omCore.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"
#include "platform/data/omQuery.h"

#include <QDir>

namespace omtest {

void CoreTest::SetUp()
{
    SetProgramVariant(omProgramVariant::RequestClient);
    oldTemp = qgetenv("TMPDIR");
    // Set before the database is made, so temporary files that follow TMPDIR land in temp from
    // here on, where tempFiles looks.
    qputenv("TMPDIR", temp.path().toUtf8());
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
    dm = CreateDataModule<TDataModule1>();
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(DatabaseConnected(*dm->ADO1, GlobalRecord.DBConnStr));
}

void CoreTest::TearDown()
{
    delete dm;
    seed.reset();
    GlobalRecord = omGlobalRecord();
    AppInfo = TAppInfo();
    qputenv("TMPDIR", oldTemp);
}

void CoreTest::exec(const QString &sql, const QVariantList &values)
{
    omdata::Query q(seed.get());
    q.setSql(sql);
    // Values bind by position: the first to p0, the second to p1.
    for (int i = 0; i < values.size(); ++i)
        q.paramByName(QStringLiteral("p%1").arg(i)).setValue(values.at(i));
    q.execSql();
}

QVariant CoreTest::scalar(const QString &sql, const QVariantList &values)
{
    omdata::Query q(seed.get());
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.paramByName(QStringLiteral("p%1").arg(i)).setValue(values.at(i));
    q.open();
    // A null result can mean no row as well as a null column.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

QStringList CoreTest::tempFiles() const
{
    return QDir(temp.path()).entryList(QDir::Files);
}

}  // namespace omtest
