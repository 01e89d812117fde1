#pragma once
// A data view's SQL taken apart so that criteria can filter it: one SELECT
// (or WITH ... SELECT) statement, or a chain of them joined by set operators,
// its ORDER BY set aside, and the statement rebuilt as
// "select * from (...) om_view where ... order by ...".
// The text is read as its database reads it, so that nothing the guard takes
// for a quoted text or a comment runs as a second statement there; the
// statement rebuilt is read by the same guard again before it is given out.
#include "platform/data/omConnection.h"
#include "platform/report/data/omDataViewError.h"

#include <QStringList>

namespace omreport {

class ViewStatement {
public:
    // Throws DataViewError when the text is not one SELECT or WITH ... SELECT
    // statement followed by nothing but its ORDER BY (with the row limit of
    // the dialect), SQL Server's OPTION clause and semicolons; when it holds a
    // parameter, "{" or "}" (anywhere), SELECT ... INTO, a function that
    // reaches into the program (SQLite's LOAD_EXTENSION, FTS3_TOKENIZER), or
    // reads through another server or from files (SQL Server).
    ViewStatement(const QString &sql, const QString &viewName, omdata::Dialect dialect);

    // A seam for tests only: while one lives, "{" and "}" pass the guard, so
    // that a test can show what the drivers and the database do with a view
    // whose text a driver rewrites. The programs never make one.
    class BracesPassing {
    public:
        BracesPassing();
        ~BracesPassing();
        BracesPassing(const BracesPassing &) = delete;
        BracesPassing &operator=(const BracesPassing &) = delete;
    };

    // The statement with the condition as its WHERE (none when empty) and the
    // original order. A statement that limits its rows (TOP, LIMIT, OFFSET)
    // keeps its ORDER BY inside, so that the condition filters the rows the
    // limit kept. The outer order names the view's columns the items are; an
    // order it cannot say stays inside on SQLite. Throws DataViewError when
    // the order names a column that is not among columns (the view's own),
    // which the outer order cannot see, and on SQL Server when it cannot say
    // the order.
    QString filtered(const QString &condition, const QStringList &columns) const;
    // The statement for no rows, to learn the view's fields.
    QString fieldsOnly() const;

private:
    enum class Markers { Refused, Criteria };
    ViewStatement(const QString &sql, const QString &viewName, omdata::Dialect dialect, Markers markers);

    QString wrapped(const QString &condition, bool ordered) const;

    QString m_viewName;
    omdata::Dialect m_dialect;
    QString m_withList;          // "with a as (...), b as (...)" when the statement has one
    QString m_body;              // the statement without its outer ORDER BY and OPTION
    QString m_orderBy;           // the ORDER BY items naming the view's columns
    QStringList m_orderColumns;  // the items that are a bare column
    QString m_option;            // SQL Server's "option (...)"
    QString m_unorderable;       // SQL Server: an order that no outer order can say, refused when filtered
};

}  // namespace omreport
