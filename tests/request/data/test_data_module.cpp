// The request data module: new-request defaults, the save checks in their
// order, the edit and delete guards, the notification after a stored
// request, permissions and the error log.
#include "tests/support/omLogCapture.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/request/omRequestFixture.h"

#include "request/data/RequestEditTag.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include <QTimeZone>

using omui::Button;

namespace omtest {
namespace {

using Fill = std::function<void(RequestMainTest &)>;

// One run through the save checks. With stored false the post must be refused, no row written and
// the request left in insert state. A null check means that the values of the row are not looked
// at.
struct ChainCase {
    const char *name;
    Fill arrange;           // settings, rules and window flags before the insert
    Fill fill;              // values of the new request
    QList<Button> answers;  // answers to the boxes, in order
    bool stored;
    QString message;                             // the only box shown; empty: none
    std::function<void(omdata::Query &)> check;  // the stored (or kept) row
};

}  // namespace

class BeforePostChain : public RequestMainTest {
public:
    // The smallest set of values that passes the checks under default settings. Service and notes
    // together also make a draft count as complete, and the markup in the notes shows whether the
    // plain text is derived from them.
    void fillValid()
    {
        set("UnitName", QStringLiteral("Boiler 1"));
        set("Service", QStringLiteral("Repair"));
        set("ServiceNotes", QStringLiteral("<p>Leaks <b>badly</b></p>"));
    }
};

namespace {

std::vector<ChainCase> chainCases()
{
    const auto none = [](RequestMainTest &) {};
    // The cast holds because these cases are run only by BeforePostChainRow, which derives from
    // BeforePostChain.
    const auto valid = [](RequestMainTest &t) { static_cast<BeforePostChain &>(t).fillValid(); };
    // The extra values are set after the valid ones, so a case can overwrite one of them.
    // Everything is captured by value, since the returned function outlives this one.
    const auto withValid = [valid](Fill more) {
        return [valid, more](RequestMainTest &t) {
            valid(t);
            more(t);
        };
    };
    // The size counts two bytes for each character: 501 characters make 1,002 and are refused, 500
    // make exactly 1,000 and pass.
    const QString tooBig =
        QStringLiteral("Notes field content exceeds the size limits setup under Administration / Defaults.\r\n"
                       "Size:   1,002\r\nLimit: 1,000");
    const QString draftQuestion =
        QStringLiteral("This request appears to be complete.\r\nAre you ready to Submit the request?");

    // Without settings or flags a new request needs little more than a unit name, and a name of
    // blanks counts as missing. An empty desired date becomes the start of today, but a date in
    // the past is accepted unchanged.
    return {
        {"unit name missing",
         none,
         [](RequestMainTest &t) { t.set("Service", QStringLiteral("Repair")); },
         {},
         false,
         QStringLiteral("Eqp Name is a Required field."),
         nullptr},
        {"unit name of blanks",
         none,
         [](RequestMainTest &t) { t.set("UnitName", QStringLiteral("   ")); },
         {},
         false,
         QStringLiteral("Eqp Name is a Required field."),
         nullptr},
        {"desired date empty becomes today",
         none,
         valid,
         {},
         true,
         {},
         [](omdata::Query &q) { EXPECT_EQ(q.fieldByName("DateDesired").asDateTime(), omsys::today().startOfDay()); }},
        {"desired date in the past kept",
         none,
         withValid([](RequestMainTest &t) { t.set("DateDesired", QDateTime(QDate(2020, 1, 2), QTime(0, 0))); }),
         {},
         true,
         {},
         [](omdata::Query &q) { EXPECT_EQ(q.fieldByName("DateDesired").asDateTime().date(), QDate(2020, 1, 2)); }},
        {"sub-requester required and empty",
         [](RequestMainTest &t) { t.exec("update Defaults set RequireSubRequester=1"); },
         valid,
         {},
         false,
         QStringLiteral("You must enter a valid Sub Requester."),
         nullptr},
        {"sub-requester required and given",
         [](RequestMainTest &t) { t.exec("update Defaults set RequireSubRequester=1"); },
         withValid([](RequestMainTest &t) { t.set("SubRequester", QStringLiteral("Carl")); }),
         {},
         true,
         {},
         nullptr},
        {"unit required: name differs in case",
         [](RequestMainTest &t) {
             // The flag makes the unit list binding. The query set here has no site parameter, so
             // it lists the units of all sites. Names are compared with case: "BOILER 1" is
             // refused, "Boiler 1" in the next case passes.
             t.window.unitRequired = true;
             t.dm->sqlUnits->setSql("select RecordNumber, Name, CostCenter from Units order by Name");
             t.dm->sqlUnits->open();
         },
         withValid([](RequestMainTest &t) { t.set("UnitName", QStringLiteral("BOILER 1")); }),
         {},
         false,
         QStringLiteral("You must select a valid unit (equipment) for service."),
         nullptr},
        {"unit required: exact name",
         [](RequestMainTest &t) {
             t.window.unitRequired = true;
             t.dm->sqlUnits->setSql("select RecordNumber, Name, CostCenter from Units order by Name");
             t.dm->sqlUnits->open();
         },
         valid,
         {},
         true,
         {},
         nullptr},
        {"service required: unknown service",
         [](RequestMainTest &t) {
             // With this flag the service must be found in the opened list, which holds Repair but
             // not Paint.
             t.window.serviceRequired = true;
             t.dm->sqlServices->open();
         },
         withValid([](RequestMainTest &t) { t.set("Service", QStringLiteral("Paint")); }),
         {},
         false,
         QStringLiteral("You must select a valid service."),
         nullptr},
        {"required-field rows: nulls listed sorted",
         [](RequestMainTest &t) {
             // Three fields are required, but UnitName has a value, so the message names the other
             // two. They appear in alphabetical order, not in the order of the rows, and in one
             // box.
             t.exec("insert into RequiredFields (TableName, FieldName) values ('Requests', 'Reference'), "
                    "('Requests', 'CostCenter'), ('Requests', 'UnitName')");
         },
         [](RequestMainTest &t) { t.set("UnitName", QStringLiteral("Boiler 1")); },
         {},
         false,
         QStringLiteral("The following fields require a value be entered.\r\nCostCenter\r\nReference"),
         nullptr},
        {"required-field rows: an empty text is a value",
         [](RequestMainTest &t) {
             // QString("") is empty but not null, and this rule refuses only nulls.
             t.exec("insert into RequiredFields (TableName, FieldName) values ('Requests', 'Reference')");
         },
         withValid([](RequestMainTest &t) { t.set("Reference", QString("")); }),
         {},
         true,
         {},
         nullptr},
        {"notes size equal to the limit",
         [](RequestMainTest &t) { t.exec("update Defaults set NotesSizeLimit=1000"); },
         withValid([](RequestMainTest &t) { t.set("ServiceNotes", QString(500, QLatin1Char('x'))); }),
         {},
         true,
         {},
         nullptr},
        {"notes size one character over the limit",
         [](RequestMainTest &t) { t.exec("update Defaults set NotesSizeLimit=1000"); },
         withValid([](RequestMainTest &t) { t.set("ServiceNotes", QString(501, QLatin1Char('x'))); }),
         {},
         false,
         tooBig,
         nullptr},
        {"notes size limit 0 takes any size",
         none,
         withValid([](RequestMainTest &t) { t.set("ServiceNotes", QString(200000, QLatin1Char('x'))); }),
         {},
         true,
         {},
         nullptr},
        // The text a save stores is the note's whole text, however long,
        // and a note of plain text keeps its lines.
        {"notes past the bounds of the screen store their whole text",
         none,
         withValid([](RequestMainTest &t) {
             t.set("ServiceNotes", "<ol>" + QStringLiteral("<li>Huge list item</li>").repeated(40000) + "</ol>");
         }),
         {},
         true,
         {},
         [](omdata::Query &q) {
             // 40,000 list items give 39,999 line breaks, as none follows the last item. The
             // numbers are part of the stored text.
             const QString text = q.fieldByName("NotesText").asString();
             EXPECT_EQ(text.count(u'\n'), 39999);
             EXPECT_TRUE(text.startsWith("1. Huge list item\n2. Huge list item\n"));
             EXPECT_TRUE(text.endsWith("\n40000. Huge list item"));
         }},
        {"notes of plain text store it as written",
         none,
         withValid([](RequestMainTest &t) { t.set("ServiceNotes", QStringLiteral("Leaks at < 20 psi\r\n  twice")); }),
         {},
         true,
         {},
         [](omdata::Query &q) { EXPECT_EQ(q.fieldByName("NotesText").asString(), "Leaks at < 20 psi\r\n  twice"); }},
        {"complete draft, Yes submits",
         none,
         withValid([](RequestMainTest &t) { t.set("Status", QStringLiteral("Drafts")); }),
         {Button::Yes},
         true,
         draftQuestion,
         [](omdata::Query &q) { EXPECT_EQ(q.fieldByName("Status").asString(), "Submitted"); }},
        {"complete draft, No keeps the draft",
         none,
         withValid([](RequestMainTest &t) { t.set("Status", QStringLiteral("Drafts")); }),
         {Button::No},
         true,
         draftQuestion,
         [](omdata::Query &q) { EXPECT_EQ(q.fieldByName("Status").asString(), "Drafts"); }},
        {"draft without notes or service is not asked about",
         none,
         [](RequestMainTest &t) {
             // Service and notes are left out, so the draft is not complete and the save passes
             // without a box.
             t.set("UnitName", QStringLiteral("Boiler 1"));
             t.set("Status", QStringLiteral("Drafts"));
         },
         {},
         true,
         {},
         nullptr},
        {"plain notes, stamps and markers",
         none,
         withValid([](RequestMainTest &t) { t.set("ReviewerChanged", 1); }),
         {},
         true,
         {},
         [](omdata::Query &q) {
             EXPECT_EQ(q.fieldByName("NotesText").asString(), "Leaks badly");
             // The marker was set to 1 before the save, so 0 shows that the save itself clears it,
             // while the requester's own marker is raised.
             EXPECT_EQ(q.fieldByName("ReviewerChanged").asInteger(), 0);
             EXPECT_EQ(q.fieldByName("RequesterChanged").asInteger(), 1);
             EXPECT_EQ(q.fieldByName("InsertUserID").asLargeInt(), 1);
             EXPECT_EQ(q.fieldByName("UpdateUserID").asLargeInt(), 1);
             // Both stamps of a new row hold the same time.
             EXPECT_EQ(q.fieldByName("InsertUTCTimeStamp").value(), q.fieldByName("UpdateUTCTimeStamp").value());
             const QDateTime stamp = q.fieldByName("UpdateUTCTimeStamp").asDateTime();
             // The value read from the database carries no time zone, so date and time are taken
             // as UTC before the comparison. Equality to the millisecond works because the tests
             // run on a fixed clock.
             EXPECT_EQ(QDateTime(stamp.date(), stamp.time(), Qt::UTC), omsys::nowUtc());
         }},
    };
}

class BeforePostChainRow : public BeforePostChain, public ::testing::WithParamInterface<ChainCase> {};

// The order matters: Ann is identified first, then the settings and lists are arranged, and only
// then does the insert start, so that its defaults and the later checks see them.
TEST_P(BeforePostChainRow, StoresOrRefuses)
{
    const ChainCase &c = GetParam();
    identifyAnn();
    c.arrange(*this);
    // Boxes from the preparation are dropped, because the list of texts is compared as a whole
    // below.
    messages.shown.clear();
    messages.answers = c.answers;
    appendRequest([&](omdata::Query &) { c.fill(*this); });
    const bool posted = dm->sqlRequests->post();
    EXPECT_EQ(posted, c.stored);
    EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(scalar("select count(*) from Requests").toInt(), c.stored ? 1 : 0);
    // After a refusal the request stays open for input, so the user can correct it and save again.
    EXPECT_EQ(dm->sqlRequests->state(), c.stored ? omdata::DataSetState::Browse : omdata::DataSetState::Insert);
    if (c.check) {
        if (c.stored) {  // read back what was written
            // Reopening discards the values held in memory, so the check sees what the table
            // holds. The table has a single row, which is then the current one.
            dm->sqlRequests->close();
            dm->sqlRequests->open();
        }
        c.check(*dm->sqlRequests);
    }
}

// GoogleTest allows only letters, digits and underscores in test names, so RowName has to turn a
// text such as "unit required: exact name" into that form, and the names must remain distinct
// afterwards.
INSTANTIATE_TEST_SUITE_P(BeforePostChain, BeforePostChainRow, ::testing::ValuesIn(chainCases()), RowName());

}  // namespace

// Only a capital Y survives. A small y, another letter, an empty text and a null all become N, so
// no other value reaches the table.
TEST_F(BeforePostChain, CheckedBecomesNUnlessY)
{
    identifyAnn();
    const QList<QPair<QVariant, QString>> cases = {{QStringLiteral("y"), "N"}, {QStringLiteral("N"), "N"},
                                                   {QStringLiteral("X"), "N"}, {QString(""), "N"},
                                                   {QVariant(), "N"},          {QStringLiteral("Y"), "Y"}};
    for (const auto &c : cases) {
        const QVariant given = c.first;  // a lambda below uses it: no structured binding
        SCOPED_TRACE(given.toString().toStdString());
        appendRequest([&](omdata::Query &) {
            fillValid();
            set("Checked", given);
        });
        ASSERT_TRUE(dm->sqlRequests->post());
        // The rows of earlier passes stay in the table; the descending order puts the one just
        // stored first.
        EXPECT_EQ(scalar("select Checked from Requests order by RecordNumber desc").toString(), c.second);
    }
}

TEST_F(BeforePostChain, AFailedRuleKeepsTheValuesForASecondTry)
{
    identifyAnn();
    exec("update Defaults set RequireSubRequester=1");
    appendRequest([&](omdata::Query &) { fillValid(); });
    ASSERT_FALSE(dm->sqlRequests->post());
    EXPECT_EQ(text("UnitName"), "Boiler 1");
    set("SubRequester", QStringLiteral("Carl"));
    // Saved without a new insert: the same row goes through all checks once more, now with the
    // missing value.
    EXPECT_TRUE(dm->sqlRequests->post());
    EXPECT_EQ(scalar("select SubRequester from Requests").toString(), "Carl");
}

// A rule that cannot be evaluated differs from one that is not met: post throws instead of
// returning false, and nothing is written.
TEST_F(BeforePostChain, RuleNamingAMissingColumnAbandonsThePostWithTheError)
{
    identifyAnn();
    exec("insert into RequiredFields (TableName, FieldName) values ('Requests', 'NoSuchColumn')");
    appendRequest([&](omdata::Query &) { fillValid(); });
    EXPECT_THROW(dm->sqlRequests->post(), omdata::DatabaseError);
    EXPECT_EQ(scalar("select count(*) from Requests").toInt(), 0);
}

TEST_F(BeforePostChain, AnEditChangesOnlyTheUpdateStamps)
{
    identifyAnn();
    appendRequest([&](omdata::Query &) { fillValid(); });
    ASSERT_TRUE(dm->sqlRequests->post());
    // Kept to show that a later edit leaves the time of the insert alone.
    const QVariant inserted = dm->sqlRequests->fieldByName("InsertUTCTimeStamp").value();
    // Writes 7 past the data module, a number that is not Ann's. After the edit the insert user
    // must still be 7, while the update user is back to 1.
    exec("update Requests set InsertUserID=7, UpdateUserID=7");
    // The dataset still holds the old values; reopening makes it read the changed row before the
    // edit.
    dm->sqlRequests->close();
    dm->sqlRequests->open();
    ASSERT_TRUE(dm->sqlRequests->edit());
    set("Reference", QStringLiteral("R-1"));
    ASSERT_TRUE(dm->sqlRequests->post());
    EXPECT_EQ(scalar("select InsertUserID from Requests").toInt(), 7);
    EXPECT_EQ(scalar("select UpdateUserID from Requests").toInt(), 1);
    EXPECT_EQ(scalar("select RequesterChanged from Requests").toInt(), 1);
    EXPECT_EQ(dm->sqlRequests->fieldByName("InsertUTCTimeStamp").value(), inserted);
}

// ---- new-request defaults --------------------------------------------------

TEST_F(RequestMainTest, NewRequestDefaults)
{
    identifyAnn();
    // Only a code of this type makes Normal available as a default. It has to be in the table
    // before ProcessCodes runs, since the answer of DefaultReqPriorityToNormal depends on it.
    exec("insert into Codes (CodeType, Code) values ('Priority - Requests', 'Normal')");
    exec("update Defaults set RequestNotes='  <p>Describe the fault</p> '");
    dm->ProcessCodes();
    ASSERT_TRUE(dm->DefaultReqPriorityToNormal());
    // Turned off so that the check below proves that the insert itself switches to the detail
    // page.
    window.onDetail = false;
    appendRequest([](omdata::Query &) {});
    omdata::Query &q = *dm->sqlRequests;
    EXPECT_TRUE(window.onDetail);
    EXPECT_EQ(text("Requester"), "Ann Smith");
    EXPECT_EQ(text("Priority"), "Normal");
    EXPECT_EQ(text("Site"), "North");
    EXPECT_EQ(text("Location"), "Shop");
    EXPECT_EQ(text("Status"), "Submitted");
    EXPECT_EQ(text("Checked"), "N");
    EXPECT_EQ(text("WinLogin"), "ann");
    // The note template from Defaults is taken over as it is, with its leading and trailing
    // blanks.
    EXPECT_EQ(text("ServiceNotes"), "  <p>Describe the fault</p> ");
    EXPECT_EQ(q.fieldByName("RequesterChanged").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("ReviewerChanged").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("UnitNumber").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("DateRequested").asDateTime(), clock.time);
    EXPECT_TRUE(window.changeAllowed);
}

TEST_F(RequestMainTest, ANewRequestBelongsToTheFirstOfTheRequestersSites)
{
    identifyAnn();
    // The requester's sites are separated by ~, with or without one at the end: "North Plant~South
    // Plant~" gives "North Plant". A value without the separator is used whole.
    const std::pair<const char *, const char *> cases[] = {
        {"North", "North"}, {"North Plant~South Plant~", "North Plant"}, {"East~West", "East"}, {"<All>", "<All>"}};
    for (const auto &[sites, site] : cases) {
        window.site = QLatin1String(sites);
        appendRequest([](omdata::Query &) {});
        EXPECT_EQ(text("Site"), site) << sites;
        // Leaves insert state, so that the next pass starts a new request with the next site.
        dm->sqlRequests->cancel();
    }
}

TEST_F(RequestMainTest, PriorityNormalOnlyFromThePriorityCodes)
{
    // The fixture's "Normal" is a reference code.
    dm->ProcessCodes();
    EXPECT_FALSE(dm->DefaultReqPriorityToNormal());
    identifyAnn();
    appendRequest([](omdata::Query &) {});
    // With no matching priority code the field stays empty; the reference code of the same name is
    // not used in its place.
    EXPECT_EQ(text("Priority"), "");
    EXPECT_TRUE(dm->sqlCodes->active());
}

TEST_F(RequestMainTest, ServiceFillsAnEmptyCostCenter)
{
    identifyAnn();
    // The cost center is found in this list, so it is opened before the service is set.
    dm->sqlServices->open();
    appendRequest([&](omdata::Query &) { set("Service", QStringLiteral("Repair")); });
    EXPECT_EQ(text("CostCenter"), "CC7");
    set("CostCenter", QStringLiteral("OWN"));
    set("Service", QStringLiteral("Repair"));
    // Setting the service again does not replace a cost center the user has entered.
    EXPECT_EQ(text("CostCenter"), "OWN");
}

// ---- notification ------------------------------------------------------------

TEST_F(RequestMainTest, UnitIsLookedUpFromTheUnitListAndNeverWritten)
{
    identifyAnn();
    exec("insert into Units (Name, Unit, Site, Status, RequestAvailable) values ('Press 9', 'P9', 'South', 'A', 'Y')");
    const qint64 boiler = scalar("select RecordNumber from Units where Name='Boiler 1'").toLongLong();
    const qint64 press = scalar("select RecordNumber from Units where Name='Press 9'").toLongLong();
    // The parameter is set before the list is opened, so it holds the units of North and leaves
    // out Press 9 of South.
    dm->sqlUnits->paramByName(QStringLiteral("pSite")).setAsString(QStringLiteral("North"));
    dm->sqlUnits->open();
    appendRequest([&](omdata::Query &) {
        set("UnitName", QStringLiteral("Boiler 1"));
        set("UnitNumber", boiler);
    });
    omdata::Query &q = *dm->sqlRequests;
    // The unit is found in the list through UnitNumber. As the field is read-only, no one can
    // enter a value that disagrees with the number.
    EXPECT_EQ(text("Unit"), "B1");
    EXPECT_TRUE(q.fieldByName("Unit").readOnly());
    ASSERT_TRUE(q.post());
    q.close();
    q.open();
    // After reopening, the value is looked up again from the stored number.
    EXPECT_EQ(text("Unit"), "B1");

    // A unit of another site is not in the list, and neither is no unit.
    for (const qint64 unit : {press, qint64(0)}) {
        ASSERT_TRUE(q.edit());
        set("UnitNumber", unit);
        // A number that is not in the list clears the field, so Boiler 1's value does not linger
        // beside another number.
        EXPECT_TRUE(q.fieldByName("Unit").isNull()) << unit;
        q.cancel();
    }
}

TEST_F(BeforePostChain, ANewSubmittedRequestNotifiesOnceAfterItIsStored)
{
    identifyAnn();
    dm->sqlServices->open();
    appendRequest([&](omdata::Query &) {
        fillValid();
        set("SubRequester", QStringLiteral("Carl"));
        set("Reference", QStringLiteral("R-9"));
    });
    ASSERT_TRUE(dm->sqlRequests->post());
    // Stops here when nothing was sent, since the next line reads the first entry.
    ASSERT_EQ(notifier.sent.size(), 1);
    const RequestNotification &n = notifier.sent.first();
    EXPECT_EQ(n.email, "ann@example.com");
    EXPECT_EQ(n.status, "Submitted");
    EXPECT_EQ(n.requester, "Ann Smith");
    EXPECT_EQ(n.winLogin, "ann");
    EXPECT_EQ(n.subRequester, "Carl");
    EXPECT_EQ(n.unitName, "Boiler 1");
    EXPECT_EQ(n.reference, "R-9");
    // Not entered above: the cost center was filled in from the service, so the mail carries
    // derived values too.
    EXPECT_EQ(n.costCenter, "CC7");
    EXPECT_EQ(n.service, "Repair");
    EXPECT_EQ(n.notesText, "Leaks badly");
    EXPECT_EQ(n.site, "North");
    // The label is switched on before sending and off afterwards, once each.
    EXPECT_EQ(window.sendingLabel, (QList<bool>{true, false}));

    ASSERT_TRUE(dm->sqlRequests->edit());
    set("Reference", QStringLiteral("R-10"));
    ASSERT_TRUE(dm->sqlRequests->post());
    // Saving a change to a request that is already submitted sends nothing more.
    EXPECT_EQ(notifier.sent.size(), 1);
}

TEST_F(BeforePostChain, NoNotificationForADraftOrAnUnwrittenRow)
{
    identifyAnn();
    // The draft is complete, so the save asks whether to submit it; No keeps it a draft.
    messages.answers = {Button::No};
    appendRequest([&](omdata::Query &) {
        fillValid();
        set("Status", QStringLiteral("Drafts"));
    });
    ASSERT_TRUE(dm->sqlRequests->post());
    EXPECT_TRUE(notifier.sent.isEmpty());

    // The trigger refuses the row in the database, after the checks of the data module have
    // passed. A mail sent before the write would therefore be caught here.
    exec("create trigger RefuseRequests before insert on Requests when new.UnitName='Refused' "
         "begin select raise(abort, 'request refused by the server'); end");
    appendRequest([&](omdata::Query &) {
        fillValid();
        set("UnitName", QStringLiteral("Refused"));
    });
    EXPECT_THROW(dm->sqlRequests->post(), omdata::DatabaseError);
    EXPECT_TRUE(notifier.sent.isEmpty());
}

TEST_F(BeforePostChain, AFailedMailNeverBlocksTheSave)
{
    identifyAnn();
    notifier.fail = true;
    appendRequest([&](omdata::Query &) { fillValid(); });
    // Collects log lines in a shared list, which is emptied before the save so that earlier
    // entries do not count.
    LogCapture capture;
    LogCapture::lines.clear();
    EXPECT_TRUE(dm->sqlRequests->post());
    // The attempt is recorded even though it fails, which tells a failed mail from one that was
    // never tried.
    EXPECT_EQ(notifier.sent.size(), 1);
    EXPECT_EQ(scalar("select count(*) from Requests").toInt(), 1);
    // The user gets no box; the failure appears only in the log.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(LogCapture::lines.contains(
        "om.request.data: Sending the mail of the stored request failed and was ignored: mail server unreachable"))
        << LogCapture::lines.join('\n').toStdString();
}

