/*
 * Turns filter items into the text of one SQL condition and the list of values its markers stand
 * for. criteriaSql() hands the items to a Builder, which checks that their fields exist, drops the
 * items without effect and walks the rest in order, writing the joiners and parentheses. A field's
 * value is read from text by the field's type where the operator calls for it, and bind() stores
 * it and gives back the marker for the SQL. Text and values grow together in one result, so a
 * Builder serves a single build.
 */
#include "platform/report/data/omCriteriaSql.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/data/omSqlDialect.h"

#include <cmath>

namespace omreport {

using omdata::FieldType;

namespace {

// The values one statement may bind: SQL Server takes 2,100 parameters in a
// request; SQLite 32,766 variables by default since 3.32 (an older library
// takes 999 and says so itself).
qsizetype maxBoundValues(omdata::Dialect dialect)
{
    return dialect == omdata::Dialect::SqlServer ? 2100 : 32766;
}

// Blank and NotBlank test the column alone, so they stay in force with an empty value; the other
// operators are left out when theirs is empty.
bool needsValue(CriteriaOperator op)
{
    return op != CriteriaOperator::Blank && op != CriteriaOperator::NotBlank;
}

// A column of unknown type counts as text: its blank test also looks for '', and on SQLite
// operand() lets it match numbers.
bool isText(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo || t == FieldType::Unknown;
}

// The items that take part: a field criterion that needs a value and has
// none is left out (it shows every row), and so is what it leaves without
// meaning: a NOT before nothing, an empty Begin ... End, an OR that does
// not stand between two conditions.
std::vector<const Criterion *> effectiveItems(const std::vector<Criterion> &criteria)
{
    std::vector<const Criterion *> items;
    for (const Criterion &c : criteria) {
        if (c.kind != CriteriaKind::Field || !needsValue(c.op) || !c.value.trimmed().isEmpty()) {
            items.push_back(&c);
            continue;
        }
        // Left in place, the NOT would turn to whatever follows: Not, A without a value, B would
        // become not B.
        while (!items.empty() && items.back()->kind == CriteriaKind::Not)
            items.pop_back();  // a NOT of a criterion left out goes with it
    }
    // An index past the end reads as End, so nothing starts a condition there. The OR test below
    // rules out i == 0 before it asks for i - 1, which would wrap around.
    auto kindAt = [&items](size_t i) { return i < items.size() ? items[i]->kind : CriteriaKind::End; };
    auto startsCondition = [](CriteriaKind k) {
        return k == CriteriaKind::Field || k == CriteriaKind::Not || k == CriteriaKind::Begin;
    };
    auto endsCondition = [](CriteriaKind k) { return k == CriteriaKind::Field || k == CriteriaKind::End; };
    // A removal can rob a neighbour of its meaning, so the scan starts again until nothing
    // changes. Not, Begin, End loses the empty pair first, then the Not that now stands last.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < items.size() && !changed; ++i) {
            const CriteriaKind k = items[i]->kind;
            const bool atEnd = i + 1 == items.size();
            if (k == CriteriaKind::Not && (atEnd || !startsCondition(kindAt(i + 1)))) {
                items.erase(items.begin() + qsizetype(i));
                changed = true;
            } else if (k == CriteriaKind::Begin && !atEnd && kindAt(i + 1) == CriteriaKind::End) {
                // The test for the end matters: kindAt() reports End past the last item too, but a
                // Begin standing last has no partner to erase. It stays, and build() refuses it as
                // unpaired.
                items.erase(items.begin() + qsizetype(i), items.begin() + qsizetype(i) + 2);
                changed = true;
            } else if (k == CriteriaKind::Or &&
                       (i == 0 || atEnd || !endsCondition(kindAt(i - 1)) || !startsCondition(kindAt(i + 1)))) {
                // Take Begin, A, Or, End, B: an OR kept here would stay pending past the End and
                // join B with or in place of and.
                items.erase(items.begin() + qsizetype(i));
                changed = true;
            }
        }
    }
    return items;
}

class Builder {
public:
    Builder(const std::vector<ViewField> &fields, const QString &viewName, omdata::Dialect dialect)
        : m_fields(fields), m_view(viewName), m_dialect(dialect)
    {}

