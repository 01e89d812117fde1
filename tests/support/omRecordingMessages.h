#pragma once
// Test double for the message service: records every box and answers from a
// queue (the default button when the queue is empty). Installs itself for its
// lifetime.
#include "platform/ui/omMessages.h"

#include <QList>

namespace omtest {

class RecordingMessages final : public omui::MessageService {
public:
    RecordingMessages() { omui::setMessageService(this); }
    ~RecordingMessages() override { omui::setMessageService(nullptr); }

    omui::Button show(const omui::MessageRequest &request) override
    {
        shown.append(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (request.defaultButton != omui::Button::None)
            return request.defaultButton;
        return request.buttons.isEmpty() ? omui::Button::Ok : request.buttons.first();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &r : shown)
            out << r.text;
        return out;
    }

    QList<omui::MessageRequest> shown;
    QList<omui::Button> answers;
};

}  // namespace omtest
