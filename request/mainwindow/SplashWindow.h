#pragma once
// The window shown while the request client starts: logo, version, copyright
// and the connecting notice.
#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <memory>

class QLabel;
namespace omui {
class MessageService;
}

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    // While it lives, every message box of the start-up shows with the
    // splash, which stays on top of every window, hidden; it comes back
    // once the box is answered.
    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;

    // The logo at its full size; the window shows it scaled into its top
    // 95 pixels.
    static QPixmap LogoPicture();

    QLabel *lAppVersion;
    QLabel *lAppCopyright;
    QLabel *ConnectionStatus;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<omui::MessageService> FMessages;
};

extern QPointer<TfrmSplash> frmSplash;
