/*
 * Works on Qt's stack of override cursors: each set pushes one and each restore pops one, so every
 * showWaitCursor needs its own restoreCursor.
 */
#include "platform/ui/omCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace omui {

CursorScope::CursorScope(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

CursorScope::~CursorScope()
{
    QGuiApplication::restoreOverrideCursor();
}

void showWaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void restoreCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace omui
