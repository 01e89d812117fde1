// Editing a dataset: states, the buffer, and the statements a post writes.
#include "platform/data/omQuery.h"
#include "platform/data/omLocalDateTime.h"
#include "platform/data/omSqlDialect.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

// Cancelled steps are notices, shown when the category's debug output is on.
Q_LOGGING_CATEGORY(lcQueryEditing, "om.data.query", QtInfoMsg)

namespace omdata {

// Moves a dataset between browsing, editing, inserting and key entry, and turns a finished edit
// into an SQL statement. An edit works on a buffer of the current row while the cache keeps the
// stored values: assignments change the buffer, a post writes it to the database and then copies
// it into the cache, and a cancel throws it away. The current row is m_visible[m_pos], a cache row
// number, so code that adds or removes rows has to keep m_order, m_visible and m_pos in step.
DataSetState Query::state() const
{
    return m_state;
}

// Key entry counts as editing here, so callers that store or leave a row have to single out SetKey
// first, as post and checkBrowseMode do.
bool Query::isEditing() const
{
    return m_state == DataSetState::Edit || m_state == DataSetState::Insert || m_state == DataSetState::SetKey;
}

bool Query::modified() const
{
    return m_modified;
}

void Query::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void Query::ensureCanModify() const
{
    ensureActive();
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// Leaves an edit before the row changes: posts a changed row, cancels an
// unchanged one. False when the post was aborted.
bool Query::checkBrowseMode()
{
    if (m_state == DataSetState::SetKey) {
        cancel();
        return true;
    }
    if (!isEditing())
        return true;
    if (m_modified)
        return post();
    // An insert to which nothing was assigned ends here too, so its empty row disappears instead
    // of being stored.
    cancel();
    return true;
}

bool Query::edit()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return true;
    ensureCanModify();
    if (isEmpty())
        return insert();
    if (!checkBrowseMode() || !fireAbortable(beforeEdit))
        return false;
    m_buffer = bufferOf(m_visible[m_pos]);
    m_modified = false;
    setState(DataSetState::Edit);
    fire(afterEdit);
    return true;
}

// The resize pads the copy with invalid values when the cache has fewer columns than m_columns, so
// that the buffer can be indexed by field. setRow later reads just the cache's own columns.
Query::Row Query::bufferOf(int cacheRow) const
{
    Row row = m_cache.row(cacheRow);
    row.resize(m_columns.size());
    return row;
}

bool Query::insert()
{
    return beginInsert(false);
}
bool Query::append()
{
    return beginInsert(true);
}

bool Query::beginInsert(bool appendAtEnd)
{
    ensureCanModify();
    if (!checkBrowseMode() || !fireAbortable(beforeInsert))
        return false;
    fire(beforeScroll);
    const int cacheRow = m_cache.appendRow();
    const int at = appendAtEnd || m_pos < 0 ? int(m_visible.size()) : m_pos;
    // m_order may hold rows that m_visible leaves out, so the place is looked up by cache row
    // number. With m_order 0,1,2,3, m_visible 1,3 and m_pos 1, the row at that position is 3,
    // found at place 3 of m_order; new row 4 then gives 0,1,2,4,3 and 1,4,3. An append, or an
    // insert with no current row, goes to the end of both.
    const int orderAt = at < int(m_visible.size())
                            ? int(std::find(m_order.begin(), m_order.end(), m_visible[at]) - m_order.begin())
                            : int(m_order.size());
    m_order.insert(m_order.begin() + orderAt, cacheRow);
    m_visible.insert(m_visible.begin() + at, cacheRow);
    m_pos = at;
    m_bof = m_eof = false;
    m_buffer = Row(m_columns.size());
    m_modified = false;
    setState(DataSetState::Insert);
    // The views take the new row with the values its handlers gave it (a
    // sorted or grouped list shows it where those values put it), and take
    // it whatever a handler throws.
    const auto announce = [this, at] {
        if (!m_disabled) {
            emit rowInserted(at);
            emit currentRowChanged(at);
        }
    };
    try {
        fire(onNewRecord);
        fire(afterInsert);
    } catch (const Abort &) {
        qCDebug(lcQueryEditing) << "A handler of the new row cancelled the rest of its set-up";
    } catch (...) {
        announce();
        throw;
    }
    announce();
    fire(afterScroll);
    return true;
}

void Query::setKey()
{
    ensureActive();
    if (!checkBrowseMode())
        return;
    m_buffer = Row(m_columns.size());
    setState(DataSetState::SetKey);
}

bool Query::post()
{
    if (!isEditing())
        return true;
    if (m_state == DataSetState::SetKey) {
        setState(DataSetState::Browse);
        return true;
    }
    if (!fireAbortable(beforePost) || !isEditing())
        return false;
    const int cacheRow = m_visible[m_pos];
    const bool inserting = m_state == DataSetState::Insert;
    // A statement that fails throws from here, before the buffer or the state is touched, so the
    // edit stays open and can be corrected and posted again.
    if (inserting)
        writeInsert();
    else if (m_modified)
        writeUpdate();
    // The row is stored now: whatever happens next, the post is complete, so
    // that posting again cannot store the row twice.
    QString readBackError;
    // The order matters: the new key has to be in the buffer before setRow copies it, because
    // refreshRowFromTable takes its key values from the cache row.
    try {
        if (inserting)
            readBackKey();
        m_cache.setRow(cacheRow, m_buffer);
        if (inserting)
            refreshRowFromTable(cacheRow);
    } catch (const DatabaseError &e) {
        // The failure may have come before the first setRow, so the buffer is copied again; the
        // cache then holds the values as they were entered.
        m_cache.setRow(cacheRow, m_buffer);
        readBackError = e.message();
    }
    m_buffer.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    if (!m_disabled)
        emit rowValuesChanged(m_pos);
    fire(afterPost);
    if (!readBackError.isEmpty())
        throw DatabaseError(QStringLiteral("The row was stored, but reading it back failed: ") + readBackError);
    return true;
}

void Query::cancel()
{
    if (!isEditing())
        return;
    fire(beforeCancel);
    // Kept because setState changes it and the clean-up depends on it: an insert loses its row, an
    // edit shows its cached values again, and key entry leaves the rows alone.
    const DataSetState was = m_state;
    m_buffer.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    if (was == DataSetState::Insert) {
        dropCurrentRow();
    } else if (!m_disabled && was == DataSetState::Edit) {
        emit rowValuesChanged(m_pos);
    }
    fire(afterCancel);
    if (was == DataSetState::Insert)
        fire(afterScroll);
}

// Takes the current row out of the cache; the next row (or the new last one)
// becomes current.
void Query::dropCurrentRow()
{
    const int cacheRow = m_visible[m_pos];
    // This empties the cells but keeps the slot, so the other cache row numbers in m_order and
    // m_visible stay valid.
    m_cache.releaseRow(cacheRow);
    m_order.erase(std::find(m_order.begin(), m_order.end(), cacheRow));
    m_visible.erase(m_visible.begin() + m_pos);
    const int removed = m_pos;
    // With three visible rows and m_pos 2, two remain and m_pos becomes 1; with m_pos 1 it stays
    // 1, now on the following row. Removing the last remaining row gives -1, with m_bof and m_eof
    // both set.
    if (m_pos >= int(m_visible.size()))
        m_pos = int(m_visible.size()) - 1;
    m_bof = m_visible.empty() || m_pos == 0;
    m_eof = m_visible.empty();
    if (!m_disabled) {
        emit rowRemoved(removed);
        emit currentRowChanged(m_pos);
    }
}

bool Query::deleteRecord()
{
    ensureCanModify();
    // A row not yet stored has nothing to delete in the database, so it goes through cancel and
    // fires the cancel events, not the delete ones.
    if (m_state == DataSetState::Insert) {
        cancel();
        return true;
    }
    if (isEmpty())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!fireAbortable(beforeDelete))
        return false;
    // Runs while the row is still current: when the database refuses or finds no row, it throws
    // before the buffer, the state or the cache has changed.
    writeDelete();
    if (m_state == DataSetState::Edit) {
        m_buffer.clear();
        m_modified = false;
        setState(DataSetState::Browse);
    }
    dropCurrentRow();
    fire(afterDelete);
    fire(afterScroll);
    return true;
}

