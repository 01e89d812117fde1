/*
 * Builds the report manager for the test fixtures in two steps, construction and then FormCreate,
 * and destroys it ahead of the base fixture's own teardown, because it works on that fixture's
 * connection.
 */
#include "tests/reports/manager/ReportsFixture.h"

#include "tests/support/report/omReportSamples.h"

#include "request/data/RequestDataModule.h"

#include "platform/report/model/omTemplateFormat.h"

namespace omtest {

std::unique_ptr<TestRBuilder> createBuilder(RequestMainTest &test, const QString &bundleFolder)
{
    auto rb = std::make_unique<TestRBuilder>(nullptr, *test.dm->ADO1, *test.dm->sqlUsers, bundleFolder);
    rb->FormCreate();
    return rb;
}

void ReportsTest::TearDown()
{
    rb.reset();
    ReportDataTest::TearDown();
}

omreport::Report *ManagerOutputTest::openReport()
{
    // The stored template must be in place before the manager opens the report, since OpenReport
    // reads it from this row.
    exec(QStringLiteral("update Reports set fdDef = :p0 where ReportName = 'Requests List'"),
         {omreport::writeReportTemplate(requestsListTemplate())});
    rb = createBuilder(*this, dir.path());
    rb->setDefaults(*dm->sqlDefaults);
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    return rb->ppReport1;
}

void ManagerOutputTest::TearDown()
{
    rb.reset();
    ReportOutputTest::TearDown();
}

}  // namespace omtest
