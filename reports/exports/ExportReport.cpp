#include "reports/exports/ExportReport.h"

#include "reports/exports/DataExportFormats.h"

#include "common/forms/FolderNames.h"

#include "platform/data/omGridModel.h"
#include "platform/grid/omGridView.h"
#include "platform/report/data/omDataViewError.h"
#include "platform/ui/omCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kMainQuery = QStringLiteral("<Main Query>");

}  // namespace

TfrmExportReport::TfrmExportReport(omdata::Query *defaults, QWidget *parent)
    : ExportFileDialog(
          DataExportTexts(QStringLiteral("frmExportReport"), QStringLiteral("Export Report Data"),
                          QStringLiteral("Exports report data from the query without including report formatting.")),
          DataExportFormats(QStringLiteral("HTML File (HTML)")), defaults, parent)
{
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
    m_viewRows = std::make_unique<omreport::DataViewQuery>(m_report->definition().dataViews[size_t(vSet)],
                                                           m_report->connection());
    FExportDataSet = &m_viewRows->query();
}

QString TfrmExportReport::writeFile(const QString &fileName, QString *notice)
{
    // "<Main Query>" is the report's own rows; another entry reads that data
    // view for the export.
    try {
        if (listQuery->currentIndex() >= 1)
            AssignDataset(listQuery->currentIndex() - 1);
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
    model->clearFilters();
    model->clearColumns();
    model->createDefaultColumns(QStringLiteral("viewData"));
    ExportTable table = TableFromGrid(*gridData);
    table.title = m_report ? m_report->definition().name : QString();
    const bool headings = cbFormatting->isChecked();
    if (!headings)
        table.captions.clear();
    return WriteDataExport(formatIndex(), fileName, table, headings, notice);
}
