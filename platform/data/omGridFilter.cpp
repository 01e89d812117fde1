/*
 * Describes, prints and evaluates a tree of filter conditions. The operator table feeds the
 * captions, the symbols and the number of values a condition needs. For filtering, FilterMatcher
 * compiles the tree once into nodes with column positions and parsed values, dropping whatever
 * cannot filter, and matches() then walks those nodes for one row at a time through the callbacks
 * it is given. Negated operators have no code of their own: the positive operator is evaluated and
 * its result turned round.
 */
#include "platform/data/omGridFilter.h"

#include "platform/data/omNumberValue.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace omdata {

namespace {

struct OperatorInfo {
    FilterOperator op;
    int values;
    const char *caption;
    const char *symbol;
};

// The rows must stand in the order of the FilterOperator enumerators, because info() uses the
// enumerator's number as the index: Between is 6 and finds the seventh row. A new operator needs
// its row at the same place in both.
const OperatorInfo kOperators[] = {
    {FilterOperator::Equals, 1, "equals", "="},
    {FilterOperator::NotEquals, 1, "does not equal", "<>"},
    {FilterOperator::Less, 1, "is less than", "<"},
    {FilterOperator::LessOrEqual, 1, "is less than or equal to", "<="},
    {FilterOperator::Greater, 1, "is greater than", ">"},
    {FilterOperator::GreaterOrEqual, 1, "is greater than or equal to", ">="},
    {FilterOperator::Between, 2, "is between", "is between"},
    {FilterOperator::NotBetween, 2, "is not between", "is not between"},
    {FilterOperator::Contains, 1, "contains", "contains"},
    {FilterOperator::NotContains, 1, "does not contain", "does not contain"},
    {FilterOperator::BeginsWith, 1, "begins with", "begins with"},
    {FilterOperator::EndsWith, 1, "ends with", "ends with"},
    {FilterOperator::Blank, 0, "is blank", "is blank"},
    {FilterOperator::NotBlank, 0, "is not blank", "is not blank"},
    {FilterOperator::InList, -1, "is in list", "is in list"},
    {FilterOperator::NotInList, -1, "is not in list", "is not in list"},
};

const OperatorInfo &info(FilterOperator op)
{
    return kOperators[int(op)];
}

// The operator whose result a negated one turns round.
FilterOperator positive(FilterOperator op)
{
    switch (op) {
    case FilterOperator::NotEquals: return FilterOperator::Equals;
    case FilterOperator::NotBetween: return FilterOperator::Between;
    case FilterOperator::NotContains: return FilterOperator::Contains;
    case FilterOperator::NotBlank: return FilterOperator::Blank;
    case FilterOperator::NotInList: return FilterOperator::InList;
    default: return op;
    }
}

bool comparesText(FilterOperator op)
{
    const FilterOperator p = positive(op);
    return p == FilterOperator::Contains || p == FilterOperator::BeginsWith || p == FilterOperator::EndsWith;
}

QString quoted(const QString &value)
{
    return u'\'' + value + u'\'';
}

// A stored date-time, date or date text as the day it falls on.
QDate dayOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QString: {
        const QString text = v.toString();
        // The first 19 characters are the date and time to the second, so fractions after them do
        // no harm. A text with a date alone fails here and is read from its first 10 characters:
        // "2025-03-05" gives 5 March 2025.
        const QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? t.date() : QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    }
    default: return {};
    }
}

