// The lookup-list properties dialog over the unit lookup.
#include "tests/request/prefs/PrefsFixture.h"

#include "request/prefs/LookupColumns.h"
#include "request/prefs/LookupListPropertiesDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QValidator>

using namespace omtest;

namespace {

// Opens the properties dialog on the unit lookup and works it through its own widgets and
// handlers. Saving and closing end the dialog, so the tests look at it afterwards through guarded
// pointers, and at the result through the stored row.
class GridPropertiesTest : public PrefsTest {
public:
    void TearDown() override
    {
        // Goes first because the dialog works on a dataset of dm, which the base fixture takes
        // down. The QPointer is null if the dialog is already gone, and deleting null does
        // nothing.
        delete dialog;
        PrefsTest::TearDown();
    }

    void open(const QString &listName = QStringLiteral("SelectUnitsR"))
    {
        dialog = OpenGridProperties(nullptr, AppInfo, listName, dm->sqlUnits,
                                    [this](const QString &topic) { helpTopics << topic; });
    }

    // Puts order and check marks into one list of strings, "+Unit" for a checked field and "-Make"
    // for an unchecked one, so a single comparison covers both.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < dialog->listColumns->count(); ++i) {
            const QListWidgetItem *item = dialog->listColumns->item(i);
            out << (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-")) + item->text();
        }
        return out;
    }

    void select(const QString &field)
    {
        const auto found = dialog->listColumns->findItems(field, Qt::MatchExactly);
        // The assertion leaves just this helper; the calling test runs on with the previous
        // selection.
        ASSERT_EQ(found.size(), 1) << field.toStdString();
        dialog->listColumns->setCurrentItem(found.first());
    }

