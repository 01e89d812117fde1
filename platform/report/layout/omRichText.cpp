#include "platform/report/layout/omRichText.h"

#include "platform/htmledit/omHtmlElements.h"
#include "platform/htmledit/omNoteBounds.h"
#include "platform/htmledit/omNoteFormat.h"
#include "platform/htmledit/omNoteReader.h"
#include "platform/report/layout/omFontTable.h"
#include "platform/report/layout/omRichTextBounds.h"
#include "platform/report/layout/omRichTextListMarks.h"
#include "platform/report/layout/omRichTextPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace omreport {

namespace {

// Pictures load only from data: addresses; a note never reaches out to
// files or the network when it is printed. Any other picture is left blank
// (rather than shown as a broken-picture sign). Once every picture has its
// size in its format (fitPictures), laying the text out reads none of them:
// they are read when they are drawn.
// Qt asks for a picture several times as it draws it: while the document
// reads pictures, each is read once and kept.
class EmbeddedOnlyDocument : public QTextDocument {
public:
    void setReadsPictures(bool reads)
    {
        m_readsPictures = reads;
        if (!reads)
            m_read.clear();
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        if (!m_readsPictures)
            return blank();
        auto read = m_read.constFind(name);
        if (read == m_read.constEnd()) {
            const QImage image = QImage::fromData(embeddedPictureBytes(name.toString(QUrl::FullyEncoded)));
            read = m_read.insert(name, image.isNull() ? blank() : QVariant(image));
        }
        return *read;
    }

private:
    static QVariant blank()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    bool m_readsPictures = true;
    QHash<QUrl, QVariant> m_read;  // while it reads pictures
};

// Whether a document of the report's own reads its pictures when asked.
void setReadsPictures(QTextDocument &document, bool reads)
{
    if (auto *embedded = dynamic_cast<EmbeddedOnlyDocument *>(&document))
        embedded->setReadsPictures(reads);
}

// Reads the document's pictures for as long as it lives.
class ReadingPictures {
public:
    explicit ReadingPictures(QTextDocument &document) : m_document(document) { setReadsPictures(m_document, true); }
    ~ReadingPictures() { setReadsPictures(m_document, false); }
    ReadingPictures(const ReadingPictures &) = delete;
    ReadingPictures &operator=(const ReadingPictures &) = delete;

private:
    QTextDocument &m_document;
};

constexpr double kUnit = RichTextLayout::kMicrometresPerUnit;
constexpr double kEdge = 0.1;  // µm
// A piece ends at the first paragraph that ends after this many characters,
// and a longer paragraph is split; so a piece holds a few hundred lines at
// most, a few metres in ordinary print. A numbered list stays in one piece
// up to eight times as much, so that Qt numbers most of its items itself.
constexpr int kPieceCharacters = 1000;
constexpr int kListCharacters = 8 * kPieceCharacters;
// Nor is a piece ever taller than this (by a bound of its height taken
// before it is laid out, as if every character broke onto a line of its
// own), however large its fonts, lines and pictures: it stays far from the
// units at which the layout stops working, even with a table beside it.
constexpr double kPieceMicrometres = 40e6;
constexpr double kMicrometresPerPixel = 25400.0 / 96;  // at the screen resolution

// A paint device of one layout unit per `micrometres`, for layout only.
QImage layoutDevice(double micrometres)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(1000000 / micrometres));
    image.setDotsPerMeterY(int(1000000 / micrometres));
    return image;
}

// The device the text is laid out on, of one unit per kMicrometresPerUnit.
QPaintDevice *measuringDevice()
{
    static QImage device = layoutDevice(kUnit);
    return &device;
}

// A device fifty times coarser, on which a table of a note is measured
// before it is laid out: there, even the longest table a note may hold
// stays far from the units at which the layout stops working.
constexpr double kCoarseUnit = 50 * kUnit;
// The longest table laid out; the pieces around it add a few metres at most.
constexpr double kMaxTableMicrometres = 40e6;

QPaintDevice *coarseDevice()
{
    static QImage device = layoutDevice(kCoarseUnit);
    return &device;
}

// The layout of a document that is only read and edited: Qt's own would
// start laying it all out, in steps, as soon as anything asks where a
// cursor is.
class NoLayout final : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 0; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

