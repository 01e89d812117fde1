// The report designer as the report manager runs it: its data, calculations
// and design pages over the data dictionary, showing and closing it, saving
// the template to its report row or, with Save As, to a template file, and
// the window's commands that open it. Its size and position are kept
// between runs.
#include "reports/manager/DesignerPlacement.h"
#include "reports/manager/RBuilderExchange.h"
#include "reports/manager/RBuilderFileDialogs.h"
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/ReportDataDictionary.h"

#include "common/omSysUtils.h"

#include "platform/report/model/omTemplateFormat.h"
#include "platform/reportdesigner/omDesignerPages.h"
#include "platform/ui/omMessages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStatusBar>

namespace {

const QString kNewReport = QStringLiteral("New Report");
const QString kNoPermission = QStringLiteral("You do not have permission to save report changes.");

// A warning asking before something stored is lost; No unless the user says Yes.
bool agreedToReplace(const QString &question)
{
    return omui::showMessage(QStringLiteral("Confirm"), question, omui::Icon::Warning,
                             {omui::Button::Yes, omui::Button::No}, omui::Button::No) == omui::Button::Yes;
}

}  // namespace

void TfrmRBuilder::buildDesignerPages()
{
    omreport::DesignerServices services;
    services.dictionary = ppDictionary1;
    services.programPipelines = {
        {QStringLiteral("CompanyInfo"),
         {QStringLiteral("CompanyName"), QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"),
          QStringLiteral("Zip"), QStringLiteral("Phone"), QStringLiteral("Fax"), QStringLiteral("Country"),
          QStringLiteral("CityStateZip"), QStringLiteral("FullAddress")}}};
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

bool TfrmRBuilder::showDesigner()
{
    ppDesigner1->setAccess(CurrentAccess);
    ppReport1->setModified(false);
    // A stored report opens on its preview, a new one where it is designed.
    const bool stored = ppReport1->definition().name != kNewReport;
    // Where the window can show nothing but the preview, the report is made
    // before it opens: one that cannot be made (a note refused, naming its
    // request) is said in its message, and no empty window follows it.
    if (stored && !ppDesigner1->maySave()) {
        try {
            ppReport1->run();
        } catch (const omreport::ReportError &e) {
            closeDesigner();  // nor does an earlier report stay on show in its place
            StopMsg(e.message());
            return false;
        }
    }
    if (FStatusText.isEmpty())
        ppDesigner1->statusBar()->clearMessage();
    else
        ppDesigner1->statusBar()->showMessage(FStatusText);
    if (!FDesignerPlaced) {
        FDesignerPlaced = true;
        const QWidget *opener = QApplication::activeWindow();
        designerplacement::restore(*ppDesigner1, opener != ppDesigner1 ? opener : nullptr);
    }
    ppDesigner1->show();
    ppDesigner1->raise();
    ppDesigner1->activateWindow();
    ppDesigner1->showPage(stored ? omreport::DesignerPage::Preview : omreport::DesignerPage::Design);
    return true;
}

bool TfrmRBuilder::confirmReplacingEarlierTemplate(const QString &name)
{
    const QString stored = omdata::fieldText(*sqlReports, "fdDef");
    if (stored.trimmed().isEmpty() || omreport::isTemplateText(stored))
        return true;
    return agreedToReplace(
        QStringLiteral("The report \"%1\" is stored as a template of the earlier report designer, which the "
                       "staff's program still reads.\r\nSaving replaces it with the report shown here: the "
                       "earlier designer's template of \"%1\" will be lost.\r\nSave anyway?")
            .arg(name));
}

bool TfrmRBuilder::ppDesigner1CustomSaveDoc(const omreport::ReportTemplate &report)
{
    if (report.name.trimmed().isEmpty()) {
        StopMsg(QStringLiteral("The report cannot be saved without a name.\r\n"
                               "Please enter its ReportName on the design page."));
        return false;
    }
    // Moving the list to the report's row would post the edit along with it.
    if (refuseWhileListIsEdited())
        return false;
    const auto rowOf = [this](qint64 record) {
        return record != 0 && sqlReports->active() && sqlReports->locate(QStringLiteral("RecordNumber"), record);
    };
    try {
        // The report goes back to the row it was opened from while it keeps
        // that row's name; under another name it is a new report of the same
        // group, and the row it came from stays as it was.
        const bool opened = rowOf(FOpenedRecord);
        const QString group = opened ? omdata::fieldText(*sqlReports, "ReportGroup") : newRowGroup();
        qint64 target = opened && omdata::fieldText(*sqlReports, "ReportName") == report.name ? FOpenedRecord : 0;
        // A name that another report of the group has: that report is
        // replaced only when the user says so.
        if (const qint64 other = FStore->otherReportNamed(report.name, group, target)) {
            const QString where =
                group.isEmpty() ? QStringLiteral("without a group") : QStringLiteral("in the group \"%1\"").arg(group);
            if (!agreedToReplace(QStringLiteral("The report \"%1\" %2 already exists.\r\n"
                                                "Do you want to replace that report with this one?")
                                     .arg(report.name, where)))
                return false;
            if (!rowOf(other)) {
                RunSearch();  // stored since the list was read
                if (!rowOf(other))
                    throw omdata::DatabaseError(
                        QStringLiteral("The report \"%1\" is no longer stored.").arg(report.name));
            }
            target = other;
        }
        if (target != 0) {
            if (!confirmReplacingEarlierTemplate(report.name))
                return false;
            sqlReports->edit();
        } else {
            sqlReports->append();
            if (!group.isEmpty())
                sqlReports->fieldByName(QStringLiteral("ReportGroup")).setAsString(group);
        }
        sqlReports->fieldByName(QStringLiteral("ReportName")).setAsString(report.name);
        sqlReports->fieldByName(QStringLiteral("fdDef")).setAsString(omreport::writeReportTemplate(report));
        if (!sqlReports->post())
            return false;
        FOpenedRecord = sqlReports->fieldByName(QStringLiteral("RecordNumber")).asLargeInt();
        return true;
    } catch (const omdata::DatabaseError &e) {
        if (sqlReports->isEditing())
            sqlReports->cancel();
        StopMsg(e.message());
        return false;
    }
}

bool TfrmRBuilder::ppDesigner1SaveAs()
{
    if (!ppDesigner1->maySave()) {
        omui::showMessage(ppDesigner1->windowTitle(), kNoPermission, omui::Icon::Warning);
        return false;
    }
    const omreport::ReportTemplate &report = ppReport1->definition();
    const QString fileName = omui::chooseFile(
        ppDesigner1, reportFileRequest(omui::FileDialogKind::Save, report.name + QStringLiteral(".rtm")));
    if (fileName.isEmpty())
        return false;
    try {
        writeExchangeFile(fileName,
                          exchangeEntry(report.name, CurrentReportGroup, omreport::writeReportTemplate(report)));
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
        return false;
    }
    ppDesigner1->statusBar()->showMessage(QStringLiteral("Saved to ") + fileName);
    return true;
}

void TfrmRBuilder::ppDesigner1Close()
{
    designerplacement::store(*ppDesigner1);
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
