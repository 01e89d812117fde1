/*
 * Lays out the objects of one band as a block of fixed items and flows. Each visible object is
 * sent by its kind to a method that adds either items at a set place or a flow, whose content can
 * grow and be cut between pages. Once all objects are in, build moves down what stands below
 * growing flows and works out the block's height. Fonts, pictures and rich text go into the shared
 * output m_out, and the items refer to them by number.
 */
#include "platform/report/layout/omBandLayout.h"

#include "platform/htmledit/omNoteFormat.h"
#include "platform/report/layout/omValueFormat.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace omreport {

namespace {

// Callers add this before the text or slice it belongs to, so that the background lies beneath.
DisplayItem fillItem(const QRect &rect, const QColor &color)
{
    DisplayItem i;
    i.kind = ItemKind::Fill;
    i.rect = rect;
    i.color = color;
    return i;
}

QString defaultDateFormat(SystemVariable v)
{
    switch (v) {
    case SystemVariable::PrintDate: return QStringLiteral("MM/dd/yyyy");
    case SystemVariable::PrintTime: return QStringLiteral("h:mm:ss AP");
    default: return QStringLiteral("MM/dd/yyyy h:mm:ss AP");
    }
}

bool isPageVariable(SystemVariable v)
{
    // These variables get no text here: addObjectItems passes them on as PageVariable items that
    // name the variable.
    return v == SystemVariable::PageNumber || v == SystemVariable::PageCount || v == SystemVariable::PageNofM;
}

// Text lines of one object, laid out from its top.
struct TextLines {
    QStringList lines;
    int font = -1;
    // Rounded up to a whole µm, so that lines set one below another do not overlap.
    int lineHeight = 0;
    int ascent = 0;
};

}  // namespace

qint64 Flow::cutAtMost(qint64 from, qint64 limit) const
{
    // The cuts must be in ascending order. With cuts at 4000, 8000 and 12000 and a limit of 9000
    // the result is 8000. A result equal to `from` means that no further piece fits within the
    // limit.
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), limit);
    return after == cuts.begin() ? from : qMax(from, *(after - 1));
}

BandBlock BandLayout::build(const Band &band) const
{
    BandBlock block;
    block.designHeight = band.height;
    for (const ReportObject &o : band.objects)
        if (o.visible)
            addObject(o, block);
    // Flows from the top down, so that those above a flow are placed first.
    std::vector<Flow *> flows;
    // The pointers are taken after the last object was added, since a growing vector would move
    // the flows.
    for (Flow &f : block.flows)
        flows.push_back(&f);
    std::stable_sort(flows.begin(), flows.end(),
                     [](const Flow *a, const Flow *b) { return a->objectTop < b->objectTop; });
    qint64 growth = 0;
    for (Flow *f : flows) {
        // The sort has already settled the shift of every flow further up. A flow counts as above
        // only when its designed box ends at or before this one's top, so flows side by side do
        // not push each other; the test on the tops also keeps a flow of no height from pushing
        // itself.
        for (const Flow *above : flows)
            if (above->objectTop < f->objectTop && above->designBottom() <= f->objectTop) {
                // The largest push wins, they are not added up: below two neighbours that grow by
                // 3000 and 5000, a flow moves down 5000. A chain of flows does add up, through the
                // shift of the one above.
                f->shiftedBy = qMax(f->shiftedBy, above->shiftedBy + above->growth());
                f->level = qMax(f->level, above->level + 1);
            }
        // The last term covers content running past the band's bottom: in a band 10000 high, a
        // flow at 8000 with 5000 of content needs 3000 more, even if its own box was designed 4000
        // high and grew by only 1000. Growth starts at 0, so a block is never lower than its band.
        growth = std::max<qint64>(
            {growth, f->shiftedBy + f->growth(), f->objectTop + f->shiftedBy + f->contentHeight - band.height});
    }
    // Fixed items are moved by flows but move nothing themselves. Their shift is at most the
    // growth found above, so an item that stood inside the band stays inside the block.
    for (FixedItems &fixed : block.fixed)
        for (const Flow &f : block.flows)
            if (f.designBottom() <= fixed.top) {
                fixed.shiftedBy = qMax(fixed.shiftedBy, f.shiftedBy + f.growth());
                fixed.level = qMax(fixed.level, f.level + 1);
            }
    block.height = band.height + growth;
    return block;
}

