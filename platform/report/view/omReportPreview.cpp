/*
 * Builds the preview widget and keeps its page view, page box, zoom box, find marks and side panel
 * in step. Navigation goes through showPage or showMatch, which set the page in the view and then
 * call pageChanged to refresh the page box and the marks. setReport resets this state for new
 * pages; setFailure runs it with no report and then puts a message in place of the page. Pages
 * count from 0 in the code and from 1 in the page box. Once connected, the page box is set with
 * its signals blocked, so that a refresh does not come back as a user's choice.
 */
#include "platform/report/view/omReportPreview.h"

#include "platform/report/devices/omReportDevice.h"
#include "platform/report/view/omPreviewPanel.h"
#include "platform/report/view/omPrinterDevice.h"
#include "platform/ui/omMessages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace omreport {

namespace {

// Built on first use, so a plug-in can be installed at any time, even during static
// initialisation. It is empty until then, which buildToolBar tests.
PreviewPlugin &plugin()
{
    static PreviewPlugin installed;
    return installed;
}

// SP_CustomBase stands for no icon, and an empty shortcut leaves the action without one.
QAction *addToolAction(QToolBar *bar, const char *name, const QString &text, QKeySequence shortcut = {},
                       QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    QAction *a = bar->addAction(text);
    if (icon != QStyle::SP_CustomBase)
        a->setIcon(bar->style()->standardIcon(icon));
    a->setObjectName(QLatin1String(name));
    a->setToolTip(text);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

}  // namespace

// Affects previews built from now on: the tool bar is built once, in the constructor, so an open
// preview keeps its buttons. An empty function removes the plug-in.
void setPreviewPlugin(PreviewPlugin p)
{
    plugin() = std::move(p);
}

// buildToolBar comes last because the plug-in it calls is given this preview and may ask for its
// page view and panel. The page, zoom and find boxes are still null at that moment, so the plug-in
// may connect to the preview but not call setReport, showPage or setZoom right away.
ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("previewToolBar"));
    m_view = new PreviewPageView(this);
    m_view->setObjectName(QStringLiteral("previewPage"));
    m_panel = new PreviewPanel(this);
    m_panel->setObjectName(QStringLiteral("previewPanel"));
    m_failureText = new QLabel(this);
    m_failureText->setObjectName(QStringLiteral("lblFailure"));
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setWordWrap(true);
    m_failureText->setMargin(24);
    m_failureText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_view);
    m_pages->addWidget(m_failureText);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_panel);
    splitter->addWidget(m_pages);
    // Only the page side stretches, so a wider window gives its room to the page. The panel starts
    // at 140 pixels, or more if its contents need it.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({std::max(140, m_panel->minimumSizeHint().width()), 660});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(splitter, 1);
    connect(m_panel, &PreviewPanel::pageChosen, this, &ReportPreview::showPage);
    buildToolBar();
}

