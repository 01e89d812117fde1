#pragma once
// The Qt message boxes of the windowed programs: each installs them as the
// message service at start, right after its application object.

namespace omui {

// From now on every message of the program is a modal Qt message box.
void installMessageBoxes();

}  // namespace omui
