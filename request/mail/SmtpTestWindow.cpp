/*
 * Puts up a non-modal window that sends one test mail with the settings typed into it and then
 * shows the conversation with the server. ShowSMTPTest finds or creates the window,
 * FillFromDefaults copies the stored mail settings into its boxes, and a click on Send Mail goes
 * through ValidateAddresses to send(), which hands the boxes to a TKRNSendEmail. The typed
 * settings are not written back; closing the window stores its layout. Two flags about the
 * password box decide whether its text may be shown, so code that changes that box has to keep
 * them right.
 */
#include "request/mail/SmtpTestWindow.h"

#include "request/mail/MailConversation.h"
#include "request/mail/RadioGroup.h"
#include "request/prefs/StoredLayouts.h"

#include "common/SendMail/MailFailure.h"
#include "common/SendMail/SendEmail.h"
#include "common/forms/AppInfo.h"
#include "common/forms/WindowLayouts.h"
#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"
#include "common/omValueCrypt.h"

#include "platform/data/omQuery.h"
#include "platform/ui/omFileDialogs.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omNamed.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

Q_LOGGING_CATEGORY(lcSmtpTest, "om.request.mail")

QPointer<TfrmSMTPTest> frmSMTPTest;

using omui::named;

namespace {

const QString kCaption = QStringLiteral("SMTP Email Test Program");
// The long hints of this window stay up six times as long as others (3 s).
constexpr int kLongHintMs = 6 * 3000;

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), name);
}

// Turns the row of the priority choice into the number the mail takes: Low (row 0) gives 4, High
// (row 2) gives 1, and Normal or an unexpected row gives 3. FillFromDefaults holds the reverse
// mapping, so the two must change together.
std::uint8_t priorityOfItem(int index)
{
    switch (index) {
    case 0: return 4;
    case 2: return 1;
    default: return 3;
    }
}

}  // namespace

// The create steps set the member pointers that buildLayout puts into the layouts, so they come
// first. FormCreate runs last: it restores the stored layout over the default size of 900 by 620,
// and it searches the child widgets for hints, which must exist by then. Closing deletes the
// window, and that clears the QPointer frmSMTPTest.
TfrmSMTPTest::TfrmSMTPTest(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSMTPTest"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    createChoices();
    createServerFields();
    createPasswordBox();
    createMessageFields();
    createButtons();
    buildLayout();
    resize(900, 620);

    FormCreate();
}

