// The work-order view: which work order it shows, its read-only datasets,
// the notes it opens and the layouts it keeps.
#include "tests/support/request/omRequestFixture.h"

#include "request/notes/NotesEditorWindow.h"
#include "request/workorders/EllipsisButtonDelegate.h"
#include "request/workorders/WorkOrderNotesEditor.h"
#include "request/workorders/WorkOrderWindow.h"

#include "common/forms/AppInfo.h"
#include "common/forms/NullableDateEdit.h"

#include "platform/grid/omFilterBuilder.h"
#include "platform/grid/omGridView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace omtest {
namespace {

// Takes the place of the notes editor for as long as it lives: the constructor registers it with
// SetWoNotesEditor and the destructor registers null, so it must exist before the window calls the
// editor. It keeps what it was handed, for a test to compare afterwards.
class RecordingNotesEditor : public WoNotesEditor {
public:
    RecordingNotesEditor() { SetWoNotesEditor(this); }
    ~RecordingNotesEditor() override { SetWoNotesEditor(nullptr); }
    void SetupHTMLEditor(QTextEdit *s, bool allow) override
    {
        source = s;
        allowEdit = allow;
    }
    // Takes the text at the moment of the call, so an entry shows what the source held when
    // loading was asked for. The QPointer turns null if the source is destroyed, and then an empty
    // string is recorded.
    void LoadEditor() override { loaded << (source ? source->toPlainText() : QString()); }
    void PopupNotesMenu(const QPoint &) override { ++popups; }

    QPointer<QTextEdit> source;
    // Starts true, so that false can only come from a SetupHTMLEditor call.
    bool allowEdit = true;
    QStringList loaded;
    int popups = 0;
};

class WoInfoTest : public RequestMainTest {
public:
    void SetUp() override
    {
        RequestMainTest::SetUp();
        // 5001 is filled in throughout, 5002 has a null date and mostly empty fields, and 7 is
        // stored twice to give a doubled number. The tests refer to these values literally, so a
        // change here has to be followed there.
        exec("insert into WoMaster (Numbered, UnitName, Site, Company, ScheduledDate, Reference, HubReading, Downtime, "
             "WOCategoryID, Requester, WOGroup, Employee, Notes, MgmtOfChange) values "
             "(5001, 'Boiler 1', 'North', 'Orvane', '2026-03-04 00:00:00.000', 'Normal', 12450, 3.5, 'Corrective', "
             "'Ann Smith', 'Utilities', 'Riley Stone', '<p>Replaced the <b>flame</b> sensor.</p>', 'Y'), "
             "(5002, 'Boiler 1', 'North', 'Orvane', null, '', 0, 0, '', '', '', '', '', 'N'), "
             "(7, 'Twin A', '', '', null, '', 0, 0, '', '', '', '', '', 'N'), "
             "(7, 'Twin B', '', '', null, '', 0, 0, '', '', '', '', '', 'N')");
        // Lines stored out of order: the view orders them by ItemSeq.
        exec("insert into WoDetail (WorkOrder, RecordTypeNumber, ItemSeq, ItemNumber, Description, Completed, "
             "Notes_General, Notes_Safety, Notes_UnitSpecific, Notes_General_Text, Notes_Safety_Text, Notes_Unit_Text) "
             "values "
             "(5001, 1, 2, 'SVC-2', 'Combustion test', 'N', '<p>S2 general</p>', '<p>S2 safety</p>', '<p>S2 unit</p>', "
             "'S2 general', 'S2 safety', 'S2 unit'), "
             "(5001, 1, 1, 'SVC-1', 'Clean burner', 'Y', '<p>S1 general</p>', '<p>S1 safety</p>', '<p>S1 unit</p>', "
             "'S1 general', 'S1 safety', 'S1 unit'), "
             "(5001, 2, 1, 'FS-220', 'Flame sensor', 'Y', '<p>P1 general</p>', '<p>P1 safety</p>', '<p>P1 unit</p>', "
             "'P1 general', 'P1 safety', 'P1 unit'), "
             "(5001, 2, 2, 'GS-10', 'Gasket set', 'N', '<p>P2 general</p>', '<p>P2 safety</p>', '<p>P2 unit</p>', "
             "'P2 general', 'P2 safety', 'P2 unit'), "
             "(5003, 1, 1, 'SVC-X', 'Another work order', 'N', '', '', '', '', '', '')");
    }

    // Deferred deletions of widgets are carried out first, while what the base fixture set up
    // still exists.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RequestMainTest::TearDown();
    }

