// The report designer as the report manager runs it: its data, calculations
// and design pages over the data dictionary, showing and closing it, saving
// the template to its report row or, with Save As, to a template file, and
// the window's commands that open it.
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/RBuilderExchange.h"
#include "reports/manager/RBuilderFileDialogs.h"
#include "reports/manager/ReportDataDictionary.h"

#include "platform/report/model/omTemplateFormat.h"
#include "platform/reportdesigner/omDesignerPages.h"
#include "platform/ui/omMessages.h"
#include "common/omSysUtils.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

namespace {

const QString kNewReport = QStringLiteral("New Report");
const QString kNoPermission = QStringLiteral("You do not have permission to save report changes.");

}  // namespace

void TfrmRBuilder::buildDesignerPages()
{
    omreport::DesignerServices services;
    services.dictionary = ppDictionary1;
    services.programPipelines = {{QStringLiteral("CompanyInfo"),
                                  {QStringLiteral("CompanyName"), QStringLiteral("Address"), QStringLiteral("City"),
                                   QStringLiteral("State"), QStringLiteral("Zip"), QStringLiteral("Phone"),
                                   QStringLiteral("Fax"), QStringLiteral("Country"), QStringLiteral("CityStateZip"),
                                   QStringLiteral("FullAddress")}}};
    omreport::addDesignerPages(*ppDesigner1, services);

    // Save As sits under Save in the designer's File menu.
    auto *saveAs = new QAction(QStringLiteral("Save &As..."), ppDesigner1);
    saveAs->setObjectName(QStringLiteral("actSaveAs"));
    saveAs->setShortcut(QKeySequence::SaveAs);
    connect(saveAs, &QAction::triggered, this, [this] { ppDesigner1SaveAs(); });
    QAction *save = ppDesigner1->findChild<QAction *>(QStringLiteral("actSave"));
    QMenu *file = save ? qobject_cast<QMenu *>(save->associatedObjects().value(0)) : nullptr;
    const QList<QAction *> items = file ? file->actions() : QList<QAction *>();
    const qsizetype after = items.indexOf(save);
    if (file)
        file->insertAction(items.value(after + 1), saveAs);
    else
        ppDesigner1->addAction(saveAs);
}

void TfrmRBuilder::closeDesigner()
{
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
    // A stored report opens on its preview, a new one where it is designed.
    const bool stored = ppReport1->definition().name != kNewReport;
    ppDesigner1->showPage(stored ? omreport::DesignerPage::Preview : omreport::DesignerPage::Design);
}

bool TfrmRBuilder::confirmReplacingEarlierTemplate(const QString &name)
{
    const QString stored = omdata::fieldText(*sqlReports, "fdDef");
    if (stored.trimmed().isEmpty() || omreport::isTemplateText(stored))
        return true;
    return omui::showMessage(
               QStringLiteral("Confirm"),
               QStringLiteral("The report \"%1\" is stored as a template of the earlier report designer, which the "
                              "staff's program still reads.\r\nSaving replaces it with the report shown here: the "
                              "earlier designer's template of \"%1\" will be lost.\r\nSave anyway?")
                   .arg(name),
               omui::Icon::Warning, {omui::Button::Yes, omui::Button::No}, omui::Button::No)
           == omui::Button::Yes;
}

bool TfrmRBuilder::ppDesigner1CustomSaveDoc(const omreport::ReportTemplate &report)
{
    try {
        // The row of the report's own group when there is one, so that a
        // report of the same name in another group keeps its template.
        const bool found = (!CurrentReportGroup.isEmpty()
                            && sqlReports->locate(QStringLiteral("ReportName;ReportGroup"), {report.name, CurrentReportGroup}))
                           || sqlReports->locate(QStringLiteral("ReportName"), report.name);
        if (found) {
            if (!confirmReplacingEarlierTemplate(report.name))
                return false;
            sqlReports->edit();
        } else {
            sqlReports->append();
            sqlReports->fieldByName(QStringLiteral("ReportName")).setAsString(report.name);
        }
        sqlReports->fieldByName(QStringLiteral("fdDef")).setAsString(omreport::writeReportTemplate(report));
        return sqlReports->post();
    } catch (const omdata::DatabaseError &e) {
        if (sqlReports->isEditing())
            sqlReports->cancel();
        StopMsg(e.message());
        return false;
    }
}

bool TfrmRBuilder::ppDesigner1SaveAs()
{
    const QString access = ppDesigner1->access();
    if (access == QLatin1String("R") || access == QLatin1String("N")) {
        omui::showMessage(ppDesigner1->windowTitle(), kNoPermission, omui::Icon::Warning);
        return false;
    }
    const omreport::ReportTemplate &report = ppReport1->definition();
    const QString fileName =
        omui::chooseFile(ppDesigner1, reportFileRequest(omui::FileDialogKind::Save, report.name + QStringLiteral(".rtm")));
    if (fileName.isEmpty())
        return false;
    try {
        writeExchangeFile(fileName, exchangeEntry(report.name, CurrentReportGroup, omreport::writeReportTemplate(report)));
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
        return false;
    }
    ppDesigner1->statusBar()->showMessage(QStringLiteral("Saved to ") + fileName);
    return true;
}

void TfrmRBuilder::ppDesigner1Close()
{
    vPrinter = ppReport1->definition().printer.printerName;
    if (FromRBuilder)
        show();
}

void TfrmRBuilder::btnNewClick()
{
    OpenReport(kNewReport, QString());
    RunReport();
    FromRBuilder = false;
}

void TfrmRBuilder::btnPrintClick()
{
    OpenReport(omdata::fieldText(*sqlReports, "ReportName"), QStringLiteral("RBuilder"));
    RunReport();
    FromRBuilder = true;
}
