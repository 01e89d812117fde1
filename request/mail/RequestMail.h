#pragma once
// The notification mail of a request: the mail settings of the Defaults row
// (read once per run), the recipients of the chosen mode and the body that
// lists the request. Sent when a new request is stored as anything but a
// draft, and again on demand.
#include "request/data/RequestNotifier.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

namespace omdata {
class Connection;
class Query;
}  // namespace omdata

class TRequestEmail_DM : public QObject {
    Q_OBJECT
public:
    // The queries run on the given connection (the request client's ADO1).
    explicit TRequestEmail_DM(omdata::Connection *connection, QObject *parent = nullptr);

    // True when the mail was sent or notifications are switched off; false
    // after the failure was shown.
    bool SendRequest(const RequestNotification &request);

    omdata::Query *sqlDefaults;
    omdata::Query *sqlUnitEmailList;

private:
    bool send(const RequestNotification &request);
    QString unitRecipients(qint64 unitRecordNumber);
};

// The instance, created by the first SendRequestEmail and kept as long as
// the connection it reads (the request client's, until the program ends).
extern QPointer<TRequestEmail_DM> RequestEmail_DM;

// Sends the notification through RequestEmail_DM (created on first use on
// the request data module's connection). Same result as SendRequest.
bool SendRequestEmail(const RequestNotification &request);

// Who the notification of a request goes to, by the Defaults row's
// EmailRequests: "Requests Only", "Units Only" or "Both"; any other value
// switches request mails off.
struct RequestMailRecipients {
    bool requestsList = false;  // the Defaults row's EmailRequestsTo
    bool unitList = false;      // the EmailList of the request's unit
    bool switchedOn() const { return requestsList || unitList; }
};
RequestMailRecipients RequestMailRecipientsOf(const QString &emailRequests);

// A stored recipient list (the Defaults row's EmailRequestsTo, a unit's
// EmailList) as the mail takes it: its lines, each of which may hold several
// addresses separated by commas, joined by commas. A list written one
// address per line is mailed to every line, as the recipient list shows it.
QString RecipientListAddresses(const QString &storedList);

// The body lines of a notification, each ended by "<br>" (HTML, with every
// value of the request escaped and each line break of the notes a "<br>") or
// by CR LF (plain text). `now` is the
// time the body names as the time of sending.
QString RequestMailBody(const RequestNotification &request, bool html, const QDateTime &now);

// The notifier that mails: the request data module hands it every new,
// submitted request once it is stored. Installed by InstallRequestMailNotifier.
class MailRequestNotifier final : public RequestNotifier {
public:
    void SendRequestEmail(const RequestNotification &request) override;
};

// Makes the request data module mail its notifications (start-up calls it).
void InstallRequestMailNotifier();
