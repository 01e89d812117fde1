#include "platform/data/omOdbcFetch.h"

#include "platform/data/omDatabaseError.h"
#include "platform/data/omOdbcHandle.h"
#include "platform/data/omRowCache.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QStringList>

#include <cstring>
#include <limits>
#include <sql.h>
#include <sqlext.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

Q_LOGGING_CATEGORY(lcDataFetch, "om.data.fetch")

namespace omdata {

namespace {

using Kind = RowCache::Kind;

constexpr SQLULEN kBlockRows = 256;          // rows per fetch where blocks are possible
constexpr SQLULEN kLongestSizedText = 1000;  // characters; a text column up to this size is bound whole
constexpr SQLULEN kLongTextPart = 1000;      // characters of a longer text bound; the rest is read in parts
constexpr SQLSMALLINT kSqlServerTime = -154;
constexpr SQLLEN kDateTimeTextRoom = 32;  // bytes: "yyyy-MM-dd HH:mm:ss.zzz" and its end with room to spare

void check(SQLRETURN r, SQLHSTMT stmt, const char *what)
{
    if (SQL_SUCCEEDED(r))
        return;
    const QString message = odbcDiagnostics(SQL_HANDLE_STMT, stmt);
    throw DatabaseError(message.isEmpty() ? QStringLiteral("Reading the rows failed (%1)").arg(QLatin1String(what))
                                          : message);
}

// The cache's kind for a column of the given SQL type, with the values Qt's
// ODBC driver gives for it.
Kind kindOf(SQLSMALLINT sqlType, bool isSigned)
{
    switch (sqlType) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return Kind::Double;
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIT: return isSigned ? Kind::Int : Kind::UInt;
    case SQL_TINYINT: return Kind::UInt;
    case SQL_BIGINT: return isSigned ? Kind::LongLong : Kind::ULongLong;
    case SQL_DATE:
    case SQL_TYPE_DATE: return Kind::Date;
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case kSqlServerTime: return Kind::Time;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return Kind::DateTime;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_GUID: return Kind::Text;
    default: return Kind::Bytes;
    }
}

// The C type asked for and the bytes of one fixed-size value.
std::pair<SQLSMALLINT, SQLLEN> cTypeOf(Kind kind, bool wideText)
{
    switch (kind) {
    case Kind::Int: return {SQL_C_SLONG, SQLLEN(sizeof(SQLINTEGER))};
    case Kind::UInt: return {SQL_C_ULONG, SQLLEN(sizeof(SQLUINTEGER))};
    case Kind::LongLong: return {SQL_C_SBIGINT, SQLLEN(sizeof(SQLBIGINT))};
    case Kind::ULongLong: return {SQL_C_UBIGINT, SQLLEN(sizeof(SQLUBIGINT))};
    case Kind::Double: return {SQL_C_DOUBLE, SQLLEN(sizeof(SQLDOUBLE))};
    case Kind::Date: return {SQL_C_DATE, SQLLEN(sizeof(SQL_DATE_STRUCT))};
    case Kind::Time: return {SQL_C_TIME, SQLLEN(sizeof(SQL_TIME_STRUCT))};
    case Kind::DateTime: return {SQL_C_TIMESTAMP, SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT))};
    case Kind::Text: return {SQLSMALLINT(wideText ? SQL_C_WCHAR : SQL_C_CHAR), 0};
    case Kind::Bytes: break;
    }
    return {SQL_C_BINARY, 0};
}

