// The request dataset's handlers: defaults of a new request, the edit and
// delete guards, and the checks that run before a request is stored, with
// the notification once it is.
#include "request/base/UserIdentityNames.h"
#include "request/data/RequestDataLog.h"
#include "request/data/RequestDataModule.h"
#include "request/data/RequestEditTag.h"
#include "request/data/RequestNotifier.h"
#include "request/data/RequestRecordRoutines.h"
#include "request/data/RequestStatus.h"
#include "request/data/RequestWindow.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"
#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/sys/omClock.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Groups digits with commas whatever the computer's own locale: 1234567 becomes "1,234,567".
QString thousands(qint64 n)
{
    return QLocale(QLocale::English).toString(n);  // "###,###,###,##0"
}

// A request belongs to one site: the first of the requester's site list.
QString RequestSite(QString siteList)
{
    if (siteList.endsWith(QLatin1Char('~')))
        siteList.chop(1);
    // "North~South~" loses its last "~" and gives "North"; a list with one site gives that site,
    // and an empty list gives an empty text.
    return siteList.section(QLatin1Char('~'), 0, 0);
}

}  // namespace

// An exact, case-sensitive comparison with the name that sqlRequestsAfterInsert writes into
// Requester, so both must keep using GlobalRecord.UserFullName.
bool IsOwnRequest(omdata::Query &requests)
{
    return omdata::fieldText(requests, "Requester") == GlobalRecord.UserFullName;
}

// ---- checks -------------------------------------------------------------------

bool TDataModule1::CheckNulls(omdata::Query &vQuery, const QString &vTableName)
{
    // Opened on first use and left open, so later checks see the rows read then until the query is
    // opened again.
    if (!sqlRequired->active())
        sqlRequired->open();
    QStringList missing;
    if (sqlRequired->locate(QStringLiteral("TableName"), vTableName)) {
        // Starts on the row locate found and stops at the first row of another table. A table with
        // no rows here has no required fields and passes.
        for (; !sqlRequired->eof() &&
               FieldText(*sqlRequired, QStringLiteral("TableName")).compare(vTableName, Qt::CaseInsensitive) == 0;
             sqlRequired->next()) {
            const QString name = FieldText(*sqlRequired, QStringLiteral("FieldName"));
            // Only null counts as missing; a field holding an empty text passes this test.
            if (vQuery.fieldByName(name).isNull())
                missing << name;
        }
    }
    if (missing.isEmpty())
        return true;
    missing.sort();
    // The message waits for the user, so a busy cursor is taken away first.
    omui::restoreCursor();
    InfoMsg(QStringLiteral("Warning"), QStringLiteral("The following fields require a value be entered.\r\n") +
                                           missing.join(QStringLiteral("\r\n")));
    return false;
}

bool TDataModule1::MeetsNotesSize(omdata::Field &vField)
{
    const qint64 limit = defaults().fieldByName(QStringLiteral("NotesSizeLimit")).asLargeInt();
    // Zero switches the check off.
    if (limit == 0)
        return true;
    // The limit is in bytes, two for each UTF-16 unit. With a limit of 10000, notes of 5000 units
    // are exactly 10000 bytes and pass; 5001 units make 10002 and are refused with "10,002"
    // against "10,000".
    const qint64 size = qint64(vField.asString().size()) * qint64(sizeof(char16_t));
    if (limit < size) {
        StopMsg(QStringLiteral(
                    "Notes field content exceeds the size limits setup under Administration / Defaults.\r\nSize:   ") +
                thousands(size) + QStringLiteral("\r\nLimit: ") + thousands(limit));
        return false;
    }
    return true;
}

// ---- request dataset handlers -------------------------------------------------------

