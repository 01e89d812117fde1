#pragma once
// The dialogs of printing, replaceable so that tests answer them without
// blocking: the print dialog, and the PDF file to print to when no printer
// is installed.
#include <QString>

class QPrinter;
class QWidget;

namespace omreport {

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // QPrintDialog on the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
    // A PDF file to write; `file` holds the proposed name. False when cancelled.
    virtual bool choosePdfFile(QWidget *parent, QString &file) = 0;
};

// The dialogs in use: Qt's unless a test installed others.
PrintDialogs &printDialogs();
// Installs dialogs (not owned); nullptr restores Qt's.
void setPrintDialogs(PrintDialogs *dialogs);

}  // namespace omreport
