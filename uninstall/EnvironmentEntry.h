#pragma once
// Entries of the section Environment: an operation letter ("D" delete,
// "W" write, "U" remove one item of a ";" list), a scope letter ("S" the
// system's, "U" the user's, else the system's with administrator rights),
// the variable's name and, for "W" and "U", "*?" and a value. The variables
// live in the registry: the system's under HKEY_LOCAL_MACHINE
// "SYSTEM\CurrentControlSet\Control\Session Manager\Environment", the user's
// under HKEY_CURRENT_USER "Environment".
#include <QString>

void ApplyEnvironmentEntry(const QString &Entry);

// The list without its first item equal to Item (ignoring case), joined by
// single ";"; a null string when Item is not in it.
QString RemoveListItem(const QString &List, const QString &Item);
