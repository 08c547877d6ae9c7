// What the automatic options add between bursts: from a 400-shot group stored in the test file
// to the close of the job window that saved its PDF report and its workbook (with the raw
// sheet). Goal: under 0.5 s. The window's auto-close wait (250 ms) is part of it; the "job_ms"
// counter is the job's own share: load, recompute, report and workbook.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProgressBar>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/app_context.h"
#include "app/auto_options.h"
#include "app/main_window.h"
#include "app/report_commands.h"
#include "app/report_job_window.h"
#include "core/clock.h"
#include "core/test_record.h"
#include "device/burst_buffer.h"
#include "device/data_set.h"
#include "device/sim/burst_model.h"
#include "device/sim/simulator_settings.h"
#include "library/record_files.h"
#include "qt_bench_main.h"
#include "support/scripted_prompt.h"

namespace {

namespace fs = std::filesystem;
using namespace tnx;
using Steady = std::chrono::steady_clock;

// A program folder with the shipped settings and logos, both automatic options on, and a test
// file holding one group of 400 shots fired by the simulated unit.
struct Folder {
    fs::path dir = fs::temp_directory_path() / "tarnx_bench_group_end";
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir / "pdf");
        fs::create_directories(dir / "xls");
        for (const char* f : {"tnxparam.ini", "wdtable.pbl", "BWLogo.bmp", "ClrLogo.bmp"})
            fs::copy_file(fs::path(TARNX_DATA_DIR) / f, dir / f);
    }
    ~Folder() { fs::remove_all(dir); }
    std::string path() const { return dir.string() + "/"; }
};

std::unique_ptr<TestRecord> FourHundredShots() {
    SimulatorSettings s;
    s.Shots = 400;
    const SimulatedBurst burst = GenerateBurst(s, 0);
    BurstBuffer buffer;
    DecodeOutput out;
    DecodeDataSetText(EncodeDataSet(BurstDataSet(burst, 400, "1.2.3", 0, 0)), false, buffer, out);
    auto rec = std::make_unique<TestRecord>();
    ClearTestRecord(*rec, 46000.5, "Max Avg Press", "Avg Velocity");
    rec->RecordId.setRaw(kTestRecordId);
    rec->Deleted = 0;
    rec->TestName = "Lot 7/A";
    rec->GroupNo = 1;
    rec->Gun.RecordId.setRaw(kGunRecordId);
    rec->Gun.GunName = "M240";
    rec->Load.RecordId.setRaw(kLoadRecordId);
    rec->Load.LoadName = "M80 Ball";
    rec->Load.BullWgt = 147;
    rec->Load.BC = 0.4;
    ApplySimulatedRange(s, *rec);
    TakeOverBurst(buffer, *rec);
    return rec;
}

void BM_GroupEndJob400(benchmark::State& state) {
    Folder folder;
    ScriptedPrompt prompt;
    VirtualClock clock{0, 46000.5};
    AppContext ctx(folder.path(), prompt, clock);
    MainWindow win(ctx);
    ctx.Settings.AutoGenerateReport = ctx.Settings.AutoExportTest = true;
    ctx.Settings.AutoReportFolder = folder.path() + "pdf/";
    ctx.Settings.AutoExportFolder = folder.path() + "xls/";
    ctx.Settings.AddRawToStdExcel = true;
    ctx.Settings.StandardReport = true;
    ctx.Settings.LargeSampleReport = ctx.Settings.RawDataReport = false;
    const std::unique_ptr<TestRecord> rec = FourHundredShots();
    if (!ctx.Files.WriteTestRecord(ctx.Settings.TestFile, 0, *rec)) {
        state.SkipWithError("the test file could not be written");
        return;
    }
    ReportCommands& reports = win.reportCommands();
    Steady::time_point jobEnd;
    reports.windowOpened = [&](ReportJobWindow& w) {
        QObject::connect(w.ProgressJob, &QProgressBar::valueChanged, [&](int v) {
            if (v == w.ProgressJob->maximum()) jobEnd = Steady::now();
        });
    };
    double jobMs = 0;
    for (auto _ : state) {
        const auto start = Steady::now();
        reports.RunGroupEndJob(ctx.Settings.TestFile, "Lot 7/A", 1);
        jobMs = std::chrono::duration<double, std::milli>(jobEnd - start).count();
        if (reports.lastWritten().size() != 2 || !prompt.shown.empty()) {
            state.SkipWithError("the job did not write its two files");
            break;
        }
    }
    state.counters["job_ms"] = jobMs;
}
BENCHMARK(BM_GroupEndJob400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return tnx::bench::RunBenchmarksWith<QApplication>(argc, argv);
}
