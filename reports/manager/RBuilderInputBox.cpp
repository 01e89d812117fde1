/*
 * Puts the report manager's text questions to the user in Qt's input dialog, reached through one
 * file-wide service whose box can be swapped; the caller's value changes only when the user
 * accepts, and a cancel leaves it alone.
 */
#include "reports/manager/RBuilderInputBox.h"

#include "platform/sys/omReplaceableService.h"

#include <QInputDialog>

namespace {

class QtInputBox final : public ReportInputBox {
public:
    bool ask(QWidget *parent, const QString &caption, const QString &prompt, QString &value) override
    {
        bool ok = false;
        const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = answer;
        return ok;
    }
};

omsys::ReplaceableService<ReportInputBox, QtInputBox> service;

}  // namespace

ReportInputBox &reportInputBox()
{
    return service.get();
}

void setReportInputBox(ReportInputBox *box)
{
    service.install(box);
}
