/*
 * Answers with the version and texts compiled in and the path Qt reports. An override, while held,
 * changes only programFileVersion and programFilePath; builtVersion keeps giving the compiled one.
 */
#include "platform/sys/omProgramFile.h"

#include "platform/sys/omBuildVersion.h"

#include <QCoreApplication>

namespace omsys {
namespace {

// Two layers: an empty outer value means no override, while a set outer value with an empty inner
// one stands for a program file without a version.
std::optional<std::optional<FileVersion>> versionOverride;
std::optional<QString> pathOverride;

}  // namespace

FileVersion builtVersion()
{
    return FileVersion{OM_VERSION_MAJOR, OM_VERSION_MINOR, OM_VERSION_RELEASE, OM_VERSION_BUILD};
}

QString fileVersionText()
{
    return QStringLiteral(OM_FILE_VERSION_TEXT);
}

QString copyrightText()
{
    return QStringLiteral(OM_COPYRIGHT_TEXT);
}

std::optional<FileVersion> programFileVersion()
{
    return versionOverride ? *versionOverride : std::optional<FileVersion>(builtVersion());
}

QString programFilePath()
{
    return pathOverride ? *pathOverride : QCoreApplication::applicationFilePath();
}

void setProgramFileVersionOverride(std::optional<std::optional<FileVersion>> version)
{
    versionOverride = std::move(version);
}

void setProgramFilePathOverride(std::optional<QString> path)
{
    pathOverride = std::move(path);
}

}  // namespace omsys
