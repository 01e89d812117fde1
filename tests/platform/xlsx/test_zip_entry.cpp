// One entry of a zip archive rewritten: the archive is read back by
// Python's zipfile, which checks every entry's size and checksum; archives
// that cannot be read are left as they were.
#include "tests/support/omTestScripts.h"

#include "platform/xlsx/omZipEntry.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a Python script of the test support folder prints, given the arguments.
QByteArray python(const char *script, const QStringList &arguments = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{omtest::testScript(script)} + arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// An archive with a deflated and a stored entry around the one to be
// edited, written to a pipe, so that each entry's sizes follow its data
// (archives written to files have them in the headers).
QByteArray sampleArchive()
{
    return python("omZipSample.py");
}

TEST(ZipEntry, RewritesOneEntryAndCopiesTheOthers)
{
    QTemporaryDir dir;
    QByteArray archive = sampleArchive();
    ASSERT_FALSE(archive.isEmpty());
    QString error;
    ASSERT_TRUE(omxlsx::editZipEntry(
        archive, QByteArrayLiteral("docProps/app.xml"),
        [](const QByteArray &xml) { return QByteArray(xml).replace("Library", "Ours"); }, &error))
        << error.toStdString();
    QFile out(dir.filePath(QStringLiteral("out.zip")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(archive);
    out.close();
    const QByteArray json = python("omZipEntries.py", {out.fileName()});
    const QStringList read = QJsonDocument::fromJson(json).toVariant().toStringList();
    ASSERT_EQ(read.size(), 4) << json.toStdString();
    EXPECT_EQ(read[0], QString()) << "every entry passes its check";
    EXPECT_EQ(read[1], QString(5000, u'a'));
    EXPECT_EQ(read[2], QStringLiteral("<Application>Ours</Application>").repeated(40));
    EXPECT_EQ(read[3], QStringLiteral("kept as it is"));
}

TEST(ZipEntry, LeavesArchivesItCannotReadAsTheyWere)
{
    const QByteArray archive = sampleArchive();
    const qsizetype directory = archive.lastIndexOf(QByteArrayLiteral("PK\x01\x02"));
    QByteArray pointsAway = archive;
    pointsAway[directory + 42] = char(0xFF);  // the last entry's header lies elsewhere
    struct Case {
        const char *name;
        QByteArray archive;
        QByteArray entry;
        const char *says;
    };
    const Case cases[] = {
        {"not an archive", QByteArrayLiteral("<Application>Library</Application>"), "docProps/app.xml",
         "not a zip archive"},
        {"no such entry", archive, "docProps/core.xml", "no entry docProps/core.xml"},
        {"cut short", archive.left(directory) + archive.right(22), "docProps/app.xml", "directory is damaged"},
        {"entry elsewhere", pointsAway, "docProps/app.xml", "directory is damaged"},
    };
    for (const Case &c : cases) {
        QByteArray edited = c.archive;
        QString error;
        EXPECT_FALSE(omxlsx::editZipEntry(
            edited, c.entry, [](const QByteArray &) { return QByteArray("x"); }, &error))
            << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(edited, c.archive) << c.name;
    }
}

}  // namespace
