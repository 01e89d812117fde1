/*
 * Puts a report, its row in Reports, the Defaults columns and the global user name and address on
 * top of the base fixture's database. SetUp takes the report from the virtual openReport, so a
 * derived fixture can supply its own, and then gives it the connection and the definition.
 * TearDown clears the globals and drops the report before the base fixture goes.
 */
#include "tests/reports/ReportOutputFixture.h"

#include "tests/support/report/omReportSamples.h"

#include "common/omGlobals.h"

#include "platform/report/devices/omFileDevices.h"

namespace omtest {

void ReportOutputTest::SetUp()
{
    ReportDataTest::SetUp();
    omreport::registerFileDevices();
    addSampleRequests(*seed);
    exec(QStringLiteral(
             "insert into Reports (ReportName, ReportGroup, EmailList) values ('Requests List', 'Requests', :p0)"),
         {QStringLiteral("ann@example.com\r\nBob Ray <bob@example.com>")});
    setDefaults(QStringLiteral("ExportsFolder = :p0, EmailFrom = 'reports@example.com', EmailFormat = 'HTML', "
                               "EmailPriority = 1, EmailProtocol = 0, EmailAuthType = -1, EmailPort = '25'"),
                {exportsFolder()});
    GlobalRecord.UserFullName = QStringLiteral("Ann Smith");
    GlobalRecord.UserEmail = QStringLiteral("ann.smith@example.com");
    report = openReport();
    report->setConnection(dm->ADO1);
    report->setDefinition(requestsListTemplate());
}

omreport::Report *ReportOutputTest::openReport()
{
    ownReport = std::make_unique<omreport::Report>();
    return ownReport.get();
}

void ReportOutputTest::TearDown()
{
    GlobalRecord.UserFullName.clear();
    GlobalRecord.UserEmail.clear();
    report = nullptr;
    ownReport.reset();
    ReportDataTest::TearDown();
}

void ReportOutputTest::setDefaults(const QString &assignments, const QVariantList &values)
{
    // The assignments become part of the SQL text; the values are bound to :p0 and so on.
    exec(QStringLiteral("update Defaults set ") + assignments, values);
    dm->sqlDefaults->close();
    dm->sqlDefaults->open();
}

}  // namespace omtest