// The body type, priority, protocol and authorization choices.
void TfrmSMTPTest::createChoices()
{
    // send() casts the chosen row to TMailBodyTypeEnum, and FillFromDefaults picks row 0 or 1 by
    // number, so the two labels must stay in this order.
    rgBodyType = named(
        new RadioGroup(QStringLiteral(" Body Type "), {QStringLiteral("Plain Text"), QStringLiteral("HTML")}, 1, this),
        "rgBodyType");
    rgBodyType->setItemIndex(1);
    rgBodyType->setToolTip(QStringLiteral("Both now support UNICODE."));
    rgPriority =
        named(new RadioGroup(QStringLiteral(" Priority "),
                             {QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")}, 1, this),
              "rgPriority");
    rgPriority->setItemIndex(1);
    rgPriority->setToolTip(QStringLiteral("Not all Email server types support Low Priority."));
    // The row number itself is the protocol: send() casts it to TMailProtocolEnum and
    // FillFromDefaults sets it from the stored number. Moving a label would change what existing
    // settings mean.
    rgProtocol = named(new RadioGroup(QStringLiteral(" Sender Protocol "),
                                      {QStringLiteral("SMTP - Default"), QStringLiteral("EWS - Exchange 2007-2013"),
                                       QStringLiteral("WebDAV - Exchange 2000-2003"), QStringLiteral("Gmail - Gmail ")},
                                      2, this),
                       "rgProtocol");
    rgProtocol->setItemIndex(0);
    rgProtocol->setToolTip(
        QStringLiteral("Use SMTP first, even when using a Gmail server.\r\nSMTP enables the application to "
                       "send email to SMTP email server. \r\nSSL , User Authentication and TLS will be used "
                       "if available on the server."));
    // The row is one higher than the authorization number. Auto is row 0 and goes to the mail as
    // -1, Login as 0, and Xoauth2-Gmail, row 6, as 5.
    rgAuthType = named(new RadioGroup(QStringLiteral(" Authorization Type "),
                                      {QStringLiteral("Auto - Default"), QStringLiteral("Login"),
                                       QStringLiteral("Ntlm"), QStringLiteral("CramMd"), QStringLiteral("Plain"),
                                       QStringLiteral("AuthMsn"), QStringLiteral("Xoauth2-Gmail")},
                                      4, this),
                       "rgAuthType");
    rgAuthType->setItemIndex(0);
    rgAuthType->setToolTip(
        QStringLiteral("Try \"Auto - Default\" first: it uses the best kind the server offers.\r\n"
                       "Gmail accounts need an application password (or Xoauth2 with an access token)."));
}

void TfrmSMTPTest::createServerFields()
{
    eSMTPServer = lineEdit(this, "eSMTPServer");
    spnServerPort = named(new QSpinBox(this), "spnServerPort");
    // A QSpinBox goes up to 99 unless told otherwise, so without this range a stored port of 587
    // would be cut down to 99.
    spnServerPort->setRange(0, 65535);
    spnServerPort->setToolTip(
        QStringLiteral("Port 587 should be used for normal submissions (mail client to mail server).\r\n"
                       "Port 25 should only be used for relaying (mail server to mail server "
                       "communications).\r\nPort 465 should no longer be used. "));
    eSenderAccount = lineEdit(this, "eSenderAccount");
}

// The password box, with the action that shows or hides the password.
void TfrmSMTPTest::createPasswordBox()
{
    eSenderPassword = lineEdit(this, "eSenderPassword");
    eSenderPassword->setEchoMode(QLineEdit::Password);
    ShowPasswordDialogAction = named(
        new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Show Password"), this),
        "ShowPasswordDialogAction");
    ShowPasswordDialogAction->setToolTip(QStringLiteral("Show Password"));
    eSenderPassword->addAction(ShowPasswordDialogAction, QLineEdit::TrailingPosition);
    eSenderPassword->setToolTip(QStringLiteral("Show Password"));
    connect(ShowPasswordDialogAction, &QAction::triggered, this, &TfrmSMTPTest::ShowPasswordDialogActionExecute);
    // The stored password is gone once the box is emptied, or once the
    // whole of it was selected when the user typed over it.
    connect(eSenderPassword, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            FStoredPassword = false;
    });
    // textEdited is raised by the user's typing but not by setText, so filling the box from the
    // settings does not pass through here. Typing into the middle of the stored password keeps the
    // flag, as part of that password is still there.
    connect(eSenderPassword, &QLineEdit::textEdited, this, [this] {
        if (FWholePasswordSelected)
            FStoredPassword = false;
    });
    // The selection has to be remembered as it changes, because the typed text has already
    // replaced it when textEdited arrives. With nothing selected selectionStart() is -1, so an
    // empty box does not count as wholly selected.
    connect(eSenderPassword, &QLineEdit::selectionChanged, this, [this] {
        FWholePasswordSelected = eSenderPassword->selectionStart() == 0 &&
                                 eSenderPassword->selectionLength() == eSenderPassword->text().size();
    });
}

// Sender, recipients, subject, attachment, message and the server's answers.
void TfrmSMTPTest::createMessageFields()
{
    eMailFrom = lineEdit(this, "eMailFrom");
    eMailTo = lineEdit(this, "eMailTo");
    eCarbonCopy = lineEdit(this, "eCarbonCopy");
    eMailSubject = lineEdit(this, "eMailSubject");
    eMailSubject->setText(QStringLiteral("Email Test"));
    eAttachment = lineEdit(this, "eAttachment");
    eAttachment->setText(QStringLiteral("eAttachment"));
    QAction *browse =
        eAttachment->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    connect(browse, &QAction::triggered, this, &TfrmSMTPTest::cxButtonEdit1PropertiesButtonClick);

    mMessage = named(new QPlainTextEdit(this), "mMessage");
    mMessage->setPlainText(QStringLiteral("English - This is a test message from the SMTP Email Test \n"
                                          "Program.\n"
                                          "Spanish - Este es un mensaje de prueba.\n"
                                          "Chinese - \u9019\u662f\u4e00\u689d\u6e2c\u8a66\u6d88\u606f\n"
                                          "German - Dies ist eine Testnachricht.\n"));
    Results = named(new QPlainTextEdit(this), "Results");
    Results->setReadOnly(true);
    // Without wrapping, each line of the server conversation stays on one row and long ones scroll
    // sideways.
    Results->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TfrmSMTPTest::createButtons()
{
    btnSendNewMethod = named(new QPushButton(QStringLiteral("Send Mail"), this), "btnSendNewMethod");
    btnHelp = named(new QPushButton(QStringLiteral("Help"), this), "btnHelp");
    btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    connect(btnSendNewMethod, &QPushButton::clicked, this, &TfrmSMTPTest::btnSendNewMethodClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmSMTPTest::cxButton2Click);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSMTPTest::btnCloseClick);
}

// The fields beside the choices, the buttons below.
void TfrmSMTPTest::buildLayout()
{
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("SMTP Server"), eSMTPServer);
    fields->addRow(QStringLiteral("Server Port"), spnServerPort);
    fields->addRow(QStringLiteral("Email Account"), eSenderAccount);
    fields->addRow(QStringLiteral("Email Password"), eSenderPassword);
    fields->addRow(QStringLiteral("Mail From"), eMailFrom);
    fields->addRow(QStringLiteral("Mail To"), eMailTo);
    fields->addRow(QStringLiteral("Mail CC"), eCarbonCopy);
    fields->addRow(QStringLiteral("Subject"), eMailSubject);
    fields->addRow(QStringLiteral("Attachment"), eAttachment);
    fields->addRow(QStringLiteral("Message"), mMessage);
    fields->addRow(QStringLiteral("Email Server Dialog"), Results);

    auto *choices = new QGridLayout;
    choices->addWidget(rgBodyType, 0, 0);
    choices->addWidget(rgPriority, 0, 1);
    // Protocol and authorization each take one row and span both columns, below the body type and
    // priority that share the first row.
    choices->addWidget(rgProtocol, 1, 0, 1, 2);
    choices->addWidget(rgAuthType, 2, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSendNewMethod);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnClose);

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 3);
    top->addLayout(choices, 2);
    // Only this outer layout is given the window. The inner ones are created without a parent and
    // are taken over by addLayout.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