// ---- edit and delete guards -------------------------------------------------------

class RequestGuards : public RequestMainTest {
public:
    // The rows differ in owner and status, the two things the guards look at. Boxes and page
    // counters are reset last, because identifying Ann and opening the list may already have
    // touched them.
    void SetUp() override
    {
        RequestMainTest::SetUp();
        exec("insert into Requests (Requester, DateRequested, UnitName, Status) values "
             "('Ann Smith', '2026-01-05 10:00:00.000', 'Boiler 1', 'Submitted'), "
             "('Ann Smith', '2026-01-06 10:00:00.000', 'Boiler 1', 'Drafts'), "
             "('Bob Jones', '2026-01-07 10:00:00.000', 'Pump', 'Drafts')");
        identifyAnn();
        dm->sqlRequests->open();
        messages.shown.clear();
        window.onDetail = false;
        window.detailShown = 0;
    }
    // The first argument is matched against Requester, in spite of its name. A failed ASSERT
    // leaves only this helper, and the calling test goes on. The counter is reset after the move,
    // so a test counts only what its own action shows.
    void go(const char *unitOrRequester, const char *status)
    {
        ASSERT_TRUE(dm->sqlRequests->locate("Requester;Status", {QString(unitOrRequester), QString(status)}));
        window.detailShown = 0;
    }
};

