// The detail page as the requester types into it: the desired date, the
// length of the text boxes, the request's number, date and status, and the
// unit and service lists that settings make fixed.
#include "tests/request/mainwindow/WindowFixture.h"

#include "request/data/RequestDataModule.h"
#include "request/mainwindow/StatusImages.h"

#include "common/forms/NavigatorBar.h"
#include "common/forms/NullableDateEdit.h"

#include "platform/data/omQuery.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace omtest {
namespace {

// Opens the main window on one stored request, number 41, and checks the boxes of the detail page
// against the dataset fields behind them. A test locates that request or starts a new one with the
// navigator, acts on a box as the requester would, and reads back the field, the box or both.
// Canceling between cases discards what was typed, so the next insert starts with a blank page.
// The current day comes from the fixture's clock, not from the day of the run.
class DetailPageTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The requested date follows the test clock, while the desired date is fixed at 4 July
        // 2026 for the calendar test to find. The row is stored before the search that loads it.
        exec(
            "insert into Requests (RecordNumber, UnitName, Requester, Status, Site, DateRequested, DateDesired) values "
            "(41, 'Pump', 'Ann Smith', 'Assigned', 'North', '" +
            today().toString("yyyy-MM-dd") + " 09:30:00.000', '2026-07-04 00:00:00.000')");
        start();
        window->RunSearch(QStringLiteral("All"));
    }
    QDate today() const { return clock.time.date(); }
    omdata::Query &requests() { return *DataModule1->sqlRequests; }
    NullableDateEdit *dateBox() { return named<NullableDateEdit>("editDateDesired"); }
    // A new request, as the navigator's insert button starts it.
    void newRequest()
    {
        named<NavigatorBar>("navData")->click(NavigatorBar::Insert);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(requests().state(), omdata::DataSetState::Insert);
    }
    // Handed out as a QVariant, so a test can tell an empty date from a stored one with isNull().
    QVariant desired() { return requests().fieldByName("DateDesired").value(); }
};

