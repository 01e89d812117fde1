/*
 * Sorts statuses by exact, case-sensitive comparison; Un-Resolved and Rejected pass neither test,
 * so they neither lock a request nor allow submitting.
 */
#include "request/data/RequestStatus.h"

bool StatusLocksRequest(const QString &status)
{
    return status == RequestStatus::Reviewed || status == RequestStatus::Assigned || status == RequestStatus::Completed;
}

bool StatusAllowsSubmit(const QString &status)
{
    return status == RequestStatus::Drafts || status == RequestStatus::Submitted || status == RequestStatus::Canceled;
}
