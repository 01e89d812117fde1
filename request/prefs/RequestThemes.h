#pragma once
// The program's themes: a Qt style and palette under each theme name the
// users have stored ("Windows" is the plain system look). The program's own
// theme "KRN_Yellow_On_Black" is among them.
#include <QString>
#include <QStringList>

// The theme names offered in "Choose Theme", in display order.
QStringList AvailableThemes();

// Applies a theme to the whole application. False, with the plain system
// look applied, for a name that is no theme here. The application style's
// own wrapper (hint timing) is kept.
bool ApplyTheme(const QString &name);

// The plain system look.
void ApplyStandardLook();
