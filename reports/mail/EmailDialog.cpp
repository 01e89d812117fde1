/*
 * Lets the user edit a mail and sends it, keeping what was typed when the send fails. The
 * constructor builds the widgets and ends in FormCreate, which sets the sending defaults, so a
 * caller's own settings must come after construction. A click on Send Mail passes ValidateSettings
 * and then SendMailNew, which copies the server fields and the boxes into a mail object. The
 * address boxes go through linesOf, recipients and CommaText on the way. Closing by button or
 * Escape leads to closeEvent, where the size is saved.
 */
#include "reports/mail/EmailDialog.h"

#include "common/SendMail/MailFailure.h"
#include "common/SendMail/SendEmail.h"
#include "common/forms/WindowLayouts.h"

#include "platform/ui/omCursor.h"
#include "platform/ui/omFileDialogs.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omNamed.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfrmEmail> frmEmail;

using omui::named;

namespace {

QLabel *addressLabel(const QString &caption, QWidget *parent)
{
    return new QLabel(caption + QStringLiteral("\n(each on\nseparate line)"), parent);
}

// The lines of a memo as the user sees them.
QStringList linesOf(const QString &text)
{
    QString normalized = text;
    // The pair must be replaced before the single carriage return: the other way round "a\r\nb"
    // would become "a", an empty line and "b".
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // "a\n" gives one line and "a\n\n" gives two, the second empty. An empty text splits into one
    // empty entry, which is dropped here, so it gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // a final line break ends the last line, it starts none
    return lines;
}

// The addresses of an address box: its lines, blank ones left out.
QString recipients(const QPlainTextEdit *box)
{
    // Blank lines have to go before CommaText, which would write an empty one as a quoted empty
    // entry. The lines "ann", "" and "bob" give "ann,bob", and a box of blank lines gives an empty
    // text, which ValidateSettings relies on.
    QStringList lines;
    for (const QString &line : linesOf(box->toPlainText()))
        if (!line.trimmed().isEmpty())
            lines << line;
    return CommaText(lines).trimmed();
}

}  // namespace

