#include "request/mainwindow/RequestStatusActions.h"

#include "request/data/RequestDataModule.h"
#include "request/data/RequestEditTag.h"
#include "request/data/RequestStatus.h"
#include "request/mainwindow/MainWindow.h"

#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"
#include "platform/ui/omMessages.h"

#include <QAction>
#include <QCursor>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>

#include <optional>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcStatusActions, "om.request.status")

namespace {

// Names a status action as the one editing the request until its edit
// ends: stored, cancelled or refused.
class StatusActionEdit {
public:
    StatusActionEdit(omdata::Query &q, int tag) : m_q(q) { m_q.setTag(tag); }
    ~StatusActionEdit() { m_q.setTag(RequestEditTag::Requester); }
    StatusActionEdit(const StatusActionEdit &) = delete;
    StatusActionEdit &operator=(const StatusActionEdit &) = delete;

private:
    omdata::Query &m_q;
};

bool confirmed(const QString &question)
{
    return omui::showMessage(QStringLiteral("Confirm"), question, omui::Icon::Question,
                             {omui::Button::Yes, omui::Button::No}) == omui::Button::Yes;
}

bool browsing(const omdata::Query &q)
{
    return q.state() == omdata::DataSetState::Browse;
}

omdata::Field &field(omdata::Query &q, const char *name)
{
    return q.fieldByName(QLatin1String(name));
}

void setStatusAfterQuestion(omdata::Query &q, const QString &question, const QString &status)
{
    if (!confirmed(question))
        return;
    if (browsing(q) && !q.isEmpty())
        q.edit();
    if (!q.isEditing())
        return;
    field(q, "Status").setValue(status);
    q.post();
}

// Clears the markers of the current row when it carries a reply. False when
// the edit or the save was refused (the data module has said why); the
// refused change is taken back, so the row shows what is stored and the
// list can be left.
bool markCurrentRead(omdata::Query &q)
{
    if (field(q, "ReviewerChanged").asInteger() != 1 || !browsing(q))
        return true;
    const StatusActionEdit own(q, RequestEditTag::MarkRead);
    if (!q.edit())
        return false;
    field(q, "ReviewerChanged").setValue(0);
    field(q, "RequesterChanged").setValue(0);
    if (q.post())
        return true;
    q.cancel();
    return false;
}

void logIgnored(const char *action, const std::exception &e)
{
    qCWarning(lcStatusActions).noquote() << action << "ended:" << QString::fromUtf8(e.what());
}

}  // namespace

void ChangeStatusToDraft(omdata::Query &sqlRequests)
{
    setStatusAfterQuestion(sqlRequests, QStringLiteral("Change request status to Draft?"), RequestStatus::Drafts);
}

void ChangeStatusToUnresolved(omdata::Query &sqlRequests)
{
    setStatusAfterQuestion(sqlRequests, QStringLiteral("Change status to Un-Resolved?"), RequestStatus::UnResolved);
}

void ChangeStatusToCanceled(omdata::Query &sqlRequests)
{
    if (sqlRequests.isEmpty())
        return;
    if (!confirmed(QStringLiteral("Move request to the Canceled status?")))
        return;
    if (browsing(sqlRequests))
        sqlRequests.edit();
    if (!sqlRequests.isEditing())
        return;
    field(sqlRequests, "Status").setValue(QString(RequestStatus::Canceled));
    sqlRequests.post();
}

void SubmitRequest(omdata::Query &sqlRequests)
{
    if (!StatusAllowsSubmit(field(sqlRequests, "Status").asString()))
        throw std::runtime_error("You can only submit Drafts and Canceled requests.");
    std::optional<StatusActionEdit> own;
    if (browsing(sqlRequests) && !sqlRequests.isEmpty()) {
        own.emplace(sqlRequests, RequestEditTag::StatusAction);
        sqlRequests.edit();
    }
    if (!sqlRequests.isEditing())
        return;
    field(sqlRequests, "Status").setValue(QString(RequestStatus::Submitted));
    sqlRequests.post();
}

void MarkRequestAsRead(omdata::Query &sqlRequests)
{
    if (sqlRequests.isEmpty())
        return;
    try {
        markCurrentRead(sqlRequests);
    } catch (const std::exception &e) {
        logIgnored("Mark Request as Read", e);
    }
}

