/*
 * Runs a client's SQL on an SQLite file and gives back results typed as SQL Server would type
 * them. Each batch is rewritten for SQLite, then prepared, bound and stepped one statement at a
 * time on a single connection. The rows of a statement are gathered first, because a column with
 * no known declared type is typed from its values; only then are the stored values converted to
 * the column types. Failures at any step are thrown as TdsServerError, and the transaction calls
 * act on the same connection as the statements.
 */
#include "tests/support/tds/omTdsSqlite.h"

#include "platform/data/omSqlDialect.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace omtest {

namespace {

// Reads the connection's latest error, so it must be called before another SQLite call on that
// connection replaces it. Severity 16 makes TdsTokens::message send it as an error rather than as
// information.
TdsServerError sqliteError(sqlite3 *db)
{
    return TdsServerError{50000, 16, 1, QStringLiteral("SQLite: ") + QString::fromUtf8(sqlite3_errmsg(db))};
}

// The dialect rewrite comes first and the identity functions are replaced in its output, so
// "select @@IDENTITY" ends as "select last_insert_rowid()". The value belongs to the connection,
// which is why the insert and the question must run on the same one.
QString sqliteText(const QString &sql)
{
    static const QRegularExpression identity(QStringLiteral("@@identity\\b|\\bscope_identity\\s*\\(\\s*\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return omdata::sqlForDialect(sql, omdata::Dialect::Sqlite).replace(identity, QStringLiteral("last_insert_rowid()"));
}

// The SQL Server type of a declared column type; none for a column of an
// expression, or of a type this does not know.
std::optional<TdsColumn> declaredColumn(const char *declared)
{
    // SQLite gives no declared type for a column that is an expression or a subquery's computed
    // value.
    if (!declared)
        return std::nullopt;
    // "numeric(18,0)" is captured as "numeric", "18" and "0". The pattern is not anchored at its
    // end, so "double precision" is taken by its first word.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"));
    const QRegularExpressionMatch m = form.match(QString::fromUtf8(declared).toLower());
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    const bool max = m.captured(2) == QStringLiteral("max");
    // Gives 0 for "max" and for a type without a size; the fallbacks below rest on that.
    const int size = m.captured(2).toInt();
    TdsColumn c;
    if (name == "int" || name == "integer")
        c.type = TdsType::Int;
    else if (name == "smallint")
        c.type = TdsType::SmallInt;
    else if (name == "tinyint")
        c.type = TdsType::TinyInt;
    else if (name == "bigint")
        c.type = TdsType::BigInt;
    else if (name == "bit" || name == "boolean")
        c.type = TdsType::Bit;
    else if (name == "numeric" || name == "decimal") {
        c.type = TdsType::Decimal;
        // A numeric without a size becomes numeric(18,0), the default of SQL Server.
        c.precision = size > 0 ? size : 18;
        c.scale = m.captured(3).toInt();
    } else if (name == "money" || name == "smallmoney")
        c.type = TdsType::Money;
    else if (name == "float" || name == "real" || name == "double")
        c.type = TdsType::Float;
    else if (name == "nvarchar" || name == "nchar")
        c.type = max ? TdsType::NVarCharMax : TdsType::NVarChar;
    else if (name == "varchar" || name == "char")
        c.type = max ? TdsType::VarCharMax : TdsType::VarChar;
    else if (name == "ntext")
        c.type = TdsType::NText;
    else if (name == "text")
        c.type = TdsType::Text;
    else if (name == "datetime" || name == "smalldatetime")
        c.type = TdsType::DateTime;
    else if (name == "datetime2")
        c.type = TdsType::DateTime2;
    else if (name == "date")
        c.type = TdsType::Date;
    else if (name == "blob" || name == "image" || name == "varbinary")
        c.type = TdsType::VarBinary;
    else
        return std::nullopt;
    // "varchar(35)" gives 35; a type without a size, or with "max", gives 1, which matters only
    // for the types sent with a length.
    c.length = size > 0 ? size : 1;
    return c;
}

// The type of an expression's column from the values it holds.
TdsColumn columnOfValues(const QList<QVariantList> &rows, int column)
{
    // The starting type is a placeholder: the first value that is not null replaces it.
    TdsColumn c{QString(), TdsType::Int};
    qsizetype longest = 1;
    bool seen = false;
    // One type must fit all rows: 1 and 3000000000 give BigInt, 1 and 2.5 give Float, 1 and "a"
    // give NVarChar. The comparison of numbers uses the order of the TdsType values, so Int,
    // BigInt and Float must stay in that order there.
    for (const QVariantList &row : rows) {
        const QVariant &v = row[column];
        if (v.isNull())
            continue;
        const TdsType type = v.typeId() == QMetaType::LongLong
                                 ? (v.toLongLong() == qint32(v.toLongLong()) ? TdsType::Int : TdsType::BigInt)
                             : v.typeId() == QMetaType::Double    ? TdsType::Float
                             : v.typeId() == QMetaType::QByteArray ? TdsType::VarBinary
                                                                   : TdsType::NVarChar;
        if (type == TdsType::NVarChar)
            longest = std::max(longest, v.toString().size());
        // text over numbers, numbers as wide as the widest
        if (!seen || type == TdsType::NVarChar || type == TdsType::VarBinary ||
            (c.type != TdsType::NVarChar && c.type != TdsType::VarBinary && int(type) > int(c.type)))
            c.type = type;
        seen = true;
    }
    // No rows, or nothing but nulls, leaves no hint of a type; the column goes as nvarchar(1).
    if (!seen)
        c.type = TdsType::NVarChar;
    // 4000 characters is the most a sized nvarchar can hold; a longer text needs the (max) form or
    // it would be cut.
    if (c.type == TdsType::NVarChar && longest > 4000)
        c.type = TdsType::NVarCharMax;
    c.length = int(std::min<qsizetype>(longest, 4000));
    return c;
}

// Goes by how this one value is stored, since SQLite lets rows of the same column differ. Texts
// and blobs are copied because SQLite's pointers end with the next step; a null becomes an invalid
// QVariant.
QVariant storedValue(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT: return sqlite3_column_double(s, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
    default: return {};
    }
}

// A stored value as the column's type gives it: date-times from their text
// ("yyyy-MM-dd HH:mm:ss.zzz" and its shorter forms), texts from numbers.
QVariant valueAs(const TdsColumn &c, const QVariant &v)
{
    if (v.isNull())
        return v;
    switch (c.type) {
    case TdsType::DateTime:
    case TdsType::DateTime2:
    case TdsType::Date: {
        // "yyyy-MM-dd", then " HH:mm", ":ss" and ".zzz" as far as they go
        const QString text = v.toString().trimmed();
        // Reads count digits at a fixed place and gives -1 when the text ends early or holds
        // something else there.
        const auto number = [&text](qsizetype from, qsizetype count) {
            int n = 0;
            for (qsizetype i = from; i < from + count; ++i) {
                if (i >= text.size() || !text[i].isDigit())
                    return -1;
                n = n * 10 + text[i].digitValue();
            }
            return n;
        };
        // A missing or malformed part is -1, which makes the date invalid and the whole value
        // null.
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const int parts[] = {number(11, 2), number(14, 2), number(17, 2), number(20, 3)};
        // "2024-03-05 14:30" has no seconds, so they count as 0 and the time is 14:30:00.000. A
        // time out of range, such as hour 25, falls back to midnight while the date is kept.
        const QTime time(std::max(parts[0], 0), std::max(parts[1], 0), std::max(parts[2], 0), std::max(parts[3], 0));
        return date.isValid() ? QVariant(QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC)) : QVariant();
    }
    case TdsType::VarChar:
    case TdsType::NVarChar:
    case TdsType::VarCharMax:
    case TdsType::NVarCharMax:
    case TdsType::Text:
    case TdsType::NText: return v.toString();
    default: return v;
    }
}

// Binds one value at an index that counts from 1. SQLITE_TRANSIENT makes SQLite copy the bytes,
// which is needed because the local byte arrays are gone before the statement is stepped.
void bind(sqlite3 *db, sqlite3_stmt *s, int index, const QVariant &v)
{
    int r = SQLITE_OK;
    if (v.isNull()) {
        r = sqlite3_bind_null(s, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int: r = sqlite3_bind_int64(s, index, v.toLongLong()); break;
        case QMetaType::Bool: r = sqlite3_bind_int(s, index, v.toBool() ? 1 : 0); break;
        case QMetaType::Double: r = sqlite3_bind_double(s, index, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            r = sqlite3_bind_blob64(s, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            // The same form valueAs reads back. Texts of this fixed width sort in time order, so
            // SQLite's plain text comparison works for dates.
            const QByteArray text = (t.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                                     t.time().toString(QStringLiteral("HH:mm:ss.zzz")))
                                        .toUtf8();
            r = sqlite3_bind_text64(s, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            break;
        }
        case QMetaType::QDate: {
            // Midnight is written out so that a date equals the date-time text of the same day:
            // 2024-03-05 is bound as "2024-03-05 00:00:00.000".
            const QByteArray text = v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toUtf8();
            r = sqlite3_bind_text64(s, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            break;
        }
        // Every other type travels as text; the affinity of the SQLite column may still turn it
        // into a number.
        default: {
            const QByteArray text = v.toString().toUtf8();
            r = sqlite3_bind_text64(s, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
        }
        }
    }
    if (r != SQLITE_OK)
        throw sqliteError(db);
}

// Owns a prepared statement, so that it is finalized on each way out of the loop in run, a throw
// or a continue included. Finalizing a null pointer does nothing.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(m_s); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt **out() { return &m_s; }
    sqlite3_stmt *get() const { return m_s; }

private:
    sqlite3_stmt *m_s = nullptr;
};

}  // namespace

TdsSqliteDatabase::TdsSqliteDatabase(const QString &path)
{
    // Without the create flag a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. The message is taken
        // before the close, and the close is done here because the destructor does not run when a
        // constructor throws.
        const TdsServerError e = sqliteError(m_db);
        sqlite3_close(m_db);
        throw e;
    }
    // A lock held by another connection is waited for up to 5 seconds; after that the statement
    // fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
}

TdsSqliteDatabase::~TdsSqliteDatabase()
{
    sqlite3_close(m_db);
}

void TdsSqliteDatabase::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw sqliteError(m_db);
}

void TdsSqliteDatabase::begin()
{
    // A plain begin takes no lock until the first read or write. SQLite does not nest
    // transactions, so a second begin throws.
    exec("begin");
}

void TdsSqliteDatabase::commit()
{
    // Throws when no transaction is open, as rollback does.
    exec("commit");
}

void TdsSqliteDatabase::rollback()
{
    exec("rollback");
}

// Gives one outcome per statement. When one fails, the exception drops the outcomes gathered so
// far, but the changes of earlier statements stay unless an open transaction is rolled back.
QList<TdsSqliteDatabase::Outcome> TdsSqliteDatabase::run(const QString &sql, const QList<TdsParam> &values,
                                                         const QStringList &parameterNames)
{
    // Must live through the loop, since next, end and tail point into it.
    const QByteArray text = sqliteText(sql).toUtf8();
    const char *next = text.constData();
    const char *end = text.constData() + text.size();
    QList<Outcome> outcomes;
    while (next < end) {
        Statement s;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_db, next, int(end - next), s.out(), &tail) != SQLITE_OK)
            throw sqliteError(m_db);
        // SQLite compiles only the first statement and points tail behind it. A later statement is
        // thus prepared after the earlier ones ran, and can use a table they created.
        next = tail;
        if (!s.get())  // blanks or a comment
            continue;
        // A name used several times in the statement has a single index in SQLite, so it is bound
        // once.
        for (int i = 1; i <= sqlite3_bind_parameter_count(s.get()); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(s.get(), i));
            const qsizetype position = parameterNames.indexOf(name, 0);
            QVariant value;
            // With the names "@P1" and "@P2", an unnamed second value goes to "@P2". If several
            // values match, the last one counts; if none does, the parameter is bound as null.
            for (qsizetype k = 0; k < values.size(); ++k)
                if (values[k].name.compare(name, Qt::CaseInsensitive) == 0 ||
                    (values[k].name.isEmpty() && k == position))
                    value = values[k].value;
            bind(m_db, s.get(), i, value);
        }
        const int columns = sqlite3_column_count(s.get());
        QList<QVariantList> rows;
        int r;
        while ((r = sqlite3_step(s.get())) == SQLITE_ROW) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << storedValue(s.get(), i);
            rows << std::move(row);
        }
        // The loop also ends on a failure, such as a broken constraint or a lock, not just at the
        // last row.
        if (r != SQLITE_DONE)
            throw sqliteError(m_db);
        Outcome outcome;
        // No columns means a statement that returns no rows. Its count is read at once, as the
        // next change on the connection replaces it.
        if (columns == 0) {
            outcome.rowsAffected = sqlite3_changes64(m_db);
            outcomes << outcome;
            continue;
        }
        TdsResult result;
        for (int i = 0; i < columns; ++i) {
            // The declared type wins over the values, so an empty result still has its proper
            // column types.
            TdsColumn c = declaredColumn(sqlite3_column_decltype(s.get(), i)).value_or(columnOfValues(rows, i));
            c.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
            result.columns << c;
        }
        // Done after all columns are typed, because columnOfValues has to see the values as SQLite
        // stored them.
        for (QVariantList &row : rows)
            for (int i = 0; i < columns; ++i)
                row[i] = valueAs(result.columns[i], row[i]);
        result.rows = std::move(rows);
        outcome.result = std::move(result);
        outcomes << outcome;
    }
    return outcomes;
}

}  // namespace omtest
