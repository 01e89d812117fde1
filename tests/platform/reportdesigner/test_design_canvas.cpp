// The design page's canvas driven with the mouse and the keys: selecting,
// dragging, the eight handles, nudging, deleting, adding every kind of
// object, band heights and dropped fields, all reaching the template in µm.
#include "tests/platform/reportdesigner/DesignerFixture.h"
#include "tests/support/omNamedRows.h"

#include "platform/reportdesigner/omDesignCanvas.h"
#include "platform/reportdesigner/omDesignPage.h"
#include "platform/reportdesigner/omFieldPicker.h"

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

using namespace omtest;
using namespace omreport;

namespace {

class CanvasTest : public DesignerTest {
public:
    void SetUp() override
    {
        DesignerTest::SetUp();
        showOn(DesignerPage::Design);
        page = static_cast<DesignPage *>(window->page(DesignerPage::Design));
        canvas = page->canvas();
    }
    QRect bounds(const ReportObject &o) const { return QRect(o.left, o.top, o.width, o.height); }
    // Worked out anew on each call, since the object moves between drags.
    QPoint centreOf(int index) const { return canvas->objectArea(kDetail, index).center(); }
    // The button goes down at one point, the mouse passes the halfway point and is let go at the
    // end. The result has to depend on the whole distance and not on how the halfway step was
    // snapped.
    void drag(const QPoint &from, const QPoint &by)
    {
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(canvas, from + by / 2);
        QTest::mouseMove(canvas, from + by);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + by);
    }

    static constexpr BandRef kDetail{BandKind::Detail, -1};
    DesignPage *page = nullptr;
    DesignCanvas *canvas = nullptr;
};

}  // namespace

TEST_F(CanvasTest, ClickSelectsAndDragMovesOnTheMillimetreGrid)
{
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    // The selection points at the object inside the template itself, not at a copy, so the
    // addresses can be compared.
    ASSERT_EQ(document->selectedObject(), &detailObject(0));

    // 20 px right and 8 px down at 4 px a millimetre.
    drag(centreOf(0), QPoint(20, 8));
    // From (10, 4) mm, 20 px is 5 mm across and 8 px is 2 mm down, which gives (15, 6) mm. A move
    // leaves the size alone.
    EXPECT_EQ(bounds(detailObject(0)), QRect(15000, 6000, 25000, 5000));
    EXPECT_TRUE(report->modified());

    // 3 px (0.75 mm) snaps to the next millimetre, 1 px back to where it was.
    drag(centreOf(0), QPoint(3, 1));
    // Across, 15.75 mm rounds to 16; down, 6.25 mm rounds back to 6.
    EXPECT_EQ(bounds(detailObject(0)), QRect(16000, 6000, 25000, 5000));

    // Nothing starts left of the band.
    drag(centreOf(0), QPoint(-400, 0));
    // 400 px would be 100 mm to the left, so the object stops at 0.
    EXPECT_EQ(detailObject(0).left, 0);

    // Five pixels in from the corner the click misses both the object and the band's lower edge,
    // which a drag would take as a change of height.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->bandArea(kDetail).bottomRight() - QPoint(5, 5));
    EXPECT_EQ(document->selectedObject(), nullptr);
    EXPECT_TRUE(document->hasSelection()) << "the band itself is selected";
}

namespace {

struct HandleCase {
    const char *name;
    int handle;
    QPoint by;       // pixels
    QRect expected;  // µm; the object starts at (10, 4) mm, 25 x 5 mm
};

class HandleTest : public CanvasTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleTest, ResizesFromThatEdgeOrCorner)
{
    const HandleCase &c = GetParam();
    // The object has to be selected first, because handleCentre() takes no object and gives the
    // handles of the selected one.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    drag(canvas->handleCentre(c.handle), c.by);
    EXPECT_EQ(bounds(detailObject(0)), c.expected);
}

// Handles are numbered clockwise from the top left, so corners are even and edges odd. The side
// opposite the handle stays put: for "top left", -8 and -4 px are -2 and -1 mm, so the object
// starts at (8, 3) mm and grows to 27 by 6, with its right and bottom still at 35 and 9 mm. An
// edge ignores movement along itself, as the 30 px across in "top". In the last two cases the size
// stops at one step of 1 mm; for "never turned over" that puts the corner at 34 and 8 mm.
INSTANTIATE_TEST_SUITE_P(Handles, HandleTest,
                         ::testing::Values(HandleCase{"top left", 0, {-8, -4}, {8000, 3000, 27000, 6000}},
                                           HandleCase{"top", 1, {30, -8}, {10000, 2000, 25000, 7000}},
                                           HandleCase{"top right", 2, {12, 4}, {10000, 5000, 28000, 4000}},
                                           HandleCase{"right", 3, {-20, 40}, {10000, 4000, 20000, 5000}},
                                           HandleCase{"bottom right", 4, {8, 4}, {10000, 4000, 27000, 6000}},
                                           HandleCase{"bottom", 5, {0, 12}, {10000, 4000, 25000, 8000}},
                                           HandleCase{"bottom left", 6, {4, 8}, {11000, 4000, 24000, 7000}},
                                           HandleCase{"left", 7, {-40, 0}, {0, 4000, 35000, 5000}},
                                           HandleCase{
                                               "never below one step", 4, {-200, -200}, {10000, 4000, 1000, 1000}},
                                           HandleCase{"never turned over", 0, {200, 200}, {34000, 8000, 1000, 1000}}),
                         RowName());

}  // namespace