    // The field must be in the list, as first() has no guard against an empty result. The current
    // item does not change, so a test that goes on to move the field has to select it as well.
    void check(const QString &field, bool on)
    {
        dialog->listColumns->findItems(field, Qt::MatchExactly)
            .first()
            ->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // The edit boxes belong to the selected item, so the selection comes first. Setting text or
    // value from code does not move the focus, hence the explicit calls of the two exit handlers
    // that take the input over.
    void setCaption(const QString &field, const QString &caption, int width)
    {
        select(field);
        dialog->editDisplayName->setText(caption);
        dialog->editDisplayNameExit();
        dialog->editDisplayLength->setValue(width);
        dialog->editDisplayLengthExit();
    }

    QString stored() { return storedDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR")); }

    // Turns null by itself when the dialog is destroyed, which lets the tests check whether it is
    // still there.
    QPointer<TfrmGridProperties> dialog;
    QStringList helpTopics;
};

// "Gone" is no field of the unit dataset. It stands between two real ones to show that dropping it
// leaves the order of the others intact.
const QString kStored = QStringLiteral("FieldName=Unit;DisplayName=Unit Number;DisplayWidth=20;\r\n"
                                       "FieldName=Gone;DisplayName=Old Field;DisplayWidth=9;\r\n"
                                       "FieldName=Name;DisplayName=Unit Name;DisplayWidth=40;\r\n");

}  // namespace

TEST_F(GridPropertiesTest, ListsTheStoredColumnsFirstThenTheOtherFieldsAlphabetically)
{
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"), kStored);
    open();
    EXPECT_EQ(frmGridProperties, dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Lookup List Properties"));
    EXPECT_EQ(dialog->lbGridName->text(), QStringLiteral("Lookup List: Units"));
    // Two stored fields that exist, then the nine remaining ones by name. "Gone" is left out, and
    // the lookup of its record below returns -1.
    EXPECT_EQ(items(), QStringList({"+Unit", "+Name", "-CategoryID", "-CostCenter", "-Location", "-Make", "-Model",
                                    "-RecordNumber", "-SerialNumber", "-Site", "-Type"}));
    // The first item is selected and shows its stored caption and width.
    EXPECT_EQ(dialog->editDisplayName->text(), QStringLiteral("Unit Number"));
    EXPECT_EQ(dialog->editDisplayLength->value(), 20);
    select(QStringLiteral("Make"));
    EXPECT_EQ(dialog->editDisplayName->text(), QStringLiteral("Make"));
    // A field without a stored line takes its name as caption, and the length shown beside it is
    // the dataset's display width.
    EXPECT_EQ(dialog->editFieldLength->text(), QString::number(dm->sqlUnits->fieldByName("Make").displayWidth()));
    EXPECT_EQ(TfrmGridProperties::GetFieldRecord(QStringLiteral("Gone")), -1);
}

// Checks, captions and moves stay in the dialog until Save, which writes one line per checked
// field from top to bottom.
TEST_F(GridPropertiesTest, SavesTheCheckedItemsInListOrder)
{
    open();
    EXPECT_EQ(items().first(), QStringLiteral("-CategoryID"));  // no row stored yet: nothing checked
    setCaption(QStringLiteral("Unit"), QStringLiteral("Number"), 12);
    setCaption(QStringLiteral("Make"), QString(), 30);
    check(QStringLiteral("Unit"), true);
    check(QStringLiteral("Make"), true);
    select(QStringLiteral("Unit"));
    // The list has eleven items, so twelve moves reach the top from any row; the surplus ones have
    // no effect.
    for (int i = 0; i < 12; ++i)
        dialog->btnUpClick();
    EXPECT_EQ(items().first(), QStringLiteral("+Unit"));
    dialog->btnSaveClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    // An empty caption is saved as the field name.
    EXPECT_EQ(stored(), QStringLiteral("FieldName=Unit;DisplayName=Number;DisplayWidth=12;\r\n"
                                       "FieldName=Make;DisplayName=Make;DisplayWidth=30;\r\n"));
    // A successful save also ends the dialog, while a refused one leaves it open.
    EXPECT_TRUE(frmGridProperties.isNull());

    // The lookup reads the saved columns the next time it opens.
    EXPECT_EQ(GetLookupColumnDefinitions(QStringLiteral("SelectUnitsR")), stored());
}

// A user checks fields with the mouse on the check box and with Space; the
// rule looks at the first item of the list, so the checked "Name" has to be
// moved to the top before Save takes it.
TEST_F(GridPropertiesTest, ClicksAndSpaceCheckFieldsAndTheFirstItemDecidesTheRule)
{
    open();
    QListWidget *list = dialog->listColumns;
    QListWidgetItem *name = list->findItems(QStringLiteral("Name"), Qt::MatchExactly).first();
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(name);
    // The style is asked where it draws the check box. Without the check indicator feature it
    // would reserve no room for one and the click would miss.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = name->text();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // Sent to the viewport, since that is the widget of an item view that receives mouse events
    // and to which visualItemRect refers.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(name->checkState(), Qt::Checked);

    select(QStringLiteral("Unit"));
    list->setFocus();
    // Space acts on the current item, so "Unit" has to be selected and the list focused
    // beforehand.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(items().filter(QStringLiteral("+")), QStringList({"+Name", "+Unit"}));

    // Uses click() instead of the handler, so the button's connection is tested too.
    dialog->btnSave->click();  // "CategoryID" is still the first item
    EXPECT_EQ(messages.texts(),
              QStringList({"The first displayed field must be \"Name\" or \"Unit\" in the Units lookup list."}));
    select(QStringLiteral("Name"));
    while (list->currentRow() > 0)
        dialog->btnUp->click();
    dialog->btnSave->click();
    // Still the one message from the refused attempt: the second save raised none.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(stored().startsWith(QStringLiteral("FieldName=Name;")));
    EXPECT_EQ(stored().count(QStringLiteral("FieldName=")), 2);
}

// Two different refusals follow each other on the same dialog. Each shows its message, keeps the
// dialog open for correction and leaves the stored row as it was.
TEST_F(GridPropertiesTest, RefusesASaveThatBreaksTheRulesAndStoresNothing)
{
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"), kStored);
    open();

    // With both stored columns unchecked nothing is left to display, which gives the first of the
    // two messages.
    check(QStringLiteral("Unit"), false);
    check(QStringLiteral("Name"), false);
    dialog->btnSaveClick();
    check(QStringLiteral("Make"), true);
    select(QStringLiteral("Make"));
    // Brings "Make" above "Unit" and "Name", so now the rule on the first field is what fails.
    for (int i = 0; i < 12; ++i)
        dialog->btnUpClick();
    dialog->btnSaveClick();
    EXPECT_EQ(messages.texts(),
              QStringList({"You must have at least one field selected for display.",
                           "The first displayed field must be \"Name\" or \"Unit\" in the Units lookup list."}));
    EXPECT_EQ(stored(), kStored);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());

    // "Unit" first but unchecked passes the rule; only "Make" is stored.
    select(QStringLiteral("Unit"));
    for (int i = 0; i < 12; ++i)
        dialog->btnUpClick();
    dialog->btnSaveClick();
    EXPECT_EQ(messages.shown.size(), 2);
    // The width comes from the dataset, because "Make" had no stored line and was not edited.
    EXPECT_EQ(stored(), QString("FieldName=Make;DisplayName=Make;DisplayWidth=%1;\r\n")
                            .arg(dm->sqlUnits->fieldByName("Make").displayWidth()));
}

// Runs the save check for several lists without a dataset or a stored row. Field names are
// compared with their case, so "fullname" is refused where "FullName" passes, and "SelectServices"
// accepts any first field.
TEST(GridPropertiesRules, FirstFieldRuleOfEachLookupList)
{
    const struct {
        const char *list;
        const char *first;
        const char *message;  // nullptr: accepted
    } cases[] = {
        {"SelectUnits", "Name", nullptr},
        {"SelectParts", "Numbered", nullptr},
        {"SelectPartsP", "Unit",
         "The first displayed field must be \"Description\" or \"Numbered\" in the Parts lookup list."},
        {"SelectCustomers", "City", "The \"FullName\" field must be the first field listed for Customers lookup list."},
        {"SelectVendors", "FullName", nullptr},
        {"SelectVendors", "fullname", "The \"FullName\" field must be the first field listed for Vendors lookup list."},
        {"SelectServices", "Anything", nullptr},
    };
    for (const auto &c : cases) {
        // A new recorder for each case keeps one case's message out of the next comparison.
        RecordingMessages messages;
        TfrmGridProperties dialog;
        dialog.vSelectList = QLatin1String(c.list);
        // The dialog was not opened through OpenGridProperties, so its shared table and its list
        // are filled by hand with the same field.
        GridPropsTable[0].FieldName = QLatin1String(c.first);
        auto *item = new QListWidgetItem(QLatin1String(c.first), dialog.listColumns);
        item->setCheckState(Qt::Checked);
        dialog.btnSaveClick();
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QLatin1String(c.message)} : QStringList{})
            << c.list << " " << c.first;
    }
}

