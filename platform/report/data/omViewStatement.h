#pragma once
// A data view's SQL taken apart so that criteria can filter it: one SELECT
// (or WITH ... SELECT) statement, its trailing ORDER BY set aside, and the
// statement rebuilt as "select * from (...) om_view where ... order by ...".
// The text is read as its database reads it, so that nothing the guard takes
// for a quoted text or a comment runs as a second statement there.
#include "platform/data/omConnection.h"
#include "platform/report/data/omDataViewError.h"

namespace omreport {

class ViewStatement {
public:
    // Throws DataViewError when the text is not one SELECT or WITH ... SELECT
    // statement followed by nothing but its ORDER BY (with the row limit of
    // the dialect) and semicolons.
    ViewStatement(const QString &sql, const QString &viewName, omdata::Dialect dialect);

    // The statement with the condition as its WHERE (none when empty) and
    // the original order.
    QString filtered(const QString &condition) const;
    // The statement for no rows, to learn the view's fields.
    QString fieldsOnly() const;

private:
    QString wrapped(const QString &condition, bool ordered) const;

    QString m_withList;  // "with a as (...), b as (...)" when the statement has one
    QString m_body;      // the SELECT without its ORDER BY
    QString m_orderBy;   // the ORDER BY items, their table prefixes dropped
};

}  // namespace omreport
