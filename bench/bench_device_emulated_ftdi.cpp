// Transfer of a 400-shot data set through the program's real USB stack (the protocol, our backend,
// libftdi1, libusb) to an emulated FT232R whose unit answers at the line's pace: what the stack
// adds to the wire. `ratio` is the elapsed time over the lower bound, the bytes that crossed the
// line both ways × 10 bits / 115200 baud plus the unit's answer latency once per block (goal
// <= 1.15). The program re-runs itself under umockdev-wrapper to see the emulated chip.

#include <benchmark/benchmark.h>

#include <chrono>

#include "core/clock.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/data_set.h"
#include "device/ftdi_backend.h"
#include "device/sim/burst_model.h"
#include "device/unit_link.h"
#include "support/emulated/emulated_ftdi.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;
using tnx::testing::ChipState;
using tnx::testing::EmulatedFtdi;

void BM_EmulatedFtdiTransfer400(benchmark::State& state) {
    SimulatorSettings unit;
    unit.Shots = 400;
    EmulatedFtdi chip(unit, 1.0);
    if (!chip.plug()) return state.SkipWithError("the emulated chip did not appear");
    SystemClock clock;
    ScriptedPrompt prompt;
    StatusCodes codes;
    BurstBuffer burst;
    UnitLink link(std::make_unique<FtdiBackend>(clock, MakeLibFtdi()), clock, prompt, codes, burst);
    link.connection().setKeepDataOnConnect(true);
    std::string text;
    chip.withUnit([&](UnitModel& u) {
        u.holdBurst(GenerateBurst(u.settings(), 0));
        text = u.dataSetText();
    });
    if (!link.connection().ConnectUnit()) return state.SkipWithError("no connection");
    const size_t blocks = SplitIntoBlocks(text).size();
    double elapsed = 0, wire = 0;
    for (auto _ : state) {
        const ChipState before = chip.state();
        const auto t0 = std::chrono::steady_clock::now();
        link.transfer().ReadDataSet();
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (link.io().DeviceStatus() != DeviceStatusCode::Ok ||
            link.transfer().DataSetText() != text)
            return state.SkipWithError("the transfer failed");
        const ChipState after = chip.state();
        const double bytes = static_cast<double>(after.bytesToHost - before.bytesToHost +
                                                 after.bytesFromHost - before.bytesFromHost);
        wire = bytes * 10.0 / 115200.0 + blocks * unit.LatencyMs / 1000.0;
    }
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = elapsed / wire;
}
BENCHMARK(BM_EmulatedFtdiTransfer400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    tnx::testing::RunUnderUmockdev(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
