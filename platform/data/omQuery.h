#pragma once
// The dataset the programs work with: a query whose rows are all fetched on
// open into a cache, navigated, filtered and edited there, with every post
// written to the database at once through generated, bound statements.
#include "platform/data/omConnection.h"
#include "platform/data/omField.h"
#include "platform/data/omParams.h"
#include "platform/data/omRowCache.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace omdata {

enum class DataSetState { Inactive, Browse, Edit, Insert, SetKey };

// Thrown by an event handler (through abortAction) to cancel the action that
// fired it without a message; the dataset keeps the state it had.
struct Abort {};
[[noreturn]] void abortAction();

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

class FilterText;

class Query : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    explicit Query(Connection *connection, QObject *parent = nullptr);
    ~Query() override;

    void setConnection(Connection *connection);
    Connection *connection() const;

    // SQL as lines
    void clearSql();
    void addSql(const QString &line);
    void setSql(const QString &text);
    QString sqlText() const;                  // the lines joined by line breaks
    Param &paramByName(const QString &name);  // throws DatabaseError for an unknown name
    Param *findParam(const QString &name);
    QStringList paramNames() const;

    // Update settings; a dataset without an update table takes the single
    // table of a plain "select ... from Table" statement.
    void setUpdateTable(const QString &table);
    QString updateTable() const;
    void setKeyFields(const QString &fields);  // "A;B"
    // The fields that find a row in the update table: the key fields set, or
    // else the auto-increment field.
    QStringList keyFieldNames() const;
    void setAutoIncField(const QString &field);
    void setReadOnly(bool on);  // no insert, edit or delete
    bool readOnly() const;

    // A read-only field shown after the result's columns: resultField of the
    // first row of lookup (among those its filter accepts) whose lookupKeyField
    // equals this row's keyField; null when there is none. Defined before opening.
    void addLookupField(const QString &name, const QString &keyField, Query *lookup, const QString &lookupKeyField,
                        const QString &resultField);

    // A bound on the time open() and execSql() run their statement (none
    // when zero): past it the statement is cancelled and DatabaseError says so.
    void setTimeLimit(std::chrono::milliseconds limit);

    void open();  // throws DatabaseError
    void close();
    bool active() const;
    void setActive(bool on);
    int execSql();   // rows affected; throws DatabaseError
    void refresh();  // reopens and returns to the same key

    // navigation over the rows the filter accepts
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const;  // 1-based; 0 when empty
    void setRecNo(int n);
    bool locate(const QString &fields, const QVariantList &values, int options = 0);
    bool locate(const QString &field, const QVariant &value, int options = 0);

    // fields
    Field &fieldByName(const QString &name);  // throws DatabaseError when the result has no such column
    Field *findField(const QString &name);
    int fieldCount() const;
    Field &field(int column);
    QStringList fieldNames() const;

    // editing
    DataSetState state() const;
    bool isEditing() const;  // edit, insert or set-key
    bool modified() const;
    bool edit();    // on an empty dataset this inserts a row, as Insert would
    bool insert();  // before the current row
    bool append();  // after the last row
    bool post();    // false when a handler aborted; throws DatabaseError
    void cancel();
    bool deleteRecord();  // false when a handler aborted; throws DatabaseError
    void setKey();        // set-key state; post or cancel leaves it

    // filtering
    void setFiltered(bool on);
    bool filtered() const;
    void setFilterText(const QString &text);  // "Field='value' and Other<>'x'"; throws DatabaseError if not understood
    QString filterText() const;
    void setFilterCaseInsensitive(bool on);
    std::function<void(Query &, bool &accept)> onFilterRecord;
    void refilter();  // posts a pending change, then filters the cached rows again

    int tag() const;
    void setTag(int tag);
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, onNewRecord, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;
    Handler beforeScroll, afterScroll;

    // Row access for views: row is a position among the accepted rows.
    int currentRow() const;                        // -1 when empty or closed
    QVariant rowValue(int row, int column) const;  // the edit buffer for the row being edited
    // A text cell's text in place, for readers of many cells, valid until the
    // rows change; a null view where rowValue must be asked (the row being
    // edited, a lookup column, a null, a column or value of another type).
    QStringView rowStoredText(int row, int column) const;
    // A date-time cell on a local day without a clock change, read without a
    // QDateTime (see RowCache::localDateTime); none where rowValue must be
    // asked, as for rowStoredText.
    std::optional<RowCache::LocalDateTime> rowLocalDateTime(int row, int column) const;
    QString rowText(int row, int column) const;  // as Field::displayText shows it

