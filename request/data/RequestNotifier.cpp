/*
 * Copies the current request and the user's mail address into a plain value that no longer depends
 * on the dataset cursors, and keeps the single replaceable notifier that receives such values.
 */
#include "request/data/RequestNotifier.h"

#include "platform/data/omQuery.h"
#include "platform/sys/omReplaceableService.h"

namespace {

class SilentNotifier final : public RequestNotifier {
public:
    void SendRequestEmail(const RequestNotification &) override {}
};

// SilentNotifier is the fallback type, so requestNotifier() returns a usable object even before
// anything is installed and callers need no null test.
omsys::ReplaceableService<RequestNotifier, SilentNotifier> service;

}  // namespace

RequestNotification RequestNotificationOf(omdata::Query &requests, omdata::Query &users)
{
    const auto text = [&requests](const char *field) { return omdata::fieldText(requests, field); };
    RequestNotification n;
    // The address is read only from an open users dataset that holds a row; otherwise the
    // notification is still built, with an empty email.
    n.email = users.active() && !users.isEmpty() ? omdata::fieldText(users, "Email") : QString();
    n.unitNumber = requests.fieldByName(QStringLiteral("UnitNumber")).asLargeInt();
    n.status = text("Status");
    n.requester = text("Requester");
    n.winLogin = text("WinLogin");
    n.subRequester = text("SubRequester");
    n.dateDesired = requests.fieldByName(QStringLiteral("DateDesired")).asDateTime();
    n.priority = text("Priority");
    n.site = text("Site");
    n.location = text("Location");
    n.unitName = text("UnitName");
    n.reference = text("Reference");
    n.costCenter = text("CostCenter");
    n.service = text("Service");
    n.notesText = text("NotesText");
    return n;
}

RequestNotifier &requestNotifier()
{
    return service.get();
}

void setRequestNotifier(RequestNotifier *notifier)
{
    service.install(notifier);
}
