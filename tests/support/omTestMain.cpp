// Shared test entry point: the process environment the programs set up, and
// the programs' application object (offscreen in CI) for every test
// executable, so widgets, models and timers work. An error that no handler
// caught while an event was handled fails the running test instead of
// waiting on an error box.
#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omApplication.h"

#include <gtest/gtest.h>

#ifdef OM_TEST_UNDEFINED_SANITIZER
// An undefined-behaviour finding fails its test instead of scrolling past.
extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
#endif

#ifdef OM_TEST_ADDRESS_SANITIZER
// Leaks are traced whole, so the few that Qt itself keeps until the process
// ends (the pointing-device data of synthesised mouse events, the widgets'
// accessibility interfaces) can be told apart from ours.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QSinglePointEvent::QSinglePointEvent\n"
           "leak:QAccessibleObject::QAccessibleObject\n";
}
#endif

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    omui::Application app(argc, argv);
    app.OnException = [](const std::exception &e) { ADD_FAILURE() << "an error reached the event loop: " << e.what(); };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
