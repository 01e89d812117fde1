#pragma once
// The screen cursor: the wait cursor during long work, and the arrow while a
// message box is up.
#include <Qt>

namespace omui {

// Shows the given cursor until the scope ends, then the previous one again.
class CursorScope {
public:
    explicit CursorScope(Qt::CursorShape shape);
    ~CursorScope();
    CursorScope(const CursorScope &) = delete;
    CursorScope &operator=(const CursorScope &) = delete;
};

// Switches the program to the wait cursor (kept until restoreCursor()).
void showWaitCursor();
void restoreCursor();

}  // namespace omui