void TfrmSMTPTest::FormCreate()
{
    // This comes after the constructor's resize, so a stored layout wins over the default size.
    StoredWindowLayouts().restoreDialog(this, AppInfo);
    // The duration is a property of its own beside the hint text, so the password box keeps it
    // when setPasswordShown changes its hint.
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(kLongHintMs);
}

void TfrmSMTPTest::FormClose()
{
    StoredWindowLayouts().saveDialog(this, AppInfo);
}

// The layout is stored before the base class handles the event, while the window is still as the
// user left it.
void TfrmSMTPTest::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// QDialog::reject hides the window without raising a close event, so close() follows to run
// closeEvent and store the layout. Closing by the frame comes through here too, because QDialog's
// own closeEvent calls reject(); the inner close() then returns at once, as a close is already
// under way.
void TfrmSMTPTest::reject()
{
    QDialog::reject();
    close();
}

void TfrmSMTPTest::btnCloseClick()
{
    close();
}

void TfrmSMTPTest::cxButton2Click()
{
    // An empty std::function throws when called, so without a help command the button does
    // nothing.
    if (RunHelp)
        RunHelp(QStringLiteral("EmailTest"));
}

void TfrmSMTPTest::cxButtonEdit1PropertiesButtonClick()
{
    const QString file = omui::chooseFile(this, {});
    // An empty result leaves the earlier path in the box.
    if (!file.isEmpty())
        eAttachment->setText(file);
}