bool Query::assign(Field &field, const QVariant &value)
{
    if (!isEditing())
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Key entry passes over the read-only check, the validator and the signal, since its buffer
    // does not hold the current row.
    if (field.readOnly() && m_state != DataSetState::SetKey)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field.fieldName()));
    const QVariant old = m_buffer.value(field.index());
    // The value goes in before the validator runs. Abort or another exception puts the old one
    // back and skips setting m_modified; Abort then returns false, while other exceptions reach
    // the caller.
    m_buffer[field.index()] = value;
    if (field.onValidate && m_state != DataSetState::SetKey) {
        try {
            field.onValidate(field);
        } catch (const Abort &) {
            m_buffer[field.index()] = old;
            return false;
        } catch (...) {
            m_buffer[field.index()] = old;
            throw;
        }
    }
    m_modified = true;
    if (!m_disabled && m_state != DataSetState::SetKey)
        emit rowValuesChanged(m_pos);
    return true;
}

// ---- generated statements -------------------------------------------------

QString Query::resolvedUpdateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    // For "select id from dbo.sites where id > 5" the capture is dbo.sites. "select id from sites
    // s" does not match, since the name may be followed by where, order, group or the end of the
    // text, and the call throws unless m_updateTable is set.
    static const QRegularExpression single(
        QStringLiteral("^\\s*select\\b.*?\\bfrom\\s+([\\w.\\[\\]]+)\\s*(?:where\\b.*|order\\b.*|group\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = single.match(sqlText());
    if (!m.hasMatch() ||
        sqlText().contains(QRegularExpression(QStringLiteral("\\bjoin\\b"), QRegularExpression::CaseInsensitiveOption)))
        throw DatabaseError(QStringLiteral("The dataset has no table to write its changes to"));
    return m.captured(1);
}

QStringList Query::keyFieldNames() const
{
    return resolvedKeys();
}

QStringList Query::resolvedKeys() const
{
    // The first source that gives a name wins: m_keyFields, then m_autoIncField, then the AutoInc
    // columns. "site; no" splits into "site" and " no", which the trim at the end turns into "no".
    QStringList keys = m_keyFields.split(u';', Qt::SkipEmptyParts);
    if (keys.isEmpty() && !m_autoIncField.isEmpty())
        keys << m_autoIncField;
    if (keys.isEmpty())
        for (const Field *f : m_columns)
            if (f->dataType() == FieldType::AutoInc)
                keys << f->fieldName();
    for (QString &k : keys)
        k = k.trimmed();
    return keys;
}

// Columns of the result that generated statements write.
bool Query::isWritten(const Field &f) const
{
    return f.inUpdate() && f.dataType() != FieldType::AutoInc && f.index() >= 0 && f.index() < m_resultColumns;
}

namespace {
// Gives one mark per key in the order of the list, and callers have to bind the key values in that
// order. An empty list gives an empty condition, so they check for it before running the
// statement.
QString keyCondition(const QStringList &keys, Dialect dialect)
{
    QStringList parts;
    for (const QString &k : keys)
        parts << quotedIdentifier(k, dialect) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" and "));
}
}  // namespace

