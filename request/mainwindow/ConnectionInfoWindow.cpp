/*
 * Shows the connection facts in a modal dialog of fixed size with read-only text, and copies them
 * on request. ShowConnectionInfo creates the dialog when frmInfo is null and runs it; the show
 * event then fills the text through btnRefreshClick. Closing clears frmInfo, and the
 * delete-on-close attribute frees the dialog, so the next command builds a new one.
 */
#include "request/mainwindow/ConnectionInfoWindow.h"

#include "request/mainwindow/ConnectionInfoText.h"

#include "common/forms/AppInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TfrmInfo> frmInfo;

TfrmInfo::TfrmInfo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Connection Information"));
    setAttribute(Qt::WA_DeleteOnClose);
    frmInfo = this;

    memoInfo = new QPlainTextEdit(this);
    memoInfo->setObjectName(QStringLiteral("memoInfo"));
    memoInfo->setReadOnly(true);
    memoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnCopy = new QPushButton(QStringLiteral("Copy To Clipboard"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->hide();
    connect(btnCopy, &QPushButton::clicked, this, &TfrmInfo::btnCopyClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmInfo::btnRefreshClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRefresh);
    buttons->addStretch();
    buttons->addWidget(btnCopy);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(memoInfo, 1);
    layout->addLayout(buttons);
    setFixedSize(640, 560);
}

void TfrmInfo::btnRefreshClick()
{
    QStringList lines{ConnectionInfoText(AppInfo)};
    // The information text has no final line break, so the join supplies it; the empty first line
    // of the settings part then shows as a blank line between the two.
    lines << SettingsFileLines(AppInfo.ConnectFile);
    memoInfo->setPlainText(lines.join(u'\n'));
}

void TfrmInfo::btnCopyClick()
{
    memoInfo->selectAll();
    QApplication::clipboard()->setText(memoInfo->toPlainText());
    btnCopy->setFocus();
}

void TfrmInfo::FormClose()
{
    frmInfo = nullptr;
}

void TfrmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    btnRefreshClick();
}

void TfrmInfo::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmInfo::reject()
{
    // QDialog::reject, which Escape calls, hides the dialog without a close event. The close()
    // after it brings that event, so FormClose runs on this way out too.
    QDialog::reject();
    close();
}

void ShowConnectionInfo(QWidget *mainWindow)
{
    if (!frmInfo)
        new TfrmInfo(mainWindow);
    frmInfo->exec();
}
