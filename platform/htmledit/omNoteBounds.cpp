#include "platform/htmledit/omNoteBounds.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace omhtml {

namespace {

// Lengths are in the pixels of the screen the HTML was written for. A page
// is about 800 of them wide; spacing beyond a tenth of it, a table or a
// column beyond two and a half pages, or print beyond the notes editor's
// largest size is no note's.
constexpr double kMaxSpacing = 100;
constexpr double kMaxLength = 2000;
constexpr double kMaxPointSize = 72;
constexpr double kMaxPixelSize = 96;
constexpr int kMaxIndent = 10;  // levels of the document's indent width

struct Bound {
    int property;
    double low, high;
};

// Number properties and their bounds; a value outside them is set to the
// nearer one.
constexpr Bound kNumberBounds[] = {
    {QTextFormat::BlockTopMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::BlockBottomMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::BlockLeftMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::BlockRightMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::TextIndent, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::BlockIndent, 0, kMaxIndent},
    {QTextFormat::LineHeight, 0, 4 * kMaxSpacing},  // a percentage or pixels, by its type
    {QTextFormat::FontLetterSpacing, -kMaxSpacing, 4 * kMaxSpacing},
    {QTextFormat::FontWordSpacing, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::FontStretch, 0, 4 * kMaxSpacing},
    {QTextFormat::FontPointSize, 1, kMaxPointSize},
    {QTextFormat::FontPixelSize, 1, kMaxPixelSize},
    {QTextFormat::FontSizeAdjustment, -2, 4},
    {QTextFormat::TextBaselineOffset, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::ListIndent, 0, kMaxIndent},
    {QTextFormat::FrameBorder, 0, kMaxSpacing},
    {QTextFormat::FrameMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::FramePadding, 0, kMaxSpacing},
    {QTextFormat::FrameTopMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::FrameBottomMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::FrameLeftMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::FrameRightMargin, -kMaxSpacing, kMaxSpacing},
    {QTextFormat::TableCellSpacing, 0, kMaxSpacing},
    {QTextFormat::TableCellPadding, 0, kMaxSpacing},
    {QTextFormat::TableCellTopPadding, 0, kMaxSpacing},
    {QTextFormat::TableCellBottomPadding, 0, kMaxSpacing},
    {QTextFormat::TableCellLeftPadding, 0, kMaxSpacing},
    {QTextFormat::TableCellRightPadding, 0, kMaxSpacing},
    {QTextFormat::TableCellTopBorder, 0, kMaxSpacing},
    {QTextFormat::TableCellBottomBorder, 0, kMaxSpacing},
    {QTextFormat::TableCellLeftBorder, 0, kMaxSpacing},
    {QTextFormat::TableCellRightBorder, 0, kMaxSpacing},
};

constexpr int kLengthProperties[] = {QTextFormat::FrameWidth, QTextFormat::FrameHeight,
                                     QTextFormat::BlockTrailingHorizontalRulerWidth};

QTextLength bounded(const QTextLength &length)
{
    switch (length.type()) {
    case QTextLength::FixedLength: return QTextLength(length.type(), std::clamp(length.rawValue(), 0.0, kMaxLength));
    case QTextLength::PercentageLength: return QTextLength(length.type(), std::clamp(length.rawValue(), 0.0, 100.0));
    case QTextLength::VariableLength: break;
    }
    return length;
}

// True when a value of the format was out of bounds (and now is within).
bool clampFormat(QTextFormat &format)
{
    bool changed = false;
    for (const Bound &b : kNumberBounds) {
        if (!format.hasProperty(b.property))
            continue;
        const QVariant value = format.property(b.property);
        const double number = value.toDouble();
        const double within = std::clamp(number, b.low, b.high);
        if (within == number)
            continue;
        if (value.typeId() == QMetaType::Int)
            format.setProperty(b.property, int(within));
        else
            format.setProperty(b.property, within);
        changed = true;
    }
    for (int property : kLengthProperties) {
        if (!format.hasProperty(property))
            continue;
        const QTextLength length = format.lengthProperty(property);
        if (const QTextLength within = bounded(length); within != length) {
            format.setProperty(property, within);
            changed = true;
        }
    }
    if (format.hasProperty(QTextFormat::TableColumnWidthConstraints)) {
        QList<QTextLength> widths = format.lengthVectorProperty(QTextFormat::TableColumnWidthConstraints);
        bool narrowed = false;
        for (QTextLength &width : widths) {
            const QTextLength within = bounded(width);
            narrowed = narrowed || within != width;
            width = within;
        }
        if (narrowed) {
            format.setProperty(QTextFormat::TableColumnWidthConstraints, widths);
            changed = true;
        }
    }
    return changed;
}

// True when a format of the frame, its cells or the frames it holds was out
// of bounds (and now is within).
bool clampFrames(QTextFrame &frame)
{
    bool changed = false;
    QTextFrameFormat format = frame.frameFormat();
    if (clampFormat(format)) {
        frame.setFrameFormat(format);
        changed = true;
    }
    if (QTextTable *table = qobject_cast<QTextTable *>(&frame)) {
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;  // a cell spanning rows or columns, met at its first
                QTextCharFormat cellFormat = cell.format();
                if (clampFormat(cellFormat)) {
                    cell.setFormat(cellFormat);
                    changed = true;
                }
            }
    }
    for (QTextFrame *child : frame.childFrames())
        changed = clampFrames(*child) || changed;
    return changed;
}

