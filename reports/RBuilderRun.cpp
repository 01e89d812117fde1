// Running the open report: in the designer (on its preview page), straight
// to the printer, in a preview window, or as labels from a chosen position;
// the parameter labels that show the filter summary; and the designer's
// save and close.
#include "reports/RBuilder.h"
#include "reports/RBuilderInputBox.h"

#include "platform/report/omTemplateFormat.h"
#include "platform/ui/omCursor.h"
#include "request/base/TextRoutines.h"
#include "common/omSysUtils.h"

#include <QStatusBar>

// Remembers the text in ReportParams before any label changes, so a caller that passes a shortened
// text shortens ReportParams as well. Names match regardless of case, captions only in the same
// case: "Params" finds a label named lblPARAMS, but not one merely captioned "params".
bool TfrmRBuilder::SetLabelCaption(const QString &fLabelName, const QString &fNewCaption)
{
    ReportParams = fNewCaption;
    const QString upperName = fLabelName.toUpper();
    ppReport1->definition().forEachObject([&](omreport::ReportObject &o) {
        if (o.kind == omreport::ObjectKind::Label && (o.name.toUpper().contains(upperName) || o.caption.contains(fLabelName)))
            o.caption = fNewCaption;
    });
    return true;
}

// A ReportError ends here as a message and becomes false; other exceptions pass through to the
// caller.
bool TfrmRBuilder::printOrShowErrors()
{
    try {
        return ppReport1->print();
    } catch (const omreport::ReportError &e) {
        StopMsg(e.message());
    }
    return false;
}

void TfrmRBuilder::closeDesigner()
{
    // Cleared before closing, so the report already counts as unchanged when the close is handled.
    ppReport1->setModified(false);
    if (ppDesigner1->isVisible())
        ppDesigner1->close();
}

void TfrmRBuilder::showDesigner()
{
    ppDesigner1->setAccess(CurrentAccess);
    ppReport1->setModified(false);
    if (FStatusText.isEmpty())
        ppDesigner1->statusBar()->clearMessage();
    else
        ppDesigner1->statusBar()->showMessage(FStatusText);
    ppDesigner1->show();
    ppDesigner1->raise();
    ppDesigner1->activateWindow();
    // A definition still named "New Report" opens on the design page, any other name on the
    // preview page.
    const bool stored = ppReport1->definition().name != QLatin1String("New Report");
    ppDesigner1->showPage(stored ? omreport::DesignerPage::Preview : omreport::DesignerPage::Design);
}

bool TfrmRBuilder::RunReport()
{
    omui::CursorScope wait(Qt::WaitCursor);
    FromRBuilder = false;
    // Takes off one trailing separator, so "A~B~" becomes "A~B". This has to come before the
    // shortening below, which could cut the end off and leave nothing to recognise.
    if (!ReportParams.trimmed().isEmpty() && ReportParams.endsWith(u'~'))
        ReportParams.chop(1);
    SetLabelCaption(QStringLiteral("Params"), TruncateWithEllipsis(ReportParams, 132));
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kScreenDevice);
    ppReport1->setShowPrintDialog(true);
    ppReport1->setPrintToFile(false);
    // The labels, the device and the reset are already done at this point; an unusable template
    // only keeps the designer from opening.
    if (!FTemplateUsable)
        return false;
    showDesigner();
    return true;
}

bool TfrmRBuilder::PrintReport(bool vQuick)
{
    SetLabelCaption(QStringLiteral("Params"), ReportParams);
    ppReport1->setModified(false);
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kPrinterDevice);
    ppReport1->setShowPrintDialog(!vQuick);
    ppReport1->setPrintToFile(false);
    if (!FTemplateUsable)
        return false;
    // The result is not passed on: true from this method means that the template was usable, not
    // that a page was printed.
    printOrShowErrors();
    return true;
}

bool TfrmRBuilder::ViewReport()
{
    // The designer and the preview work on the same ppReport1, so the designer goes first, before
    // the report is reset.
    closeDesigner();
    ppReport1->setModified(false);
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kScreenDevice);
    if (!FTemplateUsable)
        return false;
    printOrShowErrors();
    return true;
}

bool TfrmRBuilder::RunLabel()
{
    QString answer = QStringLiteral("1");
    // Cancelling counts as success; false is left for an unusable template.
    if (!reportInputBox().ask(this, QStringLiteral("Label Printing"), QStringLiteral("Starting Label Position Number:"), answer))
        return true;
    bool number = false;
    int position = answer.trimmed().toInt(&number);
    // Text that is not a whole number, or too large for an int, gives 1; a negative number gives
    // 0. So "abc" becomes 1, "-3" becomes 0 and "5" stays 5.
    if (!number)
        position = 1;
    else if (position < 0)
        position = 0;
    SetLabelCaption(QStringLiteral("Params"), ReportParams);
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kScreenDevice);
    // Replaces the whole parameter list, so ppSkip is the report's only parameter afterwards.
    ppReport1->definition().parameters = {{QStringLiteral("ppSkip"), QVariant(qlonglong(position)), {}}};
    ppReport1->setModified(false);
    if (!FTemplateUsable)
        return false;
    showDesigner();
    return true;
}

bool TfrmRBuilder::UsesOverviewPipeline()
{
    return ppReport1->definition().mainPipeline == QLatin1String("dpServiceOverview");
}

bool TfrmRBuilder::ppDesigner1CustomSaveDoc(const omreport::ReportTemplate &report)
{
    try {
        // Rows are keyed by the report's name: a known name has its definition overwritten, an
        // unknown one gets a new row.
        if (sqlReports->locate(QStringLiteral("ReportName"), report.name)) {
            sqlReports->edit();
        } else {
            sqlReports->append();
            sqlReports->fieldByName(QStringLiteral("ReportName")).setAsString(report.name);
        }
        sqlReports->fieldByName(QStringLiteral("fdDef")).setAsString(omreport::writeReportTemplate(report));
        return sqlReports->post();
    } catch (const omdata::DatabaseError &e) {
        // Ends the unfinished edit before the message appears, so the query is not left in edit
        // state for the next save.
        if (sqlReports->isEditing())
            sqlReports->cancel();
        StopMsg(e.message());
        return false;
    }
}

// Keeps the printer chosen in the report for later use. The manager's window returns only while
// FromRBuilder is set; RunReport clears it, so closing a designer opened that way leaves the
// window as it is.
void TfrmRBuilder::ppDesigner1Close()
{
    vPrinter = ppReport1->definition().printer.printerName;
    if (FromRBuilder)
        show();
}
