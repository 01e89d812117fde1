/*
 * Limits four lookup datasets to rows whose site list overlaps the requester site in the current
 * sqlUsers row. AttachLookupSiteFilters gives each lookup a filter handler and an open handler
 * that shows its list with commas. The filters read the data module whenever they are called, so
 * they follow its user row and code type as these stand then. Codes must also pass a type test.
 */
#include "request/data/LookupSiteFilters.h"

#include "request/data/RequestDataModule.h"
#include "request/data/SiteList.h"

#include "platform/data/omQuery.h"

namespace {

QString text(omdata::Query &q, const QString &field)
{
    const omdata::Field *f = q.findField(field);
    // A missing field reads as empty, which SitesOverlap takes as no limit.
    return f ? f->asString() : QString();
}

QString requesterSites(TDataModule1 &dm)
{
    omdata::Query &users = *dm.sqlUsers;
    return users.active() && !users.isEmpty() ? text(users, QStringLiteral("RequesterSite")) : QString();
}

bool sitesAccepted(TDataModule1 &dm, omdata::Query &row, const QString &siteColumn)
{
    return SitesOverlap(requesterSites(dm), text(row, siteColumn));
}

// Shows the field's site list with commas once the lookup is open.
void showSitesWithCommas(omdata::Query &lookup, const QString &siteColumn)
{
    // The handler already present is kept by value and run first, so this one adds to it instead
    // of replacing it.
    omdata::Query::Handler previous = lookup.afterOpen;
    lookup.afterOpen = [previous, siteColumn](omdata::Query &q) {
        if (previous)
            previous(q);
        // The field is looked up after each opening, and only its display text changes; the
        // filters go on reading the list with "~".
        if (omdata::Field *f = q.findField(siteColumn))
            f->onGetText = [](const omdata::Field &field, QString &shown, bool) {
                shown = SiteListDisplayText(field.asString());
            };
    };
}

}  // namespace

// Accepts a row of the wanted type, or a "ZSystem" row when includeManage is set and the
// permission level is "F" or "W". The permission comes as a function so that it is asked for only
// when a row depends on it: a row matching codeType never calls it.
bool CodeTypeAccepted(const QString &rowCodeType, const QString &codeType, bool includeManage,
                      const std::function<QString()> &permission)
{
    if (rowCodeType == codeType)
        return true;
    if (!includeManage || rowCodeType != QLatin1String("ZSystem"))
        return false;
    const QString level = permission();
    return level == QLatin1String("F") || level == QLatin1String("W");
}

void sqlCodesFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept)
{
    // The site test comes first, so a row it refuses costs no type or permission check.
    Accept = sitesAccepted(dm, DataSet, QStringLiteral("SiteLimitCodes")) &&
             CodeTypeAccepted(text(DataSet, QStringLiteral("CodeType")), dm.CodeType(), dm.CodesIncludeManage(), [&dm] {
                 return dm.GetPermissionSetting(QStringLiteral("Administration"), QStringLiteral("Codes"));
             });
}

void sqlCostCentersFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept)
{
    Accept = sitesAccepted(dm, DataSet, QStringLiteral("SiteLimitCostCenter"));
}

void sqlRequestersFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept)
{
    Accept = sitesAccepted(dm, DataSet, QStringLiteral("RequesterSite"));
}

void sqlServicesFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept)
{
    Accept = sitesAccepted(dm, DataSet, QStringLiteral("SiteLimitService"));
}

// The four lookups must exist before this call, and dm must outlive the handlers, which hold it by
// reference.
void AttachLookupSiteFilters(TDataModule1 &dm)
{
    using Filter = void (*)(TDataModule1 &, omdata::Query &, bool &);
    const struct {
        omdata::Query *lookup;
        Filter filter;
        const char *siteColumn;
    } lookups[] = {
        {dm.sqlCodes, sqlCodesFilterRecord, "SiteLimitCodes"},
        {dm.sqlCostCenters, sqlCostCentersFilterRecord, "SiteLimitCostCenter"},
        {dm.sqlRequesters, sqlRequestersFilterRecord, "RequesterSite"},
        {dm.sqlServices, sqlServicesFilterRecord, "SiteLimitService"},
    };
    for (const auto &l : lookups) {
        // Copied out because the handler outlives the local table; a captured reference to the
        // entry would dangle.
        const Filter filter = l.filter;
        // Unlike the open handler, this replaces any earlier filter handler. It is set before
        // filtering is switched on, so the filter has its test in place from the start.
        l.lookup->onFilterRecord = [&dm, filter](omdata::Query &q, bool &accept) { filter(dm, q, accept); };
        l.lookup->setFiltered(true);
        showSitesWithCommas(*l.lookup, QLatin1String(l.siteColumn));
    }
}
