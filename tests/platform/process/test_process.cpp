// Finding, starting and ending processes; finding helper programs.
#include "platform/process/omBoundedRun.h"
#include "platform/process/omHelperPrograms.h"
#include "platform/process/omProcessList.h"
#include "platform/process/omProcessRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

QString makeScript(const QString &path, const QByteArray &body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(ProcessList, ReadsNamesFromAProcTree)
{
    QTemporaryDir proc;
    const QString p = proc.path();
    QDir().mkpath(p + "/100");
    QFile::link("/opt/orvane/OrvaneRequest", p + "/100/exe");
    writeFile(p + "/100/stat", "100 (OrvaneRequest) S 1 1");
    QDir().mkpath(p + "/101");
    QFile::link("/opt/orvane/Helper (deleted)", p + "/101/exe");
    writeFile(p + "/102/cmdline", QByteArray("/usr/bin/thing\0--arg\0", 21));
    writeFile(p + "/103/comm", "kworker\n");
    QDir().mkpath(p + "/104");
    QFile::link("/opt/orvane/Zombie", p + "/104/exe");
    writeFile(p + "/104/stat", "104 (Zom) bie) Z 1 1");
    QDir().mkpath(p + "/self");

    const struct {
        const char *sought;
        qint64 pid;
    } cases[] = {
        // A path is compared with the program file's real path only.
        {"/opt/orvane/OrvaneRequest", 100},
        {"/opt/orvane/../orvane/OrvaneRequest", 100},
        {"/anywhere/OrvaneRequest", -1},
        {"/opt/orvane/orvanerequest", -1},
        {"/opt/orvane/Helper", 101},
        {"/usr/bin/thing", -1},  // no program file to compare with
        {"/opt/orvane/", -1},
        // A bare name is compared with the program names.
        {"ORVANEREQUEST", 100},
        {"Helper", 101},
        {"thing", 102},
        {"kworker", 103},
        {"Zombie", -1},
        {"", -1},
        {"Other", -1},
        {"C:\\Program Files\\Orvane\\Helper", 101},
    };
    for (const auto &c : cases)
        EXPECT_EQ(omproc::findProcessByExeName(QString::fromUtf8(c.sought), {}, p), c.pid) << c.sought;
    EXPECT_EQ(omproc::findProcessByExeName("OrvaneRequest", {100}, p), -1);
    EXPECT_EQ(omproc::listProcesses(p).size(), 4);
}

TEST(ProcessList, FindsAndEndsARealChild)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("omsleep_%1").arg(QRandomGenerator::global()->generate());
    const QString exe = dir.filePath("bin/" + name);
    // The same program under the same name in another folder, not running.
    const QString twin = dir.filePath("other/" + name);
    QDir().mkpath(dir.filePath("bin"));
    QDir().mkpath(dir.filePath("other"));
    ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
    ASSERT_TRUE(QFile::copy("/bin/sleep", twin));
    QFile::link(exe, dir.filePath("link"));
    QProcess child;
    child.start(exe, {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = omproc::findProcessByExeName(exe, {});
    EXPECT_EQ(pid, child.processId());
    EXPECT_EQ(omproc::findProcessByExeName(dir.filePath("link"), {}), pid);
    EXPECT_EQ(omproc::findProcessByExeName(name.toUpper(), {}), pid);
    EXPECT_EQ(omproc::findProcessByExeName(twin, {}), -1);
    EXPECT_EQ(omproc::findProcessByExeName("/other/folder/" + name, {}), -1);
    EXPECT_EQ(omproc::findProcessByExeName(name, {pid}), -1);
    EXPECT_TRUE(omproc::isProcessAlive(pid));
    EXPECT_TRUE(omproc::terminateProcess(pid));
    EXPECT_FALSE(omproc::isProcessAlive(pid));
    EXPECT_FALSE(omproc::terminateProcess(QCoreApplication::applicationPid()));  // never itself
    child.waitForFinished();
}

TEST(ProcessRun, RunsProgramsWithArgumentsAndWaits)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("log");
    const QString script = makeScript(dir.filePath("tool"), "pwd > '" + log.toUtf8() + "'\nprintf '%s|' \"$@\" >> '" +
                                                                log.toUtf8() + "'\nexit 3\n");
    const omproc::RunResult r = omproc::runProgram(script, {"a b", "$(id)", ";"}, dir.path(), true);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3);
    QFile f(log);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), (dir.path() + "\na b|$(id)|;|").toUtf8());

    EXPECT_FALSE(omproc::runProgram(dir.filePath("missing"), {}, {}, true).started);
    EXPECT_FALSE(omproc::runProgram(dir.filePath("missing"), {}, {}, false).started);
    EXPECT_FALSE(omproc::runProgram({}, {}, {}, false).started);
}

