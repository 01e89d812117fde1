// The preview window, driven as a user would: the plug-in's buttons first,
// navigation, zoom, find, outline and thumbnails, printing through the
// dialog seam and the "Screen" device.
#include "tests/support/omRecordingMessages.h"
#include "tests/support/report/omReportSamples.h"
#include "tests/support/report/omTenPageReportTest.h"

#include "platform/report/view/omPreviewPanel.h"
#include "platform/report/view/omPrintDialogs.h"
#include "platform/report/view/omReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

using PreviewTest = omtest::TenPageReportTest;

// Separators and actions without an object name are left out, so positions in the result count
// named actions alone.
QStringList actionNames(QToolBar *bar)
{
    QStringList names;
    for (QAction *a : bar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            names << a->objectName();
    return names;
}

TEST_F(PreviewTest, PluginButtonsComeBeforeTheStandardOnes)
{
    int called = 0;
    // The plug-in is called while a ReportPreview is being constructed, so it has to be set before
    // the window is made. The lambda keeps a reference to the local counter and must not stay
    // registered after this test, hence the reset straight after construction.
    setPreviewPlugin([&called](ReportPreview &, QToolBar &bar) {
        ++called;
        bar.addAction(QStringLiteral("Export Report Data"))->setObjectName(QStringLiteral("FExportDataButton"));
        bar.addAction(QStringLiteral("Email Directly"))->setObjectName(QStringLiteral("FEmailReportButton"));
    });
    ReportPreview preview;
    setPreviewPlugin(nullptr);
    EXPECT_EQ(called, 1);
    const QStringList names = actionNames(preview.toolBar());
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"FExportDataButton", "FEmailReportButton", "actPrint"}));
    // This second window is built after the reset, so its bar starts with actPrint and none of the
    // plug-in's buttons are left. The temporary window lives until the whole expression ends, long
    // enough for its bar to be read.
    EXPECT_EQ(actionNames(ReportPreview().toolBar()).first(), QStringLiteral("actPrint"));
}

