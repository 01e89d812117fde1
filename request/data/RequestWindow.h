#pragma once
// What the request data module needs from the main window: the requester's
// site and location, the settings-driven requirements, and the detail-page
// controls its handlers adjust. The main window implements it; tests use a
// small double.
#include <QString>

class RequestWindow {
public:
    virtual ~RequestWindow() = default;

    virtual QString requesterSite() const = 0;      // vSite
    virtual QString requesterLocation() const = 0;  // vLocation
    virtual bool requireUnit() const = 0;           // vRequireUnit
    virtual bool requireService() const = 0;        // vRequireService

    virtual void showDetailPage() = 0;  // PageControl1 -> tabData
    virtual bool detailPageShown() const = 0;
    virtual bool focusedRowIsGroup() const = 0;  // View1's focused row
    // btnChange shown and editUnit editable (true), or hidden and read-only.
    virtual void setStatusChangeAllowed(bool allowed) = 0;
    virtual void focusRequesterBox() = 0;                   // editRequestor, when it can
    virtual void setSendingEmailVisible(bool visible) = 0;  // lbSendingEmail
    // True, after saying why, while the current request must stay the
    // current one (the full-window notes editor holds changes to its notes).
    virtual bool refusesLeavingRequest() = 0;
};
