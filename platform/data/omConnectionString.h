#pragma once
// Connection strings in the settings' key=value syntax, and their mapping
// onto the attribute string an ODBC driver manager takes.
#include <QList>
#include <QPair>
#include <QString>

namespace omdata {

using ConnectionPieces = QList<QPair<QString, QString>>;

// Splits "Key=Value;Key={quoted;value}" into pieces, in order. A value that
// starts with "{" runs to the first "}" not followed by another "}"; a doubled
// "}}" inside stands for one "}". Throws DatabaseError on an unterminated brace.
ConnectionPieces parseConnectionString(const QString &s);

// The value of the first piece named key (case-insensitive); empty when absent.
QString pieceValue(const ConnectionPieces &pieces, const QString &key);
bool hasPiece(const ConnectionPieces &pieces, const QString &key);

// Quotes a value so that it stays one value: in braces, with "}" doubled,
// when it holds ";", a brace or blanks at either end; unchanged otherwise.
QString quoteConnectionValue(const QString &value);

// The ODBC attribute string and login timeout for a connection string whose
// DriverID is "MSSQL" (FreeTDS) or "ODBC" (the named ODBC driver). No
// attribute may hold ".dsn", which would make the string a file data source:
// an SQLite database file whose path holds it goes as a URI that spells the
// dots "%2E", any other such value is refused (DatabaseError).
struct OdbcTarget {
    QString attributes;
    int loginTimeout = -1;  // seconds; -1 when the string names none
    bool sqlite = false;    // the ODBC driver is the SQLite one
    QString databaseFile;   // with the SQLite driver: the database file
};
OdbcTarget odbcTargetFor(const QString &connectionString, const QString &defaultDriverId);

}  // namespace omdata
