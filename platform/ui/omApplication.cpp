/*
 * Wraps the delivery of events so that a ProgramEnd or a standard exception stops here instead of
 * passing through Qt's event loop: the first becomes an exit code, the second a reported error.
 */
#include "platform/ui/omApplication.h"

#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omProgramEnd.h"

namespace omui {

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnd &end) {
        // This only asks the loop to end; it does so once control is back in it.
        QCoreApplication::exit(end.exitCode());
        return true;
    } catch (const std::exception &e) {
        handleException(e);
        return true;
    }
}

void Application::handleException(const std::exception &e)
{
    if (OnException) {
        OnException(e);
        return;
    }
    // Done before the box, which would otherwise open under the wait cursor.
    restoreCursor();
    showMessage(QStringLiteral("Error"), QString::fromUtf8(e.what()), Icon::Error);
}

}  // namespace omui
