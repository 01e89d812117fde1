// The data page: data views with their SQL and criteria, the fields found
// by running a view for no rows, and SQL built from the data dictionary.
#include "tests/platform/reportdesigner/DesignerFixture.h"

#include "platform/reportdesigner/omCriteriaEditor.h"
#include "platform/reportdesigner/omDataPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace omtest;
using namespace omreport;

namespace {

class DataPageTest : public DesignerTest {
public:
    void SetUp() override
    {
        DesignerTest::SetUp();
        showOn(DesignerPage::Data);
        // The window owns the page, so this pointer is good until TearDown resets the window.
        page = static_cast<DataPage *>(window->page(DesignerPage::Data));
    }
    QStringList texts(const QListWidget *list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The view is looked up on each call, because adding or deleting views can move the elements
    // of the vector.
    DataView &view(int i) { return definition().dataViews.at(size_t(i)); }
    template <typename W>
    W *cell(int row, int column)
    {
        // Gives null when the cell holds no widget or one of another type.
        return qobject_cast<W *>(page->gridCriteria->cellWidget(row, column));
    }

    DataPage *page = nullptr;
};

}  // namespace

TEST_F(DataPageTest, ListsTheViewsAndTheFieldsTheirSqlGives)
{
    EXPECT_EQ(texts(page->lstDataViews), QStringList{"Requests"});
    EXPECT_EQ(page->editSql->toPlainText(), view(0).sql);
    EXPECT_EQ(texts(page->lstViewFields), (QStringList{"RecordNumber", "Requester", "Status"}));

    // Typing reaches the template at once, but the list of fields follows when the SQL is checked,
    // which is why checkSql() comes before the list is read again.
    page->editSql->setPlainText(QStringLiteral("select RecordNumber, UnitName from dbo.Requests"));
    EXPECT_EQ(view(0).sql, QStringLiteral("select RecordNumber, UnitName from dbo.Requests"));
    EXPECT_TRUE(page->checkSql());
    EXPECT_EQ(texts(page->lstViewFields), (QStringList{"RecordNumber", "UnitName"}));

    page->editSql->setPlainText(QStringLiteral("select Nothing from NoSuchTable"));
    // SQL that fails shows one message and empties the list, so fields of the earlier SQL do not
    // stay on show.
    page->btnCheckSql->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().text.contains(QStringLiteral("Requests"))) << "names the view";
    EXPECT_TRUE(texts(page->lstViewFields).isEmpty());

    page->editSql->setPlainText(QStringLiteral("delete from Requests"));
    EXPECT_FALSE(page->checkSql()) << "a view reads; it never changes data";
}

TEST_F(DataPageTest, NewViewsRenamesAndDeletesKeepThePipelinesRight)
{
    // A new view becomes the current row, so the SQL typed next goes to view 1 and leaves view 0
    // alone.
    page->btnAddView->click();
    EXPECT_EQ(texts(page->lstDataViews), (QStringList{"Requests", "View1"}));
    EXPECT_EQ(page->lstDataViews->currentRow(), 1);
    page->editSql->setPlainText(QStringLiteral("select Name, Site from Units"));
    EXPECT_EQ(view(1).sql, QStringLiteral("select Name, Site from Units"));

    page->lstDataViews->setCurrentRow(0);
    page->editViewName->setText(QStringLiteral("Open"));
    // setText does not send editingFinished, which Qt sends when the user presses Enter or leaves
    // the box. The rename is made on that signal, and the main pipeline and the data text's
    // pipeline take the new name with it.
    emit page->editViewName->editingFinished();
    EXPECT_EQ(view(0).name, QStringLiteral("Open"));
    EXPECT_EQ(definition().mainPipeline, QStringLiteral("Open"));
    EXPECT_EQ(detailObject(0).dataPipeline, QStringLiteral("Open")) << "objects follow their view";

    // "view1" differs from the other view's "View1" in case alone and is still refused: the view
    // stays "Open" and one message says why.
    page->editViewName->setText(QStringLiteral("view1"));
    emit page->editViewName->editingFinished();
    EXPECT_EQ(view(0).name, QStringLiteral("Open"));
    EXPECT_EQ(messages.texts(), QStringList{"A data view needs a name no other view of this report has."});

    messages.answers = {omui::Button::No};
    page->btnDeleteView->click();
    EXPECT_EQ(definition().dataViews.size(), 2u);
    messages.answers = {omui::Button::Yes};
    // Row 0 is still current, so "Open" goes and "View1" stays. The main pipeline named the
    // deleted view and is emptied; it does not move on to the view that is left.
    page->btnDeleteView->click();
    ASSERT_EQ(definition().dataViews.size(), 1u);
    EXPECT_EQ(definition().mainPipeline, QString());
    EXPECT_EQ(messages.shown.last().text, QStringLiteral("Delete the data view \"Open\"?"));
}