void ReportPreview::buildToolBar()
{
    if (plugin())
        plugin()(*this, *m_toolBar);
    connect(addToolAction(m_toolBar, "actPrint", QStringLiteral("Print"), QKeySequence::Print), &QAction::triggered,
            this, &ReportPreview::print);
    m_toolBar->addSeparator();
    connect(addToolAction(m_toolBar, "actFirst", QStringLiteral("First Page"), Qt::CTRL | Qt::Key_Home,
                          QStyle::SP_MediaSkipBackward),
            &QAction::triggered, this, [this] { showPage(0); });
    // No limit is applied here: showPage hands even -1 to the view, and pageChanged then reads
    // back the page the view reports.
    connect(addToolAction(m_toolBar, "actPrior", QStringLiteral("Prior Page"), Qt::Key_PageUp,
                          QStyle::SP_MediaSeekBackward),
            &QAction::triggered, this, [this] { showPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(m_toolBar);
    m_pageBox->setObjectName(QStringLiteral("editPage"));
    m_pageBox->setRange(1, 1);
    // Without keyboard tracking a typed number is reported once it is complete, so typing 12 does
    // not visit page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_toolBar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" of 1 "), m_toolBar);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_toolBar->addWidget(m_pageCount);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    connect(
        addToolAction(m_toolBar, "actNext", QStringLiteral("Next Page"), Qt::Key_PageDown, QStyle::SP_MediaSeekForward),
        &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    connect(addToolAction(m_toolBar, "actLast", QStringLiteral("Last Page"), Qt::CTRL | Qt::Key_End,
                          QStyle::SP_MediaSkipForward),
            &QAction::triggered, this, [this] { showPage(m_rendered ? m_rendered->pageCount() - 1 : 0); });
    m_toolBar->addSeparator();
    m_zoom = new QComboBox(m_toolBar);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->addItems({QStringLiteral("Whole Page"), QStringLiteral("Page Width"), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_toolBar->addWidget(m_zoom);
    // activated covers a pick from the list, editingFinished a typed percentage. If both come for
    // one choice, the same zoom is simply applied again.
    connect(m_zoom, &QComboBox::activated, this, [this] { zoomChosen(); });
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, [this] { zoomChosen(); });
    m_toolBar->addSeparator();
    m_find = new QLineEdit(m_toolBar);
    m_find->setObjectName(QStringLiteral("editFind"));
    m_find->setPlaceholderText(QStringLiteral("Find text"));
    m_find->setClearButtonEnabled(true);
    m_find->setMinimumWidth(140);
    m_toolBar->addWidget(m_find);
    // Return on an unchanged text steps to the next place; a changed text, or one without matches,
    // is searched again.
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        if (m_find->text() == m_found && !m_matches.empty())
            findNext();
        else
            findText(m_find->text());
    });
    connect(addToolAction(m_toolBar, "actFindPrior", QStringLiteral("Find Previous"), QKeySequence::FindPrevious,
                          QStyle::SP_ArrowUp),
            &QAction::triggered, this, &ReportPreview::findPrior);
    connect(addToolAction(m_toolBar, "actFindNext", QStringLiteral("Find Next"), QKeySequence::FindNext,
                          QStyle::SP_ArrowDown),
            &QAction::triggered, this, &ReportPreview::findNext);
    m_toolBar->addSeparator();
    QAction *panel = addToolAction(m_toolBar, "actPanel", QStringLiteral("Outline and Thumbnails"), {},
                                   QStyle::SP_FileDialogDetailedView);
    panel->setCheckable(true);
    panel->setChecked(true);
    connect(panel, &QAction::toggled, m_panel, &QWidget::setVisible);
    // window() is the top-level widget, so a preview embedded in another window closes that whole
    // window.
    connect(addToolAction(m_toolBar, "actClose", QStringLiteral("Close")), &QAction::triggered, this,
            [this] { window()->close(); });
}

// Matches are dropped because their page numbers and rectangles belong to the old pages. A null
// report is allowed.
void ReportPreview::setReport(std::shared_ptr<const RenderedReport> rendered, Report *source)
{
    m_rendered = std::move(rendered);
    m_source = source;
    m_failure.clear();
    m_failureText->clear();
    m_pages->setCurrentWidget(m_view);
    m_matches.clear();
    m_match = -1;
    m_found.clear();
    m_view->setReport(m_rendered);
    m_panel->setReport(m_rendered);
    // A missing or empty report counts as one page, which keeps the range from becoming 1 to 0.
    const int pages = m_rendered ? qMax(1, m_rendered->pageCount()) : 1;
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setRange(1, pages);
    m_pageBox->setValue(1);
    m_pageBox->setEnabled(true);
    m_pageCount->setText(QStringLiteral(" of %1 ").arg(pages));
}

// setReport must run first: it clears the failure and brings the page view back to the front, so
// it would undo the lines below.
void ReportPreview::setFailure(const QString &why)
{
    setReport(nullptr);
    m_failure = why;
    m_failureText->setText(why);
    m_pages->setCurrentWidget(m_failureText);
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setRange(0, 0);
    m_pageBox->setEnabled(false);
    m_pageCount->setText(QStringLiteral(" of 0 "));
}

int ReportPreview::currentPage() const
{
    return m_view->page();
}

void ReportPreview::showPage(int page)
{
    m_view->setPage(page);
    pageChanged();
}

// m_match counts over the whole report, but the view wants only this page's marks and an index
// among them. With matches on pages 0, 0, 1, 1 and m_match 3, page 1 gets two marks with current
// 1. If the current match is on another page, current stays -1.
void ReportPreview::pageChanged()
{
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage() + 1);
    std::vector<QRect> marks;
    int current = -1;
    for (size_t i = 0; i < m_matches.size(); ++i) {
        if (m_matches[i].page != currentPage())
            continue;
        if (int(i) == m_match)
            current = int(marks.size());
        marks.push_back(m_matches[i].rect);
    }
    m_view->setHighlights(marks, current);
}

void ReportPreview::setZoom(ZoomMode mode, int percent)
{
    m_view->setZoom(mode, percent);
    const QSignalBlocker block(m_zoom);
    // 0 and 1 are the places of the two named modes in the list filled by buildToolBar; the two
    // must change together.
    if (mode == ZoomMode::WholePage)
        m_zoom->setCurrentIndex(0);
    else if (mode == ZoomMode::PageWidth)
        m_zoom->setCurrentIndex(1);
    else
        m_zoom->setEditText(QStringLiteral("%1%").arg(percent));
}