TEST_F(CanvasTest, ArrowKeysNudgeShiftArrowsSizeAndDeleteRemoves)
{
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    // Each arrow moves the object one step of 1 mm: two to the right take 10 to 12 mm and one up
    // takes 4 to 3 mm.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Up);
    EXPECT_EQ(bounds(detailObject(0)), QRect(12000, 3000, 25000, 5000));
    // With Shift the top left corner stays and the size changes: down makes the object 1 mm
    // higher, left makes it 1 mm narrower.
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(bounds(detailObject(0)), QRect(12000, 3000, 24000, 6000));
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(definition().band(BandKind::Detail)->objects.empty());
    // The selection must be cleared along with the object, or it would point at an element the
    // vector no longer holds.
    EXPECT_EQ(document->selectedObject(), nullptr);
}

// An object placed or sized past its band's bottom takes the band down
// with it; one whose band is then made lower than it shows in red what of
// it the band cuts and does not print.
TEST_F(CanvasTest, AnObjectPlacedPastItsBandGrowsItAndOneItCutsIsMarked)
{
    // Counts the red pixels of the object's area that lie below its band, in a picture of the
    // canvas as it is drawn. Rows start one pixel past the band's edge and end at the object's
    // bottom or the picture's, whichever comes first, so that pixelColor() is not asked for a row
    // outside the picture.
    const auto redBelowTheBand = [this] {
        const QImage shown = canvas->grab().toImage();
        const QRect band = canvas->bandArea(kDetail);
        const QRect object = canvas->objectArea(kDetail, 0);
        int red = 0;
        for (int y = band.top() + band.height() + 1; y < std::min(shown.height(), object.bottom()); ++y)
            for (int x = object.left(); x <= object.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // The comparison counts as 1 or 0: a pixel is red when its red part is strong and
                // both others are weak.
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return red;
    };
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    drag(canvas->handleCentre(5), QPoint(0, 40));  // the bottom 10 mm lower: 19 mm in a band of 10
    EXPECT_EQ(bounds(detailObject(0)), QRect(10000, 4000, 25000, 15000));
    // The object now ends at 4 + 15 = 19 mm, and the band grows to just that height. With nothing
    // sticking out, no red is drawn.
    EXPECT_EQ(definition().band(BandKind::Detail)->height, 19000);
    EXPECT_EQ(redBelowTheBand(), 0);

    // Read again after the band has grown, since its lower edge has moved.
    const QRect area = canvas->bandArea(kDetail);
    // The band's lower edge is taken near its right end, clear of the object. 24 px up is 6 mm, so
    // the band goes from 19 to 13 mm although the object still reaches 19.
    drag(QPoint(area.right() - 10, area.top() + area.height()), QPoint(0, -24));
    EXPECT_EQ(definition().band(BandKind::Detail)->height, 13000) << "a band is made lower as the user says";
    // The strip cut off is about 100 by 24 px, so 50 red pixels ask for a mark that can be seen
    // without fixing how it is drawn.
    EXPECT_GT(redBelowTheBand(), 50);
}

TEST_F(CanvasTest, TheLowerEdgeOfABandSetsItsHeight)
{
    const QRect area = canvas->bandArea(kDetail);
    drag(QPoint(area.right() - 10, area.top() + area.height()), QPoint(0, 22));
    EXPECT_EQ(definition().band(BandKind::Detail)->height, 16000) << "22 px is 5.5 mm, snapped to 6 mm";
    // The canvas follows the template: 16 mm at 4 px a millimetre is 64 px.
    EXPECT_EQ(canvas->bandArea(kDetail).height(), 64);
}

namespace {

// objectName is the name the first added object of that kind is expected to get.
struct KindCase {
    const char *name;
    ObjectKind kind;
    const char *objectName;
};

class AddKindTest : public CanvasTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AddKindTest, TheArmedToolAddsOneWhereTheBandIsClicked)
{
    const KindCase &c = GetParam();
    // Triggering the tool arms the canvas with this kind; nothing is added until a band is
    // clicked.
    page->tool(c.kind)->trigger();
    // The point is measured from the band's corner and snaps to (40, 2) mm. It lies to the right
    // of the data text, which ends at 35 mm, so the click falls on empty band.
    const QPoint at = canvas->bandArea(kDetail).topLeft() + QPoint(161, 7);  // 40.25 mm, 1.75 mm
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    const std::vector<ReportObject> &objects = definition().band(BandKind::Detail)->objects;
    ASSERT_EQ(objects.size(), 2u);
    const ReportObject &added = objects.back();
    EXPECT_EQ(added.kind, c.kind);
    EXPECT_EQ(added.name, QLatin1String(c.objectName));
    EXPECT_EQ(added.left, 40000);
    EXPECT_EQ(added.top, 2000);
    EXPECT_GT(added.width, 0);
    EXPECT_GT(added.height, 0);
    // The new object is selected at once, and by its address in the template.
    EXPECT_EQ(document->selectedObject(), &added);
    EXPECT_FALSE(canvas->addKind().has_value()) << "the tool adds one object, then clicks select again";
    // A second click on empty band must not add another object now that the tool has been put
    // away.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at + QPoint(200, 0));
    EXPECT_EQ(definition().band(BandKind::Detail)->objects.size(), 2u);
}

// The name is a prefix for the kind and a number. The number is 1 in each row because neither
// lblTitle nor txtRequester uses one of these prefixes. Data texts and calcs have prefixes that
// differ from the names of their kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, AddKindTest,
                         ::testing::Values(KindCase{"label", ObjectKind::Label, "Label1"},
                                           KindCase{"data text", ObjectKind::DataText, "DBText1"},
                                           KindCase{"memo", ObjectKind::Memo, "Memo1"},
                                           KindCase{"rich text", ObjectKind::RichText, "RichText1"},
                                           KindCase{"line", ObjectKind::Line, "Line1"},
                                           KindCase{"shape", ObjectKind::Shape, "Shape1"},
                                           KindCase{"image", ObjectKind::Image, "Image1"},
                                           KindCase{"system variable", ObjectKind::SystemVariable, "SystemVariable1"},
                                           KindCase{"calc", ObjectKind::Calc, "DBCalc1"}),
                         RowName());

}  // namespace

