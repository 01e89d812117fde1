/*
 * Mails a request notification as the settings in the Defaults row direct. Control runs from the
 * installed MailRequestNotifier through the free SendRequestEmail, which creates the data module
 * on first use, to SendRequest and the private send. There the settings decide the recipients and
 * the format, and the body is built from the notification alone, without reading the request
 * again. A standard exception during sending ends in a message and false, whereas a missing
 * request data module is thrown to the caller.
 */
#include "request/mail/RequestMail.h"

#include "request/data/RequestDataModule.h"
#include "request/mail/MailConversation.h"

#include "common/SendMail/MailFailure.h"
#include "common/SendMail/SendEmail.h"
#include "common/forms/TextRoutines.h"
#include "common/omSysUtils.h"
#include "common/omValueCrypt.h"

#include "platform/data/omQuery.h"
#include "platform/sys/omClock.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <exception>

QPointer<TRequestEmail_DM> RequestEmail_DM;

namespace {

bool filled(const QString &value)
{
    return !value.trimmed().isEmpty();
}

// Serves the location as well as the site: a blank value or <All> names no particular place, so
// the mail leaves it out.
bool limitsSites(const QString &value)
{
    return filled(value) && value.trimmed() != QLatin1String("<All>");
}

// Plain text as HTML that keeps its line breaks.
QString htmlLines(const QString &text)
{
    // The CR LF pair comes first in the pattern so that it gives one <br>, not two. Escaping has
    // to come before the replacement, or the inserted <br> would itself be escaped and show as
    // text.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return text.toHtmlEscaped().replace(lineBreak, QStringLiteral("<br>"));
}

// Static, because the notifier service does not own what is installed and keeps using this object.
MailRequestNotifier mailNotifier;

}  // namespace

// Sub-requester, site and location, reference and cost center are listed only when filled; the
// other lines appear even when their value is blank.
QString RequestMailBody(const RequestNotification &r, bool html, const QDateTime &now)
{
    const auto value = [html](const QString &v) { return html ? v.toHtmlEscaped() : v; };
    QStringList items;
    items << QStringLiteral("Maintenance Request - OrvaneRequest")
          << QStringLiteral("Request Status: ") + value(r.status) << QStringLiteral("Requester: ") + value(r.requester)
          << QStringLiteral("Windows Login: ") + value(r.winLogin);
    if (filled(r.subRequester))
        items << QStringLiteral("Sub-Requester: ") + value(r.subRequester);
    items << QStringLiteral("Date / Time: ") + omdata::variantText(now)
          << QStringLiteral("Date Desired: ") + omdata::variantText(r.dateDesired)
          << QStringLiteral("Priority: ") + value(r.priority);
    // North and Dock give "North/Dock", North and <All> give "North", and <All> for both drops the
    // line.
    QString place = limitsSites(r.site) ? r.site : QString();
    if (limitsSites(r.location))
        place += QLatin1Char('/') + r.location;
    if (!place.isEmpty())
        items << QStringLiteral("Site / Location: ") + value(place);
    items << QStringLiteral("Unit: ") + value(r.unitName);
    if (filled(r.reference))
        items << QStringLiteral("Reference: ") + value(r.reference);
    if (filled(r.costCenter))
        items << QStringLiteral("Cost Center: ") + value(r.costCenter);
    items << (filled(r.service) ? QStringLiteral("Service: ") + value(r.service)
                                : QStringLiteral("Service: No specific service selected."))
          << QStringLiteral("Detail Notes: ") << (html ? htmlLines(r.notesText) : r.notesText);
    const QString end = html ? QStringLiteral("<br>") : QStringLiteral("\r\n");
    // join puts the line end only between items, so one more closes the last line.
    return items.join(end) + end;
}

TRequestEmail_DM::TRequestEmail_DM(omdata::Connection *connection, QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("RequestEmail_DM"));
    sqlDefaults = new omdata::Query(connection, this);
    sqlDefaults->setObjectName(QStringLiteral("sqlDefaults"));
    sqlDefaults->setSql(
        QStringLiteral("select \nEmailAuthType,\nEmailPriority,\nEmailProtocol,\nEmailFormat,\nEmailFrom,\n"
                       "EmailLogin,\nEmailLoginPassword,\nEmailPort,\nEmailRequests,\nEmailRequestsSubject,\n"
                       "EmailRequestsTo,\nEmailServer\nfrom dbo.Defaults"));
    sqlDefaults->setReadOnly(true);
    sqlUnitEmailList = new omdata::Query(connection, this);
    sqlUnitEmailList->setObjectName(QStringLiteral("sqlUnitEmailList"));
    sqlUnitEmailList->setReadOnly(true);
}

bool TRequestEmail_DM::SendRequest(const RequestNotification &request)
{
    // Every failure, the settings' included, ends in a message and false: a
    // notification is never lost without a word.
    try {
        return send(request);
    } catch (const std::exception &e) {
        StopMsg(QString::fromUtf8(e.what()));
    }
    return false;
}

QString TRequestEmail_DM::unitRecipients(qint64 unitRecordNumber)
{
    // One query object serves every request, so it is closed and given this unit's number before
    // it opens again. A number without a unit row yields an empty text, not an error.
    sqlUnitEmailList->close();
    sqlUnitEmailList->setSql(
        QStringLiteral("SELECT u.EmailList FROM\tUnits u WHERE\tu.RecordNumber = :UnitRecordNumber"));
    sqlUnitEmailList->paramByName(QStringLiteral("UnitRecordNumber")).setAsInteger(unitRecordNumber);
    sqlUnitEmailList->open();
    return sqlUnitEmailList->isEmpty() ? QString() : omdata::fieldText(*sqlUnitEmailList, "EmailList");
}

