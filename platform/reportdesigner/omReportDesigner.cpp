/*
 * Shows a report's designer pages as tabs and guards running, saving and closing behind them. Each
 * page widget carries its kind as a property, and pages are found by that kind, not by tab
 * position, which shifts as pages are added. The access letter is applied again whenever it or the
 * set of pages changes. Showing the preview runs the report only if it has no last run, and the
 * report's modified flag links saving with the question asked on closing.
 */
#include "platform/reportdesigner/omReportDesigner.h"

#include "platform/report/model/omReportLog.h"
#include "platform/report/view/omReportPreview.h"
#include "platform/ui/omMessages.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

namespace omreport {

namespace {

// Key of the property that holds a page's kind. A widget without it would read as 0, the value of
// Data, so pages have to enter the notebook through addPage.
const char *const kPageKind = "omDesignerPage";

}  // namespace

DesignerWindow::DesignerWindow(Report &report, QWidget *parent) : QMainWindow(parent, Qt::Window), m_report(report)
{
    setWindowTitle(QStringLiteral("Report Designer"));
    resize(900, 700);
    m_notebook = new QTabWidget(this);
    m_notebook->setObjectName(QStringLiteral("notebook"));
    setCentralWidget(m_notebook);
    m_preview = new ReportPreview(m_notebook);
    // Added before currentChanged is connected, so that opening the window does not run the report
    // at once.
    addPage(DesignerPage::Preview, m_preview, QStringLiteral("Preview"));
    connect(m_notebook, &QTabWidget::currentChanged, this, [this] {
        if (currentPage() == DesignerPage::Preview)
            showLastRun();
    });

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    m_save = file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] { save(); });
    m_save->setObjectName(QStringLiteral("actSave"));
    file->addSeparator();
    // Inside the lambda, close would mean the action being declared here, so the window's method
    // needs this->.
    QAction *close = file->addAction(QStringLiteral("&Close"), this, [this] { this->close(); });
    close->setObjectName(QStringLiteral("actClose"));
}

int DesignerWindow::indexOf(DesignerPage kind) const
{
    for (int i = 0; i < m_notebook->count(); ++i)
        if (m_notebook->widget(i)->property(kPageKind).toInt() == int(kind))
            return i;
    return -1;
}

void DesignerWindow::addPage(DesignerPage kind, QWidget *page, const QString &title)
{
    const int existing = indexOf(kind);
    if (existing >= 0) {
        QWidget *old = m_notebook->widget(existing);
        // removeTab takes the page out of the notebook but does not delete it, hence the
        // deleteLater.
        m_notebook->removeTab(existing);
        old->deleteLater();
    }
    // The kind is set before the page goes in, because inserting can change the current tab and
    // the handler then asks for the kind.
    page->setProperty(kPageKind, int(kind));
    int at = 0;
    // Stops at the first page of a later kind: with Data (0) and Preview (3) present, Design (2)
    // goes in at position 1.
    while (at < m_notebook->count() && m_notebook->widget(at)->property(kPageKind).toInt() < int(kind))
        ++at;
    m_notebook->insertTab(at, page, title);
    // A new tab starts out visible, whatever the access letter says, so the rules are applied
    // again.
    applyAccess();
}

QWidget *DesignerWindow::page(DesignerPage kind) const
{
    const int i = indexOf(kind);
    return i >= 0 ? m_notebook->widget(i) : nullptr;
}

void DesignerWindow::showPage(DesignerPage kind)
{
    const int i = indexOf(kind);
    if (i >= 0 && m_notebook->isTabVisible(i))
        m_notebook->setCurrentIndex(i);
    // A page that is already current gives no currentChanged, so the preview is brought up to date
    // here too. If the signal has just done it, showLastRun finds the same run and leaves the
    // preview alone.
    if (currentPage() == DesignerPage::Preview)
        showLastRun();
}

