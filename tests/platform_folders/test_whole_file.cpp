// Files written whole: a write that fails part-way keeps the old file and
// names its cause.
#include "platform/folders/omWholeFile.h"
#include "tests/support/omFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

struct WholeFileCase {
    const char *name;
    qsizetype size;        // bytes written
    const char *fileName;  // in the test folder
    bool written;
    int cause;             // errno of the failure
};

void PrintTo(const WholeFileCase &c, std::ostream *os)
{
    *os << c.name;
}

class WholeFile : public ::testing::TestWithParam<WholeFileCase> {};

TEST_P(WholeFile, ReplacesTheFileOnlyWhenAllOfItIsWritten)
{
    const WholeFileCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(c.fileName));
    QFile old(path);
    if (old.open(QIODevice::WriteOnly)) {
        old.write("old content\n");
        old.close();
    }
    const QByteArray bytes(c.size, 'x');
    QString error;
    bool written;
    {
        omtest::FileSizeLimit limit(1000);
        written = omfolders::writeWholeFile(path, bytes, &error);
    }
    EXPECT_EQ(written, c.written);
    QFile after(path);
    if (c.written) {
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
        EXPECT_TRUE(error.isEmpty());
    } else {
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.cause)));
        if (after.open(QIODevice::ReadOnly)) {   // a missing folder holds no old file
            EXPECT_EQ(after.readAll(), "old content\n");
        }
    }
    // No temporary file is left beside it.
    EXPECT_LE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WholeFile,
    ::testing::Values(WholeFileCase{"WithinTheLimit", 800, "notes.htm", true, 0},
                      // Small enough to sit in a write buffer until the end.
                      WholeFileCase{"PastTheLimitInASmallWrite", 5000, "notes.htm", false, EFBIG},
                      WholeFileCase{"PastTheLimitInALargeWrite", 100000, "notes.htm", false, EFBIG},
                      WholeFileCase{"IntoAMissingFolder", 10, "missing/notes.htm", false, ENOENT}),
    [](const ::testing::TestParamInfo<WholeFileCase> &info) { return std::string(info.param.name); });

}  // namespace
