#include "request/data/RequestNotifier.h"

namespace {

class SilentNotifier final : public RequestNotifier {
public:
    void SendRequestEmail(const RequestNotification &) override {}
};

SilentNotifier silentNotifier;
RequestNotifier *installed = nullptr;

}  // namespace

RequestNotifier &requestNotifier()
{
    return installed ? *installed : silentNotifier;
}

void setRequestNotifier(RequestNotifier *notifier)
{
    installed = notifier;
}