// A document's horizontal lengths in pixels (left and right margins and
// first-line indents of its paragraphs, pixel sizes of its fonts) laid out
// on the device as the screen shows them: Qt scales the vertical ones and
// the indents of paragraphs and lists to the device's resolution, but not
// these.
void scaleHorizontalLengths(QTextDocument &document, double devicePixelsPerPixel)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * devicePixelsPerPixel);
        format.setRightMargin(format.rightMargin() * devicePixelsPerPixel);
        format.setTextIndent(format.textIndent() * devicePixelsPerPixel);
        QTextCursor(block).setBlockFormat(format);
    }
    std::vector<std::pair<int, int>> pixelSized;  // ranges of text sized in pixels
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::FontPixelSize))
                pixelSized.emplace_back(it.fragment().position(), it.fragment().length());
    QTextCursor cursor(&document);
    for (const auto &[position, length] : pixelSized) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        format.setProperty(QTextFormat::FontPixelSize,
                           std::max(1, int(std::lround(format.intProperty(QTextFormat::FontPixelSize) *
                                                       devicePixelsPerPixel))));
        cursor.setCharFormat(format);
    }
}

// An empty document with the source's default font, not laid out.
std::unique_ptr<QTextDocument> emptyDocument(const RichTextSource &source)
{
    auto document = std::make_unique<EmbeddedOnlyDocument>();
    document->setDocumentLayout(new NoLayout(document.get()));
    QFont font(source.font.name);
    font.setPointSizeF(source.font.size);
    font.setBold(source.font.bold);
    font.setItalic(source.font.italic);
    font.setUnderline(source.font.underline);
    font.setStrikeOut(source.font.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    return document;
}

enum class Units { Fine, Coarse };

// Lays the document out in the source's width on the measuring device (or
// the coarse one) from now on. Qt's layout lays nothing out on a page of no
// size, so the one made here waits for its device and width.
void layOut(QTextDocument &document, const RichTextSource &source, Units units)
{
    document.setPageSize(QSizeF(0, 0));
    QPaintDevice *device = units == Units::Fine ? measuringDevice() : coarseDevice();
    scaleHorizontalLengths(document, device->logicalDpiX() / double(qt_defaultDpiX()));
    document.setDocumentLayout(nullptr);  // Qt's own, made anew
    document.documentLayout()->setPaintDevice(device);
    document.setTextWidth(source.width / (units == Units::Fine ? kUnit : kCoarseUnit));
}

bool isTopLevel(const QTextBlock &block)
{
    return QTextCursor(block).currentFrame() == block.document()->rootFrame();
}

// The size of a text's font in pixels of the screen resolution; `fallback`
// for a text without a size of its own.
double fontPixels(const QTextCharFormat &format, double fallback)
{
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize);
    if (format.hasProperty(QTextFormat::FontPointSize))
        return format.fontPointSize() * 96 / 72;
    return fallback;
}

// The tallest a line of the paragraph can be, in µm, before it is laid out:
// twice its largest font (no font's lines are taller), its tallest picture
// (each has its height, fitPictures), with its line height.
double lineBound(const QTextBlock &block)
{
    const QFont font = block.document()->defaultFont();
    const double defaultFont = font.pointSizeF() > 0 ? font.pointSizeF() * 96 / 72 : font.pixelSize();
    double tallest = 2 * fontPixels(block.charFormat(), defaultFont);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        tallest = std::max(tallest, format.isImageFormat() ? format.toImageFormat().height()
                                                           : 2 * fontPixels(format, defaultFont));
    }
    const QTextBlockFormat format = block.blockFormat();
    const double lineHeight = std::max(0.0, format.lineHeight());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight: tallest *= std::max(1.0, lineHeight / 100); break;
    case QTextBlockFormat::FixedHeight:
    case QTextBlockFormat::MinimumHeight: tallest = std::max(tallest, lineHeight); break;
    case QTextBlockFormat::LineDistanceHeight: tallest += lineHeight; break;
    default: break;
    }
    return tallest * kMicrometresPerPixel;
}

// The tallest the paragraph can be, in µm, with its margins.
double paragraphBound(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return block.length() * lineBound(block) +
           (std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin())) * kMicrometresPerPixel;
}

