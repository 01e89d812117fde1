// The uninstaller's settings file, entry splitting, switches and names.
#include "uninstall/UninstallSettings.h"
#include "uninstall/UninstallWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the bytes to one fixed name in the folder, so a further call with the same folder
// replaces the earlier data.
TUninstallSettings settingsFrom(const QTemporaryDir &dir, const QByteArray &data)
{
    const QString path = dir.filePath(QStringLiteral("u.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    // Closing flushes the buffered bytes, so the settings object reads the whole file.
    f.close();
    return TUninstallSettings(path);
}

// Each line stands for one reading rule: a key before any section, blanks around names and values,
// a hexadecimal number, a value that is no number, an empty value, further equals signs, an empty
// section, and a key given twice with Windows line ends.
const QByteArray kSample = "; comment\n"
                           "Orphan=before any section\n"
                           "  [ General ]  \n"
                           "AppName = Orvane Request \n"
                           "Admin=0x1F\n"
                           "SilentMode=abc\n"
                           "Empty=\n"
                           "Url=http://x/?a=b=c\n"
                           "[Files]\n"
                           "no equals sign here\n"
                           "\n"
                           "[Lonely]\n"
                           "[Messages]\r\n"
                           "1=First\r\n"
                           "1=Second\r\n";

TEST(UninstallSettings, ReadsSectionsKeysAndValuesByItsRules)
{
    QTemporaryDir dir;
    const TUninstallSettings s = settingsFrom(dir, kSample);
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.readString("general", "APPNAME", "x"), "Orvane Request");
    // Only the first equals sign parts the key from the value.
    EXPECT_EQ(s.readString("General", "Url", "x"), "http://x/?a=b=c");
    // A key that is there with nothing after the sign gives the empty text; the default is for
    // missing keys.
    EXPECT_EQ(s.readString("General", "Empty", "default"), "");
    EXPECT_EQ(s.readString("General", "Missing", "default"), "default");
    EXPECT_EQ(s.readString("Nowhere", "Orphan", "default"), "default");
    EXPECT_EQ(s.readString("Messages", "1", ""), "First");
    // 0x1F is 16 + 15 = 31.
    EXPECT_EQ(s.readInteger("General", "Admin", 0), 31);
    // "abc" is no number, so the flag takes whichever default the caller passes.
    EXPECT_TRUE(s.readFlag("General", "SilentMode", true));
    EXPECT_FALSE(s.readFlag("General", "SilentMode", false));
    // A line without "=" is a key that cannot be read, but the section exists.
    EXPECT_TRUE(s.sectionExists("files"));
    EXPECT_EQ(s.keys("Files"), QStringList{QString()});
    EXPECT_EQ(s.entries("Files"), QStringList{QString()});
    // A header with no lines below it does not count as a section.
    EXPECT_FALSE(s.sectionExists("Lonely"));
    // Each listed key is looked up by name, and the first match wins, so the repeated key gives
    // First twice.
    EXPECT_EQ(s.entries("Messages"), (QStringList{"First", "First"}));
}

TEST(UninstallSettings, EntriesReadEachKeyAsReadStringDoes)
{
    QTemporaryDir dir;
    // The two Files sections differ only in case and are read as one. A=3 therefore yields 1 from
    // the earlier a=1, b=4 yields 2, and c, found once, keeps 5.
    const TUninstallSettings s = settingsFrom(dir, "[Files]\na=1\nB=2\n[Other]\na=9\n[files]\nA=3\nb=4\nc=5\nno key\n");
    const QStringList keys = s.keys("FILES");
    EXPECT_EQ(keys, (QStringList{"a", "B", "A", "b", "c", ""}));
    const QStringList entries = s.entries("FILES");
    EXPECT_EQ(entries, (QStringList{"1", "2", "1", "2", "5", ""}));
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(entries.at(i), s.readString("Files", keys.at(i), QString())) << i;
    EXPECT_EQ(s.entries("Missing"), QStringList{});
}

TEST(UninstallSettings, DecodesByteOrderMarksAndLatin1)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("[General]\r\nAppName=Caf\u00e9\r\n");
    QByteArray utf16le("\xFF\xFE");
    // The low byte comes first: U+00E9 is written as E9 00 here and as 00 E9 in the other order
    // below.
    for (QChar c : text)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : text)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    // Without a mark, the bytes decide. The letter is C3 A9 in UTF-8; as Latin-1 it is a lone E9
    // followed by a line end, which is not valid UTF-8.
    const QList<QByteArray> encodings{"\xEF\xBB\xBF" + text.toUtf8(), text.toUtf8(), text.toLatin1(), utf16le, utf16be};
    for (const QByteArray &data : encodings)
        EXPECT_EQ(settingsFrom(dir, data).readString("General", "AppName", ""), QStringLiteral("Caf\u00e9"));
}

TEST(UninstallSettings, MissingFileReadsDefaults)
{
    const TUninstallSettings s(QStringLiteral("/nonexistent/u.ini"));
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(s.readInteger("General", "Admin", 1), 1);
    EXPECT_FALSE(s.sectionExists("General"));
}

TEST(UninstallSettings, SplitsEntriesIntoFields)
{
    // Empty fields in the middle are kept so that later ones hold their position, an empty entry
    // has no fields, and a line break parts fields just as "*?" does.
    const struct {
        const char *entry;
        QStringList fields;
    } cases[] = {
        {"a*?b*?c*?d*?e", {"a", "b", "c", "d", "e"}},
        {"a*?b*?c*?d*?", {"a", "b", "c", "d"}},  // an empty last field is no field
        {"a*?*?c", {"a", "", "c"}},
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitEntryFields(QString::fromUtf8(c.entry)), c.fields) << c.entry;
    // Only the first separator splits; the second part keeps any others, and it is empty when
    // there is none.
    EXPECT_EQ(SplitAtFirstSeparator("WUPath*?/a*?b"), (QPair<QString, QString>{"WUPath", "/a*?b"}));
    EXPECT_EQ(SplitAtFirstSeparator("DSName"), (QPair<QString, QString>{"DSName", ""}));
}

TEST(UninstallSettings, SettingsFileNameForProgramName)
{
    EXPECT_EQ(SettingsFileNameFor("Uninstall"), "Uninstall.ini");
    // The first ".exe" is replaced whatever its case, and the second stays. A name without one
    // gets ".ini" added.
    EXPECT_EQ(SettingsFileNameFor("Setup.EXE.exe"), "Setup.ini.exe");
    EXPECT_EQ(SettingsFileNameFor("PUninstall.exe"), "PUninstall.ini");
}

TEST(UninstallSwitches, FindSwitchComparesWholeArgumentsIgnoringCase)
{
    const QStringList args{"/s", "Uninstall", "/S", "/i", "file", "/T/S", "/runas", "/\u00ff"};
    // The result is the argument's index, and 0 means not found, which is free for that because
    // index 0 holds the program's name.
    EXPECT_EQ(FindSwitch(args, "/S"), 2);  // the program's own name is not looked at
    EXPECT_EQ(FindSwitch(args, "/I"), 3);
    EXPECT_EQ(FindSwitch(args, "/RUNAS"), 6);
    EXPECT_EQ(FindSwitch(args, "/T"), 0);  // two switches in one argument are none
    EXPECT_EQ(FindSwitch(args, "/R"), 0);
    // U+0178 is the capital of U+00FF, so a comparison by Unicode case rules would have found
    // argument 7.
    EXPECT_EQ(FindSwitch(args, QStringLiteral("/\u0178")), 0);  // only A to Z ignore case
}

}  // namespace
