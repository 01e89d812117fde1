#pragma once
// "SMTP Email Test Program": tries mail settings by sending a test message
// and shows the server conversation. The main window's "Email Test" command
// opens it filled from the Defaults row (ShowSMTPTest).
#include <QDialog>
#include <QPointer>

#include <functional>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class RadioGroup;

namespace omdata {
class Query;
}

class TfrmSMTPTest : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSMTPTest(QWidget *owner = nullptr);

    void FormCreate();
    void FormClose();
    void btnSendNewMethodClick();
    void btnCloseClick();
    void cxButton2Click();
    void cxButtonEdit1PropertiesButtonClick();
    void ShowPasswordDialogActionExecute();

    // Fills the boxes from the mail columns of the Defaults row. The stored
    // password stays masked for good: the show-password action works only
    // once the user has replaced it by a password of their own (emptied the
    // box, or typed over all of it).
    void FillFromDefaults(omdata::Query &defaults);

    // The main window's help command, called with "EmailTest".
    std::function<void(const QString &topic)> RunHelp;

    RadioGroup *rgBodyType;
    RadioGroup *rgPriority;
    RadioGroup *rgProtocol;
    RadioGroup *rgAuthType;
    QLineEdit *eSMTPServer;
    QSpinBox *spnServerPort;
    QLineEdit *eSenderAccount;
    QLineEdit *eSenderPassword;
    QAction *ShowPasswordDialogAction;
    QLineEdit *eMailFrom;
    QLineEdit *eMailTo;
    QLineEdit *eCarbonCopy;
    QLineEdit *eMailSubject;
    QLineEdit *eAttachment;
    QPlainTextEdit *mMessage;
    QPlainTextEdit *Results;
    QPushButton *btnSendNewMethod;
    QPushButton *btnHelp;
    QPushButton *btnClose;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Escape closes (and releases) the window too

private:
    void createChoices();
    void createServerFields();
    void createPasswordBox();
    void createMessageFields();
    void createButtons();
    void buildLayout();
    bool ValidateAddresses();
    void send();
    void setPasswordShown(bool shown);

    bool FStoredPassword = false;         // the box holds the password of the settings
    bool FWholePasswordSelected = false;  // all of the box's text is selected
};

// The open test window; cleared when it closes.
extern QPointer<TfrmSMTPTest> frmSMTPTest;

// The "Email Test" command: creates the window when there is none, fills it
// from the Defaults row (ignoring any error) and shows it without making it
// modal.
TfrmSMTPTest *ShowSMTPTest(QWidget *owner, omdata::Query &defaults,
                           const std::function<void(const QString &)> &runHelp = {});
