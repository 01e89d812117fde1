#pragma once
// The SQL the programs write is SQL Server's. On the embedded SQLite database
// this one place gives the text SQLite runs: the "dbo." prefix dropped, "top"
// as "limit", and the SQLite text of the few statements SQLite cannot run.
#include "platform/data/omConnection.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

namespace omdata {

QString sqlForDialect(const QString &sql, Dialect dialect);

// On SQLite a date-time is text: "yyyy-MM-dd HH:mm:ss.zzz" as the programs
// write it, or "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd" or the
// ISO form with a "T" as another program wrote it. Compared as text, two forms
// of one instant differ ("...00:00:00" sorts before "...00:00:00.000"). In a
// SELECT, a column (or qualified column) compared with a date-time parameter,
// named in dateTimeParams in lower case, by =, <>, !=, <, <=, >, >= or
// [not] between, is compared by its value: it is read through strftime into
// the one form the parameter is bound in. Other statements and other
// comparisons are left as they are.
QString sqliteDateTimesByValue(const QString &sql, const QSet<QString> &dateTimeParams);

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
