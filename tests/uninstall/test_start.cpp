// The start in this process: switches, the settings file's lookup and the
// first stage's copies.
#include "tests/uninstall/UninstallSandbox.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallWindow.h"
#include "tests/support/omRecordingMessages.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using omui::Button;
using omui::Icon;

TEST(UninstallStart, FindsTheSettingsFile)
{
    const struct {
        const char *program;
        QStringList files;     // in the product folder
        QStringList args;      // "%D": the product folder
        const char *settings;  // expected, empty: not found
    } cases[] = {
        {"Uninstall", {"Uninstall.ini", "Uninstall.exe.ini"}, {}, "Uninstall.ini"},
        {"Setup.exe", {"Setup.ini"}, {}, "Setup.ini"},
        {"Setup", {"Uninstall.ini"}, {}, "Uninstall.ini"},
        {"Setup", {"Setup.ini", "other.ini"}, {"/i", "%D/other.ini"}, "other.ini"},
        {"Setup", {"Setup.ini"}, {"/I", "%D/missing.ini"}, "Setup.ini"},
        {"Setup", {"Setup.ini"}, {"/I"}, "Setup.ini"},
        {"Setup", {"uninstall.ini"}, {}, ""},
        {"Uninstall", {}, {"/I", "%D/missing.ini"}, ""},
    };
    for (const auto &c : cases) {
        UninstallSandbox box;
        box.activate();
        for (const QString &f : c.files)
            box.writeFile("install/" + f, "[General]\nAppName=x\n");
        QStringList args{"Uninstall"};
        for (const QString &a : c.args)
            args << QString(a).replace("%D", box.install());
        omtest::RecordingMessages messages;
        messages.answers = {Button::No};
        TForm1 form;
        EXPECT_EQ(form.FormCreate(args, box.install() + "/" + c.program), 1);
        ASSERT_EQ(messages.shown.size(), 1);
        if (*c.settings) {
            EXPECT_EQ(UninstallState().SettingsPath, box.install() + "/" + c.settings) << c.program;
            EXPECT_EQ(messages.shown[0].text, "Uninstall the program?");
        } else {
            EXPECT_EQ(messages.shown[0].icon, Icon::Error);
            EXPECT_TRUE(messages.shown[0].text.startsWith("File not found: " + box.install() + "/")) << c.program;
        }
    }
}

TEST(UninstallStart, CopiesUnderOtherNamesAndReportsAFailedStart)
{
    const struct {
        QStringList taken;  // names in the temporary folder that cannot be replaced or are there
        const char *copy;
    } cases[] = {
        {{}, "Uninstall"},
        {{"Uninstall"}, "PUninstall"},
        {{"Uninstall", "PUninstall"}, "Uninstall2"},
    };
    for (const auto &c : cases) {
        UninstallSandbox box;
        box.activate();
        // Not a program, so the copy cannot be started.
        const QString program = box.writeFile("install/Uninstall", "not a program");
        box.writeFile("install/Uninstall.ini", "[General]\nAppName=x\n");
        for (const QString &t : c.taken)
            QDir().mkpath(box.temp() + "/" + t + (t == "Uninstall" ? "/held" : ""));
        omtest::RecordingMessages messages;
        messages.answers = {Button::Yes};
        TForm1 form;
        EXPECT_EQ(form.FormCreate({"Uninstall"}, program), 1);
        const QString copy = box.temp() + "/" + c.copy;
        EXPECT_TRUE(QFileInfo(copy).isFile()) << c.copy;
        EXPECT_TRUE(QFileInfo(box.temp() + "/" + SettingsFileNameFor(c.copy)).isFile()) << c.copy;
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown[1].icon, Icon::Error);
        EXPECT_EQ(messages.shown[1].text, "Unable to start the uninstaller copy \"" + copy + "\".");
    }
}

TEST(UninstallStart, FailedCopyIsReported)
{
    UninstallSandbox box;
    box.activate();
    const QString program = box.writeFile("install/Uninstall", "x");
    box.writeFile("install/Uninstall.ini", "[General]\nAppName=x\nSilentMode=0x0\n");
    UninstallSystem().Folders.temp = box.path("missing");
    omtest::RecordingMessages messages;
    messages.answers = {Button::Yes};
    TForm1 form;
    EXPECT_EQ(form.FormCreate({"Uninstall"}, program), 1);
    EXPECT_EQ(
        messages.texts().last(),
        "Unable to copy files to temp folder.\r\nMake sure that other uninstall process is not running and try again.");
}

}  // namespace

namespace {

TEST(UninstallStart, WindowHoldsOneProgressBar)
{
    TForm1 form;
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Uninstall");
    EXPECT_EQ(form.size(), QSize(344, 46));
    auto *bar = form.findChild<QProgressBar *>("PB1");
    ASSERT_EQ(bar, form.PB1);
    EXPECT_EQ(bar->geometry(), QRect(8, 11, 329, 25));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
}

}  // namespace
