// The property list and the page setup: edits reach the template.
#include "tests/platform/reportdesigner/DesignerFixture.h"

#include "platform/reportdesigner/omDesignCanvas.h"
#include "platform/reportdesigner/omDesignPage.h"
#include "platform/reportdesigner/omPageSetupDialog.h"
#include "platform/reportdesigner/omPropertyInspector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace omtest;
using namespace omreport;

namespace {

// Fixture for tests that edit through the Design page's property list. A test selects something
// through document, changes the widget the inspector holds for a property, then reads the template
// back through definition() or detailObject(), so the whole way from widget to stored value is
// covered.
class PropertiesTest : public DesignerTest {
public:
    void SetUp() override
    {
        // The base set-up goes first because showOn() and window are needed right after it.
        DesignerTest::SetUp();
        showOn(DesignerPage::Design);
        // The cast is unchecked, so the page registered under DesignerPage::Design has to be a
        // DesignPage.
        inspector = static_cast<DesignPage *>(window->page(DesignerPage::Design))->inspector();
    }
    template <typename W>
    W *editor(const char *property)
    {
        // qobject_cast gives null when the widget is of another class, so W must match the kind of
        // editor the property uses. The expectation names the property in its message but does not
        // end the test.
        auto *w = qobject_cast<W *>(inspector->editor(QLatin1String(property)));
        EXPECT_TRUE(w) << property;
        return w;
    }
    // Works as a user would: the old text is selected so that the keys replace it, and Return
    // finishes the edit. QLineEdit::setText() would not do, as it emits neither returnPressed nor
    // editingFinished.
    void typeInto(const char *property, const QString &text)
    {
        auto *edit = editor<QLineEdit>(property);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    PropertyInspector *inspector = nullptr;
};

}  // namespace

TEST_F(PropertiesTest, AnObjectsValuesReachTheTemplate)
{
    document->select({BandKind::Detail, -1}, 0);
    // The list shows millimetres while the template holds thousandths of a millimetre, so 12.5 is
    // stored as 12500 and 40 as 40000.
    editor<QDoubleSpinBox>("Left")->setValue(12.5);
    editor<QDoubleSpinBox>("Width")->setValue(40);
    editor<QCheckBox>("FontBold")->setChecked(true);
    editor<QDoubleSpinBox>("FontSize")->setValue(14);
    editor<QComboBox>("Alignment")->setCurrentText(QStringLiteral("Right"));
    editor<QCheckBox>("Stretch")->setChecked(true);
    typeInto("DisplayFormat", QStringLiteral("MM/dd/yyyy"));
    const ReportObject &o = detailObject(0);
    EXPECT_EQ(o.left, 12500);
    EXPECT_EQ(o.width, 40000);
    EXPECT_TRUE(o.font.bold);
    EXPECT_DOUBLE_EQ(o.font.size, 14.0);
    EXPECT_EQ(o.alignment, Alignment::Right);
    EXPECT_TRUE(o.stretch);
    EXPECT_EQ(o.displayFormat, QStringLiteral("MM/dd/yyyy"));
    EXPECT_TRUE(report->modified());

    auto *field = editor<QComboBox>("DataField");
    QStringList offered;
    for (int i = 0; i < field->count(); ++i)
        offered << field->itemText(i);
    // The comparison is exact, so an extra entry, such as a blank one, or another order fails too.
    EXPECT_EQ(offered, (QStringList{"RecordNumber", "Requester", "Status"}));
    field->setCurrentText(QStringLiteral("Status"));
    EXPECT_EQ(detailObject(0).dataField, QStringLiteral("Status"));
}

// A text set taller than its band (5 mm down, 10 mm high in a band of
// 10 mm) takes the band down with it.
TEST_F(PropertiesTest, AnObjectSetPastItsBandGrowsTheBand)
{
    document->select({BandKind::Detail, -1}, 0);
    editor<QDoubleSpinBox>("Top")->setValue(5);
    editor<QDoubleSpinBox>("Height")->setValue(10);
    EXPECT_EQ(detailObject(0).top + detailObject(0).height, 15000);
    EXPECT_EQ(definition().band(BandKind::Detail)->height, 15000);
    // The object now ends at 5 + 3 = 8 mm, well inside the 15 mm band, which keeps its height all
    // the same.
    editor<QDoubleSpinBox>("Height")->setValue(3);
    EXPECT_EQ(definition().band(BandKind::Detail)->height, 15000) << "a band never shrinks by itself";
}

TEST_F(PropertiesTest, NamesStayUniqueAndNonEmpty)
{
    document->select({BandKind::Detail, -1}, 0);
    typeInto("Name", QStringLiteral("lblTitle"));
    EXPECT_EQ(detailObject(0).name, QStringLiteral("txtRequester")) << "the label has that name";
    // A refused name is also taken out of the editor, so the list does not show a name the
    // template lacks.
    EXPECT_EQ(editor<QLineEdit>("Name")->text(), QStringLiteral("txtRequester"));
    // Two blanks count as an empty name.
    typeInto("Name", QStringLiteral("  "));
    EXPECT_EQ(detailObject(0).name, QStringLiteral("txtRequester"));
    typeInto("Name", QStringLiteral("txtWho"));
    EXPECT_EQ(detailObject(0).name, QStringLiteral("txtWho"));
}

TEST_F(PropertiesTest, EachSelectionShowsItsOwnProperties)
{
    document->select({BandKind::PageHeader, -1}, 0);
    EXPECT_TRUE(inspector->propertyNames().contains(QStringLiteral("Caption")));
    EXPECT_FALSE(inspector->propertyNames().contains(QStringLiteral("DataField")));
    typeInto("Caption", QStringLiteral("Open Requests"));
    EXPECT_EQ(definition().band(BandKind::PageHeader)->objects[0].caption, QStringLiteral("Open Requests"));

    // Without an object index the band itself is selected, and the list changes to the band's
    // properties.
    document->select({BandKind::Detail, -1});
    EXPECT_EQ(inspector->propertyNames(), (QStringList{"Height", "Visible", "Columns"}));
    editor<QDoubleSpinBox>("Height")->setValue(7.5);
    EXPECT_EQ(definition().band(BandKind::Detail)->height, 7500);

    // With nothing selected the list shows the report's own properties.
    document->clearSelection();
    EXPECT_EQ(inspector->propertyNames(), (QStringList{"ReportName", "MainPipeline"}));

    // A drag on the canvas shows in the list.
    document->select({BandKind::Detail, -1}, 0);
    // The bounds are in the template's unit, so a left edge of 3000 has to show as 3.0 mm.
    document->setSelectedBounds(QRect(3000, 1000, 20000, 4000));
    EXPECT_DOUBLE_EQ(editor<QDoubleSpinBox>("Left")->value(), 3.0);

    // Another template loaded: its own values, nothing selected.
    ReportTemplate other = definition();
    other.name = QStringLiteral("Other");
    // The object from the drag is still selected here, so the check that follows proves that
    // loading a template drops the selection. The pipeline stays "Requests" because other began as
    // a copy.
    report->setDefinition(other);
    EXPECT_FALSE(document->hasSelection());
    EXPECT_EQ(editor<QLineEdit>("ReportName")->text(), QStringLiteral("Other"));
    EXPECT_EQ(editor<QComboBox>("MainPipeline")->currentText(), QStringLiteral("Requests"));
}

TEST_F(PropertiesTest, PageSetupSetsPaperOrientationMarginsAndPrinter)
{
    PageSetupDialog dialog(definition());
    EXPECT_EQ(dialog.cbPaper->currentText(), QStringLiteral("Letter"));
    // The spin box has to show three decimals, or the stored 279401 would be rounded to 279.4.
    EXPECT_DOUBLE_EQ(dialog.spinPaperHeight->value(), 279.401);
    dialog.cbPaper->setCurrentText(QStringLiteral("A4"));
    // QComboBox emits activated only when the user picks an entry, not on setCurrentText(), so the
    // test emits it itself.
    emit dialog.cbPaper->activated(dialog.cbPaper->currentIndex());
    EXPECT_DOUBLE_EQ(dialog.spinPaperWidth->value(), 210.0);
    dialog.rbLandscape->setChecked(true);
    dialog.spinMarginLeft->setValue(20);
    dialog.spinMarginTop->setValue(15.5);
    dialog.cbPrinter->setCurrentText(QStringLiteral("Default"));
    dialog.applyTo(definition());
    const PageSetup &page = definition().page;
    EXPECT_EQ(page.paperName, QStringLiteral("A4"));
    // Landscape does not swap the sides: the paper stays 210 by 297 mm, and the orientation is
    // stored beside it.
    EXPECT_EQ(QSize(page.paperWidth, page.paperHeight), QSize(210000, 297000));
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    EXPECT_EQ(page.marginLeft, 20000);
    EXPECT_EQ(page.marginTop, 15500);
    // This margin was not edited, so it has to come through the dialog unchanged.
    EXPECT_EQ(page.marginRight, 6350);
    EXPECT_EQ(definition().printer.printerName, QStringLiteral("Default"));

    PageSetupDialog custom(definition());
    // A width of 100 mm no longer fits A4, so the paper name changes to match the size.
    custom.spinPaperWidth->setValue(100);
    EXPECT_EQ(custom.cbPaper->currentText(), QStringLiteral("Custom"));
}

TEST_F(PropertiesTest, PageSetupRefusesMarginsThatLeaveNoRoom)
{
    definition().printer.printerName = QStringLiteral("Shop Floor Laser");
    PageSetupDialog dialog(definition());
    EXPECT_EQ(dialog.cbPrinter->currentText(), QStringLiteral("Shop Floor Laser"))
        << "a printer this computer lacks stays the template's choice";
    // The margins add up to 220 mm, more than the 215.9 mm width of Letter paper.
    dialog.spinMarginLeft->setValue(110);
    dialog.spinMarginRight->setValue(110);
    auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    ok->click();
    // A QDialog that has not been finished also has the result Rejected, so this shows that OK did
    // not accept; the message shows that the click was handled.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_EQ(messages.texts(), QStringList{"The margins leave no room to print on this paper."});
    // 110 + 10 = 120 mm leaves room to print, and the same dialog can then be accepted.
    dialog.spinMarginRight->setValue(10);
    ok->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}