    // Shows the work order and runs check on the window while it is up, then
    // closes it. False when the window was never shown.
    bool showWorkOrder(const QVariant &workOrder, const std::function<void(TfrmWo &)> &check)
    {
        bool shown = false;
        QTimer timer;
        timer.setSingleShot(true);
        // ShowWorkOrderInfo returns only after the window has closed, so the check has to come
        // from a timer that fires in the event loop running meanwhile. When only a message
        // appears, the visibility test leaves shown false. The timer is a local object, so it
        // cannot fire after this function has returned and its captured references are gone.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!frmWo || !frmWo->isVisible())
                return;
            // A failed ASSERT inside check returns from check alone, so the window is still closed
            // below and the test does not hang.
            shown = true;
            check(*frmWo);
            frmWo->btnCloseClick();
        });
        timer.start(0);
        ShowWorkOrderInfo(workOrder, nullptr);
        // A window released with deleteLater is destroyed here, before the caller looks at frmWo
        // or shows another work order.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    }

    // Reads the field from the first record to the end, so the list has the dataset's own order
    // and is empty for an empty dataset. The dataset is left at its end, not on the record it was
    // on.
    static QStringList column(omdata::Query &q, const char *field)
    {
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.fieldByName(QLatin1String(field)).asString();
        return values;
    }

    // Sends a press and a release to the middle of the ellipsis button, at the place the delegate
    // itself computes for the cell. The cell is scrolled into view first, because visualRect gives
    // a usable rectangle only for a visible one. ASSERT_GE returns from this function only, not
    // from the calling test.
    static void clickNotesButton(omgrid::GridTableView *view, int row, const char *field)
    {
        const int c = view->gridModel()->findColumn(QLatin1String(field));
        ASSERT_GE(c, 0) << field;
        const QModelIndex index = view->gridModel()->index(row, c);
        view->scrollTo(index);
        const QPoint at = EllipsisButtonDelegate::buttonRect(view->visualRect(index)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The buttons argument is the state after the event: left is held after the press and
            // nothing after the release, while the button that caused the event is left both
            // times.
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }
};

// A null of no type, a null double, an empty string, 0 and "0" all count as not assigned. 9999
// matches no row and 7 matches two, and each of these has its own message.
TEST_F(WoInfoTest, RequestsWithoutAWorkOrderOrWithAnUnknownOrDoubledOneShowOnlyAMessage)
{
    const QString unassigned = QStringLiteral("This request has not been assigned to a work order.");
    const struct {
        QVariant workOrder;
        QString message;
    } cases[] = {
        {QVariant(), unassigned},
        {QVariant(QMetaType::fromType<double>()), unassigned},
        {QString(), unassigned},
        {0, unassigned},
        {QStringLiteral("0"), unassigned},
        {9999, QStringLiteral("This requested work order was not found.")},
        {7.0, QStringLiteral("More than one Work Order exist for Number 7.\n"
                             "Please check with maintenance or system administrator.")},
    };
    for (const auto &c : cases) {
        // Each case must produce exactly one message, so those of the case before are dropped.
        messages.shown.clear();
        EXPECT_FALSE(showWorkOrder(c.workOrder, [](TfrmWo &) {})) << c.workOrder.toString().toStdString();
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.shown.value(0).icon, omui::Icon::Information);
        EXPECT_TRUE(frmWo.isNull()) << "no window is left behind";
    }
}

