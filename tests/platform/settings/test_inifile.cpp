/*
 * Checks how an INI file is read, edited in memory and saved, by comparing the saved bytes with
 * the exact bytes expected. Each test works in its own temporary folder, which is removed at the
 * end. Reading ignores case and takes the first match, while edits must leave untouched lines as
 * they were, down to blanks, line endings and encoding. Edits reach the disk with save(), and a
 * save that fails has to leave the old file whole.
 */
#include "tests/support/omFileSizeLimit.h"

#include "platform/settings/omIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using omsys::IniFile;

namespace {

// Creates test.ini or replaces its content, so a second call in the same folder overwrites the
// first file. The file is opened without text translation to keep "\r\n" as given, and it is
// flushed and closed when f goes out of scope.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Reads raw bytes, so that a changed line ending or encoding shows up in a comparison.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Holds the awkward cases together: blanks around names and values, a key and a section repeated
// in another case, a quoted value, "=" inside a value, a line without "=" and text where a number
// is expected.
const QByteArray kSample = "; settings\r\n"
                           "[Database Configuration]\r\n"
                           "  SQLServer =  HOST\\SQL2019  \r\n"
                           "Database=Maint\r\n"
                           "database=Second\r\n"
                           "Timeout=abc\r\n"
                           "Port= 42 \r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "Encrypted=ENCRYPTED|QUJD==\r\n"
                           "NoEquals\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "Key=other\r\n"
                           "[database configuration]\r\n"
                           "SQLServer=ignored\r\n"
                           "Late=ignored\r\n";

}  // namespace

TEST(IniFile, ReadsLikeTheProfileFunctions)
{
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, kSample));
    ASSERT_TRUE(ini.exists());

    struct Case {
        const char *section, *key, *expected;
    };
    const Case cases[] = {
        {"Database Configuration", "SQLServer", "HOST\\SQL2019"},     // trimmed
        {"DATABASE CONFIGURATION", "sqlserver", "HOST\\SQL2019"},     // case-insensitive
        {"Database Configuration", "Database", "Maint"},              // first match wins
        {"Database Configuration", "Quoted", "  spaced  "},           // quotes removed
        {"Database Configuration", "Encrypted", "ENCRYPTED|QUJD=="},  // "=" inside the value
        {"Database Configuration", "Late", "def"},                    // later duplicate section unread
        {"Database Configuration", "NoEquals", "def"},                // malformed line
        {"Database Configuration", "Missing", "def"},
        {"Missing", "Key", "def"},
        {"Other", "Key", "other"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "def"), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;

    // The blanks around 42 are dropped before the number is read.
    EXPECT_EQ(ini.readInteger("Database Configuration", "Port", 7), 42);
    // Text that is not a number gives the default, just as a missing key does.
    EXPECT_EQ(ini.readInteger("Database Configuration", "Timeout", 7), 7);
    EXPECT_EQ(ini.readInteger("Database Configuration", "Missing", -3), -3);
    // Digits inside a text are not picked out: HOST\SQL2019 gives the default 5.
    EXPECT_EQ(ini.readInteger("Database Configuration", "SQLServer", 5), 5);

    // The list keeps file order and spelling, and a repeated section is listed again, although
    // reading by name stops at its first copy.
    EXPECT_EQ(ini.sections(), QStringList({"Database Configuration", "Other", "database configuration"}));
    // Keys come from the first copy alone, so Late is absent. A repeated key is listed twice, and
    // the line without "=" is left out.
    EXPECT_EQ(ini.keys("database configuration"),
              QStringList({"SQLServer", "Database", "database", "Timeout", "Port", "Quoted", "Encrypted"}));
    EXPECT_TRUE(ini.sectionExists("other"));
    EXPECT_FALSE(ini.sectionExists("Connection Info"));
}

TEST(IniFile, MissingFileIsEmpty)
{
    QTemporaryDir dir;
    // A missing file is no error when reading: it acts like an empty one, and lookups give their
    // defaults.
    const IniFile ini(dir.filePath("none.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString("A", "B", "x"), "x");
}

TEST(IniFile, EditsKeepOtherLinesInPlace)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kSample);
    IniFile ini(path);
    // The line keeps its own spelling of the key: the saved file has "Database=NewDb", not
    // "DATABASE=NewDb", and the second "database" line stays.
    ini.writeString("database configuration", "DATABASE", "NewDb");  // replaces the first match
    ini.writeString("Other", "Added", "1");                          // appended to its section
    ini.writeString("New Section", "K", "v");                        // new section at the end
    ini.deleteKey("Database Configuration", "Timeout");
    ASSERT_TRUE(ini.save());

    // Lines that were not edited keep even their odd blanks, as "  SQLServer =  HOST" shows, and
    // the new lines end in "\r\n" like the rest of the file.
    const QByteArray expected = "; settings\r\n"
                                "[Database Configuration]\r\n"
                                "  SQLServer =  HOST\\SQL2019  \r\n"
                                "Database=NewDb\r\n"
                                "database=Second\r\n"
                                "Port= 42 \r\n"
                                "Quoted=\"  spaced  \"\r\n"
                                "Encrypted=ENCRYPTED|QUJD==\r\n"
                                "NoEquals\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "Key=other\r\n"
                                "Added=1\r\n"
                                "[database configuration]\r\n"
                                "SQLServer=ignored\r\n"
                                "Late=ignored\r\n"
                                "[New Section]\r\n"
                                "K=v\r\n";
    EXPECT_EQ(readFile(path), expected);

    // A second object reads from the disk, so the values cannot come from the first one's memory.
    const IniFile reread(path);
    EXPECT_EQ(reread.readString("Database Configuration", "Database", ""), "NewDb");
    EXPECT_EQ(reread.readString("new section", "k", ""), "v");
}

