// Report mail: the open report written to a file in the export folder and
// handed to the "Send Email" dialog with the mail settings of the Defaults
// row and the report's recipients.
#include "reports/manager/RBuilderWindow.h"

#include "reports/mail/EmailDialog.h"
#include "reports/exports/ExportFileDialog.h"
#include "reports/exports/ReportExportFormat.h"
#include "reports/exports/ReportFileOutput.h"
#include "common/forms/FolderNames.h"
#include "common/omGlobals.h"
#include "common/omValueCrypt.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcReportMail, "om.reports.mail")

namespace {

const QString kCaption = QStringLiteral("Report Management");

// Ends an operation whose failure has been shown already.
class Shown : public std::runtime_error {
public:
    Shown() : std::runtime_error("shown") {}
};

QString columnText(omdata::Query *q, const char *name)
{
    return q && q->active() && !q->isEmpty() ? omdata::fieldText(*q, name) : QString();
}

int columnNumber(omdata::Query *q, const char *name)
{
    return q && q->active() && !q->isEmpty() ? q->fieldByName(QLatin1String(name)).asInteger() : 0;
}

}  // namespace

QString TfrmRBuilder::ExportReport2(const QString &fFolder, const QString &fFileBase, const QString &fFormat)
{
    SetLabelCaption(QStringLiteral("Params"), ReportParams);
    ppReport1->reset();   // the next print lays the report out again, with the labels
    const QString folder = fFolder.endsWith(QLatin1Char('/')) ? fFolder : fFolder + QLatin1Char('/');
    const ReportExportFormat format = ReportExportFormatOf(fFormat);
    const QString file = folder + SafeFileBase(fFileBase) + format.extension;
    if (QFileInfo::exists(file) && !ConfirmReplaceFile(kCaption, file))
        throw Shown();
    const QString error = PrintReportToFile(*ppReport1, format.device, file);
    ppReport1->setModified(false);
    if (error.isEmpty())
        return file;
    omui::restoreCursor();
    omui::showMessage(kCaption,
                      QStringLiteral("Failed to export report:") + ppReport1->definition().name + QStringLiteral(".\r\n")
                          + QStringLiteral("To: ") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + error
                          + QStringLiteral("\r\n\r\nPlease have your system administrator check permissions and firewall settings."),
                      omui::Icon::Error);
    throw std::runtime_error("the report could not be exported");
}

void TfrmRBuilder::RunEmailDialog()
{
    omdata::Query *d = FDefaults;
    const QString folder = ResolveFolderName(columnText(d, "ExportsFolder"));
    const QString reportName = columnText(sqlReports, "ReportName");
    QString file;
    try {
        if (!QDir().mkpath(folder))
            throw std::runtime_error("the export folder cannot be made");
        file = ExportReport2(folder, reportName, QStringLiteral("Adobe (.pdf)"));
    } catch (const Shown &) {
        return;   // the file was kept at the user's word: no mail
    } catch (const std::exception &e) {
        qCInfo(lcReportMail) << "report mail stopped:" << e.what();
        omui::restoreCursor();
        omui::showMessage(kCaption,
                          QStringLiteral("Error writing to the export folder: ") + QDir::toNativeSeparators(folder)
                              + QStringLiteral("\r\nSpecify the export folder in Administration / Configuration / Data Settings."),
                          omui::Icon::Error);
        return;
    }

    const QString portText = columnText(d, "EmailPort");
    bool portIsNumber = false;
    const int port = portText.trimmed().toInt(&portIsNumber, 10);
    if (!portIsNumber) {
        omui::showMessage(kCaption,
                          QStringLiteral("The mail port \"%1\" of the Defaults settings is not a whole number.\r\n"
                                         "The report was written to %2 but cannot be mailed.")
                              .arg(portText, QDir::toNativeSeparators(file)),
                          omui::Icon::Error);
        return;
    }

    omui::showWaitCursor();
    if (!frmEmail)
        frmEmail = new TfrmEmail(vAppInfo, nullptr, Layouts);
    TfrmEmail &mail = *frmEmail;
    mail.RunHelp = RunHelp;
    mail.setWindowFlag(Qt::WindowStaysOnTopHint);
    mail.setWindowTitle(QStringLiteral("Send Email - Work Order"));

    mail.SetServerAddr(columnText(d, "EmailServer"));
    mail.SetUserName(columnText(d, "EmailLogin"));
    mail.SetPassword(DecryptValue(columnText(d, "EmailLoginPassword"), QString()));
    const QString from = columnText(d, "EmailFrom");
    mail.SetSender(from.trimmed().isEmpty() ? GlobalRecord.UserEmail : from);
    mail.SetServerPort(port);
    mail.SetProtocol(TMailProtocolEnum(columnNumber(d, "EmailProtocol")));
    mail.SetAuthType(std::int8_t(columnNumber(d, "EmailAuthType")));
    if (const std::uint8_t priority = MailPriorityOfSetting(columnNumber(d, "EmailPriority")))
        mail.SetPriority(priority);
    mail.SetBodyType(columnText(d, "EmailFormat") == QLatin1String("Plain Text") ? EmailBodyTypeNormal : EmailBodyTypeHTML);

    mail.editSender->setText(mail.Sender());
    mail.editCopy->clear();
    mail.editSubject->setText(QStringLiteral("OrvaneMaintenance Report: ") + reportName);
    mail.editBody->setPlainText(QStringLiteral("Attached is a report generated from OrvaneMaintenance.\n\n") + GlobalRecord.UserFullName
                                + QLatin1Char('\n') + GlobalRecord.UserEmail);
    mail.editAttachments->clear();
    mail.editAttachments->addItem(file);
    mail.editTo->clear();
    const QString emailList = columnText(sqlReports, "EmailList");
    if (!emailList.trimmed().isEmpty())
        mail.editTo->setPlainText(QString(emailList).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    omui::restoreCursor();
    try {
        mail.exec();
    } catch (const std::exception &e) {
        qCWarning(lcReportMail) << "report mail dialog:" << e.what();
    }
}
