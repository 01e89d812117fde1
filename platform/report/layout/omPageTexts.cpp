#include "platform/report/layout/omPageTexts.h"

#include "platform/report/layout/omFontTable.h"

#include <cmath>

namespace omreport {

namespace {

// Lines of rich text keep their own fonts in the rich text; outside it they
// are shown in the report's usual font, at the size their line height gives.
const QString kRichTextFamily = QStringLiteral("Arial");
constexpr double kLineHeightPerPoint = 1.15 * kMicrometresPerPoint;

// Where the layout set a line in its box tells how it was aligned.
Alignment alignmentIn(const QRect &line, const QRect &box)
{
    const int before = line.left() - box.left();
    if (before <= 0)
        return Alignment::Left;
    return qAbs(before - (box.width() - line.width())) <= 1 ? Alignment::Right : Alignment::Center;
}

double halfPoints(double points)
{
    return qMax(1.0, std::round(points * 2) / 2);
}

// A line of rich text as a text: the pictures it holds left out (the
// writers that hold pictures place them of their own), and on a line a
// picture makes taller, only as tall as its text, at the line's foot. An
// empty text when nothing but pictures is left.
QString lineWithoutPictures(const RenderedReport &report, const DisplayItem &slice, const DisplayItem &line,
                            QRect &rect)
{
    if (!line.text.contains(QChar::ObjectReplacementCharacter))
        return line.text;
    QString text = line.text;
    text.remove(QStringLiteral(" \uFFFC")).remove(QChar::ObjectReplacementCharacter);
    text = text.trimmed();
    if (text.isEmpty() || slice.kind != ItemKind::RichSlice)
        return text;
    for (const RichTextPicture &p : report.richText(slice.resource)->pictures()) {
        const int lineTop = slice.rect.top() + p.lineTop - slice.sliceTop;
        if (qAbs(lineTop - line.rect.top()) <= 2 && p.textHeight > 0 && p.textHeight < line.rect.height()) {
            rect.setTop(rect.bottom() + 1 - p.textHeight);
            break;
        }
    }
    return text;
}

}  // namespace

std::vector<PageText> pageTexts(const RenderedReport &report, int page)
{
    std::vector<PageText> out;
    DisplayItem slice;  // the rich text the lines that follow belong to
    for (const DisplayItem &item : report.pages[size_t(page)].items) {
        switch (item.kind) {
        case ItemKind::RichSlice: slice = item; break;
        case ItemKind::Text: {
            if (!item.clip.isNull() && item.rect.top() > item.clip.top() &&
                item.rect.top() + item.rect.height() > item.clip.top() + item.clip.height())
                break;  // a later line its box (or band) cuts below
            const QRect box = item.box.isValid() ? item.box : item.rect;
            out.push_back({item.rect, box, item.text, item.font, item.color, alignmentIn(item.rect, box)});
            break;
        }
        case ItemKind::RichLineText: {
            QRect rect = item.rect;
            const QString text = lineWithoutPictures(report, slice, item, rect);
            if (!text.isEmpty())
                out.push_back({rect, rect, text, -1, item.color.isValid() ? item.color : QColor(Qt::black)});
            break;
        }
        case ItemKind::PageVariable: out.push_back(placedPageVariable(report, item, page)); break;
        default: break;
        }
    }
    return out;
}

PageText placedPageVariable(const RenderedReport &report, const DisplayItem &item, int page)
{
    const QString text = pageVariableText(item.variable, page + 1, report.pageCount());
    const int width = int(std::ceil(report.fonts.width(item.font, text)));
    int left = item.rect.left();
    if (item.alignment == Alignment::Right)
        left += item.rect.width() - width;
    else if (item.alignment == Alignment::Center)
        left += (item.rect.width() - width) / 2;
    const int height = int(std::lround(report.fonts.lineHeight(item.font)));
    return {QRect(left, item.rect.top(), width, height),
            QRect(item.rect.topLeft(), QSize(item.rect.width(), height)),
            text,
            item.font,
            report.fonts.color(item.font),
            item.alignment};
}

TextStyle textStyle(const RenderedReport &report, const PageText &text)
{
    TextStyle style;
    style.color = text.color.isValid() ? text.color : QColor(Qt::black);
    if (text.font < 0) {
        style.family = kRichTextFamily;
        style.points = halfPoints(text.rect.height() / kLineHeightPerPoint);
        return style;
    }
    const QFont &font = report.fonts.font(text.font);
    style.family = font.family();
    style.points = halfPoints(font.pixelSize() * report.fonts.micrometresPerPixel(text.font) / kMicrometresPerPoint);
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    return style;
}

}  // namespace omreport
