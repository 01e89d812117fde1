/*
 * Walks the tree the gumbo parser makes of a note and, in one pass, writes bounded HTML for Qt and
 * the note's plain text. A note within kMaxTags is parsed whole, one with more tags in parts and
 * for its text alone. NoteBuilder keeps a stack of open elements; enter and leave bracket each one
 * it goes into and share the counts of tables, lists and depth. The first limit passed ends the
 * HTML for good, while the text is read on to the end. result has to come after the last tree is
 * read.
 */
#include "platform/htmledit/omNoteReader.h"

#include "platform/htmledit/omListNumbers.h"
#include "platform/htmledit/omNoteStyle.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <gumbo.h>
#include <optional>
#include <vector>

namespace omhtml {

namespace {

// What a note's element becomes in the HTML Qt is given.
enum class Kind {
    Kept,       // the element, with the attributes it may have
    Division,   // a block of its own: a <div>
    Unwrapped,  // its content alone
    Dropped,    // nothing of it, not even its text
};

// What each element of a note becomes, whether it starts a line of the
// note's text (a block), and whether it makes nesting a note asks for (not
// those a parser closes or adds by itself).
struct ElementRule {
    Kind kind = Kind::Unwrapped;
    bool block = false;
    bool nests = true;
};

// Looks the element up in a table filled on the first call and shared from then on. A tag in none
// of the lists keeps the default rule: unwrapped, no line of its own, counted as nesting.
const ElementRule &ruleOf(GumboTag tag)
{
    static const std::vector<ElementRule> kRules = [] {
        std::vector<ElementRule> rules(GUMBO_TAG_LAST + 1);
        const auto set = [&rules](std::initializer_list<GumboTag> tags, ElementRule rule) {
            for (GumboTag each : tags)
                rules[each] = rule;
        };
        set({GUMBO_TAG_DIV, GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6,
             GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_PRE, GUMBO_TAG_CENTER, GUMBO_TAG_UL, GUMBO_TAG_OL, GUMBO_TAG_DL,
             GUMBO_TAG_TABLE, GUMBO_TAG_HR, GUMBO_TAG_ADDRESS},
            {Kind::Kept, true, true});
        set({GUMBO_TAG_P, GUMBO_TAG_LI, GUMBO_TAG_DT, GUMBO_TAG_DD, GUMBO_TAG_TR, GUMBO_TAG_TD, GUMBO_TAG_TH},
            {Kind::Kept, true, false});
        set({GUMBO_TAG_THEAD, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT}, {Kind::Kept, false, false});
        set({GUMBO_TAG_BR,   GUMBO_TAG_IMG, GUMBO_TAG_A,    GUMBO_TAG_B,      GUMBO_TAG_STRONG, GUMBO_TAG_I,
             GUMBO_TAG_EM,   GUMBO_TAG_U,   GUMBO_TAG_S,    GUMBO_TAG_STRIKE, GUMBO_TAG_DEL,    GUMBO_TAG_INS,
             GUMBO_TAG_SUB,  GUMBO_TAG_SUP, GUMBO_TAG_SPAN, GUMBO_TAG_FONT,   GUMBO_TAG_SMALL,  GUMBO_TAG_BIG,
             GUMBO_TAG_CODE, GUMBO_TAG_TT,  GUMBO_TAG_KBD,  GUMBO_TAG_SAMP,   GUMBO_TAG_VAR,    GUMBO_TAG_CITE,
             GUMBO_TAG_DFN,  GUMBO_TAG_Q},
            {Kind::Kept, false, true});
        set({GUMBO_TAG_SECTION, GUMBO_TAG_ARTICLE, GUMBO_TAG_HEADER, GUMBO_TAG_FOOTER, GUMBO_TAG_NAV, GUMBO_TAG_MAIN,
             GUMBO_TAG_ASIDE, GUMBO_TAG_FIGURE, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_DETAILS, GUMBO_TAG_SUMMARY,
             GUMBO_TAG_FIELDSET, GUMBO_TAG_FORM, GUMBO_TAG_CAPTION, GUMBO_TAG_LEGEND, GUMBO_TAG_HGROUP},
            {Kind::Division, true, true});
        set({GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE,    GUMBO_TAG_TEMPLATE, GUMBO_TAG_TITLE,    GUMBO_TAG_NOSCRIPT,
             GUMBO_TAG_IFRAME, GUMBO_TAG_OBJECT,   GUMBO_TAG_EMBED,    GUMBO_TAG_SVG,      GUMBO_TAG_MATH,
             GUMBO_TAG_SELECT, GUMBO_TAG_TEXTAREA, GUMBO_TAG_INPUT,    GUMBO_TAG_BUTTON,   GUMBO_TAG_APPLET,
             GUMBO_TAG_AUDIO,  GUMBO_TAG_VIDEO,    GUMBO_TAG_CANVAS,   GUMBO_TAG_MAP,      GUMBO_TAG_HEAD,
             GUMBO_TAG_BASE,   GUMBO_TAG_LINK,     GUMBO_TAG_META,     GUMBO_TAG_PARAM,    GUMBO_TAG_SOURCE,
             GUMBO_TAG_TRACK,  GUMBO_TAG_FRAMESET, GUMBO_TAG_FRAME,    GUMBO_TAG_NOFRAMES, GUMBO_TAG_AREA,
             GUMBO_TAG_COL,    GUMBO_TAG_COLGROUP, GUMBO_TAG_WBR,      GUMBO_TAG_KEYGEN},
            {Kind::Dropped, false, true});
        set({GUMBO_TAG_HTML, GUMBO_TAG_BODY}, {Kind::Unwrapped, false, false});
        return rules;
    }();
    // The index is clamped to the last row, which exists because the table has GUMBO_TAG_LAST + 1
    // rows.
    return kRules[std::min<size_t>(tag, GUMBO_TAG_LAST)];
}

Kind kindOf(GumboTag tag)
{
    return ruleOf(tag).kind;
}

// The other elements that HTML gives no end tag, such as input and col, are dropped by ruleOf, so
// these three are the ones that can be written.
bool isVoid(GumboTag tag)
{
    return tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR || tag == GUMBO_TAG_IMG;
}

bool isBlock(GumboTag tag)
{
    return ruleOf(tag).block;
}

// A quote is escaped only within an attribute, where it would end the value. All replacements
// happen in one pass over the source, so the ampersands of the entities written here are not
// escaped again.
QString escaped(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        default: out += c;
        }
    }
    return out;
}

