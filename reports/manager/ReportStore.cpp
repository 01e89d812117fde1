/*
 * Runs the SQL for the report and favourites tables through a single query object, FWork. A method
 * closes whatever the previous one left open, sets its own statement, binds the values and runs
 * it, so a result still open in FWork lasts only until the next call. Most look-ups copy what they
 * need and close the query; locate() leaves its rows open for the caller, and write() ends without
 * closing. Database errors reach the caller except in locate(), groups() and the two favourites
 * edits, which catch them.
 */
#include "reports/manager/ReportStore.h"

#include "reports/manager/RBuilderConversion.h"
#include "reports/manager/ReportsLog.h"

#include "common/omIgnoredError.h"

namespace {

// Binds by name, not position, so it serves the count, the insert and the delete alike, although
// the insert lists the login first.
void bindFavorite(omdata::Query &q, const QString &name, const QString &group, const QString &login)
{
    q.paramByName(QStringLiteral("pReportName")).setValue(name);
    q.paramByName(QStringLiteral("pReportGroup")).setValue(group);
    q.paramByName(QStringLiteral("pLogin")).setValue(login);
}

}  // namespace

// Expects FWork to be open with the wanted text in its first column. The caller's statement
// decides the order.
QStringList ReportStore::names()
{
    QStringList out;
    for (FWork.first(); !FWork.eof(); FWork.next())
        out << FWork.field(0).asString();
    FWork.close();
    return out;
}

int ReportStore::locate(const QString &name, const QString &group)
{
    try {
        FWork.close();
        FWork.clearSql();
        FWork.addSql(QStringLiteral("select RecordNumber, ReportName, ReportGroup, fdDef from dbo.Reports"));
        FWork.addSql(QStringLiteral("where ReportName=:pReport"));
        // The group condition and its parameter below depend on the same test and must stay
        // paired: a parameter is bound only if the statement names it.
        if (!group.isEmpty())
            FWork.addSql(QStringLiteral("and ReportGroup=:pGroup"));
        FWork.addSql(QStringLiteral("order by ReportName"));
        FWork.paramByName(QStringLiteral("pReport")).setValue(name);
        if (!group.isEmpty())
            FWork.paramByName(QStringLiteral("pGroup")).setValue(group);
        FWork.open();
        return FWork.recordCount();
    } catch (const std::exception &) {
        // A failure looks the same to the caller as no matching row.
        return 0;
    }
}

qint64 ReportStore::otherReportNamed(const QString &name, const QString &group, qint64 except)
{
    FWork.close();
    // coalesce turns a missing group into '', so an empty group argument finds rows whose
    // ReportGroup is null, which a plain comparison in SQL would not. The except record is left
    // out so that a report does not clash with itself.
    FWork.setSql(QStringLiteral("select RecordNumber from dbo.Reports\n"
                                "where ReportName=:pReportName and coalesce(ReportGroup, '')=:pReportGroup\n"
                                "and RecordNumber>0 and RecordNumber<>:pRecord\n"
                                "order by RecordNumber"));
    FWork.paramByName(QStringLiteral("pReportName")).setValue(name);
    FWork.paramByName(QStringLiteral("pReportGroup")).setValue(group);
    FWork.paramByName(QStringLiteral("pRecord")).setValue(except);
    FWork.open();
    // Record numbers below 1 are excluded by the statement, so 0 is free to mean that none was
    // found.
    const qint64 found = FWork.isEmpty() ? 0 : FWork.field(0).asLargeInt();
    FWork.close();
    return found;
}

bool ReportStore::readNameAndRecipients(qint64 record, QString &name, QString &emailList)
{
    FWork.close();
    FWork.setSql(QStringLiteral("select ReportName, EmailList from dbo.Reports\n"
                                "where RecordNumber=:pRecord and RecordNumber>0"));
    FWork.paramByName(QStringLiteral("pRecord")).setValue(record);
    FWork.open();
    const bool found = !FWork.isEmpty();
    // The outputs are assigned only when a row exists, so the caller's values survive a miss.
    if (found) {
        name = FWork.field(0).asString();
        emailList = FWork.field(1).asString();
    }
    FWork.close();
    return found;
}

QString ReportStore::importedTemplate(qint64 record)
{
    FWork.close();
    // Unlike the look-ups above, this one does not demand a positive record number.
    FWork.setSql(QStringLiteral("select NewDef from dbo.Reports\n"
                                "where RecordNumber=:pRecord"));
    FWork.paramByName(QStringLiteral("pRecord")).setValue(record);
    FWork.open();
    const QString newDef = FWork.isEmpty() ? QString() : FWork.field(0).asString();
    FWork.close();
    return newDef;
}

