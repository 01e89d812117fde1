#pragma once
// A data view run on a connection: its fields are read first (for no rows),
// the criteria are checked against them and bound, then its rows are read.
// Each statement runs while the database refuses to write (ReadOnlyScope) and
// is stopped when it runs longer than the time limit.
#include "platform/data/omQuery.h"
#include "platform/report/data/omCriteriaSql.h"
#include "platform/report/data/omPipeline.h"

#include <chrono>

namespace omreport {

class DataViewQuery : public Pipeline {
public:
    // Throws DataViewError (with the database's message when a statement
    // fails) and leaves nothing open.
    DataViewQuery(const DataView &view, omdata::Connection *connection);

    // The fields of the view and the statement with its bound condition,
    // without reading rows.
    static std::vector<ViewField> viewFields(const DataView &view, omdata::Connection *connection);
    static QString statementText(const DataView &view, omdata::Connection *connection);

    // The time each statement of a view may run, 120 s; returns the limit
    // before. A test sets a shorter one.
    static std::chrono::milliseconds setTimeLimit(std::chrono::milliseconds limit);

    int rowCount() const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;
    QString fieldName(int field) const override;

    // The rows as a dataset, for a grid over them.
    omdata::Query &query() { return m_query; }

private:
    omdata::Query m_query;
    QueryPipeline m_rows{m_query};
};

}  // namespace omreport
