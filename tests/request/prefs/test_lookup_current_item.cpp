// The unit lookup's list opens on the request's unit, whichever column the
// box shows and however the columns are set up on opening.
#include "tests/request/prefs/PrefsFixture.h"

#include "request/prefs/LookupColumns.h"

#include "platform/data/omQuery.h"
#include "platform/lookup/omLookupCombo.h"

#include <QItemSelectionModel>
#include <QTreeView>

using namespace omtest;

namespace {

class LookupCurrentItem : public PrefsTest {
public:
    void SetUp() override
    {
        PrefsTest::SetUp();
        // a second "Chiller" at the site, so that a name alone is ambiguous
        exec(QStringLiteral("insert into Units (Name, Unit, Site) values ('Chiller', 'C9', 'North')"));
        dm->sqlUnits->close();
        dm->sqlUnits->open();
        combo.setEditable(true);
        combo.setListSource(dm->sqlUnits);
        combo.setKeyFieldNames(QStringLiteral("RecordNumber"));
        for (const char *field : {"Site", "Name", "Unit", "Make"})
            combo.addListColumn({QLatin1String(field), QLatin1String(field), 80, 20, false});
        // as the detail page opens it: columns rebuilt from the stored row,
        // the box switched to another column meanwhile
        combo.onDropDown = [this] {
            const QString text = combo.currentText();
            combo.setListFieldIndex(0);
            const bool built = SetupLookupColumns(QStringLiteral("SelectUnitsR"), combo);
            combo.setEditText(text);
            return built;
        };
    }
    // The highlighted row of the open list: its Name and Unit.
    QStringList highlighted()
    {
        const QModelIndex at = combo.listView()->currentIndex();
        EXPECT_TRUE(combo.listView()->selectionModel()->isRowSelected(at.row(), at.parent()));
        const int name = int(combo.listFieldNames().split(u';').indexOf(QStringLiteral("Name")));
        const int unit = int(combo.listFieldNames().split(u';').indexOf(QStringLiteral("Unit")));
        return {at.siblingAtColumn(name).data().toString(), at.siblingAtColumn(unit).data().toString()};
    }
    omlookup::LookupCombo combo;
};

}  // namespace

TEST_F(LookupCurrentItem, TheOpeningListHighlightsTheRequestsUnit)
{
    // first opening, and again after the request moved to another unit
    for (const char *name : {"Air Handler", "Boiler 1"}) {
        combo.setEditText(QLatin1String(name));
        combo.showPopup();
        EXPECT_EQ(highlighted().value(0), QLatin1String(name));
        EXPECT_EQ(combo.currentText(), QLatin1String(name));  // the box's text is untouched
        combo.hidePopup();
    }

    // the unit chosen from the list stays the highlighted one, not the first
    // unit of the same name
    combo.showPopup();
    int second = -1;
    for (int r = 0; r < combo.count(); ++r)
        if (combo.model()->index(r, 2).data().toString() == u"C9")
            second = r;
    ASSERT_GE(second, 0);
    combo.setCurrentIndex(second);
    combo.hidePopup();
    combo.setEditText(QStringLiteral("Chiller"));
    combo.showPopup();
    EXPECT_EQ(highlighted(), QStringList({"Chiller", "C9"}));
    combo.hidePopup();

    // a text no unit shows, or none (some units have empty cells), leaves
    // no unit current
    for (const QString &text : {QStringLiteral("Nothing like it"), QString()}) {
        combo.setEditText(text);
        combo.showPopup();
        EXPECT_EQ(combo.currentIndex(), -1) << text.toStdString();
        EXPECT_EQ(combo.currentText(), text);
        combo.hidePopup();
    }
}