// Splits each paragraph of the document's body longer than a piece (in
// characters, or in the height it can take) at its last line break (or
// else its last space) within a piece's length; the two parts keep the
// paragraph's format without spacing between them, the second without a
// first-line indent or a list mark of its own. True when any was split.
bool splitLongParagraphs(QTextDocument &document)
{
    bool split = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() <= 2 || !isTopLevel(block))
            continue;
        const int most = int(std::clamp(kPieceMicrometres / lineBound(block), 1.0, double(kPieceCharacters)));
        for (; block.length() > most + 1; block = block.next()) {
            const QString text = block.text();
            qsizetype cut = text.lastIndexOf(QChar::LineSeparator, most);
            if (cut <= 0)
                cut = text.lastIndexOf(u' ', most);
            const bool dropsTheSeparator = cut > 0;
            if (!dropsTheSeparator)
                cut = most;
            QTextBlockFormat rest = block.blockFormat();
            rest.setTopMargin(0);
            rest.setTextIndent(0);
            if (const QTextList *list = block.textList()) {
                rest.setObjectIndex(-1);
                rest.setIndent(rest.indent() + list->format().indent());
            }
            QTextBlockFormat first = block.blockFormat();
            first.setBottomMargin(0);
            QTextCursor cursor(&document);
            cursor.setPosition(block.position() + int(cut));
            if (dropsTheSeparator)
                cursor.setPosition(block.position() + int(cut) + 1, QTextCursor::KeepAnchor);
            cursor.insertBlock(rest);
            QTextCursor(block).setBlockFormat(first);
            split = true;
        }
    }
    return split;
}

// The pieces' ranges of positions, each from the start of a paragraph of
// the body to the end of one.
std::vector<std::pair<int, int>> pieceRanges(QTextDocument &document)
{
    std::vector<std::pair<int, int>> ranges;
    int start = 0;
    int characters = 0;
    double height = 0;  // µm, bounded from above
    QTextBlock previous;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) {  // a table: it stays with the paragraphs around it
            characters += it.currentFrame()->lastPosition() - it.currentFrame()->firstPosition();
            previous = QTextBlock();
            continue;
        }
        const double bound = paragraphBound(block);
        const bool tooTall = height + bound > kPieceMicrometres;
        const bool listGoesOn = !tooTall && omhtml::isNumbered(block.textList()) && previous.isValid() &&
                                previous.textList() == block.textList() && characters < kListCharacters;
        if (previous.isValid() && (characters >= kPieceCharacters || tooTall) && !listGoesOn) {
            ranges.emplace_back(start, previous.position() + previous.length() - 1);
            start = block.position();
            characters = 0;
            height = 0;
        }
        characters += block.length();
        height += bound;
        previous = block;
    }
    ranges.emplace_back(start, document.characterCount() - 1);
    return ranges;
}

// A copied range loses the formats of its first paragraph (and with it the
// list the paragraph is an item of, and the font of its list mark), and when that paragraph is a list item
// it comes after an empty paragraph of its own: the piece's first paragraph
// gets the original's format again, and the empty one goes.
void keepFirstParagraph(QTextDocument &piece, const QTextBlock &original, int paragraphs)
{
    if (piece.blockCount() > paragraphs && piece.begin().length() == 1)
        QTextCursor(&piece).deleteChar();
    const QTextBlock first = piece.begin();
    QTextBlockFormat format = original.blockFormat();
    format.setObjectIndex(-1);
    QTextCursor cursor(first);
    cursor.setBlockFormat(format);
    cursor.setBlockCharFormat(original.charFormat());
    const QTextList *list = original.textList();
    if (!list)
        return;
    if (QTextList *copied = first.next().textList(); copied && original.next().textList() == list)
        copied->add(first);
    else
        cursor.createList(list->format());
}

// A numbered list that began in an earlier piece goes on counting here:
// Qt would number its items from 1, so their marks are left out of Qt's
// drawing and given (by the piece's paragraph) with their numbers in the
// whole text (`numbers`, by its paragraphs, of which the piece copies those
// from `firstParagraph` on).
std::vector<std::pair<int, QString>> continueLists(QTextDocument &piece, int firstParagraph,
                                                   const std::vector<int> &numbers)
{
    std::vector<std::pair<int, QString>> marks;
    QHash<const QTextList *, bool> goesOn;  // by the piece's lists
    for (QTextBlock block = piece.begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        if (!omhtml::isNumbered(list))
            continue;
        const int number = numbers[size_t(firstParagraph + block.blockNumber())];
        auto known = goesOn.constFind(list);
        if (known == goesOn.constEnd())
            known = goesOn.insert(list, number > 1);
        if (!*known)
            continue;
        marks.emplace_back(block.blockNumber(), listMarkText(list->format(), number));
        hideListMark(block);
    }
    return marks;
}

