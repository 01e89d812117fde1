#include "platform/report/devices/omHtmlDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omPagePictures.h"
#include "platform/report/layout/omPageTexts.h"

namespace omreport {

namespace {

QString mm(int micrometres)
{
    return QString::number(micrometres / 1000.0, 'f', 2) + QStringLiteral("mm");
}

QString place(const QRect &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString colour(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

QString border(const QColor &c, int width)
{
    return c.isValid() && width > 0 ? QStringLiteral("border:%1 solid %2;").arg(mm(width), colour(c)) : QString();
}

// A text as a quoted CSS string. A font name comes from the template, which
// may come from anywhere: every character but letters, digits, blanks,
// hyphens and underscores is written as a hexadecimal escape, so that no
// quote, backslash, line break or markup can end the string or the style
// attribute it stands in.
QString cssString(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || c == U' ' || c == U'-' || c == U'_')
            out += QString::fromUcs4(&c, 1);
        else
            out += QStringLiteral("\\%1 ").arg(uint(c), 0, 16);
    }
    return out + QLatin1Char('\'');
}

// A text as HTML content: markup characters escaped, and the control
// characters HTML allows nowhere (all but tab, line feed, form feed and
// carriage return, and DEL with the C1 controls) left out, so that a NUL or
// an escape in a caption cannot make the page one that browsers refuse.
QString htmlText(const QString &text)
{
    QString kept = text;
    kept.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\f' && u != u'\r') || (u >= 0x7f && u <= 0x9f);
    });
    return kept.toHtmlEscaped();
}

QString textBlock(const RenderedReport &report, const PageText &t)
{
    const TextStyle s = textStyle(report, t);
    QString style = place(t.box) + QStringLiteral("font-family:%1;font-size:%2pt;color:%3;")
                                       .arg(cssString(s.family), QString::number(s.points), colour(s.color));
    if (s.bold)
        style += QStringLiteral("font-weight:bold;");
    if (s.italic)
        style += QStringLiteral("font-style:italic;");
    if (s.underline || s.strikeOut)
        style += QStringLiteral("text-decoration:%1;")
                     .arg(QStringLiteral("%1 %2")
                              .arg(s.underline ? QStringLiteral("underline") : QString(),
                                   s.strikeOut ? QStringLiteral("line-through") : QString())
                              .trimmed());
    if (t.alignment != Alignment::Left)
        style += t.alignment == Alignment::Right ? QStringLiteral("text-align:right;")
                                                 : QStringLiteral("text-align:center;");
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, htmlText(t.text));
}

QString shapeBlock(const DisplayItem &item)
{
    QString style = place(item.rect);
    if (item.kind == ItemKind::Fill) {
        style += QStringLiteral("background:%1;").arg(colour(item.color));
    } else {
        style += border(item.color, item.penWidth);
        if (item.fill.isValid())
            style += QStringLiteral("background:%1;").arg(colour(item.fill));
        if (item.shape == ShapeKind::Ellipse)
            style += QStringLiteral("border-radius:50%;");
        else if (item.shape == ShapeKind::RoundRect)
            style += QStringLiteral("border-radius:10%;");
        style += QStringLiteral("box-sizing:border-box;");
    }
    return QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
}

// A line as an SVG drawing of its bounding box, so that slanted lines show too.
QString lineBlock(const DisplayItem &item)
{
    const QRect box = item.rect.normalized().adjusted(0, 0, 1, 1);
    const QPoint from = item.rect.topLeft() - box.topLeft();
    const QPoint to = from + QPoint(item.rect.width(), item.rect.height());
    return QStringLiteral(
               "<svg style=\"%1overflow:visible;\" viewBox=\"0 0 %2 %3\"><line x1=\"%4\" y1=\"%5\" x2=\"%6\" "
               "y2=\"%7\" stroke=\"%8\" stroke-width=\"%9\"/></svg>\n")
        .arg(place(box), QString::number(box.width()), QString::number(box.height()), QString::number(from.x()),
             QString::number(from.y()), QString::number(to.x()), QString::number(to.y()), colour(item.color),
             QString::number(qMax(1, item.penWidth)));
}

QString pictureBlock(const RenderedReport &report, const PagePicture &picture)
{
    const PictureFile file = pictureFile(report, picture);
    if (file.bytes.isEmpty())
        return {};
    return QStringLiteral("<img alt=\"\" style=\"%1\" src=\"data:image/%2;base64,%3\">\n")
        .arg(place(picture.rect), QString::fromLatin1(file.format), QString::fromLatin1(file.bytes.toBase64()));
}

}  // namespace

QString htmlDocument(const RenderedReport &report)
{
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                       "body{background:#808080;margin:0;padding:8mm 0;}\n"
                       ".page{position:relative;overflow:hidden;background:#ffffff;margin:0 auto 8mm auto;"
                       "width:%2;height:%3;page-break-after:always;}\n"
                       ".page>*{position:absolute;margin:0;}\n"
                       ".t{white-space:pre;line-height:1.15;overflow:visible;}\n"
                       "@media print{body{background:none;padding:0;}.page{margin:0;}}\n"
                       "</style>\n</head>\n<body>\n")
            .arg(htmlText(report.name), mm(report.page.pageWidth()), mm(report.page.pageHeight()));
    for (int page = 0; page < report.pageCount(); ++page) {
        html += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(page + 1);
        for (const DisplayItem &item : report.pages[size_t(page)].items) {
            switch (item.kind) {
            case ItemKind::Fill:
            case ItemKind::Frame: html += shapeBlock(item); break;
            case ItemKind::Line: html += lineBlock(item); break;
            default: break;
            }
        }
        for (const PagePicture &picture : pagePictures(report, page))
            html += pictureBlock(report, picture);
        for (const PageText &text : pageTexts(report, page))
            html += textBlock(report, text);
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

bool HtmlDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    writeOutputFile(job.fileName, htmlDocument(*report).toUtf8());
    return true;
}

}  // namespace omreport
