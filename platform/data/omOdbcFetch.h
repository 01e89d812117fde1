#pragma once
// Reading a result set through the ODBC API straight into a row cache:
// columns bound by type (date-times as their text from a driver that keeps
// values as text), text in the width the driver keeps it in, long
// values read in parts only as long as they are, and rows fetched in blocks
// wherever no value may have to be read a second time.
#include <QVariant>

namespace omdata {

class RowCache;

// What a driver answers about itself that decides how results are read.
struct OdbcDriverTraits {
    bool wideText = false;          // it lists wide character types: text is asked for as UTF-16, else as UTF-8
    bool getDataAnyColumn = false;  // SQLGetData reads any unbound column, not only those after the last bound one
    bool getDataBound = false;      // ... bound columns too, so a text longer than its buffer is read again
    // It keeps every value as text (the SQLite driver): a date-time is read
    // as its text, which costs the driver a copy rather than a conversion,
    // and taken apart here when it is in the usual form; any other text is
    // read again as a date-time by the driver. Used only with getDataBound.
    bool dateTimesAsText = false;
};

// Asks the driver of an open connection; connectionHandle is the handle Qt's
// ODBC driver gives (QSqlDriver::handle()). Throws DatabaseError when it is
// no ODBC handle.
OdbcDriverTraits askOdbcDriver(const QVariant &connectionHandle);

// Reads every row of an executed statement, positioned before its first row
// (the handle Qt's ODBC result gives, QSqlResult::handle()), into cache,
// which is reset to the result's columns. The statement's bindings and block
// size are given back as they were. Throws DatabaseError with the driver's
// message when reading fails, and when a text is longer than its column's
// size and the driver cannot read it again.
void fetchOdbcRows(const QVariant &statementHandle, const OdbcDriverTraits &driver, RowCache &cache);

}  // namespace omdata
