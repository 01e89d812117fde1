// The main window's notes box keeps the check boxes of a request's notes:
// they show as ballot boxes, a click ticks them, and an edit saves them as
// check-box inputs.
#include "tests/request/mainwindow/WindowFixture.h"

#include "request/data/RequestDataModule.h"

#include "platform/data/omQuery.h"
#include "platform/htmledit/omHtmlEditor.h"
#include "platform/htmledit/omHtmlElements.h"

#include <QTabWidget>

namespace omtest {

TEST_F(WindowTest, NotesBoxKeepsCheckBoxesThroughLoadEditAndSave)
{
    exec(
        QStringLiteral("insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Service, Status, Site, "
                       "ReviewerChanged, RequesterChanged, ServiceNotes) values "
                       "(1, 'Ann Smith', '%1 08:00:00.000', 'Boiler 1', 'Repair', 'Submitted', 'North', 1, 0, "
                       "'<p><input type=\"checkbox\" checked> Valve shut</p><p><input type=checkbox> Drained</p>')")
            .arg(clock.time.date().toString("yyyy-MM-dd")));
    start();
    omdata::Query &requests = *DataModule1->sqlRequests;
    ASSERT_EQ(requests.recordCount(), 1);
    auto *notes = qobject_cast<omhtml::HtmlEditor *>(named<QTextEdit>("DBHtmlNotes"));
    ASSERT_NE(notes, nullptr);
    const QString ticked = QString(QChar(omhtml::kChecked)), unticked = QString(QChar(omhtml::kUnchecked));
    EXPECT_EQ(notes->toPlainText(), ticked + " Valve shut\n" + unticked + " Drained");
    EXPECT_EQ(requests.state(), omdata::DataSetState::Browse) << "showing the notes edits nothing";

    const int drained = notes->toPlainText().indexOf(unticked);
    ASSERT_TRUE(notes->toggleCheckboxAt(drained));
    EXPECT_EQ(requests.state(), omdata::DataSetState::Edit);
    QTextCursor end(notes->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" today"));
    ASSERT_TRUE(requests.post());

    const QString stored = scalar("select ServiceNotes from Requests where RecordNumber=1").toString();
    // Stored as real check-box inputs, for the other programs reading the notes.
    EXPECT_EQ(stored.count(QStringLiteral("<input type=\"checkbox\" checked>")), 2) << stored.toStdString();
    EXPECT_FALSE(stored.contains(ticked) || stored.contains(unticked)) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Drained today"))) << stored.toStdString();
}

}  // namespace omtest
