/*
 * Chooses names for mail files and recognises its own by size and modification time. The caller
 * asks fileBaseFor, writes the file and then calls written; without that last step the next mail
 * treats the file as foreign.
 */
#include "reports/mail/ReportMailFiles.h"

#include <QFileInfo>

namespace {

QString key(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

}  // namespace

QString ReportMailFiles::fileBaseFor(const QString &folder, const QString &name, const QString &extension) const
{
    const QString stem = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QString base = name;
    // If "Jobs.pdf" is foreign and "Jobs (2).pdf" is free, the result is "Jobs (2)".
    for (int n = 2; QFileInfo::exists(stem + base + extension) && !mayReplace(stem + base + extension); ++n)
        base = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return base;
}

void ReportMailFiles::written(const QString &file)
{
    const QFileInfo info(file);
    m_written.insert(key(file), {info.size(), info.lastModified()});
}

bool ReportMailFiles::mayReplace(const QString &file) const
{
    const auto it = m_written.constFind(key(file));
    if (it == m_written.cend())
        return false;
    const QFileInfo info(file);
    return info.isFile() && info.size() == it->size && info.lastModified() == it->modified;
}
