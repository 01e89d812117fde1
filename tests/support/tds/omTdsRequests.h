#pragma once
// The messages a TDS 7.x client sends, read from their payloads: LOGIN7, SQL
// batches, RPC calls with their typed parameters, transaction manager
// requests. A malformed message throws std::runtime_error.
#include "tests/support/tds/omTdsTokens.h"
#include "tests/support/tds/omTdsValues.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace omtest {

enum TdsPacketType : quint8 {
    PacketBatch = 0x01,
    PacketRpc = 0x03,
    PacketReply = 0x04,
    PacketAttention = 0x06,
    PacketTransaction = 0x0E,
    PacketLogin7 = 0x10,
    PacketSspi = 0x11,
    PacketPrelogin = 0x12,
};

struct TdsLogin7 {
    TdsVersion version;
    quint32 packetSize = 4096;
    QString host, user, password, application, server, database;
    bool integrated = false;  // Windows authentication (SSPI), not taken here
};
TdsLogin7 readLogin7(const QByteArray &payload);

QString readBatch(const QByteArray &payload, TdsVersion version);

struct TdsRpcCall {
    QString procedure;  // by name, or the name of its number ("sp_prepexec")
    QList<TdsParam> params;
};
QList<TdsRpcCall> readRpc(const QByteArray &payload, TdsVersion version);

// A transaction manager request: "begin", "commit", "rollback" (with
// beginsAnother when a new transaction follows at once), or another kind.
struct TdsTransactionRequest {
    QString kind;
    bool beginsAnother = false;
};
TdsTransactionRequest readTransactionRequest(const QByteArray &payload, TdsVersion version);

}  // namespace omtest