TEST_F(RequestGuards, EditingAnotherRequestersRequestIsRefusedBeforeTheDetailPage)
{
    go("Bob Jones", "Drafts");
    EXPECT_FALSE(dm->sqlRequests->edit());
    EXPECT_EQ(messages.texts(), QStringList{"Editing other user requests is not allowed."});
    EXPECT_EQ(dm->sqlRequests->state(), omdata::DataSetState::Browse);
    // The refusal comes before the page is shown, so the user does not land on the detail page of
    // a request that cannot be edited.
    EXPECT_EQ(window.detailShown, 0);
}

TEST_F(RequestGuards, OwnEditShowsTheDetailPageUnlessMarkedProgrammatic)
{
    go("Ann Smith", "Submitted");
    ASSERT_TRUE(dm->sqlRequests->edit());
    EXPECT_EQ(window.detailShown, 1);
    // An edit that marked the row as modified would ask for a save though the user had typed
    // nothing.
    EXPECT_FALSE(dm->sqlRequests->modified()) << "starting an edit changes nothing";
    dm->sqlRequests->cancel();

    // The tag tells the edit guard that the program, not the user, starts the edit. It must be set
    // before edit is called.
    for (const int action : {RequestEditTag::StatusAction, RequestEditTag::MarkRead}) {
        window.detailShown = 0;
        dm->sqlRequests->setTag(action);
        ASSERT_TRUE(dm->sqlRequests->edit());
        EXPECT_EQ(window.detailShown, 0);
        dm->sqlRequests->cancel();
    }
    dm->sqlRequests->close();
    dm->sqlRequests->open();
    // Reopening clears the tag; a leftover value would keep the next edit by the user from showing
    // the page.
    EXPECT_EQ(dm->sqlRequests->tag(), 0);
}

