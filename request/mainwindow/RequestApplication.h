#pragma once
// The request client's application object: an error that no handler caught
// while an event was handled goes to one exception handler (the main window
// shows it and writes it to the error log); a cancelled action ends quietly.
#include "platform/ui/omProgramEnd.h"

#include <exception>
#include <functional>

class RequestApplication : public omui::Application {
public:
    using omui::Application::Application;
    bool notify(QObject *receiver, QEvent *event) override;

    std::function<void(const std::exception &)> OnException;
};
