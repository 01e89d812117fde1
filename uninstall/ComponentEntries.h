#pragma once
// Entries of the sections Fonts, ActiveX, .NET-Assembly and TypeLibrary, and
// the desktop refreshes that go with them. Each one does nothing when its
// file or tool is missing and never reports an error.
#include <QString>

// Removes an installed font: a font file inside one of the font folders is
// deleted (the font cache is refreshed once after the section).
void RemoveFontEntry(const QString &Entry);
// Refreshes the font cache (fc-cache) when the tool is present.
void RefreshFontCache();
// Refreshes the desktop's application and file-type database when the tool
// is present.
void RefreshDesktopDatabase();

// Unregisters a component with "regsvr32 /s /u <file>" when the tool is present.
bool UnregisterActiveXEntry(const QString &Entry);
// Unregisters an assembly with the tool that General RegAsmExe names:
// "<tool> <file> /s /u".
bool UnregisterAssemblyEntry(const QString &Entry);
// Unregisters a type library with "regtlib -u <file>" when the tool is present.
void UnregisterTypeLibraryEntry(const QString &Entry);
