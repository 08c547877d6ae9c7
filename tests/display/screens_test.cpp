// The three displays with a full 400-shot group, as the operator sees them: no label may be cut
// off at any display size. With TARNX_SCREENSHOT_DIR set, the renderings are also written there
// as PNG files for a look by eye.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QWidget>

#include "display/display_fixture.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"

namespace tnx {
namespace {

void Save(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("TARNX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name + ".png");
}

// Every visible label of the window shows its whole text.
void ExpectNoClippedLabels(QWidget& window, const char* where) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        const QSize need = label->sizeHint();
        EXPECT_LE(need.width(), label->width())
            << where << ": \"" << label->text().toStdString() << "\" is cut off";
        EXPECT_LE(need.height(), label->height() + 2)
            << where << ": \"" << label->text().toStdString() << "\" is cut off";
        // And it lies inside its parent.
        const QRect inParent = label->geometry();
        EXPECT_TRUE(label->parentWidget()->rect().contains(inParent))
            << where << ": \"" << label->text().toStdString() << "\" leaves its panel";
    }
}

TEST(Screens, FullGroupShowsEveryLabelWhole) {
    auto world = testing::MakeWorld();
    world->putBurst(400);
    world->record.omit(3) = 1;
    world->record.Edited = 1;
    world->compute();

    TestingPage page(world->ctx);
    page.resize(TestingPage::kWidth, TestingPage::kHeight);
    page.show();
    page.PrepareTestingPage(MeasureSelection{});
    page.ShowTestName(world->record.TestName.str());
    page.ShowGroupNumber(world->record.GroupNo);
    page.ShowShotCount(400);
    page.SetEditedSign(true);
    page.SetStatusIndicator(IndicatorState::Replay);
    for (int n = 1; n <= 400; ++n) page.ShowShotRow(n);
    page.RefreshTargets();
    page.ToggleSummary();
    page.ToggleTarget();
    page.SelectRow(3);
    page.SelectRow(5);

    ExpectNoClippedLabels(page, "testing page");
    Save(page, "testing_page");
    ExpectNoClippedLabels(*page.summaryWindow(), "summary");
    Save(*page.summaryWindow(), "summary");
    const char* names[] = {"target_small", "target_medium", "target_large"};
    for (int size : {0, 1, 2}) {
        page.targetWindow()->clickSizeButton(size);
        ExpectNoClippedLabels(*page.targetWindow(), names[size]);
        Save(*page.targetWindow(), names[size]);
    }
    page.targetWindow()->collapseControls();
    Save(*page.targetWindow(), "target_large_collapsed");

    // Metric units widen the values.
    world->units = UnitSystem::MetricDefaults();
    page.PrepareTestingPage(MeasureSelection{});
    for (int n = 1; n <= 400; ++n) page.ShowShotRow(n);
    page.RefreshTargets();
    page.LayOutSummary();
    page.RecomputeSummary();
    ExpectNoClippedLabels(page, "metric testing page");
    ExpectNoClippedLabels(*page.summaryWindow(), "metric summary");
    Save(page, "testing_page_metric");
    Save(*page.summaryWindow(), "summary_metric");
    page.CloseWindows();
}

}  // namespace
}  // namespace tnx
