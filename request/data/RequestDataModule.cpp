// The request data module: its connection and queries, the start-up
// routines, the permission look-up and the error log.
#include "request/data/RequestDataModule.h"

#include "request/data/LookupSiteFilters.h"
#include "request/data/RequestDataLog.h"

#include "common/forms/AppInfo.h"
#include "common/omIgnoredError.h"

#include "platform/sys/omClock.h"

#include <QScopeGuard>

// Describes the database access of the request screens and answers questions about the identified
// requester from it. The constructor only sets up queries and wires handlers; DataModuleCreate
// then sets the codes choice and attaches the site filters, before the lookups are used. Those
// filters depend on the row sqlUsers stands on, so GetPermissionSetting returns to the requester's
// first row after its search. The codes lookup also depends on fCodeType and fCodesIncludeManage,
// so it is closed and reopened around a change of either.
Q_LOGGING_CATEGORY(lcRequestData, "om.request.data")

QPointer<TDataModule1> DataModule1;

TDataModule1::TDataModule1(QObject *owner) : TdmOmBase(owner)
{
    setObjectName(QStringLiteral("DataModule1"));
    // The constructor does not call DataModuleCreate itself: the site filters are attached only
    // when OnCreate fires, after the queries below exist.
    OnCreate = [this](QObject *sender) { DataModuleCreate(sender); };

    // Comes before the first makeQuery call, which hands ADO1 to the new query.
    ADO1 = new omdata::Connection(this);
    ADO1->setObjectName(QStringLiteral("ADO1"));
    ADO1->setLoginPrompt(false);

    sqlRequests = makeQuery(QStringLiteral("sqlRequests"),
                            QStringLiteral("select * from Requests\norder by DateRequested Asc"), false);
    // Names the table and key that edits of a row are written back to, so the select must keep
    // returning RecordNumber.
    sqlRequests->setUpdateTable(QStringLiteral("Requests"));
    sqlRequests->setKeyFields(QStringLiteral("RecordNumber"));
    sqlRequests->setAutoIncField(QStringLiteral("RecordNumber"));
    sqlRequests->setFilterCaseInsensitive(true);
    sqlRequests->afterOpen = [this](omdata::Query &q) { sqlRequestsAfterOpen(q); };
    sqlRequests->beforeInsert = [this](omdata::Query &q) { sqlRequestsBeforeInsert(q); };
    sqlRequests->afterInsert = [this](omdata::Query &q) { sqlRequestsAfterInsert(q); };
    sqlRequests->beforeEdit = [this](omdata::Query &q) { sqlRequestsBeforeEdit(q); };
    sqlRequests->beforePost = [this](omdata::Query &q) { sqlRequestsBeforePost(q); };
    sqlRequests->afterPost = [this](omdata::Query &q) { sqlRequestsAfterPost(q); };
    sqlRequests->beforeDelete = [this](omdata::Query &q) { sqlRequestsBeforeDelete(q); };
    sqlRequests->beforeScroll = [this](omdata::Query &q) { sqlRequestsBeforeScroll(q); };
    sqlRequests->afterScroll = [this](omdata::Query &q) { sqlRequestsAfterScroll(q); };

    // Needs pSite set before it is opened. Inactive units and those marked unavailable for
    // requests are left out, so the unit check before a post refuses them too when a unit is
    // required.
    sqlUnits = makeQuery(
        QStringLiteral("sqlUnits"),
        QStringLiteral("select RecordNumber, Name, Type, Unit, Make, CategoryID, Site, Location, Model, SerialNumber, "
                       "CostCenter \n"
                       "from Units\nwhere Site=:pSite and Status<>'I'\nand RequestAvailable<>'N'\norder by Name"),
        true);
    // The unit's own code, shown beside the request; the unit lookup decides
    // which units are known.
    sqlRequests->addLookupField(QStringLiteral("Unit"), QStringLiteral("UnitNumber"), sqlUnits,
                                QStringLiteral("RecordNumber"), QStringLiteral("Unit"));
    sqlServices =
        makeQuery(QStringLiteral("sqlServices"),
                  QStringLiteral("select Service, CostCenter, WorkGroup, SiteLimitService from Services\n"
                                 "where RequestsAvailable='Y' and Service<>'<Manage Codes>'\norder by Service"),
                  true);
    sqlCodes = makeQuery(QStringLiteral("sqlCodes"),
                         QStringLiteral("select CodeType, Code, SiteLimitCodes\nfrom Codes\norder by Code"), true);
    sqlCostCenters = makeQuery(
        QStringLiteral("sqlCostCenters"),
        QStringLiteral("select Code, Description, SiteLimitCostCenter from CostCenters\norder by Code"), true);
    sqlRequesters =
        makeQuery(QStringLiteral("sqlRequesters"),
                  QStringLiteral("select RequesterName, RequesterSite from Employees\n"
                                 "where Requester='Y' and RequesterName is not Null\norder by RequesterName"),
                  true);
    // The shared lines end with the join, so the order clause can follow directly. With no where
    // clause this text reads all employees.
    sqlUsers = makeQuery(QStringLiteral("sqlUsers"),
                         (UsersQueryLines() << QStringLiteral("order by RequesterName")).join(u'\n'), true);
    // Sorting by TableName keeps the rows of one table together, which CheckNulls needs as it
    // walks from the first match to the first row of another table.
    sqlRequired = makeQuery(
        QStringLiteral("sqlRequired"),
        QStringLiteral("select * from RequiredFields\nwhere TableName='Requests'\norder by TableName, FieldName"),
        true);
    sqlDefaults = makeQuery(QStringLiteral("sqlDefaults"), QStringLiteral("select * from Defaults"), true);
    sqlUserDefs = makeQuery(QStringLiteral("sqlUserDefs"),
                            QStringLiteral("select RecordNumber, Application, Form, Name, EmployeeRecord, Definition \n"
                                           "from EmployeeDefs\norder by Form, Name"),
                            false);
    sqlOQUserDef = makeQuery(QStringLiteral("sqlOQUserDef"),
                             QStringLiteral("SELECT * FROM EmployeeDefs\nWHERE Application = :pApplication\n"
                                            "AND EmployeeRecord = :pAccount\nAND Name= :pName\nORDER BY Name"),
                             false);
    // Both queries are opened for writing and select RecordNumber, the key by which a changed
    // definition finds its row in EmployeeDefs.
    for (omdata::Query *q : {sqlUserDefs, sqlOQUserDef}) {
        q->setUpdateTable(QStringLiteral("EmployeeDefs"));
        q->setKeyFields(QStringLiteral("RecordNumber"));
        q->setAutoIncField(QStringLiteral("RecordNumber"));
    }
    sql1 = makeQuery(QStringLiteral("sql1"),
                     QStringLiteral("select * from CodeTypes\nwhere CodeType<>'ZSystem'\norder by CodeType"), true);

    // A QPointer turns null by itself when the module is deleted, so the destructor has nothing to
    // reset.
    DataModule1 = this;
}

