#pragma once
// What the TDS responder sends and receives, independent of the wire: the
// column types SQL Server answers with, result sets, server errors, the
// replies a test scripts and the requests the responder logs.
//
// Date-times are wall-clock values: the date and time fields are sent as a
// QDateTime holds them, whatever its time spec, and those that arrive are
// given as QDateTimes in UTC that hold the date and time fields as sent.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

namespace omtest {

enum class TdsType {
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Bit,
    Real,
    Float,
    Money,
    Decimal,      // decimal(precision, scale); a value is a number or its text
    VarChar,      // varchar(length): the text in code page 1252, as SQL_Latin1_General_CP1 keeps it
    NVarChar,     // nvarchar(length)
    VarCharMax,   // varchar(max)
    NVarCharMax,  // nvarchar(max)
    Text,         // text, code page 1252
    NText,        // ntext
    DateTime,     // datetime: 1/300 s
    DateTime2,    // datetime2(7): to a clock before TDS 7.3 it goes as its text, as SQL Server sends it
    Date,         // date: likewise
    VarBinary,    // varbinary(max)
};

struct TdsColumn {
    QString name;
    TdsType type = TdsType::Int;
    int length = 50;  // characters of a (n)varchar
    int precision = 18;
    int scale = 0;
};

struct TdsResult {
    QList<TdsColumn> columns;
    QList<QVariantList> rows;  // a null QVariant is NULL
};

struct TdsServerError {
    int number = 50000;
    int severity = 16;  // 11 and above are errors, 10 and below messages
    int state = 1;
    QString message;
};

// A scripted answer to one statement.
struct TdsReply {
    QList<TdsResult> results;
    qint64 rowsAffected = -1;             // for a statement without results: the DONE count
    std::optional<TdsServerError> error;  // sent after the results
    std::chrono::milliseconds delay{0};   // waited before answering; an attention ends the wait
    int closeAfterRows = -1;              // the connection is closed after this many rows of the first result
};

// The replies most rules give: one result set; one server error.
TdsReply tdsRows(const TdsResult &result);
TdsReply tdsFailure(int number, const QString &message);

// One value of an RPC call as it arrived.
struct TdsParam {
    QString name;      // as sent, "@P1"; empty when unnamed
    QString typeName;  // the wire type, "int", "nvarchar(4000)", "datetime2(7)", "ntext", ...
    bool output = false;
    QVariant value;
};

// One request in the responder's log, in the order the connections sent them.
struct TdsRequest {
    enum class Kind { Login, Batch, Rpc, Transaction, Attention };
    int connection = 0;  // 1 for the first connection accepted, and so on
    Kind kind = Kind::Batch;
    QString text;       // a batch's SQL, an RPC's statement (of sp_executesql, sp_prepexec, sp_prepare,
                        // sp_cursoropen, or of the prepared handle sp_execute runs), a login's user and database
    QString procedure;  // an RPC's procedure, "sp_prepexec"; a transaction request's "begin", "commit", "rollback"
    QList<TdsParam> params;  // an RPC's values after the statement and its parameter list
};

// A statement about to be answered: the rules of a test look at it.
struct TdsStatement {
    int connection = 0;
    QString sql;
    QList<TdsParam> params;
};
using TdsRule = std::function<std::optional<TdsReply>(const TdsStatement &)>;

// The texts of the type names SQL Server writes ("nvarchar(50)", "decimal(18,2)").
QString tdsTypeName(const TdsColumn &column);

// Text in code page 1252, the code page of SQL_Latin1_General_CP1 varchar
// columns: a character it lacks becomes "?", as on the server.
QByteArray toCodePage1252(QStringView text);
char codePage1252Byte(char16_t character);
QString fromCodePage1252(QByteArrayView bytes);

}  // namespace omtest
