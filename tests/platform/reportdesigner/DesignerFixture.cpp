/*
 * Builds the small world the designer tests work in and takes it apart again. SetUp opens a
 * database, gives its connection to a report, gives that report a template, and then makes the
 * window and its pages over it. Each step uses the one before, so the order matters. The tests act
 * through the window and read the result back from the report's template, while the dictionary
 * answers with fixed fields and needs no database.
 */
#include "tests/platform/reportdesigner/DesignerFixture.h"

#include "tests/support/report/omReportSamples.h"

#include <QApplication>
#include <QTest>

namespace omtest {

std::vector<omreport::DictionaryField> FakeDictionary::fields(const QString &table)
{
    std::vector<omreport::DictionaryField> out;
    // "Unit Name" has a space in it, so SQL built from this list has to put it in brackets. A
    // table with any other name gets the second list.
    const QStringList names = table == QLatin1String("Requests")
                                  ? QStringList{"RecordNumber", "Requester", "Status", "Unit Name"}
                                  : QStringList{"Name", "Site"};
    for (const QString &n : names) {
        omreport::DictionaryField f;
        f.tableName = table;
        f.fieldName = n;
        f.fieldAlias = n;
        f.sqlDataType = QStringLiteral("varchar");
        f.dataType = QStringLiteral("dtString");
        out.push_back(f);
    }
    return out;
}

void DesignerTest::SetUp()
{
    db = std::make_unique<TestDatabase>(false);
    connection = std::make_unique<omdata::Connection>();
    connection->setConnectionString(db->connectionString());
    connection->open();
    report = std::make_unique<omreport::Report>();
    report->setConnection(connection.get());

    omreport::ReportTemplate t;
    t.name = QStringLiteral("Sample");
    t.mainPipeline = QStringLiteral("Requests");
    omreport::DataView view;
    view.name = QStringLiteral("Requests");
    view.description = QStringLiteral("Requests");
    view.sql = QStringLiteral("select RecordNumber, Requester, Status from dbo.Requests order by RecordNumber");
    t.dataViews.push_back(view);
    omreport::Band header = omreport::Band::ofKind(omreport::BandKind::PageHeader);
    header.height = 10000;
    omreport::ReportObject title =
        object(omreport::ObjectKind::Label, QStringLiteral("lblTitle"), 0, 2000, 40000, 6000);
    title.caption = QStringLiteral("Requests");
    header.objects.push_back(title);
    omreport::Band detail = omreport::Band::ofKind(omreport::BandKind::Detail);
    detail.height = 10000;
    omreport::ReportObject requester =
        object(omreport::ObjectKind::DataText, QStringLiteral("txtRequester"), 10000, 4000, 25000, 5000);
    requester.dataPipeline = QStringLiteral("Requests");
    requester.dataField = QStringLiteral("Requester");
    detail.objects.push_back(requester);
    t.bands = {header, detail};
    report->setDefinition(t);

    window = std::make_unique<omreport::DesignerWindow>(*report);
    omreport::DesignerServices services;
    services.dictionary = &dictionary;
    services.programPipelines = {
        {QStringLiteral("CompanyInfo"), {QStringLiteral("CompanyName"), QStringLiteral("City")}}};
    document = omreport::addDesignerPages(*window, services);
}

void DesignerTest::TearDown()
{
    // Taken down in the reverse order of SetUp, since the window refers to the report and the
    // report to the connection.
    window.reset();
    report.reset();
    connection.reset();
    db.reset();
}

void DesignerTest::showOn(omreport::DesignerPage page)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->showPage(page);
    ASSERT_EQ(window->currentPage(), page);
}

omreport::ReportObject &DesignerTest::detailObject(int index)
{
    // The template must have a detail band; an index past its objects makes at() throw.
    return definition().band(omreport::BandKind::Detail)->objects.at(size_t(index));
}

}  // namespace omtest