int depthOf(const QTextFrame &frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame.childFrames())
        deepest = std::max(deepest, depthOf(*child));
    return deepest + (qobject_cast<const QTextTable *>(&frame) ? 1 : 0);
}

// A tag of HTML: its name in lower case (empty for a comment), and where it
// starts (its '<') and ends (past its '>').
struct Tag {
    QString name;
    bool closing = false;
    bool selfClosing = false;
    qsizetype start = 0, end = 0;
};

// Reads the tags of HTML in order, in one pass: a '<' not followed by a
// name is text, and a tag without its '>' runs to the end.
class TagReader {
public:
    explicit TagReader(const QString &html) : m_html(html) {}

    bool next(Tag &tag)
    {
        for (qsizetype lt; (lt = m_html.indexOf(QLatin1Char('<'), m_at)) >= 0;) {
            if (QStringView(m_html).mid(lt + 1, 3) == QLatin1String("!--")) {
                const qsizetype end = m_html.indexOf(QLatin1String("-->"), lt + 4);
                tag = {QString(), false, false, lt, end < 0 ? m_html.size() : end + 3};
                m_at = tag.end;
                return true;
            }
            qsizetype from = lt + 1;
            const bool closing = from < m_html.size() && m_html.at(from) == QLatin1Char('/');
            if (closing)
                ++from;
            qsizetype to = from;
            while (to < m_html.size() && m_html.at(to).isLetterOrNumber())
                ++to;
            if (to == from) {
                m_at = lt + 1;
                continue;
            }
            if (m_close != kNone && m_close < to)
                m_close = m_html.indexOf(QLatin1Char('>'), to);  // none after here is none after any later tag
            const bool closed = m_close >= 0;
            tag = {m_html.mid(from, to - from).toLower(), closing, closed && m_html.at(m_close - 1) == QLatin1Char('/'),
                   lt, closed ? m_close + 1 : m_html.size()};
            m_at = tag.end;
            return true;
        }
        m_at = m_html.size();
        return false;
    }

    // Goes on after the next occurrence of the text (any letter case), or to the end.
    void skipTo(const QString &text)
    {
        const qsizetype at = m_html.indexOf(text, m_at, Qt::CaseInsensitive);
        m_at = at < 0 ? m_html.size() : at;
    }
    qsizetype position() const { return m_at; }

private:
    static constexpr qsizetype kNone = -1;
    const QString &m_html;
    qsizetype m_at = 0;
    qsizetype m_close = -2;  // the next '>' at or after the last tag's name; kNone when there is none
};

// Elements without content, and those a reader closes by itself when the
// next one starts: neither makes the nesting deeper.
bool leavesNestingAlone(const QString &tag)
{
    static const QSet<QString> kTags = {
        QStringLiteral("area"),     QStringLiteral("base"),  QStringLiteral("br"),    QStringLiteral("col"),
        QStringLiteral("embed"),    QStringLiteral("hr"),    QStringLiteral("img"),   QStringLiteral("input"),
        QStringLiteral("link"),     QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("wbr"),      QStringLiteral("p"),     QStringLiteral("li"),    QStringLiteral("td"),
        QStringLiteral("th"),       QStringLiteral("tr"),    QStringLiteral("dt"),    QStringLiteral("dd"),
        QStringLiteral("option"),   QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"),
        QStringLiteral("colgroup"), QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("body"),
    };
    return kTags.contains(tag);
}

}  // namespace