QString BandLayout::textOf(const ReportObject &o) const
{
    switch (o.kind) {
    case ObjectKind::Label: return o.caption;
    case ObjectKind::Memo:
    case ObjectKind::RichText: return o.isDataAware() ? formatValue(m_values.fieldValue(o), QString()) : o.caption;
    case ObjectKind::DataText: return formatValue(m_values.fieldValue(o), o.displayFormat);
    case ObjectKind::Calc: return formatValue(m_values.totalValue(o), o.displayFormat);
    // Only dates and times get here, as addObjectItems handles the page variables first. The time
    // comes from the options, so it does not change from band to band.
    case ObjectKind::SystemVariable:
        return m_options.printedAt.toString(o.displayFormat.isEmpty() ? defaultDateFormat(o.variable)
                                                                      : o.displayFormat);
    default: return QString();
    }
}

// Objects keep their fonts for the whole run, so each is looked up once.
int BandLayout::fontOf(const ReportObject &o) const
{
    // The key is the object's address, so the template's objects must stay where they are while
    // this layout is in use.
    auto known = m_fonts.constFind(&o);
    if (known == m_fonts.constEnd())
        known = m_fonts.insert(&o, m_out.fonts.add(o.font));
    return *known;
}

void BandLayout::addObject(const ReportObject &o, BandBlock &block) const
{
    // The branches of addObjectItems return at many points, so the height is set here on the
    // entries just added. An object that became a flow added none, and earlier entries are left
    // alone.
    const size_t fixedBefore = block.fixed.size();
    addObjectItems(o, block);
    for (size_t i = fixedBefore; i < block.fixed.size(); ++i)
        block.fixed[i].height = o.height;
}

void BandLayout::addObjectItems(const ReportObject &o, BandBlock &block) const
{
    const QRect box(o.left, o.top, o.width, o.height);
    switch (o.kind) {
    case ObjectKind::Line: {
        DisplayItem i;
        i.kind = ItemKind::Line;
        i.color = o.penColor;
        i.penWidth = o.penWidth;
        // The line runs along one edge of the object's box as a rectangle without thickness; the
        // thickness is in penWidth.
        switch (o.linePosition) {
        case LinePosition::Top: i.rect = QRect(o.left, o.top, o.width, 0); break;
        case LinePosition::Bottom: i.rect = QRect(o.left, o.top + o.height, o.width, 0); break;
        case LinePosition::Left: i.rect = QRect(o.left, o.top, 0, o.height); break;
        case LinePosition::Right: i.rect = QRect(o.left + o.width, o.top, 0, o.height); break;
        }
        block.fixed.push_back({o.top, 0, {i}});
        return;
    }
    case ObjectKind::Shape: {
        DisplayItem i;
        i.kind = ItemKind::Frame;
        i.rect = box;
        i.color = o.penColor;
        i.fill = o.brushColor;
        i.penWidth = o.penWidth;
        i.shape = o.shape;
        block.fixed.push_back({o.top, 0, {i}});
        return;
    }
    case ObjectKind::Image:
        addPicture(o, o.isDataAware() ? m_values.fieldValue(o).toByteArray() : o.imageData, block);
        return;
    case ObjectKind::SystemVariable:
        if (isPageVariable(o.variable)) {
            DisplayItem i;
            i.kind = ItemKind::PageVariable;
            i.rect = box;
            i.font = fontOf(o);
            i.color = o.font.color;
            i.alignment = o.alignment;
            i.variable = o.variable;
            FixedItems fixed{o.top, 0, {}};
            if (o.backColor.isValid())
                fixed.items.push_back(fillItem(box, o.backColor));
            fixed.items.push_back(i);
            block.fixed.push_back(fixed);
            return;
        }
        // Dates and times go on as ordinary text, below the switch.
        break;
    case ObjectKind::RichText: {
        // A note prints as the Request page shows it: formatted when it is
        // HTML, else as it is written, in the same font.
        const QString text = textOf(o);
        if (omhtml::isNoteHtml(text))
            addRichText(o, text, block);
        else
            addTextIn(m_out.fonts.add(richTextSource(o, text).font), o, text, true, block);
        return;
    }
    // A memo wraps whatever its wordWrap says.
    case ObjectKind::Memo: addText(o, textOf(o), true, block); return;
    default: break;
    }
    addText(o, textOf(o), o.wordWrap, block);
}

void BandLayout::addText(const ReportObject &o, const QString &text, bool wraps, BandBlock &block) const
{
    addTextIn(fontOf(o), o, text, wraps, block);
}

