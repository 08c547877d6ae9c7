// Opening the preview of a 400-shot standard report: the preview window is built, the report is
// drawn on its printer and the first page is shown. Goal: under 0.5 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintPreviewDialog>

#include "../tests/reports/report_fixture.h"
#include "app/report_destination.h"
#include "qt_bench_main.h"
#include "reports/standard_report.h"
#include "support/scripted_prompt.h"

namespace {

void BM_PreviewOpens400(benchmark::State& state) {
    tnx::test::ReportFixture f;
    f.shots(400, 17);
    const tnx::ReportEnvironment env = f.env();
    tnx::ScriptedPrompt prompt;
    tnx::ReportDestination destination(nullptr, f.settings, prompt);
    const tnx::DrawReport draw = [&](tnx::ReportCanvas& c, const tnx::NewPage& np) {
        return tnx::DrawStandardReport(c, env, f.group(), np);
    };
    for (auto _ : state) destination.preview(draw, false);
}
BENCHMARK(BM_PreviewOpens400)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tnx::bench::RunBenchmarksWith<QApplication>(argc, argv);
}