// The lines of a laid-out document, in layout units.
struct UnitLine {
    QRectF box;
    QString text;
};

std::vector<UnitLine> unitLines(QTextDocument &document)
{
    std::vector<UnitLine> lines;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        for (int i = 0; text && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.push_back(
                {QRectF(box.left() + line.x(), box.top() + line.y(), line.naturalTextWidth(), line.height()),
                 block.text().mid(line.textStart(), line.textLength()).trimmed()});
        }
    }
    return lines;
}

}  // namespace

namespace {

omhtml::ReadNote readSource(const RichTextSource &source)
{
    return omhtml::readNote(omhtml::checkboxesAsText(source.html));
}

// The note as the note reader rebuilds it, in a document that is not laid
// out, its pictures fitted to the column and a page (so that nothing that
// measures it reads them or takes their own sizes); a note the reader
// refuses is its text.
std::unique_ptr<QTextDocument> readDocument(const RichTextSource &source, const omhtml::ReadNote &note)
{
    std::unique_ptr<QTextDocument> document = emptyDocument(source);
    if (note.excess == omhtml::NoteExcess::None)
        document->setHtml(note.html);
    else
        document->setPlainText(omhtml::withBreaks(note.text));
    fitPictures(*document, {source.width / kMicrometresPerPixel, source.pictureHeight / kMicrometresPerPixel});
    return document;
}

// The height of a table of the document, in µm, laid out alone on the
// coarse device.
double tableHeight(const RichTextSource &source, const QTextTable &table)
{
    QTextCursor range(table.document());
    range.setPosition(table.firstPosition() - 1);
    range.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
    std::unique_ptr<QTextDocument> alone = emptyDocument(source);
    QTextCursor(alone.get()).insertFragment(range.selection());
    layOut(*alone, source, Units::Coarse);
    return alone->size().height() * kCoarseUnit;
}

// The note read into its document, its tables checked.
std::unique_ptr<QTextDocument> checkedDocument(const RichTextSource &source, const omhtml::ReadNote &note)
{
    std::unique_ptr<QTextDocument> document = readDocument(source, note);
    checkRichTextTables(
        *document->rootFrame(), [&source](const QTextTable &table) { return tableHeight(source, table); },
        kMaxTableMicrometres);
    return document;
}

}  // namespace

std::unique_ptr<QTextDocument> richTextDocument(const RichTextSource &source)
{
    return checkedDocument(source, readSource(source));
}

QString richTextPlain(const QString &html)
{
    return omhtml::readNoteText(omhtml::checkboxesAsText(html));
}

QVariant richTextShownValue(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    return omhtml::isNoteHtml(text) ? QVariant(richTextPlain(text)) : value;
}

QStringList richTextFields(const ReportTemplate &report, const QString &pipeline)
{
    QStringList fields;
    report.forEachObject([&](const ReportObject &o) {
        const QString from = o.dataPipeline.isEmpty() ? report.mainPipeline : o.dataPipeline;
        if (o.kind == ObjectKind::RichText && o.isDataAware() && from.compare(pipeline, Qt::CaseInsensitive) == 0 &&
            !fields.contains(o.dataField, Qt::CaseInsensitive))
            fields << o.dataField;
    });
    return fields;
}

