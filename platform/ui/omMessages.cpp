/*
 * Routes messages to the service in use and holds the fallback that logs them. The fallback and
 * the Qt boxes share defaultAnswer, so both agree on which button a plain confirmation means.
 */
#include "platform/ui/omMessages.h"

#include "platform/sys/omReplaceableService.h"

#include <QLoggingCategory>

#include <utility>

namespace omui {
namespace {

Q_LOGGING_CATEGORY(lcMessages, "om.ui")

// A program that installed no boxes: the message goes to the log.
class LoggedMessages final : public MessageService {
public:
    Button show(const MessageRequest &r) override
    {
        qCWarning(lcMessages).noquote() << r.caption + QStringLiteral(": ") + r.text;
        return defaultAnswer(r);
    }
};

omsys::ReplaceableService<MessageService, LoggedMessages> service;

}  // namespace

Button defaultAnswer(const MessageRequest &request)
{
    // An explicit default wins without being looked up in buttons: {Yes, No} gives Yes, but No
    // when the default is No.
    if (request.defaultButton != Button::None)
        return request.defaultButton;
    return request.buttons.isEmpty() ? Button::Ok : request.buttons.first();
}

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
    // The arrow cursor is off here; a caller that wants it passes its own request to
    // messages().show().
    return messages().show(MessageRequest{caption, text, icon, std::move(buttons), defaultButton, false});
}

}  // namespace omui
