// The main window's print commands: the identified requester's request list
// of the selected status, and the current request, each through the report
// manager and shown read only.
#include "reports/manager/RBuilderWindow.h"
#include "request/data/RequestDataModule.h"
#include "request/data/RequestStatus.h"
#include "request/mainwindow/MainWindow.h"

#include "common/omGlobals.h"

#include "platform/data/omQuery.h"

namespace {

const QString kParams = QStringLiteral("Params");
const QString kRequestsGroup = QStringLiteral("Requests");

// The report opened afresh, without the filters and summary of the last run,
// filtered to the identified requester's own requests.
TfrmRBuilder &openRequesterReport(const QString &name)
{
    TfrmRBuilder &rb = *frmRBuilder;
    rb.OpenReport(name, kRequestsGroup);
    rb.ClearFilters();
    rb.SetLabelCaption(kParams, QString());
    rb.FilterReport(QString(), QStringLiteral("Requester"), soEqual, GlobalRecord.UserFullName, QString());
    return rb;
}

}  // namespace

void TfrmOpen::btnPrintListClick()
{
    if (RefusedWhileEditing())
        return;
    // Always the identified requester's list, also while all requesters'
    // requests are shown; the window's date range does not apply.
    TfrmRBuilder &rb = openRequesterReport(QStringLiteral("Requests List"));
    const QString reviewerChanged = QStringLiteral("ReviewerChanged");
    const QString caption = SelectedStatusCaption(false);
    if (caption == RequestStatus::All) {
        rb.FilterReport(QString(), reviewerChanged, soEqual, QString(), QString());
    } else if (caption == RequestStatus::Replies) {
        rb.FilterReport(QString(), reviewerChanged, soEqual, QStringLiteral("1"), QString());
    } else {
        rb.FilterReport(QString(), QStringLiteral("Status"), soEqual, caption, QString());
        rb.FilterReport(QString(), reviewerChanged, soEqual, QString(), QString());
    }
    rb.SetLabelCaption(kParams, QStringLiteral("Requester: ") + GlobalRecord.UserFullName);
    rb.RunReport();
}

void TfrmOpen::btnPrintRequestClick()
{
    if (RefusedWhileEditing())
        return;
    TfrmRBuilder &rb = openRequesterReport(QStringLiteral("Requests Item"));
    omdata::Query &requests = *DataModule1->sqlRequests;
    const int number = requests.active() ? requests.fieldByName(QStringLiteral("RecordNumber")).asInteger() : 0;
    rb.FilterReport(QString(), QStringLiteral("RecordNumber"), soEqual, QString::number(number), QString());
    rb.RunReport();
}
