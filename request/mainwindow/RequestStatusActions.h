#pragma once
// The requester's status actions on the current request of the request
// dataset (DataModule1->sqlRequests), each stored through the dataset so that
// the data module's edit guard and checks run, and the menus of the main
// window that carry them.
class TfrmOpen;

namespace omdata {
class Query;
}

// "Draft": after "Change request status to Draft?" the request becomes a draft.
void ChangeStatusToDraft(omdata::Query &sqlRequests);
// "Un-Resolved": after "Change status to Un-Resolved?".
void ChangeStatusToUnresolved(omdata::Query &sqlRequests);
// "Canceled": after "Move request to the Canceled status?"; nothing on an
// empty list.
void ChangeStatusToCanceled(omdata::Query &sqlRequests);
// "Submit Request": drafts, canceled and submitted requests become submitted;
// any other status throws std::runtime_error "You can only submit Drafts and
// Canceled requests.".
void SubmitRequest(omdata::Query &sqlRequests);
// "Mark Request as Read": clears both change markers of a replied request.
// Refusals and errors are ignored.
void MarkRequestAsRead(omdata::Query &sqlRequests);
// "Mark All Requests as Read": the same for every row of the current result,
// then back to the request that was current. An error ends it where it is.
void MarkAllRequestsAsRead(omdata::Query &sqlRequests);

// The change-status menu (menuChange: "Draft", "Submitted", "Un-Resolved",
// "Canceled"), opened at the mouse by the "Change Status" button, and the
// status part of the request grid's menu (menuPopup: "Edit Selected
// Request", "Insert New Request", "Submit Request", "Mark Request as Read",
// "Mark All Requests as Read").
void BuildStatusMenus(TfrmOpen &window);
