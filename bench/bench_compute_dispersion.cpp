// Dispersion figures of a full 400-shot group: the budget is 1 ms, so that the summary window
// can still redraw after every burst with the panel shown. The CEP root solve of the correlated
// normal model is the larger part; a round group and a near-perfect line show both ends of its
// cost (the integrand narrows as the group flattens). The lower bound reads the 400 impacts and
// velocities once.
//
//   build/bench/bench_compute_dispersion

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "compute/dispersion.h"

namespace tnx {
namespace {

struct Group {
    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    ShotResults results;
};

// 400 shots about (1, -2) inches; `flatness` scales the spread across the main axis.
std::unique_ptr<Group> MakeGroup(double flatness) {
    auto g = std::make_unique<Group>();
    ClearTestRecord(*g->rec, 45000.0, "", "");
    g->rec->ShotCount = 400;
    g->rec->MuzlToTrgt = 300;
    std::mt19937 rng(7);
    std::normal_distribution<double> z;
    for (int n = 1; n <= 400; ++n) {
        const double along = 3 * z(rng), across = 2 * flatness * z(rng);
        g->results[n].Horz = 1 + 0.8 * along - 0.6 * across;
        g->results[n].Vert = -2 + 0.6 * along + 0.8 * across;
        g->results[n].Velocity = 2800 + 15 * z(rng);
    }
    return g;
}

void BM_Dispersion400(benchmark::State& state) {
    const auto g = MakeGroup(state.range(0) == 0 ? 1.0 : 1e-4);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeDispersion(*g->rec, g->results));
}
BENCHMARK(BM_Dispersion400)->Arg(0)->Arg(1)->ArgName("elongated")->Unit(benchmark::kMicrosecond);

// The lower bound: touching each shot's impact and velocity once.
void BM_ReadGroup400(benchmark::State& state) {
    const auto g = MakeGroup(1.0);
    for (auto _ : state) {
        double sum = 0;
        for (int n = 1; n <= 400; ++n)
            sum += g->results[n].Horz + g->results[n].Vert + g->results[n].Velocity;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadGroup400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tnx

BENCHMARK_MAIN();
