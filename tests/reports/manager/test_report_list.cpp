// The report list, its row events, groups, favourites, access and deleting.
#include "tests/reports/manager/ReportsFixture.h"

#include "common/omGlobals.h"

#include <QComboBox>
#include <QListWidget>

using namespace omtest;

namespace {

// Walks the query from its first row, so the names come in the list's own order. The query is left
// at its end, and a caller that needs a current row has to move it again.
QStringList listNames(omdata::Query &q)
{
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName(QStringLiteral("ReportName")).asString();
    return names;
}

// Reads the items from top to bottom, so comparing the result checks their order as well as their
// texts.
QStringList itemTexts(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

}  // namespace

TEST_F(ReportsTest, EmptyTableImportsTheShippedBundleOnce)
{
    // The bundle must lie in the folder before the builder is created, since that is when an empty
    // table is filled. Each "ReportName" line begins a report, and the lines up to the next one
    // belong to it, which makes two reports here.
    writeBytes(tempFile(QStringLiteral("OrvaneMaintenance.xrtm")),
               "ReportName = Alpha\r\nReportGroup = Requests\r\nobject A\r\nReportName = Beta\r\nReportGroup = "
               "WO\r\nobject B\r\n");
    createBuilder();
    EXPECT_EQ(
        messages.texts(),
        (QStringList{QStringLiteral("This appears to be a new installation.\r\nAll Reports will now be imported."),
                     QStringLiteral("Import of Reports complete.\r\nReports Imported: 2")}));
    EXPECT_TRUE(rb->sqlReports->isEmpty());  // shown at the next search
    ASSERT_TRUE(rb->RunSearch());
    EXPECT_EQ(listNames(*rb->sqlReports), (QStringList{"Alpha", "Beta"}));
    // Still the two messages of the first import: the search neither imports nor announces
    // anything again.
    EXPECT_EQ(messages.shown.size(), 2);
}

// The shipped reports are stored all together or not at all: a report that
// cannot be stored after the first leaves the table empty and says so, and
// the next start imports them all.
TEST_F(ReportsTest, ABundleStoppedPartWayKeepsNothingAndTheNextStartImportsIt)
{
    writeBytes(tempFile(QStringLiteral("OrvaneMaintenance.xrtm")),
               "ReportName = Alpha\r\nReportGroup = Requests\r\nobject A\r\nReportName = Beta\r\nReportGroup = "
               "WO\r\nobject B\r\n");
    // The trigger refuses the second report after Alpha has been inserted. In SQLite an abort
    // undoes only the failing statement, so Alpha disappears only if the import itself takes it
    // back.
    exec("create trigger RefuseBeta before insert on Reports when new.ReportName = 'Beta' "
         "begin select raise(abort, 'refused'); end");
    createBuilder();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("refused"))) << messages.shown[1].text.toStdString();
    EXPECT_TRUE(messages.shown[1].text.endsWith(
        QStringLiteral("No report was imported; all of them will be imported at the next start.")));
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 0);

    // Destroying the builder and creating another stands for a restart. The table is still empty,
    // so the whole bundle is imported, Alpha included, with no duplicate left from the first
    // attempt.
    rb.reset();
    exec("drop trigger RefuseBeta");
    messages.shown.clear();
    createBuilder();
    // value(1) gives an empty text when there is no second message, so a missing one fails the
    // comparison instead of ending the program.
    EXPECT_EQ(messages.texts().value(1), QStringLiteral("Import of Reports complete.\r\nReports Imported: 2"));
    EXPECT_EQ(scalar("select group_concat(ReportName || '/' || ReportGroup) from Reports").toString(),
              QStringLiteral("Alpha/Requests,Beta/WO"));
}

TEST_F(ReportsTest, TheBundleIsImportedInTheSecondConstructionStepNotInTheConstructor)
{
    writeBytes(tempFile(QStringLiteral("OrvaneMaintenance.xrtm")),
               "ReportName = Alpha\r\nReportGroup = A\r\nobject A\r\n");
    // Built directly instead of through createBuilder(), so that the state between the constructor
    // and FormCreate() can be checked: no message, no open list and no stored report.
    rb = std::make_unique<TestRBuilder>(nullptr, *dm->ADO1, *dm->sqlUsers, dir.path());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(rb->sqlReports->active());
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 0);
    // The second step opens the list and runs the import, which shows its two messages.
    rb->FormCreate();
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(rb->sqlReports->active());
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 1);
}

TEST_F(ReportsTest, EmptyTableWithoutBundleSaysWhichFileIsMissing)
{
    createBuilder();
    ASSERT_EQ(messages.shown.size(), 2);
    // The message ends with the full path that was tried, so the user can see where the bundle
    // belongs.
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Unable to locate the file containing Reports.\r\n") +
                                          tempFile(QStringLiteral("OrvaneMaintenance.xrtm")));
}

