/*
 * Gives one mail send a unique temporary log file name and shows the logged text in a window. The
 * log object does not create the file; it makes up the name, reads what was written there and
 * deletes the file when it goes out of scope. The text must therefore be read while the object
 * lives, and the window works on its own copy.
 */
#include "request/mail/MailConversation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

// Id128 writes the UUID as 32 hex digits without braces or dashes.
MailConversationLog::MailConversationLog()
    : m_fileName(QDir(QDir::tempPath()).absoluteFilePath(QUuid::createUuid().toString(QUuid::Id128).toUpper()))
{
    QFile::remove(m_fileName);
}

MailConversationLog::~MailConversationLog()
{
    QFile::remove(m_fileName);
}

bool MailConversationLog::exists() const
{
    return QFileInfo::exists(m_fileName);
}

QString MailConversationLog::text() const
{
    QFile file(m_fileName);
    // A file that exists but cannot be opened also gives an empty text, so exists() and text() can
    // differ.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QWidget *ShowMailConversation(const QString &text)
{
    auto *window = new QDialog;
    window->setObjectName(QStringLiteral("frmMailConversation"));
    window->setWindowTitle(QStringLiteral("Email Server Dialog"));
    // The returned pointer becomes invalid once the user closes the window, so a caller that keeps
    // it needs a QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *memo = new QPlainTextEdit(window);
    memo->setObjectName(QStringLiteral("memoConversation"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    // The standard Close button has the reject role, so its click arrives here as rejected and
    // ends the dialog the same way as Esc.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(memo);
    layout->addWidget(buttons);
    window->resize(640, 420);
    window->show();
    // Active at once, so that Esc reaches it without a click first.
    window->raise();
    window->activateWindow();
    return window;
}
