// Report mail: the open report written to a file in the export folder and
// handed to the "Send Email" dialog with the mail settings of the Defaults
// row and the report's recipients.
#include "reports/exports/ExportFileDialog.h"
#include "reports/exports/ReportExportFormat.h"
#include "reports/exports/ReportFileOutput.h"
#include "reports/mail/EmailDialog.h"
#include "reports/manager/RBuilderWindow.h"

#include "common/forms/FolderNames.h"
#include "common/omConfigError.h"
#include "common/omGlobals.h"
#include "common/omValueCrypt.h"

#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcReportMail, "om.reports.mail")

namespace {

const QString kCaption = QStringLiteral("Report Management");

// Gives an empty string when the query is null, closed or without rows, so a missing Defaults row
// reads the same as blank settings.
QString columnText(omdata::Query *q, const char *name)
{
    return q && q->active() && !q->isEmpty() ? omdata::fieldText(*q, name) : QString();
}

// Gives 0 in the cases where columnText gives an empty string.
int columnNumber(omdata::Query *q, const char *name)
{
    return q && q->active() && !q->isEmpty() ? q->fieldByName(QLatin1String(name)).asInteger() : 0;
}

// The mail settings of the Defaults row, read before anything is written or
// any dialog is made.
struct MailSettings {
    QString server;
    QString login;
    QString password;
    QString sender;
    // The defaults here never reach the dialog: readMailSettings hands the struct out only after
    // it has set every field.
    int port = 0;
    TMailProtocolEnum protocol = ProtocolSMTP;
    std::int8_t authType = -1;
    std::uint8_t priority = 0;  // 0: the dialog's own
    TMailBodyTypeEnum bodyType = EmailBodyTypeHTML;
};

void refuseMail(const QString &why)
{
    // The wait cursor goes first, since the message box waits for the user.
    omui::restoreCursor();
    omui::showMessage(kCaption, why + QStringLiteral("\r\nThe report cannot be mailed."), omui::Icon::Error);
}

// The settings, or nothing after saying why they cannot be used.
std::optional<MailSettings> readMailSettings(omdata::Query *d)
{
    MailSettings s;
    // The text is kept as stored so that the refusal can quote it. " 25 " is read as 25, while a
    // blank port is refused; a missing Defaults row therefore stops here, before the password is
    // looked at.
    const QString portText = columnText(d, "EmailPort");
    bool portIsNumber = false;
    s.port = portText.trimmed().toInt(&portIsNumber, 10);
    if (!portIsNumber) {
        refuseMail(
            QStringLiteral("The mail port \"%1\" of the Defaults settings is not a whole number.").arg(portText));
        return std::nullopt;
    }
    // A password that cannot be decrypted refuses the mail here, so the user hears of it now and
    // not as a failed login later.
    try {
        s.password = DecryptValue(columnText(d, "EmailLoginPassword"), QString());
    } catch (const omConfigError &e) {
        qCWarning(lcReportMail) << "the mail password cannot be decrypted:" << e.message();
        refuseMail(QStringLiteral("The mail password of the Defaults settings cannot be decrypted; "
                                  "please have it entered again under Administration / Defaults."));
        return std::nullopt;
    }
    s.server = columnText(d, "EmailServer");
    s.login = columnText(d, "EmailLogin");
    const QString from = columnText(d, "EmailFrom");
    // A blank sender, or one of spaces only, falls back on the current user's own address.
    s.sender = from.trimmed().isEmpty() ? GlobalRecord.UserEmail : from;
    s.protocol = TMailProtocolEnum(columnNumber(d, "EmailProtocol"));
    s.authType = std::int8_t(columnNumber(d, "EmailAuthType"));
    s.priority = MailPriorityOfSetting(columnNumber(d, "EmailPriority"));
    // Only the exact text "Plain Text" selects the normal body; every other value, a blank one
    // included, means HTML.
    s.bodyType = columnText(d, "EmailFormat") == QLatin1String("Plain Text") ? EmailBodyTypeNormal : EmailBodyTypeHTML;
    return s;
}

}  // namespace

// Returns the full path of the file written, or throws after the user has been told why:
// ReportError when the report itself could not be made, runtime_error when the file could not be
// written. RunEmailDialog relies on the two types to choose what it says next.
QString TfrmRBuilder::ExportReport2(const QString &fFolder, const QString &fFileBase, const QString &fFormat)
{
    SetLabelCaption(QStringLiteral("Params"), FFilters->params());
    ppReport1->reset();  // the next print lays the report out again, with the labels
    // "D:/Exports" and "D:/Exports/" both become "D:/Exports/", so the file name can simply be
    // appended.
    const QString folder = fFolder.endsWith(QLatin1Char('/')) ? fFolder : fFolder + QLatin1Char('/');
    const ReportExportFormat format = ReportExportFormatOf(fFormat);
    const QString file = folder + ReportFileBase({fFileBase}) + format.extension;
    // PrintReportToFile returns an empty text on success; on failure this flag tells a report that
    // could not be made from a file that could not be written.
    bool made = true;
    const QString error = PrintReportToFile(*ppReport1, format.device, file, &made);
    // Cleared before the result is looked at, so a failed export does not leave the report marked
    // as changed either.
    ppReport1->setModified(false);
    if (error.isEmpty())
        return file;
    if (!made) {
        // Nothing was written: the report itself, not the folder, is why.
        refuseMail(error);
        throw omreport::ReportError(error);
    }
    omui::restoreCursor();
    omui::showMessage(
        kCaption,
        QStringLiteral("Failed to export report:") + ppReport1->definition().name + QStringLiteral(".\r\n") +
            QStringLiteral("To: ") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + error +
            QStringLiteral("\r\n\r\nPlease have your system administrator check permissions and firewall settings."),
        omui::Icon::Error);
    // The message above has given the details; this text only ends up in the caller's log.
    throw std::runtime_error("the report could not be exported");
}

