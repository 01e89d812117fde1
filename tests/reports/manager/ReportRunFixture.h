#pragma once
// The report manager of a new installation, connected as start-up connects
// it: the shipped reports imported into the empty report table, requests of
// two requesters, and a helper that reads what the designer's preview shows.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/report/omReportSamples.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/view/omReportPreview.h"

#include <QApplication>
#include <QFile>

namespace omtest {

// The report manager of a new installation: the shipped bundle beside it,
// imported into the empty report table, and requests of two requesters.
class ReportRunTest : public ReportsTest {
public:
    void SetUp() override
    {
        ReportsTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(REPORT_BUNDLE), tempFile(QStringLiteral("OrvaneMaintenance.xrtm"))));
        exec(
            "insert into Requests (Requester, DateRequested, Status, ReviewerChanged, UnitName, Priority, Service, "
            "NotesText, ServiceNotes) values "
            "('Ann Smith', '2024-03-01 08:00:00.000', 'Submitted', 0, 'Boiler 1', 'High', 'Repair', 'Ann submitted', "
            "  '<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"><html><body><p>Valve "
            "<b>leaks</b></p></body></html>'),"
            "('Ann Smith', '2024-03-02 08:00:00.000', 'Assigned', 1, 'Pump 2', 'Normal', 'Repair', 'Ann replied one', "
            "''),"
            "('Ann Smith', '2024-03-03 08:00:00.000', 'Completed', 1, 'Fan 3', 'Low', 'HVAC', 'Ann replied two', ''),"
            "('Ann Smith', '2024-03-04 08:00:00.000', 'Completed', 0, 'Door 4', 'Low', 'Carpentry', 'Ann completed', "
            "''),"
            "('Bob Jones', '2024-03-05 08:00:00.000', 'Submitted', 1, 'Crane 5', 'High', 'Repair', 'Bob replied', '')");
        createBuilder();
        ASSERT_TRUE(
            rb->ConnectRBuilder(*dm->FDConnMain));  // as start-up does: the list then holds the imported reports
        rb->userAccessSetting = [](const QString &) { return QStringLiteral("R"); };
        messages.shown.clear();
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<omreport::ReportPreview *>(w))
                w->close();
        ReportsTest::TearDown();
    }

    // The text of what the designer's preview page shows, as a PDF gives it.
    QString previewText()
    {
        const auto shown = rb->ppDesigner1->preview()->rendered();
        if (!shown)
            return QString();
        omreport::PrintJob job;
        job.fileName = tempFile(QStringLiteral("preview.pdf"));
        omreport::PdfDevice().print(shown, job);
        return pdfText(job.fileName);
    }
};

}  // namespace omtest
