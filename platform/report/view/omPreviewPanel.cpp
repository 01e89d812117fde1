/*
 * Builds two views of a report, an outline tree and a list of page pictures, and announces clicks
 * in either through pageChosen(). Items carry their 0-based page number under kPageRole.
 * setReport() fills both views at once, but the pictures are painted in batches by
 * paintSomeThumbnails(), with m_painted counting those done and so naming the next page.
 */
#include "platform/report/view/omPreviewPanel.h"

#include "platform/report/layout/omPagePainter.h"

#include <QListWidget>
#include <QPainter>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace omreport {

namespace {

constexpr int kThumbnailWidth = 96;
constexpr int kThumbnailsAtATime = 8;
constexpr int kPageRole = Qt::UserRole;

}  // namespace

PreviewPanel::PreviewPanel(QWidget *parent) : QTabWidget(parent)
{
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("treeOutline"));
    m_outline->setHeaderHidden(true);
    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName(QStringLiteral("listThumbnails"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setIconSize(QSize(kThumbnailWidth, kThumbnailWidth * 3 / 2));
    // The panel is at least as wide as its tabs' whole captions.
    tabBar()->setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    addTab(m_outline, QStringLiteral("Outline"));
    addTab(m_thumbnails, QStringLiteral("Thumbnails"));
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QVariant page = item->data(0, kPageRole);
        if (page.isValid())
            emit pageChosen(page.toInt());
    });
    connect(m_thumbnails, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit pageChosen(item->data(kPageRole).toInt()); });
    // Painting stops while another tab is in front; this picks it up again where m_painted stands.
    connect(this, &QTabWidget::currentChanged, this, [this] { paintSomeThumbnails(); });
}

void PreviewPanel::setReport(std::shared_ptr<const RenderedReport> report)
{
    m_report = std::move(report);
    // Reset together with m_report: a batch still waiting on the timer reads both when it runs and
    // so carries on with the new report.
    m_painted = 0;
    fillOutline();
    m_thumbnails->clear();
    // Each page gets its numbered item now, as painting later looks items up by page number to set
    // their icons.
    for (int p = 0; m_report && p < m_report->pageCount(); ++p) {
        auto *item = new QListWidgetItem(QString::number(p + 1), m_thumbnails);
        item->setData(kPageRole, p);
    }
    paintSomeThumbnails();
}

void PreviewPanel::fillOutline()
{
    m_outline->clear();
    if (!m_report)
        return;
    auto *root = new QTreeWidgetItem(m_outline, {m_report->name.isEmpty() ? QStringLiteral("Report") : m_report->name});
    root->setData(0, kPageRole, 0);
    std::vector<QTreeWidgetItem *> pages;
    for (int p = 0; p < m_report->pageCount(); ++p) {
        pages.push_back(new QTreeWidgetItem(root, {QStringLiteral("Page %1").arg(p + 1)}));
        pages.back()->setData(0, kPageRole, p);
    }
    // Entries hang directly under their page, so the page items must exist first and e.page must
    // be a valid index. The level shows only as indentation: level 2 gives four spaces.
    for (const OutlineEntry &e : m_report->outline) {
        auto *item = new QTreeWidgetItem(pages[size_t(e.page)], {QString(e.level * 2, u' ') + e.text});
        item->setData(0, kPageRole, e.page);
    }
    root->setExpanded(true);
}

// Paints a few thumbnails, then lets the window breathe before the next few.
void PreviewPanel::paintSomeThumbnails()
{
    if (!m_report || m_painting || currentWidget() != m_thumbnails || m_painted >= m_report->pageCount())
        return;
    m_painting = true;
    // A page of 210000 by 297000 µm becomes 96 by 136 pixels.
    const double scale = double(kThumbnailWidth) / m_report->page.pageWidth();
    const int height = int(std::lround(m_report->page.pageHeight() * scale));
    for (int n = 0; n < kThumbnailsAtATime && m_painted < m_report->pageCount(); ++n, ++m_painted) {
        QImage image(kThumbnailWidth, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.scale(scale, scale);
            paintPage(p, *m_report, m_painted);
        }
        m_thumbnails->item(m_painted)->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    m_painting = false;
    // Twenty pages take batches of 8, 8 and 4. The zero timer lets waiting events run between
    // them, and is dropped with the panel because this is its context.
    if (m_painted < m_report->pageCount())
        QTimer::singleShot(0, this, [this] { paintSomeThumbnails(); });
}

}  // namespace omreport
