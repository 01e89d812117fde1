// Command entries: placeholders, conditions, questions, programs and keywords.
#include "tests/support/omLogCapture.h"
#include "tests/support/omRecordingMessages.h"
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/CommandEntries.h"
#include "uninstall/UninstallState.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using omui::Button;
using omui::Icon;

// The exit code placeholder is matched in any case. "%N" is replaced only where the text also has
// a "%n", so "one%ntwo%Nthree" gets two line breaks while "upper only %N" stays as it is.
TEST(CommandEntries, ExpandsPlaceholders)
{
    UninstallSandbox box;
    box.activate();
    UninstallState().LastExitCode = QStringLiteral("3");
    const struct {
        const char *text;
        const char *expanded;
    } cases[] = {
        {"code <ExitCode>, again <exitcode>", "code 3, again 3"},
        {"one%ntwo%Nthree", "one\r\ntwo\r\nthree"},
        {"upper only %N", "upper only %N"},  // "%n" must be there for any replacing
        {"no placeholder", "no placeholder"},
        {"<ExitCod>", "<ExitCod>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandPlaceholders(QString::fromUtf8(c.text)), QString::fromUtf8(c.expanded)) << c.text;
}

// Each entry is a condition, an action and further fields parted by "*?". The comparison is on
// text: with exit code 0, "<ExitCode>=0" holds, but "<ExitCode> = 0" compares "0 " with " 0" and
// fails. HALT and MSG are the actions that do something here; RUN is ignored.
TEST(CommandEntries, ConditionsShowMessagesAndHalt)
{
    UninstallSandbox box;
    const struct {
        const char *entry;
        const char *exitCode;
        bool halts;
        Icon icon;  // None: no box
        const char *text;
    } cases[] = {
        {"IF <ExitCode>=0*?HALT(Stopped with <ExitCode>)*?*?*?x", "0", true, Icon::Warning, "Stopped with 0"},
        {"IF <ExitCode>=0*?HALT(Stopped)*?*?*?x", "-1", false, Icon::None, ""},   // nothing has run yet
        {"IF <ExitCode> = 0*?HALT(Stopped)*?*?*?x", "0", false, Icon::None, ""},  // blanks belong to the operands
        {"IF <ExitCode>=0*?halt()*?*?*?x", "0", true, Icon::None, ""},            // halts without a message
        {"if <ExitCode>=5*?Msg(Line%nTwo)*?*?*?x", "5", false, Icon::Information, "Line\r\nTwo"},
        {"IF a=a*?RUN(x)*?*?*?x", "0", false, Icon::None, ""},
        {"IF a=a*?HALT(x)*?*?*?", "0", false, Icon::None, ""},  // four fields: nothing happens
    };
    for (const auto &c : cases) {
        // A fresh state for each case keeps a halt requested by one entry from showing up in the
        // next. It also resets the exit code, so that is set afterwards.
        box.activate();
        omtest::RecordingMessages messages;
        UninstallState().LastExitCode = QString::fromUtf8(c.exitCode);
        ExecuteCommandEntry(QString::fromUtf8(c.entry));
        EXPECT_EQ(UninstallState().HaltRequested, c.halts) << c.entry;
        if (c.icon == Icon::None) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.entry;
        } else {
            // Stops the test here, because the checks below index the first box.
            ASSERT_EQ(messages.shown.size(), 1) << c.entry;
            EXPECT_EQ(messages.shown[0].icon, c.icon);
            EXPECT_EQ(messages.shown[0].caption, "Uninstall");
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.text));
        }
    }
}