// Works from the cheapest check to the dialog: usable template, settings, export folder, file.
// Each failure returns with a message shown and without touching the dialog, so the dialog opens
// only with a finished file to attach.
void TfrmRBuilder::RunEmailDialog()
{
    if (!FTemplateUsable) {
        refuseMail(FStatusText);
        return;
    }
    omdata::Query *d = FDefaults;
    const std::optional<MailSettings> settings = readMailSettings(d);
    if (!settings)
        return;

    // The open report's row gives its name and recipients, wherever the
    // list stands; a report without one (a new report, or one the shipped
    // reports stand in for) goes by its template's name, to nobody yet.
    const QString templateName = ppReport1->definition().name;
    QString reportName = templateName;
    QString emailList;
    FStore->readNameAndRecipients(FOpenedRecord, reportName, emailList);
    const QString fileBase = ReportFileBase({reportName, templateName});
    reportName = ReportNameShown(reportName);
    // The name goes into the subject line, so a blank one is replaced by the base name of the
    // file.
    if (reportName.trimmed().isEmpty())
        reportName = fileBase;

    const QString folder = ResolveFolderName(columnText(d, "ExportsFolder"));
    const QString format = QStringLiteral("Adobe (.pdf)");
    QString file;
    try {
        if (!QDir().mkpath(folder))
            throw std::runtime_error("the export folder cannot be made");
        const QString base = FMailFiles.fileBaseFor(folder, fileBase, ReportExportFormatOf(format).extension);
        file = ExportReport2(folder, base, format);
        // Reached only when the export returned, because ExportReport2 throws otherwise;
        // FMailFiles thus hears only of files that were made.
        FMailFiles.written(file);
    } catch (const omreport::ReportError &e) {
        // The folder is not at fault here, so the message of the next handler would mislead.
        qCInfo(lcReportMail) << "report mail stopped, the report cannot be made:" << e.what();
        return;  // its message has said why
    } catch (const std::exception &e) {
        // Takes a folder that cannot be made as well as the runtime_error of ExportReport2. In the
        // second case this message follows the one shown there and adds where the folder is set.
        qCInfo(lcReportMail) << "report mail stopped:" << e.what();
        omui::restoreCursor();
        omui::showMessage(
            kCaption,
            QStringLiteral("Error writing to the export folder: ") + QDir::toNativeSeparators(folder) +
                QStringLiteral("\r\nSpecify the export folder in Administration / Configuration / Data Settings."),
            omui::Icon::Error);
        return;
    }

    omui::showWaitCursor();
    // The dialog is made once and used again while frmEmail is set, so the fields below are filled
    // or cleared each time; otherwise the previous mail's copy, recipients or attachments would
    // still be there.
    if (!frmEmail)
        frmEmail = new TfrmEmail(vAppInfo, nullptr, Layouts);
    TfrmEmail &mail = *frmEmail;
    mail.RunHelp = RunHelp;
    mail.setWindowFlag(Qt::WindowStaysOnTopHint);
    mail.setWindowTitle(QStringLiteral("Send Email - Work Order"));

    mail.SetServerAddr(settings->server);
    mail.SetUserName(settings->login);
    mail.SetPassword(settings->password);
    mail.SetSender(settings->sender);
    mail.SetServerPort(settings->port);
    mail.SetProtocol(settings->protocol);
    mail.SetAuthType(settings->authType);
    // A priority of 0 skips the call, and the dialog keeps the one it has.
    if (settings->priority)
        mail.SetPriority(settings->priority);
    mail.SetBodyType(settings->bodyType);

    // Reads back the sender set above, so it has to follow SetSender.
    mail.editSender->setText(mail.Sender());
    mail.editCopy->clear();
    mail.editSubject->setText(QStringLiteral("OrvaneMaintenance Report: ") + reportName);
    mail.editBody->setPlainText(QStringLiteral("Attached is a report generated from OrvaneMaintenance.\n\n") +
                                GlobalRecord.UserFullName + QLatin1Char('\n') + GlobalRecord.UserEmail);
    mail.editAttachments->clear();
    mail.editAttachments->addItem(file);
    mail.editTo->clear();
    // Stored line ends are turned into plain newlines: "a\r\nb" becomes "a\nb". Without recipients
    // the field stays empty for the user to fill.
    if (!emailList.trimmed().isEmpty())
        mail.editTo->setPlainText(QString(emailList).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Restored before exec, which does not return until the dialog is closed.
    omui::restoreCursor();
    mail.exec();
}