// Shows one work order with everything filled in and one with hardly anything, the first asked for
// by a number and the second by a string.
TEST_F(WoInfoTest, ShowsTheHeaderNotesAndOrderedLinesOfTheWorkOrder)
{
    EXPECT_TRUE(showWorkOrder(5001, [](TfrmWo &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Work Order Info"));
        EXPECT_EQ(w.editNumbered->text(), QStringLiteral("5001"));
        EXPECT_EQ(w.editUnitName->text(), QStringLiteral("Boiler 1"));
        EXPECT_EQ(w.editHubReading->text(), QStringLiteral("12450"));
        EXPECT_EQ(w.editDowntime->text(), QStringLiteral("3.5"));
        EXPECT_EQ(w.editEmployee->text(), QStringLiteral("Riley Stone"));
        // The stored 2026-03-04 is shown with the month first.
        EXPECT_EQ(w.editScheduledDate->text(), QStringLiteral("03/04/2026"));
        EXPECT_FALSE(w.editScheduledDate->calendarPopup());
        EXPECT_TRUE(w.cbMgmtOfChange->isChecked());
        // The notes are stored as HTML and shown rendered, so the plain text has no tags left.
        EXPECT_EQ(w.DBHtmlWONotes->toPlainText(), QStringLiteral("Replaced the flame sensor."));
        EXPECT_TRUE(w.DBHtmlWONotes->isReadOnly());
        // SetUp stores SVC-2 before SVC-1, so this order can only come from sorting by ItemSeq.
        EXPECT_EQ(column(*w.sqlWkServices, "Description"),
                  (QStringList{QStringLiteral("Clean burner"), QStringLiteral("Combustion test")}));
        EXPECT_EQ(column(*w.sqlWkParts, "ItemNumber"),
                  (QStringList{QStringLiteral("FS-220"), QStringLiteral("GS-10")}));
        // Two of the five stored lines are services of 5001; the parts and the line of 5003 must
        // not be counted.
        EXPECT_EQ(w.ViewServices->gridModel()->recordCount(), 2);
        const int completed = w.ViewServices->gridModel()->findColumn(QStringLiteral("Completed"));
        // Row 0 is SVC-1 after sorting, whose stored 'Y' appears as a ticked box.
        EXPECT_EQ(w.ViewServices->gridModel()->index(0, completed).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    }));
    EXPECT_TRUE(messages.shown.isEmpty());

    EXPECT_TRUE(showWorkOrder(QStringLiteral("5002"), [](TfrmWo &w) {
        EXPECT_EQ(w.editNumbered->text(), QStringLiteral("5002"));
        EXPECT_FALSE(w.cbMgmtOfChange->isChecked());
        // No line is stored for 5002, so both grids are empty, but the window opens all the same.
        EXPECT_EQ(w.ViewServices->gridModel()->recordCount(), 0);
        EXPECT_EQ(w.ViewParts->gridModel()->recordCount(), 0);
    }));
}

// Each lines grid shows its filter box at the top, and the box's button
// opens the filter builder on that grid.
TEST_F(WoInfoTest, EachLinesGridFiltersThroughTheBuilderOfItsFilterBox)
{
    EXPECT_TRUE(showWorkOrder(5001, [](TfrmWo &w) {
        for (omgrid::GridTableView *view : {w.ViewServices, w.ViewParts}) {
            auto *box = view->findChild<QWidget *>(QStringLiteral("FilterBox"));
            ASSERT_TRUE(box && box->isVisible()) << view->objectName().toStdString();
            EXPECT_LE(box->geometry().bottom(), view->header()->geometry().top());
            bool opened = false;
            // Queued before the click below, because that click returns only when the builder has
            // closed. The lambda runs in the dialog's event loop, and opened stays false if no
            // builder is the active modal window.
            QTimer::singleShot(0, [&] {
                auto *builder = qobject_cast<omgrid::FilterBuilderDialog *>(QApplication::activeModalWidget());
                if (!builder)
                    return;
                opened = true;
                QTest::mouseClick(builder->findChild<QPushButton *>(QStringLiteral("btnAddCondition")), Qt::LeftButton);
                QTreeWidget *tree = builder->tree();
                // The added condition is the first child of the root group, and its column chooser
                // sits inside the widget placed in the tree's first column.
                auto *column = tree->itemWidget(tree->topLevelItem(0)->child(0), 0)->findChild<QComboBox *>(
                    QStringLiteral("Column"));
                column->setCurrentIndex(column->findText(QStringLiteral("Completed")));  // ticked at first
                builder->accept();
            });
            QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("FilterBoxCustomize")), Qt::LeftButton);
            EXPECT_TRUE(opened);
            // One line in each grid is completed, SVC-1 among the services and FS-220 among the
            // parts, so either grid goes from two records to one.
            EXPECT_EQ(view->gridModel()->recordCount(), 1);
            EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("FilterBoxText"))->text(),
                      QStringLiteral("[Completed] = 'Y'"));
        }
    }));
}

