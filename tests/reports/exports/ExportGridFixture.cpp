/*
 * Stores six requests and shows them in a grid whose view differs from the query behind it.
 * RecordNumber and Site are hidden, UnitName gets another caption and Status is filtered, so that
 * three columns and five rows remain and Bob, the one with Drafts, drops out. readText reads an
 * exported file back for comparison.
 */
#include "tests/reports/exports/ExportGridFixture.h"

#include "platform/data/omGridModel.h"

namespace omtest {

void ExportGridTest::SetUp()
{
    conn.setConnectionString(db.connectionString());
    conn.open();
    omdata::Query ins(&conn);
    ins.setSql(QStringLiteral("insert into Requests (Requester, UnitName, Status, Site) values "
                              "('Ann', 'Boiler, east', 'Submitted', 'North'),"
                              "('Bob', 'Say \"hi\"', 'Drafts', 'South'),"
                              "('Zoë', 'Line one' || char(10) || 'line two', 'Submitted', 'North'),"
                              "('Cy', '<b>bold</b> & co', 'Submitted', 'North'),"
                              "('Di', '=cmd|calc', 'Submitted', 'North'),"
                              "('Ed', '-12.5', 'Submitted', 'North')"));
    ins.execSql();
    requests.setConnection(&conn);
    requests.setSql(
        QStringLiteral("select RecordNumber, Requester, UnitName, Status, Site from Requests order by RecordNumber"));
    requests.open();
    grid.setObjectName(QStringLiteral("gridData"));
    grid.setDataSet(&requests);
    omdata::GridModel &model = *grid.gridModel();
    // Comes before the calls below, which look columns up by name in the model.
    model.createDefaultColumns(QStringLiteral("View1"));
    model.setColumnVisible(model.findColumn(QStringLiteral("RecordNumber")), false);
    model.setColumnVisible(model.findColumn(QStringLiteral("Site")), false);
    model.setColumnCaption(model.findColumn(QStringLiteral("UnitName")), QStringLiteral("Eqp Name"));
    model.setFilterValue(model.findColumn(QStringLiteral("Status")), QStringLiteral("Submitted"));
    ASSERT_TRUE(dir.isValid());
}

QString ExportGridTest::readText(const QString &file)
{
    QString text = QString::fromUtf8(readBytes(file));
    // Taken off only when present, so a file without the mark reads the same.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

}  // namespace omtest
