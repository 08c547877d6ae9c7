// The data browser opened on a test file of 20,000 groups: the time from creating the dialog to
// its first screen of rows painted (goal: under 300 ms), and the memory the open dialog holds
// above the program's own (goal: under 30 MB), reported as the counter "dialog_MB". The file is
// sparse: only the listed bytes of each record are written.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/app_context.h"
#include "app/data_browser.h"
#include "core/clock.h"
#include "library/record_listing.h"
#include "qt_bench_main.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;

constexpr int kRecords = 20000;

struct World {
    std::string dir;
    ScriptedPrompt prompt;
    SystemClock clock;
    std::unique_ptr<AppContext> ctx;

    World() {
        char tmpl[] = "/tmp/tarnx-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        ctx = std::make_unique<AppContext>(dir + "/", prompt, clock);
        ctx->Settings.TestFile = dir + "/TestData.tnx";
        ctx->Settings.DataDirSort = true;
        ctx->Settings.DataDirGun = true;
        ctx->Settings.DateFormat = "dd/mm/yyyy";
        int fd = ::open(ctx->Settings.TestFile.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        auto rec = std::make_unique<TestRecord>();
        ClearTestRecord(*rec, 45000, "Max Avg Press", "Avg Velocity");
        rec->RecordId.setRaw(kTestRecordId);
        for (int n = 1; n <= kRecords; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "Range %03d Test", (n * 7919) % 200);
            rec->TestName = name;
            rec->GroupNo = static_cast<int16_t>(n / 200 + 1);
            rec->TestDate = 45000 + n / 50.0;
            rec->Gun.GunName = n % 2 ? "Browning M2" : "M60";
            if (::pwrite(fd, rec.get(), kTestSummaryBytes,
                         static_cast<off_t>(n - 1) * sizeof(TestRecord)) < 0)
                std::abort();
        }
        if (::ftruncate(fd, static_cast<off_t>(kRecords) * sizeof(TestRecord)) != 0) std::abort();
        ::close(fd);
    }
    ~World() { std::filesystem::remove_all(dir); }
};

World& world() {
    static World w;
    return w;
}

// Resident memory in MB.
double residentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_BrowserFirstScreen(benchmark::State& state) {
    World& w = world();
    double extra = 0;
    for (auto _ : state) {
        const double before = residentMb();
        const auto start = std::chrono::steady_clock::now();
        DataBrowser dlg(*w.ctx, BrowseMode::PrintOut, false, {});
        dlg.show();
        dlg.OpenBrowser();
        // The first screen as the window paints it.
        QImage image(dlg.size(), QImage::Format_ARGB32);
        dlg.render(&image);
        const auto end = std::chrono::steady_clock::now();
        if (dlg.model(BrowserPage::Test).rows() != kRecords) state.SkipWithError("wrong count");
        extra = std::max(extra, residentMb() - before);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        dlg.close();
    }
    state.counters["dialog_MB"] = extra;
}
BENCHMARK(BM_BrowserFirstScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tnx::bench::RunBenchmarksWith<QApplication>(argc, argv);
}
