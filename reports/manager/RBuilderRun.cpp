// Running the open report: in the designer (on its preview page), straight
// to the printer, in a preview window, or as labels from a chosen position,
// its "Params" labels showing the filter summary.
#include "reports/manager/RBuilderInputBox.h"
#include "reports/manager/RBuilderWindow.h"

#include "common/forms/TextRoutines.h"
#include "common/omSysUtils.h"

#include "platform/report/layout/omReportLayout.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

// Turns a ReportError into a message and false; other exceptions pass through to the caller.
bool TfrmRBuilder::printOrShowErrors()
{
    try {
        return ppReport1->print();
    } catch (const omreport::ReportError &e) {
        StopMsg(e.message());
    }
    return false;
}

bool TfrmRBuilder::RunReport()
{
    omui::CursorScope wait(Qt::WaitCursor);
    FromRBuilder = false;
    QString params = FFilters->params();
    // Drops one closing separator: "Site A~" shows as "Site A". The text is then shortened for the
    // label, which the other ways of running a report do not do.
    if (!params.trimmed().isEmpty() && params.endsWith(u'~'))
        params.chop(1);
    SetLabelCaption(QStringLiteral("Params"), TruncateWithEllipsis(params, 132));
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kScreenDevice);
    ppReport1->setShowPrintDialog(true);
    ppReport1->setPrintToFile(false);
    // The report is set up even when its template is unusable, but it is not shown; false tells
    // the caller so.
    if (!FTemplateUsable)
        return false;
    return showDesigner();
}

bool TfrmRBuilder::PrintReport(bool vQuick)
{
    SetLabelCaption(QStringLiteral("Params"), FFilters->params());
    ppReport1->setModified(false);
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kPrinterDevice);
    // A quick print skips the print dialog.
    ppReport1->setShowPrintDialog(!vQuick);
    ppReport1->setPrintToFile(false);
    if (!FTemplateUsable)
        return false;
    // The result is not passed on: true from here means that the template was usable, not that
    // pages were printed, and an error has already been shown.
    printOrShowErrors();
    return true;
}

bool TfrmRBuilder::ViewReport()
{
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
    // Cancelling counts as handled and returns true, since false stands for an unusable template.
    if (!reportInputBox().ask(this, QStringLiteral("Label Printing"), QStringLiteral("Starting Label Position Number:"),
                              answer))
        return true;
    bool number = false;
    // "5" gives 5, "abc" gives 1 and "-3" gives 0.
    int position = answer.trimmed().toInt(&number);
    if (!number)
        position = 1;
    else if (position < 0)
        position = 0;
    // With 30 labels to a page, 30 is accepted and 31 refused. A count of 0 switches the check
    // off.
    const int positions = omreport::labelPositionsPerPage(ppReport1->definition());
    if (positions > 0 && position > positions) {
        StopMsg(
            QStringLiteral("The starting label position can be at most %1, the labels of one page.").arg(positions));
        return true;
    }
    SetLabelCaption(QStringLiteral("Params"), FFilters->params());
    ppReport1->reset();
    ppReport1->setDeviceType(omreport::kScreenDevice);
    // Replaces the whole parameter list, so nothing from an earlier run stays beside the chosen
    // position.
    ppReport1->definition().parameters = {{QStringLiteral("ppSkip"), QVariant(qlonglong(position)), {}}};
    ppReport1->setModified(false);
    if (!FTemplateUsable)
        return false;
    return showDesigner();
}

bool TfrmRBuilder::UsesOverviewPipeline()
{
    return ppReport1->definition().mainPipeline == QLatin1String("dpServiceOverview");
}
