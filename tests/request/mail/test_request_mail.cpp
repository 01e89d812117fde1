// The notification mail, sent for real to a server the test starts.
#include "tests/support/omNamedRows.h"
#include "tests/support/request/omRequestFixture.h"
#include "tests/support/smtp/omSmtpServer.h"

#include "request/mail/MailConversation.h"
#include "request/mail/RequestMail.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include "platform/data/omQuery.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace omtest {
namespace {

// Sends request notifications to a local SMTP server and checks what arrives, or which message,
// window and files a failed send leaves. A RequestMailTest test typically starts a server, lets
// configure() write its address and the case's settings into Defaults, then calls send(), which
// ends in SendRequestEmail. The settings are read once into RequestEmail_DM, so tests that loop
// over settings delete that object between configure() and send(). Smaller suites check the body
// text, the recipient switches and the conversation window without a server. sampleRequest()
// supplies the request that the tests vary.
RequestNotification sampleRequest()
{
    RequestNotification r;
    r.email = QStringLiteral("ann@example.com");
    r.status = QStringLiteral("Submitted");
    r.requester = QStringLiteral("Ann Smith");
    r.winLogin = QStringLiteral("ann");
    r.dateDesired = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    r.priority = QStringLiteral("High");
    r.site = QStringLiteral("North");
    r.location = QStringLiteral("Shop");
    r.unitName = QStringLiteral("Boiler <1> & co");
    r.service = QStringLiteral("Repair");
    r.notesText = QStringLiteral("Leaks <b>badly</b>\nsince Monday");
    return r;
}

QWidget *conversationWindow()
{
    // Hidden windows are passed over, so a conversation that was closed but is not deleted yet
    // does not count.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMailConversation") && w->isVisible())
            return w;
    return nullptr;
}

void closeConversations()
{
    // Searches again after each close instead of walking one list, since closing a window may
    // delete it. The loop ends once no visible conversation is left.
    while (QWidget *w = conversationWindow())
        w->close();
}

class RequestMailTest : public DataModuleTest {
public:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // Unit 7 has blanks around its addresses, so the recipient checks also prove that they are
        // trimmed. Unit 8 has no list and serves the case without a recipient.
        exec(QStringLiteral("insert into Units (RecordNumber, Name, Site, Status, RequestAvailable, EmailList) values "
                            "(7, 'Boiler 1', 'North', 'A', 'Y', ' unit1@example.com, unit2@example.com '), "
                            "(8, 'Boiler 2', 'North', 'A', 'Y', null)"));
    }
    void TearDown() override
    {
        // A conversation opened by a failed send is a top-level window and would otherwise stay
        // for the next test, where conversationWindow() could find it.
        closeConversations();
        DataModuleTest::TearDown();
    }

    // The settings row points at the server; further columns as given.
    void configure(const SmtpServer &server, const QString &mode, const QString &extra = {})
    {
        // The extra text goes to the end of the SET list, so it has to begin with a comma. It may
        // name a column already set here, such as EmailPriority or EmailRequestsTo; the tests rely
        // on the later value winning.
        exec(QStringLiteral("update Defaults set EmailServer=:p0, EmailPort=:p1, EmailFrom='helpdesk@example.com', "
                            "EmailRequests=:p2, EmailRequestsTo='desk@example.com, boss@example.com', "
                            "EmailRequestsSubject='New request', EmailPriority=1") +
                 extra,
             {server.host(), QString::number(server.port()), mode});
    }

    bool send(const RequestNotification &r, qint64 unit = 7)
    {
        // Works on a copy because the caller's request is const. The unit number decides whose
        // EmailList is mailed.
        RequestNotification withUnit = r;
        withUnit.unitNumber = unit;
        return SendRequestEmail(withUnit);
    }
};