// The queries would close with their connection, which the base part deletes
// after this part is gone: they close now, while the handlers that reach this
// module can still run, and no window hears of it.
TDataModule1::~TDataModule1()
{
    FWindow = nullptr;
    ADO1->close();
}

// The outer join gives one row per authorization, and one row with null Category, Item and Setting
// for an employee who has none. An employee with three authorizations therefore appears three
// times with the same EmployeeRecord, Login and SiteLimit, so a row count here is not a count of
// users.
QStringList TDataModule1::UsersQueryLines()
{
    return {
        QStringLiteral("select Employees.RecordNumber as EmployeeRecord, Employees.Login, Employees.Password, "
                       "Employees.ShortName, Employees.Requester,"),
        QStringLiteral("Employees.SiteLimit, Employees.SiteLimitParts, Employees.RequesterName,"),
        QStringLiteral("Employees.UserGroup, Employees.WorkGroup, Employees.PasswordChanged, Employees.RequesterSite,"),
        QStringLiteral("Employees.NotificationServices, Employees.NotificationRequests, Employees.RequesterLocation, "
                       "Employees.RequesterStatus,"),
        QStringLiteral("Employees.Email, Employees.EmailPassword, Employees.FullAdministrator,"),
        QStringLiteral("EmployeeAuthorizations.Category,"),
        QStringLiteral("EmployeeAuthorizations.Item, EmployeeAuthorizations.Setting"),
        QStringLiteral("from Employees Employees"),
        QStringLiteral("Left Outer JOIN EmployeeAuthorizations EmployeeAuthorizations ON"),
        QStringLiteral("(EmployeeAuthorizations.EmployeeRecord = Employees.RecordNumber)"),
    };
}

