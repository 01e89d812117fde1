/*
 * Keeps a template with its data sources and turns them into a printed report. Printing reuses a
 * kept layout if there is one; otherwise the data views are queried afresh and the template is
 * laid out, once for ordinary devices or in two passes for those that take pages in turn. The
 * queries, the pipelines that lead to them and the kept layout are dropped together by reset().
 */
#include "platform/report/devices/omReport.h"

#include "platform/report/layout/omReportLayout.h"
#include "platform/sys/omClock.h"

namespace omreport {

Report::Report(QObject *parent) : QObject(parent) {}

Report::~Report() = default;

void Report::setDefinition(const ReportTemplate &definition)
{
    m_definition = definition;
    reset();
    emit definitionChanged();
}

void Report::addPipeline(const QString &name, const Pipeline *pipeline)
{
    m_programPipelines.emplace_back(name, pipeline);
}

void Report::runDataViews()
{
    reset();
    std::vector<RunView> views;
    Pipelines pipelines;
    for (const auto &[name, pipeline] : m_programPipelines)
        pipelines.add(name, pipeline);
    for (const DataView &view : m_definition.dataViews) {
        // The raw pointer handed to the pipelines stays good while views grows and is moved,
        // because a RunView holds its query by unique_ptr.
        views.push_back({view.name, std::make_unique<DataViewQuery>(view, m_connection)});
        pipelines.add(view.name, views.back().rows.get());
    }
    m_views = std::move(views);
    m_pipelines = pipelines;
}

LayoutOptions Report::layoutOptions() const
{
    LayoutOptions options;
    options.printedAt = omsys::now();
    options.richTextFont = m_richTextFont;
    options.richTextFontSize = m_richTextFontSize;
    return options;
}

std::shared_ptr<const RenderedReport> Report::run()
{
    runDataViews();
    m_lastRun = layoutReport(m_definition, m_pipelines, layoutOptions());
    return m_lastRun;
}

DataViewQuery *Report::mainRows() const
{
    for (const RunView &view : m_views)
        if (view.name.compare(m_definition.mainPipeline, Qt::CaseInsensitive) == 0)
            return view.rows.get();
    return nullptr;
}

void Report::reset()
{
    m_lastRun.reset();
    // The pipelines go before the views, as they were built with pointers to the queries.
    m_pipelines = {};
    m_views.clear();
}

bool Report::print()
{
    std::unique_ptr<ReportDevice> device = createDevice(m_deviceType);
    if (!device)
        throw DeviceError(QStringLiteral("There is no output device named \"%1\".").arg(m_deviceType));
    PrintJob job;
    job.fileName = m_outputFileName;
    job.printToFile = m_printToFile;
    job.showPrintDialog = m_showPrintDialog;
    job.parent = m_dialogParent;
    job.source = this;
    auto *pageByPage = dynamic_cast<PageByPageDevice *>(device.get());
    if (m_lastRun || !pageByPage)
        return device->print(m_lastRun ? m_lastRun : run(), job);
    // Laid out once to count the pages (each let go when finished), then
    // again as the device writes them, with the count the first run found.
    runDataViews();
    // Both passes use these options, so the printing time is the same in each; layOut refers to
    // them and may run only until print returns.
    LayoutOptions options = layoutOptions();
    PagesInTurn pages;
    pages.counted = layoutReport(m_definition, m_pipelines, options, [](const RenderedReport &, int) {});
    options.pageCount = pages.counted->pageCount();
    pages.layOut = [this, &options](const PageSink &onPage) {
        layoutReport(m_definition, m_pipelines, options, onPage);
    };
    return pageByPage->print(pages, job);
}

}  // namespace omreport
