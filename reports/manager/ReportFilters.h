#pragma once
// The filters of one report before it runs: auto-search criteria set or
// added per field, grouping items, the clearing of earlier runs' filters,
// and the filter summary that the report's "Params" labels show. Each
// change is announced to the report (Report::notifyEdited), so that a
// designer showing its criteria and captions shows them as they now are.
#include "platform/report/devices/omReport.h"

#include <QString>

// The search operators a caller filters a report with.
enum TppSearchOperatorType {
    soEqual,
    soNotEqual,
    soLessThan,
    soLessThanOrEqualTo,
    soGreaterThan,
    soGreaterThanOrEqualTo,
    soLike,
    soNotLike,
    soBetween,
    soNotBetween,
    soInList,
    soNotInList,
    soBlank,
    soNotBlank
};

class ReportFilters {
public:
    explicit ReportFilters(omreport::Report &report) : FReport(report) {}

    // The filter summary; the "Params" labels show it when the report runs.
    QString params() const { return FParams; }
    void setParams(const QString &text) { FParams = text; }

    // Every data view loses its auto-search criteria and its OR, begin and
    // end items; plain field criteria and NOT items stay. The summary and
    // the "Params" labels are emptied.
    bool clear();
    // Every data view loses its auto-search criteria; the summary and the
    // "Params" labels are emptied.
    bool clearAll();
    // The data view of this description (exact) loses all its criteria.
    bool clearTable(const QString &description);
    // Sets or adds the auto-search filter of a field of the main query and
    // adds its entry to the summary; true when a criterion was changed or
    // created. An empty table stands for the main query's pipeline;
    // caption is the summary's text for the value ("NOSHOW": no entry).
    bool filter(const QString &table, const QString &field, TppSearchOperatorType condition, const QString &value,
                const QString &caption);
    // Appends a grouping item ("BEGIN", "END", "OR", "NOT", any case) to the
    // data view of this description; any other type appends nothing.
    void addGroupingItem(const QString &description, const QString &type);
    // Whether a data view of this pipeline has an auto-search criterion on
    // the field (both without case).
    bool exists(const QString &table, const QString &field) const;
    // Adds an auto-search criterion with an operator named as text ("Equal"
    // or "soEqual"); an unknown operator adds nothing.
    void addDetail(const QString &table, const QString &field, const QString &condition, const QString &value);
    // Whether a criterion of the main query is on this field (exact).
    bool verify(const QString &field) const;
    // Gives every criterion of the view on this field with this operator
    // the value; true when one had them.
    bool changeCriteria(omreport::DataView &view, const QString &field, omreport::CriteriaOperator op,
                               const QString &value);
    // The data view of the report's main pipeline; nullptr: none.
    static omreport::DataView *mainQuery(omreport::Report *report);
    // The summary becomes the caption, and so does every object that has a
    // caption whose name contains the label name (without case) or whose
    // caption contains it (with case).
    void setLabelCaption(const QString &labelName, const QString &caption);
    // "from,to" as whole days: from at midnight, to at one second before
    // the next; any other text unchanged.
    static QString convertToDateTime(const QString &value);

private:
    omreport::Report &FReport;
    QString FParams;
};
