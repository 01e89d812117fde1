#include "tests/reports/manager/ReportsFixture.h"

#include "request/data/RequestDataModule.h"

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
    rb = createBuilder(*this, dir.path());
    rb->setDefaults(*dm->sqlDefaults);
    rb->LocateReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    return rb->ppReport1;
}

void ManagerOutputTest::TearDown()
{
    rb.reset();
    ReportOutputTest::TearDown();
}

}  // namespace omtest
