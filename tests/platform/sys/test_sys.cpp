/*
 * Checks what the program learns from its surroundings: user and computer name, its version and
 * path, the time, the time zone and SQLite's memory accounting. Several of these can be replaced
 * for the whole process, so the tests put overrides, clocks and environment variables back when
 * done, or later tests would see them. The replaceable service is tried alone with small greeting
 * classes.
 */
#include "tests/support/omNamedRows.h"

#include "platform/sys/omClock.h"
#include "platform/sys/omHostIdentity.h"
#include "platform/sys/omProcessEnvironment.h"
#include "platform/sys/omProgramFile.h"
#include "platform/sys/omReplaceableService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

TEST(HostIdentity, NamesComeFromTheSystemNotTheEnvironment)
{
    const QByteArray oldUser = qgetenv("USER");
    const QByteArray oldLogname = qgetenv("LOGNAME");
    qputenv("USER", "intruder");
    qputenv("LOGNAME", "intruder");
    // Asked while the false names are in place. The variables are put back before the checks, so a
    // failed check does not leave them changed.
    const QString user = omsys::hostIdentity().userName();
    qputenv("USER", oldUser);
    qputenv("LOGNAME", oldLogname);

    // The name expected is that of the effective user id in the system's user database.
    EXPECT_EQ(user, QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    const QString computer = omsys::hostIdentity().computerName();
    EXPECT_FALSE(computer.isEmpty());
    // A dot would mean that the domain came along with the host name.
    EXPECT_FALSE(computer.contains('.'));
}

TEST(ProgramFile, BuildVersionAndOverrides)
{
    const omsys::FileVersion v = omsys::builtVersion();
    EXPECT_EQ(omsys::fileVersionText(), QString("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build));
    EXPECT_EQ(omsys::programFileVersion(), std::optional<omsys::FileVersion>(v));
    EXPECT_EQ(omsys::programFilePath(), QCoreApplication::applicationFilePath());

    // An override that holds an empty version says the program has none. That differs from
    // std::nullopt, passed further down, which removes the override and brings the built version
    // back.
    omsys::setProgramFileVersionOverride(std::optional<omsys::FileVersion>());
    omsys::setProgramFilePathOverride(QString("/opt/x/Prog"));
    EXPECT_FALSE(omsys::programFileVersion().has_value());
    EXPECT_EQ(omsys::programFilePath(), "/opt/x/Prog");
    omsys::setProgramFileVersionOverride(std::nullopt);
    omsys::setProgramFilePathOverride(std::nullopt);
    EXPECT_EQ(omsys::programFileVersion(), std::optional<omsys::FileVersion>(v));
}

namespace {

// Late evening in UTC is already the next day in zones to the east: at one hour ahead it is 00:45
// on 10 March. This tells a local date from a UTC one there.
class UtcEvening final : public omsys::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2027, 3, 9), QTime(23, 45), Qt::UTC); }
};

}  // namespace

