/*
 * Edits the criteria of a report's data views in place and keeps a text summary of them. The main
 * path is filter(): it turns away values that restrict nothing, looks for criteria on the field in
 * the main view, then changes them through changeCriteria() or appends a new one. The criteria
 * live in the report's definition, while the summary lives in FParams. An entry is added to
 * FParams once exists() finds the auto-search criterion, but the captions in the report change
 * only through setLabelCaption(), which overwrites FParams as well.
 */
#include "reports/manager/ReportFilters.h"

#include "platform/report/data/omCriteriaSql.h"
#include "platform/ui/omCursor.h"

using omreport::CriteriaKind;
using omreport::CriteriaOperator;
using omreport::Criterion;
using omreport::DataView;

namespace {

// The operator of a new criterion: the caller's, one for one.
CriteriaOperator criterionOperator(TppSearchOperatorType so)
{
    // The cast pairs the two enums by position, so both must list their operators in the same
    // order. A value inserted in one of them would shift the meaning of those after it.
    return CriteriaOperator(int(so));
}

// The operator an existing auto-search criterion must have for a filter to
// change its value.
CriteriaOperator comparedOperator(TppSearchOperatorType so)
{
    switch (so) {
    case soEqual: return CriteriaOperator::Equal;
    case soLessThan: return CriteriaOperator::LessThan;
    case soGreaterThan: return CriteriaOperator::GreaterThan;
    case soLike: return CriteriaOperator::Like;
    case soBetween: return CriteriaOperator::Between;
    case soNotBlank: return CriteriaOperator::NotBlank;
    default: return CriteriaOperator::Blank;
    }
}

bool sameUpper(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

// The pointer leads into the report's own definition, so edits made through it change the report
// directly. When two views share a description, the first one is taken.
DataView *viewDescribed(omreport::Report &report, const QString &description)
{
    for (DataView &v : report.definition().dataViews)
        if (v.description == description)
            return &v;
    return nullptr;
}

Criterion autoSearch(const QString &field, CriteriaOperator op, const QString &value)
{
    Criterion c;
    c.field = field;
    c.op = op;
    c.value = value;
    // This flag is what exists(), clear() and clearAll() go by to tell these criteria from the
    // ones that belong to the report's design.
    c.autoSearch = true;
    return c;
}

// The data view a new criterion of the table goes to: the one of that
// pipeline, else the main one.
DataView *viewOfTable(omreport::Report &report, const QString &table, DataView *main)
{
    DataView *v = report.definition().dataView(table);
    return v ? v : main;
}

}  // namespace

DataView *ReportFilters::mainQuery(omreport::Report *report)
{
    return report ? report->definition().dataView(report->definition().mainPipeline) : nullptr;
}

bool ReportFilters::clear()
{
    omui::CursorScope wait(Qt::WaitCursor);
    for (DataView &view : FReport.definition().dataViews) {
        std::erase_if(view.criteria, [](const Criterion &c) {
            return c.autoSearch || c.kind == CriteriaKind::Or || c.kind == CriteriaKind::Begin ||
                   c.kind == CriteriaKind::End;
        });
    }
    // Empties FParams too, since setLabelCaption() stores the caption there before it looks at the
    // labels.
    setLabelCaption(QStringLiteral("Params"), QString());
    FReport.reset();
    FReport.notifyEdited();
    return true;
}

bool ReportFilters::clearAll()
{
    omui::CursorScope wait(Qt::WaitCursor);
    for (DataView &view : FReport.definition().dataViews)
        std::erase_if(view.criteria, [](const Criterion &c) { return c.autoSearch; });
    FReport.reset();
    setLabelCaption(QStringLiteral("Params"), QString());
    FReport.notifyEdited();
    return true;
}

bool ReportFilters::clearTable(const QString &description)
{
    if (DataView *view = viewDescribed(FReport, description)) {
        view->criteria.clear();
        FReport.notifyEdited();
    }
    // The result is true even when no view has this description.
    return true;
}

void ReportFilters::addGroupingItem(const QString &description, const QString &type)
{
    DataView *view = viewDescribed(FReport, description);
    const QString upper = type.toUpper();
    CriteriaKind kind;
    if (upper == QLatin1String("BEGIN"))
        kind = CriteriaKind::Begin;
    else if (upper == QLatin1String("END"))
        kind = CriteriaKind::End;
    else if (upper == QLatin1String("OR"))
        kind = CriteriaKind::Or;
    else if (upper == QLatin1String("NOT"))
        kind = CriteriaKind::Not;
    else
        return;
    if (!view)
        return;
    Criterion c;
    c.kind = kind;
    // Items go to the end of the list, so a bracket has to be built in reading order: BEGIN, its
    // criteria, then END.
    view->criteria.push_back(c);
    FReport.notifyEdited();
}

bool ReportFilters::changeCriteria(DataView &view, const QString &field, CriteriaOperator op, const QString &value)
{
    bool changed = false;
    for (Criterion &c : view.criteria) {
        // The field name must match exactly here, and criteria that are not auto-search are
        // changed as well when field and operator agree.
        if (c.kind == CriteriaKind::Field && c.field == field && c.op == op) {
            c.value = value;
            changed = true;
        }
    }
    if (changed)
        FReport.notifyEdited();
    return changed;
}

bool ReportFilters::exists(const QString &table, const QString &field) const
{
    // Without a main view the answer is false, even if another view has such a criterion.
    if (!mainQuery(&FReport))
        return false;
    for (const DataView &view : FReport.definition().dataViews)
        for (const Criterion &c : view.criteria)
            if (c.autoSearch && sameUpper(c.field, field) && sameUpper(view.name, table))
                return true;
    return false;
}

bool ReportFilters::verify(const QString &field) const
{
    const DataView *main = mainQuery(&FReport);
    return main && std::any_of(main->criteria.begin(), main->criteria.end(), [&field](const Criterion &c) {
               return c.kind == CriteriaKind::Field && c.field == field;
           });
}

void ReportFilters::addDetail(const QString &table, const QString &field, const QString &condition,
                              const QString &value)
{
    DataView *main = mainQuery(&FReport);
    if (!main)
        return;
    CriteriaOperator op;
    // Both spellings end up as the bare name: "soEqual" loses its first two characters and becomes
    // "Equal", while "Equal" passes unchanged.
    const QString name = condition.startsWith(QLatin1String("so")) ? condition.mid(2) : condition;
    if (!omreport::enumFromName(name, op))
        return;
    // No existing criterion is looked for and the summary is not touched, so a second call with
    // the same field adds a second criterion.
    viewOfTable(FReport, table, main)->criteria.push_back(autoSearch(field, op, value));
    FReport.notifyEdited();
}

bool ReportFilters::filter(const QString &table, const QString &field, TppSearchOperatorType condition,
                           const QString &value, const QString &caption)
{
    const QString upperValue = value.toUpper();
    // "<ALL>" anywhere in the value, or "ALL" as the whole value, means no restriction, so nothing
    // is filtered.
    if (upperValue.contains(QLatin1String("<ALL>")) || upperValue == QLatin1String("ALL"))
        return false;
    const QString trimmed = value.trimmed();
    // An empty value or a lone "%" restricts nothing either. The blank tests are let through
    // because they need no value.
    if ((trimmed.isEmpty() || trimmed == QLatin1String("%")) && condition != soBlank && condition != soNotBlank)
        return false;
    // A range of one character, such as a bare ",", cannot hold two bounds.
    if (condition == soBetween && value.size() == 1)
        return false;

    DataView *main = mainQuery(&FReport);
    if (!main)
        return false;
    const QString pipeline = table.isEmpty() ? main->name : table;

    bool result = false;
    bool found = false;
    for (size_t i = 0; i < main->criteria.size(); ++i) {
        const Criterion &c = main->criteria[i];
        // Criteria are searched in the main view alone. For another table the names differ,
        // nothing is found, and a new criterion is appended to that table's view.
        if (!sameUpper(c.field, field) || !sameUpper(main->name, pipeline))
            continue;
        if (c.autoSearch) {
            // Passes the field as the criterion spells it, because changeCriteria() compares
            // exactly while this loop ignores case.
            found = changeCriteria(*main, c.field, comparedOperator(condition), value);
            result = true;
        } else {
            // A criterion of the report's own design on this field blocks a new one. If it is the
            // only match, the result stays false.
            found = true;
        }
    }
    if (!found) {
        viewOfTable(FReport, pipeline, main)
            ->criteria.push_back(autoSearch(field, criterionOperator(condition), value));
        FReport.notifyEdited();
        result = true;
    }

    // The two negative operators are left out because an entry reads "field: value" and would look
    // like a positive filter.
    if (caption.toUpper() != QLatin1String("NOSHOW") && condition != soNotEqual && condition != soNotInList &&
        exists(pipeline, field)) {
        const QString shownField =
            field == QLatin1String("TheDate") || field == QLatin1String("Dated") ? QStringLiteral("Date") : field;
        QString shownValue = caption.isEmpty() ? value : caption;
        if (condition == soBetween) {
            // A range of "10,20" is shown as "10-20"; only the first comma is replaced.
            const qsizetype comma = shownValue.indexOf(u',');
            if (comma >= 0)
                shownValue[comma] = u'-';
        }
        const QString entry = shownField + QStringLiteral(": ") + shownValue;
        // An entry whose text is already in the summary is not added again, so repeating a filter
        // does not lengthen it.
        if (!FParams.contains(entry)) {
            if (FParams.trimmed().isEmpty())
                FParams = entry;
            else
                FParams += (caption.isEmpty() ? QStringLiteral(", ") : QStringLiteral(",")) + entry;
        }
    }
    return result;
}

void ReportFilters::setLabelCaption(const QString &labelName, const QString &caption)
{
    FParams = caption;
    const QString upperName = labelName.toUpper();
    bool changed = false;
    FReport.definition().forEachObject([&](omreport::ReportObject &o) {
        // Objects that already show this caption are skipped, so the report is told of an edit
        // only if a caption really changed.
        if (o.hasCaption() && (o.name.toUpper().contains(upperName) || o.caption.contains(labelName)) &&
            o.caption != caption) {
            o.caption = caption;
            changed = true;
        }
    });
    if (changed)
        FReport.notifyEdited();
}

QString ReportFilters::convertToDateTime(const QString &value)
{
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return value;
    // For "1/2/2024,1/5/2024" the bounds become 1/2/2024 12:00:00 AM and 1/5/2024 11:59:59 PM, so
    // the last day is included.
    const QDateTime from = omreport::criterionDateTime(value.left(comma).trimmed() + QStringLiteral(" 12:00:00 AM"));
    const QDateTime to = omreport::criterionDateTime(value.mid(comma + 1).trimmed() + QStringLiteral(" 11:59:59 PM"));
    // One unreadable bound is enough to hand back the original text.
    if (!from.isValid() || !to.isValid())
        return value;
    const QString form = QStringLiteral("MM/dd/yyyy h:mm:ss AP");
    return from.toString(form) + u',' + to.toString(form);
}
