// From the click on GET BURST DATA to the last of 400 rows shown, with the simulated unit paced at
// the real line speed on the real clock: stop the unit, transfer the data set block by block,
// convert the counts, compute every shot, format every row, recompute the statistics and keep the
// group in the temporary file. Goal: within 1.2 x the wire time of the data set (its bytes at
// 115200 baud, 10 bits a byte), which is the lower bound of any transfer.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "compute/shot_texts.h"
#include "core/clock.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "core/unit_system.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/sim/burst_model.h"
#include "device/sim/simulated_unit.h"
#include "device/unit_link.h"
#include "library/record_files.h"
#include "run/loop_timer.h"
#include "run/test_loop_controller.h"
#include "run/test_screen.h"
#include "run/unit_connector.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;
using Steady = std::chrono::steady_clock;

class IdleTimer : public LoopTimer {
  public:
    void start() override {}
    void stop() override {}
    bool active() const override { return false; }
    uint64_t intervalMs() const override { return 250; }
};

class Connected : public UnitConnector {
  public:
    bool showReadyUsb() override { return true; }
};

// The screen work of a burst without widgets: every row formatted as the grid shows it and the
// statistics recomputed; the clock stops at the last row.
class RowScreen : public TestScreen {
  public:
    RowScreen(const TestRecord& rec, const ShotResults& results) : rec_(rec), results_(results) {}
    Steady::time_point lastRow;
    size_t chars = 0;
    std::unique_ptr<TestRecord> setup;  // what the setup page holds

    void showShotRow(int n) override {
        for (const std::string& cell : ShotRowTexts(results_[n], n, units_, 2))
            chars += cell.size();
        if (n == ShotsOf(rec_)) lastRow = Steady::now();
    }
    void updateSummary(bool) override { ComputeGroupStatistics(rec_, results_, 2, stats_); }
    void showPage(int) override {}
    void recordFromSetupPage(TestRecord& rec, double) override { rec = *setup; }
    void showGroupOnSetupPage(int) override {}
    void setBusy(bool) override {}
    void prepareTestingPage() override {}
    void showTestName(const std::string&) override {}
    void showGroupNumber(int) override {}
    void showShotCount(int) override {}
    void clearShotSelection() override {}
    void enableGrid() override {}
    void showEditedSign(bool) override {}
    void hideAutoOmitSign() override {}
    void showReadBurstPanel(bool) override {}
    void enableNewGroup(bool) override {}
    void showUnitConnected(bool) override {}
    void enableUnitButtons(bool) override {}
    void showStatusIndicator(IndicatorState) override {}
    void refreshTargets() override {}
    void selectShot(int) override {}
    void resetSummary() override {}
    void closeGroupWindows() override {}

  private:
    const TestRecord& rec_;
    const ShotResults& results_;
    UnitSystem units_;
    GroupStats stats_;
};

void BM_GetBurstDataTo400Rows(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("tarnx_bench_run_" + std::to_string(getpid()));
    fs::create_directories(folder);

    SimulatorSettings sims;
    sims.Shots = 400;
    sims.RateOfFire = 1200;
    SystemClock clock;
    ScriptedPrompt prompt;
    SimulatedUnit sim(clock, sims);
    StatusCodes codes;
    BurstBuffer burst;
    UnitLink link(sim, clock, prompt, codes, burst);
    UnitConnection& connection = link.connection();
    ProgramSettings settings;
    settings.TestFile = (folder / "TestData.tnx").string();
    settings.TempFilePath = (folder / kTempFileName).string();
    auto setup = std::make_unique<TestRecord>();
    ClearTestRecord(*setup, 45000, "Max Avg Press", "Avg Velocity");
    setup->RecordId.setRaw(kTestRecordId);
    setup->TestName = "Bench";
    ApplySimulatedRange(sims, *setup);
    auto rec = std::make_unique<TestRecord>();
    auto results = std::make_unique<ShotResults>();
    TimingWindows windows;
    double speedOfSound = 0;
    RecordFiles files(codes, prompt, clock);
    RowScreen screen(*rec, *results);
    screen.setup = std::move(setup);
    Connected connector;
    IdleTimer loopTimer, safetyTimer;
    TestLoopController loop(TestLoopParts{settings, folder.string() + "/", *rec, *results, link,
                                          burst, windows, speedOfSound, codes, files, prompt, clock,
                                          screen, connector, loopTimer, safetyTimer});
    // Test: the group starts on a unit brought to the ready state.
    if (!connection.ConnectUnit()) {
        state.SkipWithError("the simulated unit did not connect");
        return;
    }
    loop.BeginTest();

    double wireSeconds = 0, ratioSum = 0;
    uint32_t index = 0;
    for (auto _ : state) {
        sim.unit().holdBurst(GenerateBurst(sims, index++));
        wireSeconds =
            static_cast<double>(sim.unit().dataSetText().size()) * UnitModel::kByteMicros / 1e6;
        const auto start = Steady::now();
        loop.TakeBurst();
        const double elapsed = std::chrono::duration<double>(screen.lastRow - start).count();
        if (codes.DeviceStatus != DeviceStatusCode::Ok || ShotsOf(*rec) != 400) {
            state.SkipWithError("the burst was not taken over");
            break;
        }
        state.SetIterationTime(elapsed);
        ratioSum += elapsed / wireSeconds;
    }
    state.counters["wire_s"] = wireSeconds;
    state.counters["ratio_to_wire"] = ratioSum / static_cast<double>(state.iterations());
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_GetBurstDataTo400Rows)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