std::optional<double> numberOf(const QVariant &v)
{
    bool ok = false;
    // Text is read in the C locale, as typed filter values are, so that "1.5" means the same on
    // both sides whatever the system locale.
    const double d = isNumber(v) ? v.toDouble(&ok) : QLocale::c().toDouble(v.toString().trimmed(), &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

int filterOperatorValueCount(FilterOperator op)
{
    return info(op).values;
}

QString filterOperatorCaption(FilterOperator op)
{
    return QLatin1String(info(op).caption);
}

QString filterOperatorSymbol(FilterOperator op)
{
    return QLatin1String(info(op).symbol);
}

QString filterGroupCaption(FilterGroupOperator op)
{
    switch (op) {
    case FilterGroupOperator::And: return QStringLiteral("AND");
    case FilterGroupOperator::Or: return QStringLiteral("OR");
    case FilterGroupOperator::NotAnd: return QStringLiteral("NOT AND");
    case FilterGroupOperator::NotOr: return QStringLiteral("NOT OR");
    }
    return {};
}

QList<FilterOperator> filterOperatorsFor(FilterValueKind kind)
{
    using Op = FilterOperator;
    switch (kind) {
    case FilterValueKind::Text: {
        QList<Op> all;
        for (const OperatorInfo &i : kOperators)
            all << i.op;
        return all;
    }
    case FilterValueKind::Number:
    case FilterValueKind::Date:
        return {Op::Equals,  Op::NotEquals,  Op::Less,  Op::LessOrEqual, Op::Greater, Op::GreaterOrEqual,
                Op::Between, Op::NotBetween, Op::Blank, Op::NotBlank,    Op::InList,  Op::NotInList};
    // No blank operators: compareCell counts a null check box as not ticked, so each cell is
    // either Y or N.
    case FilterValueKind::Check: return {Op::Equals, Op::NotEquals};
    case FilterValueKind::Choice:
        return {Op::Equals, Op::NotEquals, Op::Blank, Op::NotBlank, Op::InList, Op::NotInList};
    }
    return {};
}

bool FilterNode::hasConditions() const
{
    if (!isGroup())
        return true;
    return std::any_of(children.begin(), children.end(), [](const FilterNode &n) { return n.hasConditions(); });
}

FilterNode FilterNode::condition(const QString &column, FilterOperator op, const QStringList &values)
{
    FilterNode n;
    n.column = column;
    n.op = op;
    n.values = values;
    return n;
}

std::optional<QVariant> parseFilterValue(FilterValueKind kind, const QString &text)
{
    const QString t = text.trimmed();
    switch (kind) {
    case FilterValueKind::Number: {
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FilterValueKind::Date:
        // The forms are tried in turn: "3/5/2025" lacks the two-digit month of the first and is
        // read by the second as 5 March. A day that does not exist passes none of them.
        for (const char *form : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"})
            if (const QDate d = QDate::fromString(t, QLatin1String(form)); d.isValid())
                return QVariant(d);
        return std::nullopt;
    // The text goes back untrimmed here, since spaces can matter in a text comparison.
    default: return QVariant(text);
    }
}

QString filterValueText(FilterValueKind kind, const QVariant &value)
{
    if (kind == FilterValueKind::Date && value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    return value.toString().trimmed();
}

QString filterValueFault(FilterValueKind kind)
{
    switch (kind) {
    case FilterValueKind::Number: return QStringLiteral("is not a number");
    case FilterValueKind::Date: return QStringLiteral("is not a date");
    default: return {};
    }
}

QString conditionText(const FilterNode &condition, const QString &caption)
{
    return u'[' + caption + QStringLiteral("] ") + conditionPredicate(condition);
}

QString conditionPredicate(const FilterNode &condition)
{
    const QString head = filterOperatorSymbol(condition.op);
    switch (filterOperatorValueCount(condition.op)) {
    case 0: return head;
    // value(0) gives an empty text when the condition has no value yet, so an unfinished condition
    // still prints, as = ''.
    case 1: return head + u' ' + quoted(condition.values.value(0));
    case 2:
        return head + u' ' + quoted(condition.values.value(0)) + QStringLiteral(" and ") +
               quoted(condition.values.value(1));
    default: {
        QStringList values;
        for (const QString &v : condition.values)
            values << quoted(v);
        return head + QStringLiteral(" (") + values.join(QStringLiteral(", ")) + u')';
    }
    }
}

namespace {

QString nodeText(const FilterNode &node, const std::function<QString(const QString &)> &captionOf, bool top)
{
    if (!node.isGroup())
        return conditionText(node, captionOf(node.column));
    QStringList parts;
    // Empty groups are skipped before they are printed; otherwise they would leave a bare " and "
    // between the parts.
    for (const FilterNode &child : node.children)
        if (child.hasConditions())
            parts << nodeText(child, captionOf, false);
    if (parts.isEmpty())
        return {};
    const bool any = node.groupOperator == FilterGroupOperator::Or || node.groupOperator == FilterGroupOperator::NotOr;
    const QString joined = parts.join(any ? QStringLiteral(" or ") : QStringLiteral(" and "));
    if (node.groupOperator == FilterGroupOperator::NotAnd || node.groupOperator == FilterGroupOperator::NotOr)
        return QStringLiteral("not (") + joined + u')';
    // Brackets are needed where a joined group stands inside another. The top group and a group of
    // one part go without: A and (B or C), but A and B when the inner group holds B alone. A
    // negated group has returned above with its own brackets.
    return top || parts.size() == 1 ? joined : u'(' + joined + u')';
}

}  // namespace

QString filterText(const FilterNode &root, const std::function<QString(const QString &)> &captionOf)
{
    return nodeText(root, captionOf, true);
}

// ---- filtering rows ---------------------------------------------------------

struct FilterMatcher::Node {
    // a group
    bool group = false;
    FilterGroupOperator groupOperator = FilterGroupOperator::And;
    std::vector<Node> children;
    // a condition
    int column = -1;
    FilterValueKind kind = FilterValueKind::Text;
    FilterOperator op = FilterOperator::Equals;
    bool typed = false;  // the values are read as the kind's values; else compared as texts
    // As many as the operator takes, in the form typed says; for between the lower one stands
    // first.
    std::vector<QVariant> values;
};

namespace {

// The cell against one value: <0, 0, >0; none when the cell holds nothing
// to compare (a null, a text that is no number or date).
std::optional<int> compareCell(const QVariant &cell, const QString &cellText, FilterValueKind kind, bool typed,
                               const QVariant &value, Qt::CaseSensitivity cs)
{
    // This stands before the null test, because a null box counts as N. Anything but exactly Y is
    // N too.
    if (kind == FilterValueKind::Check) {
        const QString ticked = cell.toString() == u"Y" ? QStringLiteral("Y") : QStringLiteral("N");
        return QString::compare(ticked, value.toString().trimmed(), Qt::CaseInsensitive);
    }
    if (cell.isNull())
        return std::nullopt;
    if (typed && kind == FilterValueKind::Number) {
        const std::optional<double> n = numberOf(cell);
        if (!n)
            return std::nullopt;
        const double v = value.toDouble();
        return *n < v ? -1 : (*n > v ? 1 : 0);
    }
    if (typed && kind == FilterValueKind::Date) {
        const QDate d = dayOf(cell);
        if (!d.isValid())
            return std::nullopt;
        const QDate v = value.toDate();
        return d < v ? -1 : (d > v ? 1 : 0);
    }
    // Choice cells are compared by what is stored, since their column shows a picture; the rest by
    // the text the grid shows, which is also the way for numbers and dates when typed is false.
    const QString text = kind == FilterValueKind::Choice ? cell.toString() : cellText;
    return QString::compare(text, value.toString(), cs);
}

}  // namespace

FilterMatcher::FilterMatcher(const FilterNode &root, const Columns &columns, bool caseInsensitive)
    : m_case(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive)
{
    // Returns nothing for a node that would not filter, and a parent takes in just the children
    // that gave a result. A std::function is used so that the lambda can call itself.
    const std::function<std::optional<Node>(const FilterNode &)> compile =
        [&](const FilterNode &from) -> std::optional<Node> {
        Node n;
        if (from.isGroup()) {
            n.group = true;
            n.groupOperator = from.groupOperator;
            for (const FilterNode &child : from.children)
                if (std::optional<Node> c = compile(child))
                    n.children.push_back(std::move(*c));
            // An OR group without children would come out false and hide each row, so an emptied
            // group goes away with its conditions.
            if (n.children.empty())
                return std::nullopt;
            return n;
        }
        n.column = columns.indexOf(from.column);
        if (n.column < 0)
            return std::nullopt;
        n.kind = columns.kindOf(n.column);
        n.op = from.op;
        const int count = filterOperatorValueCount(from.op);
        // Surplus values are cut off: an Equals left with two values keeps the first. A list, with
        // count -1, keeps all.
        const QStringList given = count < 0 ? from.values : from.values.mid(0, count);
        n.typed = !comparesText(from.op);
        std::vector<QVariant> parsed;
        for (const QString &v : given) {
            const std::optional<QVariant> p = parseFilterValue(n.kind, v);
            // One unreadable value turns the whole condition to text: in the list 5, 12x on a
            // number column, 5 is then compared as the text "5", not as a number. Mixing both ways
            // in one condition would leave typed without a single meaning.
            n.typed = n.typed && p.has_value();
            parsed.push_back(p.value_or(QVariant(v)));
        }
        if (n.typed)
            n.values = std::move(parsed);
        else
            for (const QString &v : given)
                n.values.emplace_back(v);
        // max(count, 1) asks at least one value of a list; between asks two, and the blank
        // operators pass without any.
        if (int(n.values.size()) < std::max(count, 1) && count != 0)
            return std::nullopt;  // a condition without its values filters nothing
        if (positive(n.op) == FilterOperator::Between) {
            // "between 10 and 5" is read as the user means it
            const std::optional<int> order =
                compareCell(n.values[0], n.values[0].toString(), n.kind, n.typed, n.values[1], m_case);
            // Without the swap no cell could be both at least 10 and at most 5.
            if (order && *order > 0)
                std::swap(n.values[0], n.values[1]);
        }
        return n;
    };
    // When nothing is left of the tree m_root stays null, and matches() lets each row through.
    if (std::optional<Node> r = compile(root))
        m_root = std::make_unique<Node>(std::move(*r));
}

// The moves and the destructor are defined here because unique_ptr needs the complete Node to
// delete it.
FilterMatcher::FilterMatcher(FilterMatcher &&) noexcept = default;
FilterMatcher &FilterMatcher::operator=(FilterMatcher &&) noexcept = default;
FilterMatcher::~FilterMatcher() = default;

bool FilterMatcher::isEmpty() const
{
    return !m_root;
}

bool FilterMatcher::matches(const Cells &cells) const
{
    const Qt::CaseSensitivity cs = m_case;
    const std::function<bool(const Node &)> holds = [&](const Node &n) -> bool {
        if (n.group) {
            const bool any = n.groupOperator == FilterGroupOperator::Or || n.groupOperator == FilterGroupOperator::NotOr;
            // An AND of nothing starts as true and an OR of nothing as false; the first child
            // equal to any settles the group. For AND with true, false, true the second child sets
            // false and the third is not evaluated.
            bool result = !any;
            for (const Node &child : n.children)
                if (holds(child) == any) {
                    result = any;
                    break;
                }
            const bool negated =
                n.groupOperator == FilterGroupOperator::NotAnd || n.groupOperator == FilterGroupOperator::NotOr;
            return negated ? !result : result;
        }
        const FilterOperator p = positive(n.op);
        bool result = false;
        if (p == FilterOperator::Blank) {
            const QVariant v = cells.value(n.column);
            // Choice looks at the stored text alone; other kinds are blank when null or when the
            // shown text has nothing but spaces.
            result = n.kind == FilterValueKind::Choice ? v.toString().trimmed().isEmpty()
                                                       : v.isNull() || cells.text(n.column).trimmed().isEmpty();
        } else if (comparesText(p)) {
            const QString text = cells.text(n.column);
            const QString value = n.values[0].toString();
            result = p == FilterOperator::Contains     ? text.contains(value, cs)
                     : p == FilterOperator::BeginsWith ? text.startsWith(value, cs)
                                                       : text.endsWith(value, cs);
        } else {
            const QVariant cell = cells.value(n.column);
            // The shown text is fetched just where compareCell will read it; the other typed kinds
            // do without.
            const QString text = n.kind == FilterValueKind::Text || !n.typed ? cells.text(n.column) : QString();
            // a cell that holds nothing to compare satisfies no comparison
            const auto is = [&](const QVariant &value, auto test) {
                const std::optional<int> order = compareCell(cell, text, n.kind, n.typed, value, cs);
                return order.has_value() && test(*order);
            };
            switch (p) {
            case FilterOperator::Equals: result = is(n.values[0], [](int o) { return o == 0; }); break;
            case FilterOperator::Less: result = is(n.values[0], [](int o) { return o < 0; }); break;
            case FilterOperator::LessOrEqual: result = is(n.values[0], [](int o) { return o <= 0; }); break;
            case FilterOperator::Greater: result = is(n.values[0], [](int o) { return o > 0; }); break;
            case FilterOperator::GreaterOrEqual: result = is(n.values[0], [](int o) { return o >= 0; }); break;
            case FilterOperator::Between:
                // Both ends belong to the range: between 5 and 10 holds for 5 and for 10.
                result = is(n.values[0], [](int o) { return o >= 0; }) && is(n.values[1], [](int o) { return o <= 0; });
                break;
            case FilterOperator::InList:
                result = std::any_of(n.values.begin(), n.values.end(),
                                     [&](const QVariant &v) { return is(v, [](int o) { return o == 0; }); });
                break;
            default: break;
            }
        }
        // A null number fails Equals '5' and hence passes NotEquals '5'; NotBetween and NotInList
        // take it the same way.
        return p == n.op ? result : !result;
    };
    return !m_root || holds(*m_root);
}

}  // namespace omdata