TEST_F(WoInfoTest, CaptionsAreWordsAndNoCaptionOrHeaderValueIsCut)
{
    // A longer company name than the one from SetUp, to put the width of the field to the test.
    exec("update WoMaster set Company='Orvane Demo Manufacturing' where Numbered=5001");
    EXPECT_TRUE(showWorkOrder(5001, [](TfrmWo &w) {
        const QFontMetrics company = w.editCompany->fontMetrics();
        EXPECT_GE(w.editCompany->width(), company.horizontalAdvance(w.editCompany->text()))
            << "\"" << w.editCompany->text().toStdString() << "\" shows whole";
        for (omgrid::GridTableView *view : {w.ViewServices, w.ViewParts}) {
            const omdata::GridModel &model = *view->gridModel();
            for (int c = 0; c < model.columnCount(); ++c) {
                const QString caption = model.headerData(c, Qt::Horizontal).toString();
                SCOPED_TRACE(view->objectName().toStdString() + " " + caption.toStdString());
                // A lower-case letter directly followed by a capital marks a field name:
                // "ItemNumber" matches, "Item Number" does not.
                EXPECT_FALSE(caption.contains(QRegularExpression(QStringLiteral("[a-z][A-Z]"))))
                    << "a caption of words, not a field name";
                // The column must be wider than its caption in the header's font, not merely equal
                // to it.
                EXPECT_GT(model.column(c).width, view->header()->fontMetrics().horizontalAdvance(caption));
            }
        }
        const omdata::GridModel &parts = *w.ViewParts->gridModel();
        EXPECT_EQ(parts.headerData(parts.findColumn(QStringLiteral("ViewPartsItemNumber")), Qt::Horizontal).toString(),
                  QStringLiteral("Item Number"));
    }));
}

TEST_F(WoInfoTest, NothingInTheWindowChangesAWorkOrderOrItsLines)
{
    EXPECT_TRUE(showWorkOrder(5001, [](TfrmWo &w) {
        // Each dataset must refuse all three ways of changing it and remain in browse state, so no
        // half-begun edit is left behind.
        for (omdata::Query *q : {w.sqlWkOrders, w.sqlWkServices, w.sqlWkParts}) {
            EXPECT_FALSE(q->edit()) << q->objectName().toStdString();
            EXPECT_FALSE(q->append()) << q->objectName().toStdString();
            EXPECT_FALSE(q->deleteRecord()) << q->objectName().toStdString();
            EXPECT_EQ(q->state(), omdata::DataSetState::Browse);
        }
        // Typing cannot reach the database either.
        EXPECT_TRUE(w.editUnitName->isReadOnly());
    }));
    EXPECT_TRUE(messages.shown.isEmpty()) << "refusals are silent";
    // Five is the number of lines SetUp stores, the one of 5003 included.
    EXPECT_EQ(scalar("select count(*) from WoDetail").toInt(), 5);
    EXPECT_EQ(scalar("select UnitName from WoMaster where Numbered=5001").toString(), QStringLiteral("Boiler 1"));
}

// Goes through the three kinds of notes in both grids, each reached by the button in its column
// and by the menu. The second line is the target throughout, which is why the expected texts begin
// with S2 or P2.
TEST_F(WoInfoTest, EveryNotesCommandOpensThatLinesNotesReadOnly)
{
    RecordingNotesEditor editor;
    // Exactly one of menuItem and column is set; the other is null and decides which way the notes
    // are opened.
    struct Case {
        bool services;
        const char *menuItem;  // null: the column's button
        const char *column;
        QString expected;
    };
    const Case cases[] = {
        {true, nullptr, "Notes_General_Text", QStringLiteral("S2 general")},
        {true, nullptr, "Notes_Safety_Text", QStringLiteral("S2 safety")},
        {true, nullptr, "Notes_Unit_Text", QStringLiteral("S2 unit")},
        {true, "View General Notes", nullptr, QStringLiteral("S2 general")},
        {true, "View Safety Notes", nullptr, QStringLiteral("S2 safety")},
        {true, "View Unit Specific Notes", nullptr, QStringLiteral("S2 unit")},
        {false, nullptr, "Notes_General_Text", QStringLiteral("P2 general")},
        {false, nullptr, "Notes_Safety_Text", QStringLiteral("P2 safety")},
        {false, nullptr, "Notes_Unit_Text", QStringLiteral("P2 unit")},
        {false, "View General Notes", nullptr, QStringLiteral("P2 general")},
        {false, "View Safety Notes", nullptr, QStringLiteral("P2 safety")},
        {false, "View Unit Specific Notes", nullptr, QStringLiteral("P2 unit")},
    };
    EXPECT_TRUE(showWorkOrder(5001, [&](TfrmWo &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.services ? "services " : "parts ") + (c.menuItem ? c.menuItem : c.column));
            omgrid::GridTableView *view = c.services ? w.ViewServices : w.ViewParts;
            // The notes travel through a text widget that belongs to the grid and is never
            // visible; the editor receives this widget as its source.
            QTextEdit *hidden = c.services ? w.DBHtmlSNotes : w.DBHtmlPNotes;
            // Cleared for each case, so that a command that does nothing cannot pass on the
            // results of the case before.
            editor.loaded.clear();
            editor.allowEdit = true;
            if (c.menuItem) {
                // A menu command works on the current record, so the second line is made current
                // beforehand.
                ASSERT_TRUE(view->gridModel()->makeCurrent(view->gridModel()->index(1, 0)));
                QMenu *menu = c.services ? w.menuServices : w.menuParts;
                QAction *item = nullptr;
                for (QAction *a : menu->actions())
                    if (a->text() == QLatin1String(c.menuItem))
                        item = a;
                ASSERT_NE(item, nullptr);
                item->trigger();
            } else {
                view->gridModel()->makeCurrent(view->gridModel()->index(0, 0));
                clickNotesButton(view, 1, c.column);
            }
            EXPECT_EQ(editor.source, hidden);
            EXPECT_FALSE(editor.allowEdit);
            EXPECT_EQ(editor.loaded, QStringList{c.expected});
            EXPECT_FALSE(hidden->isVisible());
        }
        // A right click in the work order's own notes offers the notes menu, read-only.
        editor.allowEdit = true;
        // Here the editor is asked for its menu instead of being loaded, and the source is the
        // visible notes widget.
        w.DBHtmlWONotesContextMenu(QPoint(5, 5));
        EXPECT_EQ(editor.source, w.DBHtmlWONotes);
        EXPECT_FALSE(editor.allowEdit);
        EXPECT_EQ(editor.popups, 1);
    }));
}