// The value the attribute keeps on the element, bounded; nothing when the
// element may not have it or its value is not one a note may give.
// An attribute as the rebuilt HTML writes it, after a blank.
QString attributeText(const QString &name, const QString &value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + escaped(value, true) + QLatin1Char('"');
}

// Tries each name with the elements that may have it and falls to the nullopt at the end when none
// takes it, so an unlisted attribute, onclick say, is dropped. Only the style branch reports
// through changed; for other names attributesOf compares the value given with the one returned.
std::optional<QString> keptAttribute(GumboTag tag, const QString &name, const QString &value, bool *changed)
{
    const bool table = tag == GUMBO_TAG_TABLE;
    const bool cell = tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH;
    if (name == QLatin1String("style")) {
        const QString style = boundedStyle(value, changed);
        return style.isEmpty() ? std::nullopt : std::optional<QString>(style);
    }
    if (name == QLatin1String("align"))
        return tag == GUMBO_TAG_IMG ? oneOf(value, {"left", "right", "top", "middle", "bottom"})
                                    : oneOf(value, {"left", "right", "center", "justify"});
    if (name == QLatin1String("valign") && (cell || tag == GUMBO_TAG_TR))
        return oneOf(value, {"top", "middle", "bottom", "baseline"});
    if (name == QLatin1String("dir"))
        return oneOf(value, {"ltr", "rtl"});
    if (name == QLatin1String("class")) {
        const bool plain = value.size() <= 60 && std::all_of(value.begin(), value.end(), [](QChar c) {
                               return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u' ';
                           });
        return plain ? std::optional<QString>(value) : std::nullopt;
    }
    // Must come before the next branch, which also takes width: tables and cells have width rules
    // of their own, and only hr gets its width from the general length rule.
    if (name == QLatin1String("width") && (table || cell))
        return boundedWidth(value, table ? WidthOf::Table : WidthOf::Cell);
    if ((name == QLatin1String("width") || name == QLatin1String("height")) && (table || cell || tag == GUMBO_TAG_HR))
        return boundedLengthAttribute(value);
    // A value that gives no number does not return here: it goes on down the tests, none of which
    // takes these names, to the nullopt.
    if ((name == QLatin1String("border") || name == QLatin1String("cellspacing") ||
         name == QLatin1String("cellpadding")) &&
        table)
        if (const std::optional<int> number = boundedIntegerAttribute(value, 0, kMaxTableSpacing))
            return QString::number(*number);
    if ((name == QLatin1String("bgcolor") && (table || cell || tag == GUMBO_TAG_TR || tag == GUMBO_TAG_BODY)) ||
        (name == QLatin1String("color") && tag == GUMBO_TAG_FONT))
        return boundedColor(value);
    // Only a value that isDataPicture accepts is kept, so a background given as the address of an
    // outside picture is dropped.
    if (name == QLatin1String("background") && (table || cell || tag == GUMBO_TAG_BODY) && isDataPicture(value))
        return value.trimmed();
    if (tag == GUMBO_TAG_A && name == QLatin1String("href") && value.size() <= 2000 &&
        !value.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return value;
    if (tag == GUMBO_TAG_A && name == QLatin1String("name") && value.size() <= 200)
        return value;
    // The face is tried as a font-family declaration: when boundedStyle leaves nothing of it the
    // attribute is dropped, else the value is kept as given.
    if (tag == GUMBO_TAG_FONT && name == QLatin1String("face"))
        return boundedStyle(QStringLiteral("font-family:") + value).isEmpty() ? std::nullopt
                                                                              : std::optional<QString>(value);
    if (tag == GUMBO_TAG_FONT && name == QLatin1String("size"))
        return oneOf(value, {"1", "2", "3", "4", "5", "6", "7", "+1", "+2", "+3", "+4", "-1", "-2", "-3", "-4"});
    if ((tag == GUMBO_TAG_OL || tag == GUMBO_TAG_UL) && name == QLatin1String("type"))
        return oneOf(value, {"1", "a", "A", "i", "I", "disc", "circle", "square"});
    // The same range that count uses for the first item's number, so that the marks in the text
    // and the start in the HTML agree.
    if (tag == GUMBO_TAG_OL && name == QLatin1String("start"))
        if (const std::optional<int> number = boundedIntegerAttribute(value, -kMaxNumberedItems, 1000000))
            return QString::number(*number);
    return std::nullopt;
}

// Gumbo keeps a node's data in a union, so this is for documents and elements only; a text node
// has no children to read there.
const GumboVector &childrenOf(const GumboNode *node)
{
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

// A missing attribute and an empty one both come back empty, and the callers treat them alike. The
// node must be an element.
QString attributeOf(const GumboNode *node, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&node->v.element.attributes, name);
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

// Letter case matters: "a" and "A" number differently. A missing or unknown type gives decimal
// numbers.
ListNumbering numberingOf(const QString &type)
{
    if (type == QLatin1String("a"))
        return ListNumbering::LowerAlpha;
    if (type == QLatin1String("A"))
        return ListNumbering::UpperAlpha;
    if (type == QLatin1String("i"))
        return ListNumbering::LowerRoman;
    if (type == QLatin1String("I"))
        return ListNumbering::UpperRoman;
    return ListNumbering::Decimal;
}

// The counts of a table open while reading.
struct OpenTable {
    qint64 characters = 0;  // of the table and the tables it holds
    qint64 work = 0;        // the same, each counted for every table it is nested in
    // rows counts the row tags, rowsReached the lowest row a cell spans down to, rowColumns the
    // places of the current row, and columns the widest row so far. They are 64 bits wide because
    // spans multiply: 10,000 cells spanning 1,000 columns make 10,000,000, and times 1,000 rows
    // that is 10,000,000,000, past an int.
    qint64 rows = 0, rowsReached = 0, rowColumns = 0, columns = 0;
};

struct OpenList {
    bool numbered = false;
    // Items entered so far, the current one included: count raises it before addListMark reads it.
    int items = 0;
    int start = 1;  // the number of its first item
    ListNumbering numbering = ListNumbering::Decimal;
};

// One element open while reading: the node, the next child to read, and
// what it was given in the HTML for Qt.
struct Open {
    explicit Open(const GumboNode *element) : node(element) {}
    const GumboNode *node;
    unsigned next = 0;
    QString closing;  // the end tag written for it, if any
    // What was counted for the element on entry, kept so that leave takes back just that.
    bool table = false, list = false, nests = false, pre = false;
};

// Reads a parsed note: its HTML for Qt (unless refused) and its text.
class NoteBuilder {
public:
    explicit NoteBuilder(bool withHtml) : m_withHtml(withHtml) {}

    // Walks the tree depth first with a stack of its own, so that a deeply nested note cannot
    // exhaust the call stack. It may be called for several trees in turn: text, counts and
    // m_unendedList carry over from one to the next.
    void read(const GumboNode *document)
    {
        std::vector<Open> open;
        open.emplace_back(document);
        while (!open.empty()) {
            Open &top = open.back();
            const GumboVector &children = childrenOf(top.node);
            if (top.next >= children.length) {
                leave(top);
                open.pop_back();
                continue;
            }
            // next moves on before the child is entered and pushed: push_back may move the stack's
            // storage and leave top dangling.
            const auto *child = static_cast<const GumboNode *>(children.data[top.next++]);
            switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA: addText(QString::fromUtf8(child->v.text.text)); break;
            case GUMBO_NODE_ELEMENT:
                // Nothing comes back for a dropped element, so the walk does not go into its
                // children, text included, and leave is not called for it.
                if (std::optional<Open> element = enter(child))
                    open.push_back(*element);
                break;
            default: break;  // comments, templates and the document type
            }
        }
    }

    // A refused note comes back with its reason and its text, but with empty html and no unread
    // pictures listed; rebuilt is set for it too.
    ReadNote result()
    {
        ReadNote note;
        note.excess = m_excess;
        note.rebuilt = m_changed || m_excess != NoteExcess::None;
        note.text = m_text.trimmed();
        if (m_excess == NoteExcess::None)
            note.unreadPictures = m_unreadPictures;
        // The html and head tags are written only here, since the head's style sheet and Qt mark
        // are gathered during the walk. m_html already holds the body with both its tags.
        if (writing()) {
            QString head = QStringLiteral("<html><head>");
            if (m_qtRichText)
                head += QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />");
            if (const QString sheet = boundedStyleSheet(m_styleSheet); !sheet.isEmpty())
                head +=
                    QStringLiteral("<style type=\"text/css\">") + escaped(sheet, false) + QStringLiteral("</style>");
            note.html = head + QStringLiteral("</head>") + m_html + QStringLiteral("</html>");
        }
        return note;
    }

private:
    bool writing() const { return m_withHtml && m_excess == NoteExcess::None; }

    // Keeps the first reason only, as counting goes on and later limits may be passed too. Once it
    // is set, writing() stays false, so the HTML dropped here is not begun again halfway through
    // the note.
    void exceeds(NoteExcess excess)
    {
        if (m_excess == NoteExcess::None) {
            m_excess = excess;
            m_html.clear();
        }
    }

    // The head is a dropped element, so the walk does not go into it; the two things wanted from
    // it are picked out here, Qt's rich text mark and the style sheets.
    void readHead(const GumboNode *head)
    {
        const GumboVector &children = head->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children.data[i]);
            if (child->type != GUMBO_NODE_ELEMENT)
                continue;
            if (child->v.element.tag == GUMBO_TAG_META && attributeOf(child, "name") == QLatin1String("qrichtext"))
                m_qtRichText = attributeOf(child, "content") == QLatin1String("1");
            // The size is tested before each style element and each piece of text is cut by
            // itself, so the sum may pass kMaxStyleSheet: 19,999 characters held and a piece of
            // 20,000 make 39,999.
            if (child->v.element.tag == GUMBO_TAG_STYLE && m_styleSheet.size() < kMaxStyleSheet)
                for (unsigned j = 0; j < child->v.element.children.length; ++j) {
                    const auto *text = static_cast<const GumboNode *>(child->v.element.children.data[j]);
                    if (text->type == GUMBO_NODE_TEXT || text->type == GUMBO_NODE_WHITESPACE)
                        m_styleSheet += QString::fromUtf8(text->v.text.text).left(kMaxStyleSheet);
                }
        }
    }

    // Opens an element in a fixed order: count before addListMark, which needs the item's number,
    // and endLine before the mark, so that the mark starts a line. Line breaks and pictures go on
    // the stack as well; having no children, they are left at once.
    std::optional<Open> enter(const GumboNode *node)
    {
        const GumboTag tag = node->v.element.tag;
        if (tag == GUMBO_TAG_HEAD)
            readHead(node);
        const bool html = node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
        // Elements outside HTML, such as those of an svg, and elements not kept as they are count
        // as a change. The html, head and body elements do not, as the rebuilt HTML has them in
        // any case.
        m_changed =
            m_changed || !html ||
            (kindOf(tag) != Kind::Kept && tag != GUMBO_TAG_HTML && tag != GUMBO_TAG_BODY && tag != GUMBO_TAG_HEAD);
        if (!html || kindOf(tag) == Kind::Dropped)
            return std::nullopt;
        Open element(node);
        element.nests = ruleOf(tag).nests;
        element.pre = tag == GUMBO_TAG_PRE;
        // The depth rises before the test, so the 101st nested element is the first refused. It is
        // still opened, and leave lowers the depth for it as for the others.
        if (element.nests && ++m_depth > kMaxNesting)
            exceeds(NoteExcess::NestedTooDeep);
        count(tag, node, element);
        if (isBlock(tag))
            endLine();
        if (OpenList *list = tag == GUMBO_TAG_LI ? itemList() : nullptr)
            addListMark(*list);
        if (tag == GUMBO_TAG_BR)
            breakLine();
        if (element.pre)
            ++m_pre;
        if (writing()) {
            // Nothing is written for html, as result writes that tag; the body alone gets its tags
            // here.
            if (tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_BODY) {
                if (tag == GUMBO_TAG_BODY) {
                    m_html += QStringLiteral("<body") + attributesOf(node) + QLatin1Char('>');
                    element.closing = QStringLiteral("</body>");
                }
            } else if (tag == GUMBO_TAG_BR && m_paragraph >= kMaxParagraphCharacters) {
                // With lines of 3,000 characters the fourth line break comes at 12,000, the first
                // past 10,000, and ends the paragraph; the three before it stay line breaks. The
                // plain text is not affected, as breakLine has already run.
                m_html += QChar(QChar::ParagraphSeparator);  // Qt lays out a paragraph whole: long ones end
                m_paragraph = 0;
                m_changed = true;
            } else if (tag == GUMBO_TAG_IMG) {
                m_html += picture(node);
            } else if (kindOf(tag) != Kind::Unwrapped) {
                const QString name = kindOf(tag) == Kind::Division ? QStringLiteral("div")
                                                                   : QString::fromLatin1(gumbo_normalized_tagname(tag));
                QString attributes = attributesOf(node);
                if (element.pre)  // lines of a note wrap; one that never does takes long to lay out
                    attributes += QStringLiteral(" style=\"white-space:pre-wrap\"");
                m_html +=
                    QLatin1Char('<') + name + attributes + (isVoid(tag) ? QStringLiteral(" />") : QStringLiteral(">"));
                if (!isVoid(tag))
                    element.closing = QStringLiteral("</") + name + QLatin1Char('>');
            }
        }
        // A block or a line break starts a new unbroken run. An inline element does not, so a long
        // word split over several bold tags still counts as one run.
        m_run = isBlock(tag) || tag == GUMBO_TAG_BR ? 0 : m_run;
        return element;
    }

    // Takes back what enter counted and makes the checks that need the whole element read. The
    // document node is on the stack too but never went through enter, so there is nothing to undo
    // for it.
    void leave(const Open &element)
    {
        if (element.node->type != GUMBO_NODE_ELEMENT)
            return;
        const GumboTag tag = element.node->v.element.tag;
        if (element.table) {
            const OpenTable table = m_tables.back();
            m_tables.pop_back();
            // A table of two rows whose second row has a cell spanning three reaches row 2 - 1 + 3
            // = 4; with 5 columns that makes 4 times 5, or 20 places.
            if (std::max(table.rows, table.rowsReached) * table.columns > kMaxTableCells)
                exceeds(NoteExcess::TableTooManyCells);
            // Only the outermost table carries the characters and work of all the tables in it, so
            // this test waits until that one closes.
            if (m_tables.empty() && (table.characters > kMaxTableCharacters || table.work > kMaxTableWork))
                exceeds(NoteExcess::TableTooLarge);
        }
        if (element.list) {
            // A list the text ends in goes on in the next part, when the
            // note is read in parts.
            if (element.node->parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG)
                m_unendedList = m_lists.back();
            else
                m_unendedList.reset();
            m_lists.pop_back();
        }
        if (element.nests)
            --m_depth;
        if (element.pre)
            --m_pre;
        if (isBlock(tag))
            endLine();
        if (!element.closing.isEmpty() && writing())
            m_html += element.closing;
    }

    // Counts the tables, cells and list items of the note, and refuses it
    // beyond their limits.
    void count(GumboTag tag, const GumboNode *node, Open &element)
    {
        if (tag == GUMBO_TAG_TABLE) {
            element.table = true;
            m_tables.emplace_back();
            if (int(m_tables.size()) > kMaxTableDepth)
                exceeds(NoteExcess::TablesTooDeep);
        } else if (tag == GUMBO_TAG_TR && !m_tables.empty()) {
            ++m_tables.back().rows;
            m_tables.back().rowColumns = 0;
        } else if ((tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) && !m_tables.empty()) {
            // Qt makes a grid of the table's rows (or as far as a cell
            // spans down) by its widest row, spans counted.
            OpenTable &table = m_tables.back();
            // A span that is missing or gives no number counts as one place.
            table.rowColumns += boundedIntegerAttribute(attributeOf(node, "colspan"), 1, kMaxSpan).value_or(1);
            table.columns = std::max(table.columns, table.rowColumns);
            table.rowsReached = std::max(
                table.rowsReached,
                table.rows - 1 + boundedIntegerAttribute(attributeOf(node, "rowspan"), 1, kMaxSpan).value_or(1));
            // Each cell counts as one character, so that a table of many empty cells has a size
            // too.
            addTableCharacters(1);
        } else if (tag == GUMBO_TAG_OL || tag == GUMBO_TAG_UL) {
            element.list = true;
            m_lists.push_back(
                {tag == GUMBO_TAG_OL, 0,
                 boundedIntegerAttribute(attributeOf(node, "start"), -kMaxNumberedItems, 1000000).value_or(1),
                 numberingOf(attributeOf(node, "type"))});
        } else if (tag == GUMBO_TAG_LI) {
            // Bullet lists are counted too, but the limit for a single list holds for numbered
            // ones only. As both limits are 5,000, one long numbered list fails this test first
            // and is refused for that reason; two lists of 3,000 are refused as ListTooLong at the
            // 5,001st item.
            if (OpenList *list = itemList(); list && ++list->items > kMaxNumberedItems && list->numbered)
                exceeds(NoteExcess::NumberedListTooLong);
            if (++m_listItems > kMaxListItems)
                exceeds(NoteExcess::ListTooLong);
        }
    }

    QString attributesOf(const GumboNode *node)
    {
        const GumboTag tag = node->v.element.tag;
        QString out;
        const GumboVector &attributes = node->v.element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[i]);
            const QString name = QString::fromUtf8(attribute->name);
            const QString given = QString::fromUtf8(attribute->value);
            std::optional<QString> value;
            // Spans are written with the bounds that count used, so the grid Qt lays out is the
            // one that was measured.
            if ((name == QLatin1String("colspan") || name == QLatin1String("rowspan")) &&
                (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH)) {
                if (const std::optional<int> span = boundedIntegerAttribute(given, 1, kMaxSpan))
                    value = QString::number(*span);
            } else {
                value = keptAttribute(tag, name, given, &m_changed);
            }
            // A style is left out of the comparison, as boundedStyle is given m_changed to report
            // through. Any other attribute that is dropped or gets a different value counts as a
            // change.
            if (name != QLatin1String("style"))
                m_changed = m_changed || !value || !isSameValue(*value, given);
            if (value)
                out += attributeText(name, *value);
        }
        return out;
    }

    // A picture, its size within kMaxLength on either side (keeping its
    // proportions). One from outside the note, and one held in it beyond the
    // first kMaxPictures, stays in the note and is not to be read
    // (ReadNote::unreadPictures).
    QString picture(const GumboNode *node)
    {
        const QString source = attributeOf(node, "src").trimmed();
        if (source.isEmpty()) {
            m_changed = true;
            return QString();
        }
        // Each picture held in the note counts, repeats included. Past the limit, a source that is
        // already among those read is not listed as unread; a new one is, and only once however
        // often it comes.
        if (isDataPicture(source) && ++m_pictures <= kMaxPictures)
            m_readPictures.insert(source);
        else if (!m_readPictures.contains(source) && !m_unreadPictures.contains(source))
            m_unreadPictures << source;
        QString out = QStringLiteral("<img src=\"") + escaped(source, true) + QLatin1Char('"');
        const auto side = [node](const char *name) -> std::optional<double> {
            // The upper bound is INT_MAX, not kMaxLength, so that both sides keep their
            // proportions until one scale fits them; cutting each side by itself would distort the
            // picture.
            const std::optional<int> pixels = boundedIntegerAttribute(attributeOf(node, name), 0, INT_MAX);
            return pixels ? std::optional<double>(*pixels) : std::nullopt;
        };
        const std::optional<double> width = side("width"), height = side("height");
        // A width of twice kMaxLength with a smaller height gives a scale of 0.5, which halves
        // both. A picture within the bound gets 1 and is not enlarged. The 1.0 in the inner
        // maximum keeps the divisor from being zero when no size is given.
        const double scale = std::min(1.0, kMaxLength / std::max({1.0, width.value_or(0), height.value_or(0)}));
        m_changed = m_changed || scale < 1;
        if (width)
            out += QStringLiteral(" width=\"%1\"").arg(std::round(*width * scale));
        if (height)
            out += QStringLiteral(" height=\"%1\"").arg(std::round(*height * scale));
        for (const char *name : {"align", "style"})
            if (const std::optional<QString> value =
                    keptAttribute(GUMBO_TAG_IMG, QLatin1String(name), attributeOf(node, name), &m_changed))
                out += attributeText(QString::fromLatin1(name), *value);
        return out + QStringLiteral(" />");
    }

    // Everything is added to the outermost table, however deep the text stands. For work the count
    // doubles with each level: 10 characters in a table three deep are shifted by 2 and add 40.
    // Reading goes on after a note is refused for its depth, so without the cap of 16 very deep
    // tables would shift the count out of range.
    void addTableCharacters(qsizetype characters)
    {
        if (m_tables.empty())
            return;
        m_tables.front().characters += characters;
        m_tables.front().work += characters << std::min<size_t>(m_tables.size() - 1, 16);
    }

    // The plain text gets the characters first and without the added breaks; what follows is for
    // the HTML alone.
    void addText(const QString &text)
    {
        addTableCharacters(text.size());
        addPlainText(text);
        if (!writing())
            return;
        QString bounded = withBreaks(text, m_run);
        // withBreaks only inserts, so a different size is enough to tell a change.
        m_changed = m_changed || bounded.size() != text.size();
        // The count runs on from one piece of text to the next until a block resets it. From the
        // 20,000th character on, the first blank or break is overwritten as the paragraph's end,
        // which leaves the size as it was.
        for (QChar &c : bounded)
            if (++m_paragraph >= 2 * kMaxParagraphCharacters && (c.isSpace() || c == kBreak)) {
                c = QChar::ParagraphSeparator;  // a paragraph without line breaks ends at a blank
                m_paragraph = 0;
                m_changed = true;
            }
        // Counted before escaping, so "&" is one character here though five are written. Inserted
        // breaks count as well.
        if ((m_htmlCharacters += bounded.size()) > kMaxNoteCharacters) {
            exceeds(NoteExcess::TextTooLong);
            return;
        }
        m_html += escaped(bounded, false);
    }

    // The text as read: blanks run together outside <pre>, none at the
    // start of a line.
    void addPlainText(const QString &text)
    {
        // A blank is only noted in m_blank and written before the next character that is not one.
        // Several blanks between two words thus give one, and those at the end of a line vanish
        // when breakLine clears m_blank.
        for (const QChar c : text) {
            if (m_pre == 0 && c.isSpace()) {
                m_blank = !m_lineStart;
                continue;
            }
            if (m_blank)
                m_text += QLatin1Char(' ');
            m_blank = false;
            m_lineStart = false;
            m_afterMark = false;
            // Qt counts a no-break space as a blank, so outside a pre element the branch above has
            // taken it; this replacement is for text inside one.
            m_text += c == QChar::Nbsp ? QChar(u' ') : c;
        }
    }

    // The list an item belongs to: the innermost open, or one the previous
    // part of the note ended in.
    OpenList *itemList()
    {
        if (!m_lists.empty())
            return &m_lists.back();
        return m_unendedList ? &*m_unendedList : nullptr;
    }

    // A list item's line starts with its number or bullet, indented by the
    // lists it is nested in, as the item shows.
    void addListMark(const OpenList &list)
    {
        if (m_afterMark)  // an item that begins with a list of its own
            breakLine();
        // An item of a list two deep is indented by two blanks, three deep by four. For an item
        // that goes on a list of an earlier part m_lists may be empty, hence the floor of 0.
        m_text += QString(2 * std::max(0, int(m_lists.size()) - 1), u' ');
        // In a list that starts at 5 the third item gets 5 + 3 - 1 = 7.
        m_text += list.numbered ? listNumberText(list.start + list.items - 1, list.numbering) + QLatin1Char('.')
                                : QString(QChar(0x2022));
        m_lineStart = false;
        // The blank after the mark is only pending, so an item without text ends in its mark.
        m_blank = true;
        m_afterMark = true;
    }

    // Does nothing at the start of a line, so blocks within blocks add no empty lines: a paragraph
    // alone in a div ends one line, not two, though both elements call this on leaving.
    void endLine()
    {
        m_paragraph = 0;
        if (!m_lineStart && !m_afterMark)  // an item's paragraph goes on its mark's line
            breakLine();
    }

    void breakLine()
    {
        m_text += QLatin1Char('\n');
        m_lineStart = true;
        m_blank = false;
        m_afterMark = false;
    }

    static constexpr int kMaxSpan = 1000;
    static constexpr qsizetype kMaxStyleSheet = 20000;

    const bool m_withHtml;
    NoteExcess m_excess = NoteExcess::None;
    QString m_html;
    qsizetype m_htmlCharacters = 0;
    QString m_text;
    bool m_lineStart = true;
    bool m_blank = false;
    bool m_afterMark = false;  // a list item's mark ends the text
    int m_run = 0;
    bool m_changed = false;
    qsizetype m_paragraph = 0;  // characters since the paragraph began
    // A count and not a flag, so that the end of an inner pre element does not end the outer one.
    int m_pre = 0;
    int m_depth = 0;
    int m_listItems = 0;
    int m_pictures = 0;
    QSet<QString> m_readPictures;
    QStringList m_unreadPictures;
    std::vector<OpenTable> m_tables;
    std::vector<OpenList> m_lists;
    std::optional<OpenList> m_unendedList;
    bool m_qtRichText = false;
    QString m_styleSheet;
};

