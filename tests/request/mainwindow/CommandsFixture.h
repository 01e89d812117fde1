#pragma once
// The main window started on the fixture database with one request of Ann's
// on the grid, and a recorder of the addresses handed to the desktop.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omUrlRecorder.h"

#include <functional>

namespace omtest {

class CommandsTest : public WindowTest {
public:
    // Ann's submitted request of today on Boiler 1.
    void addRequest();
    // Runs check on the modal window that the command opens, then closes
    // the window; false when no modal window came up.
    static bool whileModal(const std::function<void()> &command, const std::function<void(QWidget &)> &check = {});

    UrlRecorder urls;
};

}  // namespace omtest
