// Export commands: one report, every report into one file, or one file per
// report in a chosen folder.
#include "reports/manager/RBuilderExchange.h"
#include "reports/manager/RBuilderFileDialogs.h"
#include "reports/manager/RBuilderWindow.h"

#include "common/omSysUtils.h"

#include "platform/ui/omCursor.h"

#include <QDir>
#include <QSet>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A report name as a file name: characters that would leave the folder or
// are not allowed in file names become "_".
QString cleanFileName(const QString &reportName)
{
    // Each refused character is replaced singly, so the length stays the same: "Jobs: 1/2" becomes
    // "Jobs_ 1_2". Different report names can therefore end up as one file name, which
    // uniqueReportFile sorts out.
    QString name = reportName;
    for (QChar &c : name) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c < QLatin1Char(' '))
            c = QLatin1Char('_');
    }
    // A leading dot would hide the file on Unix-like systems.
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name;
}

// The report's file in the chosen folder, named unlike every file of this
// run (letter case ignored, as some file systems do): the report name, else
// the name with its group, else the name with a number.
QString uniqueReportFile(const QString &folder, const QString &name, const QString &group, QSet<QString> &used)
{
    // Example: after "Jobs", a report "JOBS" of group "Shop" becomes "JOBS (Shop)". A further
    // "jobs" of that group finds both names taken and becomes "jobs (2)", the number going on the
    // plain name without the group.
    const QString plain = cleanFileName(name);
    QString candidate = plain;
    if (used.contains(candidate.toLower()) && !group.isEmpty())
        candidate = cleanFileName(name + QStringLiteral(" (") + group + QLatin1Char(')'));
    for (int n = 2; used.contains(candidate.toLower()); ++n)
        candidate = plain + QStringLiteral(" (%1)").arg(n);
    // Stored in lower case because every lookup above is made in lower case. The caller must pass
    // the same set for the whole run, or names repeat.
    used.insert(candidate.toLower());
    return QDir(folder).filePath(candidate + QStringLiteral(".rtm"));
}

}  // namespace

// The returned text is the outcome: the file name once written, "Cancel" when the user leaves the
// dialog without a file, "0" when LocateReport does not return 1. A failed write is thrown
// instead, so callers need both the comparison and a catch.
QString TfrmRBuilder::ExportReportToFile(const QString &fReportName, const QString &fReportGroup,
                                         const QString &fFileName)
{
    QString result = QStringLiteral("0");
    QString fileName = fFileName;
    if (fileName.isEmpty()) {
        fileName =
            omui::chooseFile(this, reportFileRequest(omui::FileDialogKind::Save, fReportName + QStringLiteral(".rtm")));
        if (fileName.isEmpty())
            result = QStringLiteral("Cancel");
    }
    if (fileName.isEmpty())
        return result;
    // Set only after the dialog has closed, so the user does not choose a file under a wait
    // cursor.
    omui::CursorScope wait(Qt::WaitCursor);
    if (LocateReport(fReportName, fReportGroup) == 1) {
        // The group written is the one in the located row, not the fReportGroup that was asked
        // for. sqlWork may be read only after LocateReport has returned 1.
        writeExchangeFile(fileName, exchangeEntry(fReportName, omdata::fieldText(*sqlWork, "ReportGroup"),
                                                  omdata::fieldText(*sqlWork, "fdDef")));
        result = fileName;
    }
    return result;
}

void TfrmRBuilder::ExportToFileMenu2Click()
{
    // With the list closed there is no row to read, so the name stays empty.
    const QString name = sqlReports->active() ? omdata::fieldText(*sqlReports, "ReportName") : QString();
    try {
        const QString result = ExportReportToFile(name, CurrentReportGroup, QString());
        if (result == QLatin1String("0"))
            StopMsg(QStringLiteral("Unable to export report."));
        else if (result != QLatin1String("Cancel"))
            Inform(QStringLiteral("Report: ") + name + kCrLf + QStringLiteral("File Name: ") + result + kCrLf + kCrLf +
                   QStringLiteral("Export Completed."));
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
    }
}

