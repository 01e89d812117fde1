/*
 * Runs little HTTP and UDP servers on the loopback address, each with one thread that handles a
 * single client or datagram at a time. The thread waits in short polls, so that it notices the
 * stop flag its destructor sets. What arrives is stored under a mutex, because the tests read it
 * from their own thread. HTTP replies are looked up by path under the same mutex and can be
 * changed while the server runs; UDP replies are fixed at construction.
 */
#include "tests/support/net/omTestResponders.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace omtest {

int boundLocalSocket(int type, quint16 *port)
{
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        throw std::runtime_error("test responder: socket failed");
    // The port stays zero, which makes the system choose a free one; getsockname then reads back
    // which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        throw std::runtime_error("test responder: bind failed");
    *port = ntohs(addr.sin_port);
    return fd;
}

namespace {

// Waits up to 100 ms for the descriptor; lets the serving loops see stop requests.
bool readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 100) > 0;
}

}  // namespace

HttpResponder::HttpResponder()
{
    m_listener = boundLocalSocket(SOCK_STREAM, &m_port);
    ::listen(m_listener, 16);
    // Started last, when the socket already listens and the port is known, so a client can connect
    // as soon as the constructor returns.
    m_thread = std::thread([this] { serve(); });
}

HttpResponder::~HttpResponder()
{
    // The loop sees the flag within about 100 ms. The socket is closed only after the join, as the
    // thread uses it until then.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

QString HttpResponder::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void HttpResponder::setReply(const QByteArray &path, const Reply &reply)
{
    std::lock_guard guard(m_lock);
    m_replies[path] = reply;
}

QList<HttpExchange> HttpResponder::received() const
{
    std::lock_guard guard(m_lock);
    return m_received;
}

void HttpResponder::serve()
{
    while (!m_stop) {
        if (!readable(m_listener))
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        answer(client);
        ::close(client);
    }
}

void HttpResponder::answer(int client)
{
    QByteArray data;
    char buf[4096];
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    // Once the headers are complete, a pause of 100 ms ends the reading even if the body is short.
    while (readable(client) || headerEnd < 0) {
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        data.append(buf, n);
        if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray lower = data.left(headerEnd).toLower();
            // Searched in a lower-case copy, since header names may come in any case; 15 is the
            // length of "content-length:".
            const qsizetype at = lower.indexOf("content-length:");
            if (at >= 0)
                contentLength = lower.mid(at + 15, lower.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        }
        // With the headers ending at 80 and a length of 12, reading stops at 80 + 4 + 12 = 96
        // bytes.
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength)
            break;
    }
    if (headerEnd < 0)
        return;

    HttpExchange ex;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    ex.method = requestLine.value(0);
    ex.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            ex.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    ex.body = data.mid(headerEnd + 4);

    Reply reply{404, "Not Found", {}, "text/plain"};
    {
        std::lock_guard guard(m_lock);
        // Recorded before the reply goes out, so a client that has its answer will find the
        // exchange in received().
        m_received.append(ex);
        reply = m_replies.value(ex.path, reply);
    }
    const QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\nContent-Type: " + reply.contentType +
        "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    ::send(client, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
}

UdpResponder::UdpResponder(QList<QByteArray> replies) : m_replies(std::move(replies))
{
    m_socket = boundLocalSocket(SOCK_DGRAM, &m_port);
    m_thread = std::thread([this] { serve(); });
}

UdpResponder::~UdpResponder()
{
    m_stop = true;
    m_thread.join();
    ::close(m_socket);
}

QList<QByteArray> UdpResponder::requests() const
{
    std::lock_guard guard(m_lock);
    return m_requests;
}

void UdpResponder::serve()
{
    while (!m_stop) {
        if (!readable(m_socket))
            continue;
        char buf[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_socket, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0)
            continue;
        {
            std::lock_guard guard(m_lock);
            m_requests.append(QByteArray(buf, n));
        }
        // Every datagram is answered with the whole list, in order. The list never changes after
        // construction, so it needs no lock.
        for (const QByteArray &reply : m_replies)
            ::sendto(m_socket, reply.constData(), size_t(reply.size()), 0, reinterpret_cast<sockaddr *>(&from), len);
    }
}

}  // namespace omtest
