// Long rich text across pieces and pages: numbered lists go on counting
// where one piece of the text ends and the next begins, and each page of
// the PDF holds only its own lines.
#include "tests/platform/report/layout/omNotesReport.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omRichText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>

using namespace omreport;

namespace {

std::shared_ptr<const RenderedReport> printNote(const QString &html)
{
    return omtest::layoutNotes({html});
}

QString printedPdf(const std::shared_ptr<const RenderedReport> &report)
{
    const QTemporaryDir dir;
    return omtest::pdfText(omtest::printNotesPdf(report, dir));
}

// The last line of a page is not drawn again, clipped away, at the top of the
// next (nor is the list mark of its paragraph), where pdftotext would read it
// twice. Paragraphs of one line and of three, numbered or not, so that pages
// end between paragraphs and within them.
TEST(RichTextPages, EachPageOfThePdfHoldsOnlyItsOwnLines)
{
    for (const QString &list : {QStringLiteral("div"), QStringLiteral("ol")}) {
        const QString item = list == QLatin1String("ol") ? QStringLiteral("li") : QStringLiteral("p");
        QString html = QStringLiteral("<html><body><%1>").arg(list);
        QStringList expected;
        for (int i = 1; i <= 600; ++i) {
            expected << QStringLiteral("Paragraph %1").arg(i);
            if (i % 2 == 1) {
                html += QStringLiteral("<%1>Paragraph %2 of the note</%1>").arg(item).arg(i);
                continue;
            }
            html += QStringLiteral("<%1>Paragraph %2 of the note<br>continued %2<br>ends %2</%1>").arg(item).arg(i);
            expected << QStringLiteral("continued %1").arg(i) << QStringLiteral("ends %1").arg(i);
        }
        html += QStringLiteral("</%1></body></html>").arg(list);
        const std::shared_ptr<const RenderedReport> report = printNote(html);
        ASSERT_GE(report->pageCount(), 10);
        const QString text = printedPdf(report);
        QStringList read;
        const QRegularExpression line(QStringLiteral("(Paragraph|continued|ends) \\d+"));
        for (auto it = line.globalMatch(text); it.hasNext();)
            read << it.next().captured(0);
        EXPECT_EQ(read.join(u'|').toStdString(), expected.join(u'|').toStdString()) << list.toStdString();
        if (list == QLatin1String("ol")) {
            EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(^|\\s)\\d+\\.\\s+Paragraph"))), 600)
                << "a list mark for each item, once";
        }
    }
}

QString roman(int n)
{
    static const std::pair<int, const char *> digits[] = {{100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"},
                                                          {9, "IX"},  {5, "V"},   {4, "IV"}, {1, "I"}};
    QString out;
    for (const auto &[value, text] : digits)
        for (; n >= value; n -= value)
            out += QLatin1String(text);
    return out;
}

// A procedure of 120 steps is several pieces long (a list is kept in one
// piece only up to some 8,000 characters); each piece goes on numbering the
// steps where the one before ended, in the list's own style, rather than
// from 1 in the default style.
TEST(RichTextPages, NumberedListsGoOnCountingInTheirStyleAcrossPieces)
{
    struct Case {
        const char *style;
        std::function<QString(int)> number;
    };
    for (const Case &c : {Case{"decimal", [](int n) { return QString::number(n) + u'.'; }},
                          Case{"upper-roman", [](int n) { return roman(n) + u'.'; }}}) {
        QString html = QStringLiteral("<html><body><p>Before you start</p><ol style=\"list-style-type: %1\">")
                           .arg(QLatin1String(c.style));
        for (int i = 1; i <= 120; ++i)
            html += QStringLiteral("<li>Step %1: ").arg(i) +
                    QStringLiteral("check the valve and the gauge, ").repeated(10) + QStringLiteral("then go on.</li>");
        html += QStringLiteral("</ol><p>Done</p></body></html>");
        ASSERT_GE(RichTextLayout({html, FontSpec{}, 150000}).pieceCount(), 4) << c.style;
        const QString text = printedPdf(printNote(html));
        QStringList numbers, expected;
        const QRegularExpression step(QStringLiteral("(\\S+)\\s+Step (\\d+):"));
        for (auto it = step.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            numbers << m.captured(1) + u' ' + m.captured(2);
        }
        for (int i = 1; i <= 120; ++i)
            expected << c.number(i) + u' ' + QString::number(i);
        EXPECT_EQ(numbers.join(u'|').toStdString(), expected.join(u'|').toStdString()) << c.style;
    }
}

}  // namespace

namespace {

// A list as the notes editor stores it: the body's font on every paragraph,
// the items' spacing on each. The mark of the first item of each piece
// after the first is drawn in the list's font (11.2 pt, not the default
// 9.3 pt), and no piece holds anything for the items before it.
TEST(RichTextPages, TheMarksOfAListGoingOnInALaterPieceAreDrawnInTheListsFont)
{
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" font-family:'Sans Serif'; "
        "font-size:11pt; font-weight:400; font-style:normal;\">\n<ol style=\"margin-top: 0px; margin-bottom: 0px; "
        "margin-left: 0px; margin-right: 0px; -qt-list-indent: 1;\">");
    for (int i = 1; i <= 120; ++i)
        html += QStringLiteral("<li style=\" margin-top:12px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                               "-qt-block-indent:0; text-indent:0px;\">Step %1: ")
                    .arg(i) +
                QStringLiteral("check the valve and the gauge, ").repeated(10) + QStringLiteral("then go on.</li>");
    html += QStringLiteral("</ol></body></html>");
    ASSERT_GE(RichTextLayout({html, FontSpec{}, 150000}).pieceCount(), 4);
    const QTemporaryDir dir;
    const std::vector<omtest::PdfWord> words = omtest::pdfWords(omtest::printNotesPdf(printNote(html), dir));
    int marks = 0;
    double gap = -1;  // from a mark to its item's text
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i].text != QLatin1String("Step"))
            continue;
        const omtest::PdfWord &mark = words[i - 1];
        ++marks;
        EXPECT_EQ(mark.text, QString::number(marks) + u'.');
        EXPECT_NEAR(mark.box.height(), words[i].box.height(), 0.1) << mark.text.toStdString();
        EXPECT_NEAR(mark.box.bottom(), words[i].box.bottom(), 0.1) << mark.text.toStdString();
        if (gap < 0)
            gap = words[i].box.left() - mark.box.right();
        EXPECT_NEAR(words[i].box.left() - mark.box.right(), gap, 0.2) << mark.text.toStdString();
    }
    EXPECT_EQ(marks, 120);
}

// A paragraph of 1,100 lines 400 pixels high (10.6 cm each): pieces cut by
// characters alone would make a first piece over 100 m long, past the units
// Qt's layout works in, which never returns; they are cut by height too.
TEST(RichTextPages, PiecesAreCutByTheHeightTheirLinesMayTake)
{
    const QString html = QStringLiteral("<html><body><p style=\"line-height:400px\">x") +
                         QStringLiteral("<br>").repeated(1100) + QStringLiteral("y</p></body></html>");
    const RichTextLayout layout({html, FontSpec{}, 150000});
    EXPECT_GE(layout.pieceCount(), 3);
    ASSERT_FALSE(layout.lines().empty());
    EXPECT_EQ(layout.lines().front().text, QStringLiteral("x"));
    EXPECT_EQ(layout.lines().back().text, QStringLiteral("y"));
    EXPECT_NEAR(layout.height() / 1e6, 1101 * 400 * 25.4 / 96 / 1000, 1) << "metres, every line at its height";
}

}  // namespace