TEST(Clock, AnInstalledClockGivesEveryFormOfNowUntilItIsRemoved)
{
    const UtcEvening evening;
    omsys::setClock(&evening);
    const QDateTime at = evening.now();
    EXPECT_EQ(omsys::nowUtc(), at);
    EXPECT_EQ(omsys::nowUtc().timeSpec(), Qt::UTC);
    // Date-times compare by the instant they stand for, so this holds in any zone. The time
    // specification is therefore checked separately.
    EXPECT_EQ(omsys::now(), at);
    EXPECT_EQ(omsys::now().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(omsys::today(), at.toLocalTime().date()) << "today is the local day";
    EXPECT_EQ(&omsys::clock(), &evening);
    // The installed clock is a local object, so it has to be removed before the test ends and
    // destroys it.
    omsys::setClock(nullptr);
    EXPECT_NE(&omsys::clock(), &evening);
}

namespace {

class Greeting {
public:
    virtual ~Greeting() = default;
    virtual QString text() const = 0;
};

// Counts how often it is made, so that a test sees when the default is made.
class DefaultGreeting final : public Greeting {
public:
    DefaultGreeting() { ++made; }
    QString text() const override { return QStringLiteral("default"); }
    // Counts for the whole process, so the exact values expected below rely on no other test
    // making a default.
    static inline int made = 0;
};

class OtherGreeting final : public Greeting {
public:
    QString text() const override { return QStringLiteral("other"); }
};

}  // namespace

// A seam's service is the default until another is installed; installing
// hands back the one before, nullptr brings the same default back, and the
// default is only made when it is first needed.
TEST(ReplaceableService, DefaultUntilInstalledAndBackAfterNull)
{
    omsys::ReplaceableService<const Greeting, DefaultGreeting> service;
    const OtherGreeting first;
    const OtherGreeting second;
    // Nothing was installed before, so null comes back. The default is neither handed out nor made
    // by this.
    EXPECT_EQ(service.install(&first), nullptr);
    EXPECT_EQ(&service.get(), &first);
    EXPECT_EQ(service.install(&second), &first);
    EXPECT_EQ(service.get().text(), QStringLiteral("other"));
    EXPECT_EQ(DefaultGreeting::made, 0) << "no default made while another is installed";

    EXPECT_EQ(service.install(nullptr), &second);
    const Greeting &fallback = service.get();
    EXPECT_EQ(fallback.text(), QStringLiteral("default"));
    service.install(&first);
    service.install(nullptr);
    // Compares addresses: the default made earlier is kept through another installation, and the
    // count stays at one.
    EXPECT_EQ(&service.get(), &fallback);
    EXPECT_EQ(DefaultGreeting::made, 1);
}

// The zone the process starts with, and what TZ holds after the start-up.
struct ZoneCase {
    const char *name;
    // Unset and empty are kept apart because they lead to different results: unset gets the zone
    // file, empty stays empty.
    std::optional<QByteArray> before;  // nullopt: TZ unset
    QByteArray after;
};
// GoogleTest finds this by its argument type and prints the row's name in place of its raw bytes.
void PrintTo(const ZoneCase &c, std::ostream *os)
{
    *os << c.name;
}

// Keeps the zone the test run started with and restores it after each row, including the case that
// TZ was not set at all.
class ProcessEnvironment : public ::testing::TestWithParam<ZoneCase> {
protected:
    void SetUp() override { saved = qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt; }
    void TearDown() override
    {
        if (saved)
            qputenv("TZ", *saved);
        else
            qunsetenv("TZ");
    }
    std::optional<QByteArray> saved;
};

TEST_P(ProcessEnvironment, NamesTheZoneFileOnlyWhenNoZoneIsSet)
{
    const ZoneCase &c = GetParam();
    if (c.before)
        qputenv("TZ", *c.before);
    else
        qunsetenv("TZ");
    omsys::prepareProcessEnvironment();
    // Needed besides the comparison below, because qgetenv gives an empty array both for an unset
    // variable and for an empty one.
    EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
    EXPECT_EQ(qgetenv("TZ"), c.after);
    omsys::prepareProcessEnvironment();  // a second call changes nothing
    EXPECT_EQ(qgetenv("TZ"), c.after);
}

INSTANTIATE_TEST_SUITE_P(Zones, ProcessEnvironment,
                         ::testing::Values(ZoneCase{"unset", std::nullopt, ":/etc/localtime"},
                                           ZoneCase{"named_zone_kept", QByteArray("Europe/Berlin"), "Europe/Berlin"},
                                           ZoneCase{"empty_means_utc_and_is_kept", QByteArray(""), ""}),
                         omtest::RowName());

// The test main prepares the process like every program does, before any
// database is opened: SQLite then counts no allocations.
TEST(ProcessEnvironment, SqliteKeepsNoMemoryStatistics)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // 5000 random bytes become 10000 hex digits, so SQLite really has to allocate memory for the
    // row.
    EXPECT_EQ(sqlite3_exec(db, "create table t (a text); insert into t values (hex(randomblob(5000)))", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Read while the database is still open and holds memory, so zero can only mean that
    // allocations are not counted.
    EXPECT_EQ(sqlite3_memory_used(), 0);
    sqlite3_close(db);
}
