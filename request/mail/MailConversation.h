#pragma once
// The server conversation of one mail send. The sender writes it to a file of
// its own in the user's temporary folder (passwords masked); the file is read
// from there and removed whatever the outcome, so no conversation is left
// behind.
#include <QString>

class QWidget;

class MailConversationLog {
public:
    MailConversationLog();   // a new unique name; a file of that name is removed
    ~MailConversationLog();  // removes the file
    MailConversationLog(const MailConversationLog &) = delete;
    MailConversationLog &operator=(const MailConversationLog &) = delete;

    QString fileName() const { return m_fileName; }
    bool exists() const;
    QString text() const;  // the whole conversation; empty when nothing was written

private:
    QString m_fileName;
};

// Shows a conversation in a modeless window of the program
// ("frmMailConversation", caption "Email Server Dialog", closed with its
// "Close" button or Esc) that frees itself when closed.
QWidget *ShowMailConversation(const QString &text);
