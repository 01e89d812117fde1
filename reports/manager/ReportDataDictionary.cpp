/*
 * Supplies the report designer with the tables, columns and joins it can offer, read from the SQL
 * Server system tables and from dbo.ReportJoins. The constructor only prepares three queries;
 * tables, fields and joins each pass through ready, which opens the query on first use and leaves
 * it open for later calls. The lists are therefore as old as the last opening, until close or
 * reopen is called. Reading moves the cursor of the shared query, so two reads of the same list
 * must not overlap.
 */
#include "reports/manager/ReportDataDictionary.h"

#include "reports/manager/ReportsLog.h"

#include "common/omIgnoredError.h"

#include "platform/data/omDatabaseError.h"

namespace {

// Only an exact capital "T" counts as true; "F", an empty text or a small "t" gives false.
bool flag(omdata::Query &q, const char *name)
{
    return omdata::fieldText(q, name) == QLatin1String("T");
}

}  // namespace

ReportDataDictionary::ReportDataDictionary(omdata::Connection *connection, QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ppDictionary1"));
    sqlTables = new omdata::Query(connection, this);
    sqlTables->setObjectName(QStringLiteral("sqlTables"));
    sqlTables->clearSql();
    sqlTables->addSql(QStringLiteral("select Name as TableName, Name as TableAlias "));
    sqlTables->addSql(QStringLiteral("from sysobjects"));
    sqlTables->addSql(QStringLiteral("where Name<>'dtproperties' "));
    // In sysobjects xtype 'U' marks user tables and 'V' views, so stored procedures, keys and
    // other objects stay out of the list.
    sqlTables->addSql(QStringLiteral("and (xtype='U' or xtype='V')"));
    sqlTables->addSql(QStringLiteral("order by TableName"));

    // Types are joined on xusertype: several types share an xtype (nvarchar
    // and sysname), and a join on it lists such a column once for each.
    sqlFields = new omdata::Query(connection, this);
    sqlFields->setObjectName(QStringLiteral("sqlFields"));
    sqlFields->clearSql();
    // The flags are constants in the statement, not stored settings: each column comes out
    // selectable, searchable and sortable, and neither auto-search nor mandatory. The alias is
    // simply the column name.
    sqlFields->addSql(QStringLiteral("select sysobjects.name as TableName, syscolumns.Name as FieldName, "));
    sqlFields->addSql(
        QStringLiteral("syscolumns.Name as FieldAlias, systypes.name as SQLDataType,  'T' as Selectable, "));
    sqlFields->addSql(QStringLiteral("'T' as Searchable, 'T' as Sortable, 'F' as AutoSearch, 'F' as Mandatory"));
    sqlFields->addSql(QStringLiteral("from sysobjects, syscolumns, systypes"));
    sqlFields->addSql(
        QStringLiteral("where (sysobjects.xtype='U' or sysobjects.xtype='V') and sysobjects.id = syscolumns.id "));
    sqlFields->addSql(
        QStringLiteral("and syscolumns.xusertype=systypes.xusertype and sysobjects.name<>'dtproperties'"));
    sqlFields->addSql(QStringLiteral("order by sysobjects.Name, syscolumns.Name"));
    sqlFields->setReadOnly(true);

    sqlJoins = new omdata::Query(connection, this);
    sqlJoins->setObjectName(QStringLiteral("sqlJoins"));
    sqlJoins->clearSql();
    // joins reads TableName1, FieldNames1, TableName2, FieldNames2, JoinType and Operators by
    // name, so the table has to keep these columns.
    sqlJoins->addSql(QStringLiteral("select * from dbo.ReportJoins"));
    sqlJoins->addSql(QStringLiteral("order by TableName1, TableName2"));
    sqlJoins->setReadOnly(true);
}

void ReportDataDictionary::setConnection(omdata::Connection *connection)
{
    for (omdata::Query *q : {sqlTables, sqlFields, sqlJoins})
        q->setConnection(connection);
}

void ReportDataDictionary::close()
{
    for (omdata::Query *q : {sqlTables, sqlFields, sqlJoins})
        q->close();
}

// Closes first so that the statements run afresh. Unlike ready, this neither looks at m_switchedOn
// nor catches errors: if sqlTables fails to open, the exception reaches the caller and the other
// two stay closed until they are next needed.
void ReportDataDictionary::reopen()
{
    close();
    for (omdata::Query *q : {sqlTables, sqlFields, sqlJoins})
        q->open();
}

