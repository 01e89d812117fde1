// Files written whole: the content arrives complete or the old file stays,
// and a failure names its cause.
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"

#include "platform/folders/omWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WholeFile, ReplacesTheFileWithExactlyTheNewBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QString error;
    ASSERT_TRUE(omfolders::writeWholeFile(path, "first", &error)) << error.toStdString();
    const QByteArray big(200000, 'x');
    ASSERT_TRUE(omfolders::writeWholeFile(path, big, &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), big);
    ASSERT_TRUE(omfolders::writeWholeFile(path, QByteArray(), &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

struct FailureCase {
    const char *name;
    rlim_t limit;           // largest file the "disk" takes; 0 for no limit
    qsizetype size;         // bytes to write
    const char *target;     // relative to the folder
    int cause;              // errno whose text the error must hold
    bool streamed = false;  // written in small pieces into the open file
};
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class WholeFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WholeFileFailure, KeepsTheOldFileAndNamesTheCause)
{
    const FailureCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.target));
    QFile old(dir.filePath("old.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    QString error;
    bool written = true;
    {
        std::optional<omtest::FileSizeLimit> full;
        if (c.limit)
            full.emplace(c.limit);
        if (c.streamed)
            written = omfolders::writeWholeFile(
                path,
                [&c](QIODevice &file) {
                    for (qsizetype n = 0; n < c.size; n += 100)
                        file.write(QByteArray(100, 'y'));
                },
                &error);
        else
            written = omfolders::writeWholeFile(path, QByteArray(c.size, 'y'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.cause))) << error.toStdString();
    EXPECT_EQ(readAll(dir.filePath("old.txt")), "old content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
}

// A file smaller than the write buffer fails only when it is flushed at the
// end, where a failure is easily missed; a larger one stops part-way.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileFailure,
    ::testing::Values(FailureCase{"SmallFileOnAFullDisk", 1000, 5000, "old.txt", EFBIG},
                      FailureCase{"LargeFileStoppingPartWay", 4096, 300000, "old.txt", EFBIG},
                      FailureCase{"MissingFolder", 0, 10, "missing/old.txt", ENOENT},
                      FailureCase{"StreamedFileFailingInItsLastFlush", 1000, 5000, "old.txt", EFBIG, true},
                      FailureCase{"StreamedFileStoppingPartWay", 4096, 300000, "old.txt", EFBIG, true}),
    omtest::RowName());

TEST(WholeFile, StreamedContentArrivesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(omfolders::writeWholeFile(
        path,
        [](QIODevice &file) {
            for (int n = 0; n < 5000; ++n)
                file.write(QByteArray::number(n) + ' ');
        },
        &error))
        << error.toStdString();
    const QByteArray written = readAll(path);
    EXPECT_TRUE(written.startsWith("0 1 2 ") && written.endsWith(" 4998 4999 ")) << written.size();

    // A writer that gives up part-way leaves the earlier file and no piece of its own.
    EXPECT_THROW(omfolders::writeWholeFile(
                     path,
                     [](QIODevice &file) {
                         file.write("half");
                         throw std::runtime_error("the painter failed");
                     },
                     &error),
                 std::runtime_error);
    EXPECT_EQ(readAll(path), written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

TEST(WholeFile, SyncNamesAMissingFile)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(omfolders::syncFileToDisk(dir.filePath("missing"), &error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOENT)));
    ASSERT_TRUE(omfolders::writeWholeFile(dir.filePath("here"), "x", &error));
    EXPECT_TRUE(omfolders::syncFileToDisk(dir.filePath("here"), &error));
}

}  // namespace
