/*
 * Works out the user's folders from a home and a temporary folder, and lists those that must not
 * be deleted. Paths lose their trailing separators first, so that the names appended to them and
 * later comparisons see one form.
 */
#include "platform/folders/omFolders.h"

#include <QDir>
#include <QtGlobal>

namespace omfolders {

QString withoutTrailingSeparator(const QString &path)
{
    QString p = path;
    // The size check keeps "/" whole, and "//" becomes "/".
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

namespace {

// An unset, empty or relative value gives the fallback, so the result never depends on the current
// directory unless the fallback does.
QString envFolder(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(v) ? withoutTrailingSeparator(v) : fallback;
}

}  // namespace

Folders Folders::fromEnvironment(const QString &homeOverride, const QString &tempOverride)
{
    Folders f;
    // One override is enough: with only a temporary folder given, home is still the real one, but
    // the XDG folders come from their defaults beneath it.
    const bool sandboxed = !homeOverride.isEmpty() || !tempOverride.isEmpty();
    f.home = withoutTrailingSeparator(homeOverride.isEmpty() ? QDir::homePath() : homeOverride);
    f.temp = withoutTrailingSeparator(tempOverride.isEmpty() ? QDir::tempPath() : tempOverride);
    auto xdg = [&](const char *name, const QString &fallback) {
        return sandboxed ? fallback : envFolder(name, fallback);
    };
    f.documents = f.home + QStringLiteral("/Documents");
    f.desktop = f.home + QStringLiteral("/Desktop");
    f.configHome = xdg("XDG_CONFIG_HOME", f.home + QStringLiteral("/.config"));
    f.dataHome = xdg("XDG_DATA_HOME", f.home + QStringLiteral("/.local/share"));
    f.stateHome = xdg("XDG_STATE_HOME", f.home + QStringLiteral("/.local/state"));
    // Built on dataHome and not on home, so it follows XDG_DATA_HOME: "/data/" there gives
    // "/data/applications".
    f.userMenu = f.dataHome + QStringLiteral("/applications");
    f.autostart = f.configHome + QStringLiteral("/autostart");
    f.fontFolders = {f.dataHome + QStringLiteral("/fonts"), f.home + QStringLiteral("/.fonts")};
    // Left out under an override, so that the list holds only folders below the given home.
    if (!sandboxed)
        f.fontFolders << QStringLiteral("/usr/local/share/fonts") << QStringLiteral("/usr/share/fonts");
    return f;
}

QStringList Folders::protectedFolders() const
{
    // "/.local" is named by itself because dataHome and stateHome may lie elsewhere when XDG
    // variables move them.
    QStringList out{home,     temp,      documents, desktop,   configHome,
                    dataHome, stateHome, userMenu,  autostart, home + QStringLiteral("/.local")};
    out += fontFolders;
    // Each entry stands for itself and, in isSafeFolderToDelete, for its ancestors, but not for
    // what lies below it: "/usr/share" does not cover "/usr/share/doc". A folder whose contents
    // need protecting must be listed too.
    for (const char *system : {"/",
                               "/bin",
                               "/boot",
                               "/dev",
                               "/etc",
                               "/home",
                               "/lib",
                               "/lib32",
                               "/lib64",
                               "/media",
                               "/mnt",
                               "/opt",
                               "/proc",
                               "/root",
                               "/run",
                               "/sbin",
                               "/srv",
                               "/sys",
                               "/tmp",
                               "/usr",
                               "/usr/bin",
                               "/usr/lib",
                               "/usr/local",
                               "/usr/local/bin",
                               "/usr/local/share",
                               "/usr/sbin",
                               "/usr/share",
                               "/usr/share/applications",
                               "/usr/share/fonts",
                               "/var",
                               "/var/lib",
                               "/var/tmp"})
        out << QString::fromLatin1(system);
    return out;
}

}  // namespace omfolders