// Silence suppresses only the box. The halt itself is still requested, or a silent run would carry
// on past a condition meant to stop it.
TEST(CommandEntries, SilentHaltStopsWithoutMessage)
{
    UninstallSandbox box;
    box.activate();
    omtest::RecordingMessages messages;
    UninstallState().Silent = true;
    UninstallState().LastExitCode = QStringLiteral("0");
    ExecuteCommandEntry(QStringLiteral("IF <ExitCode>=0*?HALT(Stop)*?*?*?x"));
    EXPECT_TRUE(UninstallState().HaltRequested);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The fields after the program are its arguments, the window mode, whether to wait for it, and
// whether to start it elevated.
TEST(CommandEntries, RunsProgramsWithArgumentsAndExitCodes)
{
    UninstallSandbox box;
    box.activate();
    const QString waited = box.makeProgram(QStringLiteral("install/check tool"), 7);
    // The program's path holds a blank and needs no quotes, as it is a field of its own. The
    // arguments are split with quotes respected but never pass through a shell.
    ExecuteCommandEntry(waited + QStringLiteral("*?--name \"two words\" $(touch pwned) <ExitCode>*?NORMAL*?yes*?no"));
    EXPECT_EQ(UninstallState().LastExitCode, "7");
    // "$(touch pwned)" arrives as plain text. The last argument is -1 because <ExitCode> is
    // expanded before the start, when nothing has run yet in this state.
    EXPECT_EQ(box.events(), QStringList{"check tool --name two words $(touch pwned) -1"});
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("pwned")));

    // Not waited for: the exit code is 0.
    ExecuteCommandEntry(waited + QStringLiteral("*?*?HIDE*?no*?no"));
    // The script still ends with 7, but no one waits for that; the 0 also replaces the 7 left by
    // the first run.
    EXPECT_EQ(UninstallState().LastExitCode, "0");
}

// The fake pkexec only logs its arguments and does not run them, so the log holds one line and
// none from the program itself.
TEST(CommandEntries, ElevatedStartGoesThroughPkexec)
{
    UninstallSandbox box;
    box.activate();
    box.makeTool(QStringLiteral("pkexec"));
    const QString program = box.makeProgram(QStringLiteral("install/tool"));
    // The elevated command line carries these variables over when they are set. Clearing them
    // makes the expected line the same on every machine, with only the two set below in it.
    for (const char *name :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "OM_UNINSTALL_HOME", "OM_UNINSTALL_TEMP",
          "OM_UNINSTALL_REGISTRY", "OM_UNINSTALL_ANSWERS", "OM_UNINSTALL_EVENT_LOG", "OM_UNINSTALL_FIRST_STAGE_PID"})
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OM_UNINSTALL_TOOLS", box.tools().toUtf8());
    ExecuteCommandEntry(program + QStringLiteral("*?-x*?*?YES*?YES"));
    qunsetenv("OM_UNINSTALL_TOOLS");
    EXPECT_EQ(box.events(), QStringList{"pkexec /usr/bin/env QT_QPA_PLATFORM=offscreen OM_UNINSTALL_TOOLS=" +
                                        box.tools() + " " + program + " -x"});
}

// The same entry is run three times against one sandbox, so the event log grows from step to step:
// empty after No, one line after Yes, and still one line after the silent run.
TEST(CommandEntries, QuestionsRunTheirCommandLineOnYes)
{
    UninstallSandbox box;
    box.activate();
    const QString program = box.makeProgram(QStringLiteral("install/tool"), 4);
    // The second field holds a whole command line, with the program in quotes and its switches
    // after it, and not the arguments alone.
    const QString entry = QStringLiteral("IFMSG(Run it?%nReally)*?\"%1\" /quiet /x*?*?yes*?").arg(program) + "no";
    {
        omtest::RecordingMessages messages;
        messages.answers = {Button::No};
        ExecuteCommandEntry(entry);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, "Run it?\r\nReally");
        EXPECT_EQ(messages.shown[0].icon, Icon::Question);
        EXPECT_TRUE(box.events().isEmpty());
    }
    {
        omtest::RecordingMessages messages;
        messages.answers = {Button::Yes};
        ExecuteCommandEntry(entry);
        EXPECT_EQ(box.events(), QStringList{"tool /quiet /x"});
        EXPECT_EQ(UninstallState().LastExitCode, "4");
    }
    {
        // A silent run asks nothing and runs nothing.
        omtest::RecordingMessages messages;
        // Set on the state shared by the whole test, which is why the silent step comes last.
        UninstallState().Silent = true;
        ExecuteCommandEntry(entry);
        EXPECT_TRUE(messages.shown.isEmpty());
        // The one event is the run after Yes above.
        EXPECT_EQ(box.events().size(), 1);
    }
}

