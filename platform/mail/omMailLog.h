#pragma once
// The conversation with the mail server as the log file shows it. Login
// exchanges are masked as they are recorded: neither the password nor the
// encoded credentials ever reach the text.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ommail {

class ConversationLog {
public:
    enum class Kind { Info, FromServer, ToServer, MessageData };

    // Texts that must never appear (the password, the token); each occurrence is masked.
    void setSecrets(const QStringList &secrets);
    void add(Kind kind, const QByteArray &data);
    // Last refusal (4xx or 5xx reply) of the server, for error messages.
    QString lastServerRefusal() const { return m_lastRefusal; }
    QString text() const;
    // Writes the whole conversation at once (temporary file and rename).
    bool save(const QString &path, QString *error) const;

private:
    void addLine(const char *prefix, const QString &line);
    void flushMessageData();

    QStringList m_secrets;
    QStringList m_lines;
    QString m_lastRefusal;
    qint64 m_pendingData = 0;
    bool m_inLogin = false;
};

}  // namespace ommail
