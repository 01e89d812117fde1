/*
 * Plays the server side of TDS for tests, so that a client library can talk to it over real
 * sockets. One thread polls a TCP listener and a UDP socket that tells clients the port, and it
 * gives every accepted connection a Session on its own thread. A session reads a message, builds
 * the answer as tokens and sends it in packets. A statement is offered first to the scripted
 * rules, then to the built-in handling of transactions and SET, then to the SQLite database if one
 * was opened at login. The sessions share one Shared block, which the destructor frees only after
 * it has stopped and joined all threads.
 */
#include "tests/support/tds/omTdsResponder.h"

#include "tests/support/net/omTestResponders.h"
#include "tests/support/tds/omTdsRequests.h"
#include "tests/support/tds/omTdsSqlite.h"
#include "tests/support/tds/omTdsTokens.h"

#include "platform/data/omParams.h"

#include <QMap>
#include <QRegularExpression>
#include <QtEndian>

#include <list>

#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace omtest {

// Sessions hold a plain reference to this block, so it must outlive their threads. The options are
// set before any thread starts and only read afterwards, so they need no lock; rules, log and
// accepted are touched only under it.
struct TdsResponder::Shared {
    TdsResponderOptions options;
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    QList<TdsRule> rules;
    QList<TdsRequest> log;
    int accepted = 0;
    std::list<std::thread> sessions;
    std::list<int> sockets;

    void record(TdsRequest request)
    {
        const std::lock_guard guard(lock);
        log << std::move(request);
    }

    std::optional<TdsReply> scripted(const TdsStatement &statement)
    {
        // The rules run on a copy, outside the lock. A rule may therefore call answer() or
        // requests() itself without a deadlock, and a slow one does not hold up the other
        // sessions.
        QList<TdsRule> current;
        {
            const std::lock_guard guard(lock);
            current = rules;
        }
        // The newest rule is asked first, so a test can override an earlier, broader rule by
        // adding another.
        for (qsizetype i = current.size() - 1; i >= 0; --i)
            if (std::optional<TdsReply> reply = current[i](statement))
                return reply;
        return std::nullopt;
    }
};

namespace {

bool readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    // poll also reports a hang-up or a socket error here, so a closed connection counts as
    // readable and the recv that follows finds out.
    return ::poll(&p, 1, timeoutMs) > 0;
}

// The TDS packet header: type, status, a big-endian length that includes these 8 bytes, two bytes
// of process id, the packet number and an unused byte.
constexpr qsizetype kHeaderSize = 8;

