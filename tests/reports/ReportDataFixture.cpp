/*
 * Gives report tests rows in the Reports table and files to work with. Rows are written and read
 * through the seed connection, and a value can be fetched back by report name to see what the
 * tested code changed.
 */
#include "tests/reports/ReportDataFixture.h"

#include <QFile>

namespace omtest {

void ReportDataTest::SetUp()
{
    // The base class prepares first; the folder is checked after it.
    RequestMainTest::SetUp();
    ASSERT_TRUE(dir.isValid());
}

void ReportDataTest::addReport(const QString &name, const QString &group, const QString &def, int recordNumber)
{
    omdata::Query q(seed.get());
    // A record number of 0 means none is given, and the column is then left out of the insert.
    q.setSql(recordNumber ? QStringLiteral("insert into Reports (RecordNumber, ReportName, ReportGroup, fdDef, NewDef) "
                                           "values (:n, :name, :grp, :def, :def2)")
                          : QStringLiteral("insert into Reports (ReportName, ReportGroup, fdDef, NewDef) "
                                           "values (:name, :grp, :def, :def2)"));
    // The :n parameter exists only in the longer statement.
    if (recordNumber)
        q.paramByName(QStringLiteral("n")).setValue(recordNumber);
    q.paramByName(QStringLiteral("name")).setValue(name);
    q.paramByName(QStringLiteral("grp")).setValue(group);
    q.paramByName(QStringLiteral("def")).setValue(def);
    // Both definition columns start out equal, so a later difference shows which one was written.
    q.paramByName(QStringLiteral("def2")).setValue(def);
    q.execSql();
}

QVariant ReportDataTest::reportValue(const QString &name, const char *column)
{
    omdata::Query q(seed.get());
    // A column name cannot be bound as a parameter, so it is put into the statement's text and
    // must be a plain column name.
    q.setSql(QStringLiteral("select %1 from Reports where ReportName = :name").arg(QLatin1String(column)));
    q.paramByName(QStringLiteral("name")).setValue(name);
    q.open();
    // An invalid QVariant tells that no such report exists.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

QByteArray ReportDataTest::readBytes(const QString &file)
{
    QFile f(file);
    // An unreadable file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ReportDataTest::writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    // Opening for writing empties a file that already exists.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace omtest