TEST(ProcessRun, WaitEndsWhenTheCallerStopsIt)
{
    QTemporaryDir dir;
    const QString script = makeScript(dir.filePath("slow"), "exec >/dev/null 2>&1\nsleep 3\n");
    int ticks = 0;
    const omproc::RunResult r = omproc::runProgram(script, {}, {}, true, [&] { return ++ticks < 2; });
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(ticks, 2);
}

TEST(ProcessRun, DetachedProgramsRunOnTheirOwn)
{
    QTemporaryDir dir;
    const QString done = dir.filePath("done");
    const QString script = makeScript(dir.filePath("bg"), "echo noise; touch '" + done.toUtf8() + "'\n");
    EXPECT_TRUE(omproc::runProgram(script, {}, {}, false).started);
    for (int i = 0; i < 100 && !QFile::exists(done); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(done));
}

TEST(BoundedRun, ReadsWhatTheProgramWritesWithItsArgumentsTakenAsTheyAre)
{
    QTemporaryDir dir;
    const QString script = makeScript(dir.filePath("tool"),
                                      "printf '%s|' \"$@\"\necho 'went wrong' >&2\nread line && echo input\nexit 4\n");
    const omproc::BoundedRun r = omproc::runBounded(script, {"-o", "a b", "$(id)", "; rm x", "--"}, {10000, 1000});
    EXPECT_EQ(r.outcome, omproc::BoundedRun::Outcome::Finished);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.output, "-o|a b|$(id)|; rm x|--|") << "no shell reads them, and the input is empty";
    EXPECT_EQ(r.errors, "went wrong\n");

    const omproc::BoundedRun missing = omproc::runBounded(dir.filePath("missing"), {}, {10000, 1000});
    EXPECT_EQ(missing.outcome, omproc::BoundedRun::Outcome::NotStarted);
    EXPECT_EQ(missing.startError, QString::fromLocal8Bit(strerror(ENOENT)));
    EXPECT_EQ(omproc::runBounded({}, {}, {10000, 1000}).outcome, omproc::BoundedRun::Outcome::NotStarted);
}

// A program past its time, or writing past the bound, is ended with every
// program it started, however it spends its time.
TEST(BoundedRun, EndsAProgramPastItsTimeOrItsOutputWithWhatItStarted)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("child");
    const struct {
        const char *name;
        QByteArray body;
        omproc::BoundedRun::Outcome outcome;
    } cases[] = {
        {"waits on a child", "sleep 30 &\necho $! > '" + pidFile.toUtf8() + "'\nwait\n",
         omproc::BoundedRun::Outcome::TimedOut},
        {"closes its output and goes on", "sleep 30 &\necho $! > '" + pidFile.toUtf8() + "'\nexec >&- 2>&-\nwait\n",
         omproc::BoundedRun::Outcome::TimedOut},
        {"writes without end",
         "sleep 30 &\necho $! > '" + pidFile.toUtf8() + "'\nwhile :; do echo xxxxxxxxxxxxxxxx; done\n",
         omproc::BoundedRun::Outcome::OutputTooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pidFile);
        const QString script = makeScript(dir.filePath("slow"), c.body);
        QElapsedTimer timer;
        timer.start();
        const omproc::BoundedRun r = omproc::runBounded(script, {}, {700, 100000});
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.output.isEmpty());
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const pid_t child = pid_t(f.readAll().trimmed().toInt());
        ASSERT_GT(child, 0);
        bool gone = false;
        for (int i = 0; i < 200 && !gone; ++i) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            gone = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
            if (!gone)
                QThread::msleep(10);
        }
        EXPECT_TRUE(gone) << "the program it started is ended too";
    }
}

TEST(HelperPrograms, AGivenFolderIsTheOnlyPlaceSearched)
{
    QTemporaryDir dir;
    const QString tool = makeScript(dir.filePath("xdg-open"), "exit 0\n");
    writeFile(dir.filePath("not-executable"), "x");
    const omproc::HelperPrograms sandboxed(dir.path());
    EXPECT_EQ(sandboxed.find("xdg-open"), tool);
    EXPECT_EQ(sandboxed.find("sh"), QString());
    EXPECT_EQ(sandboxed.find("not-executable"), QString());
    EXPECT_EQ(sandboxed.find("../" + QFileInfo(dir.path()).fileName() + "/xdg-open"), QString());
    EXPECT_FALSE(omproc::HelperPrograms().find("sh").isEmpty());
}

}  // namespace
