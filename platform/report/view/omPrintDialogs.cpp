#include "platform/report/view/omPrintDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace omreport {

namespace {

class QtPrintDialogs : public PrintDialogs {
public:
    bool choosePrinter(QPrinter &printer, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    }
};

PrintDialogs *g_installed = nullptr;

}  // namespace

PrintDialogs &printDialogs()
{
    static QtPrintDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void setPrintDialogs(PrintDialogs *dialogs)
{
    g_installed = dialogs;
}

}  // namespace omreport
