// The About window.
#include "tests/support/omRecordingMessages.h"
#include "tests/support/omUrlRecorder.h"

#include "request/mainwindow/AboutWindow.h"

#include "platform/sys/omProgramFile.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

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
    omtest::UrlRecorder urls;
    TfrmAbout about;
    emit about.urlSite->linkActivated(ProductSiteAddress);
    EXPECT_FALSE(about.urlSiteClick(QStringLiteral("file:///bin/sh")));
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(ProductSiteAddress)});
    EXPECT_EQ(messages.shown.size(), 1);
}