TEST_F(GridPropertiesTest, MovesKeepTheCheckMark)
{
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"), kStored);
    open();
    select(QStringLiteral("Name"));
    dialog->btnUpClick();
    dialog->btnUpClick();  // already first: stays
    EXPECT_EQ(items().mid(0, 3), QStringList({"+Name", "+Unit", "-CategoryID"}));
    EXPECT_EQ(dialog->listColumns->currentItem()->text(), QStringLiteral("Name"));
    dialog->btnDownClick();
    EXPECT_EQ(items().mid(0, 2), QStringList({"+Unit", "+Name"}));
    select(QStringLiteral("Type"));
    dialog->btnDownClick();  // already last: stays
    EXPECT_EQ(items().last(), QStringLiteral("-Type"));

    // Dragging the clicked item onto another item moves it there.
    select(QStringLiteral("Unit"));
    // The click records the row where a drag starts in DragItemIndex; the drop handler receives
    // just the target row.
    dialog->listColumnsClick();
    EXPECT_EQ(DragItemIndex, 0);
    dialog->listColumnsDragDrop(3);
    // "Unit" leaves row 0, the three items after it move up by one, and it lands on row 3 with its
    // check mark.
    EXPECT_EQ(items().mid(0, 4), QStringList({"+Name", "-CategoryID", "-CostCenter", "+Unit"}));
    EXPECT_EQ(dialog->listColumns->currentRow(), 3);
    // A negative target stands for a drop outside the items and must leave the list as it is.
    dialog->listColumnsDragDrop(-1);  // beside the items
    EXPECT_EQ(items()[3], QStringLiteral("+Unit"));
}

TEST_F(GridPropertiesTest, RefreshDropsUnsavedChangesAndHelpNamesItsTopic)
{
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"), kStored);
    open();
    setCaption(QStringLiteral("Unit"), QStringLiteral("Changed"), 99);
    check(QStringLiteral("Make"), true);
    // Refresh reads the stored row again, so the caption, the width and the additional check mark
    // are all lost.
    dialog->btnRefreshClick();
    EXPECT_EQ(items().mid(0, 3), QStringList({"+Unit", "+Name", "-CategoryID"}));
    select(QStringLiteral("Unit"));
    EXPECT_EQ(dialog->editDisplayName->text(), QStringLiteral("Unit Number"));
    dialog->SpeedButton7->click();
    EXPECT_EQ(helpTopics, QStringList{"set-lookup-lists"});
    // Closing, unlike Save, writes nothing, so the stored row is still the initial one.
    dialog->btnCloseClick();
    EXPECT_TRUE(frmGridProperties.isNull());
    EXPECT_EQ(stored(), kStored);
}

// A semicolon ends each part of a stored line, so a caption containing one would be cut off when
// read back. The validator calls it Invalid instead of Intermediate, which makes the edit box
// refuse the keystroke.
TEST_F(GridPropertiesTest, ACaptionCannotHoldTheLineSeparator)
{
    open();
    const QValidator *validator = dialog->editDisplayName->validator();
    ASSERT_NE(validator, nullptr);
    QString text = QStringLiteral("No;1");
    int pos = 0;
    EXPECT_EQ(validator->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("No. 1 (main)");
    EXPECT_EQ(validator->validate(text, pos), QValidator::Acceptable);
}

// The dialog's field table is shared between openings. "Make" is a unit field left from the first
// opening and is also named in the stored row for services, so it would show up here if the table
// were not rebuilt from the current dataset.
TEST_F(GridPropertiesTest, FieldsOfAnEarlierDatasetAreNotOffered)
{
    open();
    dialog->btnCloseClick();
    delete dialog;
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectServices"),
                    QStringLiteral("FieldName=Make;DisplayName=Make;DisplayWidth=9;\r\n"
                                   "FieldName=Service;DisplayName=Job;DisplayWidth=30;\r\n"));
    // Opened first so that the dialog can list its fields.
    dm->sqlServices->open();
    dialog = OpenGridProperties(nullptr, AppInfo, QStringLiteral("SelectServices"), dm->sqlServices);
    EXPECT_EQ(dialog->lbGridName->text(), QStringLiteral("Grid:"));
    EXPECT_EQ(items(), QStringList({"+Service", "-CostCenter", "-SiteLimitService", "-WorkGroup"}));
}