// Returns true when there is at least one recipient, in either box, and a server name; blanks
// alone count as empty. The old conversation is cleared first, so that it cannot be taken for the
// answer to the new attempt. On failure the focus goes to the box to fill in.
bool TfrmSMTPTest::ValidateAddresses()
{
    Results->clear();
    if (eMailTo->text().trimmed().isEmpty() && eCarbonCopy->text().trimmed().isEmpty()) {
        omui::showMessage(
            kCaption,
            QStringLiteral(
                "Please input To or Cc email addresses, please use comma(,) to separate multiple addresses!"),
            omui::Icon::Warning);
        eMailTo->setFocus();
        return false;
    }
    if (eSMTPServer->text().trimmed().isEmpty()) {
        omui::showMessage(kCaption, QStringLiteral("Plese input SMTP Server!"), omui::Icon::Warning);
        eSMTPServer->setFocus();
        return false;
    }
    return true;
}

// send() turns the button off and an exception skips the line that turns it on again, so the
// handler does that here before showing the message. A mail that merely fails to go out is
// reported inside send() instead.
void TfrmSMTPTest::btnSendNewMethodClick()
{
    if (!ValidateAddresses())
        return;
    try {
        send();
    } catch (const std::exception &e) {
        btnSendNewMethod->setEnabled(true);
        StopMsg(QString::fromUtf8(e.what()));
    }
}

// Copies the boxes into a mail object, sends it and shows the logged conversation. The body type
// must be set before the body is built, since it decides the line ends, and the log file name must
// be set before SendTheMail.
void TfrmSMTPTest::send()
{
    TKRNSendEmail mail;
    // The button stays off until the attempt is over, so a second click cannot start another send
    // during this one.
    btnSendNewMethod->setEnabled(false);
    mail.SetFromAddr(eMailFrom->text().trimmed());
    mail.AddRecipients(eMailTo->text().trimmed(), RecipientNormal);
    mail.AddRecipients(eCarbonCopy->text().trimmed(), RecipientCC);
    mail.SetSubject(eMailSubject->text());
    mail.SetServerAddr(eSMTPServer->text().trimmed());
    mail.SetProtocol(TMailProtocolEnum(rgProtocol->itemIndex()));
    // Row 0 (Auto) becomes -1 and row 1 (Login) becomes 0; FillFromDefaults adds the one back.
    mail.SetAuthType(std::int8_t(rgAuthType->itemIndex() - 1));
    mail.SetUserName(eSenderAccount->text().trimmed());
    mail.SetPassword(eSenderPassword->text().trimmed());
    mail.SetBodyType(TMailBodyTypeEnum(rgBodyType->itemIndex()));

    const QString end = mail.BodyType() == EmailBodyTypeHTML ? QStringLiteral("<br>") : QStringLiteral("\r\n");
    QString body;
    // A line end follows the last piece as well. In HTML the text "A", "B" with a closing newline
    // splits into "A", "B" and an empty piece, and becomes "A<br>B<br><br>".
    for (const QString &line : mMessage->toPlainText().split(QLatin1Char('\n')))
        body += line + end;
    mail.SetBodyText(body);
    mail.SetPriority(priorityOfItem(rgPriority->itemIndex()));
    if (QFileInfo::exists(eAttachment->text().trimmed()))
        mail.AddAttachment(eAttachment->text());
    mail.SetConnectType(ConnectTryTLS);
    mail.SetServerPort(spnServerPort->value());

    const MailConversationLog log;
    mail.SetLogFileName(log.fileName());
    // A failure does not leave the method: the button is turned on again and the conversation is
    // shown below, where the server's answer can explain what went wrong.
    if (!mail.SendTheMail())
        StopMsg(MailFailureText(QStringLiteral("The test mail"), mail,
                                QStringLiteral("The settings of this window serve this test only and are not stored. "
                                               "Request notifications and report mails use the staff's Defaults "
                                               "(Administration / Defaults).")));
    btnSendNewMethod->setEnabled(true);
    if (log.exists()) {
        Results->setPlainText(log.text());
        QCoreApplication::processEvents();
    }
}