// Breaks the text into lines once, then wraps the drawing of any stretch of them in a function. A
// box of fixed size calls it at once for its own height; a growing one stores it in a flow, to be
// called for each piece.
void BandLayout::addTextIn(int font, const ReportObject &o, const QString &text, bool wraps, BandBlock &block) const
{
    TextLines t;
    t.font = font;
    const FontTable &fonts = m_out.fonts;
    t.lineHeight = int(std::ceil(fonts.lineHeight(t.font)));
    t.ascent = int(std::lround(fonts.ascent(t.font)));
    if (wraps) {
        t.lines = fonts.wrap(t.font, text, o.width);
    } else {
        // The pair is replaced before the single character, otherwise "a\r\nb" would give an empty
        // line between its two. Each paragraph then gives one line, fitted to the width.
        QString normalized = text;
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        for (const QString &paragraph : normalized.split(u'\n'))
            t.lines << fonts.fitLine(t.font, paragraph, o.width);
    }
    const QColor back = o.backColor;
    const ReportObject *object = &o;
    const FontTable *table = &m_out.fonts;
    // Draws the content from `from` up to but not including `to`, with `from` placed at y. A flow
    // keeps this function after the call ends, so the lines are copied into it, while the object
    // and the font table are held by pointer and must outlive the block.
    auto emitContent = [t, back, object, table](qint64 from, qint64 to, int x, int y, std::vector<DisplayItem> &items) {
        if (back.isValid())
            items.push_back(fillItem(QRect(x + object->left, y, object->width, int(qMax<qint64>(to - from, 0))), back));
        const qsizetype first = t.lineHeight > 0 ? qsizetype((from + t.lineHeight - 1) / t.lineHeight) : 0;
        for (qsizetype n = first; n < t.lines.size(); ++n) {
            const qint64 top = n * qint64(t.lineHeight);
            if (top >= to)
                break;
            const QString &line = t.lines.at(n);
            if (line.isEmpty())
                continue;
            const int width = int(std::ceil(table->width(t.font, line)));
            // For a line wider than its box the offset is negative: it sticks out on the left, or
            // on both sides when centred, and the clip below holds it in.
            int left = object->left;
            if (object->alignment == Alignment::Right)
                left += object->width - width;
            else if (object->alignment == Alignment::Center)
                left += (object->width - width) / 2;
            DisplayItem i;
            i.kind = ItemKind::Text;
            i.text = line;
            i.font = t.font;
            i.color = table->color(t.font);
            // The rectangle fits the text closely, after alignment; box keeps the object's own
            // left edge and width.
            i.rect = QRect(x + left, y + int(top - from), width, t.lineHeight);
            i.box = QRect(x + object->left, i.rect.top(), object->width, t.lineHeight);
            i.baseline = i.rect.top() + t.ascent;
            // content [from, to) shows in the box, and a letter wider than it only there
            if (top + t.lineHeight > to || width > object->width)
                i.clip = QRect(x + object->left, y, object->width, int(to - from));
            items.push_back(std::move(i));
        }
    };
    // In a box 10000 high with lines of 4000, the third line starts at 8000 and is drawn clipped
    // at 10000; a fourth would start at 12000 and is left out.
    if (!o.growsWithContent()) {  // cut by its box
        FixedItems fixed{o.top, 0, {}};
        emitContent(0, o.height, 0, o.top, fixed.items);
        block.fixed.push_back(std::move(fixed));
        return;
    }
    Flow f;
    f.objectTop = o.top;
    f.designHeight = o.height;
    // The lines are counted in 64 bits, as a long text can be taller than an int holds. A cut
    // follows each line, so three lines of 4000 give 4000, 8000 and 12000, the last being the full
    // height.
    f.contentHeight = t.lines.size() * qint64(t.lineHeight);
    for (qsizetype n = 1; n <= t.lines.size(); ++n)
        f.cuts.push_back(n * qint64(t.lineHeight));
    f.emitContent = emitContent;
    block.flows.push_back(std::move(f));
}

