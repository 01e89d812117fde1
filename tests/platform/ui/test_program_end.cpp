/*
 * Checks how a program ends and how errors leave event handling. endProgram() unwinds the stack up
 * to runProgram(), or up to the event loop when it is called while an event is handled, and its
 * code becomes the result there. Other exceptions thrown by a receiver are reported, by the
 * default box or by an installed hook, and the program continues. The tests share the process-wide
 * override cursor, so each one has to leave it unset.
 */
#include "tests/support/omExceptionHook.h"
#include "tests/support/omRecordingMessages.h"

#include "platform/ui/omApplication.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omProgramEnd.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

TEST(ProgramEnd, RunProgramReturnsTheExitCode)
{
    EXPECT_EQ(omui::runProgram([] { return 5; }), 5);
    // The return type is spelled out because the body has no return statement and would otherwise
    // be deduced as void.
    EXPECT_EQ(omui::runProgram([]() -> int { omui::endProgram(3); }), 3);
    bool cleanedUp = false;
    // Its destructor is the only thing that sets the flag, so the flag shows whether the stack was
    // really unwound.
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
        // The scope's end takes off only the arrow, which uncovers the wait cursor set before it.
        omui::CursorScope arrow(Qt::ArrowCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    omui::restoreCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {

// Throws, while it handles a user event, what the test gives it.
class ThrowingReceiver : public QObject {
public:
    std::function<void()> toThrow;

protected:
    // Throws before the base class sees the event, so the exception leaves through Qt's event
    // delivery.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            toThrow();
        return QObject::event(e);
    }
};

}  // namespace

TEST(Application, AnErrorNoHandlerCaughtGoesToTheHookAndTheProgramGoesOn)
{
    omtest::RecordingMessages messages;
    ThrowingReceiver receiver;
    receiver.toThrow = [] { throw std::runtime_error("Disk full"); };
    QEvent event(QEvent::User);
    {
        omtest::ExceptionHook none;  // the application object's own box
        omui::showWaitCursor();
        // The exception does not reach this caller: the event counts as handled and sendEvent()
        // returns true.
        EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "Error");
        EXPECT_EQ(messages.shown[0].text, "Disk full");
        EXPECT_EQ(messages.shown[0].icon, omui::Icon::Error);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor ends";
    }
    QStringList hooked;
    {
        omtest::ExceptionHook program([&](const std::exception &e) { hooked << QString::fromUtf8(e.what()); });
        EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
    }
    EXPECT_EQ(hooked, QStringList{"Disk full"});
    EXPECT_EQ(messages.shown.size(), 1) << "the program's hook shows what it wants";

    // A program end requested while an event is handled ends the event loop with its code.
    receiver.toThrow = [] { omui::endProgram(4); };
    // A posted event is deleted by Qt after delivery, so it must come from the heap, unlike the
    // one sent above. It waits in the queue until exec() runs.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_EQ(QApplication::exec(), 4);
}
