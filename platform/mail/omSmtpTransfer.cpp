/*
 * Delivers one mail per call by turning an SmtpJob into options on a fresh libcurl handle and
 * running the transfer synchronously. Envelope, header lines and MIME parts are built first; the
 * handle only borrows these lists, so they have to outlive it. During the transfer libcurl calls
 * the trace callback, which sorts the dialogue into the ConversationLog. A failure text combines
 * the curl result with the last refusal kept in that log, so the log is attached before the
 * transfer starts.
 */
#include "platform/mail/omSmtpTransfer.h"

#include "platform/mail/omMailLog.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <list>
#include <memory>
#include <mutex>

namespace ommail {

namespace {

struct SlistDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// curl_slist_append returns null on failure and leaves the old list intact, so ownership changes
// only on success. For a list that is not empty the result is the same head pointer, hence
// release() before reset(): reset() alone would free the list just extended.
void append(Slist &list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        list.release();
        list.reset(grown);
    }
}

// The data is not null-terminated, so the size decides its length. Encrypted bytes fall into the
// default branch and stay out of the log. libcurl expects 0 as the result.
int traceConversation(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *log = static_cast<ConversationLog *>(user);
    const QByteArray bytes(data, qsizetype(size));
    switch (type) {
    case CURLINFO_TEXT: log->add(ConversationLog::Kind::Info, bytes); break;
    case CURLINFO_HEADER_IN: log->add(ConversationLog::Kind::FromServer, bytes); break;
    case CURLINFO_HEADER_OUT: log->add(ConversationLog::Kind::ToServer, bytes); break;
    case CURLINFO_DATA_OUT: log->add(ConversationLog::Kind::MessageData, bytes); break;
    default: break;
    }
    return 0;
}

// With Try the transfer goes on unencrypted when STARTTLS is not offered; CURLUSESSL_ALL makes it
// fail instead. Direct also gets the smtps scheme in sendSmtp, which starts TLS before the first
// SMTP reply.
long curlTlsUse(TlsUse use)
{
    switch (use) {
    case TlsUse::None: return CURLUSESSL_NONE;
    case TlsUse::Try: return CURLUSESSL_TRY;
    case TlsUse::Required:
    case TlsUse::Direct: return CURLUSESSL_ALL;
    }
    return CURLUSESSL_ALL;
}

QString describeFailure(CURLcode code, const char *detail, const SmtpJob &job, const ConversationLog &log)
{
    QString text;
    if (code == CURLE_USE_SSL_FAILED) {
        text = job.tls == TlsUse::Required && job.userName.isEmpty()
                   ? QStringLiteral("The server does not offer STARTTLS, which the connection mode requires.")
                   : QStringLiteral("The server does not offer STARTTLS. The login is never sent over "
                                    "an unencrypted connection; choose the plain connection mode to "
                                    "allow it.");
    } else if (code == CURLE_LOGIN_DENIED) {
        text = QStringLiteral("The server refused the login (user name or password).");
    } else {
        // The error buffer starts out empty, and when libcurl left nothing in it the general text
        // for the code is used.
        text = QString::fromUtf8(*detail ? detail : curl_easy_strerror(code));
    }
    if (!log.lastServerRefusal().isEmpty())
        text += QStringLiteral("\nServer reply: ") + log.lastServerRefusal();
    return text;
}

}  // namespace

bool sendSmtp(const SmtpJob &job, ConversationLog &log, QString *error)
{
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // Everything the handle points to is declared first, so the handle goes
    // first (closing the connection, still logging) when the function ends.
    Slist recipients, headers;
    std::list<Slist> partHeaders;
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, &curl_mime_free);
    char detail[CURL_ERROR_SIZE] = {0};
    const QByteArray user = job.userName.toUtf8(), password = job.password.toUtf8(), bearer = job.bearerToken.toUtf8(),
                     options = job.loginOptions.toUtf8();
    const QByteArray caFile = QFile::encodeName(job.caFile);
    const QByteArray from = '<' + job.mailFrom + '>';
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        *error = QStringLiteral("The mail transfer could not be prepared.");
        return false;
    }
    CURL *c = curl.get();
    const QByteArray scheme = job.tls == TlsUse::Direct ? "smtps" : "smtp";
    const QByteArray host = job.host.contains(QLatin1Char(':')) ? '[' + job.host.toUtf8() + ']' : job.host.toUtf8();
    const QByteArray url =
        scheme + "://" + host + ':' + QByteArray::number(job.port) + '/' + QUrl::toPercentEncoding(job.heloName);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);  // one mail per connection: QUIT when done
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Limits the wait for a server reply, not the whole transfer, so a large mail may take longer
    // than this.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, curlTlsUse(job.tls));
    curl_easy_setopt(c, CURLOPT_IPRESOLVE,
                     job.ipResolve == 1   ? CURL_IPRESOLVE_V4
                     : job.ipResolve == 2 ? CURL_IPRESOLVE_V6
                                          : CURL_IPRESOLVE_WHATEVER);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());

    // Without a user name no credentials are set at all. With one, a bearer token takes precedence
    // and the password is then not handed to libcurl.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        if (!bearer.isEmpty())
            curl_easy_setopt(c, CURLOPT_XOAUTH2_BEARER, bearer.constData());
        else
            curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        if (!options.isEmpty())
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, options.constData());
    }

    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // Delivery follows this list alone, whatever the header lines say, so an address given only
    // here receives the mail without being named in it.
    for (const QByteArray &r : job.recipients)
        append(recipients, '<' + r + '>');
    // Set after the loop because the list has no head pointer until its first entry is added.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    for (const QByteArray &h : job.headers)
        append(headers, h);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    mime.reset(curl_mime_init(c));
    curl_mimepart *body = curl_mime_addpart(mime.get());
    curl_mime_data(body, job.body.constData(), size_t(job.body.size()));
    curl_mime_type(body, job.bodyContentType.constData());
    curl_mime_encoder(body, "quoted-printable");
    for (const auto &a : job.attachments) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(a.path).constData());
        // curl_mime_filedata also sets the part's file name from the path. Null removes it again,
        // so this has to come second; the job's own disposition line is used instead.
        curl_mime_filename(part, nullptr);
        curl_mime_type(part, a.contentType.constData());
        curl_mime_encoder(part, "base64");
        Slist &h = partHeaders.emplace_back();
        append(h, "Content-Disposition: " + a.disposition);
        // The 0 leaves the list with partHeaders, which is declared before the MIME tree and
        // therefore freed after it.
        curl_mime_headers(part, h.get(), 0);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // The masks have to be in place before the transfer produces its first trace line.
    log.setSecrets({job.password, job.bearerToken});
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, traceConversation);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &log);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        *error = describeFailure(code, detail, job, log);
        return false;
    }
    return true;
}

}  // namespace ommail