void Query::writeUpdate()
{
    const Dialect dialect = dialectOf(m_connection);
    const QString table = resolvedUpdateTable();
    const QStringList keys = resolvedKeys();
    if (keys.isEmpty())
        throw DatabaseError(QStringLiteral("The dataset has no key to find its row in %1").arg(table));
    const Row original = m_cache.row(m_visible[m_pos]);
    QStringList sets;
    QVariantList values;
    for (const Field *f : m_columns) {
        if (!isWritten(*f))
            continue;
        const QVariant &now = m_buffer.at(f->index());
        const QVariant &before = original.at(f->index());
        if (sameValue(now, before))
            continue;
        sets << quotedIdentifier(f->fieldName(), dialect) + QStringLiteral(" = ?");
        values << now;
    }
    if (sets.isEmpty())
        return;
    // The key values follow the new ones because where comes after set: renaming the row with key
    // 7 to "North" binds "North", then 7.
    for (const QString &k : keys)
        values << original.at(const_cast<Query *>(this)->fieldByName(k).index());
    QSqlQuery q(m_connection ? m_connection->database() : QSqlDatabase());
    exec(q,
         QStringLiteral("update %1 set %2 where %3")
             .arg(quotedTableName(table, dialect), sets.join(QStringLiteral(", ")), keyCondition(keys, dialect)),
         values);
    if (q.numRowsAffected() == 0)
        throw DatabaseError(
            QStringLiteral("The row was not updated: it was changed or deleted in %1 by another user").arg(table));
}

