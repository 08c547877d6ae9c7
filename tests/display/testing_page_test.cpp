// The testing page through the operations the test loop and the tool bar use: the grid texts,
// strike-through, the "Edited" sign, scrolling, selection, omit/restore with the summary, the
// targets and the diagnosis window.

#include "display/testing_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "display/diagnosis_window.h"
#include "display/display_fixture.h"
#include "display/equipment_picture.h"
#include "display/magnified_target.h"
#include "display/shot_grid_model.h"
#include "display/small_target.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/up_down.h"

namespace tnx {
namespace {

using testing::DisplayWorld;

// Sends the pending DeferredDelete events of every object now, so anything given to deleteLater is
// destroyed at once instead of when an event loop next runs; the tests call it after closing a
// window so that the next toggle starts from no window.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test gets a fresh world of record, settings, results and units, and a testing page built on
// that world's context; no state passes from one test to the next.
class TestingPageTest : public ::testing::Test {
  protected:
    // The page is shown at its fixed size because the checks on visibility, visual rectangles,
    // grabbed pixels and window placement need a widget with real geometry.
    void SetUp() override {
        world = testing::MakeWorld();
        page = std::make_unique<TestingPage>(world->ctx);
        page->resize(TestingPage::kWidth, TestingPage::kHeight);
        page->show();
    }
    // The order matters: the page's windows are closed while the page still exists, then the page
    // goes, then pending deferred deletions run, so nothing scheduled for deletion outlives this
    // test's world.
    void TearDown() override {
        page->CloseWindows();
        page.reset();
        FlushDeletes();
    }

    // What the test loop does with a group taken over or replayed.
    void showGroup() {
        // Results are computed before the page is prepared, and the shot count is set before the
        // rows are filled, because ShowShotRow fills a row the count has already made (see the
        // five-row case below); targets are refreshed last, from the finished rows.
        world->compute();
        page->PrepareTestingPage(MeasureSelection{});
        page->ShowTestName(world->record.TestName.str());
        page->ShowGroupNumber(world->record.GroupNo);
        page->ShowShotCount(world->record.ShotCount);
        for (int n = 1; n <= world->record.ShotCount; ++n) page->ShowShotRow(n);
        page->RefreshTargets();
    }

    // Shots are numbered from 1 and model rows from 0, hence shot - 1; the list holds one text per
    // column the page currently shows.
    QStringList row(int shot) const {
        QStringList texts;
        for (int c = 0; c < page->gridModel()->columnCount(); ++c)
            texts << page->gridModel()->cellText(shot - 1, c);
        return texts;
    }

