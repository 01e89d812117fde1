// The page painter draws in each device's own dots with fonts sized for it:
// a line of text still covers the place the layout measured, at every
// resolution, including those where the font's size falls between pixels.
#include "platform/report/layout/omPagePainter.h"

#include <QFontMetricsF>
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

// The part of a page around a rectangle, in an image of its own.
Ink inkAround(const RenderedReport &report, const QRect &rect, double dotsPerInch)
{
    const double dots = dotsPerInch / 25400;
    QImage image(int(std::lround(rect.width() * 1.5 * dots)), int(std::lround(rect.height() * 1.5 * dots)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPoint origin(rect.left() - rect.width() / 4, rect.top() - rect.height() / 4);
    useMicrometres(painter, dotsPerInch);
    painter.translate(-origin);
    paintPage(painter, report, 0);
    const Ink ink = inkOf(image, dotsPerInch);
    return {ink.left + origin.x(), ink.right + origin.x(), ink.top + origin.y(), ink.bottom + origin.y()};
}

// Text of every size the reader takes is drawn whole where it was measured,
// and a device of any resolution gets the font at its size.
TEST(PagePainter, TextOfEveryAcceptedSizeIsDrawnWhereItWasMeasured)
{
    for (double points : {1.0, 8.0, 52.0, 72.0, 150.0, 200.0, 500.0, 1000.0}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        const double em = points * kMicrometresPerPoint;
        RenderedReport report;
        report.page.paperWidth = report.page.paperHeight = 2000000;
        const int font = report.fonts.add(FontSpec{QStringLiteral("Arial"), points});
        DisplayItem line;
        line.text = QStringLiteral("Big Title");
        line.font = font;
        line.color = Qt::black;
        line.rect = QRect(int(em), int(em), int(std::ceil(report.fonts.width(font, line.text))),
                          int(std::ceil(report.fonts.lineHeight(font))));
        line.baseline = line.rect.top() + int(std::lround(report.fonts.ascent(font)));
        report.pages.push_back(DisplayPage{{line}});

        const double dotsPerInch = 100 * 72 / points;  // 100 dots to the em
        const Ink ink = inkAround(report, line.rect, dotsPerInch);
        EXPECT_NEAR(ink.left, line.rect.left(), 0.1 * em);
        EXPECT_NEAR(ink.right, line.rect.left() + line.rect.width(), 0.1 * em);
        EXPECT_GE(ink.top, line.rect.top());
        EXPECT_LE(ink.bottom, line.rect.top() + line.rect.height());
        EXPECT_GT(ink.bottom - ink.top, 0.85 * em);

        for (double deviceDotsPerInch : {72.0, 1200.0, 4800.0}) {
            const double dotsPerMicrometre = deviceDotsPerInch / 25400;
            QImage device(1, 1, QImage::Format_RGB32);
            const DeviceFont deviceFont = report.fonts.deviceFont(font, dotsPerMicrometre, &device);
            const QFontMetricsF metrics(deviceFont.font);
            EXPECT_NEAR(metrics.ascent() * deviceFont.scale, report.fonts.ascent(font) * dotsPerMicrometre,
                        0.01 * em * dotsPerMicrometre)
                << deviceDotsPerInch << " dpi";
            EXPECT_NEAR(metrics.horizontalAdvance(line.text) * deviceFont.scale, line.rect.width() * dotsPerMicrometre,
                        0.01 * em * dotsPerMicrometre)
                << deviceDotsPerInch << " dpi";
        }
    }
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