// Widens ASCII bytes to UTF-16 in out, sixteen at a time where it can;
// false, with out unfinished, when a byte is not ASCII.
bool widenAscii(const char *data, qsizetype bytes, char16_t *out)
{
    const auto *u = reinterpret_cast<const uchar *>(data);
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; bytes - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        if (_mm_movemask_epi8(chunk) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#endif
    uchar high = 0;
    for (qsizetype j = i; j < bytes; ++j)
        high |= u[j];
    if (high >= 0x80)
        return false;
    for (; i < bytes; ++i)
        out[i] = u[i];
    return true;
}

// Stores a text of the given bytes as the cell's, in the cache's text store:
// wide text as it is, 8-bit text as UTF-8 (ASCII widened in place, other
// text as QString reads it).
void storeText(RowCache &cache, int row, int column, const char *data, qsizetype bytes, bool wide)
{
    if (wide) {
        const qsizetype length = bytes / qsizetype(sizeof(char16_t));
        std::memcpy(cache.textRoom(length), data, size_t(length) * sizeof(char16_t));
        cache.storeText(row, column, length);
        return;
    }
    if (widenAscii(data, bytes, cache.textRoom(bytes))) {
        cache.storeText(row, column, bytes);
        return;
    }
    const QString text = QString::fromUtf8(data, bytes);
    std::memcpy(cache.textRoom(text.size()), text.constData(), size_t(text.size()) * sizeof(char16_t));
    cache.storeText(row, column, text.size());
}

template <class T>
T fixedValue(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// A date-time's text in the form the database writes, "yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss.zzz" with a valid date and
// time, taken apart as the driver's conversion does; false for any other
// text, which the driver converts. "yyyy-MM-dd HH:mm", as a hand-edited row
// may hold, is taken apart here too: the driver gives it the seconds of
// whatever its buffer held before.
bool usualDateTimeText(const char *text, SQLLEN length, QDate &date, QTime &time)
{
    const auto number = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    if (length != 10 && length != 16 && length != 19 && length != 23)
        return false;
    if (text[4] != '-' || text[7] != '-')
        return false;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return false;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (length > 10) {
        if (text[10] != ' ' || text[13] != ':')
            return false;
        hour = number(11, 2), minute = number(14, 2);
        if (length > 16 && (text[16] != ':' || (second = number(17, 2)) < 0))
            return false;
        if (length == 23 && (text[19] != '.' || (msec = number(20, 3)) < 0))
            return false;
        if (!QTime::isValid(hour, minute, second, msec))
            return false;
    }
    date = QDate(year, month, day);
    time = QTime(hour, minute, second, msec);
    return true;
}

struct ColumnPlan {
    Kind kind = Kind::Bytes;
    SQLULEN size = 0;  // the column's size as the driver describes it
    SQLSMALLINT cType = SQL_C_BINARY;
    bool bound = false;
    bool dateTimeText = false;       // a date-time bound as its text
    SQLLEN width = 0;                // bytes of one value in the bound buffer
    std::vector<char> buffer;        // a block of bound values
    std::vector<SQLLEN> indicators;  // their lengths or SQL_NULL_DATA
};

// Which columns are bound and how: fixed-size values always; texts of a
// known short size whole, longer texts by a first part when the driver can
// read a bound value again; binaries and the other texts in parts. A driver
// that reads unbound columns only after the last bound one has every column
// after the first unbound one read in parts.
std::vector<ColumnPlan> planColumns(SQLHSTMT stmt, SQLSMALLINT count, const OdbcDriverTraits &driver)
{
    std::vector<ColumnPlan> plan(static_cast<size_t>(count));
    bool unboundSeen = false;
    for (SQLUSMALLINT c = 0; c < SQLUSMALLINT(count); ++c) {
        SQLSMALLINT sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(stmt, c + 1, nullptr, 0, nullptr, &sqlType, &size, &digits, &nullable), stmt, "describe");
        SQLLEN unsignedFlag = SQL_FALSE;
        check(SQLColAttribute(stmt, c + 1, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &unsignedFlag), stmt, "describe");
        ColumnPlan &p = plan[c];
        p.kind = kindOf(sqlType, unsignedFlag == SQL_FALSE);
        p.size = size;
        std::tie(p.cType, p.width) = cTypeOf(p.kind, driver.wideText);
        if (p.kind == Kind::DateTime && driver.dateTimesAsText && driver.getDataBound) {
            p.dateTimeText = true;
            p.cType = SQL_C_CHAR;
            p.width = kDateTimeTextRoom;
        }
        const bool sized = size > 0 && size <= kLongestSizedText;
        if (p.kind == Kind::Text && (sized || driver.getDataBound)) {
            const SQLULEN characters = sized ? size : kLongTextPart;
            p.width = driver.wideText ? SQLLEN((characters * 2 + 1) * sizeof(char16_t)) : SQLLEN(characters * 4 + 1);
        }
        p.bound = p.width > 0 && (driver.getDataAnyColumn || !unboundSeen);
        unboundSeen = unboundSeen || !p.bound;
    }
    return plan;
}

// Gives the statement back as Qt left it: no bindings, one row per fetch.
class StatementRestore {
public:
    explicit StatementRestore(SQLHSTMT stmt) : m_stmt(stmt) {}
    ~StatementRestore()
    {
        const SQLRETURN results[] = {
            SQLFreeStmt(m_stmt, SQL_UNBIND),
            SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0),
            SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0),
            SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0),
        };
        for (SQLRETURN r : results)
            if (!SQL_SUCCEEDED(r))
                qCWarning(lcDataFetch).noquote()
                    << "Restoring the statement after reading its rows:" << odbcDiagnostics(SQL_HANDLE_STMT, m_stmt);
    }
    StatementRestore(const StatementRestore &) = delete;
    StatementRestore &operator=(const StatementRestore &) = delete;

