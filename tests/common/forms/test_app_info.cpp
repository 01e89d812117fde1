/*
 * Checks the defaults that SetAppInfoDefaults writes into a TAppInfo, above all which folder and
 * which settings file it reports. Each test runs in a new, empty current directory, so the test
 * alone decides whether a settings file is found there. The connection file test also runs
 * Initialize_OmGlobalRecord, which works on process-wide state, and so puts that state back at its
 * end.
 */
#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the test in a fresh current directory and restores the old one.
class AppInfoDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    // Leaves the temporary folder before the dir member is destroyed and removes it; some systems
    // refuse to delete a current directory.
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir dir;
    QString previous;
};

}  // namespace

TEST_F(AppInfoDefaults, DefaultsUseTheProgramFolder)
{
    TAppInfo info;
    // A value other than the default shows that the call overwrites the field.
    info.Employee = 42;
    SetAppInfoDefaults(info);

    EXPECT_EQ(info.AppStyle, "TheAsphaltWorld");
    EXPECT_EQ(info.Employee, 0);
    EXPECT_EQ(info.Rap, 1);
    EXPECT_EQ(info.DropDownArrows, 1);
    EXPECT_EQ(info.PromptClose, 1);
    EXPECT_EQ(info.DockPosition + info.ButtonDisplay + info.ImagePosition + info.ShowName + info.HideImages + info.Tabs,
              0);
    EXPECT_EQ(info.FormFont, "Ms Sans Serif");
    EXPECT_EQ(info.FormFontSize, 8);
    EXPECT_EQ(info.GridFont, "Ms Sans Serif");
    EXPECT_EQ(info.GridFontSize, 8);
    EXPECT_EQ(info.GridRowHeight, 100);

    const QString programFolder = QCoreApplication::applicationDirPath() + "/";
    EXPECT_EQ(info.AppFolder, programFolder);
    EXPECT_EQ(info.ConnectFile, programFolder + "OrvaneMaintenance.ini");
}

TEST_F(AppInfoDefaults, LocalIniMakesTheCurrentDirectoryTheFolder)
{
    // An empty file is enough: its presence, not its content, moves AppFolder from the program's
    // folder to the current one.
    QFile ini(dir.filePath("OrvaneRequest.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();

    TAppInfo info;
    SetAppInfoDefaults(info);
    EXPECT_EQ(info.AppFolder, QDir::currentPath() + "/");
    EXPECT_EQ(info.ConnectFile, QDir::currentPath() + "/OrvaneMaintenance.ini");
}

TEST_F(AppInfoDefaults, ConnectFileIsTheSettingsFileStartUpRead)
{
    // The connection came from the current folder's settings file, not from
    // one beside the program: the connection information must name that file.
    QFile ini(dir.filePath("OrvaneMaintenance.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database Configuration]\r\nserver=HERE\r\ndriver=SQLite3\r\n");
    ini.close();
    SetProgramVariant(omProgramVariant::RequestClient);
    Initialize_OmGlobalRecord();
    // Makes sure the start-up read took this file, or the ConnectFile check below would prove
    // nothing.
    ASSERT_EQ(GlobalRecord.DBServerName, "HERE");

    TAppInfo info;
    SetAppInfoDefaults(info);
    // AppFolder stays with the program because no OrvaneRequest.ini exists here; only ConnectFile
    // follows the file that was read.
    EXPECT_EQ(info.AppFolder, QCoreApplication::applicationDirPath() + "/");
    EXPECT_EQ(info.ConnectFile, QFileInfo(ini).absoluteFilePath());

    // Leave no settings file behind for the other tests.
    ini.remove();
    SetProgramVariant(omProgramVariant::ConfigUtility);
    Initialize_OmGlobalRecord();
    EXPECT_TRUE(SettingsFilePath().isEmpty());
    SetProgramVariant(omProgramVariant::RequestClient);
    GlobalRecord = omGlobalRecord();
}

TEST_F(AppInfoDefaults, DefaultsSetTheHintDelay)
{
    TAppInfo info;
    SetAppInfoDefaults(info);
    SetAppInfoDefaults(info);  // a second call keeps one style wrapper
    // Qt gives this hint in milliseconds and takes it from the style the whole application shares,
    // not from info.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 600);
}
