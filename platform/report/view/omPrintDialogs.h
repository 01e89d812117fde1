#pragma once
// The print dialog, replaceable so that tests answer it without blocking.
// (The PDF file printed to when no printer is installed is asked through the
// file-dialog service.)
class QPrinter;
class QWidget;

namespace omreport {

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // QPrintDialog on the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
};

// The dialogs in use: Qt's unless a test installed others.
PrintDialogs &printDialogs();
// Installs dialogs (not owned); nullptr restores Qt's.
void setPrintDialogs(PrintDialogs *dialogs);

}  // namespace omreport
