#include "reports/manager/RBuilderInputBox.h"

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

QtInputBox qtBox;
ReportInputBox *installed = nullptr;

}  // namespace

ReportInputBox &reportInputBox()
{
    return installed ? *installed : qtBox;
}

void setReportInputBox(ReportInputBox *box)
{
    installed = box;
}
