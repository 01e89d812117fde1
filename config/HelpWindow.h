#pragma once
// The configuration utility's help window: one at a time, shown beside the
// main window without blocking it.
#include <QDialog>
#include <QPointer>

class QTextBrowser;
class QPushButton;

class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *parent = nullptr);

    QTextBrowser *rchEdtHelp = nullptr;
    QPushButton *btnClose = nullptr;

    void btnCloseClick();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormClose();
};

// The open help window; empty while none is open.
extern QPointer<TfrmHelp> frmHelp;