TEST_F(RequestMailTest, EachModeMailsItsRecipientsInOneMessage)
{
    struct Case {
        const char *mode;
        QStringList recipients;
    };
    const QList<Case> cases{
        {"Requests Only", {"desk@example.com", "boss@example.com"}},
        {"Units Only", {"unit1@example.com", "unit2@example.com"}},
        {"Both", {"desk@example.com", "boss@example.com", "unit1@example.com", "unit2@example.com"}},
    };
    SmtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        configure(server, QLatin1String(c.mode));
        delete RequestEmail_DM.data();  // the settings are read once per instance
        EXPECT_TRUE(send(sampleRequest()));
        const QList<ReceivedMail> mails = server.takeMessages(1);
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].recipients, c.recipients);
        EXPECT_EQ(mails[0].mailFrom, QStringLiteral("helpdesk@example.com"));
        EXPECT_EQ(mails[0].header(QStringLiteral("Subject")), QStringLiteral("New request"));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty()) << "the conversation log is removed after a send";
}

// Lists kept one address per line (as the recipient list shows them) mail
// every line, a line of several addresses each of them, blank lines none.
TEST_F(RequestMailTest, ListsWrittenOneAddressPerLineMailEveryLine)
{
    // The stored list holds one address, two line feeds, then a line with two addresses and a
    // carriage return at its end. Three recipients must come out: the empty line and the last
    // return give none.
    exec(QStringLiteral("update Units set EmailList='unit1@example.com'||char(10)||char(10)||"
                        "' unit2@example.com, unit3@example.com '||char(13) where RecordNumber=7"));
    SmtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
    configure(server, QStringLiteral("Both"),
              QStringLiteral(", EmailRequestsTo='planner@example.com'||char(13)||char(10)||'manager@example.com'"
                             "||char(13)||char(10)"));
    EXPECT_TRUE(send(sampleRequest())) << messages.texts().join('\n').toStdString();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList({"planner@example.com", "manager@example.com", "unit1@example.com",
                                                "unit2@example.com", "unit3@example.com"}));
    // The header has to be one list with commas; the line breaks of the stored lists must not get
    // into it.
    EXPECT_EQ(mails[0].header(QStringLiteral("To")),
              "planner@example.com, manager@example.com, unit1@example.com, unit2@example.com, unit3@example.com");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RequestMailTest, OtherModesSendNothingAndSucceed)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    // The mode is compared by case, so "both" is not "Both". Sending nothing counts as success:
    // send() returns true and no message box appears.
    for (const char *mode : {"", "None", "both"}) {
        configure(server, QLatin1String(mode));
        // Without a new instance the later passes would still use the mode read in the first.
        delete RequestEmail_DM.data();
        EXPECT_TRUE(send(sampleRequest())) << mode;
    }
    EXPECT_TRUE(server.takeMessages(1, 300).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RequestMailTest, HtmlBodyListsTheRequestWithTypedValuesEscaped)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    configure(server, QStringLiteral("Requests Only"), QStringLiteral(", EmailFormat='HTML'"));
    RequestNotification r = sampleRequest();
    // The value <All> is left out of the mail, so the site item becomes /Shop, with the slash
    // staying.
    r.site = QStringLiteral("<All>");
    r.reference = QStringLiteral("WO-1");
    ASSERT_TRUE(send(r));
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    // Items are separated by br tags, so the checks below go by position. Sub-requester and cost
    // center are not filled in sampleRequest() and take no entry; filling one would shift the
    // items after it.
    const QStringList items = mails[0].html.split(QStringLiteral("<br>"));
    ASSERT_GE(items.size(), 14);
    EXPECT_EQ(items[0], QStringLiteral("Maintenance Request - OrvaneRequest"));
    EXPECT_EQ(items[1], QStringLiteral("Request Status: Submitted"));
    EXPECT_EQ(items[2], QStringLiteral("Requester: Ann Smith"));
    EXPECT_EQ(items[3], QStringLiteral("Windows Login: ann"));
    // The expected time is a constant, so the clock the mail reads must be fixed for the test.
    EXPECT_EQ(items[4], QStringLiteral("Date / Time: 03/09/2027 9:30:00 AM")) << "the time of sending";
    EXPECT_EQ(items[5], QStringLiteral("Date Desired: 03/04/2026"));
    EXPECT_EQ(items[6], QStringLiteral("Priority: High"));
    EXPECT_EQ(items[7], QStringLiteral("Site / Location: /Shop"));
    EXPECT_EQ(items[8], QStringLiteral("Unit: Boiler &lt;1&gt; &amp; co"));
    EXPECT_EQ(items[9], QStringLiteral("Reference: WO-1"));
    EXPECT_EQ(items[10], QStringLiteral("Service: Repair"));
    EXPECT_EQ(items[11], QStringLiteral("Detail Notes: "));
    // The line feed in the notes becomes a br tag of its own, so the notes fill entries 12 and 13.
    // The tags typed into them arrive escaped, as text.
    EXPECT_EQ(items[12], QStringLiteral("Leaks &lt;b&gt;badly&lt;/b&gt;"));
    EXPECT_EQ(items[13], QStringLiteral("since Monday"));
}

