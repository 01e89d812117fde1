#pragma once
// The site limits of the request data module's lookups: codes, cost
// centers, services and requesters show only the rows whose site list shares
// a site with the identified requester's (the current row of sqlUsers), and
// their site-list columns show the names separated by commas. The codes
// lookup also shows only the selected code type, plus the code-management
// rows ("ZSystem") when they are asked for and the requester may manage
// codes.
#include <QString>

#include <functional>

class TDataModule1;

namespace omdata {
class Query;
}

// Switches filtering on for the four lookups and attaches the record filters
// and the display of their site-list fields (the data module's creation).
void AttachLookupSiteFilters(TDataModule1 &dm);

// The record filters.
void sqlCodesFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept);
void sqlCostCentersFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept);
void sqlRequestersFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept);
void sqlServicesFilterRecord(TDataModule1 &dm, omdata::Query &DataSet, bool &Accept);

// The codes rule once the sites overlap: the row's code type is the selected
// one, or, with includeManage and a level "F" or "W" from permission(), the
// code-management type "ZSystem".
bool CodeTypeAccepted(const QString &rowCodeType, const QString &codeType, bool includeManage,
                      const std::function<QString()> &permission);
