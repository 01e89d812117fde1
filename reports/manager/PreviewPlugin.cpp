/*
 * Adds the export and mail buttons to report previews and runs their work under one common error
 * handler. Register installs a hook in the report engine, and for each preview the hook makes a
 * TmyPreview that fills the tool bar. Each click goes through guarded, which refuses when the
 * preview has no report and otherwise opens a dialog or calls the manager. The two export dialogs
 * are shared by all previews and live until the last Unregister.
 */
#include "reports/manager/PreviewPlugin.h"

#include "reports/exports/ExportReport.h"
#include "reports/exports/ExportReportDocument.h"
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/ReportImageList.h"

#include "platform/report/view/omReportPreview.h"
#include "platform/ui/omApplication.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omProgramEnd.h"

#include <QAction>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QToolBar>

#include <exception>

Q_LOGGING_CATEGORY(lcPreviewPlugIn, "om.reports.preview")

namespace {

// Register calls not yet matched by Unregister; the hook is installed while this is above zero.
int registrations = 0;

// Made on first use and kept for later previews.
QPointer<TfrmExportReport> frmExportReport;
QPointer<TfrmExportReportDocument> frmExportReportDocument;

}  // namespace

TmyPreview::TmyPreview(omreport::ReportPreview &preview, TfrmRBuilder *manager)
    : QObject(&preview), FPreview(preview), FManager(manager)
{
    setObjectName(QStringLiteral("myPreview"));
}

void TmyPreview::AddToolbarButtons(QToolBar &toolBar)
{
    const struct {
        // A reference to the member, so that the loop below can store each new action in its own
        // field.
        QAction *&field;
        const char *name;
        const char *hint;
        int image;
        void (TmyPreview::*click)();
    } buttons[] = {
        {FExportDataButton, "FExportDataButton", "Export Report Data", 0, &TmyPreview::ExportDataButton_Click},
        {FExportReportButton, "FExportReportButton", "Export Report Document", 1,
         &TmyPreview::ExportReportButton_Click},
        {FEmailReportButton, "FEmailReportButton", "Email Directly", 2, &TmyPreview::EmailReportButton_Click},
    };
    // Updates are held back so that the bar repaints once, not after each button; they must be
    // switched on again at the end.
    toolBar.setUpdatesEnabled(false);
    for (const auto &b : buttons) {
        QAction *action = toolBar.addAction(ImageList1().at(b.image), QString::fromLatin1(b.hint));
        action->setObjectName(QLatin1String(b.name));
        action->setToolTip(QString::fromLatin1(b.hint));
        connect(action, &QAction::triggered, this, b.click);
        b.field = action;
    }
    FEmailReportButton->setVisible(true);
    toolBar.addSeparator();
    toolBar.setUpdatesEnabled(true);
}

void TmyPreview::guarded(const char *button, const std::function<void()> &work)
{
    // A preview of a report that could not be made has nothing to export or
    // mail: each button says why there is no report, as the preview does.
    if (!FPreview.failure().isEmpty()) {
        omui::showMessage(QString::fromLatin1(button), FPreview.failure(), omui::Icon::Error);
        return;
    }
    try {
        work();
    } catch (const omui::ProgramEnd &) {
        // Passed on so that a request to end the program isn't shown as an error. This handler
        // must stay ahead of the std::exception one, which could otherwise swallow it.
        throw;
    } catch (const std::exception &e) {
        // Shown like every error nothing else caught; the preview stays open.
        omui::restoreCursor();
        qCWarning(lcPreviewPlugIn) << button << "stopped:" << e.what();
        if (auto *app = dynamic_cast<omui::Application *>(QCoreApplication::instance()))
            app->handleException(e);
        else
            omui::showMessage(QString::fromLatin1(button), QString::fromUtf8(e.what()), omui::Icon::Error);
    }
}

void TmyPreview::ExportDataButton_Click()
{
    guarded("Export Report Data", [this] {
        if (!frmExportReport)
            frmExportReport = new TfrmExportReport(FManager ? FManager->defaults() : nullptr);
        omreport::Report *report = FPreview.report();
        // A blank name, so that the dialog proposes the export folder and
        // the report's name.
        frmExportReport->fileNameEdit()->clear();
        frmExportReport->setReport(report);
        // The data set is set on each click, to null when there is no report or no main rows, so
        // that the reused dialog doesn't keep the query of an earlier preview.
        frmExportReport->setExportDataSet(report && report->mainRows() ? &report->mainRows()->query() : nullptr);
        frmExportReport->exec();
    });
}

void TmyPreview::ExportReportButton_Click()
{
    guarded("Export Report Document", [this] {
        if (!frmExportReportDocument)
            frmExportReportDocument = new TfrmExportReportDocument(FManager ? FManager->defaults() : nullptr);
        // The dialog is reused and would otherwise still hold the file name of the last export.
        frmExportReportDocument->fileNameEdit()->clear();
        frmExportReportDocument->setReport(FPreview.report());
        frmExportReportDocument->exec();
    });
}

void TmyPreview::EmailReportButton_Click()
{
    guarded("Email Directly", [this] {
        if (FManager)
            FManager->RunEmailDialog();
    });
}

void TmyPreview::Register(TfrmRBuilder &manager)
{
    // The old count is tested: the first call sees 0 and installs the hook, a second sees 1 and
    // only raises the count to 2.
    if (registrations++ > 0)
        return;
    // The hook outlives this call, so it holds a guarded pointer: a preview opened after the
    // manager is gone gets null, which the click handlers check for.
    QPointer<TfrmRBuilder> owner(&manager);
    omreport::setPreviewPlugin([owner](omreport::ReportPreview &preview, QToolBar &toolBar) {
        (new TmyPreview(preview, owner))->AddToolbarButtons(toolBar);
    });
}

void TmyPreview::Unregister()
{
    // After two Register calls the first Unregister lowers the count to 1 and returns, and the
    // second does the work. A surplus call at 0 changes nothing.
    if (registrations == 0 || --registrations > 0)
        return;
    omreport::setPreviewPlugin({});
    // Deleting null is harmless if a dialog was never opened. The QPointers clear themselves, so a
    // later Register starts with new dialogs.
    delete frmExportReport.data();
    delete frmExportReportDocument.data();
}
