/*
 * Runs Initialize_OmGlobalRecord against a temporary folder tree and checks the paths, version
 * texts, settings and connection string it puts into GlobalRecord. The fixture makes a bin folder
 * for the pretended program file and a separate cwd folder, so a test can place settings in either
 * one and see which is read. Program path, version and current folder must be set before the
 * initializer runs, since it takes its results from them.
 */
#include "tests/common/omCommonTestSupport.h"
#include "tests/support/omOdbcInstFixture.h"

#include "common/omBuildSettings.h"
#include "common/omSysUtils.h"

#include "platform/ui/omProgramEnd.h"

#include <QDate>
#include <QDir>

namespace {

// Runs the initializer from a given current folder.
class CurrentFolder {
public:
    // The member initializer saves the old folder before the body changes it. As a local in a
    // test, the object restores it before the fixture is destroyed.
    explicit CurrentFolder(const QString &path) : old_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(old_); }

private:
    QString old_;
};

}  // namespace

class Globals : public omtest::CommonTest {
protected:
    Globals()
    {
        // Both folders must exist up front: QDir::setCurrent fails for a folder that is not there.
        QDir(dir.path()).mkpath("bin");
        QDir(dir.path()).mkpath("cwd");
        omsys::setProgramFilePathOverride(dir.filePath("bin/OrvaneRequest"));
        omsys::setProgramFileVersionOverride(omsys::FileVersion{23, 4, 9, 120});
    }

    QString settings(const QString &folder, const QByteArray &server)
    {
        return writeFile(folder + "/OrvaneMaintenance.ini",
                         "[Database Configuration]\ndriver=MSSQL\nserver=" + server + "\ndatabase=Maint\n");
    }

    omtest::OdbcInstFixture drivers{omtest::OdbcInstFixture::sqliteDriver()};
};

TEST_F(Globals, FillsTheRecordFromTheProgramFolder)
{
    settings("bin", "BESIDE");
    // No settings lie in this folder, so the search has to go on to the program's own folder.
    CurrentFolder cwd(dir.filePath("cwd"));
    Initialize_OmGlobalRecord();

    const omGlobalRecord &g = GlobalRecord;
    EXPECT_EQ(g.ExePath, dir.filePath("bin") + "/");
    EXPECT_EQ(g.ExeName, "OrvaneRequest");
    EXPECT_EQ(g.ExeReleaseName, "orvanerequest");
    EXPECT_EQ(g.InstallWorkFilesRootDir, dir.filePath("bin") + "/WorkFiles/");
    EXPECT_EQ(g.ProgramVersion, "23.4");
    EXPECT_EQ(g.ProgramShortVersion, "23.4.9");
    EXPECT_EQ(g.ProgramBuildVersion, "23.4.9.120");
    // Two zeros go before each part whatever its length: 23 becomes 0023, 4 becomes 004, 9 becomes
    // 009 and 120 becomes 00120.
    EXPECT_EQ(g.ProgramDBVersion, "0023.004.009.00120");
    EXPECT_EQ(g.DBServerName, "BESIDE");
    EXPECT_TRUE(g.DBConnStr.startsWith("SERVER={BESIDE};")) << g.DBConnStr.toStdString();
    EXPECT_EQ(QDate(2023, 4, 9).toString(FormatSettings.ShortDateFormat), "04/09/2023");
}

TEST_F(Globals, CurrentFolderComesFirst)
{
    settings("bin", "BESIDE");
    settings("cwd", "CURRENT");
    CurrentFolder cwd(dir.filePath("cwd"));
    Initialize_OmGlobalRecord();
    EXPECT_EQ(GlobalRecord.DBServerName, "CURRENT");
    EXPECT_EQ(SettingsFilePath(), dir.filePath("cwd") + "/OrvaneMaintenance.ini");
}

TEST_F(Globals, LauncherUsesItsOwnHome)
{
    CurrentFolder cwd(dir.filePath("cwd"));
    // Gives the initializer settings to find, so that it does not end the program before the paths
    // can be checked.
    settings("cwd", "CURRENT");
    omsys::setProgramFilePathOverride(dir.filePath("bin/LaunchGuard"));
    Initialize_OmGlobalRecord();
    EXPECT_EQ(GlobalRecord.ExePath, OM_LAUNCHER_HOME);
    // WorkFiles/ is joined on without a separator, so the launcher's home has to end with a slash.
    EXPECT_EQ(GlobalRecord.InstallWorkFilesRootDir, QString(OM_LAUNCHER_HOME) + "WorkFiles/");

    omsys::setProgramFilePathOverride(dir.filePath("bin/launchguard"));  // letter case counts
    Initialize_OmGlobalRecord();
    EXPECT_EQ(GlobalRecord.ExePath, dir.filePath("bin") + "/");
}

TEST_F(Globals, UnreadableSettingsAreShownBeforeTheEnd)
{
    writeFile("cwd/OrvaneMaintenance.ini",
              "[Database Configuration]\nkey=\npassword=ENCRYPTED|tu/V7lSsKf0WK1xLZSnbkQ==\n");
    CurrentFolder cwd(dir.filePath("cwd"));
    // An encrypted password with a blank key cannot be read; the box must be recorded before the
    // program ends with 1.
    omtest::expectProgramEnd([&] { Initialize_OmGlobalRecord(); }, 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_TRUE(messages.shown[0].text.contains("\"password\"")) << messages.shown[0].text.toStdString();

    // The configuration utility, the tool that repairs the file, goes on.
    SetProgramVariant(omProgramVariant::ConfigUtility);
    // The box appears again, which makes two in total, but the call returns and still builds a
    // connection string.
    Initialize_OmGlobalRecord();
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_FALSE(GlobalRecord.DBConnStr.isEmpty());
}

TEST_F(Globals, SetExePathNameWithoutFolder)
{
    // A path without a slash has no folder to split off, so both outputs must keep the values they
    // came with.
    omsys::setProgramFilePathOverride(QString("NoFolder"));
    QString path = "p", name = "n";
    SetExePathName(path, name);
    EXPECT_EQ(path, "p");
    EXPECT_EQ(name, "n");
}
