// Transfer of a 400-shot data set at the real pace of the line, against the wire time of its
// bytes: through the protocol to the simulated unit on the real clock, and through the serial
// backend to the simulated unit on a pseudo-terminal. Each run reports `ratio`, the elapsed time
// over the lower bound (bytes both ways × 10 bits / 115200 baud, plus the unit's answer latency
// once per block). Also: the recovery of a held burst after a restart against a normal connection
// and transfer, decoding a 400-shot data set, and the same transfer on virtual time (what a
// protocol test costs).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/data_set.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/serial_backend.h"
#include "device/sim/pty_unit_server.h"
#include "device/sim/simulated_unit.h"
#include "device/unit_link.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;

SimulatorSettings FourHundred() {
    SimulatorSettings s;
    s.Shots = 400;
    s.RateOfFire = 1200;
    return s;
}

// The lower bound of a transfer of `text`: its bytes and the requests for its blocks, and one
// answer latency per block.
double WireSeconds(const std::string& text, int latencyMs) {
    const size_t blocks = SplitIntoBlocks(text).size();
    const size_t bytes = text.size() + 51 * blocks + 1;  // data, "D"+50 "N" / 51 "N", "Z"
    return static_cast<double>(bytes) * 10.0 / 115200.0 + blocks * latencyMs / 1000.0;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The protocol over `backend`: opened, configured, given the burst (`hold` returns its data set
// text; after the open, which resets a unit behind a tty), and timed transferring it at each
// iteration; reports the last transfer against the wire time.
void TimeTransfers(benchmark::State& state, DriverBackend& backend,
                   const std::function<std::string()>& hold, int latencyMs) {
    SystemClock clock;
    ScriptedPrompt prompt;
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link(backend, clock, prompt, status, burst);
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
    if (!connection.FindAndOpen() || !connection.ConfigureLink()) {
        state.SkipWithError("the unit could not be opened");
        return;
    }
    io.WaitMs(400);  // a unit reset by the open has restarted
    const std::string text = hold();
    double elapsed = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        transfer.ReadDataSet();
        elapsed = Seconds(t0);
        state.SetIterationTime(elapsed);
        if (io.DeviceStatus() != DeviceStatusCode::Ok || burst.BurstShotCount != 400)
            state.SkipWithError("transfer failed");
    }
    const double wire = WireSeconds(text, latencyMs);
    state.counters["ratio"] = elapsed / wire;
    state.counters["wire_s"] = wire;
    state.counters["data_bytes"] = static_cast<double>(text.size());
}

void BM_SimulatedTransfer400(benchmark::State& state) {
    SystemClock clock;
    SimulatedUnit sim(clock, FourHundred());
    auto hold = [&] {
        sim.unit().holdBurst(GenerateBurst(sim.unit().settings(), 0));
        return sim.unit().dataSetText();
    };
    TimeTransfers(state, sim, hold, sim.unit().settings().LatencyMs);
}
BENCHMARK(BM_SimulatedTransfer400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PtyTransfer400(benchmark::State& state) {
    PtyUnitServer server(FourHundred());
    if (!server.open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    auto hold = [&] {
        std::string text;
        server.withUnit([&](UnitModel& u) {
            u.holdBurst(GenerateBurst(u.settings(), 0));
            text = u.dataSetText();
        });
        return text;
    };
    server.start();
    SystemClock clock;
    SerialBackend backend(clock, server.portPath());
    TimeTransfers(state, backend, hold, FourHundred().LatencyMs);
}
BENCHMARK(BM_PtyTransfer400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The recovery of a held 400-shot burst after a restart (a connection that keeps the unit's data,
// the stop and the transfer) against a normal connection with its reset followed by the same
// stop and transfer; `ratio` is recovery over normal.
void BM_RecoverHeldBurst400(benchmark::State& state) {
    SystemClock clock;
    ScriptedPrompt prompt;
    SimulatedUnit sim(clock, FourHundred());
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link(sim, clock, prompt, status, burst);
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
    auto takeHeld = [&] {
        connection.SendCommand("X");
        transfer.ReadDataSet();
        return io.DeviceStatus() == DeviceStatusCode::Ok && burst.BurstShotCount == 400;
    };
    double normal = 0, recover = 0;
    for (auto _ : state) {
        connection.CloseUnit(false);
        connection.setKeepDataOnConnect(false);
        auto t0 = std::chrono::steady_clock::now();
        const bool connected = connection.ConnectUnit();
        sim.unit().holdBurst(GenerateBurst(sim.unit().settings(), 0));
        if (!connected || !takeHeld()) state.SkipWithError("normal transfer failed");
        normal = Seconds(t0);

        // The program ended with the unit holding a burst: its handle went with it.
        connection.CloseUnit(false);
        sim.unit().holdBurst(GenerateBurst(sim.unit().settings(), 0));
        t0 = std::chrono::steady_clock::now();
        connection.setKeepDataOnConnect(true);
        if (!connection.ConnectUnit() || !takeHeld()) state.SkipWithError("recovery failed");
        recover = Seconds(t0);
        state.SetIterationTime(recover);
    }
    state.counters["ratio"] = recover / normal;
    state.counters["normal_s"] = normal;
    state.counters["recover_s"] = recover;
}
BENCHMARK(BM_RecoverHeldBurst400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_VirtualTransfer400(benchmark::State& state) {
    VirtualClock clock;
    ScriptedPrompt prompt;
    SimulatedUnit sim(clock, FourHundred());
    sim.unit().holdBurst(GenerateBurst(sim.unit().settings(), 0));
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link(sim, clock, prompt, status, burst);
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
    connection.FindAndOpen();
    connection.ConfigureLink();
    for (auto _ : state) {
        transfer.ReadDataSet();
        benchmark::DoNotOptimize(burst.BurstShotCount);
    }
    state.counters["virtual_s"] = transfer.TransferSeconds();
}
BENCHMARK(BM_VirtualTransfer400)->Unit(benchmark::kMillisecond);

void BM_Decode400(benchmark::State& state) {
    const bool raw = state.range(0) != 0;
    const std::string text =
        EncodeDataSet(BurstDataSet(GenerateBurst(FourHundred(), 0), 400, "123", 20, 10));
    BurstBuffer burst;
    DecodeOutput out;
    for (auto _ : state) {
        DeviceStatusCode code = DecodeDataSetText(text, raw, burst, out);
        benchmark::DoNotOptimize(code);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode400)->Arg(0)->Arg(1)->ArgName("raw")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // Qt Serial Port's notifiers want one
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
