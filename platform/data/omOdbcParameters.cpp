/*
 * Binds a list of variants by position to the parameters of an ODBC statement. Each value becomes
 * a C type, an SQL type and a byte buffer, which the object keeps beside its length indicator,
 * because SQLBindParameter stores only their addresses and the driver reads them when the
 * statement is executed. The object must therefore outlive the execution, and the statement must
 * still be allocated when the destructor drops the bindings.
 */
#include "platform/data/omOdbcParameters.h"

#include "platform/data/omDatabaseError.h"
#include "platform/data/omOdbcHandle.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <sql.h>
#include <sqlext.h>

#include <type_traits>

Q_LOGGING_CATEGORY(lcOdbcParameters, "om.data.parameters")

namespace omdata {

namespace {

static_assert(std::is_same_v<SQLLEN, long>, "an indicator is kept as the SQLLEN it is");

constexpr SQLULEN kLongestVarying = 4000;  // characters of an nvarchar; longer texts go as nvarchar(max)

struct Binding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;
};

template <class T>
QByteArray bytesOf(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// How a value of the type is bound, and its bytes (none for a NULL).
Binding bindingOf(const QVariant &v, QByteArray &data)
{
    // A NULL still gets the types of its variant and only leaves data empty; an invalid variant
    // falls to the default case, a NULL text of size 1.
    const bool null = v.isNull();
    switch (v.typeId()) {
    case QMetaType::Bool:
        if (!null)
            data = bytesOf(static_cast<unsigned char>(v.toBool() ? 1 : 0));
        return {SQL_C_BIT, SQL_BIT, 1, 0};
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        if (!null)
            data = bytesOf(SQLINTEGER(v.toInt()));
        return {SQL_C_SLONG, SQL_INTEGER, 10, 0};
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // An unsigned int takes this wider case because 4294967295 does not fit a signed 32-bit
        // integer.
        if (!null)
            data = bytesOf(SQLBIGINT(v.toLongLong()));
        return {SQL_C_SBIGINT, SQL_BIGINT, 19, 0};
    case QMetaType::Double:
    case QMetaType::Float:
        if (!null)
            data = bytesOf(SQLDOUBLE(v.toDouble()));
        return {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0};
    case QMetaType::QDate:
        if (!null) {
            const QDate d = v.toDate();
            data = bytesOf(SQL_DATE_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())});
        }
        return {SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0};
    case QMetaType::QTime:
        if (!null) {
            const QTime t = v.toTime();
            data = bytesOf(
                SQL_TIME_STRUCT{SQLUSMALLINT(t.hour()), SQLUSMALLINT(t.minute()), SQLUSMALLINT(t.second())});
        }
        return {SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8, 0};
    case QMetaType::QDateTime:
        if (!null) {
            const QDateTime t = v.toDateTime();
            const QDate d = t.date();
            const QTime c = t.time();
            // The fraction counts nanoseconds, so 123 ms become 123000000; 23 and 3 below are the
            // length of "yyyy-MM-dd HH:mm:ss.zzz" and its decimals.
            data = bytesOf(SQL_TIMESTAMP_STRUCT{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day()),
                                                SQLUSMALLINT(c.hour()), SQLUSMALLINT(c.minute()),
                                                SQLUSMALLINT(c.second()), SQLUINTEGER(c.msec()) * 1000000});
        }
        return {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3};
    case QMetaType::QByteArray: {
        data = v.toByteArray();
        // An empty array is described as one byte wide, while its indicator still gives length 0.
        const SQLULEN size = std::max<SQLULEN>(SQLULEN(data.size()), 1);
        return {SQL_C_BINARY, SQLSMALLINT(size > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY), size, 0};
    }
    default: {
        const QString text = v.toString();
        // The buffer is measured in bytes and the column size in UTF-16 units: "abc" gives 6 bytes
        // and size 3.
        if (!null)
            data = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
        const SQLULEN size = std::max<SQLULEN>(SQLULEN(text.size()), 1);
        return {SQL_C_WCHAR, SQLSMALLINT(size > kLongestVarying ? SQL_WLONGVARCHAR : SQL_WVARCHAR), size, 0};
    }
    }
}

}  // namespace

OdbcParameters::~OdbcParameters()
{
    // Null when no handle was ever accepted; a failure is only logged, since a destructor must not
    // throw.
    if (m_statement && !SQL_SUCCEEDED(SQLFreeStmt(m_statement, SQL_RESET_PARAMS)))
        qCWarning(lcOdbcParameters).noquote()
            << "Dropping a statement's parameters:" << odbcDiagnostics(SQL_HANDLE_STMT, m_statement);
}

void OdbcParameters::bind(const QVariant &statementHandle, const QVariantList &values)
{
    // Kept before the first binding, so the destructor also drops those made before a later value
    // fails.
    m_statement = odbcHandle(statementHandle);
    m_values.assign(size_t(values.size()), {});  // no more growth: the driver keeps their addresses
    for (qsizetype i = 0; i < values.size(); ++i) {
        Value &value = m_values[size_t(i)];
        const Binding b = bindingOf(values[i], value.data);
        // Taken before the filler byte below, so an empty text goes with length 0 and not as one
        // zero byte; the indicator alone tells a NULL from an empty value.
        value.indicator = values[i].isNull() ? SQL_NULL_DATA : SQLLEN(value.data.size());
        if (value.data.isEmpty())
            value.data = QByteArray(1, '\0');  // a buffer, though none is read
        const SQLRETURN r = SQLBindParameter(m_statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, b.cType, b.sqlType,
                                             b.columnSize, b.digits, value.data.data(), SQLLEN(value.data.size()),
                                             &value.indicator);
        if (!SQL_SUCCEEDED(r)) {
            const QString message = odbcDiagnostics(SQL_HANDLE_STMT, m_statement);
            throw DatabaseError(message.isEmpty() ? QStringLiteral("Binding the statement's values failed") : message);
        }
    }
}

}  // namespace omdata
