// The request list: the search over status, date range and requester, the
// status list, the date-range panel, "View All Requests", and the grid,
// navigator and page events that keep list and detail page consistent.
#include "request/data/RequestDataModule.h"
#include "request/data/RequestStatus.h"
#include "request/data/SiteList.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/MainWindowLog.h"

#include "common/forms/GridRoutines.h"
#include "common/forms/NavigatorBar.h"
#include "common/omGlobals.h"
#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

// Builds and runs the request query and guards the ways in which the user can leave the current
// request. Status, dates, requester and sites are turned into SQL conditions with matching
// parameters, and the request shown before is looked up again afterwards. Clicks on the status
// list, the search button and "View All Requests" come together in RunSearch, after checks for
// unposted edits and for notes still held by the notes editor. Grid and page events then switch
// commands and the detail tab to suit the row shown.
bool TfrmOpen::RunSearch(const QString &vSearch)
{
    if (GlobalRecord.UserFullName.isEmpty())
        return false;
    // listStatusClick needs this to put the selection back when it refuses a change of status.
    FSearchedStatus = vSearch;
    const QDate from = editFromDate->date();
    const QDate thru = editThruDate->date();
    // This only warns; the search still runs with the dates as entered.
    if (from > thru)
        InfoMsg(QStringLiteral("Warning"),
                QStringLiteral("The From Date (%1) is after the Thru Date (%2).\r\n"
                               "No request lies within that range: please correct the dates.")
                    .arg(from.toString(FormatSettings.ShortDateFormat), thru.toString(FormatSettings.ShortDateFormat)));
    omui::showWaitCursor();
    omdata::Query &q = *DataModule1->sqlRequests;
    qint64 previous = 0;
    // The record number has to be read before the query is closed; 0 means there is no request to
    // return to.
    if (q.active() && !q.isEmpty())
        previous = std::max<qint64>(0, q.fieldByName(QStringLiteral("RecordNumber")).asLargeInt());

    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("select * from Requests"));
    q.addSql(vViewingAll ? QStringLiteral("where Requests.Requester<>'ZZZ'")
                         : QStringLiteral("where Requests.Requester=:pUser"));
    q.addSql(QStringLiteral("and (DateRequested Between :pDate1 and :pDate2)"));
    const bool replies = vSearch == RequestStatus::Replies;
    // Replies and All are not stored statuses: "Assigned" adds a condition with pStatus, Replies
    // tests ReviewerChanged instead, and All adds neither.
    const bool byStatus = !replies && vSearch != RequestStatus::All;
    if (replies)
        q.addSql(QStringLiteral("and ReviewerChanged=1"));
    else if (byStatus)
        q.addSql(QStringLiteral("and Requests.Status=:pStatus"));
    const SiteFilter sites = BuildSiteFilter(vSite, QLatin1Char('~'));
    if (!sites.isEmpty())
        q.addSql(QStringLiteral(" and (") + sites.condition + QStringLiteral(" ) "));
    q.addSql(QStringLiteral("order by Requests.DateRequested Asc"));

    // A parameter is set only under the condition that put its placeholder into the text; the two
    // tests must change together.
    if (!vViewingAll)
        q.paramByName(QStringLiteral("pUser")).setAsString(GlobalRecord.UserFullName);
    q.paramByName(QStringLiteral("pDate1")).setAsDateTime(omdata::localStartOfDay(from.addDays(-1)));
    // The upper bound is the start of the following day, so a Thru Date of 12 March still includes
    // a request entered on the 12th at 15:00.
    q.paramByName(QStringLiteral("pDate2")).setAsDateTime(omdata::localStartOfDay(thru.addDays(1)));
    if (byStatus)
        q.paramByName(QStringLiteral("pStatus")).setAsString(vSearch);
    // The filter's values are bound by position, so their order must match the placeholders in its
    // condition.
    for (int i = 0; i < sites.values.size(); ++i)
        q.paramByName(SiteFilterParam(i)).setAsString(sites.values.at(i));

    try {
        q.open();
    } catch (const omdata::DatabaseError &e) {
        omui::showMessage(QStringLiteral("Warning"), e.message(), omui::Icon::Warning);
        omui::restoreCursor();
    }
    if (previous > 0) {
        // Finding the old request again is a convenience, so a failure is logged and the new list
        // stays.
        try {
            q.locate(QStringLiteral("RecordNumber"), previous);
        } catch (const std::exception &) {
            LogIgnoredError(lcMainWindow, "Returning to the request shown before the search");
        }
        View1->keepCurrentRecordInView();  // the grid's filters may leave that request out
    }
    omui::restoreCursor();
    return true;
}

// With false, an empty string tells the caller that nothing is selected; with true, the caller
// gets a status it can search for.
QString TfrmOpen::SelectedStatusCaption(bool fallBackToReplies) const
{
    const QList<QListWidgetItem *> selected = listStatus->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->text();
    return fallBackToReplies ? QString(RequestStatus::Replies) : QString();
}

void TfrmOpen::SelectDefaultStatus()
{
    // The second row is the fallback; the loop replaces it when an item's text equals the
    // requester's status.
    listStatus->setCurrentRow(1);
    for (int i = 0; i < listStatus->count(); ++i)
        if (listStatus->item(i)->text() == vStatus)
            listStatus->setCurrentRow(i);
}

void TfrmOpen::listStatusChange(QListWidgetItem *item)
{
    // The item may be null when the list has no current one; the empty caption then disables the
    // button.
    const QString caption = item ? item->text() : QString();
    btnWorkOrder->setEnabled(caption == RequestStatus::Assigned || caption == RequestStatus::Completed ||
                             caption == RequestStatus::All);
}