QString TDataModule1::FieldText(omdata::Query &q, const QString &name)
{
    return q.fieldByName(name).asString();
}

omdata::Query *TDataModule1::makeQuery(const QString &name, const QString &sql, bool readOnly)
{
    // The module is the parent and so owns the query; callers keep the plain pointer and must not
    // delete it.
    auto *q = new omdata::Query(ADO1, this);
    q->setObjectName(name);
    q->setSql(sql);
    q->setReadOnly(readOnly);
    return q;
}

void TDataModule1::DataModuleCreate(QObject *)
{
    fCodesIncludeManage = false;
    fCodeType = QStringLiteral("Reference - Work Orders");
    AttachLookupSiteFilters(*this);
}

// An unchanged choice returns at once and does not open a lookup that happens to be closed; any
// change leaves it open.
void TDataModule1::SetCodesIncludeManageOption(const QString &vCodeType, bool vCodesIncludeManage)
{
    if (vCodesIncludeManage == fCodesIncludeManage && vCodeType == fCodeType)
        return;
    // Closed before the two fields change, so the rows are filtered from the start under the new
    // choice and none remain that were accepted under the old one.
    sqlCodes->close();
    fCodesIncludeManage = vCodesIncludeManage;
    fCodeType = vCodeType;
    sqlCodes->open();
}

omdata::Query &TDataModule1::defaults()
{
    if (!sqlDefaults->active())
        sqlDefaults->open();
    return *sqlDefaults;
}

// ---- start-up routines ------------------------------------------------------

void TDataModule1::ProcessCodes()
{
    // The flag decides the priority of a new request, so the walk looks for
    // "Normal" among the codes the requester's priority box offers: the
    // lookup's filter admits the requester's sites and, for the walk, the
    // priority codes only. The lookup's own choice comes back afterwards.
    FDefaultReqPriorityToNormal = false;
    {
        // Puts the choice back at the end of this inner block, also when opening or reading the
        // codes throws. The block must end before the final open below, or the lookup would stay
        // limited to priority codes.
        const auto restoreChoice = qScopeGuard([this, codeType = fCodeType, includeManage = fCodesIncludeManage] {
            fCodeType = codeType;
            fCodesIncludeManage = includeManage;
        });
        sqlCodes->close();
        fCodeType = QStringLiteral("Priority - Requests");
        fCodesIncludeManage = false;
        sqlCodes->open();
        for (sqlCodes->first(); !sqlCodes->eof(); sqlCodes->next()) {
            // The comparison is exact, so a code "normal" or "NORMAL" leaves the flag false and
            // new requests start without a priority.
            if (FieldText(*sqlCodes, QStringLiteral("Code")) == QLatin1String("Normal")) {
                FDefaultReqPriorityToNormal = true;
                break;
            }
        }
        sqlCodes->close();
    }
    sqlCodes->setSql(QStringLiteral("select CodeType, Code, SiteLimitCodes \nfrom Codes \norder by Code"));
    sqlCodes->open();
}

