#pragma once
// The filter of a grid: a tree of conditions on its columns, joined in
// groups by AND, OR, NOT AND or NOT OR. The filter row, the filter box and
// the filter builder all show and edit this one tree. Values are kept as the
// user writes them (dates as MM/dd/yyyy, numbers in C locale) and read by
// the column's kind when the rows are filtered.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace omdata {

enum class FilterOperator {
    Equals,
    NotEquals,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Between,
    NotBetween,
    Contains,
    NotContains,
    BeginsWith,
    EndsWith,
    Blank,
    NotBlank,
    InList,
    NotInList,
};

enum class FilterGroupOperator { And, Or, NotAnd, NotOr };

// What a column's values are, for the operators that fit it, the editor of
// its values and how they compare.
enum class FilterValueKind {
    Text,
    Number,
    Date,   // compared by the day, the time of day left out
    Check,  // a check box's "Y" / "N" (a null is not ticked)
    Choice  // one of a fixed set of stored values (a picture column's)
};

// The values an operator takes: 0 (is blank), 1, 2 (between) or any number
// from one up (in list), given as -1.
int filterOperatorValueCount(FilterOperator op);
// As the builder lists it ("is less than") and as the filter box's text
// writes it ("<").
QString filterOperatorCaption(FilterOperator op);
QString filterOperatorSymbol(FilterOperator op);
QString filterGroupCaption(FilterGroupOperator op);  // "AND", "NOT OR", ...
// The operators that fit a kind of column, in the order the builder lists
// them; the filter row offers those of them that take one value.
QList<FilterOperator> filterOperatorsFor(FilterValueKind kind);

// A condition (a column's name set) or a group of nodes.
struct FilterNode {
    QString column;  // a grid column's name; empty for a group
    FilterOperator op = FilterOperator::Equals;
    QStringList values;
    FilterGroupOperator groupOperator = FilterGroupOperator::And;
    std::vector<FilterNode> children;

    bool isGroup() const { return column.isEmpty(); }
    bool hasConditions() const;  // a condition, or a group holding one at any depth
    bool operator==(const FilterNode &other) const = default;

    static FilterNode condition(const QString &column, FilterOperator op, const QStringList &values);
};

// A value the user wrote, read as the kind compares it (a double, a QDate,
// or the text); none when it is no value of the kind ("31/02/2025" for a
// date, "12x" for a number). Text, check and choice values are as written.
std::optional<QVariant> parseFilterValue(FilterValueKind kind, const QString &text);
// The text a value is kept as: dates as MM/dd/yyyy, anything else trimmed.
QString filterValueText(FilterValueKind kind, const QVariant &value);
// "is not a date" / "is not a number"; empty for kinds that take any text.
QString filterValueFault(FilterValueKind kind);

// The whole filter in words, as the filter box shows it:
//   [Unit Name] contains 'boiler' and ([Status] = 'Drafts' or [Status] = 'Submitted')
// captionOf gives a column's caption from its name; empty groups are left
// out, and an empty filter gives an empty text.
QString filterText(const FilterNode &root, const std::function<QString(const QString &column)> &captionOf);
// One condition in the same words, and without its column ("is blank").
QString conditionText(const FilterNode &condition, const QString &caption);
QString conditionPredicate(const FilterNode &condition);

// A filter made ready for many rows: columns resolved to their positions and
// values read by their column's kind once. Conditions on columns the grid
// does not have, and empty groups, are left out.
class FilterMatcher {
public:
    struct Columns {
        std::function<int(const QString &name)> indexOf;  // -1 when absent
        std::function<FilterValueKind(int column)> kindOf;
    };
    // A row's cells: the stored value and the text the grid shows.
    struct Cells {
        std::function<QVariant(int column)> value;
        std::function<QString(int column)> text;
    };

    FilterMatcher(const FilterNode &root, const Columns &columns, bool caseInsensitive);
    FilterMatcher(FilterMatcher &&) noexcept;
    FilterMatcher &operator=(FilterMatcher &&) noexcept;
    ~FilterMatcher();

    bool isEmpty() const;
    bool matches(const Cells &cells) const;

private:
    struct Node;
    std::unique_ptr<Node> m_root;
    Qt::CaseSensitivity m_case;
};

}  // namespace omdata
