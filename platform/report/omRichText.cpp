/*
 * Lays out HTML at one pixel per micrometre and finds where it can be cut between pages.
 * layoutRichText() builds the document, richTextLines() reads its line boxes, and richTextBreak()
 * picks a cut from them. isHtmlText() tells beforehand whether a text is to be treated as HTML at
 * all.
 */
#include "platform/report/omRichText.h"

#include "platform/report/omFontTable.h"

#include "platform/htmledit/omHtmlElements.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace omreport {

namespace {

// Pictures load only from data: addresses; a note never reaches out to
// files or the network when it is printed. Any other picture is left blank
// (rather than shown as a broken-picture sign).
class EmbeddedOnlyDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        const QString address = name.toString(QUrl::FullyEncoded);
        if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return blank();
        const qsizetype comma = address.indexOf(u',');
        if (comma < 0)
            return blank();
        // For data:image/png;base64,AAAA the comma is at index 21, so the header is the 16
        // characters image/png;base64.
        const QString header = address.mid(5, comma - 5);
        // The address was taken fully encoded, so its percent escapes must be undone before base64
        // decoding.
        const QByteArray payload = QUrl::fromPercentEncoding(address.mid(comma + 1).toLatin1()).toLatin1();
        const QByteArray bytes = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                                     ? QByteArray::fromBase64(payload)
                                     : payload;
        const QImage image = QImage::fromData(bytes);
        return image.isNull() ? blank() : QVariant(image);
    }

private:
    static QVariant blank()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }
};

// A paint device of one pixel per micrometre, for layout only.
QPaintDevice *measuringDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // A million dots per metre is 25400 dpi, so a 12-point font is 12/72 inch or about 4233
        // pixels, the same number as its size in µm.
        image.setDotsPerMeterX(1000000);
        image.setDotsPerMeterY(1000000);
        return image;
    }();
    return &device;
}

}  // namespace

bool isHtmlText(const QString &text)
{
    const QString start = text.trimmed().left(16);
    if (start.startsWith(QLatin1String("<!doctype"), Qt::CaseInsensitive))
        return true;
    for (const char *tag : {"<html>", "<style>", "<body>"})
        if (start.startsWith(QLatin1String(tag)))
            return true;
    return false;
}

std::unique_ptr<QTextDocument> layoutRichText(const RichTextSource &source)
{
    auto document = std::make_unique<EmbeddedOnlyDocument>();
    // The layout takes its resolution from this device, so it is set before the font, width and
    // text. The device is static because the layout keeps only a pointer to it.
    document->documentLayout()->setPaintDevice(measuringDevice());
    QFont font(source.font.name);
    font.setPointSizeF(source.font.size);
    font.setBold(source.font.bold);
    font.setItalic(source.font.italic);
    font.setUnderline(source.font.underline);
    font.setStrikeOut(source.font.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setTextWidth(source.width);
    document->setHtml(omhtml::checkboxesAsText(source.html));
    return document;
}

std::vector<RichTextLine> richTextLines(QTextDocument &document)
{
    std::vector<RichTextLine> lines;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        for (int i = 0; text && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            RichTextLine l;
            // Line positions are relative to their block. Rounding the top down and the bottom up
            // keeps the whole line inside its box: 10.6 to 30.8 becomes 10 to 31.
            l.top = int(box.top() + line.y());
            l.bottom = int(std::ceil(box.top() + line.y() + line.height()));
            l.left = int(box.left() + line.x());
            l.right = int(std::ceil(box.left() + line.x() + line.naturalTextWidth()));
            l.text = block.text().mid(line.textStart(), line.textLength()).trimmed();
            lines.push_back(l);
        }
    }
    // Table cells side by side come one after the other in the document, so lines are sorted by
    // their top; equal tops keep document order.
    std::stable_sort(lines.begin(), lines.end(), [](const RichTextLine &a, const RichTextLine &b) { return a.top < b.top; });
    return lines;
}

// Both from and limit count from the top of the document. With lines at 0-400, 400-800 and
// 800-1200, from 0 and limit 1000 give 800. When no cut lies between them, from itself is
// returned, which the caller must take as no progress.
int richTextBreak(const std::vector<RichTextLine> &lines, int from, int limit)
{
    int best = from;
    for (const RichTextLine &candidate : lines) {
        const int y = candidate.bottom;
        if (y <= best || y > limit)
            continue;
        // Lines beside each other may differ in height: with one ending at 400 and its neighbour
        // at 600, only 600 cuts neither.
        const bool cutsALine = std::any_of(lines.begin(), lines.end(),
                                           [y](const RichTextLine &l) { return l.top < y && l.bottom > y; });
        if (!cutsALine)
            best = y;
    }
    return best;
}

}  // namespace omreport
