#pragma once
// Finds SQL Server instances through the SQL Server Browser service (UDP
// port 1434): one request, broadcast or to a single host, then the replies
// collected for a short while. Each instance is named "host" for a default
// instance or "host\instance" for a named one.
#include <QHostAddress>
#include <QStringList>

namespace omnet {

class SqlBrowser {
public:
    static constexpr quint16 DefaultPort = 1434;

    // Broadcast unless a host is set.
    void setTarget(const QHostAddress &host, quint16 port = DefaultPort);
    void setCollectMilliseconds(int ms) { m_collectMs = ms; }

    // Instance names in the order the replies came, without duplicates
    // (letter case ignored). Throws std::runtime_error when no request can be sent.
    QStringList discover() const;

    // The instance names of one reply datagram; empty when it is not a reply.
    static QStringList parseReply(const QByteArray &datagram);

private:
    QHostAddress m_host = QHostAddress(QHostAddress::Broadcast);
    quint16 m_port = DefaultPort;
    int m_collectMs = 3000;
};

}  // namespace omnet