// The names of the parameters a definition list declares, in order:
// "@P1 int,@P2 nvarchar(4000)" -> "@P1", "@P2".
QStringList declaredNames(const QString &definitions)
{
    // A name counts only at the start or after a comma, so the comma inside a type does no harm:
    // "@P1 decimal(10,2), @P2 int" gives "@P1", "@P2".
    static const QRegularExpression name(QStringLiteral("(?:^|,)\\s*(@\\w+)"));
    QStringList names;
    for (auto it = name.globalMatch(definitions); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// One connection's conversation, on a thread of its own.
class Session {
public:
    Session(TdsResponder::Shared &shared, int fd, int id) : m_shared(shared), m_fd(fd), m_id(id) {}

    // Shuts the socket down but does not close it. The descriptor stays in the shared list, and
    // closing it here would let its number be reused while the destructor still means to act on
    // it.
    void run()
    {
        try {
            while (conversation()) {
            }
        } catch (const std::exception &) {  // a malformed message or a closed connection ends it
        }
        ::shutdown(m_fd, SHUT_RDWR);
    }

private:
    // How a statement's answer went on: Go when it was written in full, Cancelled when an
    // attention cut it short, Closed when the connection is to drop without the answer being
    // finished.
    enum class Flow { Go, Cancelled, Closed };

    // ---- packets -------------------------------------------------------

    bool readExactly(char *to, qsizetype n)
    {
        qsizetype have = 0;
        while (have < n) {
            // Waiting in slices of 100 ms lets a session with a silent client notice the stop
            // flag, so the destructor's join comes to an end.
            if (m_shared.stop)
                return false;
            if (!readable(m_fd, 100))
                continue;
            const ssize_t got = ::recv(m_fd, to + have, size_t(n - have), 0);
            // Zero means the client closed its side, a negative value an error; either way the
            // message cannot be completed.
            if (got <= 0)
                return false;
            have += got;
        }
        return true;
    }

    // A whole message: its packets up to the one marked last.
    bool readMessage(quint8 &type, QByteArray &payload)
    {
        payload.clear();
        for (;;) {
            char header[kHeaderSize];
            if (!readExactly(header, kHeaderSize))
                return false;
            type = quint8(header[0]);
            const quint16 length = qFromBigEndian<quint16>(header + 2);
            // The length counts the header, so 20 means 12 bytes of payload. Anything below 8
            // would give the array below a negative size.
            if (length < kHeaderSize)
                return false;
            QByteArray part(length - kHeaderSize, Qt::Uninitialized);
            if (!readExactly(part.data(), part.size()))
                return false;
            payload += part;
            if (header[1] & 0x01)
                return true;
        }
    }

    void sendPackets(quint8 type, const char *data, qsizetype size, bool last)
    {
        // Each packet holds the packet size less the header. With 4096 that is 4088 bytes, so
        // 10000 bytes go out as 4088, 4088 and 1824, and only the third is marked as the end, if
        // last is set.
        const qsizetype room = qsizetype(m_packetSize) - kHeaderSize;
        qsizetype at = 0;
        // The body runs once even for no data, because the end of a message needs a packet to
        // carry its mark.
        do {
            const qsizetype n = std::min(room, size - at);
            const bool end = last && at + n >= size;
            // The packet number is a single byte and wraps from 255 to 0.
            char header[kHeaderSize] = {char(type), char(end ? 1 : 0), 0, 0, 0, 0, char(m_packetId++), 0};
            qToBigEndian(quint16(n + kHeaderSize), header + 2);
            QByteArray packet(header, kHeaderSize);
            packet.append(data + at, n);
            // MSG_NOSIGNAL turns a write to a closed connection into an error here; without it
            // SIGPIPE could end the whole test process. The exception unwinds to run(), which ends
            // the session.
            if (::send(m_fd, packet.constData(), size_t(packet.size()), MSG_NOSIGNAL) != packet.size())
                throw std::runtime_error("TDS responder: the client is gone");
            at += n;
        } while (at < size);
    }

    // Sends the whole packets of what the tokens hold, or all of it as the
    // end of the answer.
    void flush(bool last)
    {
        QByteArray &out = m_tokens.bytes();
        const qsizetype room = qsizetype(m_packetSize) - kHeaderSize;
        // Only full packets leave before the end. With 10000 bytes waiting and room for 4088, 8176
        // are sent and 1824 stay in the token buffer for the next call.
        const qsizetype whole = last ? out.size() : out.size() / room * room;
        if (whole == 0 && !last)
            return;
        sendPackets(PacketReply, out.constData(), whole, last);
        out.remove(0, whole);
    }

    // An attention the client sent while its answer is being made.
    bool attentionArrived()
    {
        // Once seen, the attention has been taken off the socket, so the flag has to remember it
        // until it is acknowledged.
        if (m_cancelled)
            return true;
        if (!readable(m_fd, 0))
            return false;
        char header[kHeaderSize];
        // Peeking leaves the bytes in the socket: if they are not an attention, they belong to the
        // next request and conversation() must still find them. A header that has only partly
        // arrived counts as no attention yet.
        if (::recv(m_fd, header, kHeaderSize, MSG_PEEK) != kHeaderSize || quint8(header[0]) != PacketAttention)
            return false;
        quint8 type = 0;
        QByteArray payload;
        if (!readMessage(type, payload))
            throw std::runtime_error("TDS responder: the client is gone");
        m_shared.record({m_id, TdsRequest::Kind::Attention, {}, {}, {}});
        m_cancelled = true;
        return true;
    }

    // The client discards what it receives until it sees a DONE with the attention mark, so this
    // must be sent for every attention. Clearing the flag matters too: left set, it would cancel
    // the next long answer.
    void acknowledgeAttention()
    {
        m_tokens.done(TokenDone, DoneAttention, 0);
        flush(true);
        m_cancelled = false;
    }

    // ---- the conversation ---------------------------------------------

    bool conversation()
    {
        // Handles one message and its answer. False ends the session, and so does a message type
        // with no case below.
        quint8 type = 0;
        QByteArray payload;
        if (!readMessage(type, payload))
            return false;
        switch (type) {
        case PacketPrelogin: {
            const QByteArray reply = TdsTokens::preloginReply();
            sendPackets(PacketReply, reply.constData(), reply.size(), true);
            return true;
        }
        case PacketLogin7: return login(payload);
        case PacketBatch: return batch(readBatch(payload, m_version));
        case PacketRpc: return rpc(readRpc(payload, m_version));
        case PacketTransaction: return transactionRequest(readTransactionRequest(payload, m_version));
        // An attention can arrive when its answer has already gone out in full. The client still
        // waits for the acknowledgement.
        case PacketAttention:
            m_shared.record({m_id, TdsRequest::Kind::Attention, {}, {}, {}});
            acknowledgeAttention();
            return true;
        default: return false;
        }
    }

    // Sends the error as a complete answer, then returns false so that the caller's return ends
    // the connection.
    bool refuse(const TdsServerError &error)
    {
        m_tokens.message(error);
        m_tokens.done(TokenDone, DoneError, 0);
        flush(true);
        return false;
    }

    bool login(const QByteArray &payload)
    {
        const TdsLogin7 login = readLogin7(payload);
        m_version = login.version;
        // The token writer is made anew for the version the client asked for, before the first
        // token of the session is written.
        m_tokens = TdsTokens(m_version);
        // Recorded before the checks, so refused logins appear in the log as well.
        m_shared.record({m_id, TdsRequest::Kind::Login, login.user + u'@' + login.database, {}, {}});
        const TdsResponderOptions &o = m_shared.options;
        if (login.integrated)
            return refuse({18452, 14, 1, "Login failed. The responder takes SQL Server logins only."});
        if (login.user != o.user || login.password != o.password)
            return refuse({18456, 14, 1, QString("Login failed for user '%1'.").arg(login.user)});
        // A login that names no database is accepted; a name is compared without regard to case.
        if (!login.database.isEmpty() && login.database.compare(o.database, Qt::CaseInsensitive) != 0)
            return refuse({4060, 11, 1,
                           QString("Cannot open database \"%1\" requested by the login. The login failed.")
                               .arg(login.database)});
        // Each session opens its own database object on the file, and its transactions go through
        // that object.
        if (!o.databaseFile.isEmpty()) {
            try {
                m_database = std::make_unique<TdsSqliteDatabase>(o.databaseFile);
            } catch (const TdsServerError &e) {
                return refuse(e);
            }
        }
        // Applies from the login answer on. A request for 8000 is kept, 100 becomes 512 and 40000
        // becomes 32767, so the length always fits the 16-bit header field and leaves room for
        // data.
        m_packetSize = std::clamp<quint32>(login.packetSize, 512, 32767);
        m_tokens.envChange(EnvDatabase, o.database, "master");
        m_tokens.message({5701, 0, 2, QString("Changed database context to '%1'.").arg(o.database)});
        // The byte count is passed explicitly because the data holds a zero byte, where a plain C
        // string would end.
        if (m_version.atLeast(1))
            m_tokens.envChangeBytes(EnvCollation, QByteArray("\x09\x04\xD0\x00\x34", 5), {});
        m_tokens.envChange(EnvLanguage, "us_english", {});
        m_tokens.loginAck();
        m_tokens.envChange(EnvPacketSize, QString::number(m_packetSize), QString::number(m_packetSize));
        m_tokens.done(TokenDone, DoneFinal, 0);
        flush(true);
        return true;
    }

    // ---- DONE tokens ----------------------------------------------------

    // The DONE of the last statement waits until it is known whether another
    // follows, which decides its "more" mark.
    void pendingDone(quint16 status, quint64 rows)
    {
        // For two statements in a batch, the first DONE is held here, written with the "more" mark
        // when the second arrives, and the second is written without it by closePending(false) at
        // the end.
        closePending(true);
        m_pending = {status, rows};
    }

    void closePending(bool more)
    {
        if (!m_pending)
            return;
        // Inside an RPC call the statements end with DONEINPROC, as DONEPROC is kept for the call
        // itself.
        m_tokens.done(m_inProc ? TokenDoneInProc : TokenDone, quint16(m_pending->first | (more ? DoneMore : 0)),
                      m_pending->second);
        m_pending.reset();
    }

    // ---- statements -------------------------------------------------------

    // Sends a result set; Closed when the reply closes the connection in it.
    Flow sendResult(const TdsResult &result, int closeAfterRows)
    {
        // The previous statement's DONE has to come before the new columns, or the client would
        // take it for the end of this result.
        closePending(true);
        m_tokens.columns(result.columns);
        qsizetype sent = 0;
        for (const QVariantList &row : result.rows) {
            // A negative closeAfterRows never closes, and 0 closes before the first row. Only full
            // packets are flushed, so the client may have received fewer rows than were written.
            if (closeAfterRows >= 0 && sent == closeAfterRows) {
                flush(false);
                return Flow::Closed;
            }
            m_tokens.row(result.columns, row);
            ++sent;
            // Large results go out in pieces of about 64 KiB, which bounds the buffer and gives a
            // point to look for an attention. A smaller result is not interrupted here.
            if (m_tokens.bytes().size() >= 64 * 1024) {
                flush(false);
                if (attentionArrived())
                    return Flow::Cancelled;
            }
        }
        // When the result has exactly closeAfterRows rows, the loop ends before its own test is
        // reached, so it is made once more.
        if (closeAfterRows >= 0 && sent == closeAfterRows) {
            flush(false);
            return Flow::Closed;
        }
        pendingDone(DoneCount, quint64(result.rows.size()));
        return Flow::Go;
    }

    void sendError(const TdsServerError &error)
    {
        closePending(true);
        m_tokens.message(error);
        // Severity 10 and below is only information. Above that the statement failed, and call()
        // later reads m_failed for its return status and final DONE.
        if (error.severity > 10)
            m_failed = true;
        pendingDone(error.severity > 10 ? DoneError : DoneFinal, 0);
    }

    Flow scriptedReply(const TdsReply &reply)
    {
        if (reply.delay.count() > 0) {
            // Sends the full packets built so far before the wait starts.
            flush(false);
            const auto until = std::chrono::steady_clock::now() + reply.delay;
            for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
                const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count());
                if (m_shared.stop)
                    return Flow::Closed;
                // Waits at most 50 ms at a time, so both the stop flag and an attention are
                // noticed soon during a long delay.
                if (readable(m_fd, std::min(left, 50)) && attentionArrived())
                    return Flow::Cancelled;
            }
        }
        // closeAfterRows counts rows of the first result only; later ones are sent in full.
        for (qsizetype i = 0; i < reply.results.size(); ++i)
            if (const Flow f = sendResult(reply.results[i], i == 0 ? reply.closeAfterRows : -1); f != Flow::Go)
                return f;
        // With no results, any closeAfterRows of 0 or more drops the connection without an answer.
        if (reply.results.isEmpty() && reply.closeAfterRows >= 0)
            return Flow::Closed;
        // A negative rowsAffected means no count: the DONE then carries no count mark and 0 rows.
        if (reply.results.isEmpty() && !reply.error)
            pendingDone(reply.rowsAffected >= 0 ? DoneCount : DoneFinal, quint64(std::max<qint64>(reply.rowsAffected, 0)));
        // The error follows the results, so a reply with both lets the client read rows first and
        // then fail.
        if (reply.error)
            sendError(*reply.error);
        return Flow::Go;
    }

    // Keeps a nesting count like @@TRANCOUNT. For begin, begin, commit, commit it goes 1, 2, 1, 0,
    // and only the first begin and the last commit reach the database and the client's transaction
    // state. A rollback goes straight to 0 from any depth.
    void transaction(const QString &kind)
    {
        // Shared by all sessions and atomic, so no two transactions in the process get the same
        // descriptor.
        static std::atomic<quint64> descriptors = 0;
        if (kind == "begin") {
            if (m_trancount++ == 0) {
                if (m_database)
                    m_database->begin();
                m_descriptor = QByteArray(8, '\0');
                qToLittleEndian(++descriptors, m_descriptor.data());
                closePending(true);
                m_tokens.envChangeBytes(EnvBeginTransaction, m_descriptor, {});
            }
            return;
        }
        // These errors are thrown for the caller to catch: statement() and transactionRequest()
        // turn them into an error answer and the connection goes on.
        if (m_trancount == 0) {
            if (kind == "commit")
                throw TdsServerError{3902, 16, 1,
                                     "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."};
            throw TdsServerError{3903, 16, 1,
                                 "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."};
        }
        if (kind == "commit" && m_trancount > 1) {  // a nested transaction ends with the outer one
            --m_trancount;
            return;
        }
        m_trancount = 0;
        if (m_database) {
            if (kind == "commit")
                m_database->commit();
            else
                m_database->rollback();
        }
        closePending(true);
        // The new value is empty and the old one is the descriptor sent at begin, which tells the
        // client which transaction has ended.
        m_tokens.envChangeBytes(kind == "commit" ? EnvCommitTransaction : EnvRollbackTransaction, {}, m_descriptor);
    }

    // What the responder answers itself: transactions and options. False
    // for any other statement.
    bool builtIn(const QString &sql)
    {
        // The patterns for begin and end must match the whole text, so a batch that holds more
        // than the transaction statement is not taken here. The one for SET looks only at the
        // start.
        static const QRegularExpression begin(QStringLiteral("^\\s*begin\\s+tran(saction)?\\s*;?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression end(
            QStringLiteral("^\\s*(if\\s+@@trancount\\s*>\\s*0\\s+)?(commit|rollback)(\\s+tran(saction)?)?\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression set(QStringLiteral("^\\s*set\\s+\\w+"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (begin.match(sql).hasMatch()) {
            transaction("begin");
            pendingDone(DoneFinal, 0);
            return true;
        }
        if (const QRegularExpressionMatch m = end.match(sql); m.hasMatch()) {
            // With the "if @@trancount > 0" guard and nothing open, the statement does nothing, as
            // on a server. Without the guard it goes on to transaction(), which throws 3902 or
            // 3903.
            if (m_trancount > 0 || m.captured(1).isEmpty())
                transaction(m.captured(2).toLower());
            pendingDone(DoneFinal, 0);
            return true;
        }
        if (set.match(sql).hasMatch()) {
            pendingDone(DoneFinal, 0);
            return true;
        }
        return false;
    }

    Flow statement(const QString &sql, const QList<TdsParam> &values, const QStringList &names)
    {
        try {
            // Scripted rules come first, so a test can replace even the answers to transactions
            // and SET.
            if (const std::optional<TdsReply> reply = m_shared.scripted({m_id, sql, values}))
                return scriptedReply(*reply);
            if (builtIn(sql))
                return Flow::Go;
            if (!m_database)
                throw TdsServerError{2812, 16, 1, "The responder has no answer for this statement."};
            for (const TdsSqliteDatabase::Outcome &o : m_database->run(sql, values, names)) {
                // An outcome without a result set is a statement that only changed rows; its count
                // goes into the DONE.
                if (!o.result) {
                    pendingDone(DoneCount, quint64(o.rowsAffected));
                    continue;
                }
                if (const Flow f = sendResult(*o.result, -1); f != Flow::Go)
                    return f;
            }
        } catch (const TdsServerError &e) {
            // A server error ends the statement, not the connection, so the flow stays Go and the
            // caller closes the answer as usual.
            sendError(e);
        }
        return Flow::Go;
    }

    // Ends an answer as the flow of its statement says; false when the
    // connection ends here.
    bool finish(Flow flow)
    {
        if (flow == Flow::Closed)
            return false;
        if (flow == Flow::Cancelled) {
            // Drops the waiting DONE and the unsent tokens. Packets already sent were not marked
            // as last, so the acknowledgement ends that same message.
            m_pending.reset();
            m_tokens.bytes().clear();
            acknowledgeAttention();
            return true;
        }
        return true;
    }

    bool batch(const QString &sql)
    {
        m_shared.record({m_id, TdsRequest::Kind::Batch, sql, {}, {}});
        m_inProc = false;
        m_failed = false;
        const Flow flow = statement(sql, {}, {});
        if (flow != Flow::Go)
            return finish(flow);
        // The database may return no outcome at all, and the client still needs a DONE to end the
        // answer.
        if (!m_pending)
            pendingDone(DoneFinal, 0);
        closePending(false);
        flush(true);
        return true;
    }

    bool rpc(const QList<TdsRpcCall> &calls)
    {
        for (qsizetype i = 0; i < calls.size(); ++i) {
            // One message may carry several calls. All but the last end with the "more" mark, and
            // the whole forms one answer.
            const Flow flow = call(calls[i], i + 1 == calls.size());
            if (flow != Flow::Go)
                return finish(flow);
            if (i + 1 < calls.size())
                flush(false);
        }
        flush(true);
        return true;
    }

    // Works out the statement, its parameter names and where its values begin, logs the call, then
    // runs it or sends an error. firstValue stays 0 only for a procedure not known here, which the
    // checks further down rely on.
    Flow call(const TdsRpcCall &call, bool last)
    {
        const QString name = call.procedure.toLower();
        const QList<TdsParam> &p = call.params;
        // A missing parameter reads as empty text, because QList::value returns a default beyond
        // the end.
        const auto text = [&](qsizetype i) { return p.value(i).value.toString(); };
        QString sql;
        QStringList names;
        qsizetype firstValue = 0;
        std::optional<int> newHandle;
        if (name == "sp_executesql") {
            sql = text(0), names = declaredNames(text(1)), firstValue = 2;
        } else if (name == "sp_prepexec" || name == "sp_prepare") {
            // Parameter 0 is the handle to be returned, 1 the definitions, 2 the statement, and
            // the values follow from 3. In sp_executesql there is no handle, so everything sits
            // one place earlier.
            sql = text(2), names = declaredNames(text(1)), firstValue = 3;
            newHandle = ++m_lastHandle;
            m_prepared.insert(*newHandle, {sql, names});
        } else if (name == "sp_execute") {
            // An unknown handle leaves sql empty, which leads to error 8179 below.
            const auto prepared = m_prepared.constFind(p.value(0).value.toInt());
            if (prepared != m_prepared.constEnd())
                sql = prepared->first, names = prepared->second;
            firstValue = 1;
        } else if (name == "sp_unprepare") {
            m_prepared.remove(p.value(0).value.toInt());
            firstValue = 1;
        } else if (name.startsWith("sp_cursor")) {
            // Cursor calls are refused below; the text is picked out only so that the log shows
            // which statement the client tried. firstValue at the end of the list leaves no
            // values.
            sql = name == "sp_cursoropen" ? text(1) : name == "sp_cursorprepexec" ? text(3) : QString();
            firstValue = p.size();
        } else {
            sql = call.procedure;
        }
        const QList<TdsParam> values = p.mid(firstValue);
        m_shared.record({m_id, TdsRequest::Kind::Rpc, sql, call.procedure, values});

        // Must be set before anything is answered, since it decides which kind of DONE the
        // statements write.
        m_inProc = true;
        m_failed = false;
        Flow flow = Flow::Go;
        if (name.startsWith("sp_cursor")) {
            sendError({16999, 16, 1, QString("The responder runs no server cursors (%1).").arg(call.procedure)});
        } else if (name == "sp_unprepare" || name == "sp_prepare") {
            // nothing runs yet, or any more
        } else if (name == "sp_execute" && sql.isEmpty()) {
            sendError({8179, 16, 1, QString("Could not find prepared statement with handle %1.").arg(p.value(0).value.toInt())});
        } else if (firstValue == 0) {
            sendError({2812, 16, 1, QString("Could not find stored procedure '%1'.").arg(call.procedure)});
        } else {
            flow = statement(sql, values, names);
        }
        if (flow != Flow::Go)
            return flow;
        // Marked "more" in every case, because the return status and DONEPROC still follow.
        closePending(true);
        m_tokens.returnStatus(m_failed ? -6 : 0);
        // The client needs the handle for later sp_execute calls. It goes back under the name of
        // the call's first parameter, even when the statement itself failed.
        if (newHandle)
            m_tokens.returnValue(0, p.value(0).name, {QString(), TdsType::Int}, *newHandle);
        m_inProc = false;
        m_tokens.done(TokenDoneProc, quint16((m_failed ? DoneError : DoneFinal) | (last ? 0 : DoneMore)), 0);
        return Flow::Go;
    }

    bool transactionRequest(const TdsTransactionRequest &request)
    {
        m_shared.record({m_id, TdsRequest::Kind::Transaction, {}, request.kind, {}});
        m_inProc = false;
        try {
            // FreeTDS ends every transaction it commits with a rollback as it
            // turns autocommit back on: with none open, it ends nothing.
            if (request.kind == "begin" || ((request.kind == "commit" || request.kind == "rollback") && m_trancount > 0))
                transaction(request.kind);
            // Runs after the commit or rollback above, so the new transaction gets a descriptor of
            // its own.
            if (request.beginsAnother)
                transaction("begin");
            pendingDone(DoneFinal, 0);
        } catch (const TdsServerError &e) {
            sendError(e);
        }
        closePending(false);
        flush(true);
        return true;
    }

    TdsResponder::Shared &m_shared;
    int m_fd;
    int m_id;
    // Must stay declared before m_tokens, whose initializer reads it: members are initialized in
    // the order of declaration.
    TdsVersion m_version;
    TdsTokens m_tokens{m_version};
    quint32 m_packetSize = 4096;
    quint8 m_packetId = 1;
    bool m_cancelled = false;
    bool m_inProc = false;
    bool m_failed = false;
    // Status and row count of a DONE not yet written; empty when none is waiting.
    std::optional<std::pair<quint16, quint64>> m_pending;
    int m_trancount = 0;
    QByteArray m_descriptor;
    int m_lastHandle = 0;
    // Handles belong to one connection: each session counts from 1 and cannot see another's.
    QMap<int, std::pair<QString, QStringList>> m_prepared;
    std::unique_ptr<TdsSqliteDatabase> m_database;
};

}  // namespace

// Gives the text with numbered parameters, for comparing with or matching a logged statement: "a =
// ? and b = ?" becomes "a = @P1 and b = @P2".
QString tdsStatementText(const QString &codeSql)
{
    const omdata::PositionalSql p = omdata::toPositional(codeSql, omdata::Dialect::SqlServer);
    QString sql;
    int n = 0;
    for (const QChar c : p.sql)
        sql += c == u'?' ? QString("@P%1").arg(++n) : QString(c);
    return sql;
}

TdsResponder::TdsResponder(TdsResponderOptions options)
    : m_options(std::move(options)), m_shared(std::make_unique<Shared>())
{
    m_shared->options = m_options;
    m_listener = boundLocalSocket(SOCK_STREAM, &m_port);
    ::listen(m_listener, 16);
    m_browser = boundLocalSocket(SOCK_DGRAM, &m_browserPort);
    // The thread starts last, since serve() reads the options, both sockets and the port at once.
    m_thread = std::thread([this] { serve(); });
}

// The order matters. Once the serving thread has ended, no session or socket can be added, so both
// lists can be walked without the lock. The sockets are closed only after the sessions are joined,
// as a session could otherwise use a descriptor number that has been given out again.
TdsResponder::~TdsResponder()
{
    m_shared->stop = true;
    m_thread.join();
    for (int fd : m_shared->sockets)  // a session blocked in sending ends too
        ::shutdown(fd, SHUT_RDWR);
    for (std::thread &t : m_shared->sessions)
        t.join();
    for (int fd : m_shared->sockets)
        ::close(fd);
    ::close(m_listener);
    ::close(m_browser);
}

QString TdsResponder::server() const
{
    return QString("127.0.0.1,%1").arg(m_port);
}

QString TdsResponder::connectionString() const
{
    return connectionString(m_options.user, m_options.password, m_options.database);
}

QString TdsResponder::connectionString(const QString &user, const QString &password, const QString &database) const
{
    // All four values go in with one arg() call, so a "%1" inside a password is left as it is and
    // not filled in by a later step.
    return QString("SERVER={%1};User_Name=%2;Password=%3;ApplicationName=;Workstation=TESTPC;DATABASE=%4;MARS=yes;"
                   "LoginTimeout=5;OSAuthent=No;MetaDefCatalog=%4;MetaCurCatalog=%4;MetaDefSchema=dbo;"
                   "MetaCurSchema=dbo;DriverID=MSSQL")
        .arg(server(), user, password, database);
}

void TdsResponder::answer(TdsRule rule)
{
    const std::lock_guard guard(m_shared->lock);
    m_shared->rules << std::move(rule);
}

void TdsResponder::answer(const QString &sqlPart, const TdsReply &reply)
{
    // The lambda captures copies, since the rule lives on after this call. The match ignores case,
    // and an empty sqlPart matches every statement.
    answer([sqlPart, reply](const TdsStatement &s) -> std::optional<TdsReply> {
        if (s.sql.contains(sqlPart, Qt::CaseInsensitive))
            return reply;
        return std::nullopt;
    });
}

void TdsResponder::clearRules()
{
    const std::lock_guard guard(m_shared->lock);
    m_shared->rules.clear();
}

QList<TdsRequest> TdsResponder::requests() const
{
    const std::lock_guard guard(m_shared->lock);
    // Returns a copy, so the caller can go through it while sessions keep logging.
    return m_shared->log;
}

QStringList TdsResponder::statements() const
{
    QStringList out;
    // Logins, attentions and transaction manager requests are left out. A call that carries no
    // statement, such as sp_unprepare, adds an empty string.
    for (const TdsRequest &r : requests())
        if (r.kind == TdsRequest::Kind::Batch || r.kind == TdsRequest::Kind::Rpc)
            out << r.text;
    return out;
}

void TdsResponder::clearRequests()
{
    const std::lock_guard guard(m_shared->lock);
    m_shared->log.clear();
}

// Counts every connection accepted so far, including refused and finished ones; it never goes
// down.
int TdsResponder::connections() const
{
    const std::lock_guard guard(m_shared->lock);
    return m_shared->accepted;
}

void TdsResponder::serve()
{
    const QByteArray browserReply = [this] {
        const QByteArray text = QString("ServerName;127.0.0.1;InstanceName;MSSQLSERVER;IsClustered;No;"
                                        "Version;16.0.1000.6;tcp;%1;;")
                                    .arg(m_port)
                                    .toLatin1();
        // The SQL Server Browser answer: the byte 0x05, the text's length with its low byte first,
        // then the text. A length of 300 would be written as 0x2C, 0x01.
        return QByteArray(1, 0x05) + char(text.size() & 0xFF) + char(text.size() >> 8) + text;
    }();
    while (!m_shared->stop) {
        pollfd p[2] = {{m_listener, POLLIN, 0}, {m_browser, POLLIN, 0}};
        // The timeout makes the loop look at the stop flag about ten times a second; without it
        // the destructor would wait for the next client.
        if (::poll(p, 2, 100) <= 0)
            continue;
        // Every datagram gets the same answer, whatever it asks, since there is only one instance
        // to report.
        if (p[1].revents & POLLIN) {
            char request[64];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            if (::recvfrom(m_browser, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&from), &len) > 0)
                ::sendto(m_browser, browserReply.constData(), size_t(browserReply.size()), 0,
                         reinterpret_cast<sockaddr *>(&from), len);
        }
        if (!(p[0].revents & POLLIN))
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // The lock covers the count and both lists. A new session that wants to log something
        // waits until it is released.
        const std::lock_guard guard(m_shared->lock);
        const int id = ++m_shared->accepted;
        m_shared->sockets.push_back(client);
        // Finished sessions and their sockets stay in the lists until the destructor joins and
        // closes them, so the descriptors add up over a long test.
        m_shared->sessions.emplace_back([shared = m_shared.get(), client, id] { Session(*shared, client, id).run(); });
    }
}

}  // namespace omtest