TEST_F(PreviewTest, NavigatesZoomsAndKeepsFewPagesPainted)
{
    ReportPreview preview;
    preview.resize(800, 600);
    preview.setReport(report.run(), &report);
    preview.show();
    // The box counts pages from 1 while currentPage() counts from 0: two steps on from the first
    // page give index 2 and a box value of 3.
    auto *pageBox = preview.findChild<QSpinBox *>(QStringLiteral("editPage"));
    ASSERT_NE(pageBox, nullptr);
    EXPECT_EQ(pageBox->maximum(), 10);
    const auto trigger = [&preview](const char *name) { preview.findChild<QAction *>(QLatin1String(name))->trigger(); };
    trigger("actNext");
    trigger("actNext");
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(pageBox->value(), 3);
    trigger("actLast");
    EXPECT_EQ(preview.currentPage(), 9);
    trigger("actNext");
    EXPECT_EQ(preview.currentPage(), 9) << "no page after the last";
    // Setting the value is enough to turn the page, with no Enter key needed; 5 in the box is
    // index 4.
    pageBox->setValue(5);
    EXPECT_EQ(preview.currentPage(), 4);
    trigger("actFirst");
    // Going back from the first page must leave the index at 0, as going on from the last one left
    // it at 9.
    trigger("actPrior");
    EXPECT_EQ(preview.currentPage(), 0);

    auto *zoom = preview.findChild<QComboBox *>(QStringLiteral("cbZoom"));
    zoom->setCurrentText(QStringLiteral("Page Width"));
    // Qt sends activated when the user picks an entry and not when code sets the text, so the test
    // sends it itself. The same goes for editingFinished on the typed percentage below.
    emit zoom->activated(zoom->currentIndex());
    EXPECT_EQ(preview.pageView()->zoomMode(), ZoomMode::PageWidth);
    zoom->setEditText(QStringLiteral("125%"));
    emit zoom->lineEdit()->editingFinished();
    EXPECT_EQ(preview.pageView()->zoomMode(), ZoomMode::Percent);
    EXPECT_NEAR(preview.pageView()->zoomPercent(), 125, 1);

    // repaint() paints at once, where update() would merge requests, so each of the ten pages
    // really is drawn. Finding at most six cached afterwards shows that earlier pages are let go.
    for (int page = 0; page < 10; ++page) {
        preview.showPage(page);
        preview.pageView()->repaint();
    }
    EXPECT_LE(preview.pageView()->cachedPages(), 6);

    // Report lengths are in µm and an inch is 25400 of them, so this scale turns µm into pixels at
    // 100 dpi. An image of 850 by 1100 is then a page of 8.5 by 11 inches. The two points tested
    // lie 25 mm and 5 mm in from the top left corner, at pixels 98 and 19.
    const double scale = 100.0 / 25400;  // 100 dpi
    const QImage image = preview.pageView()->pageImage(3, scale);
    EXPECT_EQ(image.size(), QSize(850, 1100));
    EXPECT_EQ(image.pixelColor(int(25000 * scale), int(25000 * scale)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(int(5000 * scale), int(5000 * scale)), QColor(Qt::white));
}

TEST_F(PreviewTest, TheWheelScrollsByLinesOfThePageAndThePageKeysTurnPages)
{
    ReportPreview preview;
    preview.resize(800, 600);
    preview.setReport(report.run(), &report);
    preview.show();
    // A widget gets the keyboard focus only in an active window, and the second half of this test
    // moves the focus between two widgets.
    QApplication::setActiveWindow(&preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    // At 200 % the page is far taller than the 600 pixel window, which leaves the scroll bar room
    // to move.
    preview.setZoom(ZoomMode::Percent, 200);
    PreviewPageView *view = preview.pageView();
    const auto wheel = [view](int notches) {
        const QPointF at(100, 100);
        // One notch of a wheel is 120 units in Qt, and a negative y turns the wheel towards the
        // user, which scrolls down. The event goes to the viewport because that is the widget of a
        // scroll area that lies under the mouse.
        QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
    };
    wheel(2);
    // a line of 12-point text is a sixth of an inch: 32 pixels at 200 % on 96 dpi
    const double line = 2.0 * view->logicalDpiY() / 6;
    // With Qt's usual three lines a notch and 96 dpi this is 2 * 3 * 32 = 192 pixels. Two pixels
    // of slack allow for rounding.
    EXPECT_NEAR(view->verticalScrollBar()->value(), 2 * QApplication::wheelScrollLines() * line, 2);

    // The page box is tried as well because a spin box has its own use for these keys: it steps
    // its value by ten. The window has to turn one page whichever of the two has the focus.
    for (QWidget *focus : {static_cast<QWidget *>(view), preview.findChild<QWidget *>(QStringLiteral("editPage"))}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        preview.showPage(4);
        QTest::keyClick(focus, Qt::Key_PageDown);
        EXPECT_EQ(preview.currentPage(), 5);
        QTest::keyClick(focus, Qt::Key_PageUp);
        QTest::keyClick(focus, Qt::Key_PageUp);
        EXPECT_EQ(preview.currentPage(), 3);
    }
}

TEST_F(PreviewTest, EachReportOpensAtTheTopOfItsFirstPage)
{
    ReportPreview preview;
    preview.resize(800, 600);
    preview.setReport(report.run(), &report);
    preview.show();
    preview.setZoom(ZoomMode::Percent, 200);
    PreviewPageView *view = preview.pageView();
    // Page 0 is tried as well as page 6 because there the page index does not change when the
    // report is set again, so the scroll bars must be reset even without a page turn.
    for (int page : {0, 6}) {
        SCOPED_TRACE(page);
        preview.showPage(page);
        // Read to the bottom right of the page.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        // Without a real offset here the zeros checked below would prove nothing.
        ASSERT_GT(view->verticalScrollBar()->value(), 0);
        ASSERT_GT(view->horizontalScrollBar()->value(), 0);

        preview.setReport(report.run(), &report);
        EXPECT_EQ(preview.currentPage(), 0);
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
        EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    }
}

TEST_F(PreviewTest, FindMarksEveryPlaceAndMovesThroughThePages)
{
    ReportPreview preview;
    preview.setReport(report.run(), &report);
    // The four matches lie one on the first page, one on the fourth and two on the tenth. findText
    // counts them and goes to the first at once, and currentMatch() counts from 0, so 3 is the
    // last.
    EXPECT_EQ(preview.findText(QStringLiteral("NEEDLE")), 4);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.findNext();
    EXPECT_EQ(preview.currentPage(), 3);
    preview.findNext();
    EXPECT_EQ(preview.currentPage(), 9);
    preview.findNext();
    EXPECT_EQ(preview.currentPage(), 9) << "the second place on the same page";
    EXPECT_EQ(preview.currentMatch(), 3);
    preview.findNext();
    EXPECT_EQ(preview.currentPage(), 0) << "round again from the start";
    // Going back from the first match wraps to the last one, and neither wrap shows a message;
    // that is kept for a search that finds nothing.
    preview.findPrior();
    EXPECT_EQ(preview.currentPage(), 9);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(preview.findText(QStringLiteral("not there")), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("\"not there\" was not found.")});
}

TEST_F(PreviewTest, OutlineAndThumbnailsLeadToThePages)
{
    ReportPreview preview;
    preview.setReport(report.run(), &report);
    QTreeWidget *outline = preview.panel()->outline();
    // The tree has the report's title as its single root, then one node a page, labelled from 1:
    // child 3 reads "Page 4".
    ASSERT_EQ(outline->topLevelItemCount(), 1);
    QTreeWidgetItem *root = outline->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Ten Pages"));
    ASSERT_EQ(root->childCount(), 10);
    EXPECT_EQ(root->child(3)->text(0), QStringLiteral("Page 4"));
    ASSERT_EQ(root->child(3)->childCount(), 1);
    EXPECT_EQ(root->child(3)->child(0)->text(0), QStringLiteral("B"));
    emit outline->itemClicked(root->child(6), 0);
    EXPECT_EQ(preview.currentPage(), 6);

    preview.panel()->setCurrentWidget(preview.panel()->thumbnails());
    // Thumbnails are painted while events are processed, so the loop lets events run until all ten
    // are done. The limit of 50 rounds makes a failure end in the check below and not in a hang.
    for (int i = 0; i < 50 && preview.panel()->thumbnailsPainted() < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(preview.panel()->thumbnailsPainted(), 10);
    EXPECT_FALSE(preview.panel()->thumbnails()->item(9)->icon().isNull());
    emit preview.panel()->thumbnails()->itemClicked(preview.panel()->thumbnails()->item(8));
    EXPECT_EQ(preview.currentPage(), 8);
}

TEST_F(PreviewTest, SideTabsShowTheirWholeCaptionsAtEveryFontSize)
{
    for (const int points : {9, 14, 20}) {
        SCOPED_TRACE(points);
        QFont font = QApplication::font();
        font.setPointSize(points);
        ReportPreview preview;
        preview.setFont(font);
        preview.resize(900, 600);
        preview.setReport(report.run(), &report);
        preview.show();
        // The tabs are measured after pending layout events have run with the new font.
        QApplication::processEvents();
        QTabBar *tabs = preview.panel()->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            // A tab must be wider than its caption in the tab bar's own font, and its right edge
            // must stay within the panel, or the caption would be cut.
            EXPECT_GT(tab.width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
                << tabs->tabText(i).toStdString();
            EXPECT_LE(tab.right(), preview.panel()->width()) << tabs->tabText(i).toStdString();
        }
    }
}

TEST_F(PreviewTest, PrintWithoutAPrinterWritesThePdfChosen)
{
    // The PDF is offered in place of printing when no printer is installed, so the test cannot
    // take this path on a computer that has one.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    QTemporaryDir dir;
    omtest::FakePrintDialogs dialogs;
    dialogs.pdfAnswer = dir.filePath(QStringLiteral("preview.pdf"));
    // Yes answers the question the print action asks, and pdfAnswer is then the file chosen. Both
    // must be in place before the action is triggered.
    messages.answers = {omui::Button::Yes};
    ReportPreview preview;
    preview.setReport(report.run(), &report);
    preview.findChild<QAction *>(QStringLiteral("actPrint"))->trigger();
    // The extracted text holds one form feed a page, so ten of them mean the whole report was
    // written.
    EXPECT_EQ(omtest::pdfText(dialogs.pdfAnswer).count(u'\f'), 10);
}

TEST_F(PreviewTest, ScreenDeviceOpensAPreviewWindowOfTheReport)
{
    report.setDeviceType(kScreenDevice);
    ASSERT_TRUE(report.print());
    ReportPreview *shown = nullptr;
    // print() returns without handing over the window it opened, so the test looks for it among
    // the visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
            shown = p;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->report(), &report);
    EXPECT_EQ(shown->rendered()->pageCount(), 10);
    EXPECT_TRUE(shown->windowTitle().endsWith(QStringLiteral("Ten Pages")));
    // The window points at the fixture's report, so it is closed before that report goes away.
    shown->close();
}

}  // namespace
