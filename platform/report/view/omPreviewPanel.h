#pragma once
// The side panel of the preview: the outline (the report, its pages and the
// groups that start on them) and small pictures of the pages, painted a few
// at a time while the panel is shown.
#include "platform/report/layout/omRenderedReport.h"

#include <QTabWidget>

#include <memory>

class QListWidget;
class QTreeWidget;

namespace omreport {

class PreviewPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget *parent = nullptr);

    void setReport(std::shared_ptr<const RenderedReport> report);
    QTreeWidget *outline() const { return m_outline; }
    QListWidget *thumbnails() const { return m_thumbnails; }
    int thumbnailsPainted() const { return m_painted; }

signals:
    void pageChosen(int page);

private:
    void fillOutline();
    void paintSomeThumbnails();

    std::shared_ptr<const RenderedReport> m_report;
    QTreeWidget *m_outline;
    QListWidget *m_thumbnails;
    int m_painted = 0;
    bool m_painting = false;
};

}  // namespace omreport
