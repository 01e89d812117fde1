/*
 * Holds the request program's database connection, its queries and the rules for entering a
 * request. The constructor prepares the queries closed and hangs handlers on sqlRequests, so an
 * insert runs through opening the detail page, filling defaults, checking on post and, once the
 * row is stored, sending a mail. The lookup queries feed those checks and must be open for some of
 * them. The current row of sqlUsers stands for the identified requester, so code that moves it has
 * to put it back. FWindow may be null, and the handlers then skip their window steps.
 */
#include "DataModule1.h"

#include "AppInfo.h"
#include "RequestNotifier.h"
#include "RequestRecordRoutines.h"
#include "RequestWindow.h"
#include "WindowsNames.h"
#include "omCursor.h"
#include "omGlobals.h"
#include "omMessages.h"
#include "omSysUtils.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

// A QPointer turns null by itself when the module is destroyed, so users of this global can test
// it.
QPointer<TDataModule1> DataModule1;

namespace {

const QString kDrafts = QStringLiteral("Drafts");
const QString kSubmitted = QStringLiteral("Submitted");

QString fieldText(omdata::Query &q, const QString &name)
{
    return q.fieldByName(name).asString();
}

// The English locale fixes the comma as separator whatever the computer's settings: 1234567 gives
// "1,234,567".
QString thousands(qint64 n)
{
    return QLocale(QLocale::English).toString(n);   // "###,###,###,##0"
}

}  // namespace

// The comparison is exact, including case. sqlRequestsAfterScroll() uses the answer to decide
// whether the window lets the status be changed.
bool StatusLocksRequest(const QString &status)
{
    return status == QLatin1String("Reviewed") || status == QLatin1String("Assigned")
        || status == QLatin1String("Completed");
}

