#pragma once
// Fonts named in the user's preferences (forms, grids). Their sizes count
// from 8 points, the preferences' standard size of window text, and scale to
// the desktop's standard size, so the default preferences look like the rest
// of the desktop and each step up or down changes the size by the same
// ratio.
#include <QFont>
#include <QString>

// The preferred font: plain, of the family (the desktop's when empty) and
// the size (the desktop's standard size when 0 or less).
QFont PreferenceFont(const QString &family, int size);