TEST_F(RequestGuards, Delete)
{
    go("Ann Smith", "Submitted");
    // A submitted request is refused outright, without the question whether to delete it.
    EXPECT_FALSE(dm->sqlRequests->deleteRecord());
    EXPECT_EQ(messages.texts(), QStringList{"A request cannot be deleted once it has been submitted.  "
                                            "Change the status to canceled if you wish to cancel the request."});

    go("Ann Smith", "Drafts");
    messages.shown.clear();
    messages.answers = {Button::Cancel};
    EXPECT_FALSE(dm->sqlRequests->deleteRecord());
    EXPECT_EQ(messages.texts(), QStringList{"Delete this record?"});
    // The detail page is brought up along with the question, even though the answer is Cancel.
    EXPECT_EQ(window.detailShown, 1);

    // On a group row there is no single record to delete, so the call is refused silently, before
    // any question.
    window.groupRow = true;
    messages.shown.clear();
    EXPECT_FALSE(dm->sqlRequests->deleteRecord());
    EXPECT_TRUE(messages.shown.isEmpty());

    window.groupRow = false;
    messages.answers = {Button::Ok};
    // The same draft goes once the group row flag is off and the answer is Ok.
    EXPECT_TRUE(dm->sqlRequests->deleteRecord());
    EXPECT_EQ(scalar("select count(*) from Requests where Status='Drafts' and Requester='Ann Smith'").toInt(), 0);
}