// Gathers the entries of all matching rows in memory and writes them once at the end. A failure
// while reading therefore leaves no half-written file, and an existing file keeps its content.
void TfrmRBuilder::exportListToSingleFile(bool fromFirstRow, const QString &nameFilter)
{
    const QString fileName = omui::chooseFile(this, reportFileRequest(omui::FileDialogKind::Save));
    if (fileName.isEmpty())
        return;
    QString text;
    int count = 0;
    try {
        {
            omui::CursorScope wait(Qt::WaitCursor);
            if (!sqlReports->active())
                sqlReports->open();
            // Without fromFirstRow the walk starts at the row the list stands on; a list just
            // opened above needs no other positioning.
            if (fromFirstRow)
                sqlReports->first();
            // The current row is visited even when the list stands on its last row.
            for (bool more = !sqlReports->isEmpty(); more; sqlReports->next(), more = !sqlReports->eof()) {
                const QString name = omdata::fieldText(*sqlReports, "ReportName");
                // The comparison minds letter case: "Work Order" finds "Open Work Order List" but
                // not "Open work order list". A filter without text lets every name through.
                if (!name.contains(nameFilter))
                    continue;
                text += exchangeEntry(name, omdata::fieldText(*sqlReports, "ReportGroup"),
                                      omdata::fieldText(*sqlReports, "fdDef"));
                ++count;
            }
            // The walk has left the list past its end, so it is put back on its first row. The
            // wait cursor ends with this block, before the file is written.
            sqlReports->first();
        }
        writeExchangeFile(fileName, text);
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
        return;
    }
    Inform(QStringLiteral("Reports Exported: ") + QString::number(count) + kCrLf + QStringLiteral("File Name: ") +
           fileName + kCrLf + kCrLf + QStringLiteral("Export Complete."));
}

void TfrmRBuilder::ExportAllReportsToFile1Click()
{
    exportListToSingleFile(true, QString());
}

void TfrmRBuilder::ExportAllWorkOrderReports1Click()
{
    exportListToSingleFile(false, QStringLiteral("Work Order"));
}

void TfrmRBuilder::ExportAllPurchaseOrderReports1Click()
{
    exportListToSingleFile(false, QStringLiteral("Purchase Order"));
}

void TfrmRBuilder::btnExportAllClick()
{
    const QString folder = omui::chooseFile(this, reportFileRequest(omui::FileDialogKind::Folder));
    if (folder.isEmpty())
        return;
    int count = 0;
    // Shared by all rows of this run, so that no report overwrites the file of an earlier one.
    QSet<QString> used;
    try {
        omui::CursorScope wait(Qt::WaitCursor);
        // sqlReports drives the walk, while ExportReportToFile takes the text of each report from
        // sqlWork.
        for (sqlReports->first(); !sqlReports->eof(); sqlReports->next()) {
            const QString group = omdata::fieldText(*sqlReports, "ReportGroup");
            // Skipped before a file name is made, so reports of this group are not counted and
            // reserve no name.
            if (group == QLatin1String("Varnhold"))
                continue;
            // uniqueReportFile never gives an empty path, so no dialog opens and "Cancel" cannot
            // come back; "0" is the only result to leave out of the count.
            const QString name = omdata::fieldText(*sqlReports, "ReportName");
            // Only the files written count.
            if (ExportReportToFile(name, group, uniqueReportFile(folder, name, group, used)) != QLatin1String("0"))
                ++count;
        }
    } catch (const std::exception &e) {
        // The files written before the failure stay in the folder.
        StopMsg(QString::fromStdString(e.what()));
        return;
    }
    Inform(QStringLiteral("Finished: ") + QString::number(count) + QStringLiteral(" Reports exported."));
}
