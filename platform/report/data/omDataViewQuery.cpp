/*
 * Runs a data view in two steps on one connection: a probe that returns no rows supplies the
 * fields, then the real statement is built from them with the criteria and opened.
 * filteredStatement() does the building for both the constructor and statementText(), and
 * openReadOnly() opens the probe and the real query alike under one shared time limit. After that
 * the row methods pass through to m_rows, which reads m_query.
 */
#include "platform/report/data/omDataViewQuery.h"

#include "platform/data/omReadOnlyScope.h"
#include "platform/report/data/omViewStatement.h"

#include <utility>

namespace omreport {

namespace {

// Shared by the whole program and handed to a query just before it opens, so a change counts for
// later openings.
std::chrono::milliseconds g_timeLimit = std::chrono::seconds(120);

DataViewError openFailed(const DataView &view, const omdata::DatabaseError &e)
{
    return DataViewError(QStringLiteral("The data view \"%1\" could not be read:\r\n%2").arg(view.name, e.message()));
}

// The statement with the view's criteria as its condition, and their values.
std::pair<QString, CriteriaSql> filteredStatement(const DataView &view, omdata::Connection *connection)
{
    const omdata::Dialect dialect = omdata::dialectOf(connection);
    const ViewStatement statement(view.sql, view.name, dialect);
    // This runs the probe on the database, so even statementText() needs a working connection.
    const std::vector<ViewField> fields = DataViewQuery::viewFields(view, connection);
    QStringList columns;
    for (const ViewField &f : fields)
        columns << f.name;
    CriteriaSql criteria = criteriaSql(view.criteria, fields, view.name, dialect);
    return {statement.filtered(criteria.condition, columns), std::move(criteria)};
}

// Opens query, which holds the view's statement, while the database refuses
// to write, within the time limit.
void openReadOnly(omdata::Query &query, const DataView &view, omdata::Connection *connection)
{
    query.setTimeLimit(g_timeLimit);
    try {
        // The scope ends with the try block, whether open() returns or throws, and before the
        // handler builds its message.
        const omdata::ReadOnlyScope readOnly(connection);
        query.open();
    } catch (const omdata::DatabaseError &e) {
        throw openFailed(view, e);
    }
}

}  // namespace

std::chrono::milliseconds DataViewQuery::setTimeLimit(std::chrono::milliseconds limit)
{
    return std::exchange(g_timeLimit, limit);
}

std::vector<ViewField> DataViewQuery::viewFields(const DataView &view, omdata::Connection *connection)
{
    const ViewStatement statement(view.sql, view.name, omdata::dialectOf(connection));
    omdata::Query probe(connection);
    probe.setSql(statement.fieldsOnly());
    openReadOnly(probe, view, connection);
    std::vector<ViewField> fields;
    for (int i = 0; i < probe.fieldCount(); ++i)
        fields.push_back({probe.field(i).fieldName(), probe.field(i).dataType()});
    return fields;
}

QString DataViewQuery::statementText(const DataView &view, omdata::Connection *connection)
{
    return filteredStatement(view, connection).first;
}

DataViewQuery::DataViewQuery(const DataView &view, omdata::Connection *connection) : m_query(connection)
{
    const auto [sql, criteria] = filteredStatement(view, connection);
    m_query.setSql(sql);
    // The names are those bind() gave out: the value stored as omCriteria1 fills the marker
    // :omCriteria1.
    for (const auto &[name, value] : criteria.values)
        m_query.paramByName(name).setValue(value);
    openReadOnly(m_query, view, connection);
}

int DataViewQuery::rowCount() const
{
    return m_rows.rowCount();
}

int DataViewQuery::fieldIndex(const QString &name) const
{
    return m_rows.fieldIndex(name);
}

QVariant DataViewQuery::value(int row, int field) const
{
    return m_rows.value(row, field);
}

QString DataViewQuery::fieldName(int field) const
{
    return m_rows.fieldName(field);
}

}  // namespace omreport
