#pragma once
// Modal message boxes go through one replaceable service, so that programs
// show real boxes and tests answer them without blocking. The seam itself
// needs no widgets: the windowed programs install the Qt boxes
// (omMessageBoxes.h) at start, and a program without them (a command-line
// tool) logs its messages instead.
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
    bool arrowCursor = false;             // the arrow, over any wait cursor, while the box is up
};

// The button a box answers with when the user just confirms it: the default
// button, else the first one (Ok when there are none).
Button defaultAnswer(const MessageRequest &request);

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Button show(const MessageRequest &request) = 0;
};

// The service in use: the one installed (the Qt boxes of a windowed program,
// a test's double); without one, each message is logged (om.ui) and gets its
// default answer, so that nothing waits on a box no one can see.
MessageService &messages();
// Installs a service (not owned); nullptr restores the logging default.
// Returns the service installed before (nullptr for the default), so that a
// service put in front of another can give it its place back.
MessageService *setMessageService(MessageService *service);

// Shortcut for the common case.
Button showMessage(const QString &caption, const QString &text, Icon icon, QList<Button> buttons = {Button::Ok},
                   Button defaultButton = Button::None);

}  // namespace omui