TDataModule1::TDataModule1(QObject *owner)
    : TdmOmBase(owner)
{
    setObjectName(QStringLiteral("DataModule1"));
    OnCreate = [this](QObject *sender) { DataModuleCreate(sender); };

    ADO1 = new omdata::Connection(this);
    ADO1->setObjectName(QStringLiteral("ADO1"));
    ADO1->setLoginPrompt(false);

    // This query and the two on EmployeeDefs are the ones made writable here, which is why they
    // are given a table to update, a key and an auto-increment field.
    sqlRequests = makeQuery(QStringLiteral("sqlRequests"),
                            QStringLiteral("select * from Requests\norder by DateRequested Asc"), false);
    sqlRequests->setUpdateTable(QStringLiteral("Requests"));
    sqlRequests->setKeyFields(QStringLiteral("RecordNumber"));
    sqlRequests->setAutoIncField(QStringLiteral("RecordNumber"));
    sqlRequests->setFilterCaseInsensitive(true);
    // The handlers are tied to the dataset, not to the window, so a change made from code passes
    // the same checks as one made by the user.
    sqlRequests->afterOpen = [this](omdata::Query &q) { sqlRequestsAfterOpen(q); };
    sqlRequests->beforeInsert = [this](omdata::Query &q) { sqlRequestsBeforeInsert(q); };
    sqlRequests->afterInsert = [this](omdata::Query &q) { sqlRequestsAfterInsert(q); };
    sqlRequests->beforeEdit = [this](omdata::Query &q) { sqlRequestsBeforeEdit(q); };
    sqlRequests->afterEdit = [this](omdata::Query &q) { sqlRequestsAfterEdit(q); };
    sqlRequests->beforePost = [this](omdata::Query &q) { sqlRequestsBeforePost(q); };
    sqlRequests->afterPost = [this](omdata::Query &q) { sqlRequestsAfterPost(q); };
    sqlRequests->beforeDelete = [this](omdata::Query &q) { sqlRequestsBeforeDelete(q); };
    sqlRequests->afterScroll = [this](omdata::Query &q) { sqlRequestsAfterScroll(q); };

    // pSite needs a value before this query is opened. In SQL a comparison with null is not true,
    // so units whose Status or RequestAvailable is null are left out along with the excluded ones.
    sqlUnits = makeQuery(QStringLiteral("sqlUnits"),
                         QStringLiteral("select RecordNumber, Name, Type, Unit, Make, CategoryID, Site, Location, Model, SerialNumber, CostCenter \n"
                                        "from Units\nwhere Site=:pSite and Status<>'I'\nand RequestAvailable<>'N'\norder by Name"),
                         true);
    sqlServices = makeQuery(QStringLiteral("sqlServices"),
                            QStringLiteral("select Service, CostCenter, WorkGroup, SiteLimitService from Services\n"
                                           "where RequestsAvailable='Y' and Service<>'<Manage Codes>'\norder by Service"),
                            true);
    sqlCodes = makeQuery(QStringLiteral("sqlCodes"),
                         QStringLiteral("select CodeType, Code, SiteLimitCodes\nfrom Codes\norder by Code"), true);
    sqlCostCenters = makeQuery(QStringLiteral("sqlCostCenters"),
                               QStringLiteral("select Code, Description, SiteLimitCostCenter from CostCenters\norder by Code"), true);
    sqlRequesters = makeQuery(QStringLiteral("sqlRequesters"),
                              QStringLiteral("select RequesterName, RequesterSite from Employees\n"
                                             "where Requester='Y' and RequesterName is not Null\norder by RequesterName"),
                              true);
    // The shared lines end without an order clause, so whoever uses them can add conditions before
    // the ordering.
    sqlUsers = makeQuery(QStringLiteral("sqlUsers"),
                         (UsersQueryLines() << QStringLiteral("order by RequesterName")).join(u'\n'), true);
    // The ordering matters: CheckNulls() walks the rows from the first match and relies on a
    // table's rows standing together.
    sqlRequired = makeQuery(QStringLiteral("sqlRequired"),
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
    for (omdata::Query *q : {sqlUserDefs, sqlOQUserDef}) {
        q->setUpdateTable(QStringLiteral("EmployeeDefs"));
        q->setKeyFields(QStringLiteral("RecordNumber"));
        q->setAutoIncField(QStringLiteral("RecordNumber"));
    }
    sql1 = makeQuery(QStringLiteral("sql1"),
                     QStringLiteral("select * from CodeTypes\nwhere CodeType<>'ZSystem'\norder by CodeType"), true);

    // Published last, when the queries exist, so code that finds the global set can use them.
    DataModule1 = this;
}

// The outer join returns one row per authorization, with the employee's columns repeated on each.
// An employee without authorizations still gets one row, with Category, Item and Setting null.
// GetPermissionSetting() depends on both.
QStringList TDataModule1::UsersQueryLines()
{
    return {
        QStringLiteral("select Employees.RecordNumber as EmployeeRecord, Employees.Login, Employees.Password, Employees.ShortName, Employees.Requester,"),
        QStringLiteral("Employees.SiteLimit, Employees.SiteLimitParts, Employees.RequesterName,"),
        QStringLiteral("Employees.UserGroup, Employees.WorkGroup, Employees.PasswordChanged, Employees.RequesterSite,"),
        QStringLiteral("Employees.NotificationServices, Employees.NotificationRequests, Employees.RequesterLocation, Employees.RequesterStatus,"),
        QStringLiteral("Employees.Email, Employees.EmailPassword, Employees.FullAdministrator,"),
        QStringLiteral("EmployeeAuthorizations.Category,"),
        QStringLiteral("EmployeeAuthorizations.Item, EmployeeAuthorizations.Setting"),
        QStringLiteral("from Employees Employees"),
        QStringLiteral("Left Outer JOIN EmployeeAuthorizations EmployeeAuthorizations ON"),
        QStringLiteral("(EmployeeAuthorizations.EmployeeRecord = Employees.RecordNumber)"),
    };
}

// Only prepares the query; opening it is left to later code. The module is passed as its owner.
omdata::Query *TDataModule1::makeQuery(const QString &name, const QString &sql, bool readOnly)
{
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
}

// Opens the defaults on first use, so callers need not care about start-up order. Once open, the
// same rows are read again until the query is closed.
omdata::Query &TDataModule1::defaults()
{
    if (!sqlDefaults->active())
        sqlDefaults->open();
    return *sqlDefaults;
}

// ---- start-up routines ------------------------------------------------------

void TDataModule1::ProcessCodes()
{
    // The flag decides the priority of a new request, so only priority codes
    // count.
    FDefaultReqPriorityToNormal = false;
    sqlCodes->open();
    // Stops at the first hit. A code "Normal" of another code type does not count, so both columns
    // are compared.
    for (sqlCodes->first(); !sqlCodes->eof(); sqlCodes->next()) {
        if (fieldText(*sqlCodes, QStringLiteral("Code")) == QLatin1String("Normal")
            && fieldText(*sqlCodes, QStringLiteral("CodeType")) == QLatin1String("Priority - Requests")) {
            FDefaultReqPriorityToNormal = true;
            break;
        }
    }
    // The scan may have stopped anywhere in the list. Closing and opening again gives later
    // lookups a fresh result, and the query is left open for them.
    sqlCodes->close();
    sqlCodes->setSql(QStringLiteral("select CodeType, Code, SiteLimitCodes \nfrom Codes \norder by Code"));
    sqlCodes->open();
}

// Replaces the statement that loads everyone's definitions with one for a single employee. The
// columns keep RecordNumber, the key that edits of these rows are stored by.
void TDataModule1::GetUserDefinitions(double vEmployee)
{
    sqlUserDefs->close();
    sqlUserDefs->clearSql();
    sqlUserDefs->addSql(QStringLiteral("select RecordNumber, Application, Form, Name, EmployeeRecord, Definition"));
    sqlUserDefs->addSql(QStringLiteral("from EmployeeDefs"));
    sqlUserDefs->addSql(QStringLiteral("where EmployeeRecord=:pRecord"));
    sqlUserDefs->addSql(QStringLiteral("order by Form, Name"));
    sqlUserDefs->paramByName(QStringLiteral("pRecord")).setAsFloat(vEmployee);
    sqlUserDefs->open();
}

// ---- checks -------------------------------------------------------------------

bool TDataModule1::CheckNulls(omdata::Query &vQuery, const QString &vTableName)
{
    if (!sqlRequired->active())
        sqlRequired->open();
    QStringList missing;
    // A table without rows in RequiredFields has no required fields, and the check passes.
    if (sqlRequired->locate(QStringLiteral("TableName"), vTableName)) {
        for (; !sqlRequired->eof()
               && fieldText(*sqlRequired, QStringLiteral("TableName")).compare(vTableName, Qt::CaseInsensitive) == 0;
             sqlRequired->next()) {
            const QString name = fieldText(*sqlRequired, QStringLiteral("FieldName"));
            // The names are collected instead of stopping at the first, so the user sees the whole
            // list in one message.
            if (vQuery.fieldByName(name).isNull())
                missing << name;
        }
    }
    if (missing.isEmpty())
        return true;
    missing.sort();
    // A wait cursor may be showing while the record is posted; it is taken off before the message
    // waits for the user.
    omui::restoreCursor();
    InfoMsg(QStringLiteral("Warning"),
            QStringLiteral("The following fields require a value be entered.\r\n") + missing.join(QStringLiteral("\r\n")));
    return false;
}

bool TDataModule1::MeetsNotesSize(omdata::Field &vField)
{
    const qint64 limit = defaults().fieldByName(QStringLiteral("NotesSizeLimit")).asLargeInt();
    // A limit of 0 means that the size is not limited.
    if (limit == 0)
        return true;
    // The size is in bytes at two per UTF-16 unit. With a limit of 1000, a text of 500 units gives
    // 1000 and passes, while 501 units give 1002 and are refused.
    const qint64 size = qint64(vField.asString().size()) * qint64(sizeof(char16_t));
    if (limit < size) {
        StopMsg(QStringLiteral("Notes field content exceeds the size limits setup under Administration / Defaults.\r\nSize:   ")
                + thousands(size) + QStringLiteral("\r\nLimit: ") + thousands(limit));
        return false;
    }
    return true;
}

// ---- permissions and error log ----------------------------------------------------

bool TDataModule1::LocateIdentifiedUser()
{
    // A closed users query counts as not found. On success the cursor stands on a row of the
    // requester, which is the side effect that other methods use.
    return sqlUsers->active()
        && sqlUsers->locate(QStringLiteral("EmployeeRecord"), QVariant(qint64(AppInfo.Employee)));
}

QString TDataModule1::GetPermissionSetting(const QString &vCategory, const QString &vItem)
{
    // The users query holds every requester allowed on this computer; only
    // the identified requester's rows decide, and it is left on them.
    QString result = QStringLiteral("N");
    try {
        // An unknown requester gets "N", the same answer as a missing authorization.
        if (!LocateIdentifiedUser())
            return result;
        // A full administrator gets "F" without a look at single items. The column is repeated on
        // the employee's rows, so whichever one was located will do.
        if (fieldText(*sqlUsers, QStringLiteral("FullAdministrator")) == QLatin1String("Y"))
            return QStringLiteral("F");
        if (sqlUsers->locate(QStringLiteral("EmployeeRecord;Category;Item"),
                             {QVariant(qint64(AppInfo.Employee)), vCategory, vItem}))
            result = fieldText(*sqlUsers, QStringLiteral("Setting"));
        // The search for the item may have moved the cursor. The post and mail code read the
        // user's number and address from the current row, so it is set back here.
        LocateIdentifiedUser();
    } catch (const std::exception &) {
    }
    return result;
}

// Failures are swallowed, so a caller that is already handling an error does not get a second one
// from the logging. The entry is simply lost then.
void TDataModule1::WriteError(const QString &vUser, const QString &vText)
{
    try {
        sql1->close();
        sql1->clearSql();
        sql1->addSql(QStringLiteral("insert into ErrorLog (Application, ErrorTime, ErrorUser, ErrorText)"));
        sql1->addSql(QStringLiteral("Values (:p1, :p2, :p3, :p4)"));
        sql1->paramByName(QStringLiteral("p1")).setAsString(ApplicationTitle);
        sql1->paramByName(QStringLiteral("p2")).setAsDateTime(QDateTime::currentDateTime());
        sql1->paramByName(QStringLiteral("p3")).setAsString(vUser);
        sql1->paramByName(QStringLiteral("p4")).setAsString(vText);
        sql1->execSql();
    } catch (const std::exception &) {
    }
}

// ---- request dataset handlers -------------------------------------------------------

void TDataModule1::sqlRequestsAfterOpen(omdata::Query &q)
{
    // Tag 99 makes sqlRequestsBeforeEdit() leave the page as it is; a fresh open returns to the
    // normal behaviour.
    q.setTag(0);
    const auto label = [&q](const char *field, const char *text) {
        // findField is tested for null, so a statement that does not select one of these columns
        // still opens.
        if (omdata::Field *f = q.findField(QLatin1String(field)))
            f->setDisplayLabel(QLatin1String(text));
    };
    label("UnitNumber", "Eqp Number");
    label("UnitName", "Eqp Name");
    label("MgmtOfChange", "Mgmt Of Change");
    // Attached on open, when the field objects can be looked up.
    if (omdata::Field *service = q.findField(QStringLiteral("Service")))
        service->onValidate = [this](omdata::Field &f) { sqlRequestsServiceValidate(f); };
}

void TDataModule1::sqlRequestsBeforeInsert(omdata::Query &)
{
    if (FWindow)
        FWindow->showDetailPage();
}

// Gives a new row its starting values. They are ordinary field values that the user can still
// change before posting, and sqlRequestsBeforePost() checks the result.
void TDataModule1::sqlRequestsAfterInsert(omdata::Query &q)
{
    const auto set = [&q](const char *field, const QVariant &v) { q.fieldByName(QLatin1String(field)).setValue(v); };
    set("Requester", GlobalRecord.UserFullName);
    set("DateRequested", QDateTime::currentDateTime());
    // Set by ProcessCodes(). Without that priority in the code list the field is left empty, so no
    // unlisted value is stored.
    if (FDefaultReqPriorityToNormal)
        set("Priority", QStringLiteral("Normal"));
    set("Site", FWindow ? FWindow->requesterSite() : QString());
    set("Location", FWindow ? FWindow->requesterLocation() : QString());
    set("RequesterChanged", 1);
    set("ReviewerChanged", 0);
    set("Status", kSubmitted);
    set("UnitNumber", 0);
    set("CreatedTime", QDateTime::currentDateTime());
    set("Checked", QStringLiteral("N"));
    set("WinLogin", WindowsLoginName());
    // The template from the defaults is copied only if it holds more than spaces.
    const QString notes = defaults().fieldByName(QStringLiteral("RequestNotes")).asString();
    if (!notes.trimmed().isEmpty())
        set("ServiceNotes", notes);
    // The previous row may have locked the status box, so a new request unlocks it.
    if (FWindow)
        FWindow->setStatusChangeAllowed(true);
}

void TDataModule1::sqlRequestsBeforeEdit(omdata::Query &q)
{
    // Compares the stored requester name with the current user's full name, case included. A
    // request entered under another spelling of the name counts as someone else's.
    if (fieldText(q, QStringLiteral("Requester")) != GlobalRecord.UserFullName) {
        InfoMsg(QStringLiteral("Warning"), QStringLiteral("Editing other user requests is not allowed."));
        omdata::abortAction();
    }
    if (q.tag() != 99 && FWindow)
        FWindow->showDetailPage();
}

void TDataModule1::sqlRequestsAfterEdit(omdata::Query &q)
{
    // Marks the row as changed by the requester; sqlRequestsBeforePost() clears the reviewer's
    // mark to match.
    q.fieldByName(QStringLiteral("RequesterChanged")).setValue(1);
}

// The checks run from the cheapest to the one that needs an answer: a group row is refused
// silently, a submitted request with an explanation, and only a draft reaches the confirmation.
void TDataModule1::sqlRequestsBeforeDelete(omdata::Query &q)
{
    // With a group row focused, the dataset's current record is not what the user sees selected,
    // so deleting it would surprise them.
    if (FWindow && FWindow->focusedRowIsGroup())
        omdata::abortAction();
    if (fieldText(q, QStringLiteral("Status")) != kDrafts) {
        InfoMsg(QStringLiteral("Warning"),
                QStringLiteral("A request cannot be deleted once it has been submitted.  "
                               "Change the status to canceled if you wish to cancel the request."));
        omdata::abortAction();
    }
    if (FWindow)
        FWindow->showDetailPage();
    if (omui::showMessage(QStringLiteral("Information"), QStringLiteral("Delete this record?"), omui::Icon::Information,
                          {omui::Button::Ok, omui::Button::Cancel})
        != omui::Button::Ok)
        omdata::abortAction();
}

void TDataModule1::sqlRequestsAfterScroll(omdata::Query &q)
{
    // Skipped while controls are disabled, so code that walks through the rows does not switch the
    // status box for each one.
    if (FWindow && FWindow->detailPageShown() && !q.controlsDisabled()) {
        try {
            FWindow->setStatusChangeAllowed(!StatusLocksRequest(fieldText(q, QStringLiteral("Status"))));
        } catch (const std::exception &) {
        }
    }
    if (AppInfo.MgmtOfChangeReqEnabled == QLatin1String("Y")) {
        if (omdata::Field *f = q.findField(QStringLiteral("MgmtOfChange"))) {
            const omdata::Field *wo = q.findField(QStringLiteral("WorkOrder"));
            // Once a work order exists the field is locked. A missing WorkOrder column, or a
            // number of 0, leaves it editable.
            f->setReadOnly(wo && wo->asLargeInt() > 0);
        }
    }
    if (FWindow)
        FWindow->focusRequesterBox();
}

// Copies the service's cost centre into the request as a convenience. Errors are swallowed, so
// this handler does not itself reject a service; that is left to sqlRequestsBeforePost().
void TDataModule1::sqlRequestsServiceValidate(omdata::Field &f)
{
    try {
        const QString service = f.asString();
        if (service.isEmpty() || !sqlServices->active())
            return;
        omdata::Field &costCenter = sqlRequests->fieldByName(QStringLiteral("CostCenter"));
        // A cost centre that was already entered is kept, even if the service has a different one.
        if (sqlServices->locate(QStringLiteral("Service"), service) && costCenter.asString().isEmpty())
            costCenter.setValue(sqlServices->fieldByName(QStringLiteral("CostCenter")).value());
    } catch (const std::exception &) {
    }
}

void TDataModule1::sqlRequestsBeforePost(omdata::Query &q)
{
    // Cleared before the checks, so a post that is refused leaves no mail pending from an earlier
    // attempt.
    FNotifyAfterPost = false;
    const auto field = [&q](const char *name) -> omdata::Field & { return q.fieldByName(QLatin1String(name)); };

    if (IsRequiredFieldMissing(field("UnitName"), false))
        omdata::abortAction();

    omdata::Field &desired = field("DateDesired");
    // A missing or unreadable date becomes today at midnight. This stands before CheckNulls(), so
    // DateDesired does not fail there for being empty.
    if (desired.isNull() || !desired.asDateTime().isValid())
        desired.setValue(QDate::currentDate().startOfDay());

    // This setting comes from the defaults table, so the field is demanded only where the site has
    // switched it on.
    if (defaults().fieldByName(QStringLiteral("RequireSubRequester")).asBoolean()
        && field("SubRequester").asString().length() < 1) {
        StopMsg(QStringLiteral("You must enter a valid Sub Requester."));
        omdata::abortAction();
    }

    const auto inLookup = [](omdata::Query &lookup, const QString &column, const QString &value) {
        // The text is compared again after the locate, so only an exact match counts, however
        // loosely locate() matches. A lookup that is not open fails the check.
        return lookup.active() && lookup.locate(column, value) && fieldText(lookup, column) == value;
    };
    if (FWindow && FWindow->requireUnit()
        && !inLookup(*sqlUnits, QStringLiteral("Name"), field("UnitName").asString())) {
        StopMsg(QStringLiteral("You must select a valid unit (equipment) for service."));
        omdata::abortAction();
    }
    if (FWindow && FWindow->requireService()
        && !inLookup(*sqlServices, QStringLiteral("Service"), field("Service").asString())) {
        StopMsg(QStringLiteral("You must select a valid service."));
        omdata::abortAction();
    }

    if (!CheckNulls(q, QStringLiteral("Requests")))
        omdata::abortAction();

    // AfterInsert fills this for new rows; here it covers rows in which it is still empty.
    if (field("WinLogin").asString().isEmpty())
        field("WinLogin").setValue(WindowsLoginName());

    if (!MeetsNotesSize(field("ServiceNotes")))
        omdata::abortAction();

    // Keeps a plain-text copy of the formatted notes, which the mail uses. It is derived on each
    // post that gets this far, so an edit of NotesText itself does not last.
    field("NotesText").setValue(HtmlInnerText(field("ServiceNotes").asString()));

    // Reads the row that the permission lookups leave current. With no users loaded the number is
    // 0.
    const qint64 user = sqlUsers->active() && !sqlUsers->isEmpty()
                            ? sqlUsers->fieldByName(QStringLiteral("EmployeeRecord")).asLargeInt() : 0;
    // Taken once, so a new row carries the same time as its insert and its update stamp.
    const QDateTime stamp = SetUtcNow();
    field("UpdateUserID").setValue(user);
    field("UpdateUTCTimeStamp").setValue(stamp);
    // Read here, before the row is stored, because after the post the dataset is no longer in the
    // insert state.
    const bool inserting = q.state() == omdata::DataSetState::Insert;
    if (inserting) {
        field("InsertUserID").setValue(user);
        field("InsertUTCTimeStamp").setValue(stamp);
    }

    const QDateTime requested = field("DateRequested").asDateTime();
    // A draft counts as complete with a unit, a valid request date, a requester and either notes
    // or a service. A draft with a unit but neither notes nor service is stored without the
    // question.
    if (field("Status").asString() == kDrafts && !field("UnitName").asString().isEmpty()
        && requested.isValid() && !field("Requester").asString().isEmpty()
        && (!field("ServiceNotes").asString().isEmpty() || !field("Service").asString().isEmpty())) {
        if (omui::showMessage(QStringLiteral("Confirm"),
                              QStringLiteral("This request appears to be complete.\r\nAre you ready to Submit the request?"),
                              omui::Icon::Question, {omui::Button::Yes, omui::Button::No})
            == omui::Button::Yes)
            field("Status").setValue(kSubmitted);
    }

    field("ReviewerChanged").setValue(0);
    // Anything but "Y", null included, is stored as "N", so the column holds one of two values.
    if (field("Checked").asString() != QLatin1String("Y"))
        field("Checked").setValue(QStringLiteral("N"));

    // Decided last, because the question above may have changed the status. A new draft answered
    // with Yes is now "Submitted" and sends a mail; answered with No it stays a draft and sends
    // none. Edits of existing rows do not set the flag.
    FNotifyAfterPost = inserting && field("Status").asString() != kDrafts;
}

void TDataModule1::sqlRequestsAfterPost(omdata::Query &)
{
    if (FNotifyAfterPost) {
        // Cleared before sending, because sendPendingNotification() processes events and could
        // lead back here; the same request would then be sent twice.
        FNotifyAfterPost = false;
        sendPendingNotification();
    }
}

void TDataModule1::sendPendingNotification()
{
    // Runs once the row is stored: a mail problem never costs the request.
    if (FWindow)
        FWindow->setSendingEmailVisible(true);
    // Lets the window paint the sending notice before the mail call holds up the event loop.
    QCoreApplication::processEvents();
    try {
        omdata::Query &q = *sqlRequests;
        RequestNotification n;
        // The address is that of the identified requester, from the current users row; it stays
        // empty when no users are loaded.
        n.email = sqlUsers->active() && !sqlUsers->isEmpty() ? fieldText(*sqlUsers, QStringLiteral("Email")) : QString();
        n.unitNumber = q.fieldByName(QStringLiteral("UnitNumber")).asLargeInt();
        // The values are read from the stored row, so the mail shows what sqlRequestsBeforePost()
        // filled in or changed, such as the status and the plain-text notes.
        n.status = fieldText(q, QStringLiteral("Status"));
        n.requester = fieldText(q, QStringLiteral("Requester"));
        n.winLogin = fieldText(q, QStringLiteral("WinLogin"));
        n.subRequester = fieldText(q, QStringLiteral("SubRequester"));
        n.dateDesired = q.fieldByName(QStringLiteral("DateDesired")).asDateTime();
        n.priority = fieldText(q, QStringLiteral("Priority"));
        n.site = fieldText(q, QStringLiteral("Site"));
        n.location = fieldText(q, QStringLiteral("Location"));
        n.unitName = fieldText(q, QStringLiteral("UnitName"));
        n.reference = fieldText(q, QStringLiteral("Reference"));
        n.costCenter = fieldText(q, QStringLiteral("CostCenter"));
        n.service = fieldText(q, QStringLiteral("Service"));
        n.notesText = fieldText(q, QStringLiteral("NotesText"));
        requestNotifier().SendRequestEmail(n);
    } catch (...) {
    }
    // Placed after the catch, so the notice disappears whether or not the mail went out.
    if (FWindow)
        FWindow->setSendingEmailVisible(false);
}
