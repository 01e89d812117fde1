#include "platform/ui/omMessages.h"

#include "platform/sys/omReplaceableService.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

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
    default: return Button::None;
    }
}

class QtMessageService final : public MessageService {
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
        QMessageBox::StandardButtons buttons;
        for (Button b : r.buttons)
            buttons |= toQt(b);
        box.setStandardButtons(buttons);
        const Button def =
            r.defaultButton == Button::None && !r.buttons.isEmpty() ? r.buttons.first() : r.defaultButton;
        if (def != Button::None)
            box.setDefaultButton(toQt(def));
        return fromQt(box.exec());
    }
};

omsys::ReplaceableService<MessageService, QtMessageService> service;

}  // namespace

MessageService &messages()
{
    return service.get();
}

MessageService *setMessageService(MessageService *boxes)
{
    return service.install(boxes);
}

Button showMessage(const QString &caption, const QString &text, Icon icon, QList<Button> buttons, Button defaultButton)
{
    return messages().show(MessageRequest{caption, text, icon, std::move(buttons), defaultButton});
}

}  // namespace omui
