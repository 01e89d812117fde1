#include "request/mainwindow/RequestApplication.h"

#include "platform/ui/omMessages.h"
#include "platform/data/omQuery.h"

bool RequestApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return omui::Application::notify(receiver, event);
    } catch (const omdata::Abort &) {
        return true;
    } catch (const std::exception &e) {
        if (OnException)
            OnException(e);
        else
            omui::showMessage(applicationName(), QString::fromUtf8(e.what()), omui::Icon::Error);
        return true;
    }
}