TEST_F(WoInfoTest, TheNotesEditorWindowOpensOverTheViewReadOnly)
{
    QString shown;
    bool readOnly = false, modal = false;
    EXPECT_TRUE(showWorkOrder(5001, [&](TfrmWo &w) {
        // Started before ViewNotes, which does not return until the editor window is closed. The
        // values are copied out while it is open and checked later.
        QTimer whileOpen;
        whileOpen.setSingleShot(true);
        QObject::connect(&whileOpen, &QTimer::timeout, [&] {
            ASSERT_TRUE(HTMLEditor_VCL && HTMLEditor_VCL->isVisible());
            shown = HTMLEditor_VCL->HtmlEditor1->toPlainText();
            readOnly = HTMLEditor_VCL->HtmlEditor1->isReadOnly();
            modal = HTMLEditor_VCL->isModal();
            HTMLEditor_VCL->close();
        });
        whileOpen.start(0);
        // Row 1 of the parts is GS-10, so its safety notes are the ones expected.
        ASSERT_TRUE(w.ViewParts->gridModel()->makeCurrent(w.ViewParts->gridModel()->index(1, 0)));
        w.ViewNotes(w.sqlWkParts, w.DBHtmlPNotes, QStringLiteral("Notes_Safety"));
        EXPECT_FALSE(HTMLEditor_VCL->isVisible());
    }));
    EXPECT_EQ(shown.trimmed(), QStringLiteral("P2 safety"));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(modal) << "a window shown over the modal view takes input only when modal itself";
    // The stored HTML must be the same after the notes have been opened and closed.
    EXPECT_EQ(scalar("select Notes_Safety from WoDetail where ItemNumber='GS-10'").toString(),
              QStringLiteral("<p>P2 safety</p>"));
    // Closing only hides the editor window, so the test deletes it itself.
    delete HTMLEditor_VCL;
}

// Changes one grid's layout in a first window, closes it and expects a second window to show the
// same layout.
TEST_F(WoInfoTest, GridLayoutsSavedOnCloseComeBackNextTime)
{
    // Layouts are kept per employee, so one has to be set, and the definitions read, before the
    // window opens.
    AppInfo.Employee = 1;
    dm->GetUserDefinitions(1);
    EXPECT_TRUE(showWorkOrder(5001, [](TfrmWo &w) {
        omdata::GridModel &m = *w.ViewServices->gridModel();
        m.setColumnVisible(m.findColumn(QStringLiteral("Employee")), false);
        m.setColumnWidth(m.findColumn(QStringLiteral("Description")), 333);
    }));
    // Closing the window wrote the layout, as a single row under the form's and the grid's names.
    EXPECT_EQ(scalar("select count(*) from EmployeeDefs where Form='frmWo' and Name='ViewServices'").toInt(), 1);

    EXPECT_TRUE(showWorkOrder(5001, [](TfrmWo &w) {
        omdata::GridModel &m = *w.ViewServices->gridModel();
        // Both kinds of change must return, the hidden column and the width of 333.
        EXPECT_FALSE(m.column(m.findColumn(QStringLiteral("Employee"))).visible);
        EXPECT_EQ(m.column(m.findColumn(QStringLiteral("Description"))).width, 333);
        EXPECT_TRUE(w.ViewParts->gridModel()->column(0).visible) << "the other grid keeps its own layout";
    }));
}

}  // namespace
}  // namespace omtest