TEST_F(CanvasTest, AFieldDroppedOnABandBecomesADataText)
{
    FieldPicker *picker = page->fieldPicker();
    QStringList pipelines;
    for (int i = 0; i < picker->topLevelItemCount(); ++i)
        pipelines << picker->topLevelItem(i)->text(0);
    // The report's views come first, then the pipelines the fixture passed in programPipelines.
    EXPECT_EQ(pipelines, (QStringList{"Requests", "CompanyInfo"}));
    QTreeWidgetItem *requests = picker->topLevelItem(0);
    QStringList fields;
    for (int i = 0; i < requests->childCount(); ++i)
        fields << requests->child(i)->text(0);
    EXPECT_EQ(fields, (QStringList{"RecordNumber", "Requester", "Status"})) << "learnt by running the view for no rows";

    // mimeData() hands over a new object that the caller owns, here for the field "Status". It has
    // to outlive both events, which hold no more than a pointer to it.
    std::unique_ptr<QMimeData> data(picker->mimeData({requests->child(2)}));
    ASSERT_TRUE(data);
    const QPoint at = canvas->bandArea(kDetail).topLeft() + QPoint(100, 4);
    // In a real drag Qt sends the drop only if the canvas accepted the drag before it. Here both
    // events are sent by hand, so each is checked for itself.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    ASSERT_TRUE(drop.isAccepted());
    const ReportObject &added = definition().band(BandKind::Detail)->objects.back();
    EXPECT_EQ(added.kind, ObjectKind::DataText);
    EXPECT_EQ(added.dataPipeline, QStringLiteral("Requests"));
    EXPECT_EQ(added.dataField, QStringLiteral("Status"));
    // 100 and 4 px from the band's corner are 25 and 1 mm, on the same grid as objects placed with
    // a tool.
    EXPECT_EQ(QPoint(added.left, added.top), QPoint(25000, 1000));

    std::unique_ptr<QMimeData> pipelineOnly(picker->mimeData({requests}));
    EXPECT_FALSE(pipelineOnly) << "a pipeline is not a field";
}

TEST_F(CanvasTest, TheBandListAddsAndRemovesOptionalBands)
{
    QListWidget *bands = page->bandList();
    // value(0) gives null and does not fail when no entry has this text, so the check after it can
    // report the miss.
    QListWidgetItem *title = bands->findItems(QStringLiteral("Title"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->checkState(), Qt::Unchecked);
    title->setCheckState(Qt::Checked);
    // Pending events are let through after each tick before the template and the canvas are read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(definition().band(BandKind::Title));
    // Just the margin and the title's own caption lie above it, so no other band comes first.
    EXPECT_EQ(canvas->bandArea({BandKind::Title, -1}).top(), DesignCanvas::kMargin + DesignCanvas::kCaptionHeight)
        << "the title prints first";
    bands->findItems(QStringLiteral("Page Header"), Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
    QCoreApplication::processEvents();
    EXPECT_FALSE(definition().band(BandKind::PageHeader));
    // The detail entry has no box to untick, so the list offers no way to take that band out.
    EXPECT_FALSE(bands->findItems(QStringLiteral("Detail"), Qt::MatchExactly).value(0)->flags() &
                 Qt::ItemIsUserCheckable);
}