// Works from the text, not the index, as the user can type: "125 %" gives 125. Text that is no
// number above zero changes nothing, and the view's percentage is written back.
void ReportPreview::zoomChosen()
{
    const QString text = m_zoom->currentText().trimmed();
    if (text == QLatin1String("Whole Page")) {
        setZoom(ZoomMode::WholePage);
        return;
    }
    if (text == QLatin1String("Page Width")) {
        setZoom(ZoomMode::PageWidth);
        return;
    }
    bool ok = false;
    const int percent = QString(text).remove(u'%').trimmed().toInt(&ok);
    if (ok && percent > 0)
        setZoom(ZoomMode::Percent, percent);
    else
        m_zoom->setEditText(QStringLiteral("%1%").arg(m_view->zoomPercent()));
}

int ReportPreview::findText(const QString &text)
{
    m_matches.clear();
    m_match = -1;
    m_found = text;
    // An empty text must not reach the loop below: it matches everywhere and has no length to
    // advance by, so the search would not end.
    if (m_rendered && !text.isEmpty()) {
        for (int p = 0; p < m_rendered->pageCount(); ++p) {
            for (const DisplayItem &item : m_rendered->pages[size_t(p)].items) {
                if (item.kind != ItemKind::Text && item.kind != ItemKind::RichLineText)
                    continue;
                // The search goes on behind each hit, so matches do not overlap: "aa" in "aaaa" is
                // found at 0 and 2.
                for (qsizetype at = item.text.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                     at = item.text.indexOf(text, at + text.size(), Qt::CaseInsensitive)) {
                    QRect rect = item.rect;
                    // Plain text gets a mark on the found words alone, by measuring the text
                    // before them; a rich line is marked whole. With the item at 100, 40.7 before
                    // the hit and a hit 20.2 wide, the mark starts at 140 and is 21 wide. setLeft
                    // keeps the right edge and so alters the width, which is why setWidth follows
                    // it.
                    if (item.kind == ItemKind::Text) {
                        const FontTable &fonts = m_rendered->fonts;
                        rect.setLeft(item.rect.left() + int(fonts.width(item.font, item.text.left(at))));
                        rect.setWidth(int(std::ceil(fonts.width(item.font, item.text.mid(at, text.size())))));
                    }
                    m_matches.push_back({p, rect});
                }
            }
        }
    }
    if (!m_matches.empty())
        m_match = 0;
    // Runs without matches too, to take the marks of the last search off the page before the
    // message appears.
    showMatch();
    if (m_matches.empty() && !text.isEmpty())
        omui::showMessage(QStringLiteral("Find"), QStringLiteral("\"%1\" was not found.").arg(text),
                          omui::Icon::Information);
    return int(m_matches.size());
}

// Steps through the last search, whatever the find box holds now, and goes from the last match to
// the first.
void ReportPreview::findNext()
{
    if (m_matches.empty())
        return;
    m_match = (m_match + 1) % int(m_matches.size());
    showMatch();
}

void ReportPreview::findPrior()
{
    if (m_matches.empty())
        return;
    // The size is added before the remainder so that it cannot be negative: with 5 matches, 0 goes
    // to 4.
    m_match = (m_match + int(m_matches.size()) - 1) % int(m_matches.size());
    showMatch();
}

void ReportPreview::showMatch()
{
    if (m_match >= 0)
        m_view->setPage(m_matches[size_t(m_match)].page);
    pageChanged();
}

// After a failure there are no pages, so the message is followed by the return below. The device
// is made directly, not looked up by name, so printing from here does not depend on
// registerReportDevices.
void ReportPreview::print()
{
    if (!m_failure.isEmpty())
        omui::showMessage(QStringLiteral("Print"), m_failure, omui::Icon::Error);
    if (!m_rendered)
        return;
    PrintJob job;
    job.showPrintDialog = true;
    job.parent = this;
    try {
        PrinterDevice().print(m_rendered, job);
    } catch (const DeviceError &e) {
        omui::showMessage(QStringLiteral("Print"), e.message(), omui::Icon::Error);
    }
}

// The window deletes itself on closing, so the returned pointer must not be used after that. The
// title is set before setReport because rendered is moved from there.
ReportPreview *showPreviewWindow(std::shared_ptr<const RenderedReport> rendered, Report *source, QWidget *parent)
{
    auto *preview = new ReportPreview(parent);
    preview->setWindowFlag(Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("Print Preview - ") + (rendered ? rendered->name : QString()));
    preview->setReport(std::move(rendered), source);
    preview->resize(900, 700);
    preview->show();
    return preview;
}

}  // namespace omreport