RichTextLayout::RichTextLayout(const RichTextSource &source) : m_width(source.width)
{
    // The whole text is read into a document that is never laid out; a
    // note the reader refuses is not laid out here at all.
    const omhtml::ReadNote note = readSource(source);
    if (note.excess != omhtml::NoteExcess::None) {
        m_refusedText = note.text;
        return;
    }
    std::unique_ptr<QTextDocument> whole = checkedDocument(source, note);
    const bool split = splitLongParagraphs(*whole);
    const std::vector<std::pair<int, int>> ranges = pieceRanges(*whole);
    if (ranges.size() == 1) {
        // Read again where the split above changed the text.
        if (split)
            whole = readDocument(source, note);
        setReadsPictures(*whole, false);
        layOut(*whole, source, Units::Fine);
        m_pieces.push_back({0, std::move(whole), {}});
    } else {
        const std::vector<int> numbers = listItemNumbers(*whole);
        for (const auto &[from, to] : ranges) {
            QTextCursor range(whole.get());
            range.setPosition(from);
            range.setPosition(to, QTextCursor::KeepAnchor);
            std::unique_ptr<QTextDocument> piece = emptyDocument(source);
            QTextCursor(piece.get()).insertFragment(range.selection());
            const QTextBlock original = whole->findBlock(from);
            keepFirstParagraph(*piece, original, whole->findBlock(to).blockNumber() - original.blockNumber() + 1);
            std::vector<std::pair<int, QString>> marks = continueLists(*piece, original.blockNumber(), numbers);
            setReadsPictures(*piece, false);
            layOut(*piece, source, Units::Fine);
            m_pieces.push_back({0, std::move(piece), std::move(marks)});
        }
    }
    // In one document the space between two paragraphs is the larger of
    // the bottom margin above and the top margin below; a document leaves
    // out its first top and last bottom margin, so the pieces are set that
    // space apart. Margins are in pixels of the screen resolution.
    const double unitsPerPixel = measuringDevice()->logicalDpiY() / double(qt_defaultDpiY());
    double top = 0;
    double marginAbove = 0;
    for (Piece &piece : m_pieces) {
        if (&piece != &m_pieces.front())
            top += std::max(marginAbove, piece.document->begin().blockFormat().topMargin()) * unitsPerPixel * kUnit;
        marginAbove = piece.document->lastBlock().blockFormat().bottomMargin();
        piece.top = top;
        for (const UnitLine &l : unitLines(*piece.document))
            m_lines.push_back({int(top + l.box.top() * kUnit), int(std::ceil(top + l.box.bottom() * kUnit)),
                               int(l.box.left() * kUnit), int(std::ceil(l.box.right() * kUnit)), l.text});
        top += piece.document->size().height() * kUnit;
    }
    m_height = int(std::ceil(top));
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const RichTextLine &a, const RichTextLine &b) { return a.top < b.top; });
}

RichTextLayout::~RichTextLayout() = default;

std::vector<int> RichTextLayout::breaks() const
{
    // With the lines by their tops, the lowest bottom so far is a place to
    // cut whenever the next line starts at or below it.
    std::vector<int> cuts;
    int reach = 0;
    for (const RichTextLine &l : m_lines) {
        if (reach > 0 && l.top >= reach && (cuts.empty() || cuts.back() < reach))
            cuts.push_back(reach);
        reach = std::max(reach, l.bottom);
    }
    if (reach > 0 && reach < m_height && (cuts.empty() || cuts.back() < reach))
        cuts.push_back(reach);
    cuts.push_back(m_height);
    return cuts;
}

namespace {

// The shown paragraphs whose first line ends above `top` and that reach
// down to it or below (in layout units, with their bottom margins).
std::vector<QTextBlock> blocksCutAt(const QTextDocument &document, double top)
{
    const double unitsPerPixel = measuringDevice()->logicalDpiY() / double(qt_defaultDpiY());
    std::vector<QTextBlock> cut;
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible() || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLine first = block.layout()->lineAt(0);
        if (box.top() + first.y() + first.height() < top &&
            box.bottom() + block.blockFormat().bottomMargin() * unitsPerPixel >= top)
            cut.push_back(block);
    }
    return cut;
}

}  // namespace

