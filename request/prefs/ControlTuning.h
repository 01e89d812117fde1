#pragma once
// The uniform tuning that every window gets when its layout is restored:
// grid fonts and grid colours, and lookup and date boxes that list 16 rows,
// find as the user types and ignore the mouse wheel.
#include <QString>

class QAbstractItemView;
class QWidget;
struct TAppInfo;

// Tunes every lookup box, date box and grid of the window.
void TuneControls(QWidget *form, const TAppInfo &info);

// The colours of a grid view: for the style "Windows" its own (window colour
// and light 3-D colour on alternate rows, menu highlight with white text);
// for any other style the theme's.
void ApplyGridViewStyle(QAbstractItemView *view, const QString &appStyle);