void TDataModule1::GetUserDefinitions(double vEmployee)
{
    // Replaces the constructor's text, which reads the definitions of all employees, with one
    // limited to a single employee. The parameter exists only once the new text is in place, and
    // it must have its value before the open.
    sqlUserDefs->close();
    sqlUserDefs->clearSql();
    sqlUserDefs->addSql(QStringLiteral("select RecordNumber, Application, Form, Name, EmployeeRecord, Definition"));
    sqlUserDefs->addSql(QStringLiteral("from EmployeeDefs"));
    sqlUserDefs->addSql(QStringLiteral("where EmployeeRecord=:pRecord"));
    sqlUserDefs->addSql(QStringLiteral("order by Form, Name"));
    sqlUserDefs->paramByName(QStringLiteral("pRecord")).setAsFloat(vEmployee);
    sqlUserDefs->open();
}

// ---- permissions and error log ----------------------------------------------------

bool TDataModule1::LocateIdentifiedUser()
{
    // Returns false when the users query is closed or holds no row for the requester; callers that
    // only want to reposition may ignore the result.
    return sqlUsers->active() && sqlUsers->locate(QStringLiteral("EmployeeRecord"), QVariant(qint64(AppInfo.Employee)));
}

// The list must name the same lookups that AttachLookupSiteFilters filters. Call it after sqlUsers
// moves to another requester, because the rows accepted earlier were judged by the previous one's
// sites.
void TDataModule1::RefilterSiteLookups()
{
    for (omdata::Query *lookup : {sqlCodes, sqlCostCenters, sqlRequesters, sqlServices})
        lookup->refilter();
}

QString TDataModule1::GetPermissionSetting(const QString &vCategory, const QString &vItem)
{
    // The users query holds every requester allowed on this computer; only
    // the identified requester's rows decide, and it is left on them.
    QString result = QStringLiteral("N");
    try {
        if (!LocateIdentifiedUser())
            return result;
        // FullAdministrator comes from Employees and is repeated on each joined row, so the first
        // row is enough. The test comes before the item search, so an administrator gets "F" even
        // where an authorization row says otherwise.
        if (FieldText(*sqlUsers, QStringLiteral("FullAdministrator")) == QLatin1String("Y"))
            return QStringLiteral("F");
        // All three columns must match, so another requester's row for the same category and item
        // does not count. Without a match the result stays "N".
        if (sqlUsers->locate(QStringLiteral("EmployeeRecord;Category;Item"),
                             {QVariant(qint64(AppInfo.Employee)), vCategory, vItem}))
            result = FieldText(*sqlUsers, QStringLiteral("Setting"));
        // The search may have moved to a later row of the requester; going back keeps the site
        // filters and the user stamp of a post on a known row.
        LocateIdentifiedUser();
    } catch (const std::exception &) {
        // A failure before the setting is read gives "N", so an unreadable permission denies
        // access.
        LogIgnoredError(lcRequestData, "Reading a permission setting");
    }
    return result;
}

void TDataModule1::WriteError(const QString &vUser, const QString &vText)
{
    try {
        // sql1 is borrowed for the insert and keeps that text afterwards; code that wants the code
        // types from it must set its select again.
        sql1->close();
        sql1->clearSql();
        sql1->addSql(QStringLiteral("insert into ErrorLog (Application, ErrorTime, ErrorUser, ErrorText)"));
        // The values travel as parameters, so quotes or line breaks in the error text cannot break
        // the statement.
        sql1->addSql(QStringLiteral("Values (:p1, :p2, :p3, :p4)"));
        sql1->paramByName(QStringLiteral("p1")).setAsString(ApplicationTitle);
        sql1->paramByName(QStringLiteral("p2")).setAsDateTime(omsys::now());
        sql1->paramByName(QStringLiteral("p3")).setAsString(vUser);
        sql1->paramByName(QStringLiteral("p4")).setAsString(vText);
        sql1->execSql();
    } catch (const std::exception &) {
        LogIgnoredError(lcRequestData, "Writing to the error log");
    }
}
