#pragma once
// The request statuses as Requests.Status stores them, the two searches of
// the status list that are no status, and the rules that go by status.
#include <QLatin1String>
#include <QString>

namespace RequestStatus {

inline constexpr QLatin1String Drafts("Drafts");
inline constexpr QLatin1String Submitted("Submitted");
inline constexpr QLatin1String Reviewed("Reviewed");
inline constexpr QLatin1String Assigned("Assigned");
inline constexpr QLatin1String Completed("Completed");
inline constexpr QLatin1String UnResolved("Un-Resolved");
inline constexpr QLatin1String Rejected("Rejected");
inline constexpr QLatin1String Canceled("Canceled");

// Searches of the status list: every request, and those with a reply.
inline constexpr QLatin1String All("All");
inline constexpr QLatin1String Replies("Replies");

}  // namespace RequestStatus

// The request statuses whose request the requester can no longer change.
bool StatusLocksRequest(const QString &status);

// The statuses a requester may submit a request from.
bool StatusAllowsSubmit(const QString &status);
