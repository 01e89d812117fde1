#pragma once
// A designer window with its data, calculations and design pages over a
// small template on a fresh database: a "Requests" view, a page header with
// a label and a detail band with a data text.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omRecordingMessages.h"

#include "platform/data/omConnection.h"
#include "platform/reportdesigner/omDataDictionary.h"
#include "platform/reportdesigner/omDesignerPages.h"
#include "platform/reportdesigner/omReportDesigner.h"

#include <gtest/gtest.h>

#include <memory>

namespace omtest {

class FakeDictionary : public omreport::DataDictionary {
public:
    std::vector<omreport::DictionaryTable> tables() override { return {{"Requests", "Requests"}, {"Units", "Units"}}; }
    std::vector<omreport::DictionaryField> fields(const QString &table) override;
    std::vector<omreport::DictionaryJoin> joins() override
    {
        return {{"Requests", "Unit", "Units", "RecordNumber", "dajtLeftOuter", "="}};
    }
};

class DesignerTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Shows the window on the page given.
    void showOn(omreport::DesignerPage page);
    omreport::ReportTemplate &definition() { return report->definition(); }
    omreport::ReportObject &detailObject(int index);

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<omdata::Connection> connection;
    std::unique_ptr<omreport::Report> report;
    std::unique_ptr<omreport::DesignerWindow> window;
    omreport::DesignDocument *document = nullptr;
    FakeDictionary dictionary;
    RecordingMessages messages;
};

}  // namespace omtest