TEST_F(RequestGuards, ScrollOnTheDetailPageFollowsTheStatus)
{
    window.onDetail = true;
    const QList<QPair<QString, bool>> cases = {{"Reviewed", false}, {"Assigned", false}, {"Completed", false},
                                               {"Drafts", true},    {"Submitted", true}, {"Canceled", true}};
    exec("delete from Requests");
    for (const auto &[status, allowed] : cases)
        exec(QStringLiteral(
                 "insert into Requests (Requester, UnitName, Status, WorkOrder) values ('Ann Smith', 'U', '%1', %2)")
                 .arg(status)
                 .arg(allowed ? 0 : 12));
    // Turned on so that the field's read-only state below depends on the status alone.
    AppInfo.MgmtOfChangeReqEnabled = QStringLiteral("Y");
    // The rows were replaced by direct statements, so the dataset has to read them again before it
    // can move among them.
    dm->sqlRequests->close();
    dm->sqlRequests->open();
    for (const auto &[status, allowed] : cases) {
        SCOPED_TRACE(status.toStdString());
        // Moving to the row is what sets the window flag and the field's read-only state; neither
        // is set by the test.
        ASSERT_TRUE(dm->sqlRequests->locate("Status", status));
        EXPECT_EQ(window.changeAllowed, allowed);
        EXPECT_EQ(dm->sqlRequests->fieldByName("MgmtOfChange").readOnly(), !allowed);
    }
}

