/*
 * Changes one environment variable in the registry for one entry. ApplyEnvironmentEntry reads the
 * two letters, picks the root, key and view from the scope, the rights and the X64 setting, and
 * stops when that key does not exist. Then it deletes, writes or edits the value; the edit passes
 * the stored list through RemoveListItem and writes the result back only when the item was found.
 */
#include "uninstall/EnvironmentEntry.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

namespace {

const QLatin1Char kSemi(';');

void removeLeading(QString &s)
{
    if (!s.isEmpty() && s.startsWith(kSemi))
        s.remove(0, 1);
}

void removeTrailing(QString &s)
{
    if (!s.isEmpty() && s.endsWith(kSemi))
        s.chop(1);
}

}  // namespace

// The list is wrapped in semicolons so that only a whole item can match: for "A;B;C" without "b",
// ";A;B;C;" becomes ";A;C;" and then "A;C".
QString RemoveListItem(const QString &List, const QString &Item)
{
    QString current = List;
    if (!current.isEmpty() && !current.endsWith(kSemi))
        current.append(kSemi);
    if (!current.isEmpty() && !current.startsWith(kSemi))
        current.prepend(kSemi);
    const QString needle = kSemi + Item + kSemi;
    const int at = current.indexOf(needle, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    current.replace(at, needle.size(), kSemi);
    removeLeading(current);
    removeTrailing(current);
    if (!current.isEmpty()) {
        // Joins the first empty item left in the list: "A;;B;C" without "C" is "A;;B" here and
        // ends as "A;B".
        const int doubled = current.indexOf(QLatin1String(";;"));
        if (doubled >= 0)
            current.replace(doubled, 2, kSemi);
    }
    removeLeading(current);
    removeTrailing(current);
    // Null means not found, so a list that lost its only item must come back empty but not null;
    // the caller then writes the empty value.
    return current.isNull() ? QString(QLatin1String("")) : current;
}

void ApplyEnvironmentEntry(const QString &Entry)
{
    if (Entry.size() < 3)
        return;
    const QChar operation = Entry.at(0);
    const QChar scope = Entry.at(1);
    const bool system = scope == QLatin1Char('S') || (scope != QLatin1Char('U') && UninstallState().AdminRights);
    const omreg::Root root = system ? omreg::Root::LocalMachine : omreg::Root::CurrentUser;
    const QString key = system ? QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment")
                               : QStringLiteral("Environment");
    const omreg::View view = UninstallState().X64 ? omreg::View::Bits64 : omreg::View::Bits32;
    omreg::Store &reg = UninstallSystem().Registry();
    if (!reg.keyExists(root, view, key))
        return;
    if (operation == QLatin1Char('D')) {
        const QString name = Entry.mid(2);
        if (reg.valueExists(root, view, key, name))
            reg.deleteValue(root, view, key, name);
        return;
    }
    if (operation != QLatin1Char('W') && operation != QLatin1Char('U'))
        return;
    const auto [name, item] = SplitAtFirstSeparator(Entry.mid(2));
    if (operation == QLatin1Char('W')) {
        reg.writeValue(root, view, key, name, {omreg::ValueType::String, item});
        return;
    }
    const auto current = reg.readValue(root, view, key, name);
    if (!current)
        return;
    const QString rest = RemoveListItem(current->data, item);
    if (rest.isNull())
        return;
    // PATH may hold references such as %SystemRoot%, which are expanded only in a value of the
    // expandable type.
    const bool path = name.compare(QLatin1String("PATH"), Qt::CaseInsensitive) == 0;
    reg.writeValue(root, view, key, name, {path ? omreg::ValueType::ExpandString : omreg::ValueType::String, rest});
}
