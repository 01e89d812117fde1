/*
 * Runs the SMTP server as a child process and talks to it over pipes. The constructor waits for a
 * first output line "PORT n"; after that each line holds one received mail as a JSON object.
 * m_buffer carries bytes that do not yet make a full line from one read to the next, and
 * m_messages queues the decoded mails until takeMessages hands them over. A failed start throws
 * nothing: the port stays 0 and m_error holds the reason.
 */
#include "tests/support/smtp/omSmtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace omtest {

namespace {

ReceivedMail fromJson(const QJsonObject &o)
{
    ReceivedMail m;
    m.mailFrom = o.value("mail_from").toString();
    for (const auto &r : o.value("rcpt_tos").toArray())
        m.recipients << r.toString();
    m.authMechanism = o.value("auth_mechanism").toString();
    m.authLogin = o.value("auth_login").toString();
    m.tls = o.value("tls").toBool();
    m.raw = QByteArray::fromBase64(o.value("data_b64").toString().toLatin1());
    // Each header is a [name, value] pair in a list, which keeps the message order and repeated
    // names.
    for (const auto &h : o.value("headers").toArray())
        m.headers.append({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
    m.text = o.value("text").toString();
    m.html = o.value("html").toString();
    for (const auto &a : o.value("attachments").toArray()) {
        const QJsonObject ao = a.toObject();
        m.attachments.append({ao.value("filename").toString(), ao.value("content_type").toString(),
                              QByteArray::fromBase64(ao.value("data_b64").toString().toLatin1())});
    }
    m.parseError = o.value("parse_error").toString();
    return m;
}

}  // namespace

QString ReceivedMail::header(const QString &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// Tells a header with an empty value from an absent one, which header() cannot.
bool ReceivedMail::hasHeader(const QString &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SmtpServer::SmtpServer(const SmtpServerOptions &options)
{
    QStringList args{QStringLiteral(OM_SMTP_SERVER_SCRIPT)};
    for (const auto &r : options.refusedRecipients)
        args << "--refuse" << r;
    if (!options.user.isEmpty())
        args << "--user" << options.user << "--password" << options.password;
    if (!options.certificateFile.isEmpty())
        args << "--cert" << options.certificateFile << "--key" << options.keyFile;
    if (options.implicitTls)
        args << "--implicit-tls";
    // Keeps error output out of the line protocol on standard output and available for m_error.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start /usr/bin/python3: ") + m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    // The line may arrive in pieces, so reading goes on until its newline, the deadline or the end
    // of the process.
    while (!m_buffer.contains('\n') && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(int(deadline.remainingTime()));
        m_buffer += m_process.readAllStandardOutput();
    }
    const int eol = m_buffer.indexOf('\n');
    const QByteArray first = eol < 0 ? QByteArray() : m_buffer.left(eol).trimmed();
    // Without a newline eol is -1 and nothing is removed; otherwise bytes after the first line
    // stay for readLines.
    m_buffer.remove(0, eol + 1);
    if (first.startsWith("PORT "))
        m_port = quint16(first.mid(5).toUInt());
    else
        m_error = QStringLiteral("SMTP test server did not start: ") +
                  QString::fromLocal8Bit(m_process.readAllStandardError());
}

SmtpServer::~SmtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input lets the script finish by itself; it is killed only after three
    // seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

void SmtpServer::readLines()
{
    m_buffer += m_process.readAllStandardOutput();
    int eol;
    // Takes complete lines only; the start of an unfinished one waits in m_buffer. Lines that are
    // not a JSON object are dropped.
    while ((eol = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(eol);
        m_buffer.remove(0, eol + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            m_messages.append(fromJson(doc.object()));
    }
}

QList<ReceivedMail> SmtpServer::takeMessages(int count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    readLines();
    while (m_messages.size() < count && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // Waits at least 1 ms, because a negative time would make Qt wait without limit.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        readLines();
    }
    // Hands over the whole queue, even beyond count, and leaves it empty for the next call.
    return std::exchange(m_messages, {});
}

bool makeTestCertificate(const QString &folder, QString *certificateFile, QString *keyFile, QString *error)
{
    *certificateFile = QDir(folder).filePath("server.crt");
    *keyFile = QDir(folder).filePath("server.key");
    QProcess openssl;
    // The key is written without a passphrase (-nodes), and the address and the name are both
    // listed as alternative names, so a client can connect by either.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                   "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
                   *keyFile, "-out", *certificateFile});
    if (!openssl.waitForStarted(5000)) {
        *error = QStringLiteral("the openssl tool is not available: ") + openssl.errorString();
        return false;
    }
    openssl.waitForFinished(20000);
    if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *error = QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}

quint16 closedLocalPort()
{
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one; 0 reports that this failed.
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace omtest
