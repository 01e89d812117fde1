#pragma once
// Where a window keeps its size and the layouts of its grids between runs.
// The request client keeps them among the requester's stored definitions
// and hands that store to the report side's windows, which need not know
// where it is.
#include <QString>

class QObject;
class QWidget;
struct TAppInfo;

class WindowLayouts {
public:
    virtual ~WindowLayouts() = default;
    // The window's stored size (or maximized state), font and grid layouts.
    virtual void restore(QWidget *form, const TAppInfo &info, QString &searchPanels) = 0;
    // Stores the window as it is now and the layout of each grid.
    virtual void save(QWidget *form, const TAppInfo &info, const QString &searchPanels) = 0;
    // Forgets the view's stored layout after closing the window (asking
    // first when confirm); false when nothing was forgotten.
    virtual bool reset(QWidget *form, const QObject *view, bool confirm) = 0;

    // The same for a dialog, which has no search panels: its stored size is
    // restored when it is made and stored when it closes.
    void restoreDialog(QWidget *dialog, const TAppInfo &info);
    void saveDialog(QWidget *dialog, const TAppInfo &info);
};