NoteExcess markupExcess(const QString &html)
{
    int depth = 0;
    struct OpenList {
        bool numbered;
        int items;
    };
    QList<OpenList> lists;  // the lists open, innermost last
    int allItems = 0;
    TagReader reader(html);
    for (Tag tag; reader.next(tag);) {
        if (tag.name.isEmpty())
            continue;  // a comment
        const bool list = tag.name == QLatin1String("ol") || tag.name == QLatin1String("ul");
        if (tag.closing) {
            if (list && !lists.isEmpty())
                lists.removeLast();
            if (!leavesNestingAlone(tag.name) && depth > 0)
                --depth;
            continue;
        }
        if (tag.name == QLatin1String("li") && !lists.isEmpty()) {
            if (++lists.last().items > kMaxNumberedItems && lists.last().numbered)
                return NoteExcess::NumberedListTooLong;
            if (++allItems > kMaxListItems)
                return NoteExcess::ListTooLong;
        }
        if (tag.selfClosing || leavesNestingAlone(tag.name))
            continue;
        if (list)
            lists.append({tag.name == QLatin1String("ol"), 0});
        if (++depth > kMaxNesting)
            return NoteExcess::NestedTooDeep;
    }
    return NoteExcess::None;
}

QString flattenedHtml(const QString &html)
{
    static const QSet<QString> kHidden = {QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("head"),
                                          QStringLiteral("title")};
    static const QRegularExpression kBlock(
        QStringLiteral("^(p|div|br|li|tr|td|th|h[1-6]|table|ul|ol|blockquote|pre|dt|dd)$"));
    QString flat;
    bool lineEnds = true;  // nothing but line breaks and spaces since the last text
    const auto addText = [&](qsizetype from, qsizetype to) {
        const QStringView text = QStringView(html).mid(from, to - from);
        if (lineEnds && text.trimmed().isEmpty())
            return;
        flat += text;
        lineEnds = false;
    };
    TagReader reader(html);
    qsizetype textFrom = 0;
    for (Tag tag; reader.next(tag);) {
        addText(textFrom, tag.start);
        textFrom = tag.end;
        if (!tag.closing && kHidden.contains(tag.name)) {
            reader.skipTo(QStringLiteral("</") + tag.name);
            textFrom = reader.position();
        } else if (!lineEnds && kBlock.match(tag.name).hasMatch()) {
            flat += QStringLiteral("<br>");
            lineEnds = true;
        }
    }
    addText(textFrom, html.size());
    return flat;
}

bool isNumbered(const QTextList *list)
{
    return list && list->format().style() <= QTextListFormat::ListDecimal;
}

bool clampNote(QTextDocument &document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    bool changed = clampFrames(*document.rootFrame());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (clampFormat(format)) {
            QTextCursor(block).setBlockFormat(format);
            changed = true;
        }
        QTextCharFormat blockChars = block.charFormat();
        if (clampFormat(blockChars)) {
            QTextCursor(block).setBlockCharFormat(blockChars);
            changed = true;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat chars = fragment.charFormat();
            if (!clampFormat(chars))
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(chars);
            changed = true;
        }
    }
    for (QTextList *list : document.findChildren<QTextList *>()) {
        QTextListFormat format = list->format();
        if (clampFormat(format)) {
            list->setFormat(format);
            changed = true;
        }
    }
    document.setUndoRedoEnabled(undo);
    return changed;
}

QList<const QTextTable *> outermostTables(const QTextFrame &frame)
{
    QList<const QTextTable *> tables;
    for (const QTextFrame *child : frame.childFrames()) {
        if (const auto *table = qobject_cast<const QTextTable *>(child))
            tables << table;
        else
            tables << outermostTables(*child);
    }
    return tables;
}

NoteExcess listExcess(const QTextDocument &document)
{
    for (const QTextList *list : document.findChildren<QTextList *>())
        if (isNumbered(list) && list->count() > kMaxNumberedItems)
            return NoteExcess::NumberedListTooLong;
    return NoteExcess::None;
}

NoteExcess tableExcess(const QTextTable &table)
{
    if (depthOf(table) > kMaxTableDepth)
        return NoteExcess::TablesTooDeep;
    if (table.lastPosition() - table.firstPosition() > kMaxTableCharacters)
        return NoteExcess::TableTooLarge;
    return NoteExcess::None;
}

NoteExcess noteExcess(const QTextDocument &document)
{
    if (const NoteExcess lists = listExcess(document); lists != NoteExcess::None)
        return lists;
    for (const QTextTable *table : outermostTables(*document.rootFrame()))
        if (const NoteExcess excess = tableExcess(*table); excess != NoteExcess::None)
            return excess;
    return NoteExcess::None;
}

}  // namespace omhtml
