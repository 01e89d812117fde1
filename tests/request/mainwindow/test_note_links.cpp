// Links in the main window's notes open on a Ctrl+click.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omUrlRecorder.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextEdit>

namespace omtest {

// Sends mouse releases to the notes box over a link and checks that only the one with Ctrl held
// opens its address, which UrlRecorder catches.
TEST_F(WindowTest, CtrlClickOnANotesLinkOpensIt)
{
    UrlRecorder opened;
    start();
    window->resize(900, 700);
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    window->show();
    named<QTextEdit>("DBHtmlNotes")->setHtml(QStringLiteral("<p><a href=\"https://example.com/a\">manual</a></p>"));
    // The cursor rectangle at the document's start marks the left edge of the link's first letter;
    // six pixels to the right lands inside the word.
    const QPoint at =
        named<QTextEdit>("DBHtmlNotes")->cursorRect(QTextCursor(named<QTextEdit>("DBHtmlNotes")->document())).center() +
        QPoint(6, 0);
    QWidget *viewport = named<QTextEdit>("DBHtmlNotes")->viewport();
    QMouseEvent plain(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &plain);
    // Checked before the Ctrl release, whose own entry would hide which event opened the link.
    EXPECT_TRUE(opened.opened.isEmpty());
    QMouseEvent ctrl(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                     Qt::ControlModifier);
    QCoreApplication::sendEvent(viewport, &ctrl);
    EXPECT_EQ(opened.texts(), QStringList{"https://example.com/a"});
}

}  // namespace omtest