private:
    SQLHSTMT m_stmt;
};

class RowReader {
public:
    RowReader(SQLHSTMT stmt, const OdbcDriverTraits &driver, std::vector<ColumnPlan> &plan, RowCache &cache)
        : m_stmt(stmt), m_wide(driver.wideText), m_reread(driver.getDataBound), m_plan(plan), m_cache(cache)
    {}

    // Stores row i of the fetched block as the cache's next row.
    void read(SQLULEN i)
    {
        const int row = m_cache.appendRow();
        for (size_t c = 0; c < m_plan.size(); ++c) {
            ColumnPlan &p = m_plan[c];
            if (!p.bound) {
                readUnbound(row, int(c), p);
                continue;
            }
            const SQLLEN length = p.indicators[i];
            if (length == SQL_NULL_DATA)
                continue;
            const char *data = p.buffer.data() + i * SQLULEN(p.width);
            if (p.dateTimeText) {
                QDate date;
                QTime time;
                if (length <= p.width - 1 && usualDateTimeText(data, length, date, time))
                    m_cache.storeDateTime(row, int(c), date, time);
                else
                    readUnbound(row, int(c), p);
            } else if (!isCutShort(p, length)) {
                store(row, int(c), p, data, length);
            } else if (m_reread) {
                readUnbound(row, int(c), p);
            } else {
                throw DatabaseError(
                    QStringLiteral("A text in column %1 is longer than the column's size of %2 characters, "
                                   "and the database driver cannot read it whole")
                        .arg(c + 1)
                        .arg(p.size));
            }
        }
    }

private:
    bool isCutShort(const ColumnPlan &p, SQLLEN length) const
    {
        const SQLLEN terminator = m_wide ? SQLLEN(sizeof(char16_t)) : 1;
        return p.kind == Kind::Text && (length == SQL_NO_TOTAL || length > p.width - terminator);
    }

