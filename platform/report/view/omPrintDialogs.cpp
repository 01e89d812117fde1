/*
 * Hands out the print dialog through a ReplaceableService, with the Qt dialog named as its default
 * type.
 */
#include "platform/report/view/omPrintDialogs.h"

#include "platform/sys/omReplaceableService.h"

#include <QPrintDialog>
#include <QPrinter>

namespace omreport {

namespace {

class QtPrintDialogs : public PrintDialogs {
public:
    bool choosePrinter(QPrinter &printer, QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        // Lets the user choose a file as the target; PrinterDevice::print() reads its name back
        // from the printer.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    }
};

omsys::ReplaceableService<PrintDialogs, QtPrintDialogs> service;

}  // namespace

PrintDialogs &printDialogs()
{
    return service.get();
}

void setPrintDialogs(PrintDialogs *dialogs)
{
    service.install(dialogs);
}

}  // namespace omreport