void ReportStore::write(const QString &name, const QString &group, const QString &definition)
{
    FWork.close();
    // The row is looked up by name alone. A report found under another group is therefore moved to
    // the given group instead of being stored a second time.
    FWork.setSql(QStringLiteral("select * from dbo.Reports\n"
                                "where ReportName = :pREport"));
    FWork.paramByName(QStringLiteral("pREport")).setValue(name);
    // The select only fetches the row. The table, key and auto-increment names tell the query
    // where post() has to write it.
    FWork.setUpdateTable(QStringLiteral("Reports"));
    FWork.setKeyFields(QStringLiteral("RecordNumber"));
    FWork.setAutoIncField(QStringLiteral("RecordNumber"));
    FWork.open();
    // An empty result means the name is new and a row is appended; otherwise the current row, the
    // first one returned, is edited.
    if (FWork.isEmpty())
        FWork.append();
    else
        FWork.edit();
    FWork.fieldByName(QStringLiteral("ReportName")).setAsString(name);
    FWork.fieldByName(QStringLiteral("ReportGroup")).setAsString(group);
    FWork.fieldByName(QStringLiteral("NewDef")).setAsString(definition);
    // Both forms come from the same text, so NewDef and fdDef stay in step; changing one without
    // the other would break that.
    FWork.fieldByName(QStringLiteral("fdDef")).setAsString(ConvertReportStrings(definition));
    FWork.post();
}

void ReportStore::markAllUnconverted()
{
    FWork.close();
    // There is no where clause: the flag is reset on the whole table.
    FWork.setSql(QStringLiteral("update dbo.Reports set Converted='N'"));
    FWork.execSql();
    FWork.close();
}

QStringList ReportStore::groups()
{
    QStringList out;
    try {
        FWork.close();
        // Grouping gives one row per group name. Rows without a group form a row of their own,
        // which the loop below drops.
        FWork.setSql(QStringLiteral("select ReportGroup from dbo.Reports\n"
                                    "group by ReportGroup\n"
                                    "order by ReportGroup"));
        FWork.open();
        for (FWork.first(); !FWork.eof(); FWork.next()) {
            const QString group = FWork.field(0).asString();
            if (!group.isEmpty())
                out << group;
        }
        FWork.close();
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Listing the report groups");
    }
    // After a failure this still returns the names collected before it.
    return out;
}

QStringList ReportStore::publicReports(const QString &group)
{
    FWork.close();
    FWork.setSql(QStringLiteral("select ReportName from dbo.Reports\n"
                                "where ReportGroup = :pGroup1\n"
                                "order by ReportName"));
    FWork.paramByName(QStringLiteral("pGroup1")).setValue(group);
    FWork.open();
    // names() reads the rows just opened and closes the query.
    return names();
}

QStringList ReportStore::favoriteReports(const QString &group, const QString &login)
{
    FWork.close();
    FWork.setSql(QStringLiteral("select ReportName from dbo.ReportsFav\n"
                                "where ReportGroup = :pGroup and Login=:pLogin\n"
                                "order by ReportName"));
    FWork.paramByName(QStringLiteral("pGroup")).setValue(group);
    FWork.paramByName(QStringLiteral("pLogin")).setValue(login);
    FWork.open();
    return names();
}

void ReportStore::addFavorite(const QString &name, const QString &group, const QString &login)
{
    if (name.isEmpty() || group.isEmpty() || login.isEmpty())
        return;
    try {
        FWork.close();
        // Counting first keeps a second click on the same report from storing the favourite twice.
        FWork.setSql(QStringLiteral("select Count(RecordNumber) Counter from dbo.ReportsFav\n"
                                    "where ReportName=:pReportName and ReportGroup=:pReportGroup and Login=:pLogin"));
        bindFavorite(FWork, name, group, login);
        FWork.open();
        if (FWork.fieldByName(QStringLiteral("Counter")).asInteger() == 0) {
            FWork.close();
            FWork.setSql(QStringLiteral("insert into dbo.ReportsFav\n"
                                        "(Login, ReportName, ReportGroup)\n"
                                        "Values (:pLogin, :pReportName, :pReportGroup)"));
            // The new statement needs its values bound as well; those bound above belonged to the
            // count.
            bindFavorite(FWork, name, group, login);
            FWork.execSql();
        }
        FWork.close();
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Adding a report to the favorites");
    }
}

void ReportStore::dropFavorite(const QString &name, const QString &group, const QString &login)
{
    if (name.isEmpty() || group.isEmpty() || login.isEmpty())
        return;
    try {
        FWork.close();
        // Deletes whatever matches the three values; when no row does, nothing happens.
        FWork.setSql(QStringLiteral("delete from dbo.ReportsFav\n"
                                    "where ReportName=:pReportName and ReportGroup=:pReportGroup and Login=:pLogin"));
        bindFavorite(FWork, name, group, login);
        FWork.execSql();
        FWork.close();
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Removing a report from the favorites");
    }
}
