#pragma once
// The window shown while the request client starts: logo, version, copyright
// and the connecting notice.
#include <QDialog>
#include <QPixmap>
#include <QPointer>

class QLabel;

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    // The logo at its full size; the window shows it scaled into its top
    // 95 pixels.
    static QPixmap LogoPicture();

    QLabel *lAppVersion;
    QLabel *lAppCopyright;
    QLabel *ConnectionStatus;

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern QPointer<TfrmSplash> frmSplash;
