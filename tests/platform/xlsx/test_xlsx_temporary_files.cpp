// A workbook written to a target removes the temporary files that earlier
// writers of the same target left behind when they were killed, and nothing
// else: not another target's, not a file of a similar name, not a link or a
// folder of the pattern, not one a running writer changed a moment ago.
#include "platform/xlsx/omXlsxWorkbook.h"

#include "platform/folders/omTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 32 lowercase hexadecimal digits, the part of a temporary file's name that tells writers of one
// target apart.
const QString kWriter = QStringLiteral("0123456789abcdef0123456789abcdef");

enum class Kind { File, Folder, Link };

// One thing placed in the folder before the book is written, and whether it should be gone
// afterwards. The age is applied to files only.
struct Entry {
    QString name;
    Kind kind;
    int minutesOld;
    bool removed;
};

// The assertions return from this function only, so a failure here is recorded but does not stop
// the calling test.
void makeEntry(const QDir &dir, const Entry &e, const QString &outside)
{
    const QString path = dir.filePath(e.name);
    switch (e.kind) {
    case Kind::Folder: ASSERT_TRUE(dir.mkdir(e.name)); return;
    // The link's name fits the pattern, but it points at a file in another folder, which must
    // survive too.
    case Kind::Link: ASSERT_TRUE(QFile::link(outside, path)); return;
    case Kind::File: break;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 part of a book");
    ASSERT_TRUE(f.flush());  // the write would change the time set below
    // The age is in minutes and the offset in seconds: 1440 minutes become -86400, one day back.
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * e.minutesOld), QFileDevice::FileModificationTime));
}

TEST(XlsxTemporaryFiles, TheNextBookOfATargetRemovesOnlyItsAbandonedTemporaryFiles)
{
    const int old = 24 * 60;
    // Two minutes past the limit, so this entry is only just old enough. The limit is read from
    // the code under test, so the row follows if it changes.
    const int stale = int(omfolders::kAbandonedAfter.count()) + 2;
    // Only the first two entries fit in every respect. The others each miss one condition: too
    // recent, another target, text after the ending, no leading dot, uppercase digits, 31 digits
    // instead of 32, an extra character before them, a folder, a link, and no writer part at all.
    const std::vector<Entry> entries{
        {QStringLiteral(".export.xlsx.%1.tmp").arg(kWriter), Kind::File, old, true},
        {QStringLiteral(".export.xlsx.%1.tmp").arg(QString(32, u'f')), Kind::File, stale, true},
        {QStringLiteral(".export.xlsx.%1.tmp").arg(QString(32, u'0')), Kind::File, 1, false},  // being written
        {QStringLiteral(".other.xlsx.%1.tmp").arg(kWriter), Kind::File, old, false},
        {QStringLiteral(".export.xlsx.%1.tmp.keep").arg(kWriter), Kind::File, old, false},
        {QStringLiteral("export.xlsx.%1.tmp").arg(kWriter), Kind::File, old, false},
        {QStringLiteral(".export.xlsx.%1.tmp").arg(kWriter.toUpper()), Kind::File, old, false},
        {QStringLiteral(".export.xlsx.%1.tmp").arg(kWriter.left(31)), Kind::File, old, false},
        {QStringLiteral(".export.xlsx.x%1.tmp").arg(kWriter), Kind::File, old, false},
        {QStringLiteral(".export.xlsx.%1.tmp").arg(QString(32, u'a')), Kind::Folder, old, false},
        {QStringLiteral(".export.xlsx.%1.tmp").arg(QString(32, u'b')), Kind::Link, old, false},
        {QStringLiteral(".export.xlsx"), Kind::File, old, false},
    };
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("kept.xlsx"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A link reports its target's time, so this makes the link look a day old and leaves being
        // a link as the reason to keep it.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
    }
    const QDir folder(dir.path());
    for (const Entry &e : entries)
        makeEntry(folder, e, outside);

    omxlsx::Workbook book(folder.filePath(QStringLiteral("export.xlsx")));
    lxw_worksheet *sheet = book.addSheet();
    ASSERT_EQ(book.writeValue(sheet, 0, 0, QVariant(42)), LXW_NO_ERROR);
    // commit() answers with an error text; an empty one means the book was written.
    ASSERT_EQ(book.commit(), QString());

    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well to see the link itself.
    for (const Entry &e : entries)
        EXPECT_EQ(QFileInfo(folder.filePath(e.name)).exists() || QFileInfo(folder.filePath(e.name)).isSymLink(),
                  !e.removed)
            << e.name.toStdString();
    // Removing through the link would have deleted this file.
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("export.xlsx"))));
}

// The target's name may hold the characters of a wildcard: its leftovers
// are still found, and those of a name the wildcard would match are not.
TEST(XlsxTemporaryFiles, ATargetNameWithWildcardCharactersMatchesOnlyItself)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // Read as a wildcard, [a]*? would match abc: [a] takes the a, * the b and ? the c. The similar
    // entry below is built on that name.
    const QString target = folder.filePath(QStringLiteral("[a]*?.xlsx"));
    const Entry own{QStringLiteral(".[a]*?.xlsx.%1.tmp").arg(kWriter), Kind::File, 24 * 60, true};
    const Entry similar{QStringLiteral(".abc.xlsx.%1.tmp").arg(kWriter), Kind::File, 24 * 60, false};
    // No link is made here, so the path outside is left empty.
    makeEntry(folder, own, QString());
    makeEntry(folder, similar, QString());
    // The result is the number of files removed: own counts, similar does not.
    EXPECT_EQ(omfolders::removeAbandonedTemporaryFiles(target, QDateTime::currentDateTimeUtc()), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(own.name)));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(similar.name)));
}

TEST(XlsxTemporaryFiles, ANewNameIsOfThePatternItsRemoverLooksFor)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("book.xlsx"));
    const QString name = omfolders::newTemporaryFileName(target);
    // Two calls for one target must differ, or two writers at work together would share a file.
    EXPECT_NE(name, omfolders::newTemporaryFileName(target));
    // The temporary file lies in the target's own folder, which is where the remover looks.
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(target).absolutePath());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(omfolders::removeAbandonedTemporaryFiles(target, QDateTime::currentDateTimeUtc()), 0);  // just written
    // The current time is an argument, so passing tomorrow ages the file without touching it or
    // waiting.
    EXPECT_EQ(omfolders::removeAbandonedTemporaryFiles(target, QDateTime::currentDateTimeUtc().addDays(1)), 1);
    EXPECT_FALSE(QFileInfo::exists(name));
}

}  // namespace