// ---- permissions, error log, user definitions --------------------------------------------

TEST_F(RequestMainTest, PermissionsComeFromTheIdentifiedRequesterOnly)
{
    identifyAnn();  // Bob, also on this computer, is a full administrator
    EXPECT_EQ(dm->GetPermissionSetting("Administration", "Codes"), "W");
    EXPECT_EQ(dm->GetPermissionSetting("Reports", "Requests"), "R");
    // Names are compared with case, and a name that is not found gives N, the same as no
    // permission.
    EXPECT_EQ(dm->GetPermissionSetting("reports", "requests"), "N");
    EXPECT_EQ(dm->GetPermissionSetting("Reports", "Nothing"), "N");
    // The users list is left standing on the identified requester, not on Bob, who shares the
    // computer.
    EXPECT_EQ(dm->sqlUsers->fieldByName("RequesterName").asString(), "Ann Smith");

    // Changes the identity without a new identification. The next call already answers for Bob, so
    // permissions are looked up anew at each call and not remembered from Ann.
    GlobalRecord.UserFullName = QStringLiteral("Bob Jones");
    AppInfo.Employee = 2;
    EXPECT_EQ(dm->GetPermissionSetting("Reports", "Requests"), "F");
}

TEST_F(RequestMainTest, WriteErrorAppendsALogRowAndNeverFails)
{
    dm->WriteError("System", "Division by zero");
    EXPECT_EQ(scalar("select ErrorUser || '|' || ErrorText || '|' || Application || '|' || ErrorTime from ErrorLog")
                  .toString(),
              "System|Division by zero|OrvaneRequest|2027-03-09 09:30:00.000");
    // With the connection closed the insert must fail. An exception leaving WriteError would hide
    // the error it was called to record, so the failure goes to the program log as a single line.
    dm->ADO1->close();
    LogCapture capture;
    LogCapture::lines.clear();
    EXPECT_NO_THROW(dm->WriteError("System", "again"));
    ASSERT_EQ(LogCapture::lines.size(), 1);
    EXPECT_TRUE(LogCapture::lines[0].startsWith("om.request.data: Writing to the error log failed and was ignored: "))
        << LogCapture::lines[0].toStdString();
}

TEST_F(RequestMainTest, UserDefinitionsOfOneEmployee)
{
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values "
         "('OrvaneRequest', 'frmOpen', 'Form', 1, 'a'), ('OrvaneRequest', 'frmOpen', 'View1', 2, 'b')");
    dm->GetUserDefinitions(1);
    // Both definitions belong to the same application and form, so only the employee number can
    // keep the second one out.
    ASSERT_EQ(dm->sqlUserDefs->recordCount(), 1);
    EXPECT_EQ(dm->sqlUserDefs->fieldByName("Definition").asString(), "a");
}

}  // namespace omtest