    // The row is scrolled into view first, since visualRect of a row outside the viewport would
    // send the click to a point that is not on that row.
    void clickRow(int shot) {
        QTableView* grid = page->grid();
        const QModelIndex index = page->gridModel()->index(shot - 1, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // The page is built from world->ctx and declared after world, so even without TearDown the
    // page is destroyed before the world it reads.
    std::unique_ptr<DisplayWorld> world;
    std::unique_ptr<TestingPage> page;
};

// Shots at 0.1, 0.2 and 0.25 s give times 0, 0.1 and 0.15 s from the first; rate of fire is 60 /
// interval, so 0.1 s gives 600 and 0.05 s gives 1200, while the first shot has no interval and
// shows "xxx".
TEST_F(TestingPageTest, GridRowsShowEveryColumnInTheUnitsOfTheRun) {
    world->putShot(1, 0.1, 2850, 2.5, -1.25);
    world->putShot(2, 0.2, 2850, -3.0, 4.0);
    world->putSilentShot(3, 0.25, 2850);
    showGroup();

    ASSERT_EQ(page->gridModel()->rowCount(), 3);
    EXPECT_EQ(row(1),
              (QStringList{" 1", "0.000000", "xxx", "2850", "0.000000", "xxx", "2.50", "-1.25"}));
    EXPECT_EQ(row(2),
              (QStringList{" 2", "0.100000", "600", "2850", "0.100000", "600", "-3.00", "4.00"}));
    // No microphone: the target columns are missing; a muzzle rate 0.05 s after shot 2.
    EXPECT_EQ(row(3),
              (QStringList{" 3", "0.150000", "1200", "2850", "----", "----", "----", "----"}));
    // Column 3's header names the velocity between screens 1 and 2, matching the summary's row
    // label.
    EXPECT_EQ(page->gridModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole), "Vel12");
}

TEST_F(TestingPageTest, MetricGridUsesTheMetricFactorsAndTheTargetDecimals) {
    // Units and decimals are set before showGroup because the cell texts are formatted when the
    // rows are shown, not when they are read.
    world->units = UnitSystem::MetricDefaults();
    world->parameters.entry(Parameter::Target).DPFormat = 1;
    world->putShot(1, 0.1, 2850, 2.5, -1.25);
    showGroup();
    // 2850 ft/s = 868.68 m/s; 2.5 in = 6.35 cm, -1.25 in = -3.175 cm, one decimal.
    EXPECT_EQ(row(1)[3], "869");
    EXPECT_EQ(row(1)[6], "6.4");
    EXPECT_EQ(row(1)[7], "-3.2");
}

// A 20 ft target in centimetres holds impacts of "-152.40", wider than the columns' sample
// "-12.34": the Horz and Vert columns widen to what the target holds, and nothing is cut off.
TEST_F(TestingPageTest, LocationColumnsHoldTheFarthestImpactOfALargeTarget) {
    world->units = UnitSystem::MetricDefaults();
    world->record.TrgtSize = 240;
    world->putShot(1, 0.1, 2850, -60.0, -64.76);
    showGroup();
    EXPECT_EQ(row(1)[6], "-152.40");
    EXPECT_EQ(row(1)[7], "-164.49");
    // The widths are measured with the grid's own font, the one the cells are drawn with, so a
    // column wider than the text's advance shows all of it.
    const QFontMetrics fm(page->grid()->font());
    for (int c : {6, 7})
        EXPECT_GT(page->grid()->columnWidth(c), fm.horizontalAdvance(row(1)[c])) << c;
}

TEST_F(TestingPageTest, RowsStayEmptyUntilShownAndAfterClearing) {
    world->putBurst(5);
    world->compute();
    page->PrepareTestingPage(MeasureSelection{});
    page->ShowShotCount(5);
    page->ShowShotRow(4);
    EXPECT_EQ(page->gridModel()->rowCount(), 5);  // the grid has a row per shot of the group
    EXPECT_TRUE(row(1)[0].isEmpty());
    EXPECT_EQ(row(4)[0], " 4");

    // A shot whose computation is marked failed keeps a blank row even after ShowShotRow is called
    // for it.
    world->results.setComputed(5, false);  // a shot whose computation failed
    page->ShowShotRow(5);
    EXPECT_TRUE(row(5)[0].isEmpty());

    // Clearing removes the rows themselves, not just their texts: the count drops from 5 to 0.
    page->ClearShotRows();
    EXPECT_EQ(page->gridModel()->rowCount(), 0);
}

TEST_F(TestingPageTest, OmittedShotsAreStruckThroughAndTheEditedSignFollowsTheFlag) {
    world->putBurst(3);
    world->record.omit(2) = 1;
    showGroup();
    // FontRole may give no value for a row that is not omitted, so the check needs a valid
    // QVariant before it reads strikeOut.
    auto struck = [&](int shot) {
        const QVariant font =
            page->gridModel()->data(page->gridModel()->index(shot - 1, 1), Qt::FontRole);
        return font.isValid() && font.value<QFont>().strikeOut();
    };
    EXPECT_FALSE(struck(1));
    EXPECT_TRUE(struck(2));

    // The Edited sign starts hidden and appears only when SetEditedSign(true) is called.
    EXPECT_FALSE(page->editSign()->isVisible());
    page->SetEditedSign(true);
    EXPECT_TRUE(page->editSign()->isVisible());
    EXPECT_EQ(page->editSign()->text(), " Edited ");
    EXPECT_EQ(page->editSign()->toolTip(), "Indicates this group has been edited.");
}

// With 30 rows, a click on shot 25 leaves six rows above it (top row 19); shot 3 cannot have six
// above, so the top stays at 1; ScrollToShot(20) also gives top row 19, as the expected values
// show.
TEST_F(TestingPageTest, ClickingARowScrollsItIntoViewWithItsNeighbours) {
    world->putBurst(30);
    showGroup();
    clickRow(25);
    EXPECT_EQ(page->currentRow(), 25);
    EXPECT_EQ(page->topRow(), 19);
    clickRow(3);
    EXPECT_EQ(page->topRow(), 1);
    page->ScrollToShot(20);  // 30 - 20 < 11: the last rows fill the grid
    EXPECT_EQ(page->topRow(), 19);
}

// Velocities 2800, 2900, 3000 and impacts at x = 0, 1, 2 on one line: dropping shot 3 makes the
// high 2900, the ES 2900 - 2800 = 100, the Horz average (0 + 1) / 2 = 0.50 and the group size
// 1.00; restoring it brings back 3000 and 2.00.
TEST_F(TestingPageTest, OmitRestoreTogglesTheShotAndRefreshesTheSummaryAndTargets) {
    world->putShot(1, 0.1, 2800, 0, 0);
    world->putShot(2, 0.2, 2900, 1, 0);
    world->putShot(3, 0.3, 3000, 2, 0);
    showGroup();
    page->ToggleSummary();
    page->ToggleTarget();
    ASSERT_TRUE(page->summaryOpen());
    ASSERT_TRUE(page->targetOpen());
    SummaryWindow* summary = page->summaryWindow();
    EXPECT_EQ(summary->grid()->cell(2, 3), "3000");  // Vel12 High
    EXPECT_EQ(page->targetWindow()->image()->scene().holes.size(), 3u);

    // The spy checks that OmitRestore reports its change once per call.
    QSignalSpy toggled(page.get(), &TestingPage::shotsOmitToggled);
    // The click makes shot 3 the selected row that OmitRestore acts on.
    clickRow(3);
    page->OmitRestore();
    EXPECT_TRUE(world->record.omitted(3));
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(summary->grid()->cell(2, 3), "2900");
    EXPECT_EQ(summary->grid()->cell(2, 5), "100");   // ES
    EXPECT_EQ(summary->grid()->cell(4, 1), "0.50");  // Horz Avg
    EXPECT_EQ(page->targetWindow()->image()->scene().holes.size(), 2u);
    EXPECT_EQ(page->targetWindow()->groupSizeText(), "1.00");

    page->OmitRestore();
    EXPECT_FALSE(world->record.omitted(3));
    EXPECT_EQ(summary->grid()->cell(2, 3), "3000");
    EXPECT_EQ(page->targetWindow()->image()->scene().holes.size(), 3u);
    EXPECT_EQ(page->targetWindow()->groupSizeText(), "2.00");
}

// Clicking shot 2 sets the anchor and shift-clicking model row 4 (shot 5) extends the selection,
// so shots 2 to 5 are omitted and 1 and 6 are left alone.
TEST_F(TestingPageTest, OmitRestoreActsOnEverySelectedRow) {
    world->putBurst(6);
    showGroup();
    clickRow(2);
    QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      page->grid()->visualRect(page->gridModel()->index(4, 0)).center());
    page->OmitRestore();
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(world->record.omitted(n), n >= 2 && n <= 5) << n;
}

TEST_F(TestingPageTest, SmallTargetMarksImpactsInsideTheTargetAndDropsOmittedOnes) {
    world->settings.TargetHoleSize = 2;     // 3 x 3 squares
    world->putShot(1, 0.1, 2850, 10, 5);    // 113, 53 on the small target
    world->putShot(2, 0.2, 2850, -10, -5);  // 33, 93
    showGroup();
    // Each call grabs a new image, so a check after RefreshTargets sees the repainted target and
    // not an earlier one.
    auto pixel = [&](int x, int y) {
        return page->smallTarget()->grab().toImage().pixelColor(x, y);
    };
    EXPECT_EQ(pixel(113, 53), QColor(Qt::black));
    EXPECT_EQ(pixel(114, 54), QColor(Qt::black));
    EXPECT_EQ(pixel(33, 93), QColor(Qt::black));
    // (73, 73) is the small target's centre, where no impact falls, so it stays white.
    EXPECT_EQ(pixel(73, 73), QColor(Qt::white));
    EXPECT_EQ(pixel(1, 1), QColor(Qt::red));  // the border

    world->record.omit(1) = 1;
    page->RefreshTargets();
    // Once shot 1 is omitted and the targets refreshed, its square is gone while shot 2's stays.
    EXPECT_EQ(pixel(113, 53), QColor(Qt::white));
    EXPECT_EQ(pixel(33, 93), QColor(Qt::black));
}

TEST_F(TestingPageTest, HolesLandWhereTheViewPutsThemForEveryDisplaySizeAndAnswerClicks) {
    world->putShot(1, 0.1, 2850, 0, 0);
    world->putShot(2, 0.2, 2850, 2, 1);
    world->putShot(3, 0.3, 2850, 2, 0);
    world->putSilentShot(4, 0.4, 2850);
    world->record.Gun.HoleSize = 0.45;
    showGroup();
    page->ToggleTarget();
    TargetWindow* target = page->targetWindow();
    ASSERT_NE(target, nullptr);
    // Spans 2 + 4h = 3.8 in across and 1 + 4h = 2.8 in up: s = W / 3.8 pixels an inch. The view
    // is centred on the middle of the bounds (1, 0.5): its left edge is at -0.9 in and its top at
    // 2.4 in. The group centre is (4/3, 1/3).
    struct SizeCase {
        int tag, image;
        std::array<QPoint, 3> holes;
        QPoint centre;
        int hole;
    };
    // Medium traced: s = 300 / 3.8 = 78.95; shot 1 at (0, 0) goes to ((0 + 0.9)·s, (2.4 - 0)·s) =
    // (71.1, 189.5) → (71, 189); the hole is 0.45·s = 35.5 → 36 pixels; the centre gives (2.233·s,
    // 2.067·s) → (176, 163).
    const SizeCase cases[] = {
        {TargetWindow::Small, 161, {{{38, 102}, {123, 59}, {123, 102}}}, {95, 88}, 19},
        {TargetWindow::Medium, 300, {{{71, 189}, {229, 111}, {229, 189}}}, {176, 163}, 36},
        {TargetWindow::Large, 560, {{{133, 354}, {427, 206}, {427, 354}}}, {329, 305}, 66},
    };
    // Each size is chosen by its button and must be stored in the settings; the same inches must
    // land where the view's scale puts them for each image width.
    for (const SizeCase& c : cases) {
        target->clickSizeButton(c.tag);
        EXPECT_EQ(world->settings.TargetDisplaySize, c.tag);
        MagnifiedTarget* image = target->image();
        EXPECT_EQ(image->width(), c.image);
        const auto& scene = image->scene();
        ASSERT_EQ(scene.holes.size(), 3u) << c.tag;  // shot 4 has no location
        for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.holes[i].centre, c.holes[i]) << c.tag << i;
        EXPECT_EQ(scene.holeDiameter, c.hole) << c.tag;
        ASSERT_TRUE(scene.centreLabel.has_value());
        // The label is drawn 6 pixels left and 9 up from the group centre's pixel.
        EXPECT_EQ(*scene.centreLabel, c.centre - QPoint(6, 9)) << c.tag;
        EXPECT_EQ(scene.centreHint, "Center of group\nHorz: 1.33\n Vert: 0.33");

        // A click on a hole selects its row and turns it lime.
        QTest::mouseClick(image, Qt::LeftButton, {}, c.holes[1]);
        EXPECT_EQ(page->currentRow(), 2);
        EXPECT_EQ(page->selectedShot(), 2);
        EXPECT_EQ(image->selectedShot(), 2);
        EXPECT_EQ(image->grab().toImage().pixelColor(c.holes[1]), QColor(0, 255, 0));
        QTest::mouseClick(image, Qt::LeftButton, {}, c.holes[0]);
        EXPECT_EQ(page->currentRow(), 1);
    }
    // sqrt(5) apart at most; radial SD sqrt((24/9 + 6/9) / 2); mean radius 1.0207.
    EXPECT_EQ(target->groupSizeText(), "2.24");
    EXPECT_EQ(target->radialSdText(), "1.29");
    EXPECT_EQ(target->meanRadiusText(), "1.02");
}

// Each image is square and 4 pixels shorter than its window (161 → 165, 300 → 304, 560 → 564); the
// panel's right edge must stay within the window's width.
TEST_F(TestingPageTest, TargetWindowSizesAndCollapsedControls) {
    world->putBurst(10);
    showGroup();
    page->ToggleTarget();
    TargetWindow* target = page->targetWindow();
    const std::tuple<int, QSize> sizes[] = {{TargetWindow::Small, {350, 165}},
                                            {TargetWindow::Medium, {489, 304}},
                                            {TargetWindow::Large, {751, 564}}};
    for (auto [tag, client] : sizes) {
        target->clickSizeButton(tag);
        EXPECT_EQ(target->size(), client) << tag;
        // The image stays whole inside the window.
        const QRect panel = target->imagePanel()->geometry();
        EXPECT_LE(panel.right(), target->width() - 1) << tag;
    }
    // Collapsed, the controls shrink to a 24-pixel strip left of the image panel, so the Large
    // window is 24 + 564 wide; expanding gives back 751 × 564.
    target->collapseControls();
    EXPECT_EQ(target->imagePanel()->x(), 24);
    EXPECT_EQ(target->width(), 24 + 564);
    target->expandControls();
    EXPECT_EQ(target->size(), QSize(751, 564));
}

// A single impact gets a view six holes wide, 6 × 0.31 = 1.86 in, the same as the six-hole view of
// a group without impacts; one impact has no group centre, so no centre label is placed.
TEST_F(TestingPageTest, OneImpactShowsNoCentreAndTheSmallTargetOutlinesTheView) {
    world->putShot(1, 0.1, 2850, 0, 0);
    showGroup();
    page->ToggleTarget();
    TargetWindow* target = page->targetWindow();
    EXPECT_DOUBLE_EQ(world->record.Gun.HoleSize, 0.31);
    EXPECT_FALSE(target->image()->scene().centreLabel.has_value());
    EXPECT_NEAR(target->image()->width() / target->view().scale, 1.86, 1e-9);
    EXPECT_EQ(target->gridSizeText(), "0.50");  // 1.86 / 7 = 0.27 -> 0.5
    // 1.5 in about the centre at 4.03 pixels an inch: 73 -+ 3, one pixel outside.
    const QImage small = page->smallTarget()->grab().toImage();
    // The outline's half-width is 0.75 in × 4.03 = 3.02 → 3 pixels, so its edge lies at 70 and 76
    // and pixel 69 is one pixel outside, yet blue.
    EXPECT_EQ(small.pixelColor(69, 73), QColor(Qt::blue));
    EXPECT_EQ(small.pixelColor(77, 71), QColor(Qt::white));  // the dots alternate
}

// The control works in hundredths of an inch, so position 31 stands for 0.31; stepping it by 4
// writes 0.35 back to the record's gun.
TEST_F(TestingPageTest, HoleSizeControlSetsTheGunHoleAndSmallHolesAreRaised) {
    world->putBurst(4);
    world->record.Gun.HoleSize = 0.05;
    showGroup();
    page->ToggleTarget();
    TargetWindow* target = page->targetWindow();
    // 5 is below the control's minimum: it shows 31 and the group takes 0.31.
    EXPECT_EQ(target->holeSizeControl()->position(), 31);
    EXPECT_DOUBLE_EQ(world->record.Gun.HoleSize, 0.31);
    EXPECT_EQ(target->holeSizeText(), "0.31");

    target->holeSizeControl()->stepBy(4);
    EXPECT_DOUBLE_EQ(world->record.Gun.HoleSize, 0.35);
    EXPECT_EQ(target->holeSizeText(), "0.35");

    // A stored group with a tiny hole, shown while the window is open.
    world->record.Gun.HoleSize = 0.05;
    // Refreshing with a 0.05 hole while the window is open raises it to 0.1, not to the control's
    // 31, as the expectation below shows.
    page->RefreshTargets();
    EXPECT_DOUBLE_EQ(world->record.Gun.HoleSize, 0.1);
}

// One shot gives an SD of 0 and an ES of 0.00, and a muzzle rate needs an earlier shot, hence
// "----" in the first column.
TEST_F(TestingPageTest, SummaryOfOneShotAndOfAGroupWithoutLocations) {
    world->putShot(1, 0.1, 2850, 1.5, 2.5);
    showGroup();
    page->ToggleSummary();
    SummaryGrid* grid = page->summaryWindow()->grid();
    EXPECT_EQ(page->summaryWindow()->windowTitle(), "Summary for test:  Lot 7 acceptance");
    // Columns: 1 muzzle ROF (shot 1 has none), 2 velocity, 3 target ROF, 4 Horz, 5 Vert.
    const QStringList avg = {grid->cell(1, 1), grid->cell(2, 1), grid->cell(3, 1), grid->cell(4, 1),
                             grid->cell(5, 1)};
    EXPECT_EQ(avg, (QStringList{"----", "2850", "----", "1.50", "2.50"}));
    EXPECT_EQ(grid->cell(2, 2), "0");     // SD
    EXPECT_EQ(grid->cell(4, 5), "0.00");  // ES
    EXPECT_EQ(grid->cell(0, 5), "ES");
    EXPECT_EQ(grid->cell(2, 0), "Vel12");
    EXPECT_EQ(page->summaryWindow()->groupSizeText(), "0.00");

    // The summary is closed and its deletion flushed, and the shot count is set to 0 before the
    // two silent shots are put, so they form the whole new group and the summary reopens fresh.
    page->ToggleSummary();
    FlushDeletes();
    world->record.ShotCount = 0;
    world->putSilentShot(1, 0.1, 2850);
    world->putSilentShot(2, 0.2, 2850);
    showGroup();
    page->ToggleSummary();
    grid = page->summaryWindow()->grid();
    EXPECT_EQ(grid->cell(4, 1), "----");
    EXPECT_EQ(grid->cell(5, 3), "----");
    // The two silent shots 0.1 s apart give a muzzle rate of 600, while Horz and Vert have no
    // locations and show "----".
    EXPECT_EQ(grid->cell(1, 1), "600");
    EXPECT_EQ(page->summaryWindow()->groupSizeText(), "0.00");
    EXPECT_EQ(page->summaryWindow()->radialSdText(), "0.00");

    // ClearSummary blanks the same window: values back to "----", the title without a test name,
    // and the group size empty.
    page->ClearSummary();
    EXPECT_EQ(grid->cell(2, 1), "----");
    EXPECT_EQ(page->summaryWindow()->windowTitle(), "Summary");
    EXPECT_TRUE(page->summaryWindow()->groupSizeText().isEmpty());
}

TEST_F(TestingPageTest, SummaryColumnsFollowTheShotGrid) {
    world->putBurst(3);
    showGroup();
    page->ToggleSummary();
    // Summary columns map to grid columns through the layout, so each summary width equals its
    // shot-grid column's width and the window is exactly as wide as their sum.
    const ColumnLayout& layout = page->columnLayout();
    const auto& widths = page->summaryWindow()->grid()->columnWidths();
    EXPECT_EQ(widths[0], layout.gridWidth(layout.gridColumnOf(ColRnd)));
    EXPECT_EQ(widths[1], layout.gridWidth(layout.gridColumnOf(ColMuzzleROF)));
    EXPECT_EQ(widths[5], layout.gridWidth(layout.gridColumnOf(ColVert)));
    int total = 0;
    for (int w : widths) total += w;
    EXPECT_EQ(page->summaryWindow()->width(), total);
    EXPECT_EQ(page->summaryWindow()->height(), 203);
}

TEST_F(TestingPageTest, WindowsOpenAtStoredPlacesAndRememberThemWhenClosed) {
    world->putBurst(3);
    showGroup();
    // The spy sees the open and then the close; the second emission carries false.
    QSignalSpy summaryDown(page.get(), &TestingPage::summaryOpenChanged);
    // -99 is stored for both coordinates, so the first opening does not use a stored place.
    world->settings.SummaryFrmLeft = world->settings.SummaryFrmTop = -99;
    page->ToggleSummary();
    QWidget* summary = page->summaryWindow();
    const QRect desk = summary->screen()->availableGeometry();
    // What is stored is the content's place, which the window is opened at again.
    summary->move(40, 30);
    // geometry() of a top-level widget excludes the frame, so after move(40, 30) the content's
    // corner is what closing stores and what reopening restores.
    const QPoint content = summary->geometry().topLeft();
    page->ToggleSummary();
    EXPECT_FALSE(page->summaryOpen());
    EXPECT_EQ(world->settings.SummaryFrmLeft, content.x());
    EXPECT_EQ(world->settings.SummaryFrmTop, content.y());
    ASSERT_EQ(summaryDown.count(), 2);
    EXPECT_FALSE(summaryDown.at(1).at(0).toBool());
    FlushDeletes();

    // A stored place off the right edge is pulled back onto the desktop.
    world->settings.TargetFrmLeft = desk.right() - 20;
    world->settings.TargetFrmTop = 10;
    page->ToggleTarget();
    QWidget* target = page->targetWindow();
    EXPECT_EQ(target->x() + target->frameGeometry().width(), desk.left() + desk.width());
    // The close box stores the place too.
    target->move(15, 25);
    const QPoint targetContent = target->geometry().topLeft();
    // Closing through the window itself, not through ToggleTarget, must also store the place and
    // clear the open state.
    target->close();
    EXPECT_FALSE(page->targetOpen());
    EXPECT_EQ(world->settings.TargetFrmLeft, targetContent.x());
    FlushDeletes();
    page->ToggleTarget();
    EXPECT_EQ(page->targetWindow()->geometry().topLeft(), targetContent);
}

TEST_F(TestingPageTest, SummaryAndTargetAreToolWindowsThatFirstOpenBesideTheGrid) {
    world->putBurst(3);
    showGroup();
    // The page sits at the screen's corner with no stored places, so the windows take their first
    // places beside it.
    page->move(0, 0);
    world->settings.SummaryFrmLeft = world->settings.SummaryFrmTop = -99;
    world->settings.TargetFrmLeft = world->settings.TargetFrmTop = -99;
    page->ToggleSummary();
    page->ToggleTarget();
    QWidget* summary = page->summaryWindow();
    QWidget* target = page->targetWindow();
    for (QWidget* w : {summary, target}) {
        // Above the main window but not above everything: the program's questions stay on top.
        EXPECT_EQ(w->windowType(), Qt::Tool) << w->objectName().toStdString();
        EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint) << w->objectName().toStdString();
        ASSERT_TRUE(w->windowHandle());
        // The transient parent is the page's window, which keeps the tool windows tied to it.
        EXPECT_EQ(w->windowHandle()->transientParent(), page->windowHandle());
        // Beside the grid, not over it.
        EXPECT_FALSE(w->frameGeometry().intersects(page->frameGeometry()))
            << w->objectName().toStdString();
    }
    EXPECT_FALSE(summary->frameGeometry().intersects(target->frameGeometry()));
}

