/*
 * Shows message requests as modal Qt boxes. installMessageBoxes puts one long-lived object in the
 * message service; each request then builds its own box, with the buttons mapped to Qt's on the
 * way in and the pressed one mapped back on the way out.
 */
#include "platform/ui/omMessageBoxes.h"

#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QApplication>
#include <QMessageBox>

#include <optional>

namespace omui {
namespace {

QMessageBox::StandardButton toQt(Button b)
{
    switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::None: break;
    }
    // NoButton is zero, so it adds nothing when combined into a button set.
    return QMessageBox::NoButton;
}

Button fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Button::Ok;
    case QMessageBox::Cancel: return Button::Cancel;
    case QMessageBox::Abort: return Button::Abort;
    case QMessageBox::Retry: return Button::Retry;
    case QMessageBox::Ignore: return Button::Ignore;
    case QMessageBox::Yes: return Button::Yes;
    case QMessageBox::No: return Button::No;
    // A result outside the buttons above is reported as None.
    default: return Button::None;
    }
}

class QtMessageBoxes final : public MessageService {
public:
    Button show(const MessageRequest &r) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        switch (r.icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        // A bit set: duplicates merge and the order of the list is lost. The order still counts in
        // defaultAnswer: {Yes, No} without a default button makes Yes the default.
        QMessageBox::StandardButtons buttons;
        for (Button b : r.buttons)
            buttons |= toQt(b);
        box.setStandardButtons(buttons);
        box.setDefaultButton(toQt(defaultAnswer(r)));
        // Optional, so that the scope exists only on request; it lasts until exec() has returned
        // and then brings the earlier cursor back.
        std::optional<CursorScope> arrow;
        if (r.arrowCursor)
            arrow.emplace(Qt::ArrowCursor);
        return fromQt(box.exec());
    }
};

}  // namespace

void installMessageBoxes()
{
    // Static because the message service keeps only the pointer and does not own the object.
    static QtMessageBoxes boxes;
    setMessageService(&boxes);
}

}  // namespace omui
