/*
 * Composes the text from the state of the mail object, so it is to be called after the failed
 * send, while that object still holds its server settings and error.
 */
#include "common/SendMail/MailFailure.h"

#include "common/SendMail/SendEmail.h"

QString DefaultsMailSettingsText()
{
    return QStringLiteral(
        "The mail server, port and account are set in the staff's Defaults (Administration / Defaults) "
        "and cannot be changed here. Please ask your system administrator to check them.");
}

QString MailFailureText(const QString &what, const TKRNSendEmail &mail, const QString &settings)
{
    // An address of blanks alone counts as unset, so the message never shows an empty server name.
    const QString server =
        mail.ServerAddr().trimmed().isEmpty() ? QStringLiteral("(none set)") : mail.ServerAddr().trimmed();
    QString reason = mail.GetLastErrDescription().trimmed();
    // Keeps the "Reason:" line from ending in nothing.
    if (reason.isEmpty())
        reason = QStringLiteral("the mail server gave no reason");
    return what + QStringLiteral(" could not be sent.\r\n\r\nMail server: ") + server + QStringLiteral(", port ") +
           QString::number(mail.ServerPort()) + QStringLiteral("\r\nReason: ") + reason + QStringLiteral("\r\n\r\n") +
           settings;
}