RichTextSource BandLayout::richTextSource(const ReportObject &o, const QString &html) const
{
    // The options replace the object's font name and size only where they are set. The room kept
    // free below a picture is two lines of that final size, with 72 points to the inch: at 10
    // points 7055 µm, so a page room of 200000 leaves 192945. The font must therefore be settled
    // first.
    RichTextSource source{html, o.font, o.width};
    if (!m_options.richTextFont.isEmpty())
        source.font.name = m_options.richTextFont;
    if (m_options.richTextFontSize > 0)
        source.font.size = m_options.richTextFontSize;
    // A picture fits on a page below the page header, with room for the
    // text beside it to go below the line it stands on.
    source.pictureHeight = std::max(1, m_values.pageRoom() - int(2 * source.font.size * 25400 / 72));
    return source;
}

void BandLayout::addRichText(const ReportObject &o, const QString &html, BandBlock &block) const
{
    const RichTextSource source = richTextSource(o, html);
    auto layout = std::make_unique<RichTextLayout>(source);
    if (const std::optional<QString> &text = layout->refusedText()) {
        // A note too complex to lay out prints as its text, as it shows on
        // screen: its lines wrapped where they fill the width, all of it.
        addTextIn(m_out.fonts.add(source.font), o, *text, true, block);
        return;
    }
    // Lines, height and breaks are read out now, because the layout is handed over to m_out just
    // below and the pointer is empty afterwards.
    const std::vector<RichTextLine> lines = layout->lines();
    const int contentHeight = layout->height();
    std::vector<int> cuts = layout->breaks();
    const int resource = m_out.addRichText(source, std::move(layout));
    const ReportObject *object = &o;
    const QColor back = o.backColor;
    auto emitContent = [lines, resource, object, back](qint64 from, qint64 to, int x, int y,
                                                       std::vector<DisplayItem> &items) {
        const QRect box(x + object->left, y, object->width, int(qMax<qint64>(to - from, 0)));
        if (back.isValid())
            items.push_back(fillItem(box, back));
        // One item shows the stretch of the stored layout that begins at sliceTop; all pieces of a
        // note share that layout by its resource number. The items after it carry the same lines
        // as text, each with its place.
        DisplayItem slice;
        slice.kind = ItemKind::RichSlice;
        slice.rect = box;
        slice.resource = resource;
        slice.sliceTop = int(from);  // rich text is no taller than an int
        slice.color = object->font.color;
        items.push_back(slice);
        // The search needs the lines ordered by their tops. As with plain text, a line belongs to
        // the piece in which it begins.
        const auto first = std::lower_bound(lines.begin(), lines.end(), from,
                                            [](const RichTextLine &l, qint64 top) { return l.top < top; });
        for (auto l = first; l != lines.end() && l->top < to; ++l) {
            if (l->text.isEmpty())
                continue;
            DisplayItem text;
            text.kind = ItemKind::RichLineText;
            text.text = l->text;
            text.rect = QRect(box.left() + l->left, y + int(l->top - from), l->right - l->left, l->bottom - l->top);
            items.push_back(std::move(text));
        }
    };
    if (!o.growsWithContent()) {
        FixedItems fixed{o.top, 0, {}};
        emitContent(0, o.height, 0, o.top, fixed.items);
        block.fixed.push_back(std::move(fixed));
        return;
    }
    Flow f;
    f.objectTop = o.top;
    f.designHeight = o.height;
    f.contentHeight = contentHeight;
    // Cuts fall where the rich text layout allows a break, not at even steps as in plain text.
    f.cuts.assign(cuts.begin(), cuts.end());
    f.emitContent = emitContent;
    block.flows.push_back(std::move(f));
}

void BandLayout::addPicture(const ReportObject &o, const QByteArray &bytes, BandBlock &block) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Only the size is asked for here; the bytes are stored as they came. Empty bytes or a size
    // that cannot be read add nothing to the block.
    const QSize size = reader.size();
    if (bytes.isEmpty() || !size.isValid() || size.isEmpty())
        return;
    QRect rect(o.left, o.top, o.width, o.height);
    if (o.keepAspect) {
        // A picture of 400 by 200 pixels in a box 30000 square becomes 30000 by 15000 and is set
        // 7500 below the top, in the middle. Without keepAspect it is stretched over the whole
        // box.
        const QSize fitted = size.scaled(rect.size(), Qt::KeepAspectRatio);
        rect = QRect(rect.left() + (rect.width() - fitted.width()) / 2,
                     rect.top() + (rect.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    }
    DisplayItem i;
    i.kind = ItemKind::Picture;
    i.rect = rect;
    i.resource = m_out.addPicture(bytes);
    block.fixed.push_back({o.top, 0, {i}});
}

}  // namespace omreport