void Query::writeInsert()
{
    const Dialect dialect = dialectOf(m_connection);
    const QString table = resolvedUpdateTable();
    QStringList columns, marks;
    QVariantList values;
    for (const Field *f : m_columns) {
        // Null columns are left out so that the database can apply its own defaults, which
        // refreshRowFromTable can then bring into the cache.
        if (!isWritten(*f) || m_buffer.at(f->index()).isNull())
            continue;
        const QVariant &v = m_buffer.at(f->index());
        columns << quotedIdentifier(f->fieldName(), dialect);
        marks << QStringLiteral("?");
        values << v;
    }
    QSqlQuery q(m_connection ? m_connection->database() : QSqlDatabase());
    if (columns.isEmpty())
        exec(q, QStringLiteral("insert into %1 default values").arg(quotedTableName(table, dialect)), {});
    else
        exec(q,
             QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(quotedTableName(table, dialect), columns.join(QStringLiteral(", ")),
                      marks.join(QStringLiteral(", "))),
             values);
}

// The key the database gave the row just inserted goes into the buffer.
void Query::readBackKey()
{
    Field *autoInc = nullptr;
    for (Field *f : m_columns)
        if (f->dataType() == FieldType::AutoInc)
            autoInc = f;
    if (!autoInc)
        return;
    QSqlQuery id(m_connection->database());
    exec(id,
         m_connection->dialect() == Dialect::Sqlite ? QStringLiteral("select last_insert_rowid()")
                                                    : QStringLiteral("select @@IDENTITY"),
         {});
    if (id.next())
        m_buffer[autoInc->index()] = id.value(0).toLongLong();
}

void Query::refreshRowFromTable(int cacheRow)
{
    const Dialect dialect = dialectOf(m_connection);
    const QStringList keys = resolvedKeys();
    QVariantList values;
    for (const QString &k : keys) {
        // A null key cannot be matched with =, so the row keeps the values as posted.
        const QVariant v = m_cache.value(cacheRow, fieldByName(k).index());
        if (v.isNull())
            return;
        values << v;
    }
    if (keys.isEmpty())
        return;
    QSqlQuery q(m_connection->database());
    exec(q,
         QStringLiteral("select * from %1 where %2")
             .arg(quotedTableName(resolvedUpdateTable(), dialect), keyCondition(keys, dialect)),
         values);
    if (!q.next())
        return;
    const QSqlRecord rec = q.record();
    // Columns of the table without a matching result field map to -1: they are still read in turn,
    // but not stored.
    QList<int> targets;
    for (int i = 0; i < rec.count(); ++i) {
        Field *f = findField(rec.fieldName(i));
        targets << (f && f->index() < m_resultColumns ? f->index() : -1);
    }
    for (int i = 0; i < rec.count(); ++i)  // read in column order, as the driver wants
        if (const QVariant v = q.value(i); targets[i] >= 0)
            m_cache.setValue(cacheRow, targets[i], v);
}

void Query::writeDelete()
{
    const Dialect dialect = dialectOf(m_connection);
    const QString table = resolvedUpdateTable();
    const QStringList keys = resolvedKeys();
    if (keys.isEmpty())
        throw DatabaseError(QStringLiteral("The dataset has no key to find its row in %1").arg(table));
    QVariantList values;
    // Taken from the cache and not the buffer, so a key changed in an open edit still finds the
    // stored row.
    for (const QString &k : keys)
        values << m_cache.value(m_visible[m_pos], fieldByName(k).index());
    QSqlQuery q(m_connection ? m_connection->database() : QSqlDatabase());
    exec(q, QStringLiteral("delete from %1 where %2").arg(quotedTableName(table, dialect), keyCondition(keys, dialect)),
         values);
    if (q.numRowsAffected() == 0)
        throw DatabaseError(
            QStringLiteral("The row was not deleted: it was changed or deleted in %1 by another user").arg(table));
}

}  // namespace omdata
