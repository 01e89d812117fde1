#include "request/mainwindow/AboutWindow.h"

#include "request/base/NoteLinks.h"

#include "platform/sys/omProgramFile.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QPointer<TfrmAbout> frmAbout;

TfrmAbout::TfrmAbout(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About OrvaneRequest"));
    setAttribute(Qt::WA_DeleteOnClose);

    GroupBox1 = new QGroupBox(QStringLiteral(" About "));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    erImage = new QLabel(GroupBox1);
    erImage->setObjectName(QStringLiteral("erImage"));
    // Without an application icon the style's computer icon is used, so the picture is not blank.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    erImage->setPixmap(icon.pixmap(64, 64));
    erImage->setAlignment(Qt::AlignCenter);
    auto *product = new QLabel(QStringLiteral("<b>OrvaneRequest</b>"), GroupBox1);
    product->setAlignment(Qt::AlignCenter);
    lbVersion = new QLabel(QStringLiteral("Version ") + omsys::fileVersionText(), GroupBox1);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbCopyright = new QLabel(omsys::copyrightText(), GroupBox1);
    lbCopyright->setObjectName(QStringLiteral("lbCopyright"));
    urlSite = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(ProductSiteAddress.toHtmlEscaped()), GroupBox1);
    urlSite->setObjectName(QStringLiteral("urlSite"));
    urlSite->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this set to true QLabel would open the address itself and not emit linkActivated, so
    // urlSiteClick would not be called.
    urlSite->setOpenExternalLinks(false);
    for (QLabel *label : {lbVersion, lbCopyright, urlSite})
        label->setAlignment(Qt::AlignCenter);
    connect(urlSite, &QLabel::linkActivated, this, &TfrmAbout::urlSiteClick);

    auto *box = new QVBoxLayout(GroupBox1);
    box->addWidget(erImage);
    box->addWidget(product);
    box->addWidget(lbVersion);
    box->addWidget(lbCopyright);
    box->addWidget(urlSite);

    AdvGlowButton1 = new QPushButton(QStringLiteral(" Close"));
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setDefault(true);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmAbout::AdvGlowButton1Click);
    // The pointer is cleared as soon as the dialog finishes, because deletion can come later and
    // ShowAbout must not pick up a window that is on its way out. The comparison leaves a newer
    // window's pointer alone.
    connect(this, &QDialog::finished, this, [this] {
        if (frmAbout == this)
            frmAbout = nullptr;
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AdvGlowButton1);
    // Without a window frame the window draws its own border.
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto *inside = new QVBoxLayout(panel);
    inside->addWidget(GroupBox1);
    inside->addLayout(buttons);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(panel);
    // Keeps the window at the size its contents need, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmAbout::AdvGlowButton1Click()
{
    close();
}

bool TfrmAbout::urlSiteClick(const QString &address)
{
    return OpenNoteLink(address);
}

void ShowAbout(QWidget *owner)
{
    if (!frmAbout)
        frmAbout = new TfrmAbout(owner);
    // exec() returns after the window has closed, and WA_DeleteOnClose has it deleted, so the
    // window must not be used after this call.
    frmAbout->exec();
}
