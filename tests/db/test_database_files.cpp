// Creating the database file: it appears whole or not at all, and a failure
// says why.
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"

#include "db/omDatabaseFiles.h"

#include "platform/data/omDatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CreateFailure {
    const char *name;
    const char *folder;  // under the temporary folder; made unless "missing"
    int fillAtPercent;   // the disk fills at this share of a whole database; -1: never
    const char *cause;
};

void PrintTo(const CreateFailure &c, std::ostream *os)
{
    *os << c.name;
}

class DatabaseCreateFailure : public testing::TestWithParam<CreateFailure> {};

TEST_P(DatabaseCreateFailure, LeavesNothingAndNamesTheCause)
{
    const CreateFailure &c = GetParam();
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole.db");
    omdb::createDatabase(whole, true);
    const qint64 wholeSize = QFileInfo(whole).size();
    QFile::remove(whole);

    const QString folder = dir.filePath(QString::fromUtf8(c.folder));
    if (QString::fromUtf8(c.folder) != "missing") {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString path = folder + "/OrvaneMaintenance.db";
    QString message;
    {
        std::optional<omtest::FileSizeLimit> full;
        if (c.fillAtPercent >= 0)
            full.emplace(wholeSize * c.fillAtPercent / 100);
        try {
            omdb::createDatabase(path, true);
        } catch (const omdata::DatabaseError &e) {
            message = e.message();
        }
    }
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.cause))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

    // Nothing of the failed attempt stands in the way of the next one.
    if (QFileInfo::exists(folder)) {
        omdb::createDatabase(path, true);
        EXPECT_EQ(QFileInfo(path).size(), wholeSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseCreateFailure,
                         testing::Values(CreateFailure{"DiskFullAtOnce", "db", 0, "File too large"},
                                         CreateFailure{"DiskFullPartWay", "db", 60, "File too large"},
                                         CreateFailure{"FolderMissing", "missing", -1, "No such file or directory"}),
                         omtest::RowName());

}  // namespace