    CriteriaSql build(const std::vector<Criterion> &criteria)
    {
        for (const Criterion &c : criteria)
            if (c.kind == CriteriaKind::Field)
                fieldOf(c);  // a filter on a missing field must stop the run, even without a value
        // afterCondition tells that a finished condition or group stands to the left, so the next
        // one needs a joiner; orPending tells that the joiner is or. A, Or, Not, B gives A or not
        // B: the Not takes the joiner and clears both, so B gets none.
        bool afterCondition = false, orPending = false;
        int depth = 0;
        for (const Criterion *c : effectiveItems(criteria)) {
            switch (c->kind) {
            case CriteriaKind::Or: orPending = true; break;
            case CriteriaKind::End:
                // An End before its Begin is refused at once; the final count alone would let End,
                // Begin pass as even.
                if (--depth < 0)
                    unpaired();
                m_out.condition += u')';
                afterCondition = true;
                break;
            default:
                if (afterCondition)
                    m_out.condition += orPending ? QStringLiteral(" or ") : QStringLiteral(" and ");
                orPending = false;
                afterCondition = c->kind == CriteriaKind::Field;
                if (c->kind == CriteriaKind::Not)
                    m_out.condition += QStringLiteral("not ");
                else if (c->kind == CriteriaKind::Begin) {
                    m_out.condition += u'(';
                    ++depth;
                } else
                    m_out.condition += condition(*c);
            }
        }
        if (depth != 0)
            unpaired();
        // This counts markers, not criteria: a number sought in a text field on SQLite binds two,
        // so a list of 20000 such numbers gives 40000 and is refused before the statement is run.
        if (m_out.values.size() > maxBoundValues(m_dialect))
            throw DataViewError(
                QStringLiteral("The criteria of the data view \"%1\" hold %2 values; the database takes at most %3 "
                               "in one statement.")
                    .arg(m_view)
                    .arg(m_out.values.size())
                    .arg(maxBoundValues(m_dialect)));
        return m_out;
    }

private:
    [[noreturn]] void unpaired() const
    {
        throw DataViewError(
            QStringLiteral("The criteria of the data view \"%1\" open and close their groups unevenly.").arg(m_view));
    }

    const ViewField &fieldOf(const Criterion &c) const
    {
        for (const ViewField &f : m_fields)
            if (f.name.compare(c.field.trimmed(), Qt::CaseInsensitive) == 0)
                return f;
        throw DataViewError(
            QStringLiteral("The report cannot be filtered on \"%1\": its data view \"%2\" has no such field.")
                .arg(c.field, m_view));
    }

    // Names count up from the values already held, omCriteria1 first, so each call makes a new
    // one. The marker returned has the colon; the stored name has none, as paramByName() is given
    // it bare.
    QString bind(const QVariant &value)
    {
        const QString name = QStringLiteral("omCriteria%1").arg(m_out.values.size() + 1);
        m_out.values.append({name, value});
        return u':' + name;
    }

    // The value a column is compared with. SQLite gives a column computed by
    // an expression no type, so its fields come as text while its values may
    // be numbers, which never equal a text: there a number written for a text
    // field is compared as a number with the values that are numbers and as
    // the text written with the others, as a column that has numbers would.
    QString operand(const QString &column, const ViewField &f, const QVariant &value)
    {
        // A value such as 007 is sought as the number 7 and as the text 007; 12A spells no number
        // and is bound once.
        const QVariant number =
            m_dialect == omdata::Dialect::Sqlite && isText(f.type) ? numberIn(value.toString()) : QVariant();
        if (!number.isValid())
            return bind(value);
        // Bound in a statement of its own, since C++ leaves the order of evaluating arguments open
        // and the numbering of the two markers would depend on it.
        const QString asNumber = bind(number);
        return QStringLiteral("(case when typeof(%1) in ('integer', 'real') then %2 else %3 end)")
            .arg(column, asNumber, bind(value));
    }

    // The number a text spells (blanks around it aside), or none.
    static QVariant numberIn(const QString &text)
    {
        const QString t = text.trimmed();
        if (t.isEmpty() || !(t.front().isDigit() || t.front() == u'-' || t.front() == u'+' || t.front() == u'.'))
            return QVariant();
        bool ok = false;
        // Whole numbers are tried first because a double holds them all exactly only up to 2^53:
        // 9007199254740993 would become 9007199254740992.
        const qlonglong whole = t.toLongLong(&ok);
        if (ok)
            return whole;
        const double d = t.toDouble(&ok);
        return ok && std::isfinite(d) ? QVariant(d) : QVariant();
    }

    // A pasted value may be megabytes long: the message shows its start.
    [[noreturn]] void badValue(const QString &text, const ViewField &f, const char *what) const
    {
        constexpr qsizetype shown = 100;
        const QString head = text.size() > shown ? text.left(shown) + QChar(0x2026) : text;
        throw DataViewError(QStringLiteral("\"%1\" is not %2 for the field \"%3\" of the data view \"%4\".")
                                .arg(head, QLatin1String(what), f.name, m_view));
    }

