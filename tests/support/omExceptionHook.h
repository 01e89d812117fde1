#pragma once
// Gives the application object the exception hook a program runs with, for
// the lifetime of the scope: none (the error box of the application object)
// unless one is given. The test entry point's own hook, which fails the test,
// comes back at the end.
#include "platform/ui/omApplication.h"

#include <utility>

namespace omtest {

class ExceptionHook {
public:
    explicit ExceptionHook(std::function<void(const std::exception &)> hook = {})
        : m_app(dynamic_cast<omui::Application *>(QCoreApplication::instance())),
          m_saved(std::exchange(m_app->OnException, std::move(hook)))
    {}
    ~ExceptionHook() { m_app->OnException = std::move(m_saved); }
    ExceptionHook(const ExceptionHook &) = delete;
    ExceptionHook &operator=(const ExceptionHook &) = delete;

private:
    omui::Application *m_app;
    std::function<void(const std::exception &)> m_saved;
};

}  // namespace omtest
