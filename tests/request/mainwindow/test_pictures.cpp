// The pictures the request client draws itself: the splash logo and the
// status pictures of the status list and the grid's reply marker.
#include "tests/request/mainwindow/WindowFixture.h"

#include "request/mainwindow/SplashWindow.h"
#include "request/mainwindow/StatusImages.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>

namespace omtest {

TEST(Splash, LogoFillsTheTopProportionally)
{
    TfrmSplash splash;
    const QPixmap full = TfrmSplash::LogoPicture();
    const QPixmap shown = splash.findChild<QLabel *>("imgLogo")->pixmap();
    ASSERT_FALSE(shown.isNull());
    const QSizeF size = shown.deviceIndependentSize();
    EXPECT_LE(size.width(), 347);
    EXPECT_LE(size.height(), 95);
    // One side reaches the box; the proportions stay those of the picture.
    EXPECT_TRUE(qRound(size.width()) == 347 || qRound(size.height()) == 95) << size.width() << "x" << size.height();
    EXPECT_NEAR(size.height(), size.width() * full.height() / full.width(), 1.0);
    EXPECT_EQ(splash.findChild<QLabel *>("ConnectionStatus")->text(), "     Connecting to SQL Server Database.....");
}

// The contrast of two colours as the accessibility guidelines measure it
// (1 for the same, 21 for black on white).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Splash, VersionAndCopyrightStayReadableUnderADarkTheme)
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x3a, 0x3d, 0x42));
    dark.setColor(QPalette::WindowText, QColor(0xc8, 0xc8, 0xc8));
    TfrmSplash splash;
    QApplication::setPalette(dark);  // the theme is applied while the splash shows
    for (const char *name : {"lAppVersion", "lAppCopyright"}) {
        auto *label = splash.findChild<QLabel *>(QLatin1String(name));
        EXPECT_GE(contrast(label->palette().color(label->foregroundRole()), splash.palette().color(QPalette::Window)),
                  4.5)
            << name;
    }
    QApplication::setPalette(before);
}

TEST_F(WindowTest, EveryStatusHasItsPicture)
{
    start();
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    auto *list = named<QListWidget>("listStatus");
    ASSERT_EQ(list->count(), 10);
    QList<QImage> seen;
    for (int i = 0; i < list->count(); ++i) {
        const QImage image = picture(list->item(i)->icon());
        EXPECT_FALSE(image.isNull()) << list->item(i)->text().toStdString();
        if (list->item(i)->text() != "Canceled") {
            EXPECT_FALSE(seen.contains(image)) << list->item(i)->text().toStdString();
        }
        seen << image;
    }
    EXPECT_EQ(seen.at(9), seen.at(8));  // "Canceled" looks like "Rejected"
    EXPECT_EQ(seen.at(1), picture(StatusImage(12)));
    EXPECT_TRUE(StatusImage(7).isNull());

    // The grid's reply marker for a changed request is the picture of "Replies".
    const omdata::GridModel &model = *window->View1->gridModel();
    const omdata::GridColumn &reply = model.column(model.findColumn("View1ReviewerChanged"));
    EXPECT_EQ(picture(reply.images.value("1").value<QIcon>()), seen.at(1));
    // An unchanged request shows a blank of the same size.
    const QImage plain = picture(reply.images.value("0").value<QIcon>());
    ASSERT_EQ(plain.size(), seen.at(1).size());
    EXPECT_EQ(plain.pixelColor(8, 8).alpha(), 0);
}

}  // namespace omtest
