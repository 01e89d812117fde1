/*
 * Exports the rows behind a report as plain data, without its layout. FormShow fills the query
 * list with the main query at index 0 and the report's data views after it, so a list index minus
 * one is an index into dataViews. writeFile turns that choice into FExportDataSet, binds the
 * hidden grid to it, takes the grid's content as an ExportTable and hands this to WriteDataExport.
 * The report has to be set before the dialog is shown, because the list is filled from it in
 * showEvent.
 */
#include "reports/exports/ExportReport.h"

#include "reports/exports/DataExportFormats.h"

#include "common/forms/FolderNames.h"

#include "platform/data/omGridModel.h"
#include "platform/grid/omGridView.h"
#include "platform/report/data/omDataViewError.h"
#include "platform/report/layout/omRichText.h"
#include "platform/ui/omCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kMainQuery = QStringLiteral("<Main Query>");

// The cells of the fields the report prints as rich text hold the text it
// shows, as the report's own data export writes them. The table holds the
// grid's visible columns.
void showRichTextAsPrinted(ExportTable &table, const omdata::GridModel &grid, const QStringList &richFields)
{
    // Counts visible columns only, since a table row has no cell for a hidden one: with A visible,
    // B hidden and C visible, C is cell 1 although it is column 2 of the grid.
    qsizetype c = -1;
    for (const omdata::GridColumn &column : grid.columns()) {
        if (!column.visible)
            continue;
        ++c;
        if (!richFields.contains(column.fieldName, Qt::CaseInsensitive))
            continue;
        for (QList<ExportCell> &row : table.rows) {
            ExportCell &cell = row[c];
            // Value and text are replaced together, so the cell reads the same whether the writer
            // takes stored values or shown texts. A cell whose value does not change keeps the
            // text it had.
            const QVariant shown = omreport::richTextShownValue(cell.value);
            if (shown != cell.value)
                cell = {shown, shown.toString()};
        }
    }
}

}  // namespace

TfrmExportReport::TfrmExportReport(omdata::Query *defaults, QWidget *parent)
    : ExportFileDialog(
          DataExportTexts(QStringLiteral("frmExportReport"), QStringLiteral("Export Report Data"),
                          QStringLiteral("Exports report data from the query without including report formatting.")),
          DataExportFormats(QStringLiteral("HTML File (HTML)")), defaults, parent)
{
    // The base constructor has already run, perhaps with this query still closed, so the folder is
    // worked out again once the row can be read.
    if (defaults && !defaults->active())
        defaults->open();
    DefaultFolder = initialFolder = ResolveFolderName(ExportsFolderSetting(defaults));

    auto *queryRow = new QWidget(this);
    auto *queryLayout = new QHBoxLayout(queryRow);
    queryLayout->setContentsMargins(0, 0, 0, 0);
    listQuery = new QComboBox(queryRow);
    listQuery->setObjectName(QStringLiteral("listQuery"));
    queryLayout->addWidget(new QLabel(QStringLiteral("Data Query to Export"), queryRow));
    queryLayout->addWidget(listQuery, 1);
    addOptionAbove(queryRow);

    cbFormatting = new QCheckBox(QStringLiteral("Include column headings"), this);
    cbFormatting->setObjectName(QStringLiteral("cbFormatting"));
    cbFormatting->setChecked(true);
    addOption(cbFormatting);

    gridData = new omgrid::GridTableView(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->hide();
}

TfrmExportReport::~TfrmExportReport() = default;

void TfrmExportReport::showEvent(QShowEvent *event)
{
    // The list is filled before the base class handles the event. Each show starts again at the
    // main query, whatever was chosen before.
    FormShow();
    ExportFileDialog::showEvent(event);
}

void TfrmExportReport::FormShow()
{
    omui::CursorScope wait(Qt::WaitCursor);
    listQuery->clear();
    listQuery->addItem(kMainQuery);
    if (!m_report)
        return;
    // The order must stay that of dataViews, because writeFile finds the view by position. Two
    // views with the same description therefore remain distinct.
    for (const omreport::DataView &view : m_report->definition().dataViews)
        listQuery->addItem(view.description.isEmpty() ? view.name : view.description);
    listQuery->setCurrentIndex(0);
}

QString TfrmExportReport::defaultFileName() const
{
    return initialFolder + QLatin1Char('/') + ReportFileBase({m_report ? m_report->definition().name : QString()});
}

QString TfrmExportReport::refusal() const
{
    return DataExportRefusal(formatIndex());
}

void TfrmExportReport::AssignDataset(int vSet)
{
    if (!m_report || vSet < 0 || vSet >= int(m_report->definition().dataViews.size()))
        return;
    // m_viewRows owns the rows and FExportDataSet only points into them, so it is set again right
    // after the old object is replaced. If the constructor throws, both members keep what they
    // had.
    m_viewRows = std::make_unique<omreport::DataViewQuery>(m_report->definition().dataViews[size_t(vSet)],
                                                           m_report->connection());
    FExportDataSet = &m_viewRows->query();
}

QString TfrmExportReport::writeFile(const QString &fileName, QString *notice)
{
    // "<Main Query>" is the report's own rows; another entry reads that data
    // view for the export.
    const int view = listQuery->currentIndex() - 1;
    try {
        // m_mainDataSet is kept apart from FExportDataSet because AssignDataset overwrites the
        // latter; choosing the main query after a data view then still finds the main rows. The
        // rows of the report's last run come last.
        if (view >= 0)
            AssignDataset(view);
        else if (m_mainDataSet)
            FExportDataSet = m_mainDataSet;
        else if (m_report && m_report->mainRows())
            FExportDataSet = &m_report->mainRows()->query();
    } catch (const omreport::DataViewError &e) {
        return e.message();
    }
    if (!FExportDataSet || !FExportDataSet->active())
        return QStringLiteral("This report has no rows of data to export.");

    gridData->setDataSet(FExportDataSet);
    omdata::GridModel *model = gridData->gridModel();
    // The grid is reused for each export, so filters and columns of the previous rows go before
    // columns for the new fields are made.
    model->clearFilters();
    model->clearColumns();
    model->createDefaultColumns(QStringLiteral("viewData"));
    ExportTable table = TableFromGrid(*gridData);
    if (m_report) {
        const omreport::ReportTemplate &definition = m_report->definition();
        table.title = definition.name;
        // List index 2 gives view 1 and so dataViews[1]; the main query gives -1 and takes the
        // fields of mainPipeline.
        const bool ofView = view >= 0 && view < int(definition.dataViews.size());
        showRichTextAsPrinted(table, *model,
                              omreport::richTextFields(definition, ofView ? definition.dataViews[size_t(view)].name
                                                                          : definition.mainPipeline));
    }
    const bool headings = cbFormatting->isChecked();
    if (!headings)
        table.captions.clear();
    return WriteDataExport(formatIndex(), fileName, table, headings, notice);
}
