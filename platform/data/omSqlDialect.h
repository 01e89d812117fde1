#pragma once
// The SQL the programs write is SQL Server's. On the embedded SQLite database
// this one place gives the text SQLite runs: the "dbo." prefix dropped, "top"
// as "limit", and the SQLite text of the few statements SQLite cannot run.
#include "platform/data/omConnection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace omdata {

QString sqlForDialect(const QString &sql, Dialect dialect);

// The value bound for a parameter: on SQLite, date-times become the stored
// text "yyyy-MM-dd HH:mm:ss.zzz" and Booleans 1 or 0; a null keeps a type.
QVariant bindValueFor(const QVariant &value, Dialect dialect);

// The one text form of a date-time in the embedded database.
QString storedDateTimeText(const QDateTime &t);

// One name quoted for a generated statement from its bare text, whatever it
// holds: "Re]q" -> "[Re]]q]". SQLite ends a bracketed name at its first "]",
// so there a name that holds one is written in double quotes.
QString quotedIdentifier(const QString &name, Dialect dialect);

// A table name as a statement writes it, each part quoted from its bare name:
// "dbo.Reports" and "[dbo].[Reports]" -> "[dbo].[Reports]".
QString quotedTableName(const QString &name, Dialect dialect);

}  // namespace omdata
