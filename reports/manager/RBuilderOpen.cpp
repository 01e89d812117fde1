// Connecting the report manager and opening a stored report: the row is
// found by name and group, converted when it is due, and its template read.
// A row whose template this program cannot read (one of the earlier
// designer, or a damaged one), or a report asked for that no row holds, is
// never run as an empty report: the shipped report of the same name and
// group stands in for it (saving it over such a row asks first), and
// without one the report does not run and the user is told which is
// missing.
#include "reports/manager/RBuilderExchange.h"
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/ReportDataDictionary.h"
#include "reports/manager/ReportsLog.h"

#include "common/forms/FolderNames.h"
#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"

#include "platform/report/model/omReportLog.h"
#include "platform/report/model/omTemplateFormat.h"
#include "platform/ui/omCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kNewReport = QStringLiteral("New Report");

}  // namespace

QString TfrmRBuilder::bundleFile() const
{
    const QString folder = FBundleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : FBundleFolder;
    return QDir(folder).filePath(QStringLiteral("OrvaneMaintenance.xrtm"));
}

bool TfrmRBuilder::ConnectRBuilder(omdata::Connection &FDConnMain)
{
    for (omdata::Query *q : {sqlWork, sqlReports, sqlCompanyInfo})
        q->setConnection(&FDConnMain);
    ppDictionary1->setConnection(&FDConnMain);
    ppDictionary1->close();
    sqlWork->close();
    sqlReports->close();
    ppReport1->setConnection(&FDataConnection);
    const bool listed = RunSearch();
    // The designer goes without its data dictionary when the catalogue
    // cannot be read (a database made before its views were); printing and
    // the rest of start-up go on.
    try {
        ppDictionary1->reopen();
        ppDictionary1->setSwitchedOn(true);
    } catch (const omdata::DatabaseError &) {
        LogIgnoredError(lcReports, "Opening the report designer's data dictionary");
        ppDictionary1->close();
        ppDictionary1->setSwitchedOn(false);
    }
    return listed;
}

bool TfrmRBuilder::shippedTemplate(const QString &name, const QString &group, omreport::ReportTemplate &out) const
{
    if (!QFileInfo::exists(bundleFile()))
        return false;
    try {
        for (const ExchangeReport &r : exchangeReports(readExchangeLines(bundleFile()), QString())) {
            if (r.name != name || (!group.isEmpty() && r.group != group))
                continue;
            out = omreport::readReportTemplate(r.definition);
            return true;
        }
    } catch (const std::exception &e) {
        qCWarning(lcReport) << "the shipped reports in" << bundleFile() << "cannot be read:" << e.what();
    }
    return false;
}

void TfrmRBuilder::loadTemplate(const QString &name, const QString &group, bool stored)
{
    FTemplateUsable = true;
    FStatusText.clear();
    QString fault;
    if (!stored) {
        if (name.isEmpty() || name == kNewReport || name == QLatin1String("<Untitled>")) {
            omreport::ReportTemplate empty;
            empty.name = kNewReport;
            ppReport1->setDefinition(empty);
            CurrentAccess = QStringLiteral("F");
            return;
        }
        // A report asked for by name that the table does not hold (renamed
        // or deleted) is never run as an empty page.
        fault = (group.isEmpty() ? QStringLiteral("The report \"%1\"").arg(name)
                                 : QStringLiteral("The report \"%1\" of the group \"%2\"").arg(name, group)) +
                QStringLiteral(" is not in the Reports table.");
    } else {
        const QString text = omdata::fieldText(*sqlReports, "fdDef");
        if (omreport::isTemplateText(text)) {
            try {
                QStringList warnings;
                omreport::ReportTemplate loaded = omreport::readReportTemplate(text, &warnings);
                for (const QString &w : warnings)
                    qCWarning(lcReport) << "report" << name << w;
                loaded.name = name;
                ppReport1->setDefinition(loaded);
                return;
            } catch (const omreport::TemplateError &e) {
                fault = QStringLiteral("The report \"%1\" cannot be read: %2").arg(name, e.message());
            }
        } else {
            fault = QStringLiteral("This report was made with an earlier report designer and cannot be shown here.");
        }
    }
    qCWarning(lcReport) << fault;
    omreport::ReportTemplate shipped;
    if (shippedTemplate(name, group, shipped)) {
        shipped.name = name;
        ppReport1->setDefinition(shipped);
        // Saving it over a stored row asks first (the earlier template would
        // be lost to the staff's program); without a row it is saved as a
        // new one.
        FStatusText = fault + QStringLiteral(" The report as shipped with this program is shown instead.");
        return;
    }
    omreport::ReportTemplate none;
    none.name = name;
    ppReport1->setDefinition(none);
    FTemplateUsable = false;
    CurrentAccess = QStringLiteral("N");
    FStatusText = stored ? fault : fault + QStringLiteral(" No report of that name is shipped with this program.");
    StopMsg(FStatusText);
}