// A parse that frees its tree.
struct Parse {
    explicit Parse(const QByteArray &utf8)
    {
        // The parser need not store the errors it finds in the markup, as nothing here reads them.
        m_options.max_errors = 0;
        m_output = gumbo_parse_with_options(&m_options, utf8.constData(), size_t(utf8.size()));
    }
    // The tree is freed with the options it was made with, since they name the deallocator that
    // matches its allocator.
    ~Parse() { gumbo_destroy_output(&m_options, m_output); }
    // A copy would free the same tree a second time.
    Parse(const Parse &) = delete;
    Parse &operator=(const Parse &) = delete;
    const GumboNode *document() const { return m_output->document; }

private:
    GumboOptions m_options = kGumboDefaultOptions;
    GumboOutput *m_output;
};

// Where the tags of the HTML may start: '<' before a letter, '/' or '!'.
std::vector<qsizetype> tagStarts(const QByteArray &utf8)
{
    std::vector<qsizetype> starts;
    // Searching bytes is enough, as in UTF-8 the byte of '<' is never part of a longer character.
    // End tags count too, so a paragraph with both its tags has two starts, while "a < b" has
    // none. A '<' in the last place ends the search.
    for (qsizetype at = 0; (at = utf8.indexOf('<', at)) >= 0 && at + 1 < utf8.size(); ++at) {
        const char next = utf8.at(at + 1);
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!')
            starts.push_back(at);
    }
    return starts;
}

}  // namespace

