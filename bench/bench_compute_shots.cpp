// Shot computation: the time to compute a full 400-shot burst and its statistics, and how far the
// acoustic location can be trusted once the arrival times are counted in the unit's 32/33 µs
// ticks.
//
//   build/bench/bench_compute_shots
//
// The accuracy runs report their figures as counters (inches): median, 95th percentile and
// maximum of the distance between the true crossing point and the computed one, over crossings
// spread uniformly over the usable area of a 36-inch target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "compute/environment.h"
#include "compute/group_statistics.h"
#include "compute/shot_computation.h"

namespace tnx {
namespace {

constexpr double kTick = 0.969696969697 / 1000000;  // one count of the unit, seconds
constexpr double kSize = 36;

std::unique_ptr<TestRecord> MakeRecord(double trgtVel) {
    auto rec = std::make_unique<TestRecord>();
    ClearTestRecord(*rec, 45000.0, "", "");
    rec->Scr1ToScr2 = 2;
    rec->TrgtSize = kSize;
    rec->TrgtVel = trgtVel;
    rec->Temp = 59;
    rec->Humid = 78;
    rec->Baro = 29.53;
    return rec;
}

double Counted(double t) {
    return std::floor(t / kTick) * kTick;
}

// Shot n as the unit would report it: a crossing at (x, y) at t0 by a bullet at bulletVel,
// every time counted in whole ticks; `silent` (1..4) leaves one microphone without a time.
void PutCountedShot(TestRecord& rec, int n, double x, double y, double t0, double speedOfSound,
                    double bulletVel, int silent = 0) {
    const double shock = *ShockSpeedFor(speedOfSound, bulletVel);
    rec.time(ChScreen1, n) = Counted(t0 - 0.03);
    rec.time(ChScreen2, n) = Counted(t0 - 0.03 + rec.Scr1ToScr2 / 3000);
    const MicTimes t = MicArrivalTimes(x, y, t0, rec.TrgtSize, shock);
    double first = 1e9;
    for (int i = 0; i < 4; ++i) {
        const double counted = i + 1 == silent ? 0 : Counted(t[i]);
        rec.time(ChMicA + i, n) = counted;
        if (counted > 0) first = std::min(first, counted);
    }
    rec.time(ChFirstMic, n) = first;
}

std::unique_ptr<TestRecord> Burst400() {
    auto rec = MakeRecord(2800);
    const double c = ComputeEnvironment(*rec);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pos(-15, 15);
    for (int n = 1; n <= 400; ++n)
        PutCountedShot(*rec, n, pos(rng), pos(rng), 0.5 + 0.1 * n, c, 2800);
    rec->ShotCount = 400;
    return rec;
}

void BM_ComputeBurst400(benchmark::State& state) {
    auto rec = Burst400();
    const GroupSetup setup = GroupSetup::For(*rec);
    ShotResults results;
    GroupStats stats;
    StatusCodes status;
    for (auto _ : state) {
        ComputeGroupShots(*rec, setup, results, status);
        ComputeGroupStatistics(*rec, results, 2, stats);
        benchmark::DoNotOptimize(stats);
    }
    state.counters["shots/s"] = benchmark::Counter(400.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComputeBurst400)->Unit(benchmark::kMicrosecond);

// The lower bound: touching the seven times of each of the 400 shots once.
void BM_ReadBurstTimes(benchmark::State& state) {
    auto rec = Burst400();
    for (auto _ : state) {
        double sum = 0;
        for (int n = 1; n <= 400; ++n)
            for (int k = ChScreen1; k <= ChFirstMic; ++k) sum += rec->time(k, n);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadBurstTimes)->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double>& v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Location error with counted times. range(0): microphones used (4, or 3 with each one left
// silent in turn); range(1): the bullet's real velocity at the target in ft/s, while the test
// expects 2800.
void BM_LocationAccuracy(benchmark::State& state) {
    const int mics = static_cast<int>(state.range(0));
    const double bulletVel = static_cast<double>(state.range(1));
    std::vector<double> errors;
    for (auto _ : state) {
        errors.clear();
        auto rec = MakeRecord(2800);
        const GroupSetup setup = GroupSetup::For(*rec);
        std::mt19937_64 rng(11);
        const double usable = setup.Target.HalfSize - 0.25;
        std::uniform_real_distribution<double> pos(-usable, usable), phase(0, kTick);
        ShotResults results;
        StatusCodes status;
        for (int i = 0; i < 20000; ++i) {
            const double x = pos(rng), y = pos(rng);
            const int silent = mics == 4 ? 0 : 1 + i % 4;
            PutCountedShot(*rec, 1, x, y, 0.75 + phase(rng), setup.SpeedOfSound, bulletVel, silent);
            if (!ComputeShot(*rec, 1, setup, results, status) || !IsPresent(results[1].Horz))
                continue;  // judged outside: counted in "outside" below
            errors.push_back(std::hypot(results[1].Horz - x, results[1].Vert - y));
        }
    }
    state.counters["located"] = static_cast<double>(errors.size());
    state.counters["outside"] = 20000.0 - static_cast<double>(errors.size());
    state.counters["median_in"] = Percentile(errors, 0.5);
    state.counters["p95_in"] = Percentile(errors, 0.95);
    state.counters["max_in"] = errors.back();
}
BENCHMARK(BM_LocationAccuracy)
    ->Args({4, 2800})
    ->Args({3, 2800})
    ->Args({4, 2520})
    ->Args({3, 2520})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tnx

BENCHMARK_MAIN();
