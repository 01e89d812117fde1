/*
 * Numbers the items of a document's lists, turns a number into the text of its mark, and draws
 * that mark beside a paragraph. hideListMark edits the document, while drawListMark reads
 * positions from a finished layout, so hiding comes before laying out and drawing after it.
 */
#include "platform/report/layout/omRichTextListMarks.h"

#include "platform/htmledit/omListNumbers.h"
#include "platform/htmledit/omNoteBounds.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace omreport {

// A style without a case of its own counts in decimals. An absent suffix property gives a full
// stop, but one set to empty text gives none: item 3 in lower letters with "(" and ")" becomes
// "(c)".
QString listMarkText(const QTextListFormat &format, int number)
{
    omhtml::ListNumbering numbering = omhtml::ListNumbering::Decimal;
    switch (format.style()) {
    case QTextListFormat::ListLowerAlpha: numbering = omhtml::ListNumbering::LowerAlpha; break;
    case QTextListFormat::ListUpperAlpha: numbering = omhtml::ListNumbering::UpperAlpha; break;
    case QTextListFormat::ListLowerRoman: numbering = omhtml::ListNumbering::LowerRoman; break;
    case QTextListFormat::ListUpperRoman: numbering = omhtml::ListNumbering::UpperRoman; break;
    default: break;
    }
    const QString text = omhtml::listNumberText(number, numbering);
    const QString prefix = format.hasProperty(QTextFormat::ListNumberPrefix) ? format.numberPrefix() : QString();
    const QString suffix =
        format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
    return prefix + text + suffix;
}

std::vector<int> listItemNumbers(const QTextDocument &document)
{
    std::vector<int> numbers(size_t(document.blockCount()), 0);
    // One counter per list, so a list interrupted by a nested one counts on: items of A, B, A get
    // 1, 1, 2.
    QHash<const QTextList *, int> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QTextList *list = block.textList(); omhtml::isNumbered(list))
            numbers[size_t(block.blockNumber())] = ++items[list];
    return numbers;
}

void hideListMark(const QTextBlock &paragraph)
{
    // The style is set on the paragraph's own format, not the list's, so the other items keep
    // their marks. Starting from a copy keeps the paragraph's other settings, since setBlockFormat
    // replaces them all.
    QTextBlockFormat format = paragraph.blockFormat();
    format.setProperty(QTextFormat::ListStyle, int(QTextListFormat::ListStyleUndefined));
    QTextCursor(paragraph).setBlockFormat(format);
}

void drawListMark(QPainter &painter, const QTextBlock &paragraph, const QString &mark, QPaintDevice *device,
                  const QColor &color)
{
    const QTextLayout *layout = paragraph.layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const QTextCharFormat format = paragraph.charFormat();
    const QFont font(format.font(), device);
    // Laid out on the device, as the text is: a painter would size a font
    // set on it for its own device.
    QTextLayout text(mark, font, device);
    text.beginLayout();
    text.createLine();
    text.endLayout();
    // Qt puts the mark a space before the first line's text, on whole units.
    const QPointF start =
        layout->position().toPoint() + layout->lineAt(0).naturalTextRect().topLeft().toPoint();
    // The mark ends one space before the text, so a wider one grows to the left: text at 200, a
    // space of 10 and a mark of 30 start it at 160.
    const double left = start.x() - QFontMetricsF(font, device).horizontalAdvance(u' ') - text.lineAt(0).naturalTextWidth();
    painter.save();
    const QBrush ink = format.foreground();
    painter.setPen(QPen(ink.style() == Qt::NoBrush ? QBrush(color) : ink, 0));
    text.draw(&painter, QPointF(left, start.y()));
    painter.restore();
}

}  // namespace omreport
