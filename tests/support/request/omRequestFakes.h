#pragma once
// Test doubles of the request client: the main window as the request data
// module sees it, and a notifier that records the notifications of stored
// requests (and fails on demand). The notifier installs itself for its
// lifetime.
#include "request/data/RequestNotifier.h"
#include "request/data/RequestWindow.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace omtest {

class FakeWindow : public RequestWindow {
public:
    QString requesterSite() const override { return site; }
    QString requesterLocation() const override { return location; }
    bool requireUnit() const override { return unitRequired; }
    bool requireService() const override { return serviceRequired; }
    void showDetailPage() override
    {
        ++detailShown;
        onDetail = true;
    }
    bool detailPageShown() const override { return onDetail; }
    bool focusedRowIsGroup() const override { return groupRow; }
    void setStatusChangeAllowed(bool allowed) override { changeAllowed = allowed; }
    void focusRequesterBox() override {}
    void setSendingEmailVisible(bool visible) override { sendingLabel << visible; }
    bool refusesLeavingRequest() override { return false; }

    QString site = QStringLiteral("North");
    QString location = QStringLiteral("Shop");
    bool unitRequired = false;
    bool serviceRequired = false;
    bool groupRow = false;
    bool onDetail = false;
    int detailShown = 0;
    bool changeAllowed = false;
    QList<bool> sendingLabel;
};

class RecordingNotifier : public RequestNotifier {
public:
    RecordingNotifier() { setRequestNotifier(this); }
    ~RecordingNotifier() override { setRequestNotifier(nullptr); }
    void SendRequestEmail(const RequestNotification &n) override
    {
        sent << n;
        if (fail)
            throw std::runtime_error("mail server unreachable");
    }
    QList<RequestNotification> sent;
    bool fail = false;
};

}  // namespace omtest
