// Links in the notes: addresses open at once, anything else only after the
// user confirms the named target.
#include "request/base/NoteLinks.h"
#include "tests/request/mainwindow/WindowFixture.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTextEdit>
#include <QUrl>

namespace omtest {

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QStringList urls;

public slots:
    void open(const QUrl &url) { urls << url.toString(); }
};

TEST(NoteLinks, AddressesOpenAndOtherTargetsNeedAYes)
{
    RecordingMessages messages;
    OpenedUrls opened;
    struct Case {
        const char *href;
        QList<omui::Button> answers;
        bool asked;
        bool opens;
    };
    const QList<Case> cases = {
        {"https://example.com/manual", {}, false, true},
        {"http://example.com", {}, false, true},
        {"mailto:help@example.com", {}, false, true},
        {"file:///usr/bin/xterm", {omui::Button::No}, true, false},
        {"/home/ann/run.sh", {omui::Button::No}, true, false},
        {"/home/ann/report.pdf", {omui::Button::Yes}, true, true},
        {"ftp://example.com/x", {}, true, false},   // no answer: the default is No
        {"   ", {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.href);
        messages.shown.clear();
        messages.answers = c.answers;
        opened.urls.clear();
        EXPECT_EQ(OpenNoteLink(QLatin1String(c.href)), c.opens);
        EXPECT_EQ(opened.urls.size(), c.opens ? 1 : 0);
        ASSERT_EQ(messages.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(messages.shown.first().text.contains(QString::fromLatin1(c.href).trimmed()));
        }
    }
}

TEST_F(WindowTest, CtrlClickOnANotesLinkOpensIt)
{
    OpenedUrls opened;
    start();
    window->resize(900, 700);
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    window->show();
    named<QTextEdit>("DBHtmlNotes")->setHtml(QStringLiteral("<p><a href=\"https://example.com/a\">manual</a></p>"));
    const QPoint at = named<QTextEdit>("DBHtmlNotes")->cursorRect(QTextCursor(named<QTextEdit>("DBHtmlNotes")->document())).center()
                      + QPoint(6, 0);
    QWidget *viewport = named<QTextEdit>("DBHtmlNotes")->viewport();
    QMouseEvent plain(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &plain);
    EXPECT_TRUE(opened.urls.isEmpty());
    QMouseEvent ctrl(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                     Qt::ControlModifier);
    QCoreApplication::sendEvent(viewport, &ctrl);
    EXPECT_EQ(opened.urls, QStringList{"https://example.com/a"});
}

}  // namespace omtest

#include "test_note_links.moc"
