#pragma once
// Window and grid layouts remembered per requester in EmployeeDefs. Each
// window has a row named "Form" (its size and whether it is maximized) and a
// row per grid view named after the view (the view's layout text). Every
// lookup works on the requester's rows cached in DataModule1->sqlUserDefs.
//
// A grid view is a grid model (omdata::GridModel) of the window that no grid
// table view wraps, named by its object name, or a grid table view
// (omgrid::GridTableView), named by its own. A view whose tag is 99 (for a
// model: the property "Tag") is never tuned, restored or stored.
#include <QString>

class WindowLayouts;

class QObject;
class QWidget;
struct TAppInfo;

// The parsed window row.
struct TFormInfo {
    int Maximized = 0;  // 1: maximized
    int Left = 0;
    int Top = 0;
    int Height = 0;
    int Width = 0;
    QString SearchPanels;
};

// Reads "Maximized=", "Top=", "Left=", "Height=", "Width=" and
// "SearchPanels=" lines: a line counts for the first of those words it
// contains anywhere. Throws std::invalid_argument when a number is no
// integer.
void ParseFormInfo(const QString &text, TFormInfo &info);

// The window row's text for the window as it is now.
QString FormInfoText(const QWidget *form, const QString &searchPanels);

// Restores the window's stored size (not its position) or maximized state,
// its font and its grid layouts, and tunes its controls. Nothing when the
// requester's rows are not loaded; a failure ends it silently.
void RestoreFormLayout(QWidget *form, const TAppInfo &info, QString &searchPanels);

// Stores the window row and the layout of every grid view. Rows that did not
// change are not written; a grid row written in another program's format is
// left as it is. A failure ends it silently.
void SaveFormLayout(QWidget *form, const TAppInfo &info, const QString &searchPanels);

// Writes one row of the requester (formName, name), inserting it the first
// time; an unchanged definition writes nothing. Failures are swallowed.
void SaveUserDefinition(const QString &formName, const QString &name, const QString &definition);

// After "Reset Grid Layout requires closing this form.\r\nDo you want to
// proceed?" (when confirm) closes the window and removes the view's row, so
// that the view shows its designed layout next time. False when the rows
// are not loaded, the answer is not Yes, or the removal fails.
bool ResetGridLayout(QWidget *form, const QObject *view, bool confirm);

// These layouts as the windows of the report side keep theirs.
WindowLayouts &StoredWindowLayouts();
