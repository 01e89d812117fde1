// The page painter draws in each device's own dots with fonts sized for it:
// a line of text still covers the place the layout measured, at every
// resolution, including those where the font's size falls between pixels.
#include "platform/report/layout/omPagePainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace omreport;

namespace {

// Where a page image has ink (pixels not nearly white), in micrometres.
struct Ink {
    double left = 0, right = 0, top = 0, bottom = 0;
};

Ink inkOf(const QImage &image, double dotsPerInch)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 224) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    const double micrometres = 25400.0 / dotsPerInch;
    return {left * micrometres, right * micrometres, top * micrometres, bottom * micrometres};
}

QImage paintedAt(const RenderedReport &report, double dotsPerInch)
{
    QImage image(int(std::lround(report.page.pageWidth() * dotsPerInch / 25400)),
                 int(std::lround(report.page.pageHeight() * dotsPerInch / 25400)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    useMicrometres(painter, dotsPerInch);
    paintPage(painter, report, 0);
    return image;
}

TEST(PagePainter, ALineOfTextCoversTheSamePlaceAtEveryResolution)
{
    RenderedReport report;
    report.page.paperWidth = 160000;
    report.page.paperHeight = 20000;
    const int font = report.fonts.add(FontSpec{QStringLiteral("Arial"), 8});
    DisplayItem line;
    line.text = QStringLiteral(
        "Illustrated lists of filled pillows, lilies and little lamps lit all along the hills; all in all");
    line.font = font;
    line.color = Qt::black;
    line.baseline = 12000;
    const int width = int(std::lround(report.fonts.width(font, line.text)));
    line.rect = QRect(5000, line.baseline - int(report.fonts.ascent(font)), width, int(report.fonts.lineHeight(font)));
    ASSERT_LT(line.rect.right(), report.page.paperWidth);
    report.pages.push_back(DisplayPage{{line}});

    // The finest picture stands for the page as measured: its ink spans the
    // measured width, less the side bearings of the first and last letters.
    const Ink fine = inkOf(paintedAt(report, 1200), 1200);
    EXPECT_NEAR(fine.left, line.rect.left(), 400);
    EXPECT_NEAR(fine.right, line.rect.left() + width, 400);
    // At 100 and 150 dpi an 8-point font is 11.1 and 16.7 pixels tall.
    for (double dotsPerInch : {72.0, 96.0, 100.0, 150.0, 300.0}) {
        const Ink ink = inkOf(paintedAt(report, dotsPerInch), dotsPerInch);
        const double dot = 25400.0 / dotsPerInch;
        EXPECT_NEAR(ink.left, fine.left, 1.5 * dot) << dotsPerInch << " dpi";
        EXPECT_NEAR(ink.right, fine.right, 1.5 * dot) << dotsPerInch << " dpi";
        EXPECT_NEAR(ink.top, fine.top, 1.5 * dot) << dotsPerInch << " dpi";
        EXPECT_NEAR(ink.bottom, fine.bottom, 1.5 * dot) << dotsPerInch << " dpi";
    }
}

}  // namespace