struct NotesLinesCase {
    const char *name;
    const char *notes;
    const char *html;  // the notes as the HTML body ends
};

// GoogleTest finds this overload by the argument type and prints the case name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const NotesLinesCase &c, std::ostream *os)
{
    *os << c.name;
}

class HtmlNotesLines : public ::testing::TestWithParam<NotesLinesCase> {};

TEST_P(HtmlNotesLines, EveryLineBreakOfTheNotesIsKept)
{
    RequestNotification r = sampleRequest();
    r.notesText = QString::fromUtf8(GetParam().notes);
    // RequestMailBody takes the time as an argument, so these cases need neither a server nor a
    // clock.
    const QString html = RequestMailBody(r, true, QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    EXPECT_TRUE(html.endsWith(QStringLiteral("Detail Notes: <br>") + QString::fromUtf8(GetParam().html) + "<br>"))
        << html.toStdString();
    // The plain-text body keeps the notes as they are.
    EXPECT_TRUE(RequestMailBody(r, false, QDateTime()).endsWith(r.notesText + "\r\n"));
}

// A carriage return with its line feed is one break, not two, whereas three line feeds in a row
// stay three. U+2029, the Unicode paragraph separator, counts as a break too. In the last case the
// typed signs are escaped but the br tag added for the line feed is not.
INSTANTIATE_TEST_SUITE_P(
    Notes, HtmlNotesLines,
    ::testing::Values(NotesLinesCase{"OneLine", "Leaks badly", "Leaks badly"},
                      NotesLinesCase{"LineFeeds", "Leaks\nsince Monday", "Leaks<br>since Monday"},
                      NotesLinesCase{"CarriageReturnLineFeeds", "Leaks\r\nsince\r\nMonday", "Leaks<br>since<br>Monday"},
                      NotesLinesCase{"CarriageReturns", "Leaks\rsince Monday", "Leaks<br>since Monday"},
                      NotesLinesCase{"EmptyLinesKept", "Leaks\n\n\nsince Monday", "Leaks<br><br><br>since Monday"},
                      NotesLinesCase{"ParagraphSeparator", "Leaks\u2029since Monday", "Leaks<br>since Monday"},
                      NotesLinesCase{"MarkupEscaped", "a < b\n& c", "a &lt; b<br>&amp; c"}),
    omtest::RowName());

TEST_F(RequestMailTest, PlainBodyLeavesOutEmptyItems)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    configure(server, QStringLiteral("Requests Only"), QStringLiteral(", EmailFormat='Plain Text'"));
    RequestNotification r = sampleRequest();
    // With neither a named site nor a location the whole Site / Location item goes, unlike the
    // HTML test above, where the location keeps it. A location of one blank counts as none.
    r.site = QStringLiteral("<All>");
    r.location = QStringLiteral(" ");
    // A request without a service keeps its Service item, which then says that no specific service
    // was selected.
    r.service.clear();
    r.subRequester = QStringLiteral("Joe");
    ASSERT_TRUE(send(r));
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].html.isEmpty());
    const QString body = mails[0].text;
    EXPECT_TRUE(body.contains(QStringLiteral("Windows Login: ann\r\nSub-Requester: Joe\r\nDate / Time: ")));
    EXPECT_FALSE(body.contains(QStringLiteral("Site / Location")));
    EXPECT_FALSE(body.contains(QStringLiteral("Reference:")));
    EXPECT_FALSE(body.contains(QStringLiteral("Cost Center:")));
    // The notes hold a bare line feed but arrive with carriage return and line feed, the line end
    // of mail. Plain text is not escaped, so angle brackets and the ampersand come through as
    // typed.
    EXPECT_TRUE(body.contains(QStringLiteral("Unit: Boiler <1> & co\r\nService: No specific service selected.\r\n"
                                             "Detail Notes: \r\nLeaks <b>badly</b>\r\nsince Monday")));
}

