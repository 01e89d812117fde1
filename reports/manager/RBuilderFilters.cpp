// Filters of the open report: auto-search criteria set or added per field,
// grouping items, the clearing of earlier runs' filters, and the filter
// summary written into the report's "Params" labels.
#include "reports/manager/RBuilderWindow.h"

#include "platform/report/data/omCriteriaSql.h"
#include "platform/report/data/omDataViewQuery.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

using omreport::CriteriaKind;
using omreport::CriteriaOperator;
using omreport::Criterion;
using omreport::DataView;

namespace {

// The operator of a new criterion: the caller's, one for one.
CriteriaOperator criterionOperator(TppSearchOperatorType so)
{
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

bool TfrmRBuilder::GetSQLObject(omreport::Report *aReport, DataView *&asql)
{
    asql = aReport ? aReport->definition().dataView(aReport->definition().mainPipeline) : nullptr;
    return asql != nullptr;
}

void TfrmRBuilder::ShowSQLText(omreport::Report *aReport, const QString &aHeader)
{
    DataView *main = nullptr;
    QString sql;
    try {
        if (GetSQLObject(aReport, main))
            sql = omreport::DataViewQuery::statementText(*main, aReport->connection());
    } catch (const omreport::ReportError &e) {
        sql = e.message();
    }
    omui::showMessage(QStringLiteral("Information"), aHeader + QStringLiteral("\r\n") + sql, omui::Icon::Information);
}

bool TfrmRBuilder::ClearFilters()
{
    omui::CursorScope wait(Qt::WaitCursor);
    for (DataView &view : ppReport1->definition().dataViews) {
        std::erase_if(view.criteria, [](const Criterion &c) {
            return c.autoSearch || c.kind == CriteriaKind::Or || c.kind == CriteriaKind::Begin || c.kind == CriteriaKind::End;
        });
    }
    SetLabelCaption(QStringLiteral("Params"), QString());
    ppReport1->reset();
    return true;
}

bool TfrmRBuilder::ClearAllFilters()
{
    omui::CursorScope wait(Qt::WaitCursor);
    for (DataView &view : ppReport1->definition().dataViews)
        std::erase_if(view.criteria, [](const Criterion &c) { return c.autoSearch; });
    ppReport1->reset();
    SetLabelCaption(QStringLiteral("Params"), QString());
    return true;
}

bool TfrmRBuilder::ClearTableFilters(const QString &vQuery)
{
    if (DataView *view = viewDescribed(*ppReport1, vQuery))
        view->criteria.clear();
    return true;
}

void TfrmRBuilder::FilterReportExtra(const QString &vQuery, const QString &vType)
{
    DataView *view = viewDescribed(*ppReport1, vQuery);
    const QString type = vType.toUpper();
    CriteriaKind kind;
    if (type == QLatin1String("BEGIN"))
        kind = CriteriaKind::Begin;
    else if (type == QLatin1String("END"))
        kind = CriteriaKind::End;
    else if (type == QLatin1String("OR"))
        kind = CriteriaKind::Or;
    else if (type == QLatin1String("NOT"))
        kind = CriteriaKind::Not;
    else
        return;
    if (!view)
        return;
    Criterion c;
    c.kind = kind;
    view->criteria.push_back(c);
}

bool TfrmRBuilder::ChangeCriteria(DataView *asql, const QString &aFieldName, CriteriaOperator aOperator,
                                  const QString &aNewFieldValue)
{
    bool changed = false;
    for (Criterion &c : asql->criteria) {
        if (c.kind == CriteriaKind::Field && c.field == aFieldName && c.op == aOperator) {
            c.value = aNewFieldValue;
            changed = true;
        }
    }
    return changed;
}

bool TfrmRBuilder::FilterExist(const QString &fTableName, const QString &fFieldName)
{
    DataView *main = nullptr;
    if (!GetSQLObject(ppReport1, main))
        return false;
    for (const DataView &view : ppReport1->definition().dataViews)
        for (const Criterion &c : view.criteria)
            if (c.autoSearch && sameUpper(c.field, fFieldName) && sameUpper(view.name, fTableName))
                return true;
    return false;
}

bool TfrmRBuilder::VerifyFilter(const QString &, const QString &fFieldName)
{
    DataView *main = nullptr;
    if (!GetSQLObject(ppReport1, main))
        return false;
    return std::any_of(main->criteria.begin(), main->criteria.end(),
                       [&fFieldName](const Criterion &c) { return c.kind == CriteriaKind::Field && c.field == fFieldName; });
}

bool TfrmRBuilder::FilterDetail(const QString &fTableName, const QString &fFieldName, const QString &fCondition,
                                const QString &fValue, const QString &)
{
    DataView *main = nullptr;
    if (!GetSQLObject(ppReport1, main))
        return true;
    CriteriaOperator op;
    const QString name = fCondition.startsWith(QLatin1String("so")) ? fCondition.mid(2) : fCondition;
    if (!omreport::enumFromName(name, op))
        return true;
    viewOfTable(*ppReport1, fTableName, main)->criteria.push_back(autoSearch(fFieldName, op, fValue));
    return true;
}

bool TfrmRBuilder::FilterReport(const QString &fTableName, const QString &fFieldName, TppSearchOperatorType fCondition,
                                const QString &fValue, const QString &fParams)
{
    const QString upperValue = fValue.toUpper();
    if (upperValue.contains(QLatin1String("<ALL>")) || upperValue == QLatin1String("ALL"))
        return false;
    const QString trimmed = fValue.trimmed();
    if ((trimmed.isEmpty() || trimmed == QLatin1String("%")) && fCondition != soBlank && fCondition != soNotBlank)
        return false;
    if (fCondition == soBetween && fValue.size() == 1)
        return false;

    DataView *main = nullptr;
    if (!GetSQLObject(ppReport1, main))
        return false;
    const QString table = fTableName.isEmpty() ? main->name : fTableName;

    bool result = false;
    bool found = false;
    for (size_t i = 0; i < main->criteria.size(); ++i) {
        const Criterion &c = main->criteria[i];
        if (!sameUpper(c.field, fFieldName) || !sameUpper(main->name, table))
            continue;
        if (c.autoSearch) {
            found = ChangeCriteria(main, c.field, comparedOperator(fCondition), fValue);
            result = true;
        } else {
            found = true;
        }
    }
    if (!found) {
        viewOfTable(*ppReport1, table, main)->criteria.push_back(autoSearch(fFieldName, criterionOperator(fCondition), fValue));
        result = true;
    }

    if (fParams.toUpper() != QLatin1String("NOSHOW") && fCondition != soNotEqual && fCondition != soNotInList
        && FilterExist(table, fFieldName)) {
        const QString shownField = fFieldName == QLatin1String("TheDate") || fFieldName == QLatin1String("Dated")
                                       ? QStringLiteral("Date")
                                       : fFieldName;
        QString shownValue = fParams.isEmpty() ? fValue : fParams;
        if (fCondition == soBetween) {
            const qsizetype comma = shownValue.indexOf(u',');
            if (comma >= 0)
                shownValue[comma] = u'-';
        }
        const QString entry = shownField + QStringLiteral(": ") + shownValue;
        if (!ReportParams.contains(entry)) {
            if (ReportParams.trimmed().isEmpty())
                ReportParams = entry;
            else
                ReportParams += (fParams.isEmpty() ? QStringLiteral(", ") : QStringLiteral(",")) + entry;
        }
    }
    return result;
}

QString TfrmRBuilder::ConvertToDateTime(const QString &fValue)
{
    const qsizetype comma = fValue.indexOf(u',');
    if (comma < 0)
        return fValue;
    const QDateTime from = omreport::criterionDateTime(fValue.left(comma).trimmed() + QStringLiteral(" 12:00:00 AM"));
    const QDateTime to = omreport::criterionDateTime(fValue.mid(comma + 1).trimmed() + QStringLiteral(" 11:59:59 PM"));
    if (!from.isValid() || !to.isValid())
        return fValue;
    const QString form = QStringLiteral("MM/dd/yyyy h:mm:ss AP");
    return from.toString(form) + u',' + to.toString(form);
}
