#pragma once
// The running program's file and the version it carries. Tests put another
// file name or version in place of the real ones.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace omsys {

struct FileVersion {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
    bool operator==(const FileVersion &) const = default;
};

// The version the build gave the programs.
FileVersion builtVersion();
QString fileVersionText();  // "major.minor.release.build" as the build set it
QString copyrightText();

// The version of the running program file; nullopt when it carries none.
std::optional<FileVersion> programFileVersion();
// Full path of the running program file.
QString programFilePath();

// Test seams: replace the version / the file path until reset (nullopt).
void setProgramFileVersionOverride(std::optional<std::optional<FileVersion>> version);
void setProgramFilePathOverride(std::optional<QString> path);

}  // namespace omsys