signals:
    void dataReset();  // opened, closed, refiltered, controls enabled again
    void currentRowChanged(int row);
    void rowValuesChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void stateChanged();

private:
    friend class Field;
    using Row = QList<QVariant>;

    QVariant valueOf(int column) const;
    QVariant cellOf(int cacheRow, int column) const;  // a stored or looked-up value; cacheRow -1: the edit buffer
    bool showsEditBuffer(int row) const;              // row (a position among the accepted rows) is being edited
    // The cache row of an accepted row whose cell is read from the cache (not
    // the edit buffer, not a lookup column), or -1.
    int cachedRowOf(int row, int column) const;
    Row bufferOf(int cacheRow) const;  // a cached row as an edit buffer, every column present
    bool assign(Field &field, const QVariant &value);
    void setState(DataSetState s);
    void fire(const Handler &h);           // throws Abort through
    bool fireAbortable(const Handler &h);  // false when aborted
    bool checkBrowseMode();
    void ensureActive() const;
    void ensureCanModify() const;
    bool beginInsert(bool appendAtEnd);
    void dropCurrentRow();
    void moveTo(int row, bool forceScrollEvent);
    bool accepts(int cacheRow);
    void bindFields();
    QString resolvedUpdateTable() const;
    QStringList resolvedKeys() const;
    bool isWritten(const Field &f) const;
    void writeUpdate();
    void writeInsert();
    void readBackKey();
    void writeDelete();
    void refreshRowFromTable(int cacheRow);
    void exec(class QSqlQuery &q, const QString &sql, const QVariantList &values,
              class StatementDeadline *deadline = nullptr) const;
    // Runs the query's own statement in q, within the time limit.
    void execBounded(QSqlQuery &q, const std::function<void(QSqlQuery &)> &read);
    // The fields of a result just opened, named as the database names its columns.
    void setResultFields(const QSqlQuery &result);
    void notifyReset();

    QPointer<Connection> m_connection;
    QStringList m_sql;
    std::vector<std::unique_ptr<Param>> m_params;
    QHash<QString, Param *> m_paramByName;  // case-folded name: a statement may hold thousands
    QString m_updateTable, m_keyFields, m_autoIncField;
    bool m_readOnly = false;
    std::chrono::milliseconds m_timeLimit{0};

    struct LookupField {
        QString name, keyField, lookupKeyField, resultField;
        QPointer<Query> lookup;
    };
    std::vector<LookupField> m_lookups;
    int m_resultColumns = 0;  // columns of the result; lookup fields follow

    std::vector<std::unique_ptr<Field>> m_fields;  // every field ever bound, metadata kept
    QHash<QString, Field *> m_fieldByName;         // lower-case name
    QList<Field *> m_columns;                      // the fields of the current result, in order

    RowCache m_cache;            // the result's rows; a deleted row is left empty
    std::vector<int> m_order;    // cache rows in dataset order
    std::vector<int> m_visible;  // cache rows the filter accepts, in order
    int m_pos = -1;
    bool m_bof = true, m_eof = true;
    int m_evalRow = -1;  // cache row under filter evaluation

    DataSetState m_state = DataSetState::Inactive;
    Row m_buffer;
    bool m_modified = false;

    bool m_filtered = false;
    bool m_filterCaseInsensitive = false;
    QString m_filterText;
    std::unique_ptr<FilterText> m_filter;

    int m_tag = 0;
    int m_disabled = 0;
};

// A field of the current row as text (a null gives an empty text); throws
// like fieldByName when the result has no such column.
QString fieldText(Query &q, const char *name);

}  // namespace omdata
