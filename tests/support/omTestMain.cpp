// Shared test entry point: the process environment the programs set up, and
// the programs' application object (offscreen in CI) for every test
// executable, so widgets, models and timers work. An error that no handler
// caught while an event was handled fails the running test instead of
// waiting on an error box.
#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omProgramEnd.h"

#include <gtest/gtest.h>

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