// While the dictionary is switched off, no query is opened and even rows already loaded are
// withheld. A database error on opening is logged and answered with false, so the designer gets an
// empty list instead of an exception; the next call tries again.
bool ReportDataDictionary::ready(omdata::Query &q) const
{
    if (!m_switchedOn)
        return false;
    if (q.active())
        return true;
    try {
        q.open();
        return true;
    } catch (const omdata::DatabaseError &) {
        LogIgnoredError(lcReports, "Reading the data dictionary");
        return false;
    }
}

std::vector<omreport::DictionaryTable> ReportDataDictionary::tables()
{
    std::vector<omreport::DictionaryTable> out;
    if (!ready(*sqlTables))
        return out;
    omdata::Query &q = *sqlTables;
    for (q.first(); !q.eof(); q.next())
        out.push_back({omdata::fieldText(q, "TableName"), omdata::fieldText(q, "TableAlias")});
    return out;
}

std::vector<omreport::DictionaryField> ReportDataDictionary::fields(const QString &tableName)
{
    std::vector<omreport::DictionaryField> out;
    if (!ready(*sqlFields))
        return out;
    omdata::Query &q = *sqlFields;
    for (q.first(); !q.eof(); q.next()) {
        // The query holds the columns of all tables, so each call walks through every row and
        // keeps the matching ones. Case is ignored: "orders" finds the columns of "Orders", and
        // the result carries the database's spelling.
        if (omdata::fieldText(q, "TableName").compare(tableName, Qt::CaseInsensitive) != 0)
            continue;
        omreport::DictionaryField f;
        f.tableName = omdata::fieldText(q, "TableName");
        f.fieldName = omdata::fieldText(q, "FieldName");
        f.fieldAlias = omdata::fieldText(q, "FieldAlias");
        f.sqlDataType = omdata::fieldText(q, "SQLDataType");
        f.dataType = sqlFieldsCalcFields(f.sqlDataType);
        f.selectable = flag(q, "Selectable");
        f.searchable = flag(q, "Searchable");
        f.sortable = flag(q, "Sortable");
        f.autoSearch = flag(q, "AutoSearch");
        f.mandatory = flag(q, "Mandatory");
        out.push_back(f);
    }
    return out;
}

std::vector<omreport::DictionaryJoin> ReportDataDictionary::joins()
{
    std::vector<omreport::DictionaryJoin> out;
    if (!ready(*sqlJoins))
        return out;
    omdata::Query &q = *sqlJoins;
    // The values are filled in by position, so their order here has to match the member order of
    // DictionaryJoin.
    for (q.first(); !q.eof(); q.next())
        out.push_back({omdata::fieldText(q, "TableName1"), omdata::fieldText(q, "FieldNames1"),
                       omdata::fieldText(q, "TableName2"), omdata::fieldText(q, "FieldNames2"),
                       omdata::fieldText(q, "JoinType"), omdata::fieldText(q, "Operators")});
    return out;
}

// Translates a SQL Server type name into the designer's type name by searching the table below.
// The comparison is case-sensitive and covers the whole name: "nvarchar" gives dtString and
// "money" gives dtCurrency, while a name that is not listed, such as "bit" or "sysname", gives
// dtNotKnown.
QString ReportDataDictionary::sqlFieldsCalcFields(const QString &sqlDataType)
{
    struct Mapping {
        const char *dataType;
        std::initializer_list<const char *> names;
    };
    static const Mapping mappings[] = {
        {"dtString", {"varchar", "nvarchar", "char", "nchar", "binary", "varbinary"}},
        {"dtDouble", {"numeric", "float", "decimal", "real"}},
        {"dtDatetime", {"datetime", "timestamp", "smalldatetime"}},
        {"dtInteger", {"integer", "smallint", "int", "tinyint"}},
        {"dtCurrency", {"money", "smallmoney"}},
        {"dtMemo", {"ntext", "text"}},
        {"dtGraphic", {"image"}},
        {"dtVariant", {"sqlvariant", "sql_variant"}},
    };
    for (const Mapping &m : mappings)
        for (const char *name : m.names)
            if (sqlDataType == QLatin1String(name))
                return QLatin1String(m.dataType);
    return QStringLiteral("dtNotKnown");
}
