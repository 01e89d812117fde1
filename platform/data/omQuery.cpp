/*
 * Runs a statement, keeps its rows in memory and offers a filtered, navigable view of them. open()
 * goes through execBounded, which adapts the SQL, turns its markers into positions and lets exec
 * bind and run it; the rows then land in m_cache. m_order lists the cache rows, refilter derives
 * m_visible from it, and m_pos is an index into m_visible, not into the cache. Reads by column end
 * in cellOf, which takes a cache row, or -1 for the edit buffer. Moves and filter changes call
 * checkBrowseMode first, so that a pending edit is settled before the position shifts.
 */
#include "platform/data/omQuery.h"

#include "platform/data/omFilterText.h"
#include "platform/data/omOdbcFetch.h"
#include "platform/data/omOdbcParameters.h"
#include "platform/data/omSqlDialect.h"
#include "platform/data/omSqliteColumnNames.h"
#include "platform/data/omStatementDeadline.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <optional>

namespace omdata {

void abortAction()
{
    throw Abort{};
}

namespace {

// ODBC SQL type codes as the driver reports them for a column.
FieldType fieldTypeOf(const QSqlField &f)
{
    // The precision decides for codes 2 and 3: with 2 the column is a Float, with 0 a LargeInt.
    // Texts are split by length: 50 gives a String, while 0, a negative length or 8001 gives a
    // Memo, for which setResultFields records size 0.
    switch (f.typeID()) {
    case -7: return FieldType::Bit;
    case -6:
    case 5:
    case 4: return FieldType::Integer;
    case -5: return FieldType::LargeInt;
    case 2:
    case 3: return f.precision() > 0 ? FieldType::Float : FieldType::LargeInt;
    case 6:
    case 7:
    case 8: return FieldType::Float;
    case 1:
    case 12:
    case -8:
    case -9: return f.length() > 0 && f.length() <= 8000 ? FieldType::String : FieldType::Memo;
    case -1:
    case -10: return FieldType::Memo;
    case 9:
    case 10:
    case 11:
    case 91:
    case 92:
    case 93: return FieldType::DateTime;
    case -2:
    case -3:
    case -4: return FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

// Rows of a result from which its statement is freed on a thread.
constexpr int kRowsFreedAside = 1000;

}  // namespace

Query::Query(QObject *parent) : QObject(parent) {}

Query::Query(Connection *connection, QObject *parent) : QObject(parent)
{
    setConnection(connection);
}

Query::~Query() = default;

void Query::setConnection(Connection *connection)
{
    if (m_connection == connection)
        return;
    // Closed while m_connection still points to the old connection, so that the close handlers run
    // with the connection the rows came from. The old connection's signals are then cut off, or
    // its closing would later close a dataset that no longer uses it.
    close();
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (m_connection)
        connect(m_connection, &Connection::aboutToClose, this, [this] { close(); });
}

Connection *Query::connection() const
{
    return m_connection;
}

// ---- SQL and parameters ------------------------------------------------

void Query::clearSql()
{
    close();
    m_sql.clear();
    m_params.clear();
    m_paramByName.clear();
}

void Query::addSql(const QString &line)
{
    close();
    m_sql << line;
    // The whole text is parsed again for each line, because a comment or quoted text may span
    // lines and change what counts as a marker. The dialect is that of the connection set at this
    // moment.
    const QStringList names = parameterNames(m_sql.join(u'\n'), dialectOf(m_connection));
    std::vector<std::unique_ptr<Param>> params;
    QHash<QString, Param *> byName;
    byName.reserve(names.size());
    for (const QString &n : names) {
        // m_paramByName still holds the previous parameters here, so a value set before this line
        // was added is copied into the new Param.
        Param *old = findParam(n);
        params.push_back(std::make_unique<Param>(old ? *old : Param(n)));
        byName.insert(n.toCaseFolded(), params.back().get());
    }
    // Moving the vector moves only the owning pointers, so the addresses already stored in byName
    // stay valid. The former Param objects are destroyed here: a pointer or reference obtained
    // from findParam or paramByName must not be kept across addSql.
    m_params = std::move(params);
    m_paramByName = std::move(byName);
}

void Query::setSql(const QString &text)
{
    clearSql();
    addSql(text);
}

QString Query::sqlText() const
{
    return m_sql.join(u'\n');
}

Param *Query::findParam(const QString &name)
{
    return m_paramByName.value(name.toCaseFolded());
}

Param &Query::paramByName(const QString &name)
{
    if (Param *p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const auto &p : m_params)
        names << p->name();
    return names;
}

void Query::addLookupField(const QString &name, const QString &keyField, Query *lookup, const QString &lookupKeyField,
                           const QString &resultField)
{
    close();
    m_lookups.push_back({name, keyField, lookupKeyField, resultField, lookup});
}

void Query::setUpdateTable(const QString &table)
{
    m_updateTable = table;
}
QString Query::updateTable() const
{
    return m_updateTable;
}
void Query::setKeyFields(const QString &fields)
{
    m_keyFields = fields;
}
void Query::setAutoIncField(const QString &field)
{
    m_autoIncField = field;
}
void Query::setReadOnly(bool on)
{
    m_readOnly = on;
}
bool Query::readOnly() const
{
    return m_readOnly;
}

void Query::setTimeLimit(std::chrono::milliseconds limit)
{
    m_timeLimit = limit;
}

void Query::exec(QSqlQuery &q, const QString &sql, const QVariantList &values, StatementDeadline *deadline) const
{
    if (m_connection)
        m_connection->reconnectIfLost();
    if (!m_connection || !m_connection->connected())
        throw DatabaseError(QStringLiteral("The database connection is not open"));
    const Dialect dialect = m_connection->dialect();
    // Set before prepare, as Qt requires for the driver to take it into account.
    q.setForwardOnly(true);
    if (!q.prepare(sqlForDialect(sql, dialect)))
        throw m_connection->failure(errorText(q.lastError()));
    QVariantList bound;
    for (const QVariant &v : values)
        bound << bindValueFor(v, dialect);
    // The bindings point into this object's memory, so it must live until q.exec() has returned.
    // It is gone before execBounded reads the rows, which no longer need the parameter values.
    OdbcParameters parameters;
    parameters.bind(q.result()->handle(), bound);
    if (deadline)
        deadline->watch(q.result()->handle());
    if (!q.exec())
        throw m_connection->failure(errorText(q.lastError()));
}

namespace {
QVariantList positionalValues(const PositionalSql &p, const std::function<Param *(const QString &)> &find)
{
    // One value per marker, not per name: "a = :p or b = :p" has two markers and gets the value of
    // p twice. The result of find is used unchecked, so find has to throw for an unknown name, as
    // paramByName does.
    QVariantList values;
    for (const QString &n : p.names)
        values << find(n)->value();
    return values;
}
}  // namespace

void Query::execBounded(QSqlQuery &q, const std::function<void(QSqlQuery &)> &read)
{
    const Dialect dialect = dialectOf(m_connection);
    QString sql = sqlForDialect(sqlText(), dialect);
    if (dialect == Dialect::Sqlite) {
        // The rewriting depends on which parameters hold a date or date-time right now, so the
        // text is worked out anew for each run and not kept between runs. It must come before
        // toPositional, which removes the names it goes by.
        QSet<QString> dateTimes;
        for (const auto &param : m_params)
            if (const int type = param->value().typeId(); type == QMetaType::QDateTime || type == QMetaType::QDate)
                dateTimes.insert(param->name().toLower());
        sql = sqliteDateTimesByValue(sql, dateTimes);
    }
    const PositionalSql p = toPositional(sql, dialect);
    std::optional<StatementDeadline> deadline;
    if (m_timeLimit.count() > 0)
        deadline.emplace(m_timeLimit);
    // read runs inside the try, so fetching the rows falls under the time limit as well as
    // executing the statement. Its errors pass through the connection's failure() just as those of
    // exec do.
    try {
        exec(q, p.sql, positionalValues(p, [this](const QString &n) { return &paramByName(n); }),
             deadline ? &*deadline : nullptr);
        try {
            read(q);
        } catch (const DatabaseError &e) {
            throw m_connection->failure(e.message());
        }
    } catch (const DatabaseError &) {
        if (!deadline)
            throw;
        // The watch is ended before its outcome is asked. An error without an expired limit goes
        // on unchanged; with one, the driver's message gives way to the limit's: 1500 ms reads as
        // "1.5 seconds".
        deadline->stop();
        if (!deadline->expired())
            throw;
        throw DatabaseError(QStringLiteral("The statement ran for more than %1 seconds and was stopped.")
                                .arg(double(m_timeLimit.count()) / 1000.0));
    }
}

// ---- open and close -----------------------------------------------------

void Query::setResultFields(const QSqlQuery &result)
{
    const QSqlRecord rec = result.record();
    std::optional<QStringList> names;
    if (dialectOf(m_connection) == Dialect::Sqlite && namesDottedColumn(result.lastQuery()))
        names = sqliteColumnNames(m_connection->databaseFile(), result.lastQuery());
    // Names are matched to columns by position, so a list of another length cannot be used and the
    // driver's names serve instead.
    if (names && names->size() != rec.count())
        names.reset();
    m_columns.clear();
    // Field objects outlive a result, so that pointers to them and handlers set on them survive a
    // reopen. Index -1 marks a field as absent until the loop below finds its column again;
    // findField hides such fields.
    for (auto &f : m_fields)
        f->m_index = -1;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField sf = rec.field(i);
        const QString name = names ? names->at(i) : sf.name();
        const QString key = name.toLower();
        Field *f = m_fieldByName.value(key);
        if (!f || f->m_index >= 0) {  // a repeated column name gets a field of its own
            m_fields.push_back(std::make_unique<Field>(this, name));
            f = m_fields.back().get();
            // The name stays with the first column that bears it: with "Id" at columns 0 and 1,
            // fieldByName("id") gives column 0, and the other is reached through field(1).
            if (!m_fieldByName.contains(key))
                m_fieldByName.insert(key, f);
        }
        f->m_index = i;
        f->m_type = sf.isAutoValue() || name.compare(m_autoIncField, Qt::CaseInsensitive) == 0 ? FieldType::AutoInc
                                                                                               : fieldTypeOf(sf);
        f->m_size = f->m_type == FieldType::String ? sf.length() : 0;
        m_columns << f;
    }
    m_resultColumns = rec.count();
    // Lookup fields are numbered on from the result's columns, in the order of m_lookups, and
    // cellOf counts back from that: with 5 result columns, the second lookup has index 6 and is
    // found again as 6 - 5 = 1.
    for (const LookupField &l : m_lookups) {
        Field *f = m_fieldByName.value(l.name.toLower());
        // A lookup named like a column of the result takes over that name; the column itself can
        // then be reached only by its position.
        if (!f || f->m_index >= 0) {
            m_fields.push_back(std::make_unique<Field>(this, l.name));
            f = m_fields.back().get();
            m_fieldByName.insert(l.name.toLower(), f);
        }
        f->m_index = int(m_columns.size());
        f->m_type = FieldType::String;
        f->m_readOnly = true;
        f->m_inUpdate = false;
        m_columns << f;
    }
}

void Query::open()
{
    if (active() || !fireAbortable(beforeOpen))
        return;
    QSqlQuery q(m_connection ? m_connection->database() : QSqlDatabase());
    execBounded(q, [this](QSqlQuery &result) {
        // Thrown inside the reading function, so the error takes the same way through execBounded
        // as one from the driver.
        if (!result.isSelect())
            throw DatabaseError(QStringLiteral("The statement returned no rows to open"));
        setResultFields(result);
        try {
            fetchOdbcRows(result.result()->handle(), m_connection->driverTraits(), m_cache);
        } catch (...) {
            // Rows fetched before the failure must go here: the state is still Inactive, so
            // close() would return at once and leave them.
            m_cache.clear();
            throw;
        }
    });
    // The driver frees its copy of a large result while the rows are shown;
    // a small one costs less to free than a thread to do it.
    if (m_cache.rowCount() >= kRowsFreedAside)
        m_connection->releaseStatement(std::move(q));
    else
        q.finish();
    // Initially the dataset order is the order of fetching: three rows give 0, 1, 2.
    m_order.resize(size_t(m_cache.rowCount()));
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = int(i);
    // The state changes before refilter, which does nothing on an inactive dataset. refilter then
    // fills m_visible, puts the position on the first accepted row and tells the views, so
    // afterOpen already finds a current row.
    m_state = DataSetState::Browse;
    m_modified = false;
    refilter();
    emit stateChanged();
    fire(afterOpen);
    fire(afterScroll);
}

void Query::close()
{
    if (!active())
        return;
    // Closing discards a pending edit, whereas moving or filtering posts it. Callers that want it
    // kept must post first.
    if (isEditing())
        cancel();
    // beforeClose can still read the rows; afterClose finds them gone. The fields in m_columns are
    // left, so fieldByName still finds them on the closed dataset, with null values because there
    // is no current row.
    fire(beforeClose);
    m_cache.clear();
    m_order.clear();
    m_visible.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    notifyReset();
    emit stateChanged();
    fire(afterClose);
}

bool Query::active() const
{
    return m_state != DataSetState::Inactive;
}

void Query::setActive(bool on)
{
    if (on)
        open();
    else
        close();
}

int Query::execSql()
{
    close();
    QSqlQuery q(m_connection ? m_connection->database() : QSqlDatabase());
    int affected = 0;
    // The count is taken before finish() ends the statement. Qt gives -1 when the driver cannot
    // tell the number.
    execBounded(q, [&affected](QSqlQuery &result) { affected = result.numRowsAffected(); });
    q.finish();
    return affected;
}

void Query::refresh()
{
    ensureActive();
    checkBrowseMode();
    // The key is read before close() drops the rows. Without key fields, or on an empty dataset,
    // nothing is located afterwards and the dataset stays on its first row, as it does when the
    // key no longer exists.
    const QStringList keys = resolvedKeys();
    QVariantList keyValues;
    if (!isEmpty())
        for (const QString &k : keys)
            keyValues << fieldByName(k).value();
    // Views get a single reset at the end instead of one each for closing, opening and locating.
    // The failing path has to enable them too, or the count would never return to zero.
    disableControls();
    try {
        close();
        open();
        if (!keyValues.isEmpty())
            locate(keys.join(u';'), keyValues);
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

// ---- fields ---------------------------------------------------------------

Field *Query::findField(const QString &name)
{
    Field *f = m_fieldByName.value(name.toLower());
    return f && f->m_index >= 0 ? f : nullptr;
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

int Query::fieldCount() const
{
    return int(m_columns.size());
}
Field &Query::field(int column)
{
    return *m_columns.at(column);
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const Field *f : m_columns)
        names << f->fieldName();
    return names;
}

QVariant Query::valueOf(int column) const
{
    if (column < 0)
        return {};
    // The row under evaluation comes before everything else: it lets a filter or text handler read
    // any row through the ordinary Field calls without moving the position. After it come the edit
    // buffer and then the current row.
    if (m_evalRow >= 0)
        return cellOf(m_evalRow, column);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert || m_state == DataSetState::SetKey)
        return cellOf(-1, column);
    if (m_pos < 0)
        return {};
    return cellOf(m_visible[m_pos], column);
}

QVariant Query::cellOf(int cacheRow, int column) const
{
    const auto stored = [&](int c) { return cacheRow < 0 ? m_buffer.value(c) : m_cache.value(cacheRow, c); };
    if (column < m_resultColumns)
        return stored(column);
    const size_t n = size_t(column - m_resultColumns);
    if (n >= m_lookups.size())
        return {};
    const LookupField &l = m_lookups[n];
    const Field *key = m_fieldByName.value(l.keyField.toLower());
    Query *lookup = l.lookup;
    // The key must be a column of the result itself, so one lookup field cannot depend on another
    // of the same query. A lookup query that is closed or destroyed gives a null, not an error.
    if (!key || key->index() < 0 || key->index() >= m_resultColumns || !lookup || !lookup->active())
        return {};
    const QVariant keyValue = stored(key->index());
    const Field *lookupKey = lookup->findField(l.lookupKeyField);
    const Field *result = lookup->findField(l.resultField);
    if (keyValue.isNull() || !lookupKey || !result)
        return {};
    // A linear search for each cell read: showing 200 rows against a lookup of 500 may take 100000
    // comparisons. It reads the cached rows, so an unposted edit in the lookup query is not seen.
    for (int r : lookup->m_visible)
        if (compareValues(lookup->cellOf(r, lookupKey->index()), keyValue, false) == 0)
            return lookup->cellOf(r, result->index());
    return {};
}

// ---- navigation -----------------------------------------------------------

void Query::ensureActive() const
{
    if (!active())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::moveTo(int row, bool forceScrollEvent)
{
    if (m_visible.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
        return;
    }
    // Clamping matters when posting has changed the number of rows since the caller worked out its
    // target.
    row = std::clamp(row, 0, int(m_visible.size()) - 1);
    const bool moved = row != m_pos;
    // Fired while m_pos still has the old row. An exception from the handler therefore leaves the
    // position unchanged.
    if (moved)
        fire(beforeScroll);
    m_pos = row;
    if (moved && !m_disabled)
        emit currentRowChanged(m_pos);
    if (moved || forceScrollEvent)
        fire(afterScroll);
}

void Query::first()
{
    ensureActive();
    if (!checkBrowseMode())
        return;
    moveTo(0, false);
    m_bof = true;
    m_eof = m_visible.empty();
}

void Query::last()
{
    ensureActive();
    if (!checkBrowseMode())
        return;
    moveTo(int(m_visible.size()) - 1, false);
    m_eof = true;
    m_bof = m_visible.empty();
}

void Query::next()
{
    ensureActive();
    if (!checkBrowseMode())
        return;
    // Moving past the end keeps the last row and only raises eof. With three rows a loop "while
    // not eof, next" sees positions 0, 1 and 2, and the third next() ends it with the position
    // still 2.
    if (m_pos + 1 >= int(m_visible.size())) {
        m_eof = true;
        return;
    }
    moveTo(m_pos + 1, false);
    m_bof = false;
    m_eof = false;
}

void Query::prior()
{
    ensureActive();
    if (!checkBrowseMode())
        return;
    // Mirrors next(): the first row stays current and bof rises. Position -1, an empty dataset,
    // ends here too.
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_pos - 1, false);
    m_bof = false;
    m_eof = false;
}

bool Query::eof() const
{
    return m_eof;
}
bool Query::bof() const
{
    return m_bof;
}
bool Query::isEmpty() const
{
    return m_visible.empty();
}
int Query::recordCount() const
{
    return int(m_visible.size());
}
int Query::recNo() const
{
    return m_pos + 1;
}

void Query::setRecNo(int n)
{
    ensureActive();
    // checkBrowseMode stands last so that a number out of range, or that of the current row, does
    // not post a pending edit.
    if (n < 1 || n > recordCount() || n - 1 == m_pos || !checkBrowseMode())
        return;
    moveTo(n - 1, false);
    m_bof = m_eof = false;
}

int Query::currentRow() const
{
    return m_pos;
}

bool Query::locate(const QString &fields, const QVariantList &values, int options)
{
    ensureActive();
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DatabaseError(QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
    // Columns are resolved once before the search, so an unknown field name throws even when there
    // are no rows.
    QList<int> columns;
    for (const QString &n : names)
        columns << fieldByName(n.trimmed()).index();
    const bool ci = options & LocateCaseInsensitive;
    for (int r = 0; r < int(m_visible.size()); ++r) {
        bool hit = true;
        for (int i = 0; i < columns.size() && hit; ++i) {
            const QVariant v = cellOf(m_visible[r], columns[i]);
            // A partial match compares texts, whatever the column's type: 12 finds 123 as "Sm"
            // finds "Smith". A null cell is no partial match, even for an empty text.
            if (options & LocatePartialKey) {
                hit = !v.isNull() &&
                      v.toString().startsWith(values[i].toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            } else {
                hit = compareValues(v, values[i].isValid() ? values[i] : QVariant(), ci) == 0;
            }
        }
        if (hit) {
            // A pending edit is settled only once a row is found; an unsuccessful search leaves it
            // alone. The result false can thus also mean that the edit could not be settled. The
            // search itself compares cached values, not those in the edit buffer.
            if (!checkBrowseMode())
                return false;
            moveTo(r, false);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

bool Query::locate(const QString &field, const QVariant &value, int options)
{
    return locate(field, QVariantList{value}, options);
}

// ---- filtering ------------------------------------------------------------

void Query::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (active())
        refilter();
}

bool Query::filtered() const
{
    return m_filtered;
}

void Query::setFilterText(const QString &text)
{
    // The new filter is built before anything is replaced: if its constructor throws, the former
    // filter and its text both remain. A blank text means no text filter, though onFilterRecord is
    // still asked.
    m_filter = text.trimmed().isEmpty() ? nullptr : std::make_unique<FilterText>(text);
    m_filterText = text;
    if (active() && m_filtered)
        refilter();
}

QString Query::filterText() const
{
    return m_filterText;
}

void Query::setFilterCaseInsensitive(bool on)
{
    m_filterCaseInsensitive = on;
    if (active() && m_filtered)
        refilter();
}

bool Query::accepts(int cacheRow)
{
    if (!m_filtered)
        return true;
    // Makes valueOf read this row, so that both the filter text and the handler see its values. It
    // must be reset on every way out, or later reads would go on showing this row instead of the
    // current one.
    m_evalRow = cacheRow;
    bool accept = true;
    try {
        if (m_filter)
            accept =
                m_filter->matches([this](const QString &f) { return fieldByName(f).value(); }, m_filterCaseInsensitive);
        // The handler is asked only about rows the filter text has let through, and accept arrives
        // as true: a handler that leaves it alone keeps the row.
        if (accept && onFilterRecord)
            onFilterRecord(*this, accept);
    } catch (...) {
        m_evalRow = -1;
        throw;
    }
    m_evalRow = -1;
    return accept;
}

void Query::refilter()
{
    if (!active() || !checkBrowseMode())  // a pending change is posted, not lost
        return;
    // The current row is remembered by its cache row, since positions shift. With rows 0 to 3
    // visible and position 2, a filter leaving 0 and 2 gives position 1. If the row is filtered
    // out, the first accepted row becomes current.
    const int oldCache = m_pos >= 0 ? m_visible[m_pos] : -1;
    m_visible.clear();
    m_visible.reserve(m_order.size());
    for (int r : m_order)
        if (accepts(r))
            m_visible.push_back(r);
    m_pos = m_visible.empty() ? -1 : 0;
    for (int i = 0; oldCache >= 0 && i < int(m_visible.size()); ++i)
        if (m_visible[i] == oldCache)
            m_pos = i;
    m_bof = true;
    m_eof = m_visible.empty();
    notifyReset();
}

// ---- controls -------------------------------------------------------------

int Query::tag() const
{
    return m_tag;
}
void Query::setTag(int tag)
{
    m_tag = tag;
}

void Query::disableControls()
{
    ++m_disabled;
}

void Query::enableControls()
{
    // Calls nest, and only the one that brings the count back to zero notifies the views. A
    // surplus call does nothing, as the count does not fall below zero.
    if (m_disabled > 0 && --m_disabled == 0)
        notifyReset();
}

bool Query::controlsDisabled() const
{
    return m_disabled > 0;
}

void Query::notifyReset()
{
    if (m_disabled)
        return;
    // Both signals are sent, since moves made while controls were disabled were not announced and
    // the views must learn the row as well as the data.
    emit dataReset();
    emit currentRowChanged(m_pos);
}

QVariant Query::rowValue(int row, int column) const
{
    if (row < 0 || row >= int(m_visible.size()))
        return {};
    if (showsEditBuffer(row))
        return cellOf(-1, column);
    return cellOf(m_visible[row], column);
}

bool Query::showsEditBuffer(int row) const
{
    // The set-key state is left out on purpose of this test's condition: views go on showing the
    // stored row there, while valueOf reads the buffer.
    return row == m_pos && (m_state == DataSetState::Edit || m_state == DataSetState::Insert);
}

int Query::cachedRowOf(int row, int column) const
{
    if (row < 0 || row >= int(m_visible.size()) || column < 0 || column >= m_resultColumns || showsEditBuffer(row))
        return -1;
    return m_visible[row];
}

QStringView Query::rowStoredText(int row, int column) const
{
    const int cached = cachedRowOf(row, column);
    return cached < 0 ? QStringView() : m_cache.storedText(cached, column);
}

std::optional<RowCache::LocalDateTime> Query::rowLocalDateTime(int row, int column) const
{
    const int cached = cachedRowOf(row, column);
    return cached < 0 ? std::nullopt : m_cache.localDateTime(cached, column);
}

QString Query::rowText(int row, int column) const
{
    const QVariant v = rowValue(row, column);
    Field *f = m_columns.value(column);
    QString text = variantText(v);
    if (f && f->onGetText) {
        auto *self = const_cast<Query *>(this);
        // The handler may read other fields of its row, so they are directed to the row being
        // shown, not the current one. For the row being edited the value goes back to -1, which
        // sends valueOf to the edit buffer.
        self->m_evalRow = m_visible[row];
        if (row == m_pos && isEditing())
            self->m_evalRow = -1;
        f->onGetText(*f, text, true);
        self->m_evalRow = -1;
    }
    return text;
}

// ---- handlers -------------------------------------------------------------

void Query::fire(const Handler &h)
{
    if (h)
        h(*this);
}

bool Query::fireAbortable(const Handler &h)
{
    try {
        fire(h);
        return true;
    } catch (const Abort &) {
        return false;
    }
}

QString fieldText(Query &q, const char *name)
{
    return q.fieldByName(QLatin1String(name)).asString();
}

}  // namespace omdata
