#pragma once
// The report designer's size and position, kept between runs in the user's
// registry file under the key "RBuilder". Until it has been kept once, the
// designer opens 600 x 400, centred on the window it is opened from.
#include <QString>

class QWidget;

namespace designerplacement {

// The user's registry file the placement is kept in.
QString registryFile();

// Gives the designer its kept size and position; without a usable one (none
// kept, or off every screen), the first-run placement centred on opener (on
// the screen when there is none).
void restore(QWidget &designer, const QWidget *opener);

// Keeps the designer's size and position (those of its normal state when it
// is maximized). A registry that cannot be written is logged and left alone.
void store(const QWidget &designer);

}  // namespace designerplacement
