// Rules the request client's windows share: what each status allows, and the
// notification a stored request is mapped to.
#include "tests/support/omNamedRows.h"
#include "tests/support/request/omRequestFixture.h"

#include "request/data/RequestNotifier.h"
#include "request/data/RequestStatus.h"

#include "platform/data/omQuery.h"

namespace omtest {
namespace {

// Checks which statuses lock a request or let it be submitted, and how a row of Requests becomes a
// RequestNotification. The status half is a value-parameterised suite: each StatusRow becomes a
// test of its own, named through RowName(). The mapping half inserts a row by SQL, reads it back
// through dm->sqlRequests and hands that open query to RequestNotificationOf together with
// dm->sqlUsers. It maps the same row before and after the requester is identified, so the order of
// those calls matters.
struct StatusRow {
    const char *name;
    QLatin1String status;
    bool locks;       // the requester can no longer change the request
    bool submitable;  // the requester may submit it
};

class StatusRules : public ::testing::TestWithParam<StatusRow> {};

TEST_P(StatusRules, LockAndSubmitFollowTheStatus)
{
    const StatusRow &row = GetParam();
    EXPECT_EQ(StatusLocksRequest(row.status), row.locks);
    EXPECT_EQ(StatusAllowsSubmit(row.status), row.submitable);
}

// Locking and submitting are separate answers, not opposites: un-resolved and rejected requests
// stay open to changes yet cannot be submitted. The row with "drafts" in small letters expects
// false for submitting where RequestStatus::Drafts expects true, so the comparison must heed case.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusRules,
                         ::testing::Values(StatusRow{"drafts", RequestStatus::Drafts, false, true},
                                           StatusRow{"submitted", RequestStatus::Submitted, false, true},
                                           StatusRow{"reviewed", RequestStatus::Reviewed, true, false},
                                           StatusRow{"assigned", RequestStatus::Assigned, true, false},
                                           StatusRow{"completed", RequestStatus::Completed, true, false},
                                           StatusRow{"un-resolved", RequestStatus::UnResolved, false, false},
                                           StatusRow{"rejected", RequestStatus::Rejected, false, false},
                                           StatusRow{"canceled", RequestStatus::Canceled, false, true},
                                           StatusRow{"another case", QLatin1String("drafts"), false, false},
                                           StatusRow{"no status", QLatin1String(""), false, false}),
                         RowName());

TEST_F(RequestMainTest, AStoredRequestMapsToItsNotificationWithTheRequestersAddress)
{
    // UnitNumber 4100000000 is above 2147483647, the largest signed 32-bit value, so a mapping
    // that read the column as a 32-bit int would fail the check below.
    exec(
        "insert into Requests (RecordNumber, Requester, WinLogin, SubRequester, DateDesired, Priority, Site, Location, "
        "UnitName, UnitNumber, Reference, CostCenter, Service, NotesText, Status) values "
        "(7, 'Ann Smith', 'ann', 'Carl', '2026-03-04 00:00:00.000', 'High', 'North', 'Shop', 'Boiler 1', 4100000000, "
        "'R-9', 'CC7', 'Repair', 'Leaks badly', 'Submitted')");
    omdata::Query &requests = *dm->sqlRequests;
    requests.setSql(QStringLiteral("select * from Requests"));
    requests.open();
    ASSERT_EQ(requests.recordCount(), 1);

    const RequestNotification closedUsers = RequestNotificationOf(requests, *dm->sqlUsers);
    EXPECT_EQ(closedUsers.email, "") << "no requester row, no address";

    // The requests query stays on its row and only the users query changes, which shows that the
    // address is taken from there.
    identifyAnn();
    const RequestNotification n = RequestNotificationOf(requests, *dm->sqlUsers);
    EXPECT_EQ(n.email, "ann@example.com");
    EXPECT_EQ(n.unitNumber, 4100000000LL) << "a record number beyond 32 bits is kept";
    EXPECT_EQ(n.status, "Submitted");
    EXPECT_EQ(n.requester, "Ann Smith");
    EXPECT_EQ(n.winLogin, "ann");
    EXPECT_EQ(n.subRequester, "Carl");
    EXPECT_EQ(n.dateDesired, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(n.priority, "High");
    EXPECT_EQ(n.site, "North");
    EXPECT_EQ(n.location, "Shop");
    EXPECT_EQ(n.unitName, "Boiler 1");
    EXPECT_EQ(n.reference, "R-9");
    EXPECT_EQ(n.costCenter, "CC7");
    EXPECT_EQ(n.service, "Repair");
    EXPECT_EQ(n.notesText, "Leaks badly");
}

}  // namespace
}  // namespace omtest
