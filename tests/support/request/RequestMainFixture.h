#pragma once
// A request data module on a fresh SQLite database with a small fixture: two
// requesters allowed on this computer, one unit, service and priority code,
// and doubles for the main window, the messages, the host names and the
// notifier.
#include "request/data/RequestDataModule.h"
#include "request/data/RequestNotifier.h"
#include "request/data/RequestWindow.h"
#include "platform/sys/omHostIdentity.h"
#include "tests/support/omRecordingMessages.h"
#include "tests/support/db/omTestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace omtest {

class FakeWindow : public RequestWindow {
public:
    QString requesterSite() const override { return site; }
    QString requesterLocation() const override { return location; }
    bool requireUnit() const override { return unitRequired; }
    bool requireService() const override { return serviceRequired; }
    void showDetailPage() override { ++detailShown; onDetail = true; }
    bool detailPageShown() const override { return onDetail; }
    bool focusedRowIsGroup() const override { return groupRow; }
    void setStatusChangeAllowed(bool allowed) override { changeAllowed = allowed; }
    void focusRequesterBox() override {}
    void setSendingEmailVisible(bool visible) override { sendingLabel << visible; }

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

class FakeHost : public omsys::HostIdentity {
public:
    FakeHost() { omsys::setHostIdentity(this); }
    ~FakeHost() override { omsys::setHostIdentity(nullptr); }
    QString computerName() const override { return computer; }
    QString userName() const override { return user; }
    QString computer = QStringLiteral("DESK1");
    QString user = QStringLiteral("ann");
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

// A fresh database with the fixture rows. Employees: Ann Smith (record 1,
// site "North", allowed on every computer, two authorizations) and Bob Jones
// (record 2, site "South~East", on DESK1, full administrator).
class DatabaseTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql);
    QVariant scalar(const QString &sql);

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<omdata::Connection> seed;
    FakeHost host;
    RecordingMessages messages;
    RecordingNotifier notifier;
};

// A request data module on the fixture database.
class RequestMainTest : public DatabaseTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Identifies Ann as the requester and puts the users query on her row.
    void identifyAnn();
    // Opens the request dataset, appends a request and fills it.
    void appendRequest(const std::function<void(omdata::Query &)> &fill);
    void set(const char *field, const QVariant &value);
    QString text(const char *field);

    FakeWindow window;
    TDataModule1 *dm = nullptr;
};

}  // namespace omtest
