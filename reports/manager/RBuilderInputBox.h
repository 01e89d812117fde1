#pragma once
// The report manager's input box, replaceable so that tests answer it
// without blocking.
#include <QString>

class QWidget;

class ReportInputBox {
public:
    virtual ~ReportInputBox() = default;
    // False when cancelled; `value` holds the proposed text and gets the answer.
    virtual bool ask(QWidget *parent, const QString &caption, const QString &prompt, QString &value) = 0;
};

// The input box in use: Qt's unless a test installed another.
ReportInputBox &reportInputBox();
// Installs an input box (not owned); nullptr restores Qt's.
void setReportInputBox(ReportInputBox *box);