void TfrmOpen::listStatusClick(QListWidgetItem *)
{
    if (refusesLeavingRequest()) {
        // The list keeps showing the status it lists.
        const QList<QListWidgetItem *> shown = listStatus->findItems(FSearchedStatus, Qt::MatchExactly);
        if (!shown.isEmpty())
            listStatus->setCurrentItem(shown.first());
        return;
    }
    omdata::Query &q = *DataModule1->sqlRequests;
    // Unlike the search button, a click on a status posts pending edits itself. If the post fails,
    // the search is given up so that the edits are not lost.
    if (q.isEditing() && !q.post())
        return;
    const QString caption = SelectedStatusCaption(false);
    if (!caption.isEmpty())
        RunSearch(caption);
}

bool TfrmOpen::RefusedWhileEditing()
{
    // A new search closes the request dataset: a request being entered or
    // changed would be dropped without a word.
    if (!DataModule1 || !DataModule1->sqlRequests->isEditing())
        return false;
    // The wait cursor is taken back before the message appears.
    omui::restoreCursor();
    StopMsg(QStringLiteral("Please post or cancel edits to the current request first."));
    return true;
}

bool TfrmOpen::RefusedSearchingAgain()
{
    // The order matters for the user: the second check shows its message only when the first has
    // not refused, so one message appears at a time.
    return RefusedWhileEditing() || refusesLeavingRequest();
}

void TfrmOpen::btnRunSearchClick()
{
    if (RefusedSearchingAgain())
        return;
    RunSearch(SelectedStatusCaption(true));
}

void TfrmOpen::btnSearchClick()
{
    if (detailPageShown())
        PageControl1->setCurrentWidget(tabOverview);
    // isVisibleTo reads the panel's state relative to this window, so the toggle also works while
    // the window itself is not on screen.
    const bool shown = !panelSearch->isVisibleTo(this);
    panelSearch->setVisible(shown);
    // The grid's find panel comes and goes with the date range; Ctrl+F and
    // Esc still show and hide it on demand.
    View1->setFindPanelVisible(shown);
}

void TfrmOpen::btnViewAllClick()
{
    if (RefusedSearchingAgain())
        return;
    // The flag is switched before the search, which reads it to decide between one requester and
    // all.
    vViewingAll = !vViewingAll;
    RunSearch(SelectedStatusCaption(true));
    PageControl1->setCurrentWidget(tabOverview);
    // The caption names what the next click will do, not what is listed now.
    btnViewAll->setText(vViewingAll ? QStringLiteral("View My Requests") : QStringLiteral("View All Requests"));
}

void TfrmOpen::gridDataDblClick()
{
    showDetailPage();
}

void TfrmOpen::View1DataChanged()
{
    UpdateRecordCounter(View1, lbCount);
    // The commands on the current request and the detail page wait for one
    // the list shows; a focused group row stands for its first request.
    const bool shown = View1->currentRecordShown();
    // These commands need a shown request, so a focused group row does not enable them, although
    // it does enable the detail tab below.
    for (QAction *command : {btnPrintRequest, dxBarButton8})
        command->setEnabled(shown);
    PageControl1->setTabEnabled(PageControl1->indexOf(tabData), shown || View1->focusedRowIsGroup());
}

// True lets the navigator carry out the button's own action; false means the press was handled or
// refused here.
bool TfrmOpen::navDataButtonsButtonClick(int buttonIndex)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    if (buttonIndex == FilterButtonIndex)
        return !ToggleFilterRow(View1, buttonIndex);
    if (buttonIndex == NavigatorBar::Custom) {
        btnSearchClick();
        return false;
    }
    // The test takes First to Last as one unbroken run of the moving buttons, so a button placed
    // between them would also be refused during edits.
    if (buttonIndex >= NavigatorBar::First && buttonIndex <= NavigatorBar::Last && q.isEditing()) {
        omui::restoreCursor();
        StopMsg(QStringLiteral("Please save or cancel edits before changing records."));
        return false;
    }
    // A new request, a cancelled new one or a list read again would put
    // another request in the place of the one the notes editor holds notes for.
    const bool leaves = buttonIndex == NavigatorBar::Insert || buttonIndex == NavigatorBar::Append ||
                        buttonIndex == NavigatorBar::Refresh ||
                        (buttonIndex == NavigatorBar::Cancel && q.state() == omdata::DataSetState::Insert);
    // refusesLeavingRequest shows a message, so it is asked only for buttons that would leave the
    // request.
    return !(leaves && refusesLeavingRequest());
}

bool TfrmOpen::PageControl1Changing(int newIndex)
{
    if (!DataModule1)
        return true;
    omdata::Query &q = *DataModule1->sqlRequests;
    // FPreviousPage is the page being left; leaving the detail page with unposted edits is
    // refused.
    if (PageControl1->widget(FPreviousPage) == tabData && q.isEditing()) {
        omui::restoreCursor();
        StopMsg(QStringLiteral("Please save or cancel record before changing tabs."));
        return false;
    }
    if (PageControl1->widget(newIndex) == tabData) {
        try {
            // A closed query or a missing field gives an empty status for the lock test.
            const omdata::Field *status = q.active() ? q.findField(QStringLiteral("Status")) : nullptr;
            setStatusChangeAllowed(!StatusLocksRequest(status ? status->asString() : QString()));
        } catch (const std::exception &) {
            LogIgnoredError(lcMainWindow, "Allowing the status change of the request shown");
        }
    }
    return true;
}

void TfrmOpen::PageControl1Change(int index)
{
    // The detail tab can be opened from a focused group row, which is expanded here so that its
    // requests are listed.
    if (PageControl1->widget(index) == tabData)
        ExpandFocusedGroupRow(View1);
}