TEST_F(ReportsTest, ListShowsPositiveRowsInNameAndGroupOrder)
{
    addReport("Zulu", "A", "z");
    // The negative number keeps this report out of the list, while the three added without a
    // number are shown.
    addReport("Hidden", "A", "h", -3);
    addReport("Mike", "B", "m2");
    addReport("Mike", "A", "m1");
    createBuilder();
    EXPECT_TRUE(messages.shown.isEmpty());
    QStringList rows;
    for (rb->sqlReports->first(); !rb->sqlReports->eof(); rb->sqlReports->next())
        rows << rb->sqlReports->fieldByName("ReportName").asString() + "/" +
                    rb->sqlReports->fieldByName("ReportGroup").asString();
    // The rows were added in another order: the list sorts by name first and by group within a
    // name, so Mike/A precedes Mike/B although it was added later.
    EXPECT_EQ(rows, (QStringList{"Mike/A", "Mike/B", "Zulu/A"}));
    EXPECT_EQ(rb->sqlReports->fieldByName("ReportName").displayLabel(), "Report Name");
    EXPECT_FALSE(rb->sqlReports->fieldByName("RecordNumber").visible());
    EXPECT_EQ(rb->editReportGroup->count(), 2);
}

TEST_F(ReportsTest, SearchIsRefusedWhileTheListIsEdited)
{
    addReport("One", "A", "x");
    createBuilder();
    // An open edit blocks the search, which would reopen the list and lose what was typed. The
    // refusal leaves the edit open, so the user can still post or cancel it.
    ASSERT_TRUE(rb->sqlReports->edit());
    EXPECT_FALSE(rb->RunSearch());
    EXPECT_EQ(messages.texts(), QStringList{"Please post or cancel edits first."});
    EXPECT_TRUE(rb->sqlReports->isEditing());
}

TEST_F(ReportsTest, GroupsListsEachNonEmptyGroupOnce)
{
    addReport("a", "Work", "x");
    addReport("b", "", "x");
    addReport("c", "Requests", "x");
    addReport("d", "Work", "x");
    createBuilder();
    QStringList groups;
    for (int i = 0; i < rb->editReportGroup->count(); ++i)
        groups << rb->editReportGroup->itemText(i);
    // Two reports share "Work", which is offered once, and the groups come sorted instead of in
    // the order of their reports.
    EXPECT_EQ(groups, (QStringList{"Requests", "Work"}));
}

TEST_F(ReportsTest, NewRowStartsConvertedWithoutMailAndFocusesTheName)
{
    addReport("One", "A", "x");
    createBuilder();
    // Appending alone fills both flags, before a name is typed, and sends the focus to the name
    // once. For the data view only a lower bound is checked.
    ASSERT_TRUE(rb->sqlReports->append());
    EXPECT_EQ(rb->sqlReports->fieldByName("HasEmails").asString(), "N");
    EXPECT_EQ(rb->sqlReports->fieldByName("Converted").asString(), "Y");
    EXPECT_EQ(rb->nameFocused, 1);
    EXPECT_GE(rb->dataViewShown, 1);
}

TEST_F(ReportsTest, PostWithoutNameStoresNothing)
{
    addReport("One", "A", "x");
    createBuilder();
    ASSERT_TRUE(rb->sqlReports->append());
    rb->sqlReports->fieldByName("ReportGroup").setAsString("B");
    // Without a name the post returns false and also ends the edit: the new row is dropped with
    // the group typed into it, and both the list and the table keep their single report.
    EXPECT_FALSE(rb->sqlReports->post());
    EXPECT_FALSE(rb->sqlReports->isEditing());
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 1);
    EXPECT_EQ(rb->sqlReports->recordCount(), 1);
}

TEST_F(ReportsTest, PostFillsGroupAndMailFlag)
{
    struct Case {
        QString openGroup, emails, group, hasEmails;
    };
    // A new report takes the group that is open at the time, but "<All>" and "All" mean every
    // group and are not stored. Recipients made only of blanks and line breaks count as none,
    // while "x@y" is enough for a "Y".
    const Case cases[] = {
        {"Requests", "ann@example.com", "Requests", "Y"},
        {"<All>", " \r\n \n", "", "N"},
        {"All", "", "", "N"},
        {"", "x@y", "", "Y"},
    };
    addReport("Seed", "A", "x");
    createBuilder();
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets a name of its own, New1 to New4, because reportValue() looks the row up
        // by name.
        const QString name = QStringLiteral("New%1").arg(++n);
        rb->setCurrentReport("Other", c.openGroup);
        ASSERT_TRUE(rb->sqlReports->append());
        rb->sqlReports->fieldByName("ReportName").setAsString(name);
        rb->sqlReports->fieldByName("EmailList").setAsString(c.emails);
        ASSERT_TRUE(rb->sqlReports->post());
        // coalesce() makes a null group read as empty text, so the check accepts either form of no
        // group.
        EXPECT_EQ(reportValue(name, "coalesce(ReportGroup, '')").toString(), c.group) << c.openGroup.toStdString();
        EXPECT_EQ(reportValue(name, "HasEmails").toString(), c.hasEmails) << c.emails.toStdString();
    }
}

