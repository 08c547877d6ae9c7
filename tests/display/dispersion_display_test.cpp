// The dispersion figures on screen: the summary window's "Dispersion" panel and the CEP circles
// of the target window, each off by default (the windows exactly as before) and following the
// group through omit and restore.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>

#include "compute/dispersion.h"
#include "compute/dispersion_texts.h"
#include "display/dispersion_panel.h"
#include "display/display_fixture.h"
#include "display/magnified_target.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"

namespace tnx {
namespace {

class DispersionDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        world = testing::MakeWorld();
        world->putBurst(12);
        world->compute();
        page = std::make_unique<TestingPage>(world->ctx);
        page->resize(TestingPage::kWidth, TestingPage::kHeight);
        page->show();
        page->PrepareTestingPage(MeasureSelection{});
        page->ShowShotCount(world->record.ShotCount);
        for (int n = 1; n <= world->record.ShotCount; ++n) page->ShowShotRow(n);
    }
    void TearDown() override {
        page->CloseWindows();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    DispersionTexts expectedTexts() const {
        return DispersionValueTexts(ComputeDispersion(world->record, world->results),
                                    world->record.MuzlToTrgt, world->units, world->parameters);
    }

    std::unique_ptr<testing::DisplayWorld> world;
    std::unique_ptr<TestingPage> page;
};

TEST_F(DispersionDisplay, SummaryPanelShowsTheFiguresOnlyWhenAskedAndFollowsOmit) {
    page->ToggleSummary();
    SummaryWindow* summary = page->summaryWindow();
    const QSize partSize = summary->size();
    EXPECT_FALSE(summary->dispersionPanel()->isVisible());

    // Switched on from the menu while the window is open at the desktop's right edge: the panel
    // appears below the table, and the wider window is kept on the desktop.
    const QRect desktop = summary->screen()->availableGeometry();
    summary->move(desktop.right() + 1 - summary->width(), desktop.top());
    world->settings.ShowDispersion = true;
    page->ShowSummaryValues();
    EXPECT_TRUE(desktop.contains(summary->geometry()));
    DispersionPanel* panel = summary->dispersionPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->y(), partSize.height());
    EXPECT_EQ(summary->height(), partSize.height() + panel->height());
    EXPECT_GE(summary->width(), partSize.width());
    DispersionTexts want = expectedTexts();
    EXPECT_EQ(panel->valueText(0), "12");
    EXPECT_EQ(panel->valueText(3), QString::fromStdString(want.lines[3].value + " in"));  // CEP 50
    EXPECT_EQ(panel->angleText(1, 2), QString::fromStdString(want.angles[0].moa));
    // Every label and value is shown whole: none is squeezed below the width of its text.
    QCoreApplication::sendPostedEvents();
    for (const QLabel* l : panel->findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();

    // Omitting shots recomputes the figures over the rest, as the table.
    page->SelectRow(1);
    page->OmitRestore();
    want = expectedTexts();
    EXPECT_EQ(panel->valueText(0), "11");
    EXPECT_EQ(panel->valueText(4), QString::fromStdString(want.lines[4].value + " in"));

    // A clear leaves every value "----", as the table; off again gives the Part's window back.
    page->ClearSummary();
    EXPECT_EQ(panel->valueText(5), "----");
    EXPECT_EQ(panel->angleText(3, 3), "----");
    world->settings.ShowDispersion = false;
    page->ShowSummaryValues();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(summary->size(), partSize);
}

// Switched on before the window opens: the window opens wide enough for the figures, which it
// learns only after it laid out its empty panel.
TEST_F(DispersionDisplay, SummaryOpensWideEnoughForItsFigures) {
    world->settings.ShowDispersion = true;
    page->ToggleSummary();
    QCoreApplication::sendPostedEvents();
    DispersionPanel* panel = page->summaryWindow()->dispersionPanel();
    ASSERT_TRUE(panel->isVisible());
    for (const QLabel* l : panel->findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
}

TEST_F(DispersionDisplay, TargetWindowDrawsCepCirclesInTheTargetsScale) {
    page->ToggleTarget();
    page->RefreshTargets();
    const MagnifiedTarget* image = page->targetWindow()->image();
    EXPECT_FALSE(image->scene().cep.has_value());

    world->settings.ShowCepCircles = true;
    page->RefreshTargets();
    ASSERT_TRUE(image->scene().cep.has_value());
    const auto& cep = *image->scene().cep;
    const DispersionStats d = ComputeDispersion(world->record, world->results);
    const MagnifiedView& view = page->targetWindow()->view();
    EXPECT_NEAR(cep.radius50, d.Cep50 * view.scale, 1e-9);
    EXPECT_NEAR(cep.radius90, d.Cep90 * view.scale, 1e-9);
    EXPECT_EQ(cep.centre, view.pixelOf(d.CenterX, d.CenterY));
    EXPECT_TRUE(image->scene().centreHint.contains(QStringLiteral("CEP 90%: ")));

    // One located shot left: no centre, no circles.
    for (int n = 2; n <= world->record.ShotCount; ++n) world->record.omit(n) = 1;
    page->RefreshTargets();
    EXPECT_FALSE(image->scene().cep.has_value());
}

}  // namespace
}  // namespace tnx