    void store(int row, int column, const ColumnPlan &p, const char *data, SQLLEN length)
    {
        switch (p.kind) {
        case Kind::Int: m_cache.store(row, column, int(fixedValue<SQLINTEGER>(data))); break;
        case Kind::UInt: m_cache.store(row, column, uint(fixedValue<SQLUINTEGER>(data))); break;
        case Kind::LongLong: m_cache.store(row, column, qlonglong(fixedValue<SQLBIGINT>(data))); break;
        case Kind::ULongLong: m_cache.store(row, column, qulonglong(fixedValue<SQLUBIGINT>(data))); break;
        case Kind::Double: m_cache.store(row, column, double(fixedValue<SQLDOUBLE>(data))); break;
        case Kind::Date: {
            const auto d = fixedValue<SQL_DATE_STRUCT>(data);
            m_cache.store(row, column, QDate(d.year, d.month, d.day));
            break;
        }
        case Kind::Time: {
            const auto t = fixedValue<SQL_TIME_STRUCT>(data);
            m_cache.store(row, column, QTime(t.hour, t.minute, t.second));
            break;
        }
        case Kind::DateTime: {
            const auto t = fixedValue<SQL_TIMESTAMP_STRUCT>(data);
            m_cache.storeDateTime(row, column, QDate(t.year, t.month, t.day),
                                  QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
            break;
        }
        case Kind::Text: storeText(m_cache, row, column, data, length, m_wide); break;
        case Kind::Bytes: m_cache.store(row, column, QByteArray(data, length)); break;
        }
    }

    // A value read with SQLGetData: fixed-size ones at once, texts and
    // binaries in parts until the driver has given all of it.
    void readUnbound(int row, int column, ColumnPlan &p)
    {
        const SQLUSMALLINT number = SQLUSMALLINT(column + 1);
        SQLLEN length = 0;
        if (p.kind != Kind::Text && p.kind != Kind::Bytes) {
            alignas(16) char value[32];
            const auto [cType, width] = cTypeOf(p.kind, m_wide);  // a date-time bound as text is read typed here
            check(SQLGetData(m_stmt, number, cType, value, width, &length), m_stmt, "read");
            if (length != SQL_NULL_DATA)
                store(row, column, p, value, length);
            return;
        }
        const SQLLEN terminator = p.kind == Kind::Bytes ? 0 : m_wide ? SQLLEN(sizeof(char16_t)) : 1;
        char first[4096];
        SQLRETURN r = SQLGetData(m_stmt, number, p.cType, first, sizeof first, &length);
        if (r == SQL_NO_DATA)
            return;
        check(r, m_stmt, "read");
        if (length == SQL_NULL_DATA)
            return;
        const SQLLEN room = SQLLEN(sizeof first) - terminator;
        if (r == SQL_SUCCESS || (length != SQL_NO_TOTAL && length <= room)) {
            store(row, column, p, first, std::min(length, room));
            return;
        }
        // Longer than the first part: the driver tells how much is left
        // before each call (or that it cannot tell), and the rest comes
        // straight into a buffer of that size.
        QByteArray whole(first, room);
        SQLLEN left = length == SQL_NO_TOTAL ? SQL_NO_TOTAL : length - room;
        for (;;) {
            const SQLLEN ask = left == SQL_NO_TOTAL ? SQLLEN(64 * 1024) : std::max<SQLLEN>(left, 1);
            const qsizetype have = whole.size();
            whole.resize(have + qsizetype(ask + terminator));
            r = SQLGetData(m_stmt, number, p.cType, whole.data() + have, ask + terminator, &length);
            if (r == SQL_NO_DATA) {
                whole.resize(have);
                break;
            }
            check(r, m_stmt, "read");
            if (r == SQL_SUCCESS || (length != SQL_NO_TOTAL && length <= ask)) {
                whole.resize(have + qsizetype(std::clamp<SQLLEN>(length, 0, ask)));
                break;
            }
            whole.resize(have + qsizetype(ask));
            left = length == SQL_NO_TOTAL ? SQL_NO_TOTAL : length - ask;
        }
        if (p.kind == Kind::Bytes)
            m_cache.store(row, column, whole);
        else
            storeText(m_cache, row, column, whole.constData(), whole.size(), m_wide);
    }

    SQLHSTMT m_stmt;
    bool m_wide;
    bool m_reread;  // a text longer than its buffer is read again
    std::vector<ColumnPlan> &m_plan;
    RowCache &m_cache;
};

bool listsWideTypes(SQLHDBC dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
        qCWarning(lcDataFetch).noquote() << "Asking the driver for its types:" << odbcDiagnostics(SQL_HANDLE_DBC, dbc);
        return false;
    }
    bool wide = false;
    const SQLRETURN asked = SQLGetTypeInfo(stmt, SQL_ALL_TYPES);
    if (SQL_SUCCEEDED(asked)) {
        while (!wide && SQL_SUCCEEDED(SQLFetch(stmt))) {
            SQLSMALLINT type = 0;
            SQLLEN length = 0;
            if (SQL_SUCCEEDED(SQLGetData(stmt, 2, SQL_C_SSHORT, &type, 0, &length)) && length != SQL_NULL_DATA)
                wide = type == SQL_WCHAR || type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
        }
    } else {
        // FreeTDS under unixODBC answers SQL_INVALID_HANDLE without a word
        // (its catalogue call reaches the driver manager's entry point with
        // its own handle); texts are then read as UTF-8, which it converts.
        const QString why = odbcDiagnostics(SQL_HANDLE_STMT, stmt);
        qCInfo(lcDataFetch).noquote() << "The driver does not list its types; texts are read as UTF-8:"
                                      << (why.isEmpty() ? QStringLiteral("return code %1").arg(asked) : why);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return wide;
}

SQLUINTEGER infoValue(SQLHDBC dbc, SQLUSMALLINT item)
{
    SQLUINTEGER value = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, item, &value, sizeof value, nullptr))) {
        qCWarning(lcDataFetch).noquote() << "Asking the driver for information" << item << ":"
                                         << odbcDiagnostics(SQL_HANDLE_DBC, dbc);
        return 0;
    }
    return value;
}

