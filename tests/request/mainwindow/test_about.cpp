// The About window.
#include "request/mainwindow/AboutWindow.h"
#include "platform/sys/omProgramFile.h"
#include "tests/support/omRecordingMessages.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace

TEST(About, ShowsTheBuiltVersionAndCopyrightAndClosesItsReference)
{
    QTimer::singleShot(0, [] {
        ASSERT_FALSE(frmAbout.isNull());
        EXPECT_EQ(frmAbout->windowTitle(), QStringLiteral("About OrvaneRequest"));
        EXPECT_TRUE(frmAbout->lbVersion->text().contains(omsys::fileVersionText()));
        EXPECT_EQ(frmAbout->lbCopyright->text(), omsys::copyrightText());
        EXPECT_TRUE(frmAbout->urlSite->text().contains(ProductSiteAddress));
        frmAbout->AdvGlowButton1->click();
    });
    ShowAbout(nullptr);
    EXPECT_TRUE(frmAbout.isNull());
}

TEST(About, TheSiteLinkOpensOnlyAfterAskingForAnythingButAWebAddress)
{
    omtest::RecordingMessages messages;
    messages.answers << omui::Button::No;
    UrlRecorder urls;
    TfrmAbout about;
    emit about.urlSite->linkActivated(ProductSiteAddress);
    EXPECT_FALSE(about.urlSiteClick(QStringLiteral("file:///bin/sh")));
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(ProductSiteAddress)});
    EXPECT_EQ(messages.shown.size(), 1);
}

#include "test_about.moc"
