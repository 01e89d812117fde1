/*
 * Runs one HTTP exchange at a time over libcurl and keeps its outcome for the caller. A request
 * checks that it has a client and a response, then lets the client do the transfer; body and
 * headers are collected in a local Exchange and reach the response only when the transfer has
 * succeeded. Storing them goes through setContent, which drops the cached JSON and notifies the
 * observer, and the request's own handler runs last. Transport errors are thrown as RestError,
 * while an HTTP error status is an ordinary result.
 */
#include "platform/net/omRestClient.h"

#include <QRegularExpression>

#include <curl/curl.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace omnet {

QString restMethodName(RestMethod method)
{
    switch (method) {
    case RestMethod::Post: return QStringLiteral("POST");
    case RestMethod::Put: return QStringLiteral("PUT");
    case RestMethod::Get: return QStringLiteral("GET");
    case RestMethod::Delete: return QStringLiteral("DELETE");
    case RestMethod::Patch: return QStringLiteral("PATCH");
    }
    return QStringLiteral("GET");
}

// Constructor and destructor are defined here because the header only forward-declares the JSON
// type, and the unique_ptr member needs the complete type to delete it.
RestResponse::RestResponse() = default;
RestResponse::~RestResponse() = default;

// The last argument turns parse exceptions off, so an empty or malformed body gives a discarded
// value. The reference is valid only until the content is next set, which deletes the cached
// object.
nlohmann::ordered_json &RestResponse::jsonValue()
{
    if (!m_json)
        m_json = std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::parse(
            m_content.constData(), m_content.constData() + m_content.size(), nullptr, false));
    return *m_json;
}

QString RestResponse::headerValue(const QString &name) const
{
    for (const auto &h : m_headers)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return h.value;
    return {};
}

QString RestResponse::content() const
{
    return QString::fromUtf8(m_content);
}

// Status and headers are stored before the content, because setContent calls the observer and that
// may already read them.
void RestResponse::setResult(int statusCode, const QString &statusText, const QList<RestHeader> &headers,
                             const QByteArray &content)
{
    m_statusCode = statusCode;
    m_statusText = statusText;
    m_headers = headers;
    setContent(content);
}

// Takes the same path as a real result, so the observer is notified here too.
void RestResponse::clear()
{
    setResult(0, {}, {}, {});
}

// The cached JSON goes before the observer runs; otherwise an observer calling jsonValue() would
// get the previous answer.
void RestResponse::setContent(const QByteArray &content)
{
    m_content = content;
    m_json.reset();
    if (m_observer)
        m_observer();
}

// A replaced header keeps its position and the spelling of its name from the first call.
void RestRequest::addHeader(const QString &name, const QString &value)
{
    for (auto &h : m_headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
            h.value = value;
            return;
        }
    }
    m_headers.append({name, value});
}

void RestRequest::setBody(const QByteArray &body, const QString &contentType)
{
    m_body = body;
    m_bodyContentType = contentType;
}

QString RestRequest::fullUrl() const
{
    return (m_client ? m_client->baseUrl() : QString()) + m_resource;
}

void RestRequest::execute()
{
    if (!m_client)
        throw RestError("The REST request has no client.");
    if (!m_response)
        throw RestError("The REST request has no response.");
    // The response's observer runs inside this call. If it throws, the after-execute handler is
    // skipped.
    m_client->execute(*this, *m_response);
    if (m_afterExecute)
        m_afterExecute();
}

namespace {

struct Exchange {
    QByteArray body;
    QList<RestHeader> headers;
    QString statusText;
};

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<Exchange *>(user)->body.append(data, qsizetype(size * count));
    // Any count other than the one received would make libcurl abort the transfer.
    return size * count;
}

// Header lines arrive one by one; a status line starts a new header block
// (redirects and 100-continue send several).
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *ex = static_cast<Exchange *>(user);
    const QString line = QString::fromLatin1(data, qsizetype(size * count)).trimmed();
    if (line.startsWith(QLatin1String("HTTP/"))) {
        ex->headers.clear();
        // "HTTP/1.1 404 Not Found" splits into four parts and gives "Not Found"; "HTTP/2 200" has
        // only two and gives an empty text.
        const QStringList parts = line.split(QLatin1Char(' '));
        ex->statusText = parts.size() > 2 ? parts.mid(2).join(QLatin1Char(' ')) : QString();
    } else if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0) {
        ex->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

// The address as a message may show it: without a "user:password@" part.
QString withoutLogin(const QString &url)
{
    static const QRegularExpression login(QStringLiteral("^(\\s*(?:[A-Za-z][A-Za-z0-9+.-]*://)?)[^/?#@]*@"));
    return QString(url).replace(login, QStringLiteral("\\1"));
}

void ensureCurlInitialised()
{
    // A static local is initialised once, even with several threads calling. A failure is
    // remembered too, and later calls throw again.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!done)
        throw RestError("The HTTP library could not be initialised.");
}

}  // namespace

void RestClient::execute(const RestRequest &request, RestResponse &response) const
{
    ensureCurlInitialised();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw RestError("The HTTP request could not be created.");

    const QByteArray url = request.fullUrl().toUtf8();
    const QByteArray method = restMethodName(request.method()).toLatin1();
    char errorText[CURL_ERROR_SIZE] = {};
    Exchange ex;

    curl_slist *rawHeaders = nullptr;
    for (const auto &h : request.headers())
        rawHeaders = curl_slist_append(rawHeaders, (h.name + QStringLiteral(": ") + h.value).toUtf8().constData());
    if (!request.bodyContentType().isEmpty())
        rawHeaders = curl_slist_append(
            rawHeaders, (QStringLiteral("Content-Type: ") + request.bodyContentType()).toUtf8().constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(rawHeaders, curl_slist_free_all);

    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Sets only the method word on the request line; whether a body is sent is decided by the
    // options below.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    if (request.method() == RestMethod::Get)
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    else if (!request.body().isEmpty() || request.method() != RestMethod::Delete) {
        // libcurl does not copy this data. The temporary QByteArray shares its buffer with the
        // request's own body, which keeps the pointer valid during the transfer. The explicit size
        // lets zero bytes through.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body().constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(request.body().size()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is handed to the caller as a 3xx status with its headers.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole exchange including the connection; 0 means no limit.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m_timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(rc));
        throw RestError(QStringLiteral("%1 %2: %3")
                            .arg(QString::fromLatin1(method), withoutLogin(request.fullUrl()), detail)
                            .toStdString());
    }
    // libcurl writes a long here, so an int variable would be overrun where the two sizes differ.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.setResult(int(status), ex.statusText, ex.headers, ex.body);
}

}  // namespace omnet
