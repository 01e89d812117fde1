// Favourites, group lists, the access level and the storage of single
// reports; every value reaches the database as a bound parameter.
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/RBuilderConversion.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"
#include "reports/manager/ReportsLog.h"
#include "common/omIgnoredError.h"

#include <QListWidget>

namespace {

void fillCheckList(omdata::Query &q, QListWidget *list)
{
    list->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QListWidgetItem(q.fieldByName(QStringLiteral("ReportName")).asString(), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void bindFavorite(omdata::Query &q, const QString &name, const QString &group, const QString &login)
{
    q.paramByName(QStringLiteral("pReportName")).setValue(name);
    q.paramByName(QStringLiteral("pReportGroup")).setValue(group);
    q.paramByName(QStringLiteral("pLogin")).setValue(login);
}

}  // namespace

void TfrmRBuilder::AddToFavorites(const QString &fReportName, const QString &fReportGroup, const QString &fUserName)
{
    if (fReportName.isEmpty() || fReportGroup.isEmpty() || fUserName.isEmpty())
        return;
    try {
        sqlWork->close();
        sqlWork->setSql(QStringLiteral("select Count(RecordNumber) Counter from dbo.ReportsFav\n"
                                       "where ReportName=:pReportName and ReportGroup=:pReportGroup and Login=:pLogin"));
        bindFavorite(*sqlWork, fReportName, fReportGroup, fUserName);
        sqlWork->open();
        if (sqlWork->fieldByName(QStringLiteral("Counter")).asInteger() == 0) {
            sqlWork->close();
            sqlWork->setSql(QStringLiteral("insert into dbo.ReportsFav\n"
                                           "(Login, ReportName, ReportGroup)\n"
                                           "Values (:pLogin, :pReportName, :pReportGroup)"));
            bindFavorite(*sqlWork, fReportName, fReportGroup, fUserName);
            sqlWork->execSql();
        }
        sqlWork->close();
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Adding a report to the favorites");
    }
}

void TfrmRBuilder::DropFromFavorites(const QString &fReportName, const QString &fReportGroup, const QString &fUserName)
{
    if (fReportName.isEmpty() || fReportGroup.isEmpty() || fUserName.isEmpty())
        return;
    try {
        sqlWork->close();
        sqlWork->setSql(QStringLiteral("delete from dbo.ReportsFav\n"
                                       "where ReportName=:pReportName and ReportGroup=:pReportGroup and Login=:pLogin"));
        bindFavorite(*sqlWork, fReportName, fReportGroup, fUserName);
        sqlWork->execSql();
        sqlWork->close();
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Removing a report from the favorites");
    }
}

void TfrmRBuilder::PopulatePublicReports(const QString &fGroup, QListWidget *fList)
{
    sqlWork->close();
    sqlWork->setSql(QStringLiteral("select ReportName from dbo.Reports\n"
                                   "where ReportGroup = :pGroup1\n"
                                   "order by ReportName"));
    sqlWork->paramByName(QStringLiteral("pGroup1")).setValue(fGroup);
    sqlWork->open();
    fillCheckList(*sqlWork, fList);
    sqlWork->close();
}

void TfrmRBuilder::PopulateFavoritesReports(const QString &fGroup, QListWidget *fList, const QString &fLogin)
{
    sqlWork->close();
    sqlWork->setSql(QStringLiteral("select ReportName from dbo.ReportsFav\n"
                                   "where ReportGroup = :pGroup and Login=:pLogin\n"
                                   "order by ReportName"));
    sqlWork->paramByName(QStringLiteral("pGroup")).setValue(fGroup);
    sqlWork->paramByName(QStringLiteral("pLogin")).setValue(fLogin);
    sqlWork->open();
    fillCheckList(*sqlWork, fList);
    sqlWork->close();
}

void TfrmRBuilder::SetAccess(const QString &vCategory, const QString &vItem)
{
    CurrentAccess = QStringLiteral("R");
    if (vCategory == QLatin1String("Force")) {
        CurrentAccess = vItem;
        return;
    }
    try {
        Users.first();
        if (GlobalRecord.FullAdmin) {
            CurrentAccess = QStringLiteral("F");
            return;
        }
        // The users query holds every requester allowed on this computer:
        // only the identified requester's own rows count.
        if (Users.locate(QStringLiteral("EmployeeRecord;Category;Item"),
                         {QVariant(qint64(AppInfo.Employee)), vCategory, vItem}))
            CurrentAccess = Users.fieldByName(QStringLiteral("Setting")).asString();
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Reading the report rights");
    }
}

int TfrmRBuilder::LocateReport(const QString &fReportName, const QString &fReportGroup)
{
    try {
        sqlWork->close();
        sqlWork->clearSql();
        sqlWork->addSql(QStringLiteral("select RecordNumber, ReportName, ReportGroup, fdDef from dbo.Reports"));
        sqlWork->addSql(QStringLiteral("where ReportName=:pReport"));
        if (!fReportGroup.isEmpty())
            sqlWork->addSql(QStringLiteral("and ReportGroup=:pGroup"));
        sqlWork->addSql(QStringLiteral("order by ReportName"));
        sqlWork->paramByName(QStringLiteral("pReport")).setValue(fReportName);
        if (!fReportGroup.isEmpty())
            sqlWork->paramByName(QStringLiteral("pGroup")).setValue(fReportGroup);
        sqlWork->open();
        return sqlWork->recordCount();
    } catch (const std::exception &) {
        return 0;
    }
}

bool TfrmRBuilder::WriteReport(const QString &fReportName, const QString &fReportGroup, const QString &fReportDef)
{
    sqlWork->close();
    sqlWork->setSql(QStringLiteral("select * from dbo.Reports\n"
                                   "where ReportName = :pREport"));
    sqlWork->paramByName(QStringLiteral("pREport")).setValue(fReportName);
    sqlWork->setUpdateTable(QStringLiteral("Reports"));
    sqlWork->setKeyFields(QStringLiteral("RecordNumber"));
    sqlWork->setAutoIncField(QStringLiteral("RecordNumber"));
    sqlWork->open();
    if (sqlWork->isEmpty())
        sqlWork->append();
    else
        sqlWork->edit();
    sqlWork->fieldByName(QStringLiteral("ReportName")).setAsString(fReportName);
    sqlWork->fieldByName(QStringLiteral("ReportGroup")).setAsString(fReportGroup);
    sqlWork->fieldByName(QStringLiteral("NewDef")).setAsString(fReportDef);
    sqlWork->fieldByName(QStringLiteral("fdDef")).setAsString(ConvertReportStrings(fReportDef));
    sqlWork->post();
    return true;
}
