// The self-removal script, the clean-up list and the run-once entry.
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList linesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs a script's lines after the first (its pause) with sh in folder.
int runWithoutPause(const QString &script, const QString &folder)
{
    QProcess sh;
    sh.setWorkingDirectory(folder);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), linesOf(script).mid(1).join(QLatin1Char('\n'))});
    sh.waitForFinished();
    return sh.exitCode();
}

TEST(SelfRemoval, ScriptDeletesTheCopyWhateverItsName)
{
    UninstallSandbox box;
    box.activate();
    QFile::remove(UninstallState().SettingsPath);
    TUninstallState &st = UninstallState();
    st.ProgramPath = box.path("tmp/Un'install $(touch pwned) x");
    st.SettingsPath = box.path("tmp/Un'install $(touch pwned) x.ini");
    box.writeFile(st.ProgramPath, "program");
    box.writeFile(st.SettingsPath, "settings");
    const QString script = box.temp() + "/PUCommand.sh";
    box.writeFile(script, "old");

    EXPECT_EQ(WriteSelfDeleteBatch(), script);
    const QString tmp = box.temp();
    EXPECT_EQ(linesOf(script), (QStringList{"sleep 2", "rm -f -- '" + tmp + "/Un'\\''install $(touch pwned) x'",
                                            "rm -f -- '" + tmp + "/Un'\\''install $(touch pwned) x.ini'",
                                            "rm -f -- '" + tmp + "/PUCommand.sh'"}));
    runWithoutPause(script, box.temp());
    EXPECT_EQ(QDir(box.temp()).entryList(QDir::Files), QStringList{});
}

TEST(SelfRemoval, LeftoverFolderAndOtherScriptNames)
{
    UninstallSandbox box;
    box.activate();
    UninstallState().LeftoverFolder = box.path("install/left over");
    // An old script that cannot be deleted (here: a folder of that name).
    QDir().mkpath(box.temp() + "/PUCommand.sh/held");
    const QString script = WriteSelfDeleteBatch();
    EXPECT_EQ(script, box.temp() + "/PUCommand2.sh");
    EXPECT_EQ(linesOf(script), (QStringList{"sleep 2", "rm -f -- '" + box.temp() + "/Uninstall'",
                                            "rm -f -- '" + box.temp() + "/Uninstall.ini'",
                                            "rmdir -- '" + box.path("install/left over") + "'",
                                            "rm -f -- '" + box.temp() + "/PUCommand2.sh'"}));
    // When no name can be saved, nothing is started.
    UninstallState().TempFolder = box.path("missing");
    EXPECT_EQ(WriteSelfDeleteBatch(), QString());
}

TEST(SelfRemoval, CleanupListDeletesRemainingFilesAndItself)
{
    UninstallSandbox box;
    box.activate();
    const QString a = box.writeFile("install/a b.bin", "x");
    const QString b = box.writeFile("install/it's.so", "x");
    box.writeFile("install/left/inner/file", "x");
    ASSERT_TRUE(WriteCleanupList({a, b}));
    const QString list = box.temp() + "/PUList.sh";
    EXPECT_EQ(linesOf(list), (QStringList{"rm -f -- '" + a + "'", "rm -f -- '" + box.path("install/it'\\''s.so") + "'",
                                          "rm -f -- '" + list + "'"}));
    UninstallState().LeftoverFolder = box.path("install/left");
    ASSERT_TRUE(WriteCleanupList({a, b}));
    QProcess::execute(QStringLiteral("/bin/sh"), {list});
    EXPECT_EQ(QDir(box.install()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(list));
}

TEST(SelfRemoval, RunOnceEntryRunsTheListOnceAtLogon)
{
    UninstallSandbox box;
    const struct {
        const char *settings;
        const char *file;
        const char *command;
    } cases[] = {
        {"[General]\nAppName=Orvane $Request\nAdmin=0\n", "Orvane__Request.desktop", "/bin/sh '%1'; rm -f -- '%2'"},
        {"[General]\n", "PU.desktop", "pkexec /bin/sh '%1'; rm -f -- '%2'"},
    };
    for (const auto &c : cases) {
        box.activate(c.settings);
        ASSERT_TRUE(WriteCleanupList({}));
        RegisterCleanupRunOnce();
        const QString entry = box.home() + "/.config/autostart/" + c.file;
        const QStringList lines = linesOf(entry);
        ASSERT_EQ(lines.size(), 5) << c.file;
        EXPECT_EQ(lines[0], "[Desktop Entry]");
        const QString command = QString::fromUtf8(c.command).arg(box.temp() + "/PUList.sh", entry);
        // The Exec value unescaped (string escapes, then the quoting rule) is the command.
        QString exec = lines[4].mid(QStringLiteral("Exec=/bin/sh -c ").size());
        exec.replace("\\\\", "\\");
        exec = exec.mid(1, exec.size() - 2);
        exec.replace("\\$", "$").replace("\\\"", "\"").replace("\\`", "`").replace("\\\\", "\\");
        EXPECT_EQ(exec, command);
    }
}

TEST(SelfRemoval, RunOnceEntryRunsOnlyAListThisRunWrote)
{
    const struct {
        const char *name;
        bool write;    // the clean-up list is written before
        bool planted;  // a folder already holds the list's name, so saving fails
        bool entry;    // the autostart entry is written
    } cases[] = {
        {"written", true, false, true},
        {"never written", false, false, false},
        {"save failed", true, true, false},
    };
    for (const auto &c : cases) {
        UninstallSandbox box;
        box.activate("[General]\nAppName=Orvane\nAdmin=0\n");
        if (c.planted)
            QDir().mkpath(box.temp() + "/PUList.sh/planted");
        if (c.write) {
            EXPECT_EQ(WriteCleanupList({box.path("install/x")}), !c.planted) << c.name;
        }
        RegisterCleanupRunOnce();
        EXPECT_EQ(QFileInfo::exists(box.home() + "/.config/autostart/Orvane.desktop"), c.entry) << c.name;
    }
}

// Every file in the sandbox with its contents.
QMap<QString, QByteArray> filesIn(const UninstallSandbox &box)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(box.path(""), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        files.insert(f.fileName(), f.readAll());
    }
    return files;
}

