// Redrawing a full group: the testing page's shot grid with 400 rows, the summary window and the
// target window (large size, 400 holes), each rendered to an image as the screen would paint it.
// Goal: the three together under 100 ms after a burst of 400 shots. The lower bound printed
// beside them renders plain windows of the same sizes, which costs only the pixel fills.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QWidget>

#include "../tests/display/display_fixture.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"
#include "qt_bench_main.h"

namespace {

using tnx::testing::DisplayWorld;

struct Screens {
    std::unique_ptr<DisplayWorld> world = tnx::testing::MakeWorld();
    tnx::TestingPage page{world->ctx};

    Screens() {
        world->putBurst(400);
        world->compute();
        world->settings.TargetDisplaySize = 2;
        page.resize(tnx::TestingPage::kWidth, tnx::TestingPage::kHeight);
        page.show();
        page.PrepareTestingPage(tnx::MeasureSelection{});
        page.ToggleSummary();
        page.ToggleTarget();
    }
    ~Screens() { page.CloseWindows(); }

    // What follows a burst: every row shown, the targets and the summary refreshed.
    void showBurst() {
        page.ClearShotRows();
        page.ShowShotCount(400);
        for (int n = 1; n <= 400; ++n) page.ShowShotRow(n);
        page.RefreshTargets();
        page.RecomputeSummary();
        page.SelectShot(1);
    }
};

void Render(QWidget& w, QImage& into) {
    into.fill(Qt::white);
    w.render(&into);
}

void BM_BurstRedrawAllThree(benchmark::State& state) {
    Screens s;
    QImage page(s.page.size(), QImage::Format_ARGB32_Premultiplied);
    QImage summary(s.page.summaryWindow()->size(), QImage::Format_ARGB32_Premultiplied);
    QImage target(s.page.targetWindow()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.showBurst();
        Render(s.page, page);
        Render(*s.page.summaryWindow(), summary);
        Render(*s.page.targetWindow(), target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_BurstRedrawAllThree)->Unit(benchmark::kMillisecond);

void BM_GridRows(benchmark::State& state) {
    Screens s;
    QImage grid(s.page.grid()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.page.ClearShotRows();
        for (int n = 1; n <= 400; ++n) s.page.ShowShotRow(n);
        Render(*s.page.grid(), grid);
    }
}
BENCHMARK(BM_GridRows)->Unit(benchmark::kMillisecond);

void BM_TargetWindow(benchmark::State& state) {
    Screens s;
    QImage target(s.page.targetWindow()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.page.RefreshTargets();
        Render(*s.page.targetWindow(), target);
    }
}
BENCHMARK(BM_TargetWindow)->Unit(benchmark::kMillisecond);

void BM_SummaryWindow(benchmark::State& state) {
    Screens s;
    QImage summary(s.page.summaryWindow()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.page.RecomputeSummary();
        Render(*s.page.summaryWindow(), summary);
    }
}
BENCHMARK(BM_SummaryWindow)->Unit(benchmark::kMillisecond);

// Lower bound: plain windows of the three sizes rendered the same way.
void BM_LowerBoundPlainWindows(benchmark::State& state) {
    Screens s;
    QWidget plainPage, plainSummary, plainTarget;
    plainPage.resize(s.page.size());
    plainSummary.resize(s.page.summaryWindow()->size());
    plainTarget.resize(s.page.targetWindow()->size());
    QImage a(plainPage.size(), QImage::Format_ARGB32_Premultiplied);
    QImage b(plainSummary.size(), QImage::Format_ARGB32_Premultiplied);
    QImage c(plainTarget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Render(plainPage, a);
        Render(plainSummary, b);
        Render(plainTarget, c);
        benchmark::DoNotOptimize(c.constBits());
    }
}
BENCHMARK(BM_LowerBoundPlainWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tnx::bench::RunBenchmarksWith<QApplication>(argc, argv);
}
