/*
 * Passes dialogs to the virtual restore and save with a throwaway or empty search panel text.
 */
#include "common/forms/WindowLayouts.h"

void WindowLayouts::restoreDialog(QWidget *dialog, const TAppInfo &info)
{
    QString noSearchPanels;
    restore(dialog, info, noSearchPanels);
}

void WindowLayouts::saveDialog(QWidget *dialog, const TAppInfo &info)
{
    save(dialog, info, QString());
}