struct FullDiskCase {
    const char *name;
    std::function<void(UninstallSandbox &)> prepare;  // runs before the disk is full
    std::function<std::optional<bool>()> write;       // what the writer reports; none: only its log
};

void PrintTo(const FullDiskCase &c, std::ostream *os)
{
    *os << c.name;
}

class SelfRemovalOnAFullDisk : public testing::TestWithParam<FullDiskCase> {};

// A disk that fills up part-way through a script leaves every file as it was
// and no script half-written, and the writer does not report success.
TEST_P(SelfRemovalOnAFullDisk, LeavesEveryFileAsItWas)
{
    const FullDiskCase &c = GetParam();
    UninstallSandbox box;
    box.activate("[General]\nAppName=Orvane\nAdmin=0\n");
    c.prepare(box);
    const QMap<QString, QByteArray> before = filesIn(box);
    std::optional<bool> reported;
    {
        omtest::FileSizeLimit full(20);
        reported = c.write();
    }
    if (reported) {
        EXPECT_FALSE(*reported);
    }
    EXPECT_EQ(filesIn(box), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SelfRemovalOnAFullDisk,
    testing::Values(
        FullDiskCase{"SelfRemovalScript", [](UninstallSandbox &) {},
                     [] { return std::optional<bool>(!WriteSelfDeleteBatch().isEmpty()); }},
        FullDiskCase{"CleanupList", [](UninstallSandbox &box) { box.writeFile("tmp/PUList.sh", "old list\n"); },
                     [] { return std::optional<bool>(WriteCleanupList({QStringLiteral("/opt/product/in use.so")})); }},
        FullDiskCase{"AutostartEntry",
                     [](UninstallSandbox &box) {
                         ASSERT_TRUE(WriteCleanupList({}));
                         box.writeFile("home/.config/autostart/Orvane.desktop", "old entry\n");
                     },
                     []() -> std::optional<bool> {
                         RegisterCleanupRunOnce();
                         return std::nullopt;
                     }}),
    omtest::RowName());

// An elevated stage working for a user: the entry and the folders made for
// it are the user's, and it is written with no more rights than the user has.
TEST(SelfRemoval, ElevatedStageWritesTheEntryAsTheUserItRunsFor)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser";
    const omproc::UserIds user{4242, 4243};
    UninstallSandbox box;
    QFile::setPermissions(box.path(""),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    ASSERT_EQ(::chown(QFile::encodeName(box.home()).constData(), user.uid, user.gid), 0);
    box.activate("[General]\nAppName=Orvane\nAdmin=0\n");
    UninstallSystem().Invoker = user;
    ASSERT_TRUE(WriteCleanupList({box.path("install/x")}));
    RegisterCleanupRunOnce();
    EXPECT_EQ(::geteuid(), 0u);
    const QString entry = box.home() + "/.config/autostart/Orvane.desktop";
    for (const QString &made : {box.home() + "/.config", box.home() + "/.config/autostart", entry}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0) << made.toStdString();
        EXPECT_EQ(st.st_uid, user.uid) << made.toStdString();
        EXPECT_EQ(st.st_gid, user.gid) << made.toStdString();
    }
    // The list lies in the superuser's folder, so the entry asks for rights.
    EXPECT_TRUE(linesOf(entry).last().contains("pkexec /bin/sh")) << linesOf(entry).last().toStdString();

    // An autostart folder that leads where the user may not write gets nothing.
    QFile::remove(entry);
    QDir(box.home() + "/.config/autostart").removeRecursively();
    QDir().mkpath(box.path("root-only"));
    QFile::setPermissions(box.path("root-only"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(box.path("root-only"), box.home() + "/.config/autostart");
    RegisterCleanupRunOnce();
    EXPECT_EQ(QDir(box.path("root-only")).entryList(QDir::Files), QStringList{});
}

}  // namespace
