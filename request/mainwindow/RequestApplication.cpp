/*
 * Passes events to the base application and reports one ended by Abort as handled.
 */
#include "request/mainwindow/RequestApplication.h"

#include "platform/data/omQuery.h"

bool RequestApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return omui::Application::notify(receiver, event);
    } catch (const omdata::Abort &) {
        return true;
    }
}
