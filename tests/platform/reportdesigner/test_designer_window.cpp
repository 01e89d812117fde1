// The designer window: which pages each access shows, saving, a run that
// fails and closing.
#include "tests/support/omNamedRows.h"
#include "tests/support/report/omTenPageReportTest.h"

#include "platform/report/view/omReportPreview.h"
#include "platform/reportdesigner/omReportDesigner.h"

#include <QAction>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

using PreviewTest = omtest::TenPageReportTest;

// One row of the access test: the letter given to setAccess() and what the window should then show
// and allow.
struct AccessCase {
    const char *name;
    const char *access;
    bool tabs;
    // Covers two tabs, at index 0 and 1, which appear and disappear together.
    bool dataShown;
    bool designShown;
    bool saves;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AccessCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AccessCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the existing fixture, so the same ten-page report serves both the plain
// and the parameterized tests.
class DesignerAccess : public PreviewTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(DesignerAccess, DecidesPagesTabsAndSaving)
{
    DesignerWindow designer(report);
    // Design is added first on purpose: the checks below expect Data at index 0, so a tab's place
    // does not depend on the order of adding. The fourth tab, Preview, comes with the window.
    designer.addPage(DesignerPage::Design, new QWidget, QStringLiteral("Design"));
    designer.addPage(DesignerPage::Data, new QWidget, QStringLiteral("Data"));
    designer.addPage(DesignerPage::Calculations, new QWidget, QStringLiteral("Calc"));
    QTabWidget *notebook = designer.notebook();
    ASSERT_EQ(notebook->count(), 4);
    EXPECT_EQ(notebook->tabText(0), QStringLiteral("Data"));
    EXPECT_EQ(notebook->tabText(3), QStringLiteral("Preview"));
    int saved = 0;
    designer.setSaveHandler([&saved](const ReportTemplate &t) {
        // Adds 1 only when the handler receives the template of this report, so the count checks
        // what is saved as well as how often.
        saved += t.name == QLatin1String("Ten Pages");
        return true;
    });
    designer.setAccess(QString::fromLatin1(GetParam().access));
    designer.show();
    designer.showPage(DesignerPage::Preview);

    EXPECT_EQ(designer.pageTabsShown(), GetParam().tabs);
    EXPECT_EQ(notebook->isTabVisible(0), GetParam().dataShown);
    EXPECT_EQ(notebook->isTabVisible(1), GetParam().dataShown);
    EXPECT_EQ(notebook->isTabVisible(2), GetParam().designShown);
    EXPECT_TRUE(notebook->isTabVisible(3));
    EXPECT_EQ(designer.currentPage(), DesignerPage::Preview);
    // An assertion rather than an expectation, since the next line dereferences the result.
    ASSERT_NE(designer.preview()->rendered(), nullptr) << "the preview page runs the report";
    EXPECT_EQ(designer.preview()->rendered()->pageCount(), 10);

    designer.findChild<QAction *>(QStringLiteral("actSave"))->trigger();
    // Where saving is not allowed, the handler must not be called at all, and a single warning
    // appears instead.
    EXPECT_EQ(saved, GetParam().saves ? 1 : 0);
    if (GetParam().saves) {
        EXPECT_TRUE(messages.shown.isEmpty());
    } else {
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("You do not have permission to save report changes."));
        EXPECT_EQ(messages.shown[0].icon, omui::Icon::Warning);
    }
}

// An unknown letter such as X gives full access. R keeps Design and Preview but hides the tab bar
// and refuses to save; N leaves just Preview.
INSTANTIATE_TEST_SUITE_P(Letters, DesignerAccess,
                         ::testing::Values(AccessCase{"Full", "F", true, true, true, true},
                                           AccessCase{"AnyOtherLetterIsFull", "X", true, true, true, true},
                                           AccessCase{"Read", "R", false, false, true, false},
                                           AccessCase{"None", "N", false, false, false, false}),
                         omtest::RowName());

TEST_F(PreviewTest, DesignerReportsARunThatFailsAndSaysWhenItCloses)
{
    DataView view;
    view.name = QStringLiteral("Rows");
    // A statement that is not a SELECT makes the run fail with a message the test can recognise.
    view.sql = QStringLiteral("delete from Requests");
    report.definition().dataViews.push_back(view);
    DesignerWindow designer(report);
    int closed = 0;
    QObject::connect(&designer, &DesignerWindow::closed, [&closed] { ++closed; });
    designer.show();
    // A failed run is told in three ways: the false result, one message and no rendered report in
    // the preview.
    EXPECT_FALSE(designer.refreshPreview());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("must be one SELECT statement")));
    EXPECT_EQ(designer.preview()->rendered(), nullptr);
    designer.findChild<QAction *>(QStringLiteral("actClose"))->trigger();
    EXPECT_EQ(closed, 1);
}

TEST_F(PreviewTest, DesignerSaysWhichRowHoldsANoteItCannotPrint)
{
    ReportObject note = omtest::object(ObjectKind::RichText, QStringLiteral("rtNote"), 0, 30000, 100000, 5000);
    // The cell is one unit wide, so the 40000 repeats of "a " wrap to about one word a line and
    // the table grows far too tall to print.
    note.caption = QStringLiteral("<html><body><table><tr><td width=1>") + QStringLiteral("a ").repeated(40000) +
                   QStringLiteral("</td></tr></table></body></html>");
    report.definition().bands.front().objects.push_back(note);
    DesignerWindow designer(report);
    designer.show();
    EXPECT_FALSE(designer.refreshPreview());
    ASSERT_EQ(messages.shown.size(), 1);
    // The text is checked in two pieces, since what stands between the brackets and the limit at
    // the end are left open here. The row number and the view's name have to come first.
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Row 1 of \"Rows\" (")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(
        messages.shown[0].text.contains(QStringLiteral(") cannot be printed. Its notes hold a table more than")))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(designer.preview()->rendered(), nullptr);
}

}  // namespace
