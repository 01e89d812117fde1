/*
 * Deletes the registry value or key that one entry names. parseTarget splits the entry into view,
 * root and rest, and both delete functions return early when it gives nothing. Otherwise they
 * check that the target exists before deleting it, and call ProcessMessages at the end.
 */
#include "uninstall/RegistryEntries.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include <optional>

namespace {

struct Target {
    omreg::Root root;
    omreg::View view;
    QString rest;  // everything after the first "\"
};

std::optional<Target> parseTarget(const QString &entry)
{
    const int slash = entry.indexOf(QLatin1Char('\\'));
    if (slash < 0)
        return std::nullopt;
    // In "DHKEY_CURRENT_USER\Software\X" the backslash is at index 18, so the 17 characters from
    // index 1 name the root and "Software\X" is the rest.
    const auto root = omreg::rootFromName(entry.mid(1, slash - 1).toUpper());
    if (!root)
        return std::nullopt;
    return Target{*root, RegistryViewFor(entry.front()), entry.mid(slash + 1)};
}

}  // namespace

omreg::View RegistryViewFor(QChar letter)
{
    if (letter == QLatin1Char('6') || (letter == QLatin1Char('D') && UninstallState().X64))
        return omreg::View::Bits64;
    return omreg::View::Bits32;
}

void DeleteRegistryValueEntry(const QString &Entry)
{
    const auto t = parseTarget(Entry);
    if (!t)
        return;
    const auto [key, value] = SplitAtFirstSeparator(t->rest);
    omreg::Store &reg = UninstallSystem().Registry();
    if (reg.valueExists(t->root, t->view, key, value))
        reg.deleteValue(t->root, t->view, key, value);
    ProcessMessages();
}

void DeleteRegistryKeyEntry(const QString &Entry)
{
    const auto t = parseTarget(Entry);
    if (!t)
        return;
    const QString &key = t->rest;
    omreg::Store &reg = UninstallSystem().Registry();
    if (reg.keyExists(t->root, t->view, key))
        reg.deleteKeyTree(t->root, t->view, key);
    const QString backup = key + QStringLiteral("_copy");
    if (key.contains(QLatin1String("SOFTWARE\\Classes\\")) && key.endsWith(QLatin1String("file")) &&
        reg.keyExists(t->root, t->view, backup)) {
        // A key that survived the delete is not overwritten from the backup; the backup is removed
        // in both cases.
        if (!reg.keyExists(t->root, t->view, key))
            reg.copyKeyTree(t->root, t->view, backup, key);
        reg.deleteKeyTree(t->root, t->view, backup);
    }
    ProcessMessages();
}