TEST_F(DetailPageTest, DesiredDateIsTypedInTheShownForm)
{
    const struct {
        const char *name;
        const char *typed;
        QDate stored;  // null: none
        QString shownAfter;
        QStringList messages;
    } cases[] = {
        {"month, day and year with slashes", "12/24/2026", QDate(2026, 12, 24), "12/24/2026", {}},
        {"without leading zeros", "1/5/2027", QDate(2027, 1, 5), "01/05/2027", {}},
        {"other characters are not taken",
         "12-24.2026",
         QDate(),
         "",
         {"\"12242026\" is not a valid date. Please enter the date as MM/dd/yyyy."}},
        {"no such day",
         "02/30/2026",
         QDate(),
         "",
         {"\"02/30/2026\" is not a valid date. Please enter the date as MM/dd/yyyy."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newRequest();
        EXPECT_EQ(dateBox()->text(), "") << "a new request has no desired date yet";
        messages.shown.clear();
        // Typed key by key, so the box can refuse single characters: "12-24.2026" loses its dash
        // and dot and becomes "12242026", the text the message quotes.
        QTest::keyClicks(dateBox(), QLatin1String(c.typed));
        QTest::keyClick(dateBox(), Qt::Key_Return);
        EXPECT_EQ(messages.texts(), c.messages);
        // A null field converts to an invalid QDateTime whose date equals QDate(), so one
        // comparison covers both the stored and the refused dates.
        EXPECT_EQ(desired().toDateTime().date(), c.stored);
        EXPECT_EQ(dateBox()->text(), c.shownAfter);
        requests().cancel();
    }
}

TEST_F(DetailPageTest, LeavingTheDateBoxKeepsTheTypedDateAndAnEmptyBoxStaysEmptyUntilSaved)
{
    window->show();
    // Qt gives the keyboard focus to widgets of the active window, so the steps with Tab and
    // hasFocus() depend on this.
    QApplication::setActiveWindow(window);
    newRequest();
    dateBox()->setFocus();
    QTest::keyClicks(dateBox(), "3/9/2027");  // not yet complete as typed
    QTest::keyClick(dateBox(), Qt::Key_Tab);
    EXPECT_FALSE(dateBox()->hasFocus()) << "Tab leaves the box";
    EXPECT_EQ(desired().toDateTime().date(), QDate(2027, 3, 9));
    EXPECT_EQ(dateBox()->text(), "03/09/2027");

    // Clicking elsewhere: the box loses its focus and keeps what was typed.
    dateBox()->setFocus();
    // Selected first, so the keys replace "03/09/2027" instead of being added to it.
    dateBox()->selectAll();
    QTest::keyClicks(dateBox(), "4/1/2027");
    // Sent by hand in place of a real click, with the mouse as its reason, to cover leaving the
    // box without Tab or Return.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(dateBox(), &out);
    EXPECT_EQ(desired().toDateTime().date(), QDate(2027, 4, 1));

    // Emptied, the date is empty until the save gives it today's date.
    dateBox()->selectAll();
    QTest::keyClick(dateBox(), Qt::Key_Delete);
    EXPECT_TRUE(desired().isNull());
    named<QComboBox>("editUnit")->setEditText(QStringLiteral("Fan"));
    // The field is null up to this point; the save fills in the clock's day, and the box follows
    // without being touched.
    ASSERT_TRUE(requests().post());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(desired().toDateTime().date(), today());
    EXPECT_EQ(dateBox()->text(), today().toString("MM/dd/yyyy"));
}

TEST_F(DetailPageTest, CalendarOpensAtTheBoxsDateOrTodayAndPicksOrClears)
{
    ASSERT_TRUE(requests().locate("RecordNumber", 41));
    dateBox()->showCalendar();
    EXPECT_TRUE(dateBox()->calendarPopupFrame()->isVisible());
    EXPECT_EQ(dateBox()->calendarWidget()->selectedDate(), QDate(2026, 7, 4));
    // Emitting the calendar's own signal stands for a click on a day, without having to find that
    // day's place on the screen.
    emit dateBox()->calendarWidget()->clicked(QDate(2026, 8, 15));
    EXPECT_FALSE(dateBox()->calendarPopupFrame()->isVisible());
    EXPECT_EQ(desired().toDateTime().date(), QDate(2026, 8, 15));
    // Gives up the picked date, so the insert below does not start on top of an unsaved change.
    requests().cancel();

    newRequest();
    dateBox()->showCalendar();
    EXPECT_EQ(dateBox()->calendarWidget()->selectedDate(), today()) << "an empty box opens at today";
    dateBox()->calendarPopupFrame()->findChild<QPushButton *>("btnToday")->click();
    EXPECT_EQ(desired().toDateTime().date(), today());
    // The box now holds today's date, so the clear button has something to remove.
    dateBox()->showCalendar();
    dateBox()->calendarPopupFrame()->findChild<QPushButton *>("btnClear")->click();
    EXPECT_TRUE(desired().isNull());
    EXPECT_EQ(dateBox()->text(), "");
    requests().cancel();

    // A box on its own, with no dataset behind it, so that being read-only is the one thing that
    // can keep the calendar closed.
    NullableDateEdit shownOnly;
    shownOnly.setDate(QDate(2026, 1, 2));
    shownOnly.setReadOnly(true);
    shownOnly.showCalendar();
    EXPECT_FALSE(shownOnly.calendarPopupFrame()->isVisible()) << "a read-only box never opens its calendar";
}

TEST_F(DetailPageTest, TextBoxesTakeNoMoreThanTheirColumnHolds)
{
    const struct {
        const char *box;
        const char *field;
        int size;
    } cases[] = {
        {"editRequestor", "SubRequester", 35}, {"editUnit", "UnitName", 80},       {"editService", "Service", 50},
        {"editPriority", "Priority", 25},      {"editReference", "Reference", 50}, {"editCostCenter", "CostCenter", 15},
    };
    newRequest();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        // Checked before the box, so a changed column is told apart from a wrong limit on the box.
        ASSERT_EQ(requests().fieldByName(QLatin1String(c.field)).size(), c.size) << "the column's size";
        QComboBox *box = named<QComboBox>(c.box);
        EXPECT_EQ(box->lineEdit()->maxLength(), c.size);
        // Selecting first removes any starting value, which would take up part of the limit. The
        // 300 characters exceed the largest column here, so each text must be cut: the unit at 80,
        // the cost center at 15.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString(300, QLatin1Char('x')));
        EXPECT_EQ(requests().fieldByName(QLatin1String(c.field)).asString().size(), c.size);
    }
    EXPECT_EQ(named<QLineEdit>("editRequesterName")->maxLength(), 35);
}

TEST_F(DetailPageTest, ShowsTheRequestsNumberDateAndStatusReadOnly)
{
    ASSERT_TRUE(requests().locate("RecordNumber", 41));
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    auto *status = named<StatusImageBox>("editStatus");
    EXPECT_EQ(named<QLineEdit>("editRequestNumber")->text(), "41");
    // The stored 09:30:00 appears on a twelve-hour clock without its leading zero.
    EXPECT_EQ(named<QLineEdit>("editDateRequested")->text(), today().toString("MM/dd/yyyy") + " 9:30:00 AM");
    EXPECT_EQ(status->currentText(), "Assigned");
    EXPECT_FALSE(status->itemIcon(status->currentIndex()).isNull());
    QStringList statuses;
    for (int i = 0; i < status->count(); ++i)
        statuses << status->itemText(i);
    EXPECT_EQ(statuses, (QStringList{"Drafts", "Submitted", "Reviewed", "Assigned", "Completed", "Un-Resolved",
                                     "Rejected", "Canceled"}));

    status->showPopup();
    EXPECT_FALSE(status->view()->isVisible()) << "the list never opens";
    // In an ordinary combo box Down would step from "Assigned" to "Completed"; here neither the
    // text nor the state of the dataset may change.
    QTest::keyClick(status, Qt::Key_Down);
    EXPECT_EQ(status->currentText(), "Assigned");
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);

    newRequest();
    EXPECT_EQ(status->currentText(), "Submitted") << "a new request's status";
    EXPECT_EQ(named<QLineEdit>("editRequestNumber")->text(), "");
    requests().cancel();
}