// A run that the preview already shows is not set a second time.
void DesignerWindow::showLastRun()
{
    if (!m_report.lastRun())
        refreshPreview();
    else if (m_preview->rendered() != m_report.lastRun())
        m_preview->setReport(m_report.lastRun(), &m_report);
}

DesignerPage DesignerWindow::currentPage() const
{
    const QWidget *w = m_notebook->currentWidget();
    return w ? DesignerPage(w->property(kPageKind).toInt()) : DesignerPage::Preview;
}

void DesignerWindow::setAccess(const QString &access)
{
    m_access = access;
    applyAccess();
}

// Asks relative to the notebook, so the answer is right even while the window itself is hidden.
bool DesignerWindow::pageTabsShown() const
{
    return m_notebook->tabBar()->isVisibleTo(m_notebook);
}

void DesignerWindow::applyAccess()
{
    const bool read = m_access == QLatin1String("R");
    const bool none = m_access == QLatin1String("N");
    const auto set = [this](DesignerPage kind, bool shown) {
        const int i = indexOf(kind);
        if (i < 0)
            return;
        m_notebook->setTabVisible(i, shown);
        m_notebook->setTabEnabled(i, shown);
    };
    set(DesignerPage::Data, !read && !none);
    set(DesignerPage::Calculations, !read && !none);
    set(DesignerPage::Design, !none);
    set(DesignerPage::Preview, true);
    // Under "R" the design page stays available with the tab bar hidden, so it is reached through
    // showPage and not by a click.
    m_notebook->tabBar()->setVisible(!read && !none);
    // A page that the new letter hides must not stay current.
    if (!m_notebook->isTabVisible(m_notebook->currentIndex()))
        showPage(DesignerPage::Preview);
}

// The earlier run is dropped first. A ReportError ends up both in the preview and in a message,
// and the preview gets it first, so it already holds the text while the message is open. Other
// exceptions pass through to the caller.
bool DesignerWindow::refreshPreview()
{
    try {
        m_report.reset();
        m_preview->setReport(m_report.run(), &m_report);
        return true;
    } catch (const ReportError &e) {
        m_preview->setFailure(e.message());
        omui::showMessage(windowTitle(), e.message(), omui::Icon::Error);
        // The message may have taken the activation from a window that was
        // just shown; the preview that holds it comes back to the front.
        if (isVisible()) {
            raise();
            activateWindow();
        }
        return false;
    }
}

bool DesignerWindow::maySave() const
{
    return m_access != QLatin1String("R") && m_access != QLatin1String("N");
}

// Permission is checked here, so the menu, the shortcut and the question on closing all obey it.
// The modified flag is cleared only after the handler reports success; after a failure, closing
// asks again.
bool DesignerWindow::save()
{
    if (!maySave()) {
        omui::showMessage(windowTitle(), QStringLiteral("You do not have permission to save report changes."),
                          omui::Icon::Warning);
        return false;
    }
    if (!m_saveHandler) {
        qCWarning(lcReport) << "the designer has nowhere to save report" << m_report.definition().name;
        return false;
    }
    if (!m_saveHandler(m_report.definition()))
        return false;
    m_report.setModified(false);
    return true;
}

// Where saving is not allowed, there is nothing to offer and the window closes without a question.
bool DesignerWindow::mayClose()
{
    if (!m_report.modified() || !maySave())
        return true;
    switch (omui::showMessage(windowTitle(),
                              QStringLiteral("The report \"%1\" has changed.\r\nDo you want to save the changes?")
                                  .arg(m_report.definition().name),
                              omui::Icon::Question, {omui::Button::Yes, omui::Button::No, omui::Button::Cancel})) {
    case omui::Button::Yes: return save();  // a save that failed has said why; the designer stays open
    case omui::Button::No: return true;
    // Covers Cancel and any other way of leaving the message.
    default: return false;
    }
}

void DesignerWindow::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // The base class may still refuse the event, so closed() is sent only once it stands accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

}  // namespace omreport
