#include "platform/report/layout/omRichTextListMarks.h"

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

namespace {

QString letters(int number, char first)
{
    QString text;
    for (int n = number; n > 0; n = (n - 1) / 26)
        text.prepend(QLatin1Char(char(first + (n - 1) % 26)));
    return text;
}

// Roman numerals up to 4999 (MMMMCMXCIX), as Qt writes them; "?" beyond.
QString roman(int number)
{
    static const std::pair<int, const char *> digits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                          {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                          {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                          {1, "I"}};
    if (number >= 5000)
        return QStringLiteral("?");
    QString text;
    int n = number;
    for (const auto &[value, digit] : digits)
        for (; n >= value; n -= value)
            text += QLatin1String(digit);
    return text;
}

}  // namespace

QString listMarkText(const QTextListFormat &format, int number)
{
    QString text;
    switch (format.style()) {
    case QTextListFormat::ListLowerAlpha: text = letters(number, 'a'); break;
    case QTextListFormat::ListUpperAlpha: text = letters(number, 'A'); break;
    case QTextListFormat::ListLowerRoman: text = roman(number).toLower(); break;
    case QTextListFormat::ListUpperRoman: text = roman(number); break;
    default: text = QString::number(number); break;
    }
    const QString prefix = format.hasProperty(QTextFormat::ListNumberPrefix) ? format.numberPrefix() : QString();
    const QString suffix =
        format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
    return prefix + text + suffix;
}

std::vector<int> listItemNumbers(const QTextDocument &document)
{
    std::vector<int> numbers(size_t(document.blockCount()), 0);
    QHash<const QTextList *, int> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QTextList *list = block.textList(); omhtml::isNumbered(list))
            numbers[size_t(block.blockNumber())] = ++items[list];
    return numbers;
}

void hideListMark(const QTextBlock &paragraph)
{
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
    const double left = start.x() - QFontMetricsF(font, device).horizontalAdvance(u' ') - text.lineAt(0).naturalTextWidth();
    painter.save();
    const QBrush ink = format.foreground();
    painter.setPen(QPen(ink.style() == Qt::NoBrush ? QBrush(color) : ink, 0));
    text.draw(&painter, QPointF(left, start.y()));
    painter.restore();
}

}  // namespace omreport
