/*
 * Removes fonts and unregisters components, assemblies and type libraries, each by the path in one
 * section entry. Nothing acts on an entry unless it is an existing file. Both functions that
 * return bool go through RunProcess and so change LastExitCode; their result tells that the tool
 * was started, not that it succeeded.
 */
#include "uninstall/ComponentEntries.h"

#include "uninstall/ProcessRoutines.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include "platform/process/omProcessRun.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The file must already be a resolved path, since only the folder is resolved here. The added
// slash keeps /fonts from matching /fonts2/a.ttf. A missing folder resolves to an empty text and
// is refused, because a bare slash would match every absolute path.
bool insideFolder(const QString &file, const QString &folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return !real.isEmpty() && file.startsWith(real + QLatin1Char('/'));
}

// Runs a helper program found among the tools and waits for it; the exit
// code of the command entries stays as it was.
void runTool(const QString &name, const QStringList &args)
{
    const QString tool = UninstallSystem().Tools.find(name);
    if (!tool.isEmpty())
        omproc::runProgram(tool, args, QString(), true);
}

}  // namespace

void RemoveFontEntry(const QString &Entry)
{
    const QFileInfo info(Entry);
    if (info.isFile()) {
        // A link is judged and deleted by its target, so one that leads out of the font folders
        // removes nothing.
        const QString real = info.canonicalFilePath();
        for (const QString &folder : UninstallSystem().Folders.fontFolders) {
            if (insideFolder(real, folder)) {
                QFile::remove(real);
                break;
            }
        }
    }
    ProcessMessages();
}

void RefreshFontCache()
{
    runTool(QStringLiteral("fc-cache"), {QStringLiteral("-f")});
}

void RefreshDesktopDatabase()
{
    runTool(QStringLiteral("update-desktop-database"), {UninstallSystem().Folders.userMenu});
}

bool UnregisterActiveXEntry(const QString &Entry)
{
    const QString tool = UninstallSystem().Tools.find(QStringLiteral("regsvr32"));
    const bool done = QFileInfo(Entry).isFile() && !tool.isEmpty() &&
                      RunProcess(tool, {QStringLiteral("/s"), QStringLiteral("/u"), Entry}, true, false);
    ProcessMessages();
    return done;
}

bool UnregisterAssemblyEntry(const QString &Entry)
{
    const QString tool = Settings().readString(QStringLiteral("General"), QStringLiteral("RegAsmExe"), QString());
    const bool done = QFileInfo(Entry).isFile() && QFileInfo(tool).isFile() &&
                      RunProcess(tool, {Entry, QStringLiteral("/s"), QStringLiteral("/u")}, true, false);
    ProcessMessages();
    return done;
}

void UnregisterTypeLibraryEntry(const QString &Entry)
{
    if (QFileInfo(Entry).isFile())
        runTool(QStringLiteral("regtlib"), {QStringLiteral("-u"), Entry});
}