TEST_F(TestingPageTest, EverySizeButtonGivesItsSizeFromEverySize) {
    world->putBurst(10);
    showGroup();
    world->settings.TargetFrmLeft = 300;
    // Started away from the desktop edges, so a size change is not also a move back onto the
    // desktop.
    world->settings.TargetFrmTop = 200;  // mid-screen
    page->ToggleTarget();
    TargetWindow* target = page->targetWindow();
    const QSize sizes[] = {{350, 165}, {489, 304}, {751, 564}};
    const QList<QAbstractButton*> buttons = target->findChildren<QAbstractButton*>();
    auto button = [&](const char* text) -> QAbstractButton* {
        for (QAbstractButton* b : buttons)
            if (b->text() == QLatin1String(text)) return b;
        return nullptr;
    };
    const char* names[] = {"Small", "Med.", "Large"};
    // All nine pairs are tried, staying on the same size as well, each time from a known starting
    // size, and the setting must follow the last button.
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            QTest::mouseClick(button(names[from]), Qt::LeftButton);
            ASSERT_EQ(target->size(), sizes[from]) << names[from];
            QTest::mouseClick(button(names[to]), Qt::LeftButton);
            EXPECT_EQ(target->size(), sizes[to]) << names[from] << " to " << names[to];
            EXPECT_EQ(world->settings.TargetDisplaySize, to);
        }
    }
}

