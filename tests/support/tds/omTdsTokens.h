#pragma once
// The token stream of a TDS 7.x server's answers, written for the TDS version
// the client logged in with: login acknowledgement, environment changes,
// errors and messages, column descriptions, rows, DONE tokens, return values.
#include "tests/support/tds/omTdsValues.h"

#include <QByteArray>

namespace omtest {

// A TDS version as LOGIN7 gives it: 0x71000001 for 7.1 ... 0x74000004 for 7.4.
struct TdsVersion {
    quint32 value = 0x74000004;
    int minor() const { return int(value >> 24) & 0x0F; }  // 0 for 7.0 ... 4 for 7.4
    bool atLeast(int minorVersion) const { return minor() >= minorVersion; }
};

enum TdsDoneStatus : quint16 {
    DoneFinal = 0x00,
    DoneMore = 0x01,
    DoneError = 0x02,
    DoneCount = 0x10,
    DoneAttention = 0x20,
};

enum TdsDoneToken : quint8 { TokenDone = 0xFD, TokenDoneProc = 0xFE, TokenDoneInProc = 0xFF };

enum TdsEnvChange : quint8 {
    EnvDatabase = 1,
    EnvLanguage = 2,
    EnvPacketSize = 4,
    EnvCollation = 7,
    EnvBeginTransaction = 8,
    EnvCommitTransaction = 9,
    EnvRollbackTransaction = 10,
};

class TdsTokens {
public:
    explicit TdsTokens(TdsVersion version) : m_version(version) {}

    QByteArray &bytes() { return m_out; }

    void envChange(TdsEnvChange type, const QString &now, const QString &before);
    void envChangeBytes(TdsEnvChange type, const QByteArray &now, const QByteArray &before);
    void loginAck();
    void message(const TdsServerError &e);  // ERROR from severity 11, else INFO
    void done(TdsDoneToken token, quint16 status, quint64 rows);
    void columns(const QList<TdsColumn> &columns);
    void row(const QList<TdsColumn> &columns, const QVariantList &values);
    void returnStatus(qint32 status);
    void returnValue(quint16 ordinal, const QString &name, const TdsColumn &type, const QVariant &value);

    // The column as it goes to this client: datetime2 and date as text
    // before TDS 7.3, the (max) types as text, ntext and image before 7.2.
    TdsColumn onWire(const TdsColumn &column) const;
    bool changedOnWire(TdsType type) const;

    // The answer to a client's PRELOGIN: version 16.0, no encryption.
    static QByteArray preloginReply();

private:
    void typeInfo(const TdsColumn &column);
    void value(const TdsColumn &column, const QVariant &v);
    // A text after its length (two bytes, or the parts of a (max) value),
    // in UTF-16 or in code page 1252, at most `most` characters of it.
    void text(const QVariant &v, bool wide, bool inParts, qsizetype most);
    void bVarChar(const QString &s);   // length in characters (1 byte), UTF-16
    void usVarChar(const QString &s);  // length in characters (2 bytes), UTF-16
    void u8(quint8 v) { m_out += char(v); }
    void u16(quint16 v);
    void u32(quint32 v);
    void u64(quint64 v);

    TdsVersion m_version;
    QByteArray m_out;
};

}  // namespace omtest
