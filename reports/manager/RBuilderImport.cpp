// Import of exchange files: one or several reports from a chosen file, and
// the shipped bundle when the report table is empty.
#include "reports/manager/RBuilderExchange.h"
#include "reports/manager/RBuilderFileDialogs.h"
#include "reports/manager/RBuilderWindow.h"

#include "common/omSysUtils.h"

#include "platform/data/omTransaction.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNameHeader = QStringLiteral("ReportName =");

}  // namespace

// Returns "Cancel" when no file is chosen, "0" when nothing was imported, and otherwise a text
// ready to show. A failure while reading or storing is thrown with the number of reports already
// stored, so callers must catch as well as compare.
QString TfrmRBuilder::ImportReportFromFile(const QString &fFileName, bool fPreCount)
{
    QString fileName = fFileName;
    if (fileName.isEmpty()) {
        fileName = omui::chooseFile(this, reportFileRequest(omui::FileDialogKind::Open));
        if (fileName.isEmpty())
            return QStringLiteral("Cancel");
    }
    if (fileName.isEmpty())
        return QStringLiteral("0");
    // isFile also refuses a folder, which exists but cannot be read as lines.
    if (!QFileInfo(fileName).isFile()) {
        StopMsg(QStringLiteral("The specified file was not found.") + QLatin1Char('\r') + fileName);
        return QStringLiteral("0");
    }

    // Declared outside the try so that the handler can still read it; storeExchangeReports raises
    // it by reference as it goes.
    int count = 0;
    try {
        omui::CursorScope wait(Qt::WaitCursor);
        const QStringList lines = readExchangeLines(fileName);
        if (fPreCount) {
            // Counts the same text that starts a report in exchangeReports. A template without
            // headers counts as 0 and is imported without a question.
            const auto headers =
                std::count_if(lines.begin(), lines.end(), [](const QString &l) { return l.contains(kNameHeader); });
            if (headers > 1) {
                // Shows the normal pointer while the question is open; the wait cursor returns
                // when this scope ends.
                omui::CursorScope arrow(Qt::ArrowCursor);
                if (omui::showMessage(QStringLiteral("Confirm"),
                                      QString::number(headers) + QStringLiteral(" Reports found in this file.") +
                                          kCrLf + QStringLiteral("Would you like to proceed with import?"),
                                      omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) != omui::Button::Yes)
                    return QStringLiteral("0");
            }
        }
        return storeExchangeReports(lines, count);
    } catch (const std::exception &e) {
        // The reports stored before the failure stay; say how many.
        throw std::runtime_error(std::string(e.what()) + "\r\n\r\n" + QString::number(count).toStdString() +
                                 " Reports imported before the error.");
    }
}

// Expects count at 0 and raises it after each report that WriteReport accepts. It is a reference
// rather than part of the result because an exception would lose the result but leaves the count
// with the caller.
QString TfrmRBuilder::storeExchangeReports(const QStringList &lines, int &count)
{
    QString name;
    // All lines are sorted into reports before the first one is written. CurrentReportGroup
    // reaches only a template without headers; the others keep the group from their own header, or
    // none.
    for (const ExchangeReport &report : exchangeReports(lines, CurrentReportGroup)) {
        name = report.name;
        if (WriteReport(report.name, report.group, report.definition))
            ++count;
    }
    if (count == 0)
        return QStringLiteral("0");
    if (count == 1)
        return QStringLiteral("Report: ") + name;
    return QStringLiteral("Reports Imported: ") + QString::number(count);
}

void TfrmRBuilder::ImportFromFileMenu2Click()
{
    QString result;
    try {
        result = ImportReportFromFile(QString(), true);
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
        // Reports stored before the failure remain, so the list is read again here too.
        RunSearch();
        return;
    }
    if (result == QLatin1String("0"))
        StopMsg(QStringLiteral("Unable to Import report from file."));
    else if (result != QLatin1String("Cancel")) {
        // The list is refreshed before the message, so the new reports are already in it when the
        // user is told.
        RunSearch();
        Inform(result + kCrLf + kCrLf + QStringLiteral("Import Completed."));
    }
}

// The shipped reports are stored all together or not at all: a first start
// broken off part way leaves the table empty, so the next one offers them
// all again.
QString TfrmRBuilder::importBundle(const QString &file)
{
    try {
        omui::CursorScope wait(Qt::WaitCursor);
        // Must begin before the first report is stored, and on the connection the store works
        // with, or the writes would fall outside it.
        omdata::Transaction transaction(*FStore->work().connection());
        int count = 0;
        // The count stays local: after a failure nothing is kept, so the message below has no
        // number to give.
        const QString result = storeExchangeReports(readExchangeLines(file), count);
        // Reached only when reading and storing ended without an exception; anything thrown
        // earlier skips the commit.
        transaction.commit();
        return result;
    } catch (const std::exception &e) {
        throw std::runtime_error(std::string(e.what()) +
                                 "\r\n\r\nNo report was imported; all of them will be imported at the next start.");
    }
}

// Does not itself test whether the report table is empty, so it must be called only when that is
// known. No std::exception leaves it.
void TfrmRBuilder::importNewInstallation()
{
    try {
        Inform(QStringLiteral("This appears to be a new installation.") + kCrLf +
               QStringLiteral("All Reports will now be imported."));
        const QString file = bundleFile();
        // A bundle that is not there is reported with its path and is no error, so nothing is
        // thrown.
        if (QFileInfo::exists(file)) {
            const QString result = importBundle(file);
            if (!result.trimmed().isEmpty())
                Inform(QStringLiteral("Import of Reports complete.") + kCrLf + result);
        } else {
            StopMsg(QStringLiteral("Unable to locate the file containing Reports.") + kCrLf + file);
        }
    } catch (const std::exception &e) {
        // The window still opens; the failure is shown rather than hidden.
        StopMsg(QString::fromStdString(e.what()));
    }
}
