#pragma once
// "Send Email": the report mail dialog. The report manager fills it with the
// server settings of the Defaults row, the report's recipients, a subject, a
// body and the exported report as attachment; the requester may change all
// of them and sends the mail through TKRNSendEmail.
#include "common/SendMail/SendEmailConstants.h"
#include "common/forms/AppInfo.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QCheckBox;
class WindowLayouts;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace omui {
class FileDialog;
}

class TfrmEmail : public QDialog {
    Q_OBJECT
public:
    // Frees itself when closed; its size is remembered among the
    // requester's window layouts (those of `info`).
    // The dialog keeps its size through layouts, when given.
    explicit TfrmEmail(const TAppInfo &info = TAppInfo(), QWidget *owner = nullptr, WindowLayouts *layouts = nullptr);

    QString ServerAddr() const { return FServerAddr; }
    void SetServerAddr(const QString &value) { FServerAddr = value; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString &value) { FUserName = value; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString &value) { FPassword = value; }
    QString Sender() const { return FSender; }
    void SetSender(const QString &value) { FSender = value; }
    TMailProtocolEnum Protocol() const { return FProtocol; }
    void SetProtocol(TMailProtocolEnum value) { FProtocol = value; }
    int ServerPort() const { return FServerPort; }
    void SetServerPort(int value) { FServerPort = value; }
    TMailBodyTypeEnum BodyType() const { return FBodyType; }
    void SetBodyType(TMailBodyTypeEnum value) { FBodyType = value; }
    void SetAuthType(std::int8_t value) { FAuthType = value; }
    std::int8_t AuthType() const { return FAuthType; }
    void SetPriority(std::uint8_t value) { FPriority = value; }
    std::uint8_t Priority() const { return FPriority; }

    void FormCreate();
    void FormShow();
    void FormClose();
    void btnInsertAttachmentClick();
    void btnDeleteAttachmentClick();
    void btnCloseClick();
    void btnHelpClick();
    void btnEmailClick();

    // True when a server is set and To or Cc holds an address; otherwise
    // says what is missing.
    bool ValidateSettings();
    // Builds the mail from the dialog and sends it; true when the server
    // took it, otherwise the failure was shown.
    bool SendMailNew(bool vDisconnect);

    // The main window's help command, called with "EmailSettings".
    std::function<void(const QString &topic)> RunHelp;

    QPlainTextEdit *editTo;
    QPlainTextEdit *editCopy;
    QLineEdit *editSubject;
    QLineEdit *editSender;
    QTextEdit *editBody;
    QListWidget *editAttachments;
    QToolButton *btnInsertAttachment;
    QToolButton *btnDeleteAttachment;
    omui::FileDialog *OpenDiaLog1;
    QPushButton *btnEmail;
    QCheckBox *cbClose;
    QPushButton *btnClose;
    QPushButton *btnHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Escape closes (and frees) the dialog too

private:
    TAppInfo FAppInfo;
    WindowLayouts *FLayouts;
    QString FServerAddr;
    QString FUserName;
    QString FPassword;
    QString FSender;
    TMailProtocolEnum FProtocol = ProtocolSMTP;
    std::int8_t FAuthType = -1;
    int FServerPort = 0;
    std::uint8_t FPriority = 3;
    TMailBodyTypeEnum FBodyType = EmailBodyTypeHTML;
};

// The open mail dialog; cleared when it closes.
extern QPointer<TfrmEmail> frmEmail;

// Lines as one comma-separated text: an entry holding a blank, a comma or a
// double quote is enclosed in double quotes (its quotes doubled).
QString CommaText(const QStringList &lines);
