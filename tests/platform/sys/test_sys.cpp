#include "platform/sys/omHostIdentity.h"
#include "platform/sys/omProgramFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <pwd.h>
#include <unistd.h>

TEST(HostIdentity, NamesComeFromTheSystemNotTheEnvironment)
{
    const QByteArray oldUser = qgetenv("USER");
    const QByteArray oldLogname = qgetenv("LOGNAME");
    qputenv("USER", "intruder");
    qputenv("LOGNAME", "intruder");
    const QString user = omsys::hostIdentity().userName();
    qputenv("USER", oldUser);
    qputenv("LOGNAME", oldLogname);

    EXPECT_EQ(user, QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    const QString computer = omsys::hostIdentity().computerName();
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_FALSE(computer.contains('.'));
}

TEST(ProgramFile, BuildVersionAndOverrides)
{
    const omsys::FileVersion v = omsys::builtVersion();
    EXPECT_EQ(omsys::fileVersionText(), QString("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.release).arg(v.build));
    EXPECT_EQ(omsys::programFileVersion(), std::optional<omsys::FileVersion>(v));
    EXPECT_EQ(omsys::programFilePath(), QCoreApplication::applicationFilePath());

    omsys::setProgramFileVersionOverride(std::optional<omsys::FileVersion>());
    omsys::setProgramFilePathOverride(QString("/opt/x/Prog"));
    EXPECT_FALSE(omsys::programFileVersion().has_value());
    EXPECT_EQ(omsys::programFilePath(), "/opt/x/Prog");
    omsys::setProgramFileVersionOverride(std::nullopt);
    omsys::setProgramFilePathOverride(std::nullopt);
    EXPECT_EQ(omsys::programFileVersion(), std::optional<omsys::FileVersion>(v));
}