TEST_F(RequestMailTest, PriorityHeaderFollowsTheSetting)
{
    // Pairs of the stored number and the X-Priority header it must give. Here 3 gives the same
    // header as 1, so a number above 2 falls back to normal.
    const QList<QPair<int, QString>> cases{{0, "4 (Low)"}, {1, "3 (Normal)"}, {2, "1 (Highest)"}, {3, "3 (Normal)"}};
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    for (const auto &[stored, header] : cases) {
        configure(server, QStringLiteral("Requests Only"), QStringLiteral(", EmailPriority=%1").arg(stored));
        delete RequestEmail_DM.data();
        ASSERT_TRUE(send(sampleRequest()));
        const QList<ReceivedMail> mails = server.takeMessages(1);
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].header(QStringLiteral("X-Priority")), header) << stored;
    }
}

TEST_F(RequestMailTest, RefusedSendShowsTheErrorAndTheConversationAndReturnsFalse)
{
    SmtpServerOptions options;
    // One of the two recipients is refused, the other is not. The mail must fail as a whole: the
    // last check finds that the server got no message, not even for the other address.
    options.refusedRecipients << QStringLiteral("boss@example.com");
    SmtpServer server(options);
    ASSERT_TRUE(server.isRunning());
    configure(server, QStringLiteral("Requests Only"));
    EXPECT_FALSE(send(sampleRequest()));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("boss@example.com")))
        << messages.shown[0].text.toStdString();
    QWidget *window = conversationWindow();
    ASSERT_NE(window, nullptr);
    const auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("memoConversation"));
    ASSERT_NE(memo, nullptr);
    // 550 is an SMTP reply code for a refused mailbox, so the window must show what the server
    // answered and not just a summary.
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("550"))) << memo->toPlainText().toStdString();
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(server.takeMessages(1, 300).isEmpty());
}

TEST_F(RequestMailTest, AServerThatCannotBeReachedIsReportedInWordsWithItsSettingsSource)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    configure(server, QStringLiteral("Requests Only"));
    // configure() has written the port of the running server. EmailPort alone is then changed to a
    // closed port, so the connection itself fails while the other settings stay usable.
    const quint16 port = closedLocalPort();
    ASSERT_NE(port, 0);
    exec(QStringLiteral("update Defaults set EmailPort=:p0"), {QString::number(port)});
    EXPECT_FALSE(send(sampleRequest()));
    ASSERT_EQ(messages.shown.size(), 1);
    const omui::MessageRequest &said = messages.shown[0];
    EXPECT_EQ(said.icon, omui::Icon::Error);
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("The request notification could not be sent.\r\n\r\n"
                                                    "Mail server: 127.0.0.1, port ") +
                                     QString::number(port) + QStringLiteral("\r\nReason: ")))
        << said.text.toStdString();
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_TRUE(said.text.contains(QStringLiteral("onnect"))) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(QStringLiteral("(Administration / Defaults)"))) << said.text.toStdString();
    EXPECT_TRUE(tempFiles().isEmpty());
}

struct ConversationCloseCase {
    const char *name;
    std::function<void(QWidget &window)> close;
};