void TDataModule1::sqlRequestsAfterOpen(omdata::Query &q)
{
    // Gives the dataset its ordinary tag at each open. sqlRequestsBeforeEdit and
    // sqlRequestsBeforePost read the tag to tell a requester's edit from a status action or a mark
    // as read.
    q.setTag(RequestEditTag::Requester);
    // Uses findField, so a column that the current select does not return is passed over.
    const auto label = [&q](const char *field, const char *text) {
        if (omdata::Field *f = q.findField(QLatin1String(field)))
            f->setDisplayLabel(QLatin1String(text));
    };
    label("UnitNumber", "Eqp Number");
    label("UnitName", "Eqp Name");
    label("MgmtOfChange", "Mgmt Of Change");
    // The request list shows the day of these stamps; the time of entry is
    // under "Created Time".
    for (const char *stamp : {"DateRequested", "DateDesired", "AssignedDate", "CompletedDate"}) {
        // Changes only the text shown; the field keeps its full date and time. An invalid date
        // leaves the text as it came.
        if (omdata::Field *f = q.findField(QLatin1String(stamp)))
            f->onGetText = [](const omdata::Field &field, QString &text, bool) {
                const QDateTime t = field.asDateTime();
                if (t.isValid())
                    text = t.date().toString(FormatSettings.ShortDateFormat);
            };
    }
    // A request not yet given to a work order shows no work-order number.
    if (omdata::Field *workOrder = q.findField(QStringLiteral("WorkOrder")))
        workOrder->onGetText = [](const omdata::Field &field, QString &text, bool) {
            if (field.asLargeInt() == 0)
                text.clear();
        };
    if (omdata::Field *service = q.findField(QStringLiteral("Service")))
        service->onValidate = [this](omdata::Field &f) { sqlRequestsServiceValidate(f); };
}

void TDataModule1::sqlRequestsBeforeInsert(omdata::Query &)
{
    if (FWindow)
        FWindow->showDetailPage();
}

// Fills the new row before the user sees it. ProcessCodes must have run for the priority default
// to apply, and without a window Site and Location stay empty. Because the status starts as
// submitted, saving an untouched status leads to a notification, while a draft does not.
void TDataModule1::sqlRequestsAfterInsert(omdata::Query &q)
{
    const auto set = [&q](const char *field, const QVariant &v) { q.fieldByName(QLatin1String(field)).setValue(v); };
    set("Requester", GlobalRecord.UserFullName);
    set("DateRequested", omsys::now());
    if (FDefaultReqPriorityToNormal)
        set("Priority", QStringLiteral("Normal"));
    // The whole list would match none of the requester's sites when the
    // requests are searched again.
    set("Site", FWindow ? RequestSite(FWindow->requesterSite()) : QString());
    set("Location", FWindow ? FWindow->requesterLocation() : QString());
    set("RequesterChanged", 1);
    set("ReviewerChanged", 0);
    set("Status", QString(RequestStatus::Submitted));
    set("UnitNumber", 0);
    set("CreatedTime", omsys::now());
    set("Checked", QStringLiteral("N"));
    set("WinLogin", WindowsLoginName());
    // A template of blanks alone counts as none; otherwise it is copied with its outer spaces
    // kept.
    const QString notes = defaults().fieldByName(QStringLiteral("RequestNotes")).asString();
    if (!notes.trimmed().isEmpty())
        set("ServiceNotes", notes);
    if (FWindow)
        FWindow->setStatusChangeAllowed(true);
}

void TDataModule1::sqlRequestsBeforeEdit(omdata::Query &q)
{
    // Comes first, so another user's request is refused before the window changes page.
    if (!IsOwnRequest(q)) {
        InfoMsg(QStringLiteral("Warning"), QStringLiteral("Editing other user requests is not allowed."));
        omdata::abortAction();
    }
    // A status action leaves the page as it is; other edits bring up the detail page.
    if (!RequestEditTag::StartedByStatusAction(q.tag()) && FWindow)
        FWindow->showDetailPage();
}

void TDataModule1::sqlRequestsBeforeDelete(omdata::Query &q)
{
    // The window's refusal comes first and shows no message here. The steps below rely on
    // abortAction leaving the handler, so a refused delete never reaches the question.
    if (FWindow && (FWindow->focusedRowIsGroup() || FWindow->refusesLeavingRequest()))
        omdata::abortAction();
    if (FieldText(q, QStringLiteral("Status")) != RequestStatus::Drafts) {
        InfoMsg(QStringLiteral("Warning"),
                QStringLiteral("A request cannot be deleted once it has been submitted.  "
                               "Change the status to canceled if you wish to cancel the request."));
        omdata::abortAction();
    }
    if (FWindow)
        FWindow->showDetailPage();
    // Only Ok lets the delete go on; closing the question in another way counts as Cancel.
    if (omui::showMessage(QStringLiteral("Information"), QStringLiteral("Delete this record?"), omui::Icon::Information,
                          {omui::Button::Ok, omui::Button::Cancel}) != omui::Button::Ok)
        omdata::abortAction();
}

