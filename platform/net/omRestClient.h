#pragma once
// REST over HTTP(S): a client that holds the base address, a request that
// names the method, resource, headers and body, and a response with status,
// headers and content. Requests run synchronously on the calling thread over
// libcurl; server certificates and host names are always verified.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>

namespace omnet {

// Transport failures (refused connection, bad address, certificate, timeout)
// and misuse (no client or response bound).
class RestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The HTTP methods a request is sent with.
enum class RestMethod { Post, Put, Get, Delete, Patch };
QString restMethodName(RestMethod method);

struct RestHeader {
    QString name;
    QString value;
};

class RestResponse {
public:
    RestResponse();
    virtual ~RestResponse();
    RestResponse(const RestResponse &) = delete;
    RestResponse &operator=(const RestResponse &) = delete;

    int statusCode() const { return m_statusCode; }
    QString statusText() const { return m_statusText; }
    QList<RestHeader> headers() const { return m_headers; }
    QString headerValue(const QString &name) const;  // letter case ignored; first match
    QString contentType() const { return headerValue(QStringLiteral("Content-Type")); }
    QByteArray rawBytes() const { return m_content; }
    QString content() const;  // the body as UTF-8 text
    // The body parsed as JSON (member order kept), parsed on first use and
    // dropped when the content changes; a discarded value when the body is
    // no JSON. Callers may change it in place.
    nlohmann::ordered_json &jsonValue();

    // Filled by the client after each exchange.
    void setResult(int statusCode, const QString &statusText, const QList<RestHeader> &headers,
                   const QByteArray &content);
    void clear();

    // Called whenever the content changes (a dataset adapter refills itself).
    void setContentObserver(std::function<void()> observer) { m_observer = std::move(observer); }

protected:
    // Replaces the body and tells the observer; derived responses use it to
    // rewrite what was received.
    virtual void setContent(const QByteArray &content);

private:
    std::function<void()> m_observer;
    std::unique_ptr<nlohmann::ordered_json> m_json;
    int m_statusCode = 0;
    QString m_statusText;
    QList<RestHeader> m_headers;
    QByteArray m_content;
};

class RestClient;

class RestRequest {
public:
    RestClient *client() const { return m_client; }
    void setClient(RestClient *client) { m_client = client; }
    RestResponse *response() const { return m_response; }
    void setResponse(RestResponse *response) { m_response = response; }

    RestMethod method() const { return m_method; }
    void setMethod(RestMethod method) { m_method = method; }
    QString resource() const { return m_resource; }
    void setResource(const QString &resource) { m_resource = resource; }

    // A header of the same name (letter case ignored) is replaced.
    void addHeader(const QString &name, const QString &value);
    QList<RestHeader> headers() const { return m_headers; }

    void setBody(const QByteArray &body, const QString &contentType);
    QByteArray body() const { return m_body; }
    QString bodyContentType() const { return m_bodyContentType; }

    // Runs after a completed exchange, before execute() returns.
    void setAfterExecute(std::function<void()> handler) { m_afterExecute = std::move(handler); }

    // Base address of the client followed by the resource.
    QString fullUrl() const;
    // Sends through the client into the response; throws RestError.
    void execute();

private:
    RestClient *m_client = nullptr;
    RestResponse *m_response = nullptr;
    RestMethod m_method = RestMethod::Post;
    QString m_resource;
    QList<RestHeader> m_headers;
    QByteArray m_body;
    QString m_bodyContentType;
    std::function<void()> m_afterExecute;
};

class RestClient {
public:
    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString &url) { m_baseUrl = url; }
    int timeoutSeconds() const { return m_timeoutSeconds; }
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

    // One exchange: fills the response or throws RestError. Any HTTP status
    // is a completed exchange.
    void execute(const RestRequest &request, RestResponse &response) const;

private:
    QString m_baseUrl;
    int m_timeoutSeconds = 30;
};

}  // namespace omnet