void RichTextLayout::draw(QPainter &painter, int from, int to, const QColor &color) const
{
    for (const Piece &piece : m_pieces) {
        // The rows are cut where one line ends and the next begins, and Qt
        // draws every line that touches the clip (and all of them when the
        // clip is empty): narrowed by a fraction of a µm, and left out where
        // nothing is left of it, the clip leaves each line below the rows
        // to the next page, or a PDF would hold it twice (once clipped away).
        const double top = std::max(double(from), piece.top) + kEdge;
        const double bottom = std::min(double(to), piece.top + piece.document->size().height() * kUnit) - kEdge;
        if (bottom <= top)
            continue;
        painter.save();
        painter.translate(0, piece.top);
        painter.scale(kUnit, kUnit);
        const QRectF clip(0, (top - piece.top) / kUnit, m_width / kUnit, (bottom - top) / kUnit);
        painter.setClipRect(clip, Qt::IntersectClip);
        // Qt also draws the line above the clip of a paragraph it cuts, and
        // the paragraph's list mark: such paragraphs are left out of its
        // drawing, and only their lines within the clip drawn here.
        const std::vector<QTextBlock> cut = blocksCutAt(*piece.document, clip.top());
        for (QTextBlock block : cut)
            block.setVisible(false);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, color);
        const ReadingPictures reading(*piece.document);
        piece.document->documentLayout()->draw(&painter, context);
        painter.setPen(color);
        for (QTextBlock block : cut) {
            block.setVisible(true);
            const QRectF box = piece.document->documentLayout()->blockBoundingRect(block);
            if (const QBrush back = block.blockFormat().background(); back.style() != Qt::NoBrush)
                painter.fillRect(box & clip, back);
            const QTextLayout *text = block.layout();
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                const double lineTop = box.top() + line.y();
                if (lineTop + line.height() > clip.top() && lineTop < clip.bottom())
                    line.draw(&painter, box.topLeft());
            }
        }
        for (const auto &[paragraph, mark] : piece.marks) {
            const QTextBlock block = piece.document->findBlockByNumber(paragraph);
            const QTextLayout *text = block.layout();
            if (!text || text->lineCount() == 0)
                continue;
            // the mark goes with the first line, on the page that line is on
            const double middle = text->position().y() + text->lineAt(0).y() + text->lineAt(0).height() / 2;
            if (middle > clip.top() && middle < clip.bottom())
                drawListMark(painter, block, mark, piece.document->documentLayout()->paintDevice(), color);
        }
        painter.restore();
    }
}

const std::vector<RichTextPicture> &RichTextLayout::pictures() const
{
    if (m_pictures)
        return *m_pictures;
    std::vector<RichTextPicture> &out = m_pictures.emplace();
    for (const Piece &piece : m_pieces) {
        const QAbstractTextDocumentLayout *layout = piece.document->documentLayout();
        QPaintDevice *device = layout->paintDevice();
        for (QTextBlock block = piece.document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *text = block.layout();
            if (!text || !block.text().contains(QChar::ObjectReplacementCharacter))
                continue;
            const QPointF origin = layout->blockBoundingRect(block).topLeft();
            // Each line's text height: its tallest font but the pictures'.
            std::vector<double> textHeights(size_t(text->lineCount()), 0);
            std::vector<std::pair<int, QTextImageFormat>> images;  // by position in the block
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                const int from = fragment.position() - block.position();
                for (int at = from; at < from + fragment.length(); ++at) {
                    const QTextLine line = text->lineForTextPosition(at);
                    if (!line.isValid())
                        continue;
                    if (format.isImageFormat())
                        images.emplace_back(at, format.toImageFormat());
                    else
                        textHeights[size_t(line.lineNumber())] =
                            std::max(textHeights[size_t(line.lineNumber())],
                                     QFontMetricsF(format.font().resolve(piece.document->defaultFont()), device)
                                         .lineSpacing());
                    if (!format.isImageFormat())
                        at = std::max(at, std::min(from + fragment.length(), line.textStart() + line.textLength()) - 1);
                }
            }
            for (const auto &[at, format] : images) {
                const QTextLine line = text->lineForTextPosition(at);
                // A picture's size is set in pixels of the screen resolution
                // (fitPictures); it stands on the line's baseline.
                const double width = format.width() * kMicrometresPerPixel / kUnit;
                const double height = format.height() * kMicrometresPerPixel / kUnit;
                const double left = origin.x() + line.cursorToX(at);
                const double top = origin.y() + line.y() + line.ascent() - height;
                const double lineTop = piece.top + (origin.y() + line.y()) * kUnit;
                out.push_back({QRect(int(std::lround(left * kUnit)), int(std::lround(piece.top + top * kUnit)),
                                     int(std::lround(width * kUnit)), int(std::lround(height * kUnit))),
                               format.name(), int(std::lround(lineTop)),
                               int(std::ceil(textHeights[size_t(line.lineNumber())] * kUnit))});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RichTextPicture &a, const RichTextPicture &b) { return a.rect.top() < b.rect.top(); });
    return out;
}

}  // namespace omreport
