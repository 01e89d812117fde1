/*
 * Supplies the printing dialogs through one replaceable pointer: an installed object answers if
 * there is one, otherwise the Qt dialogs do.
 */
#include "platform/report/omPrintDialogs.h"

#include <QFileDialog>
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

    bool choosePdfFile(QWidget *parent, QString &file) override
    {
        const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to PDF File"), file,
                                                            QStringLiteral("PDF Files (*.pdf)"));
        // On cancel the caller's proposed name is left as it was.
        if (chosen.isEmpty())
            return false;
        file = chosen;
        return true;
    }
};

// Whoever installs an object must keep it alive until it is replaced, as only the pointer is held.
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