bool TRequestEmail_DM::send(const RequestNotification &request)
{
    // Nothing here closes the settings again, so later sends reuse the row as first read and do
    // not see a change made to Defaults meanwhile.
    if (!sqlDefaults->active())
        sqlDefaults->open();
    omdata::Query &d = *sqlDefaults;
    const RequestMailRecipients recipients = RequestMailRecipientsOf(omdata::fieldText(d, "EmailRequests"));
    // Switched-off mails count as success. Leaving before the port check means that a bad port
    // raises no message while they are off.
    if (!recipients.switchedOn())
        return true;

    const QString portText = omdata::fieldText(d, "EmailPort");
    bool portIsNumber = false;
    // Read as text so that a bad value can be told from a number: " 25 " passes as 25, while "25a"
    // or an empty setting stops the send with a message.
    const int port = portText.trimmed().toInt(&portIsNumber, 10);
    if (!portIsNumber) {
        StopMsg(QStringLiteral("The mail port \"%1\" of the Defaults settings is not a whole number.\r\n"
                               "The request notification was not sent.")
                    .arg(portText));
        return false;
    }

    TKRNSendEmail mail;
    // Without a sender of the settings the requester's address sends, in the
    // header too: a mail without a From address is refused.
    const QString from = omdata::fieldText(d, "EmailFrom");
    const QString sender = filled(from) ? from : request.email;
    mail.SetFromAddr(sender);
    mail.SetSender(sender);
    mail.SetSubject(omdata::fieldText(d, "EmailRequestsSubject"));
    mail.SetServerAddr(omdata::fieldText(d, "EmailServer"));
    mail.SetUserName(omdata::fieldText(d, "EmailLogin"));
    mail.SetPassword(DecryptValue(omdata::fieldText(d, "EmailLoginPassword"), QString()));
    mail.SetProtocol(TMailProtocolEnum(d.fieldByName(QStringLiteral("EmailProtocol")).asInteger()));
    mail.SetAuthType(std::int8_t(d.fieldByName(QStringLiteral("EmailAuthType")).asInteger()));
    mail.SetServerPort(port);
    mail.SetConnectType(ConnectTryTLS);
    // A result of 0 leaves the priority of the mail object as it is.
    if (const std::uint8_t priority = MailPriorityOfSetting(d.fieldByName(QStringLiteral("EmailPriority")).asInteger()))
        mail.SetPriority(priority);
    // Any format other than exactly "Plain Text", an empty one included, sends HTML. This has to
    // precede the body, which is built to match the type set here.
    mail.SetBodyType(omdata::fieldText(d, "EmailFormat") == QLatin1String("Plain Text") ? EmailBodyTypeNormal
                                                                                        : EmailBodyTypeHTML);

    // The two tests are independent, so "Both" adds the addresses of both lists to the same mail.
    if (recipients.requestsList)
        mail.AddRecipients(RecipientListAddresses(omdata::fieldText(d, "EmailRequestsTo")), RecipientNormal);
    if (recipients.unitList)
        mail.AddRecipients(RecipientListAddresses(unitRecipients(request.unitNumber)), RecipientNormal);

    // The mail itself is asked for its type, so the body's line ends and escaping agree with the
    // format it declares.
    mail.SetBodyText(RequestMailBody(request, mail.BodyType() == EmailBodyTypeHTML, omsys::now()));

    // Must outlive both the send and the failure display below; its destructor removes the file on
    // either return.
    const MailConversationLog log;
    mail.SetLogFileName(log.fileName());
    if (mail.SendTheMail())
        return true;
    // The message box comes before the conversation window, which opens only if the send got far
    // enough to write a log.
    StopMsg(MailFailureText(QStringLiteral("The request notification"), mail, DefaultsMailSettingsText()));
    if (log.exists())
        ShowMailConversation(log.text());
    // Lets the conversation window paint before control goes back to the caller, which may stay
    // busy.
    QCoreApplication::processEvents();
    return false;
}

QString RecipientListAddresses(const QString &storedList)
{
    QStringList lines;
    // Blank lines are dropped and the rest trimmed, so the lines "x, y", "" and " z " become "x,
    // y, z".
    for (const QString &line : DefinitionLines(storedList.trimmed()))
        if (filled(line))
            lines << line.trimmed();
    return lines.join(QStringLiteral(", "));
}

bool SendRequestEmail(const RequestNotification &request)
{
    // The module is created as a child of the connection and is deleted with it. The QPointer then
    // turns null, and the next call builds a new module instead of using a dead one.
    if (!RequestEmail_DM) {
        // This check lies outside the try block of SendRequest, so the caller has to handle the
        // exception; no message is shown here.
        if (!DataModule1)
            throw std::runtime_error("The request data module does not exist; the notification cannot be sent.");
        RequestEmail_DM = new TRequestEmail_DM(DataModule1->ADO1, DataModule1->ADO1);
    }
    return RequestEmail_DM->SendRequest(request);
}

RequestMailRecipients RequestMailRecipientsOf(const QString &emailRequests)
{
    // The comparison is exact, so "both" in lower case switches the mails off just as an empty
    // setting does.
    const bool both = emailRequests == QLatin1String("Both");
    return {both || emailRequests == QLatin1String("Requests Only"),
            both || emailRequests == QLatin1String("Units Only")};
}

// The leading :: picks the free function; without it the method would call itself without end. The
// result is dropped because the interface returns nothing.
void MailRequestNotifier::SendRequestEmail(const RequestNotification &request)
{
    ::SendRequestEmail(request);
}

void InstallRequestMailNotifier()
{
    setRequestNotifier(&mailNotifier);
}
