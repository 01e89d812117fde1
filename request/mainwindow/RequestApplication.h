#pragma once
// The request client's application object: an error that no handler caught
// while an event was handled goes to the exception hook (the main window
// shows it and writes it to the error log); a cancelled data action ends
// quietly.
#include "platform/ui/omApplication.h"

class RequestApplication : public omui::Application {
public:
    using omui::Application::Application;
    bool notify(QObject *receiver, QEvent *event) override;
};