TEST_F(TestingPageTest, PreparingAPageShowsDistancesAndOpensWindowsAutomatically) {
    world->settings.AutoOpenSummary = true;
    world->settings.AutoOpenTarget = true;
    world->putBurst(3);
    showGroup();
    EXPECT_EQ(page->equipment()->muzToScr1Label()->text(), " 10.00 ft ");
    EXPECT_EQ(page->equipment()->scr1ToScr3Label()->text(), " 2.00 ft ");
    EXPECT_EQ(page->scr2ToTrgtLabel()->text(), " 89.00 ft ");  // 100 - 10 - 2 / 2
    EXPECT_TRUE(page->summaryOpen());
    EXPECT_TRUE(page->targetOpen());
    EXPECT_EQ(page->targetWindow()->windowTitle(), "Target for test:  Lot 7 acceptance");

    // Without the target measurement the target window closes and cannot be opened.
    QSignalSpy available(page.get(), &TestingPage::targetAvailableChanged);
    MeasureSelection noTarget;
    noTarget.Target = false;
    // Preparing again without the target measurement closes the open target window, makes it
    // unavailable with one notification, keeps ToggleTarget from reopening it, and leaves four
    // grid columns instead of eight.
    page->PrepareTestingPage(noTarget);
    EXPECT_FALSE(page->targetOpen());
    EXPECT_FALSE(page->targetAvailable());
    ASSERT_EQ(available.count(), 1);
    page->ToggleTarget();
    EXPECT_FALSE(page->targetOpen());
    EXPECT_EQ(page->gridModel()->columnCount(), 4);
}

