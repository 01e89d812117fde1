/*
 * Makes names for temporary files beside a target and later removes the old ones that match. Both
 * functions build on prefixFor() and kSuffix, so a change to the name's form must keep the maker
 * and the pattern in step.
 */
#include "platform/folders/omTemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>

namespace omfolders {

namespace {

Q_LOGGING_CATEGORY(lcFolders, "om.folders")

const QLatin1String kSuffix(".tmp");

QString prefixFor(const QFileInfo &target)
{
    return QLatin1Char('.') + target.fileName() + QLatin1Char('.');
}

}  // namespace

QString newTemporaryFileName(const QString &target)
{
    const QFileInfo info(target);
    // Id128 writes the UUID as 32 lowercase hex digits without braces or hyphens, which is what
    // the cleanup pattern expects.
    return info.absolutePath() + QLatin1Char('/') + prefixFor(info) + QUuid::createUuid().toString(QUuid::Id128) +
           kSuffix;
}

int removeAbandonedTemporaryFiles(const QString &target, const QDateTime &now)
{
    const QFileInfo info(target);
    const QString prefix = prefixFor(info);
    // The target's name is escaped, so the dot in "Book.xlsx" matches only a dot, and anchoring
    // rejects names with anything before or after.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("[0-9a-f]{32}") + QRegularExpression::escape(kSuffix)));
    // With now at 12:00 this is 11:50; a file changed at exactly 11:50 is kept.
    const QDateTime before = now.addSecs(-std::chrono::seconds(kAbandonedAfter).count());
    const QDir folder = info.absoluteDir();
    int removed = 0;
    // Every name is matched here rather than by a wildcard filter, which the
    // target's own name could hold.
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QFileInfo entry(folder.filePath(name));
        // Links are tested separately because isFile() follows them and would accept a link to a
        // regular file.
        if (entry.isSymLink() || !entry.isFile() || entry.lastModified() >= before)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
        else
            qCWarning(lcFolders) << "the abandoned temporary file" << entry.absoluteFilePath()
                              << "cannot be removed; it is left as it is";
    }
    return removed;
}

}  // namespace omfolders