// Takes up the caller's run and hands it back, so a run split over several calls counts as one. A
// run of 450 characters gets a break before its 201st and its 401st, as the character after a
// break counts as the first of a new run.
QString withBreaks(QStringView text, int &run)
{
    QString bounded;
    bounded.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace() || c == kBreak) {
            run = 0;
        } else if (++run > kMaxUnbrokenRun) {
            bounded += kBreak;
            run = 1;
        }
        bounded += c;
    }
    return bounded;
}

// For text that stands alone: the run starts at 0 and is not carried on.
QString withBreaks(QStringView text)
{
    int run = 0;
    return withBreaks(text, run);
}

namespace {

// The note read, with its HTML rebuilt (withHtml) or for its text alone.
ReadNote read(const QString &html, bool withHtml)
{
    const QByteArray utf8 = html.toUtf8();
    const std::vector<qsizetype> starts = tagStarts(utf8);
    // The limit itself is still within bounds: 20,000 starts are parsed whole, 20,001 go in parts.
    if (int(starts.size()) <= kMaxTags) {
        NoteBuilder builder(withHtml);
        // The Parse and its tree live until the end of this statement, long enough for the walk.
        // The builder keeps no pointer into the tree, having copied what it needs.
        builder.read(Parse(utf8).document());
        return builder.result();
    }
    // The parser's time grows with the tags times the depth they open at:
    // a note of too many tags is read for its text alone, in parts of a
    // bounded number of tags, each cut where a tag starts.
    constexpr int kPartTags = kMaxTags / 4;
    // One builder reads all the parts, so that the text, the item counts and a list without an end
    // run on over the cuts.
    NoteBuilder builder(false);
    // 20,001 starts make five parts, four of 5,000 and one of a single tag.
    for (size_t first = 0; first < starts.size(); first += kPartTags) {
        // The first part begins at 0 and not at the first tag, so that text before that tag is not
        // lost.
        const qsizetype from = first == 0 ? 0 : starts[first];
        const qsizetype to = first + kPartTags < starts.size() ? starts[first + kPartTags] : utf8.size();
        builder.read(Parse(utf8.mid(from, to - from)).document());
    }
    ReadNote note = builder.result();
    // A limit passed within the parts stays the reason given; failing that, it is the number of
    // tags.
    if (note.excess == NoteExcess::None)
        note.excess = NoteExcess::TooManyTags;
    note.rebuilt = true;
    return note;
}

}  // namespace

ReadNote readNote(const QString &html)
{
    return read(html, true);
}

// Gives no sign of a refusal: a caller that needs the reason has to use readNote.
QString readNoteText(const QString &html)
{
    return read(html, false).text;
}

}  // namespace omhtml