TEST_F(TestingPageTest, StatusIndicatorStates) {
    QLabel* indicator = page->equipment()->statusIndicator();
    const std::tuple<IndicatorState, const char*, QColor> states[] = {
        {IndicatorState::Ready, "   Ready", QColor(0, 255, 0)},
        {IndicatorState::Working, " Working", QColor(255, 255, 0)},
        {IndicatorState::Replay, "  Replay", QColor(0, 255, 255)}};
    for (auto [state, text, color] : states) {
        // Each visible state has its own padded text and background colour; Hidden only hides the
        // label.
        page->SetStatusIndicator(state);
        EXPECT_TRUE(indicator->isVisible());
        EXPECT_EQ(indicator->text(), text);
        EXPECT_EQ(indicator->palette().color(QPalette::Window), color);
    }
    page->SetStatusIndicator(IndicatorState::Hidden);
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(TestingPageTest, DoubleClickOpensTheDiagnosisOfTheShotWithItsRawTimes) {
    world->putShot(1, 0.1, 2850, 0, 0);
    world->putSilentShot(2, 0.2, 2850);
    showGroup();
    QSignalSpy opened(page.get(), &TestingPage::shotDoubleClicked);
    const QModelIndex index = page->gridModel()->index(1, 2);
    const QPoint at = page->grid()->visualRect(index).center();
    // A single click first selects the row, as a user's double-click begins; the double-click on
    // model row 1 reports shot 2, the silent shot.
    QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(page->grid()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 2);
    DiagnosisWindow* diag = page->diagnosisWindow();
    ASSERT_NE(diag, nullptr);
    EXPECT_EQ(diag->windowTitle(), "Diagnostic Message");
    const QString text = diag->text();
    EXPECT_TRUE(text.startsWith("Two or more mics did not trigger, so the \nshot's location"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<<< Raw Data >>>"));
    EXPECT_TRUE(text.contains("Muzzle Epoch Time:  0.100000 Sec."));
    EXPECT_TRUE(text.contains("Microphone A:  - - - - \u00b5Sec."));
    // The click and the double-click together must still add the raw data block only once.
    EXPECT_EQ(text.count("<<< Raw Data >>>"), 1);  // appended once
    diag->close();
}

TEST_F(TestingPageTest, AShotWithADiagnosisShowsItAsItsRowTip) {
    world->putShot(1, 0.1, 2850, 0, 0);
    world->putSilentShot(2, 0.2, 2850);
    showGroup();
    const ShotGridModel* model = page->gridModel();
    // Every column of shot 2's row shows the diagnosis as its tip; shot 1 has no diagnosis and no
    // tip.
    for (int column = 0; column < model->columnCount(); ++column) {
        EXPECT_FALSE(model->data(model->index(0, column), Qt::ToolTipRole).isValid()) << column;
        const QString tip = model->data(model->index(1, column), Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.startsWith("Two or more mics did not trigger, so the \nshot's location"))
            << tip.toStdString();
    }
}

}  // namespace
}  // namespace tnx
