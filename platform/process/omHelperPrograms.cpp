/*
 * Turns a bare program name into an absolute path, searching one given folder or, when that is
 * empty, the PATH.
 */
#include "platform/process/omHelperPrograms.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace omproc {

HelperPrograms::HelperPrograms(const QString &toolsFolder) : folder_(toolsFolder) {}

QString HelperPrograms::find(const QString &name) const
{
    // A name with a slash could lead out of the folder, so it counts as not found.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    if (folder_.isEmpty())
        return QStandardPaths::findExecutable(name);
    const QFileInfo info(folder_ + QLatin1Char('/') + name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString HelperPrograms::folder() const
{
    return folder_;
}

}  // namespace omproc
