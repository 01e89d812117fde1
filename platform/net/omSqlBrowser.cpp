/*
 * Asks for SQL Server instances with a one-byte UDP request and gathers the names from whatever
 * replies arrive before a deadline. The target address decides both the request code and the
 * socket's address family. Each datagram goes through parseReply, which works without a socket,
 * and discover merges the names into one list. No state is kept between calls apart from the
 * target and the collection time.
 */
#include "platform/net/omSqlBrowser.h"

#include <QDeadlineTimer>
#include <QUdpSocket>

#include <stdexcept>

namespace omnet {

namespace {
constexpr char BroadcastRequest = 0x02;  // every instance of every host
constexpr char UnicastRequest = 0x03;    // every instance of one host
// First byte of a reply; parseReply ignores datagrams that begin with anything else.
constexpr char ServerReply = 0x05;
}  // namespace

void SqlBrowser::setTarget(const QHostAddress &host, quint16 port)
{
    m_host = host;
    m_port = port;
}

QStringList SqlBrowser::parseReply(const QByteArray &datagram)
{
    if (datagram.size() < 3 || datagram.at(0) != ServerReply)
        return {};
    // The length is stored low byte first: 0x2C 0x01 means 300. The casts to quint8 keep bytes
    // above 0x7F from turning negative.
    const int declared = quint8(datagram.at(1)) | (quint8(datagram.at(2)) << 8);
    // mid() stops at the end of the datagram, so a declared length that is too large does no harm.
    const QString text = QString::fromLatin1(datagram.mid(3, declared));

    // Records are "key;value;" pairs ending in an empty field (";;").
    QStringList names;
    for (const QString &record : text.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QStringList fields = record.split(QLatin1Char(';'));
        QString server, instance;
        // Steps over key and value together; a last key without a value is left out.
        // "ServerName;DB1;InstanceName;DEV" gives "DB1\DEV".
        for (int i = 0; i + 1 < fields.size(); i += 2) {
            if (fields[i].compare(QLatin1String("ServerName"), Qt::CaseInsensitive) == 0)
                server = fields[i + 1].trimmed();
            else if (fields[i].compare(QLatin1String("InstanceName"), Qt::CaseInsensitive) == 0)
                instance = fields[i + 1].trimmed();
        }
        if (server.isEmpty())
            continue;
        const bool defaultInstance =
            instance.isEmpty() || instance.compare(QLatin1String("MSSQLSERVER"), Qt::CaseInsensitive) == 0;
        names << (defaultInstance ? server : server + QLatin1Char('\\') + instance);
    }
    return names;
}

QStringList SqlBrowser::discover() const
{
    QUdpSocket socket;
    const bool broadcast = m_host == QHostAddress(QHostAddress::Broadcast);
    // An IPv6 target needs an IPv6 socket. Port 0 lets the system pick a free port, to which the
    // replies come back.
    if (!socket.bind(broadcast || m_host.protocol() != QAbstractSocket::IPv6Protocol
                         ? QHostAddress(QHostAddress::AnyIPv4)
                         : QHostAddress(QHostAddress::AnyIPv6),
                     0))
        throw std::runtime_error((QStringLiteral("Server list: ") + socket.errorString()).toStdString());
    const char request = broadcast ? BroadcastRequest : UnicastRequest;
    if (socket.writeDatagram(&request, 1, m_host, m_port) != 1)
        throw std::runtime_error((QStringLiteral("Server list: ") + socket.errorString()).toStdString());

    QStringList found;
    // Nothing marks the last reply, so the full time is waited out, even for a single host.
    const QDeadlineTimer deadline(m_collectMs);
    while (!deadline.hasExpired()) {
        // Datagrams already queued are read without waiting. After a timeout the loop condition
        // ends the search; another socket error ends it early and keeps the names found so far.
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            if (socket.error() != QAbstractSocket::SocketTimeoutError)
                break;
            continue;
        }
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), Qt::Uninitialized);
            const qint64 n = socket.readDatagram(datagram.data(), datagram.size());
            if (n <= 0)
                continue;
            // The buffer was allocated uninitialised, so only the bytes really read may reach the
            // parser.
            datagram.truncate(int(n));
            // The same instance can answer more than once, for example over several network
            // interfaces; the first spelling is kept.
            for (const QString &name : parseReply(datagram))
                if (!found.contains(name, Qt::CaseInsensitive))
                    found << name;
        }
    }
    return found;
}

}  // namespace omnet