TEST_F(DetailPageTest, TheRequestedStampShowsWholeAtEveryFontSize)
{
    // The two-digit hour makes the stamp one character longer than 9:30:00 would. The search runs
    // again because the update went past the rows already loaded.
    exec("update Requests set DateRequested='" + today().toString("yyyy-MM-dd") +
         " 12:58:58.000' where RecordNumber=41");
    window->RunSearch(QStringLiteral("All"));
    ASSERT_TRUE(requests().locate("RecordNumber", 41));
    window->resize(1100, 700);
    window->show();
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    auto *stamp = named<QLineEdit>("editDateRequested");
    for (const int points : {9, 14, 20}) {
        SCOPED_TRACE(points);
        QFont font = window->font();
        font.setPointSize(points);
        window->setFont(font);  // as the user's stored font size is applied
        // Lets the layout settle at the new font size before the box is measured.
        QApplication::processEvents();
        stamp->grab();  // lays the text out as it is painted
        // A line edit scrolls to keep its cursor in view, so with the cursor at the end a text
        // that is too wide loses its start at the left edge. Cursor position minus text width
        // gives the place where the first character begins: 150 - 140 = 10 is inside the box, 150
        // - 160 = -10 is cut off.
        stamp->setCursorPosition(int(stamp->text().size()));
        stamp->grab();
        // With the cursor after the last character, the first one is still in the box.
        EXPECT_GE(stamp->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
                      stamp->fontMetrics().horizontalAdvance(stamp->text()),
                  0)
            << stamp->text().toStdString() << " in " << stamp->width();
    }
}

TEST_F(DetailPageTest, UnitAndServiceListsAreFixedWhenTheSettingsRequireThem)
{
    // The middle case sets the two settings apart, so a window that used one of them for both
    // boxes would fail.
    const struct {
        const char *name;
        const char *unit;
        const char *service;
    } cases[] = {{"both required", "Y", "Y"}, {"unit only", "Y", "N"}, {"neither", "N", "N"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("update Defaults set RequestsRequireUnit='%1', RequestsRequireService='%2'")
                 .arg(QLatin1String(c.unit), QLatin1String(c.service)));
        // The settings were changed in the database, so the window is started again to take them
        // up before the new request is made.
        restart();
        window->FormShow();
        newRequest();
        const struct {
            const char *box;
            const char *field;
            bool fixed;
        } boxes[] = {{"editUnit", "UnitName", *c.unit == 'Y'}, {"editService", "Service", *c.service == 'Y'}};
        for (const auto &b : boxes) {
            SCOPED_TRACE(b.box);
            QComboBox *box = named<QComboBox>(b.box);
            EXPECT_EQ(box->lineEdit()->isReadOnly(), b.fixed);
            QTest::keyClicks(box->lineEdit(), "Typed");
            // Compares two truths, so it fails both when a fixed box lets the text through and
            // when a free box loses it.
            EXPECT_EQ(requests().fieldByName(QLatin1String(b.field)).asString() == "Typed", !b.fixed);
        }
        requests().cancel();
    }
}

}  // namespace
}  // namespace omtest
