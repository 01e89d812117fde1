#pragma once
// Test double for the file dialogs: records what each dialog was asked with
// and answers with `answer` (empty: the user cancels). Installs itself for
// its lifetime.
#include "platform/ui/omFileDialogs.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace omtest {

class RecordingFileDialogs final : public omui::FileDialogService {
public:
    struct Asked {
        QPointer<QWidget> parent;
        omui::FileDialogRequest request;
    };

    RecordingFileDialogs() { omui::setFileDialogService(this); }
    ~RecordingFileDialogs() override { omui::setFileDialogService(nullptr); }
    QString choose(QWidget *parent, const omui::FileDialogRequest &request) override
    {
        asked.append({parent, request});
        return answer;
    }
    // Where each dialog started, in order.
    QStringList starts() const
    {
        QStringList s;
        for (const Asked &a : asked)
            s << a.request.start;
        return s;
    }

    QString answer;
    QList<Asked> asked;
};

}  // namespace omtest