bool TfrmRBuilder::OpenReport(const QString &fReportName, const QString &fReportGroup)
{
    closeDesigner();
    CurrentReportName = fReportName;
    CurrentReportGroup = fReportGroup;
    try {
        if (!sqlCompanyInfo->active())
            sqlCompanyInfo->open();
    } catch (const omdata::DatabaseError &e) {
        qCWarning(lcReport) << "the company data for reports cannot be read:" << e.message();
    }
    if (!sqlReports->active())
        RunSearch();

    const QString group = isAllGroup(fReportGroup) ? QString() : fReportGroup;
    // "RBuilder" asks for the report by name alone.
    const QString lookupGroup = group == QLatin1String("RBuilder") ? QString() : group;
    QString name = fReportName;
    // Only the row asked for is converted, loaded and later saved to: when
    // the look-up fails the list stays where it was, and that row is not
    // the report asked for.
    bool found = false;
    FOpenedRecord = 0;
    try {
        if (!name.isEmpty() && !lookupGroup.isEmpty())
            found = sqlReports->locate(QStringLiteral("ReportName;ReportGroup"), {name, lookupGroup});
        else if (!name.isEmpty())
            found = sqlReports->locate(QStringLiteral("ReportName"), name);
        else
            name = kNewReport;
        if (found) {
            if (omdata::fieldText(*sqlReports, "fdDef").trimmed().isEmpty() ||
                omdata::fieldText(*sqlReports, "Converted") == QLatin1String("N"))
                ConvertReportFD();
            CurrentReportGroup = omdata::fieldText(*sqlReports, "ReportGroup");
            FOpenedRecord = sqlReports->fieldByName(QStringLiteral("RecordNumber")).asLargeInt();
        }
    } catch (const std::exception &e) {
        qCWarning(lcReport) << "looking up report" << name << "failed:" << e.what();
        found = false;
        if (name.isEmpty())
            name = kNewReport;
    }

    CurrentAccess = QStringLiteral("F");
    ppReport1->setRichTextFont(vAppInfo.RptFont, vAppInfo.RptFontSize);
    {
        omui::CursorScope wait(Qt::WaitCursor);
        loadTemplate(name, found ? CurrentReportGroup : lookupGroup, found);
    }
    omreport::ReportTemplate &report = ppReport1->definition();
    report.printer.documentName = report.name;
    const QString exports =
        FDefaults && FDefaults->active() ? omdata::fieldText(*FDefaults, "ExportsFolder") : QString();
    ppReport1->setOutputFileName(QDir(ResolveFolderName(exports)).filePath(report.name + QStringLiteral(".pdf")));
    if (!vPrinter.isEmpty() && report.printer.printerName == QLatin1String("Default"))
        report.printer.printerName = vPrinter;
    if (userAccessSetting && FTemplateUsable && CurrentAccess == QLatin1String("F"))
        CurrentAccess = userAccessSetting(CurrentReportGroup);
    ppReport1->setModified(false);
    FFilters->setParams(QString());
    return false;
}