void PrintTo(const ConversationCloseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConversationWindowCloses : public ::testing::TestWithParam<ConversationCloseCase> {};

TEST_P(ConversationWindowCloses, ByEscOrItsCloseButton)
{
    // A QPointer, since the window may delete itself on closing; the pointer then turns null
    // instead of dangling.
    QPointer<QWidget> window = ShowMailConversation(QStringLiteral("250 OK\n550 refused"));
    ASSERT_TRUE(window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isActiveWindow()) << "Esc would go to another window";
    GetParam().close(*window);
    // Deferred deletions are normally left to a running event loop, which a test body does not
    // have, so they are sent here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window && window->isVisible());
    // The window may be gone or merely hidden by now. If it is gone the pointer is null and delete
    // does nothing.
    delete window.data();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConversationWindowCloses,
    ::testing::Values(ConversationCloseCase{"EscInTheConversation",
                                            [](QWidget &w) {
                                                // The key goes to the text box and not to the
                                                // window, so Esc has to work from inside the
                                                // conversation text as well.
                                                QTest::keyClick(
                                                    w.findChild<QPlainTextEdit *>(QStringLiteral("memoConversation")),
                                                    Qt::Key_Escape);
                                            }},
                      ConversationCloseCase{"EscOnTheWindow", [](QWidget &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
                      ConversationCloseCase{"CloseButton",
                                            [](QWidget &w) {
                                                auto *close = w.findChild<QPushButton *>(QStringLiteral("btnClose"));
                                                ASSERT_NE(close, nullptr);
                                                EXPECT_EQ(close->text(), QStringLiteral("Close"));
                                                close->click();
                                            }}),
    omtest::RowName());

TEST_F(RequestMailTest, SettingsThatCannotWorkGiveAMessageAndFalse)
{
    struct Case {
        const char *name;
        QString mode;
        QString extra;
        qint64 unit;
        QString expected;
    };
    // Each case spoils one setting and names a piece of the message it must give. In two cases a
    // line break is followed by Bcc: in mail a new line starts a new header, so such a value could
    // add a header of its own and has to be refused.
    const QList<Case> cases{
        {"port not a number", "Requests Only", ", EmailPort='25a'", 7, "is not a whole number"},
        {"unit without a list", "Units Only", "", 8, "No recipient"},
        {"line break in the subject", "Requests Only", ", EmailRequestsSubject='New'||char(13)||char(10)||'Bcc: x@y.z'",
         7, "line break"},
        {"line break in an address", "Requests Only", ", EmailRequestsTo='desk@example.com'||char(10)||'Bcc: x@y.z'", 7,
         ""},
        {"login without TLS", "Requests Only", ", EmailLogin='desk', EmailLoginPassword='S3cret-pw'", 7, "TLS"},
    };
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // configure() does not touch the login columns, so a login set by one case would stay for
        // the next. The reset has to come before configure(), whose extra text sets them for the
        // case that needs them.
        exec(QStringLiteral("update Defaults set EmailLogin=null, EmailLoginPassword=null"));
        configure(server, c.mode, c.extra);
        delete RequestEmail_DM.data();
        // Cleared in each pass, so that the size check below counts the messages of this case
        // alone.
        messages.shown.clear();
        EXPECT_FALSE(send(sampleRequest(), c.unit));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.contains(c.expected, Qt::CaseInsensitive))
            << messages.shown[0].text.toStdString();
        // The window is optional here: a case may fail without opening one. If it is there, the
        // password must not appear in its text.
        if (QWidget *window = conversationWindow()) {
            const auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("memoConversation"));
            EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("S3cret-pw")));
        }
        // Otherwise the next pass could find the window of this one.
        closeConversations();
    }
    EXPECT_TRUE(server.takeMessages(1, 300).isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(RequestMailTest, WithoutASenderOfTheSettingsTheRequesterSends)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    // A sender of one blank counts as none. The address of the request then takes its place, both
    // in the envelope (mailFrom) and in the From header.
    configure(server, QStringLiteral("Requests Only"), QStringLiteral(", EmailFrom=' '"));
    ASSERT_TRUE(send(sampleRequest())) << messages.texts().join('\n').toStdString();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].mailFrom, QStringLiteral("ann@example.com"));
    EXPECT_TRUE(mails[0].header(QStringLiteral("From")).contains(QStringLiteral("ann@example.com")));
}