// Every move to another row (the list, the navigator, a new request) stays
// while the window must keep the current request.
void TDataModule1::sqlRequestsBeforeScroll(omdata::Query &)
{
    if (FWindow && FWindow->refusesLeavingRequest())
        omdata::abortAction();
}

void TDataModule1::sqlRequestsAfterScroll(omdata::Query &q)
{
    // Skipped while the dataset's controls are disabled, as in a walk through many rows, so the
    // window is not adjusted for each one. A failure is only logged, since the move has already
    // happened.
    if (FWindow && FWindow->detailPageShown() && !q.controlsDisabled()) {
        try {
            FWindow->setStatusChangeAllowed(!StatusLocksRequest(FieldText(q, QStringLiteral("Status"))));
        } catch (const std::exception &) {
            LogIgnoredError(lcRequestData, "Allowing the status change of the request shown");
        }
    }
    if (AppInfo.MgmtOfChangeReqEnabled == QLatin1String("Y")) {
        if (omdata::Field *f = q.findField(QStringLiteral("MgmtOfChange"))) {
            const omdata::Field *wo = q.findField(QStringLiteral("WorkOrder"));
            // A request with work order 1520 locks the field; with 0, or when the select has no
            // WorkOrder column, it stays editable.
            f->setReadOnly(wo && wo->asLargeInt() > 0);
        }
    }
    if (FWindow)
        FWindow->focusRequesterBox();
}

void TDataModule1::sqlRequestsServiceValidate(omdata::Field &f)
{
    try {
        const QString service = f.asString();
        if (service.isEmpty() || !sqlServices->active())
            return;
        omdata::Field &costCenter = sqlRequests->fieldByName(QStringLiteral("CostCenter"));
        // Fills the cost center only when it is empty: a service with cost center "410" supplies
        // it to a blank field but leaves an entered "200" alone. An unknown service changes
        // nothing here and is not refused; that is left to sqlRequestsBeforePost.
        if (sqlServices->locate(QStringLiteral("Service"), service) && costCenter.asString().isEmpty())
            costCenter.setValue(sqlServices->fieldByName(QStringLiteral("CostCenter")).value());
    } catch (const std::exception &) {
        LogIgnoredError(lcRequestData, "Taking the cost center of the service");
    }
}

