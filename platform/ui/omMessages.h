#pragma once
// Modal message boxes go through one replaceable service, so that programs
// show real boxes and tests answer them without blocking.
#include <QList>
#include <QString>

namespace omui {

enum class Icon { None, Information, Warning, Error, Question };

// Button ids keep the values of the classic message-box results, since
// settings files and callers compare against them.
enum class Button { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString caption;
    QString text;
    Icon icon = Icon::None;
    QList<Button> buttons{Button::Ok};
    Button defaultButton = Button::None;  // None: the first button
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Button show(const MessageRequest &request) = 0;
};

// The service in use: a Qt message box unless a test installed another.
MessageService &messages();
// Installs a service (not owned); nullptr restores the Qt boxes. Returns the
// service installed before (nullptr for the Qt boxes), so that a service put
// in front of another can give it its place back.
MessageService *setMessageService(MessageService *service);

// Shortcut for the common case.
Button showMessage(const QString &caption, const QString &text, Icon icon, QList<Button> buttons = {Button::Ok},
                   Button defaultButton = Button::None);

}  // namespace omui
