#pragma once
// A message service that answers from a file instead of showing boxes, for
// runs without a person in front of them (the tests' runs of the program).
// Each box takes the first line of the answers file ("Yes", "No", "Ok",
// "Cancel", "Abort", "Retry", "Ignore") and removes it from the file; with no
// line left it takes the box's default button. Each box is also appended to
// the event log, when one is named, as "box <icon>: <caption> | <text>" with
// line breaks shown as "\n".
#include "platform/ui/omMessages.h"

#include <QString>

class TAnsweringMessages final : public omui::MessageService {
public:
    TAnsweringMessages(const QString &answersFile, const QString &eventLog);
    omui::Button show(const omui::MessageRequest &request) override;

private:
    omui::Button nextAnswer(const omui::MessageRequest &request);
    QString answersFile_;
    QString eventLog_;
};
