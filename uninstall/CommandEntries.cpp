#include "uninstall/CommandEntries.h"

#include "uninstall/ComponentEntries.h"
#include "uninstall/ProcessRoutines.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include "platform/ui/omMessages.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool startsWithCI(const QString &s, const char *prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool isKeyword(const TCommandEntry &e, const char *keyword)
{
    return e.Path.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool fieldIsYes(const QString &field)
{
    return field.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

// A condition "IF left=right" with an action "MSG(text)" or "HALT(text)";
// true when the entry is a condition (it then never runs as a program).
bool runCondition(const TCommandEntry &e)
{
    if (!(e.Path.size() > 5 && startsWithCI(e.Path, "IF ") && e.Path.contains(QLatin1Char('=')) &&
          e.Parameters.contains(QLatin1Char('('))))
        return false;
    const int eq = e.Path.indexOf(QLatin1Char('='));
    const QString left = ExpandPlaceholders(e.Path.mid(3, eq - 3));
    const QString right = ExpandPlaceholders(e.Path.mid(eq + 1));
    if (left != right || e.Parameters.size() <= 4 ||
        !(startsWithCI(e.Parameters, "MSG(") || startsWithCI(e.Parameters, "HALT(")))
        return true;
    QString text = e.Parameters.mid(e.Parameters.indexOf(QLatin1Char('(')) + 1);
    text.chop(1);
    text = ExpandPlaceholders(text);
    TUninstallState &st = UninstallState();
    if (e.Parameters.front().toUpper() == QLatin1Char('M')) {
        if (!st.Silent)
            omui::showMessage(QStringLiteral("Uninstall"), text, omui::Icon::Information);
    } else {
        if (!st.Silent && !text.isEmpty())
            omui::showMessage(QStringLiteral("Uninstall"), text, omui::Icon::Warning);
        st.HaltRequested = true;
    }
    return true;
}

// "IFMSG(question)" with a command line: runs it when the user says Yes. A
// silent run asks nothing and so runs nothing.
bool runQuestion(const TCommandEntry &e)
{
    if (!(e.Path.size() > 7 && startsWithCI(e.Path, "IFMSG(") && !e.Parameters.isEmpty()))
        return false;
    QString text = e.Path.mid(6);
    if (text.endsWith(QLatin1Char(')')))
        text.chop(1);
    if (!UninstallState().Silent &&
        omui::showMessage(UninstallState().Caption, ExpandPlaceholders(text), omui::Icon::Question,
                          {omui::Button::Yes, omui::Button::No}) == omui::Button::Yes)
        OpenCommandLine(e.Parameters, e.Whait);
    return true;
}

// Logs a keyword entry that names an action with nothing to do here.
bool skipKeyword(const TCommandEntry &e, const char *why)
{
    qCInfo(lcUninstall).noquote() << QStringLiteral("The entry \"%1\" is skipped: %2.").arg(e.Path, QLatin1String(why));
    return true;
}

// The system actions named by keywords; false when Path is none of them, so
// that it is treated as a program or document. A keyword is never handed to
// the desktop as a file: one whose action has nothing to do here is skipped
// and logged.
bool runKeyword(const TCommandEntry &e)
{
    if (isKeyword(e, "SetCurrentDir")) {
        if (e.Parameters.isEmpty())
            return skipKeyword(e, "it names no folder");
        if (!QDir::setCurrent(e.Parameters))
            qCWarning(lcUninstall).noquote()
                << QStringLiteral("The entry \"%1\" could not make \"%2\" the current folder.").arg(e.Path, e.Parameters);
        return true;
    }
    if (isKeyword(e, "WOW64OFF") || isKeyword(e, "WOW64ON"))
        return skipKeyword(e, "the file system here has no redirection to switch");
    if (isKeyword(e, "SHCNE_ASSOCCHANGED")) {
        RefreshDesktopDatabase();
        return true;
    }
    if (isKeyword(e, "WM_FONTCHANGE")) {
        RefreshFontCache();
        return true;
    }
    // The desktop picks up wallpaper and environment changes itself.
    if (isKeyword(e, "SPI_SETDESKWALLPAPER") || isKeyword(e, "WM_SETTINGCHANGE"))
        return skipKeyword(e, "the desktop here takes the change without a notice");
    return false;
}

}  // namespace

QString ExpandPlaceholders(const QString &Text)
{
    QString result = Text;
    if (Text.contains(QLatin1Char('<')) && Text.toUpper().contains(QLatin1String("<EXITCODE>")))
        result.replace(QLatin1String("<ExitCode>"), UninstallState().LastExitCode, Qt::CaseInsensitive);
    if (Text.contains(QLatin1String("%n")))
        result.replace(QLatin1String("%n"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    return result;
}

void ExecuteCommandEntry(const QString &Entry)
{
    TUninstallState &st = UninstallState();
    st.FieldList = SplitEntryFields(Entry);
    if (st.FieldList.size() != 5)
        return;
    TCommandEntry e{st.FieldList.at(0), st.FieldList.at(1), fieldIsYes(st.FieldList.at(3)),
                    fieldIsYes(st.FieldList.at(4))};
    st.HaltRequested = false;
    if (runCondition(e))
        return;
    if (e.Parameters.contains(QLatin1Char('<')))
        e.Parameters = ExpandPlaceholders(e.Parameters);
    if (runQuestion(e) || runKeyword(e))
        return;
    const QFileInfo file(e.Path);
    if (file.isFile() && file.isExecutable())
        RunProcess(e.Path, SplitParameters(e.Parameters), e.Whait, e.Runas);
    else
        ShellOpen(e.Path);
    ProcessMessages();
}

bool OpenCommandLine(const QString &CommandLine, bool Wait)
{
    QString file = CommandLine;
    QString arguments;
    const int at = CommandLine.indexOf(QLatin1String(" /"));
    if (at >= 0) {
        file = CommandLine.left(at).remove(QLatin1Char('"'));
        arguments = CommandLine.mid(at + 1);
    }
    const QFileInfo info(file);
    if (Wait && info.isFile())
        return RunProcess(file, SplitParameters(arguments), true, false);
    if (!file.contains(QLatin1String("://")) && info.exists())
        ShellOpen(file, SplitParameters(arguments), info.absolutePath());
    else
        ShellOpen(file);
    return false;
}
