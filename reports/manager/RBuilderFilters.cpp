// The window's filter operations on the open report, kept by the report's
// filters; and the main query's statement shown in a message box.
#include "reports/manager/RBuilderWindow.h"

#include "platform/report/data/omDataViewQuery.h"
#include "platform/ui/omMessages.h"

bool TfrmRBuilder::GetSQLObject(omreport::Report *aReport, omreport::DataView *&asql)
{
    // asql is assigned in either case, so on false it is null rather than what the caller passed
    // in.
    return (asql = ReportFilters::mainQuery(aReport)) != nullptr;
}

void TfrmRBuilder::ShowSQLText(omreport::Report *aReport, const QString &aHeader)
{
    omreport::DataView *main = nullptr;
    QString sql;
    try {
        // Without a main query sql stays empty and the box shows only the header. A ReportError
        // puts its message where the statement would be, so the box appears in that case too.
        if (GetSQLObject(aReport, main))
            sql = omreport::DataViewQuery::statementText(*main, aReport->connection());
    } catch (const omreport::ReportError &e) {
        sql = e.message();
    }
    omui::showMessage(QStringLiteral("Information"), aHeader + QStringLiteral("\r\n") + sql, omui::Icon::Information);
}

bool TfrmRBuilder::ClearFilters()
{
    // This and the other forwarding methods use FFilters unchecked, so it must be set before any
    // of them is called.
    return FFilters->clear();
}

bool TfrmRBuilder::ClearAllFilters()
{
    return FFilters->clearAll();
}

bool TfrmRBuilder::ClearTableFilters(const QString &vQuery)
{
    return FFilters->clearTable(vQuery);
}

void TfrmRBuilder::FilterReportExtra(const QString &vQuery, const QString &vType)
{
    FFilters->addGroupingItem(vQuery, vType);
}

bool TfrmRBuilder::ChangeCriteria(omreport::DataView *asql, const QString &aFieldName,
                                  omreport::CriteriaOperator aOperator, const QString &aNewFieldValue)
{
    // asql is dereferenced here and must not be null; a caller getting it from GetSQLObject has to
    // check that result first.
    return FFilters->changeCriteria(*asql, aFieldName, aOperator, aNewFieldValue);
}

bool TfrmRBuilder::FilterExist(const QString &fTableName, const QString &fFieldName)
{
    return FFilters->exists(fTableName, fFieldName);
}

bool TfrmRBuilder::VerifyFilter(const QString &, const QString &fFieldName)
{
    // Only the field name takes part; the first argument is ignored. FilterExist, by contrast,
    // passes on the table as well.
    return FFilters->verify(fFieldName);
}

bool TfrmRBuilder::FilterDetail(const QString &fTableName, const QString &fFieldName, const QString &fCondition,
                                const QString &fValue, const QString &)
{
    // The last argument is not used, and the result is true whatever addDetail does. FilterReport
    // differs: it hands back the result of the filters.
    FFilters->addDetail(fTableName, fFieldName, fCondition, fValue);
    return true;
}

bool TfrmRBuilder::FilterReport(const QString &fTableName, const QString &fFieldName, TppSearchOperatorType fCondition,
                                const QString &fValue, const QString &fParams)
{
    return FFilters->filter(fTableName, fFieldName, fCondition, fValue, fParams);
}

QString TfrmRBuilder::ConvertToDateTime(const QString &fValue)
{
    // Called on the class, so the conversion does not depend on the filters held by this window.
    return ReportFilters::convertToDateTime(fValue);
}

bool TfrmRBuilder::SetLabelCaption(const QString &fLabelName, const QString &fNewCaption)
{
    // The result is fixed at true and says nothing about whether a label was changed.
    FFilters->setLabelCaption(fLabelName, fNewCaption);
    return true;
}
