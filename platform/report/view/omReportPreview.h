#pragma once
// The report preview: the tool bar (the preview plug-in's buttons first, then
// print, page navigation with a page box, zoom, find), the page, and the
// outline and thumbnails panel. It shows a laid-out report; printing from it
// sends the same pages to the "Printer" device.
#include "platform/report/devices/omReport.h"
#include "platform/report/view/omPreviewPageView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QToolBar;

namespace omreport {

class PreviewPanel;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *parent = nullptr);

    // The pages to show, and the report they came from (for the plug-in's
    // buttons; may be nullptr).
    void setReport(std::shared_ptr<const RenderedReport> rendered, Report *source = nullptr);
    std::shared_ptr<const RenderedReport> rendered() const { return m_rendered; }
    Report *report() const { return m_source; }

    // A report that could not be made: no pages, and in their place why
    // (the message that names the request); printing says it again. Cleared
    // by the next setReport.
    void setFailure(const QString &why);
    QString failure() const { return m_failure; }

    QToolBar *toolBar() const { return m_toolBar; }
    PreviewPageView *pageView() const { return m_view; }
    PreviewPanel *panel() const { return m_panel; }

    int currentPage() const;  // 0-based
    void showPage(int page);
    void setZoom(ZoomMode mode, int percent = 100);

    // Marks every place of the text (case-insensitive) and shows the first,
    // or says that it was not found; the number of places found.
    int findText(const QString &text);
    void findNext();
    void findPrior();
    int currentMatch() const { return m_match; }

    // The pages to the printer, after its dialog; failures are shown, and so
    // is why there are no pages for a report that could not be made.
    void print();

private:
    struct Match {
        int page;
        QRect rect;
    };

    void buildToolBar();
    void pageChanged();
    void showMatch();
    void zoomChosen();

    std::shared_ptr<const RenderedReport> m_rendered;
    QPointer<Report> m_source;  // gone when the report is freed before the preview
    QToolBar *m_toolBar;
    PreviewPageView *m_view;
    PreviewPanel *m_panel;
    QStackedWidget *m_pages;  // the page view, or the failure in its place
    QLabel *m_failureText;
    QString m_failure;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_find = nullptr;
    QString m_found;
    std::vector<Match> m_matches;
    int m_match = -1;
};

// The preview plug-in: called as each preview builds its tool bar, before
// the standard buttons are added, so that its own buttons come first.
using PreviewPlugin = std::function<void(ReportPreview &preview, QToolBar &toolBar)>;
void setPreviewPlugin(PreviewPlugin plugin);

// A preview in a window of its own, deleted when closed.
ReportPreview *showPreviewWindow(std::shared_ptr<const RenderedReport> rendered, Report *source, QWidget *parent);

}  // namespace omreport
