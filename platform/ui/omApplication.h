#pragma once
// The application object of the programs: an endProgram() call
// (omProgramEnd.h) made while an event is handled ends the event loop with
// that code, and hands any other error that no handler caught to the
// program's one exception hook.
#include <QApplication>

#include <exception>
#include <functional>

namespace omui {

class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs OnException, or without one ends the wait cursor and shows the
    // error's text in an error box.
    void handleException(const std::exception &e);

    // The program's exception hook.
    std::function<void(const std::exception &)> OnException;
};

}  // namespace omui
