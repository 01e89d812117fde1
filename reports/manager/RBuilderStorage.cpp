// Favourites, group lists and the storage of single reports, kept by the
// report store; and the access level of the open report.
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/ReportsLog.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"
#include "common/omIgnoredError.h"

#include <QListWidget>

namespace {

// Clearing deletes the old items with their ticks, so each refill starts unticked. An item made
// with the list as its parent is appended to it and owned by it.
void fillCheckList(QListWidget *list, const QStringList &names)
{
    list->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

}  // namespace

void TfrmRBuilder::AddToFavorites(const QString &fReportName, const QString &fReportGroup, const QString &fUserName)
{
    FStore->addFavorite(fReportName, fReportGroup, fUserName);
}

void TfrmRBuilder::DropFromFavorites(const QString &fReportName, const QString &fReportGroup, const QString &fUserName)
{
    FStore->dropFavorite(fReportName, fReportGroup, fUserName);
}

void TfrmRBuilder::PopulatePublicReports(const QString &fGroup, QListWidget *fList)
{
    fillCheckList(fList, FStore->publicReports(fGroup));
}

void TfrmRBuilder::PopulateFavoritesReports(const QString &fGroup, QListWidget *fList, const QString &fLogin)
{
    fillCheckList(fList, FStore->favoriteReports(fGroup, fLogin));
}

// Sets CurrentAccess, starting from "R": that level stays when no row matches or the rights cannot
// be read, so a failed look-up never raises it to "F".
void TfrmRBuilder::SetAccess(const QString &vCategory, const QString &vItem)
{
    CurrentAccess = QStringLiteral("R");
    // Here vItem is the level itself and not an item to look up; it is taken before the rights are
    // read, for administrators too.
    if (vCategory == QLatin1String("Force")) {
        CurrentAccess = vItem;
        return;
    }
    try {
        Users.first();
        // A full administrator gets "F" without a row of their own.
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
    return FStore->locate(fReportName, fReportGroup);
}

// True whenever the store's write returns, so a failure can reach the caller only as an exception.
bool TfrmRBuilder::WriteReport(const QString &fReportName, const QString &fReportGroup, const QString &fReportDef)
{
    FStore->write(fReportName, fReportGroup, fReportDef);
    return true;
}
