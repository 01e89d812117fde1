#pragma once
// "Connection Information": the connection facts and the settings file (its
// credentials masked) for support, with a copy to the clipboard.
#include <QDialog>
#include <QPointer>

class QPlainTextEdit;
class QPushButton;

class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *owner = nullptr);

    // Rebuilds the text; an error reading the database's file catalogue
    // leaves the previous text and goes on to the caller.
    void btnRefreshClick();
    void btnCopyClick();
    void FormClose();

    QPlainTextEdit *memoInfo;
    QPushButton *btnCopy;
    QPushButton *btnRefresh;

protected:
    void showEvent(QShowEvent *event) override;  // FormShow: the refresh
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
};

// The window while it exists; closing it releases it.
extern QPointer<TfrmInfo> frmInfo;

// The "View Connection Info" command: creates the window when there is none
// (centred on the main window) and shows it modally.
void ShowConnectionInfo(QWidget *mainWindow);
