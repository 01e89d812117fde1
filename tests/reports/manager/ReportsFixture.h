#pragma once
// The report manager over the request data module's fixture database, with
// its file dialogs answered from fields and its window hooks recorded; and
// the report output fixture printing through the report manager's report.
#include "tests/reports/ReportDataFixture.h"
#include "tests/reports/ReportOutputFixture.h"

#include "reports/manager/RBuilderWindow.h"

#include <memory>

namespace omtest {

class TestRBuilder : public TfrmRBuilder {
public:
    using TfrmRBuilder::TfrmRBuilder;
    int dataViewShown = 0;
    int nameFocused = 0;
    bool groupRow = false;

protected:
    void showDataView() override { ++dataViewShown; }
    void focusReportNameEditor() override { ++nameFocused; }
    bool focusedRowIsGroup() const override { return groupRow; }
};

// Creates the report manager on the data module's connection with the
// shipped reports looked for in bundleFolder, and runs its second
// construction step (the list opens).
std::unique_ptr<TestRBuilder> createBuilder(RequestMainTest &test, const QString &bundleFolder);

class ReportsTest : public ReportDataTest {
public:
    void TearDown() override;
    void createBuilder() { rb = omtest::createBuilder(*this, dir.path()); }

    std::unique_ptr<TestRBuilder> rb;
};

// The report output fixture whose report is the report manager's, opened
// from its stored row, the manager reading its Defaults row.
class ManagerOutputTest : public ReportOutputTest {
public:
    void TearDown() override;
    omreport::Report *openReport() override;

    std::unique_ptr<TestRBuilder> rb;
};

}  // namespace omtest