TEST_F(ReportsTest, DeleteAsksAndSkipsGroupRows)
{
    addReport("One", "A", "x");
    addReport("Two", "A", "x");
    createBuilder();
    // The answer has to be queued before the click, because the question is asked while the click
    // is handled.
    messages.answers = {omui::Button::No};
    rb->dxBarButton5Click();
    EXPECT_EQ(messages.texts(), QStringList{"Are you sure you want to delete this report?"});
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 2);

    // On a group row even a Yes deletes nothing. Otherwise expanding a group and pressing delete
    // could remove a report the user did not point at.
    rb->groupRow = true;
    messages.answers = {omui::Button::Yes};
    rb->dxBarButton5Click();
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 2);

    rb->groupRow = false;
    messages.answers = {omui::Button::Yes};
    rb->dxBarButton5Click();
    // The list stands on its first report by name, so One is deleted and Two remains.
    EXPECT_EQ(scalar("select group_concat(ReportName) from Reports").toString(), "Two");
}

TEST_F(ReportsTest, FavouritesAreKeptOncePerLoginAndGroup)
{
    createBuilder();
    // The quotes in this name would change a statement that had the name pasted into it. Stored,
    // listed and dropped correctly, it shows that the name is handled as data.
    const QString tricky = QStringLiteral("Costs' or '1'='1");
    rb->AddToFavorites(tricky, "Requests", "ann");
    rb->AddToFavorites(tricky, "Requests", "ann");
    rb->AddToFavorites("Open", "Requests", "ann");
    rb->AddToFavorites("Open", "Requests", "bob");
    rb->AddToFavorites("", "Requests", "ann");
    rb->AddToFavorites("Open", "", "ann");
    rb->AddToFavorites("Open", "Requests", "");
    // What remains is the tricky name and Open for ann, and Open for bob. The repeated call adds
    // no row, and the same report may be a favourite of two logins.
    EXPECT_EQ(scalar("select count(*) from ReportsFav").toInt(), 3);

    QListWidget list;
    rb->PopulateFavoritesReports("Requests", &list, "ann");
    EXPECT_EQ(itemTexts(list), (QStringList{tricky, "Open"}));
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);

    // Must remove this one favourite and leave Open, which a condition made true by the quoted
    // text would have taken as well.
    rb->DropFromFavorites(tricky, "Requests", "ann");
    rb->DropFromFavorites("Open", "Requests", "");
    rb->PopulateFavoritesReports("Requests", &list, "ann");
    EXPECT_EQ(itemTexts(list), QStringList{"Open"});
}

TEST_F(ReportsTest, PublicReportsOfAGroup)
{
    addReport("b", "Work", "x");
    addReport("a", "Work", "x");
    addReport("c", "Requests", "x");
    createBuilder();
    QListWidget list;
    // An item from an earlier group must be gone after filling, so the list is emptied first and
    // not appended to.
    list.addItem("stale");
    rb->PopulatePublicReports("Work", &list);
    EXPECT_EQ(itemTexts(list), (QStringList{"a", "b"}));
}

TEST_F(ReportsTest, AccessComesFromTheIdentifiedRequestersRights)
{
    addReport("One", "A", "x");
    identifyAnn();
    createBuilder();
    struct Case {
        QString category, item;
        bool fullAdmin;
        QString access;
    };
    // With "Force" the item itself is the access, and it outranks the full administrator: "N"
    // stays "N". Otherwise a full administrator gets "F", others get what their own right says,
    // and a right that is not found gives "R".
    const Case cases[] = {
        {"Force", "N", true, "N"},
        {"Administration", "Codes", false, "W"},  // Bob's "F" for the same right does not count
        {"administration", "codes", false, "R"},  // exact case only
        {"Reports", "Missing", false, "R"},
        {"reports", "requests", true, "F"},
    };
    for (const Case &c : cases) {
        GlobalRecord.FullAdmin = c.fullAdmin;
        rb->SetAccess(c.category, c.item);
        EXPECT_EQ(rb->currentAccess(), c.access) << c.category.toStdString() << "/" << c.item.toStdString();
    }
    // GlobalRecord outlives the test, so the flag is put back, or later tests would run as full
    // administrator. The loop uses only EXPECT checks, so a failure cannot skip this line.
    GlobalRecord.FullAdmin = false;
}
