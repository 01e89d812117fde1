#include "platform/ui/omCursor.h"
#include "platform/ui/omProgramEnd.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

TEST(ProgramEnd, RunProgramReturnsTheExitCode)
{
    EXPECT_EQ(omui::runProgram([] { return 5; }), 5);
    EXPECT_EQ(omui::runProgram([]() -> int { omui::endProgram(3); }), 3);
    bool cleanedUp = false;
    struct Guard {
        bool &flag;
        ~Guard() { flag = true; }
    };
    EXPECT_EQ(omui::runProgram([&]() -> int {
                  Guard guard{cleanedUp};
                  omui::endProgram(0);
              }),
              0);
    EXPECT_TRUE(cleanedUp);  // destructors on the way out run
}

TEST(Cursor, ScopesNestAndRestore)
{
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    omui::showWaitCursor();
    {
        omui::CursorScope arrow(Qt::ArrowCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    omui::restoreCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