// Runs the checks, fills derived fields and decides on the notification, in that order. Each
// failed check relies on abortAction leaving the handler, so the row is not stored. Values set
// before a failed check, such as the desired date, remain in the row being edited.
void TDataModule1::sqlRequestsBeforePost(omdata::Query &q)
{
    // Cleared before the first check, so an aborted post leaves no notification from an earlier
    // one waiting.
    FNotifyAfterPost = false;
    const auto field = [&q](const char *name) -> omdata::Field & { return q.fieldByName(QLatin1String(name)); };

    if (IsRequiredFieldMissing(field("UnitName"), false))
        omdata::abortAction();

    omdata::Field &desired = field("DateDesired");
    // Set before CheckNulls runs, so a blank desired date becomes today at local midnight and is
    // not reported as missing.
    if (desired.isNull() || !desired.asDateTime().isValid())
        desired.setValue(omdata::localStartOfDay(omsys::today()));

    if (defaults().fieldByName(QStringLiteral("RequireSubRequester")).asBoolean() &&
        field("SubRequester").asString().length() < 1) {
        StopMsg(QStringLiteral("You must enter a valid Sub Requester."));
        omdata::abortAction();
    }

    // The text is compared again after locate, so a row found by a looser match, such as "Pump 1"
    // for "pump 1", does not count. A closed lookup knows no values and refuses them all.
    const auto inLookup = [](omdata::Query &lookup, const QString &column, const QString &value) {
        return lookup.active() && lookup.locate(column, value) && FieldText(lookup, column) == value;
    };
    if (FWindow && FWindow->requireUnit() &&
        !inLookup(*sqlUnits, QStringLiteral("Name"), field("UnitName").asString())) {
        StopMsg(QStringLiteral("You must select a valid unit (equipment) for service."));
        omdata::abortAction();
    }
    if (FWindow && FWindow->requireService() &&
        !inLookup(*sqlServices, QStringLiteral("Service"), field("Service").asString())) {
        StopMsg(QStringLiteral("You must select a valid service."));
        omdata::abortAction();
    }

    if (!CheckNulls(q, QStringLiteral("Requests")))
        omdata::abortAction();

    // Kept once filled, so a later save from another Windows login does not replace it.
    if (field("WinLogin").asString().isEmpty())
        field("WinLogin").setValue(WindowsLoginName());

    if (!MeetsNotesSize(field("ServiceNotes")))
        omdata::abortAction();

    // Rebuilt from ServiceNotes at each save, so a value written to NotesText elsewhere does not
    // last. It follows the size check, which measures the notes with their markup.
    field("NotesText").setValue(HtmlInnerText(field("ServiceNotes").asString()));

    // Takes the record of the row sqlUsers stands on, so that query must be on the identified
    // requester; 0 is stored when there is none.
    const qint64 user = sqlUsers->active() && !sqlUsers->isEmpty()
                            ? sqlUsers->fieldByName(QStringLiteral("EmployeeRecord")).asLargeInt()
                            : 0;
    // Read once, so a new row carries the same time in its insert and update stamps.
    const QDateTime stamp = SetUtcNow();
    field("UpdateUserID").setValue(user);
    field("UpdateUTCTimeStamp").setValue(stamp);
    // Read here because the dataset is no longer in the Insert state once the row is stored.
    const bool inserting = q.state() == omdata::DataSetState::Insert;
    if (inserting) {
        field("InsertUserID").setValue(user);
        field("InsertUTCTimeStamp").setValue(stamp);
    }

    const QDateTime requested = field("DateRequested").asDateTime();
    // Asks only about a draft that has a unit, a date and a requester, plus either notes or a
    // service. Answering No still saves the row, as a draft.
    if (field("Status").asString() == RequestStatus::Drafts && !field("UnitName").asString().isEmpty() &&
        requested.isValid() && !field("Requester").asString().isEmpty() &&
        (!field("ServiceNotes").asString().isEmpty() || !field("Service").asString().isEmpty())) {
        if (omui::showMessage(
                QStringLiteral("Confirm"),
                QStringLiteral("This request appears to be complete.\r\nAre you ready to Submit the request?"),
                omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) == omui::Button::Yes)
            field("Status").setValue(QString(RequestStatus::Submitted));
    }

    field("ReviewerChanged").setValue(0);
    // Only a save marks the request changed by the requester: an edit left
    // untouched is cancelled, storing nothing.
    if (q.tag() != RequestEditTag::MarkRead)
        field("RequesterChanged").setValue(1);
    // A null or unexpected value becomes "N"; only "Y" is kept.
    if (field("Checked").asString() != QLatin1String("Y"))
        field("Checked").setValue(QStringLiteral("N"));

    // Decided last, so a new draft submitted through the question above is announced too. Saving a
    // row that already existed leaves it false, whatever its status.
    FNotifyAfterPost = inserting && field("Status").asString() != RequestStatus::Drafts;
}

void TDataModule1::sqlRequestsAfterPost(omdata::Query &)
{
    // The flag is taken down before the mail is tried, so one stored row leads to at most one
    // attempt.
    if (FNotifyAfterPost) {
        FNotifyAfterPost = false;
        sendPendingNotification();
    }
}

void TDataModule1::sendPendingNotification()
{
    // Runs once the row is stored: a mail problem never costs the request.
    if (FWindow)
        FWindow->setSendingEmailVisible(true);
    // Lets the window draw the sending notice before the mail work begins. Other waiting events,
    // user input among them, run here as well.
    QCoreApplication::processEvents();
    try {
        // Reads the current rows of both queries, so neither may move between the post and this
        // call.
        requestNotifier().SendRequestEmail(RequestNotificationOf(*sqlRequests, *sqlUsers));
    } catch (...) {
        // Catches anything thrown, not just std::exception, so the notice below is hidden again
        // and the post ends normally.
        LogIgnoredError(lcRequestData, "Sending the mail of the stored request");
    }
    if (FWindow)
        FWindow->setSendingEmailVisible(false);
}
