#pragma once
// How the report windows remember their size and grid layouts for the
// requester: the request client hands in its stored-layout routines; without
// them a window simply opens at its designed size.
#include <functional>

class QWidget;

struct WindowLayoutHooks {
    std::function<void(QWidget &window)> restore;   // when the window is created
    std::function<void(QWidget &window)> save;      // when it closes
};
