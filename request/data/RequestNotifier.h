#pragma once
// The notification that a new, submitted request sends. The request data
// module hands the stored request to the notifier in use; the mail side
// installs a notifier that sends it, tests install one that records it.
#include <QDateTime>
#include <QString>

namespace omdata {
class Query;
}

struct RequestNotification {
    QString email;  // the requester's mail address
    qint64 unitNumber = 0;
    QString status;
    QString requester;
    QString winLogin;
    QString subRequester;
    QDateTime dateDesired;
    QString priority;
    QString site;
    QString location;
    QString unitName;
    QString reference;
    QString costCenter;
    QString service;
    QString notesText;
};

// The notification of the current request of `requests`, from the mail
// address of the current row of `users` (none while it holds no row).
RequestNotification RequestNotificationOf(omdata::Query &requests, omdata::Query &users);

class RequestNotifier {
public:
    virtual ~RequestNotifier() = default;
    // May throw; the caller ignores every failure so a request is never lost
    // to a mail problem.
    virtual void SendRequestEmail(const RequestNotification &request) = 0;
};

// The notifier in use: one that sends nothing unless another is installed.
RequestNotifier &requestNotifier();
// Installs a notifier (not owned); nullptr restores the one that sends nothing.
void setRequestNotifier(RequestNotifier *notifier);
