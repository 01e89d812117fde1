// The start in this process: switches, the settings file's lookup and the
// first stage's copies.
#include "tests/support/omRecordingMessages.h"
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallWindow.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using omui::Button;
using omui::Icon;

// lstat describes a link itself, not what it points to. A path that cannot be read gives 0, which
// never equals the 0700 expected by the tests.
unsigned modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(UninstallStart, FindsTheSettingsFile)
{
    // The rows show the order of the lookup: a file named after /I, then the one named after the
    // program, then Uninstall.ini. A missing /I file, or /I as the last argument, falls through to
    // the next choice. Upper and lower case differ in file names, so uninstall.ini is not found.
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
        // Answering No ends FormCreate with 1 right after the question, so a single box is shown
        // whether or not the settings file was found.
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
    // A name that is taken is passed over for the next: Uninstall, then PUninstall, then
    // Uninstall2.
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
        // Uninstall gets an inner folder so that it cannot be cleared away to make room; for
        // PUninstall it is enough to exist.
        for (const QString &t : c.taken)
            QDir().mkpath(box.work() + "/" + t + (t == "Uninstall" ? "/held" : ""));
        omtest::RecordingMessages messages;
        // Yes to the question leads on to the copying; the second box is then the failed start.
        messages.answers = {Button::Yes};
        TForm1 form;
        EXPECT_EQ(form.FormCreate({"Uninstall"}, program), 1);
        const QString copy = box.work() + "/" + c.copy;
        EXPECT_TRUE(QFileInfo(copy).isFile()) << c.copy;
        // The settings file travels with the copy under a matching name, such as Uninstall2.ini
        // for Uninstall2.
        EXPECT_TRUE(QFileInfo(box.work() + "/" + SettingsFileNameFor(c.copy)).isFile()) << c.copy;
        EXPECT_EQ(modeOf(box.work()), 0700u);
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown[1].icon, Icon::Error);
        EXPECT_EQ(messages.shown[1].text, "Unable to start the uninstaller copy \"" + copy + "\".");
    }
}

// The copy goes only into a folder of this user's that no one else can
// reach; one that cannot be made so is not used.
TEST(UninstallStart, CopiesOnlyIntoAPrivateWorkFolderAndReportsAFailedCopy)
{
    // Each row prepares the work folder in one way and says whether the copy may still go there.
    const struct {
        const char *name;
        std::function<void(const UninstallSandbox &)> prepare;
        bool copied;
    } cases[] = {
        {"missing", [](const UninstallSandbox &) {}, true},
        {"open to all",
         [](const UninstallSandbox &box) {
             QDir().mkpath(box.work());
             // Each hexadecimal 7 grants read, write and execute to one class of user, so the
             // folder starts at mode 0777 and has to be narrowed to 0700.
             QFile::setPermissions(box.work(), QFileDevice::Permissions(0x7777));
         },
         true},
        {"a link",
         [](const UninstallSandbox &box) {
             // If the link were followed, the copy would land in this folder, which is checked
             // below.
             QDir().mkpath(box.path("elsewhere"));
             QDir().mkpath(QFileInfo(box.work()).absolutePath());
             QFile::link(box.path("elsewhere"), box.work());
         },
         false},
        {"a file", [](const UninstallSandbox &box) { box.writeFile(box.work(), "x"); }, false},
        {"another user's",
         [](const UninstallSandbox &box) {
             QDir().mkpath(box.work());
             // The superuser could write here all the same, so it must be the owner that rules the
             // folder out. A failed ASSERT_EQ leaves only this lambda, not the test.
             ASSERT_EQ(::chown(QFile::encodeName(box.work()).constData(), 4242, 4242), 0);
         },
         false},
    };
    for (const auto &c : cases) {
        if (QByteArray(c.name) == "another user's" && ::geteuid() != 0)
            continue;  // only the superuser can give a folder away
        UninstallSandbox box;
        box.activate();
        c.prepare(box);
        // Not a program, so the copy cannot be started.
        const QString program = box.writeFile("install/Uninstall", "x");
        // SilentMode is a hexadecimal zero, so the question is still asked and takes the Yes.
        box.writeFile("install/Uninstall.ini", "[General]\nAppName=x\nSilentMode=0x0\n");
        omtest::RecordingMessages messages;
        messages.answers = {Button::Yes};
        TForm1 form;
        EXPECT_EQ(form.FormCreate({"Uninstall"}, program), 1) << c.name;
        EXPECT_EQ(QFileInfo(box.work() + "/Uninstall").isFile(), c.copied) << c.name;
        EXPECT_FALSE(QFileInfo::exists(box.path("elsewhere/Uninstall"))) << c.name;
        ASSERT_EQ(messages.shown.size(), 2) << c.name;
        // The last box reports the failed copy exactly when no copy was allowed; otherwise it
        // reports the failed start.
        EXPECT_EQ(messages.texts().last().startsWith("Unable to copy files to temp folder."), !c.copied) << c.name;
        // When the copy is refused, the path may be a link, a file or another user's folder, whose
        // mode is not the uninstaller's to set.
        if (c.copied) {
            EXPECT_EQ(modeOf(box.work()), 0700u) << c.name;
        }
    }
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
    // The bar ends at 8 + 329 = 337 of 344 across and at 11 + 25 = 36 of 46 down.
    EXPECT_EQ(bar->geometry(), QRect(8, 11, 329, 25));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
}

}  // namespace