void MarkAllRequestsAsRead(omdata::Query &sqlRequests)
{
    if (sqlRequests.isEmpty())
        return;
    // A refused row ends the action there: the rows after it stay unread
    // and the list stays on the refused row. Other requesters' requests (in
    // the all-requests view) are passed over, as their edit would be refused.
    // The list hears of the rows once, when the action ends, as after a save:
    // following each row on the way would open every group the requester
    // had closed.
    struct QuietList {
        omdata::Query &q;
        explicit QuietList(omdata::Query &query) : q(query) { q.disableControls(); }
        ~QuietList() { q.enableControls(); }
        QuietList(const QuietList &) = delete;
        QuietList &operator=(const QuietList &) = delete;
    } quiet(sqlRequests);
    try {
        const QVariant current = field(sqlRequests, "RecordNumber").value();
        for (sqlRequests.first(); !sqlRequests.eof(); sqlRequests.next())
            if (IsOwnRequest(sqlRequests) && !markCurrentRead(sqlRequests))
                return;
        sqlRequests.locate(QStringLiteral("RecordNumber"), current);
    } catch (const std::exception &e) {
        logIgnored("Mark All Requests as Read", e);
    }
}

void BuildStatusMenus(TfrmOpen &window)
{
    const auto requests = [] { return DataModule1 ? DataModule1->sqlRequests : nullptr; };
    const auto item = [&window, requests](QMenu *menu, const char *name, const char *caption,
                                          void (*action)(omdata::Query &)) {
        QAction *a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QLatin1String(caption));
        if (action)
            QObject::connect(a, &QAction::triggered, &window, [requests, action] {
                if (omdata::Query *q = requests())
                    action(*q);
            });
        return a;
    };

    auto *menuChange = new QMenu(&window);
    menuChange->setObjectName(QStringLiteral("menuChange"));
    item(menuChange, "dxBarButton1", "Draft", ChangeStatusToDraft);
    // "Submitted" submits as "Submit Request" does, and says why when the
    // request's status may not become Submitted.
    item(menuChange, "dxBarButton2", "Submitted", SubmitRequest);
    item(menuChange, "dxBarButton3", "Un-Resolved", ChangeStatusToUnresolved);
    item(menuChange, "dxBarButton4", "Canceled", ChangeStatusToCanceled);
    QObject::connect(window.btnChange, &QPushButton::clicked, menuChange,
                     [menuChange] { menuChange->popup(QCursor::pos()); });

    auto *menuPopup = new QMenu(&window);
    menuPopup->setObjectName(QStringLiteral("menuPopup"));
    QAction *editItem = item(menuPopup, "dxBarDBNavEdit1", "Edit Selected Request", nullptr);
    QAction *insertItem = item(menuPopup, "dxBarDBNavInsert1", "Insert New Request", nullptr);
    QObject::connect(editItem, &QAction::triggered, &window, [requests] {
        if (omdata::Query *q = requests())
            q->edit();
    });
    // A new request, and marking every request of the list, leave the
    // current request: not while the notes editor holds its notes.
    QObject::connect(insertItem, &QAction::triggered, &window, [&window, requests] {
        if (omdata::Query *q = requests(); q && !window.refusesLeavingRequest())
            q->insert();
    });
    menuPopup->addSeparator();
    QAction *submitItem = item(menuPopup, "dxBarButton11", "Submit Request", SubmitRequest);
    QAction *readItem = item(menuPopup, "dxBarButton9", "Mark Request as Read", MarkRequestAsRead);
    QAction *readAllItem = item(menuPopup, "dxBarButton10", "Mark All Requests as Read", nullptr);
    QObject::connect(readAllItem, &QAction::triggered, &window, [&window, requests] {
        if (omdata::Query *q = requests(); q && !window.refusesLeavingRequest())
            MarkAllRequestsAsRead(*q);
    });
    // The items on the current request wait for one the list shows.
    const auto enableNavigatorItems = [&window, editItem, insertItem, submitItem, readItem, requests] {
        omdata::Query *q = requests();
        const bool browse = q && q->state() == omdata::DataSetState::Browse;
        const bool shown = window.View1->currentRecordShown();
        editItem->setEnabled(browse && shown && !q->readOnly());
        insertItem->setEnabled(browse && !q->readOnly());
        submitItem->setEnabled(shown);
        readItem->setEnabled(shown);
    };
    enableNavigatorItems();
    if (omdata::Query *q = requests()) {
        QObject::connect(q, &omdata::Query::stateChanged, menuPopup, enableNavigatorItems);
        QObject::connect(q, &omdata::Query::dataReset, menuPopup, enableNavigatorItems);
    }
    QObject::connect(window.View1, &omgrid::GridTableView::dataChangedInView, menuPopup, enableNavigatorItems);

    window.View1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        window.View1, &QWidget::customContextMenuRequested, menuPopup,
        [menuPopup, &window](const QPoint &pos) { menuPopup->popup(window.View1->viewport()->mapToGlobal(pos)); });
}