TEST_F(RequestMailTest, StoringANewSubmittedRequestMailsIt)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    // With EmailFrom null, the sender checked at the end has to come from the Email column of the
    // employee inserted below.
    configure(server, QStringLiteral("Units Only"), QStringLiteral(", EmailFrom=null"));
    exec(QStringLiteral("insert into Employees (RecordNumber, Login, RequesterName, Requester, RequesterSite, Email) "
                        "values (1, 'ann', 'Ann Smith', 'Y', 'North', 'ann@example.com')"));
    GlobalRecord.UserFullName = QStringLiteral("Ann Smith");
    AppInfo.Employee = 1;
    dm->sqlUsers->open();
    ASSERT_TRUE(dm->LocateIdentifiedUser());
    // Posting a request reaches the mail through this notifier, so it must be installed before the
    // first post().
    InstallRequestMailNotifier();
    omdata::Query &requests = *dm->sqlRequests;
    requests.open();
    // The loop sets only the unit and the status. The Requester line expected in the mail
    // therefore proves that the requester is filled in from the identified employee.
    for (const char *status : {"Drafts", "Submitted"}) {
        ASSERT_TRUE(requests.append());
        requests.fieldByName(QStringLiteral("UnitName")).setValue(QStringLiteral("Boiler 1"));
        requests.fieldByName(QStringLiteral("UnitNumber")).setValue(7);
        requests.fieldByName(QStringLiteral("Status")).setValue(QLatin1String(status));
        ASSERT_TRUE(requests.post());
    }
    // The notifier outlives the data module's queries unless it is taken out. Doing so before the
    // checks matters, as a failed ASSERT_EQ returns at once and would leave it to the next test.
    setRequestNotifier(nullptr);
    // Takes the mail of the submitted request; the second call then has to come back empty, since
    // two requests were posted but one is a draft.
    const QList<ReceivedMail> mails = server.takeMessages(1);
    EXPECT_TRUE(server.takeMessages(1, 200).isEmpty()) << "a draft sends nothing";
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList({"unit1@example.com", "unit2@example.com"}));
    EXPECT_EQ(mails[0].mailFrom, QStringLiteral("ann@example.com"));
    EXPECT_TRUE(mails[0].html.contains(QStringLiteral("Request Status: Submitted<br>Requester: Ann Smith<br>")));
}

struct MailModeRow {
    const char *name;
    const char *emailRequests;  // the Defaults row's setting
    bool requestsList;
    bool unitList;
};

class RequestMailMode : public ::testing::TestWithParam<MailModeRow> {};

TEST_P(RequestMailMode, TheSettingSwitchesTheRecipientListsOnOrOff)
{
    const MailModeRow &row = GetParam();
    const RequestMailRecipients r = RequestMailRecipientsOf(QString::fromUtf8(row.emailRequests));
    EXPECT_EQ(r.requestsList, row.requestsList);
    EXPECT_EQ(r.unitList, row.unitList);
    // One list is enough for switchedOn() to be true.
    EXPECT_EQ(r.switchedOn(), row.requestsList || row.unitList);
}

// The setting must match exactly: "both" in small letters and " Both" with a leading blank switch
// nothing on, the same as None. The value is neither trimmed nor brought to one case.
INSTANTIATE_TEST_SUITE_P(
    Settings, RequestMailMode,
    ::testing::Values(MailModeRow{"requests only", "Requests Only", true, false},
                      MailModeRow{"units only", "Units Only", false, true}, MailModeRow{"both", "Both", true, true},
                      MailModeRow{"none", "None", false, false}, MailModeRow{"empty", "", false, false},
                      MailModeRow{"another case", "both", false, false}, MailModeRow{"padded", " Both", false, false}),
    RowName());

}  // namespace
}  // namespace omtest