TEST(IniFile, NewKeyGoesBeforeBlankSeparator)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[A]\nx=1\n\n[B]\ny=2\n");
    IniFile ini(path);
    // The key goes after x=1 and before the blank line, so the gap still separates the two
    // sections.
    ini.writeString("A", "z", "3");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n"));
}

TEST(IniFile, EraseSectionRemovesEveryCopy)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, kSample);
    IniFile ini(path);
    // Both copies have to go. If just the first went, the second would become the first match and
    // its values, unread until then, would come into force.
    ini.eraseSection("DATABASE configuration");
    EXPECT_EQ(ini.sections(), QStringList({"Other"}));
    ASSERT_TRUE(ini.save());
    // The opening comment belongs to no section and stays, while the blank line after NoEquals
    // goes with the section it stood in.
    EXPECT_EQ(readFile(path), QByteArray("; settings\r\n[Other]\r\nKey=other\r\n"));
}

TEST(IniFile, NewFileIsCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    IniFile ini(path);
    ini.writeString("S", "K", "V");
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(ini.exists());
    // With no old file to follow, lines end in a plain "\n" and no byte-order mark is written.
    EXPECT_EQ(readFile(path), QByteArray("[S]\nK=V\n"));
}

TEST(IniFile, RefusedSaveLeavesOldFile)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[S]\nK=old\n");

    IniFile multiLine(path);  // a value that would split into two lines
    // Written as it is, the value would leave "line2" on a line of its own, so the save is refused
    // and the error has to contain the key.
    multiLine.writeString("S", "K", "line1\r\nline2");
    QString error;
    EXPECT_FALSE(multiLine.save(&error));
    EXPECT_TRUE(error.contains("K")) << error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("[S]\nK=old\n"));

    // Saving does not create missing folders.
    IniFile unwritable(dir.filePath("no/such/folder/x.ini"));
    unwritable.writeString("S", "K", "v");
    // Emptied so that the next check cannot pass on the message of the save before.
    error.clear();
    EXPECT_FALSE(unwritable.save(&error));
    EXPECT_FALSE(error.isEmpty());

    // a full disk: the save fails, says why, and the old file stays whole
    IniFile longer(path);
    // The old file has 10 bytes; the new one would need 4 + 2 + 500 + 1 = 507, far above the limit
    // of 16 set below.
    longer.writeString("S", "K", QString(500, QLatin1Char('v')));
    error.clear();
    {
        // The inner block keeps the limit to this one save, so that it is lifted before the
        // checks.
        omtest::FileSizeLimit full(16);
        EXPECT_FALSE(longer.save(&error));
    }
    // The message has to end with the system's own text for the failed write, not a general one.
    EXPECT_TRUE(error.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("[S]\nK=old\n"));
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});
}

TEST(IniFile, KeepsTheFilesEncoding)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QByteArray before, after;
    };
    // In the first case é is the single byte e9, which is not valid UTF-8 before a line end; in
    // the second it is the pair c3 a9 after a byte-order mark. Both must read as the same text and
    // be saved in the form they came in.
    const Case cases[] = {
        {"code page", "[S]\nName=Caf\xe9\nK=1\n", "[S]\nName=Caf\xe9\nK=2\n"},
        {"byte-order mark", "\xef\xbb\xbf[S]\nName=Caf\xc3\xa9\nK=1\n", "\xef\xbb\xbf[S]\nName=Caf\xc3\xa9\nK=2\n"},
    };
    for (const Case &c : cases) {
        const QString path = writeFile(dir, c.before);
        IniFile ini(path);
        EXPECT_EQ(ini.readString("S", "Name", ""), QString::fromUtf8("Café")) << c.what;
        ini.writeString("S", "K", "2");
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readFile(path), c.after) << c.what;
    }
    // A character the code page cannot hold turns the whole file to UTF-8.
    const QString path = writeFile(dir, "[S]\nName=Caf\xe9\n");
    IniFile ini(path);
    ini.writeString("S", "K", QString::fromUtf8("€"));
    ASSERT_TRUE(ini.save());
    // The é of the untouched line changes from e9 to c3 a9 along with the new value, as one file
    // cannot mix encodings. No byte-order mark is added.
    EXPECT_EQ(readFile(path), QByteArray("[S]\nName=Caf\xc3\xa9\nK=\xe2\x82\xac\n"));
}