// Quotes only the entries that need it, so that a comma inside a line can't be taken for a
// separator. The lines "ann" and "Lee, Bob" become ann,"Lee, Bob" in the result.
QString CommaText(const QStringList &lines)
{
    QStringList entries;
    for (const QString &line : lines) {
        // An empty line starts out as quoted: the loop below has no character to look at, and
        // without quotes the entry would leave nothing between its commas.
        bool quote = line.isEmpty();
        for (const QChar c : line)
            if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (!quote) {
            entries << line;
            continue;
        }
        // Inner quotes are doubled before the outer ones are added; in the reverse order the
        // enclosing quotes would be doubled too. The line a"b becomes "a""b".
        QString quoted = line;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        entries << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return entries.join(QLatin1Char(','));
}

TfrmEmail::TfrmEmail(const TAppInfo &info, QWidget *owner, WindowLayouts *layouts)
    : QDialog(owner), FAppInfo(info), FLayouts(layouts)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("Send Email"));
    // The dialog must be created with new, since closing deletes it. The widgets below have it as
    // their parent and are deleted with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(400, 450);
    setMaximumSize(700, 800);

    editTo = named(new QPlainTextEdit(this), "editTo");
    editCopy = named(new QPlainTextEdit(this), "editCopy");
    editSubject = named(new QLineEdit(this), "editSubject");
    editSender = named(new QLineEdit(this), "editSender");
    editBody = named(new QTextEdit(this), "editBody");
    editBody->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines scroll instead of wrapping, so the line breaks on screen are the ones SendMailNew
    // puts into the mail.
    editBody->setLineWrapMode(QTextEdit::NoWrap);
    editAttachments = named(new QListWidget(this), "editAttachments");

    btnInsertAttachment = named(new QToolButton(this), "btnInsertAttachment");
    btnInsertAttachment->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnInsertAttachment->setToolTip(QStringLiteral("Add Attachment"));
    btnDeleteAttachment = named(new QToolButton(this), "btnDeleteAttachment");
    btnDeleteAttachment->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnDeleteAttachment->setToolTip(QStringLiteral("Delete Attachment"));
    OpenDiaLog1 =
        new omui::FileDialog(this, QStringLiteral("OpenDiaLog1"),
                             {omui::FileDialogKind::Open, QStringLiteral("Add Attachment"), QString(), {}, QString()});

    btnEmail = named(new QPushButton(QStringLiteral("Send Mail"), this), "btnEmail");
    cbClose = named(new QCheckBox(QStringLiteral("Close After Sending"), this), "cbClose");
    cbClose->setChecked(true);
    btnClose = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    btnHelp = named(new QPushButton(this), "btnHelp");
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnHelp->setToolTip(QStringLiteral("Context Help"));

    connect(btnInsertAttachment, &QToolButton::clicked, this, &TfrmEmail::btnInsertAttachmentClick);
    connect(btnDeleteAttachment, &QToolButton::clicked, this, &TfrmEmail::btnDeleteAttachmentClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmEmail::btnEmailClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmEmail::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmEmail::btnHelpClick);

    auto *attachmentButtons = new QVBoxLayout;
    attachmentButtons->addWidget(btnInsertAttachment);
    attachmentButtons->addWidget(btnDeleteAttachment);
    attachmentButtons->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(addressLabel(QStringLiteral("Send To"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(editTo, 0, 1, 1, 2);
    grid->addWidget(addressLabel(QStringLiteral("Copy To"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(editCopy, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Subject"), this), 2, 0);
    grid->addWidget(editSubject, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 3, 0);
    grid->addWidget(editSender, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Body Text"), this), 4, 0, Qt::AlignTop);
    grid->addWidget(editBody, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Attachments"), this), 5, 0, Qt::AlignTop);
    grid->addWidget(editAttachments, 5, 1);
    grid->addLayout(attachmentButtons, 5, 2);
    // Of the spare height the body takes three parts and the attachment list one.
    grid->setRowStretch(4, 3);
    grid->setRowStretch(5, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addWidget(cbClose);
    buttons->addStretch();
    buttons->addWidget(btnEmail);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // The starting size, set before FormCreate so that a size restored there replaces it.
    resize(479, 446);

    FormCreate();
}

// Called at the end of the constructor. Calling it again would put body type, authentication,
// priority and protocol back to these defaults, over whatever the caller had set since.
void TfrmEmail::FormCreate()
{
    if (FLayouts)
        FLayouts->restoreDialog(this, FAppInfo);
    SetBodyType(EmailBodyTypeHTML);
    SetAuthType(-1);
    SetPriority(3);
    SetProtocol(ProtocolSMTP);
}

void TfrmEmail::FormShow()
{
    editTo->setFocus();
}

void TfrmEmail::FormClose()
{
    if (FLayouts)
        FLayouts->saveDialog(this, FAppInfo);
}

// Focus is set here and not in the constructor, so that the cursor stands in the To box whenever
// the dialog is shown.
void TfrmEmail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmEmail::closeEvent(QCloseEvent *event)
{
    // The size is saved before the base class handles the event, since that may hide the dialog.
    FormClose();
    QDialog::closeEvent(event);
}

// QDialog::reject ends the dialog without a close event. Without the close() after it, Escape
// would bypass FormClose and the size would not be saved.
void TfrmEmail::reject()
{
    QDialog::reject();
    close();
}

void TfrmEmail::btnInsertAttachmentClick()
{
    const QString file = OpenDiaLog1->execute(QString());
    if (!file.isEmpty())
        editAttachments->addItem(file);
}

void TfrmEmail::btnDeleteAttachmentClick()
{
    // A list can have a current row that isn't selected, so both are checked and a click deletes
    // only the row the user sees marked. takeItem hands the item over to the caller, which is why
    // it is deleted here.
    const int row = editAttachments->currentRow();
    if (row >= 0 && editAttachments->currentItem()->isSelected())
        delete editAttachments->takeItem(row);
}

void TfrmEmail::btnCloseClick()
{
    close();
}

void TfrmEmail::btnHelpClick()
{
    // RunHelp is optional: calling an empty std::function would throw, so without a handler the
    // button does nothing.
    if (RunHelp)
        RunHelp(QStringLiteral("EmailSettings"));
}

// The server is checked first, and only one message is shown per attempt. A Copy address alone is
// enough to send.
bool TfrmEmail::ValidateSettings()
{
    if (FServerAddr.isEmpty()) {
        omui::showMessage(windowTitle(), QStringLiteral("Email server name not Setup under Administration / Defaults."),
                          omui::Icon::Error);
        return false;
    }
    if (!recipients(editTo).isEmpty() || !recipients(editCopy).isEmpty())
        return true;
    omui::showMessage(windowTitle(), QStringLiteral("Please input To or Cc email addresses."), omui::Icon::Error);
    return false;
}

void TfrmEmail::btnEmailClick()
{
    if (!ValidateSettings())
        return;
    bool sent = false;
    {
        // The inner block ends the wait cursor and enables the button again before the dialog may
        // close.
        omui::CursorScope wait(Qt::WaitCursor);
        // A disabled button can't start a second send, should events be handled while the first is
        // running.
        btnEmail->setEnabled(false);
        // The button comes back however the send ends, an exception included.
        struct Reenable {
            QPushButton *button;
            ~Reenable() { button->setEnabled(true); }
        } reenable{btnEmail};
        sent = SendMailNew(true);
    }
    // A failed send keeps the dialog and what the requester typed, so that
    // the mail can be sent again once the cause is mended.
    if (sent && cbClose->isChecked())
        close();
}

bool TfrmEmail::SendMailNew(bool /*vDisconnect*/)
{
    // A new mail object for each attempt, so that a repeated send takes the present contents of
    // the boxes and carries no recipients or attachments over from the failed one.
    TKRNSendEmail mail;
    mail.SetFromAddr(editSender->text().trimmed());
    mail.AddRecipients(recipients(editTo), RecipientNormal);
    mail.AddRecipients(recipients(editCopy), RecipientCC);
    mail.SetSubject(editSubject->text());
    mail.SetServerAddr(FServerAddr);
    mail.SetUserName(FUserName);
    mail.SetPassword(FPassword);
    mail.SetProtocol(FProtocol);
    mail.SetAuthType(FAuthType);
    mail.SetServerPort(FServerPort);
    mail.SetConnectType(ConnectTryTLS);
    mail.SetPriority(FPriority);
    mail.SetBodyType(FBodyType);

    // The body is what the requester typed: in an HTML mail every line is
    // escaped, so that a "<" in it stays a "<".
    const bool html = mail.BodyType() == EmailBodyTypeHTML;
    // The line end must suit the body type, because HTML shows a bare line break as a space. For a
    // plain mail the lines "a" and "b" give "a\r\nb\r\n".
    const QString end = html ? QStringLiteral("<br>") : QStringLiteral("\r\n");
    QString body;
    // The plain text is read, so formatting pasted into the box doesn't reach the mail. An empty
    // box gives no lines and therefore an empty body.
    for (const QString &line : linesOf(editBody->toPlainText()))
        body += (html ? line.toHtmlEscaped() : line) + end;
    mail.SetBodyText(body);

    for (int i = 0; i < editAttachments->count(); ++i) {
        const QString file = editAttachments->item(i)->text().trimmed();
        // A row that names no existing file, a folder for instance, is left out and the rest of
        // the mail still goes.
        if (QFileInfo(file).isFile())
            mail.AddAttachment(file);
    }

    if (mail.SendTheMail())
        return true;
    omui::showMessage(windowTitle(),
                      MailFailureText(QStringLiteral("The report mail"), mail, DefaultsMailSettingsText()),
                      omui::Icon::Error);
    return false;
}