// Changes the echo mode and both hints together. The echo mode is the only record of whether the
// password is shown, and ShowPasswordDialogActionExecute reads it back from there.
void TfrmSMTPTest::setPasswordShown(bool shown)
{
    eSenderPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    const QString hint = shown ? QStringLiteral("Hide Password") : QStringLiteral("Show Password");
    eSenderPassword->setToolTip(hint);
    ShowPasswordDialogAction->setToolTip(hint);
}

// Does nothing while the box holds the stored password. Otherwise it asks first and then switches
// to the opposite of the current echo mode.
void TfrmSMTPTest::ShowPasswordDialogActionExecute()
{
    if (FStoredPassword)
        return;
    const bool shown = eSenderPassword->echoMode() == QLineEdit::Normal;
    const QString question = shown ? QStringLiteral("Do you want to hide the password?")
                                   : QStringLiteral("Do you want to show the password?");
    if (omui::showMessage(kCaption, question, omui::Icon::None, {omui::Button::Yes, omui::Button::No}) ==
        omui::Button::No)
        return;
    setPasswordShown(!shown);
}

void TfrmSMTPTest::FillFromDefaults(omdata::Query &d)
{
    const auto text = [&d](const char *field) { return d.fieldByName(QLatin1String(field)).asString(); };
    const auto number = [&d](const char *field) { return d.fieldByName(QLatin1String(field)).asInteger(); };
    eSMTPServer->setText(text("EmailServer"));
    // toInt gives 0 for an empty or non-numeric port, and the spin box limits larger numbers to
    // 65535.
    spnServerPort->setValue(text("EmailPort").trimmed().toInt());
    eSenderAccount->setText(text("EmailLogin"));
    // The box is masked before the stored password goes in. A reused window may still be showing a
    // password the user typed, and the stored one would then appear in plain text.
    setPasswordShown(false);
    eSenderPassword->setText(DecryptValue(text("EmailLoginPassword"), QString()));
    // Set after setText, because the box's textChanged handler clears the flag for an empty text.
    // With no stored password the flag is false and the user can show what they type.
    FStoredPassword = !eSenderPassword->text().isEmpty();
    // A blank sender address falls back to the login name.
    eMailFrom->setText(text("EmailFrom").trimmed().isEmpty() ? text("EmailLogin") : text("EmailFrom"));
    // Only the exact text "Plain Text" selects plain text; an empty or unknown format selects
    // HTML.
    rgBodyType->setItemIndex(text("EmailFormat") == QLatin1String("Plain Text") ? 0 : 1);
    const int priority = number("EmailPriority");
    // The reverse of priorityOfItem: 1 selects High (row 2), 4 selects Low (row 0), and other
    // numbers select Normal.
    rgPriority->setItemIndex(priority == 1 ? 2 : priority == 4 ? 0 : 1);
    rgProtocol->setItemIndex(number("EmailProtocol"));
    rgAuthType->setItemIndex(number("EmailAuthType") + 1);
}

// A window that is already open is reused and filled again, which replaces the settings the user
// typed into it.
TfrmSMTPTest *ShowSMTPTest(QWidget *owner, omdata::Query &defaults, const std::function<void(const QString &)> &runHelp)
{
    if (!frmSMTPTest)
        frmSMTPTest = new TfrmSMTPTest(owner);
    // Replaced on each call, so a call without a help command also removes the one given earlier.
    frmSMTPTest->RunHelp = runHelp;
    // Opening the query or reading a column may throw. The window is still shown then, with the
    // boxes filled up to that point, and the settings can be typed by hand.
    try {
        if (!defaults.active())
            defaults.open();
        frmSMTPTest->FillFromDefaults(defaults);
    } catch (...) {
        LogIgnoredError(lcSmtpTest, "Filling the mail test from the Defaults row");
    }
    frmSMTPTest->show();
    return frmSMTPTest;
}
