/*
 * Scans an SQL text for quoted names that hold a dot, and asks SQLite itself for the names of a
 * statement's columns. The two functions share no state: one only reads the text, the other opens
 * and closes a connection of its own on each call.
 */
#include "platform/data/omSqliteColumnNames.h"

#include "platform/data/omConnection.h"
#include "platform/data/omSqlLexer.h"

#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcSqliteColumnNames, "om.data.columns")

namespace omdata {

bool namesDottedColumn(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype end = skipQuotedOrComment(sql, i, Dialect::Sqlite);
        if (end == i) {
            ++i;
            continue;
        }
        const QChar open = sql.at(i);
        // Single-quoted texts and comments are skipped whole, so 'a.b' does not count but "a.b"
        // does. An unquoted a.b is passed one character at a time and does not count either.
        if ((open == u'"' || open == u'[' || open == u'`') && QStringView(sql).mid(i, end - i).contains(u'.'))
            return true;
        i = end;
    }
    return false;
}

std::optional<QStringList> sqliteColumnNames(const QString &databaseFile, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    std::optional<QStringList> names;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &statement, nullptr) == SQLITE_OK && statement) {
        // Set before the loop, so a statement without result columns gives an empty list, not
        // none.
        names.emplace();
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            *names << QString::fromUtf8(sqlite3_column_name(statement, i));
    } else {
        qCWarning(lcSqliteColumnNames).noquote()
            << "Reading the column names from SQLite failed, the driver's are kept:"
            << (db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection"));
    }
    // The statement goes first, as sqlite3_close refuses a connection that still has one. Both
    // calls accept null, so every path ends here.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return names;
}

}  // namespace omdata
