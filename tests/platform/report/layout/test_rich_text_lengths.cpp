// Lengths in notes print at the size the screen shows them: a note is
// laid out for paper on a device of far finer resolution than the screen's,
// and every length in pixels is a pixel of the screen there too.
#include "tests/platform/report/layout/omNotesReport.h"
#include "tests/support/report/omReportSamples.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

constexpr double kPointsPerPixel = 72.0 / 96;

const omtest::PdfWord *findWord(const std::vector<omtest::PdfWord> &words, const QString &text)
{
    for (const omtest::PdfWord &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Margins, first-line indents, quotations and fonts sized in pixels print at
// the size the screen gives them (about 10.6 mm for 40 pixels), although the
// notes are laid out on a device of 2,540 dots an inch.
TEST(RichTextLengths, MarginsIndentsQuotationsAndPixelFontsPrintAtTheScreensSize)
{
    const std::shared_ptr<const RenderedReport> report = omtest::layoutNotes(
        {QStringLiteral("<html><body><p>Plain</p>"
                        "<p style=\"margin-left:40px\">Indented</p>"
                        "<p style=\"text-indent:40px\">Firstline</p>"
                        "<blockquote>Quoted</blockquote>"
                        "<p style=\"margin-right:80px\" align=\"right\">Right</p>"
                        "<p><span style=\"font-size:40px\">Pixels</span> <span style=\"font-size:30pt\">Points</span>"
                        "</p></body></html>")});
    const QTemporaryDir dir;
    const std::vector<omtest::PdfWord> words = omtest::pdfWords(omtest::printNotesPdf(report, dir));
    const omtest::PdfWord *plain = findWord(words, QStringLiteral("Plain"));
    ASSERT_TRUE(plain);
    const double columnRight = plain->box.left() + 150000 / 25400.0 * 72;
    struct Case {
        const char *word;
        double left;   // points from the plain paragraph's left; < 0: not measured
        double right;  // points from the column's right; < 0: not measured
    };
    for (const Case &c : {Case{"Indented", 40 * kPointsPerPixel, -1}, Case{"Firstline", 40 * kPointsPerPixel, -1},
                          Case{"Quoted", 40 * kPointsPerPixel, -1}, Case{"Right", -1, 80 * kPointsPerPixel}}) {
        const omtest::PdfWord *word = findWord(words, QLatin1String(c.word));
        ASSERT_TRUE(word) << c.word;
        if (c.left >= 0) {
            EXPECT_NEAR(word->box.left() - plain->box.left(), c.left, 0.5) << c.word;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(columnRight - word->box.right(), c.right, 0.5) << c.word;
        }
    }
    const omtest::PdfWord *pixels = findWord(words, QStringLiteral("Pixels"));
    const omtest::PdfWord *points = findWord(words, QStringLiteral("Points"));
    ASSERT_TRUE(pixels && points);
    EXPECT_NEAR(pixels->box.height(), points->box.height(), 0.2) << "40 px is 30 pt on the screen";
}

}  // namespace
