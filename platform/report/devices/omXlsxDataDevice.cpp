#include "platform/report/devices/omXlsxDataDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omReport.h"
#include "platform/report/devices/omXlsxReportDevice.h"

#include "platform/xlsx/omXlsxWorkbook.h"

#include <algorithm>

namespace omreport {

namespace {

// The data fields the detail band prints from the main data, left to right
// (each once).
QStringList detailFields(const ReportTemplate &definition)
{
    const Band *detail = definition.band(BandKind::Detail);
    if (!detail)
        return {};
    std::vector<const ReportObject *> objects;
    for (const ReportObject &o : detail->objects)
        if (o.isDataAware() && o.kind != ObjectKind::Calc
            && (o.dataPipeline.isEmpty() || o.dataPipeline.compare(definition.mainPipeline, Qt::CaseInsensitive) == 0))
            objects.push_back(&o);
    std::stable_sort(objects.begin(), objects.end(),
                     [](const ReportObject *a, const ReportObject *b) { return a->left < b->left; });
    QStringList fields;
    for (const ReportObject *o : objects)
        if (!fields.contains(o->dataField, Qt::CaseInsensitive))
            fields << o->dataField;
    return fields;
}

}  // namespace

bool XlsxDataDevice::print(const std::shared_ptr<const RenderedReport> &, const PrintJob &job)
{
    requireOutputName(job.fileName);
    refuseLegacyWorkbook(job.fileName);
    const Pipeline *rows = job.source ? job.source->mainRows() : nullptr;
    const QStringList fields = job.source ? detailFields(job.source->definition()) : QStringList();
    if (!rows || fields.isEmpty())
        throw DeviceError(QStringLiteral("This report has no data rows to write as data.\r\n"
                                         "Please choose Excel Report (xlsx) instead."));
    std::vector<int> columns;
    for (const QString &field : fields)
        columns.push_back(rows->fieldIndex(field));

    omxlsx::Workbook book(job.fileName, omxlsx::Workbook::Rows::InOrder);
    if (!book.book())
        throw DeviceError(book.commit());
    lxw_worksheet *sheet = book.addSheet(QStringLiteral("Report"));
    lxw_format *heading = workbook_add_format(book.book());
    format_set_bold(heading);
    lxw_error error = LXW_NO_ERROR;
    for (int c = 0; c < fields.size() && error == LXW_NO_ERROR; ++c)
        error = book.writeText(sheet, 0, lxw_col_t(c), fields[c], heading);
    for (int r = 0; r < rows->rowCount() && error == LXW_NO_ERROR; ++r)
        for (size_t c = 0; c < columns.size() && error == LXW_NO_ERROR; ++c)
            if (columns[c] >= 0)
                error = book.writeValue(sheet, lxw_row_t(r + 1), lxw_col_t(c), rows->value(r, columns[c]));
    const QString failure = book.commit(error);
    if (!failure.isEmpty())
        throw DeviceError(failure);
    return true;
}

}  // namespace omreport
