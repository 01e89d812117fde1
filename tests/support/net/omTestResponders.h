#pragma once
// Small servers on 127.0.0.1 for the network tests, each on its own thread so
// that the synchronous clients under test can talk to them: an HTTP responder
// that answers by path and records what it received, and a UDP responder that
// answers every datagram with fixed replies.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace omtest {

// A socket of the type (SOCK_STREAM, SOCK_DGRAM) bound to a free port of
// 127.0.0.1, and the port; throws std::runtime_error when none is had.
int boundLocalSocket(int type, quint16 *port);

struct HttpExchange {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

class HttpResponder {
public:
    struct Reply {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QByteArray contentType = "application/json";
    };

    HttpResponder();
    ~HttpResponder();

    quint16 port() const { return m_port; }
    QString baseUrl() const;  // "http://127.0.0.1:<port>"
    // Reply for a path; unknown paths get 404.
    void setReply(const QByteArray &path, const Reply &reply);
    QList<HttpExchange> received() const;

private:
    void serve();
    void answer(int client);

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    QMap<QByteArray, Reply> m_replies;
    QList<HttpExchange> m_received;
    std::thread m_thread;
};

class UdpResponder {
public:
    explicit UdpResponder(QList<QByteArray> replies);
    ~UdpResponder();

    quint16 port() const { return m_port; }
    QList<QByteArray> requests() const;

private:
    void serve();

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    QList<QByteArray> m_replies;
    mutable std::mutex m_lock;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};

}  // namespace omtest