TEST_F(DataPageTest, CriteriaRowsEditTheViewsCriteria)
{
    page->btnAddCriterion->click();
    page->btnAddCriterion->click();
    ASSERT_EQ(view(0).criteria.size(), 2u);
    // Each change to a cell's widget goes straight into the view's criteria, with grid row n
    // editing criterion n.
    cell<QComboBox>(0, CriteriaEditor::FieldColumn)->setCurrentText(QStringLiteral("Status"));
    cell<QComboBox>(0, CriteriaEditor::OperatorColumn)->setCurrentText(QStringLiteral("Not Blank"));
    cell<QCheckBox>(0, CriteriaEditor::AutoSearchColumn)->setChecked(true);
    cell<QCheckBox>(0, CriteriaEditor::MandatoryColumn)->setChecked(true);
    cell<QComboBox>(1, CriteriaEditor::FieldColumn)->setCurrentText(QStringLiteral("Requester"));
    cell<QComboBox>(1, CriteriaEditor::OperatorColumn)->setCurrentText(QStringLiteral("Like"));
    cell<QLineEdit>(1, CriteriaEditor::ValueColumn)->setText(QStringLiteral("Ann%"));

    // These references stand for places in the vector, not for the criteria themselves, so after
    // the move below the test reads by index again.
    const Criterion &status = view(0).criteria[0];
    EXPECT_EQ(status.field, QStringLiteral("Status"));
    EXPECT_EQ(status.op, CriteriaOperator::NotBlank);
    EXPECT_TRUE(status.autoSearch && status.mandatory);
    const Criterion &requester = view(0).criteria[1];
    EXPECT_EQ(requester.op, CriteriaOperator::Like);
    EXPECT_EQ(requester.value, QStringLiteral("Ann%"));

    // The buttons act on the current row. Moving row 1 up puts Requester first and Status second,
    // so the OR chosen next lands on the old Status row.
    page->gridCriteria->setCurrentCell(1, 0);
    page->btnCriterionUp->click();
    EXPECT_EQ(view(0).criteria[0].field, QStringLiteral("Requester"));
    cell<QComboBox>(1, CriteriaEditor::KindColumn)->setCurrentText(QStringLiteral("OR"));
    EXPECT_EQ(view(0).criteria[1].kind, CriteriaKind::Or);
    EXPECT_FALSE(cell<QComboBox>(1, CriteriaEditor::FieldColumn)->isEnabled()) << "an OR item has no field";
    // Row 1 is chosen again so that the OR item is the one deleted and Requester stays.
    page->gridCriteria->setCurrentCell(1, 0);
    page->btnDeleteCriterion->click();
    ASSERT_EQ(view(0).criteria.size(), 1u);
    EXPECT_EQ(view(0).criteria[0].field, QStringLiteral("Requester"));
    EXPECT_TRUE(report->modified());
}

TEST_F(DataPageTest, TheDictionaryGivesTablesAndBuildsTheViewsSql)
{
    EXPECT_EQ(texts(page->lstTables), (QStringList{"Requests", "Units"}));
    // Choosing a table fills both its list of fields and the text about its joins.
    page->lstTables->setCurrentRow(0);
    EXPECT_EQ(texts(page->lstTableFields), (QStringList{"RecordNumber", "Requester", "Status", "Unit Name"}));
    EXPECT_EQ(page->lblJoins->text(), QStringLiteral("Joins to: Units (Requests.Unit = Units.RecordNumber)"));
    // Items 1 and 3 are Requester and "Unit Name", which leaves a gap between the ticked fields
    // and brings in one name that needs brackets.
    page->lstTableFields->item(1)->setCheckState(Qt::Checked);
    page->lstTableFields->item(3)->setCheckState(Qt::Checked);

    messages.answers = {omui::Button::No};
    page->btnUseFields->click();
    EXPECT_EQ(view(0).sql,
              QStringLiteral("select RecordNumber, Requester, Status from dbo.Requests order by RecordNumber"))
        << "declined: the SQL stays";
    EXPECT_EQ(messages.texts(), QStringList{"Replace the SQL of the data view \"Requests\"?"});

    messages.answers = {omui::Button::Yes};
    page->btnUseFields->click();
    // The new statement takes the place of the whole old one, so its "order by" is gone too. The
    // fields come in list order, and just the name with a space is put in brackets.
    EXPECT_EQ(view(0).sql, QStringLiteral("select Requester, [Unit Name]\nfrom Requests"));
}