    // Numbers, flags and dates are read from the trimmed text and refused when they do not fit;
    // the remaining types get the raw text, blanks included.
    QVariant typed(const QString &raw, const ViewField &f) const
    {
        const QString text = raw.trimmed();
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::AutoInc: {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            if (!ok)
                badValue(text, f, "a whole number");
            return n;
        }
        case FieldType::Float: {
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (!ok)
                badValue(text, f, "a number");
            return d;
        }
        case FieldType::Bit: {
            const QString t = text.toLower();
            if (QStringList{QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("yes"),
                            QStringLiteral("y")}
                    .contains(t))
                return true;
            if (QStringList{QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("no"),
                            QStringLiteral("n")}
                    .contains(t))
                return false;
            badValue(text, f, "true or false");
        }
        case FieldType::DateTime: {
            const QDateTime t = criterionDateTime(text);
            if (!t.isValid())
                badValue(text, f, "a date");
            return t;
        }
        default: return raw;
        }
    }

    // Empty pieces are dropped: 3,,5, gives 3 and 5. A comma always separates, so no item can
    // contain one.
    QStringList listValues(const QString &value) const
    {
        QStringList out;
        for (const QString &part : value.split(u','))
            if (!part.trimmed().isEmpty())
                out << part;
        return out;
    }

    // A date without a time stands for the whole day.
    QString dateCondition(const QString &column, CriteriaOperator op, const QDateTime &day)
    {
        // The next bound comes from the date plus one, not from 24 hours, as a day on which the
        // clocks change is shorter or longer. For 03/05/2024, Equal runs from the start of 5 March
        // up to but not including 6 March, LessThanOrEqualTo is before 6 March and GreaterThan
        // starts at 6 March.
        const QDateTime next = omdata::localStartOfDay(day.date().addDays(1));
        switch (op) {
        case CriteriaOperator::Equal: {
            const QString from = bind(day);
            // The parentheses keep the pair together under a preceding not, which binds tighter
            // than and.
            return QStringLiteral("(%1 >= %2 and %1 < %3)").arg(column, from, bind(next));
        }
        case CriteriaOperator::NotEqual: {
            const QString from = bind(day);
            return QStringLiteral("(%1 < %2 or %1 >= %3)").arg(column, from, bind(next));
        }
        case CriteriaOperator::LessThan: return QStringLiteral("%1 < %2").arg(column, bind(day));
        case CriteriaOperator::LessThanOrEqualTo: return QStringLiteral("%1 < %2").arg(column, bind(next));
        case CriteriaOperator::GreaterThan: return QStringLiteral("%1 >= %2").arg(column, bind(next));
        default: return QStringLiteral("%1 >= %2").arg(column, bind(day));
        }
    }

    QString condition(const Criterion &c)
    {
        const ViewField &f = fieldOf(c);
        const QString column = omdata::quotedIdentifier(f.name, m_dialect);
        const bool dates = f.type == FieldType::DateTime;
        bool dateOnly = false;
        // typed() gives back only the value, so the text is read here as well to learn whether it
        // had a time. A text that is not a single date, such as the pair of a Between, leaves
        // dateOnly false.
        if (dates && needsValue(c.op))
            criterionDateTime(c.value.trimmed(), &dateOnly);
        switch (c.op) {
        case CriteriaOperator::Equal:
        case CriteriaOperator::NotEqual:
        case CriteriaOperator::LessThan:
        case CriteriaOperator::LessThanOrEqualTo:
        case CriteriaOperator::GreaterThan:
        case CriteriaOperator::GreaterThanOrEqualTo: {
            const QVariant v = typed(c.value, f);
            if (dates && dateOnly)
                return dateCondition(column, c.op, v.toDateTime());
            // The operator's number is the index, so this relies on the enum declaring these six
            // first and in this order; a new operator among them would shift the signs.
            static const char *const ops[] = {"=", "<>", "<", "<=", ">", ">="};
            return QStringLiteral("%1 %2 %3").arg(column, QLatin1String(ops[int(c.op)]), operand(column, f, v));
        }
        case CriteriaOperator::Like:
        case CriteriaOperator::NotLike: {
            // A pattern without wildcards finds what starts with it: Smi becomes Smi%. One that
            // holds % or _ is used as written.
            QString pattern = c.value;
            if (!pattern.contains(u'%') && !pattern.contains(u'_'))
                pattern += u'%';
            return QStringLiteral("%1 %2 %3")
                .arg(column, c.op == CriteriaOperator::Like ? QStringLiteral("like") : QStringLiteral("not like"),
                     bind(pattern));
        }
        case CriteriaOperator::Between:
        case CriteriaOperator::NotBetween: {
            const QStringList parts = c.value.split(u',');
            if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
                badValue(c.value, f, "two values separated by a comma");
            const QString negation = c.op == CriteriaOperator::NotBetween ? QStringLiteral("not ") : QString();
            if (dates) {
                bool firstDateOnly = false, lastDateOnly = false;
                QDateTime from = criterionDateTime(parts[0].trimmed(), &firstDateOnly);
                QDateTime to = criterionDateTime(parts[1].trimmed(), &lastDateOnly);
                if (!from.isValid() || !to.isValid())
                    badValue(c.value, f, "two dates");
                const QString first = bind(from);
                // A last date without a time includes that whole day: 03/01/2024,03/31/2024 runs
                // from 1 March up to but not including 1 April. With a time given, that moment is
                // the last that counts.
                if (lastDateOnly)
                    return QStringLiteral("%1(%2 >= %3 and %2 < %4)").arg(negation, column, first, bind(omdata::localStartOfDay(to.date().addDays(1))));
                return QStringLiteral("%1(%2 between %3 and %4)").arg(negation, column, first, bind(to));
            }
            const QString first = operand(column, f, typed(parts[0], f));
            return QStringLiteral("%1(%2 between %3 and %4)")
                .arg(negation, column, first, operand(column, f, typed(parts[1], f)));
        }
        case CriteriaOperator::InList:
        case CriteriaOperator::NotInList: {
            QStringList markers;
            for (const QString &item : listValues(c.value))
                markers << operand(column, f, typed(item, f));
            return QStringLiteral("%1 %2in (%3)")
                .arg(column, c.op == CriteriaOperator::NotInList ? QStringLiteral("not ") : QString(),
                     markers.join(QStringLiteral(", ")));
        }
        case CriteriaOperator::Blank:
            if (!isText(f.type))
                return column + QStringLiteral(" is null");
            // Text also counts as blank when it is ''. A memo is compared with LIKE because SQL
            // Server refuses = on its text and ntext columns.
            return QStringLiteral("(%1 is null or %1 %2 '')")
                .arg(column, f.type == FieldType::Memo ? QStringLiteral("like") : QStringLiteral("="));
        case CriteriaOperator::NotBlank:
            if (!isText(f.type))
                return column + QStringLiteral(" is not null");
            return QStringLiteral("(%1 is not null and %1 %2 '')")
                .arg(column, f.type == FieldType::Memo ? QStringLiteral("not like") : QStringLiteral("<>"));
        }
        return QString();
    }

    // Held by reference: the field list must outlive the Builder, which criteriaSql() uses within
    // one call.
    const std::vector<ViewField> &m_fields;
    QString m_view;
    omdata::Dialect m_dialect;
    CriteriaSql m_out;
};

}  // namespace

