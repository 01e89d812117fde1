#pragma once
// The message shown when a mail server does not take a mail: what was being
// sent, the server and port it went to, the sender's own error text, and where
// those settings come from, so that the reader knows whom to ask.
#include <QString>

class TKRNSendEmail;

// Where the mail settings of the request and report mails come from: the
// Defaults row that the staff's program keeps; the request client only reads it.
QString DefaultsMailSettingsText();

// `what` names the mail ("The report mail"); `settings` says where the
// server settings come from (DefaultsMailSettingsText for the Defaults row).
QString MailFailureText(const QString &what, const TKRNSendEmail &mail, const QString &settings);
