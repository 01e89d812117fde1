/*
 * Writes the main data rows behind a report to a workbook of one sheet; the rendered pages are not
 * used, only the job's source. The columns are worked out from the report's definition, then
 * matched to field indexes of the rows. The file name and the presence of data are checked before
 * the workbook is made. The first write error stops the loops, and commit still runs to give the
 * message that is thrown.
 */
#include "platform/report/devices/omXlsxDataDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omReport.h"
#include "platform/report/devices/omXlsxReportDevice.h"
#include "platform/report/layout/omRichText.h"
#include "platform/xlsx/omXlsxWorkbook.h"

#include <algorithm>

namespace omreport {

namespace {

// A column of the data: a field of the main data, and whether the report
// prints it as rich text (whose cells then hold the text it shows).
struct DataColumn {
    QString field;
    bool rich = false;
};

// The fields the groups break on (outermost first), then the data fields the
// detail band prints from the main data, left to right; each once.
std::vector<DataColumn> dataColumns(const ReportTemplate &definition)
{
    const QStringList rich = richTextFields(definition, definition.mainPipeline);
    std::vector<DataColumn> columns;
    // Names are compared without case and the first spelling wins: a group on "Site" and a detail
    // field "SITE" give one column, headed "Site", in the group's place.
    const auto add = [&columns, &rich](const QString &field) {
        for (const DataColumn &c : columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return;
        columns.push_back({field, rich.contains(field, Qt::CaseInsensitive)});
    };
    for (const Group &g : definition.groups)
        if (!g.breakField.isEmpty())
            add(g.breakField);
    const Band *detail = definition.band(BandKind::Detail);
    if (!detail)
        return columns;
    // Pointers are sorted so that the definition keeps its own order. Totals are left out since
    // they are no field of a row, and an object without a pipeline counts as one of the main
    // pipeline.
    std::vector<const ReportObject *> objects;
    for (const ReportObject &o : detail->objects)
        if (o.isDataAware() && o.kind != ObjectKind::Calc &&
            (o.dataPipeline.isEmpty() || o.dataPipeline.compare(definition.mainPipeline, Qt::CaseInsensitive) == 0))
            objects.push_back(&o);
    std::stable_sort(objects.begin(), objects.end(),
                     [](const ReportObject *a, const ReportObject *b) { return a->left < b->left; });
    for (const ReportObject *o : objects)
        add(o->dataField);
    return columns;
}

}  // namespace

bool XlsxDataDevice::print(const std::shared_ptr<const RenderedReport> &, const PrintJob &job)
{
    requireOutputName(job.fileName);
    refuseLegacyWorkbook(job.fileName);
    // Without a source there are neither rows nor columns, which ends in the same message as a
    // report without data fields.
    const Pipeline *rows = job.source ? job.source->mainRows() : nullptr;
    const std::vector<DataColumn> columns =
        job.source ? dataColumns(job.source->definition()) : std::vector<DataColumn>();
    if (!rows || columns.empty())
        throw DeviceError(QStringLiteral("This report has no data rows to write as data.\r\n"
                                         "Please choose Excel Report (xlsx) instead."));
    // A column whose index is negative keeps its heading, and its cells stay empty.
    std::vector<int> indexes;
    for (const DataColumn &c : columns)
        indexes.push_back(rows->fieldIndex(c.field));

    omxlsx::Workbook book(job.fileName, omxlsx::Workbook::Rows::InOrder);
    if (!book.book())
        throw DeviceError(book.commit());
    lxw_worksheet *sheet = book.addSheet(QStringLiteral("Report"));
    lxw_format *heading = workbook_add_format(book.book());
    format_set_bold(heading);
    lxw_error error = LXW_NO_ERROR;
    for (size_t c = 0; c < columns.size() && error == LXW_NO_ERROR; ++c)
        error = book.writeText(sheet, 0, lxw_col_t(c), columns[c].field, heading);
    // Row 0 holds the headings, so data row r goes to sheet row r + 1; rows are written strictly
    // downwards, as the InOrder mode asks.
    for (int r = 0; r < rows->rowCount() && error == LXW_NO_ERROR; ++r)
        for (size_t c = 0; c < columns.size() && error == LXW_NO_ERROR; ++c)
            if (indexes[c] >= 0)
                error = book.writeValue(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                        columns[c].rich ? richTextShownValue(rows->value(r, indexes[c]))
                                                        : rows->value(r, indexes[c]));
    const QString failure = book.commit(error);
    if (!failure.isEmpty())
        throw DeviceError(failure);
    return true;
}

}  // namespace omreport
