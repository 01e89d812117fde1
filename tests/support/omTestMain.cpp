// Shared test entry point: the process environment the programs set up, and
// a QApplication (offscreen in CI) for every test executable, so widgets,
// models and timers work.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/sys/omProcessEnvironment.h"

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