// Of the ten entries, four start a tool, five are skipped with a log line, and the last changes
// the working folder.
TEST(CommandEntries, KeywordsAndDocumentsGoToTheirTools)
{
    UninstallSandbox box;
    box.activate();
    box.makeTool(QStringLiteral("xdg-open"));
    box.makeTool(QStringLiteral("fc-cache"));
    box.makeTool(QStringLiteral("update-desktop-database"));
    const QString document = box.writeFile(QStringLiteral("install/readme.txt"), "text");
    // The last entry changes the working folder of the test process itself, so the old one is kept
    // to go back to.
    const QString before = QDir::currentPath();
    omtest::LogCapture log;
    omtest::LogCapture::lines.clear();
    for (const QString &entry :
         {QStringLiteral("wm_fontchange*?*?*?*?x"), QStringLiteral("SHCNE_ASSOCCHANGED*?*?*?*?x"),
          QStringLiteral("WM_SETTINGCHANGE*?*?*?*?x"), QStringLiteral("SPI_SETDESKWALLPAPER*?*?*?*?x"),
          QStringLiteral("WOW64OFF*?*?*?*?x"), QStringLiteral("wow64on*?*?*?*?x"),
          QStringLiteral("SetCurrentDir*?*?*?*?x"), QStringLiteral("https://example.invalid/bye*?*?*?*?x"),
          document + QStringLiteral("*?*?*?yes*?x"), QStringLiteral("SetCurrentDir*?%1*?*?*?x").arg(box.install())})
        ExecuteCommandEntry(entry);
    const QString afterDir = QDir::currentPath();
    // Restored before any check, so that no failure leaves later tests in a folder that is deleted
    // with the sandbox.
    QDir::setCurrent(before);
    // The system reports the working folder with symbolic links resolved, and the path of the
    // temporary folder may contain one.
    EXPECT_EQ(afterDir, QFileInfo(box.install()).canonicalFilePath());
    // A keyword with nothing to do here is never handed to the desktop as a file: it is skipped and logged.
    EXPECT_EQ(omtest::LogCapture::lines.filter("om.uninstall"),
              (QStringList{
                  "om.uninstall: The entry \"WM_SETTINGCHANGE\" is skipped: the desktop here takes the change without "
                  "a notice.",
                  "om.uninstall: The entry \"SPI_SETDESKWALLPAPER\" is skipped: the desktop here takes the change "
                  "without a notice.",
                  "om.uninstall: The entry \"WOW64OFF\" is skipped: the file system here has no redirection to switch.",
                  "om.uninstall: The entry \"wow64on\" is skipped: the file system here has no redirection to switch.",
                  "om.uninstall: The entry \"SetCurrentDir\" is skipped: it names no folder.",
              }));
    // Detached openers may log late; wait for both.
    for (int i = 0; i < 100 && box.events().size() < 4; ++i)
        QThread::msleep(20);
    // The wait above gives up after about two seconds, so the log may still be short here; the
    // checks below then report what is missing.
    QStringList events = box.events();
    ASSERT_GE(events.size(), 2);
    // These two tools come first and in the order of their entries.
    EXPECT_EQ(events.mid(0, 2),
              (QStringList{"fc-cache -f", "update-desktop-database " + box.home() + "/.local/share/applications"}));
    events = events.mid(2);
    // The two openers run detached and may log in either order. Sorting puts the document first,
    // as "/" sorts before "h".
    events.sort();
    EXPECT_EQ(events, (QStringList{"xdg-open " + document, "xdg-open https://example.invalid/bye"}));
}

// The program's path contains both slashes and a blank, so neither the first "/" nor the first
// blank can be taken as the start of the switches.
TEST(CommandEntries, OpenCommandLineSplitsAtTheFirstSwitch)
{
    UninstallSandbox box;
    box.activate();
    const QString program = box.makeProgram(QStringLiteral("install/my tool"), 2);
    EXPECT_TRUE(OpenCommandLine(QStringLiteral("\"%1\" /a /b").arg(program), true));
    EXPECT_EQ(box.events(), QStringList{"my tool /a /b"});
    EXPECT_EQ(UninstallState().LastExitCode, "2");
    // Not waited for: started, but the result is false.
    EXPECT_FALSE(OpenCommandLine(program + QStringLiteral(" /c"), false));
    // A program that cannot be started gives false as well, even when it is to be waited for.
    EXPECT_FALSE(OpenCommandLine(QStringLiteral("/nonexistent/tool /x"), true));
}

}  // namespace