// The rows of the result as far as the driver knows them before they are
// read (a driver that holds the whole result tells; others answer nothing),
// so the cache is made its size at once. Only room depends on it.
int expectedRows(SQLHSTMT stmt)
{
    constexpr SQLLEN kMostReserved = 10'000'000;
    SQLLEN rows = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_CURSOR_ROW_COUNT, &rows, 0, nullptr)))
        return 0;
    return int(std::clamp<SQLLEN>(rows, 0, kMostReserved));
}

}  // namespace

OdbcDriverTraits askOdbcDriver(const QVariant &connectionHandle)
{
    const SQLHDBC dbc = odbcHandle(connectionHandle);
    const SQLUINTEGER getData = infoValue(dbc, SQL_GETDATA_EXTENSIONS);
    OdbcDriverTraits traits;
    traits.wideText = listsWideTypes(dbc);
    traits.getDataAnyColumn = getData & SQL_GD_ANY_COLUMN;
    traits.getDataBound = getData & SQL_GD_BOUND;
    return traits;
}

void fetchOdbcRows(const QVariant &statementHandle, const OdbcDriverTraits &driver, RowCache &cache)
{
    const SQLHSTMT stmt = odbcHandle(statementHandle);
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(stmt, &count), stmt, "columns");
    std::vector<ColumnPlan> plan = planColumns(stmt, count, driver);
    std::vector<Kind> kinds;
    for (const ColumnPlan &p : plan)
        kinds.push_back(p.kind);
    cache.reset(kinds);
    cache.reserve(expectedRows(stmt));

    // Rows come in blocks when every value comes bound and none is read a
    // second time: a value read with SQLGetData belongs to the row the cursor
    // is on, the last of the block.
    const bool readsAgain = std::any_of(plan.begin(), plan.end(), [&](const ColumnPlan &p) {
        return !p.bound || p.dateTimeText || (p.kind == Kind::Text && driver.getDataBound);
    });
    SQLULEN blockRows = readsAgain ? 1 : kBlockRows;
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status;
    const StatementRestore restore(stmt);
    if (blockRows > 1) {
        SQLULEN granted = 1;
        if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0)) ||
            !SQL_SUCCEEDED(SQLGetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr)))
            granted = 1;
        blockRows = std::clamp<SQLULEN>(granted, 1, kBlockRows);
    }
    status.resize(blockRows);
    check(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), stmt, "prepare");
    check(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0), stmt, "prepare");
    for (size_t c = 0; c < plan.size(); ++c) {
        ColumnPlan &p = plan[c];
        if (!p.bound)
            continue;
        p.buffer.resize(size_t(p.width) * blockRows);
        p.indicators.resize(blockRows);
        check(SQLBindCol(stmt, SQLUSMALLINT(c + 1), p.cType, p.buffer.data(), p.width, p.indicators.data()), stmt,
              "bind");
    }

    // Only a count the driver wrote is trusted. A fetch that succeeds without
    // one has fetched one row (FreeTDS fetches a row a call when the
    // connection is in ODBC 2, and leaves the count alone); should the driver
    // have filled the second row of the block all the same, how many rows it
    // fetched is unknown, and the read fails rather than guess.
    constexpr SQLLEN untouched = std::numeric_limits<SQLLEN>::min();
    ColumnPlan *secondRowProbe = nullptr;
    if (blockRows > 1)
        for (ColumnPlan &p : plan)
            if (p.bound && !secondRowProbe)
                secondRowProbe = &p;
    RowReader reader(stmt, driver, plan, cache);
    for (;;) {
        fetched = 0;
        if (secondRowProbe)
            secondRowProbe->indicators[1] = untouched;
        std::fill(status.begin(), status.end(), SQLUSMALLINT(SQL_ROW_SUCCESS));
        const SQLRETURN r = SQLFetch(stmt);
        if (r == SQL_NO_DATA)
            break;
        check(r, stmt, "fetch");
        if (fetched == 0) {
            if (secondRowProbe && secondRowProbe->indicators[1] != untouched)
                throw DatabaseError(QStringLiteral("The database driver fetched a block of rows without saying how "
                                                   "many; the rows were not read"));
            fetched = 1;
        }
        for (SQLULEN i = 0; i < fetched && i < blockRows; ++i) {
            if (status[i] == SQL_ROW_NOROW)
                continue;
            if (status[i] == SQL_ROW_ERROR)
                check(SQL_ERROR, stmt, "fetch");
            reader.read(i);
        }
    }
    cache.squeeze();
}

}  // namespace omdata
