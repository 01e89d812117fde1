/*
 * Records an SMTP conversation as timestamped lines with credentials masked. add splits incoming
 * data into lines and marks them by direction, while message data is merely counted and appears as
 * one size line. A login is tracked from the client's AUTH command to the server's first reply
 * other than 334, and what the client sends in between is masked whole.
 */
#include "platform/mail/omMailLog.h"

#include "platform/folders/omWholeFile.h"
#include "platform/sys/omClock.h"

#include <QDateTime>

namespace ommail {

namespace {
const QString mask = QStringLiteral("****");
}

void ConversationLog::setSecrets(const QStringList &secrets)
{
    m_secrets.clear();
    // An empty secret would match between all characters and is dropped.
    for (const QString &s : secrets)
        if (!s.isEmpty())
            m_secrets << s;
}

void ConversationLog::addLine(const char *prefix, const QString &line)
{
    QString clean = line;
    for (const QString &s : m_secrets)
        clean.replace(s, mask);
    m_lines << omsys::now().toString(QStringLiteral("HH:mm:ss.zzz ")) + QLatin1String(prefix) + clean;
}

void ConversationLog::flushMessageData()
{
    if (m_pendingData == 0)
        return;
    addLine("C: ", QStringLiteral("[message, %1 bytes]").arg(m_pendingData));
    m_pendingData = 0;
}

void ConversationLog::add(Kind kind, const QByteArray &data)
{
    // Chunks add up until the next other entry: 1000 and 500 bytes give one "[message, 1500
    // bytes]" line placed before it.
    if (kind == Kind::MessageData) {
        m_pendingData += data.size();
        return;
    }
    flushMessageData();
    for (const QByteArray &raw : data.split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        if (kind == Kind::Info) {
            addLine("* ", line);
        } else if (kind == Kind::FromServer) {
            if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5')))
                m_lastRefusal = line;
            // 334 asks for the next piece of a login; any other reply ends it.
            m_inLogin = m_inLogin && line.startsWith(QLatin1String("334"));
            addLine("S: ", line);
        } else {
            if (line.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive)) {
                m_inLogin = true;
                // "AUTH PLAIN abc" becomes "AUTH PLAIN ****"; "AUTH LOGIN" stays, as it carries no
                // credentials yet.
                const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (words.size() > 2)
                    line = words[0] + QLatin1Char(' ') + words[1] + QLatin1Char(' ') + mask;
            } else if (m_inLogin) {
                line = mask;
            }
            addLine("C: ", line);
        }
    }
}

QString ConversationLog::text() const
{
    // Works on a copy, so message data still being counted shows up without being flushed.
    QStringList lines = m_lines;
    if (m_pendingData > 0)
        lines << QStringLiteral("C: [message, %1 bytes]").arg(m_pendingData);
    return lines.join(QLatin1Char('\n')) + QLatin1String(lines.isEmpty() ? "" : "\n");
}

bool ConversationLog::save(const QString &path, QString *error) const
{
    return omfolders::writeWholeFile(path, text().toUtf8(), error);
}

}  // namespace ommail