QDateTime criterionDateTime(const QString &text, bool *dateOnly)
{
    static const char *const withTime[] = {"MM/dd/yyyy h:mm:ss AP", "M/d/yyyy h:mm:ss AP", "MM/dd/yyyy h:mm AP",
                                           "M/d/yyyy h:mm AP",      "MM/dd/yyyy HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                           "yyyy-MM-dd HH:mm:ss",   "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"};
    static const char *const dateOnlyForms[] = {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"};
    // A form must match the whole text, so a text with a time finds none here and goes on to the
    // forms below. The month comes first: 3/5/2024 is 5 March. dateOnly is left untouched when no
    // form fits.
    for (const char *form : dateOnlyForms) {
        const QDate d = QDate::fromString(text, QLatin1String(form));
        if (d.isValid()) {
            if (dateOnly)
                *dateOnly = true;
            return omdata::localStartOfDay(d);
        }
    }
    for (const char *form : withTime) {
        const QDateTime t = omdata::readLocalDateTime(text, QLatin1String(form));
        if (t.isValid()) {
            if (dateOnly)
                *dateOnly = false;
            return t;
        }
    }
    return QDateTime();
}

CriteriaSql criteriaSql(const std::vector<Criterion> &criteria, const std::vector<ViewField> &fields,
                        const QString &viewName, omdata::Dialect dialect)
{
    return Builder(fields, viewName, dialect).build(criteria);
}

}  // namespace omreport
