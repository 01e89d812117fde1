#pragma once
// Entries of the sections RegistryValues ("<view><root>\<key>*?<value>") and
// RegistryKeys ("<view><root>\<key>"). The view letter: "D" the 64-bit view
// when General x64 is set, else the program's own 32-bit view; "3" 32-bit;
// "6" 64-bit; anything else the program's own. The root is one of the four
// full root names in any case; any other root makes the entry do nothing.
#include "platform/registry/omRegistryStore.h"

#include <QString>

// The view a view letter selects.
omreg::View RegistryViewFor(QChar letter);

void DeleteRegistryValueEntry(const QString &Entry);
// Deletes the key with its subkeys (never a whole root), then puts back a
// file-type key saved as "<key>_copy" under SOFTWARE\Classes.
void DeleteRegistryKeyEntry(const QString &Entry);
