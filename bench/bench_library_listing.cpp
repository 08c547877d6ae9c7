// The data browser's listing of a 20,000-record test file, sorted by name with a gun-name search
// (half the records carry the searched gun), against a bare loop that reads the same first
// kTestSummaryBytes of each record with pread and looks at the Deleted byte. The listing should
// stay within 1.5 times the bare loop. The file is sparse: only the listed bytes are written.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/status_codes.h"
#include "library/listing.h"
#include "library/record_files.h"
#include "library/record_listing.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;

constexpr int kRecords = 20000;
constexpr int kSize = 40534;

struct BenchFile {
    std::string dir, path;

    BenchFile() {
        char tmpl[] = "/tmp/tarnx-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        path = dir + "/listing.tnx";
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        auto rec = std::make_unique<TestRecord>();
        ClearTestRecord(*rec, 45000, "Max Avg Press", "Avg Velocity");
        rec->RecordId.setRaw(kTestRecordId);
        for (int n = 1; n <= kRecords; ++n) {
            // Names in no particular order, 200 tests of 100 groups each.
            char name[32];
            std::snprintf(name, sizeof name, "Range %03d Test", (n * 7919) % 200);
            rec->TestName = name;
            rec->GroupNo = static_cast<int16_t>(n / 200 + 1);
            rec->TestDate = 45000 + n / 50.0;
            rec->Operator = "Operator";
            rec->Gun.GunName = n % 2 ? "Browning M2" : "M60";
            rec->Load.LoadName = "Ball M33";
            if (::pwrite(fd, rec.get(), kTestSummaryBytes, static_cast<off_t>(n - 1) * kSize) < 0)
                std::abort();
        }
        if (::ftruncate(fd, static_cast<off_t>(kRecords) * kSize) != 0) std::abort();
        ::close(fd);
    }
    ~BenchFile() { std::filesystem::remove_all(dir); }
};

const std::string& benchFile() {
    static BenchFile f;
    return f.path;
}

// The lower bound: open, read the listed bytes of every record with pread, look at the Deleted
// byte, close.
void BM_BarePreadListedFields(benchmark::State& state) {
    const std::string& path = benchFile();
    auto buf = std::make_unique<unsigned char[]>(kTestSummaryBytes);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        int active = 0;
        for (int n = 1; n <= kRecords; ++n) {
            if (::pread(fd, buf.get(), kTestSummaryBytes, static_cast<off_t>(n - 1) * kSize) !=
                static_cast<ssize_t>(kTestSummaryBytes))
                break;
            active += buf[11] == 0;
        }
        ::close(fd);
        benchmark::DoNotOptimize(active);
    }
}
BENCHMARK(BM_BarePreadListedFields)->Unit(benchmark::kMillisecond);

struct Library {
    StatusCodes codes;
    ScriptedPrompt prompt;
    SystemClock clock;
    RecordFiles files{codes, prompt, clock};
};

void BM_ListSortedByNameWithGunSearch(benchmark::State& state) {
    Library lib;
    TestListingQuery q;
    q.which = TestSelection::Groups;
    q.sort = ListSort::Name;
    q.gunActive = true;
    q.gunName = "browning m2 ";
    for (auto _ : state) {
        TestListing l = ListTests(lib.files, benchFile(), q);
        if (l.rows.size() != kRecords / 2) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ListSortedByNameWithGunSearch)->Unit(benchmark::kMillisecond);

// For reference: every record sorted by name, and every record in file order.
void BM_ListAllSortedByName(benchmark::State& state) {
    Library lib;
    TestListingQuery q;
    q.sort = ListSort::Name;
    for (auto _ : state) benchmark::DoNotOptimize(ListTests(lib.files, benchFile(), q));
}
BENCHMARK(BM_ListAllSortedByName)->Unit(benchmark::kMillisecond);

void BM_ListAllInFileOrder(benchmark::State& state) {
    Library lib;
    for (auto _ : state) benchmark::DoNotOptimize(ListTests(lib.files, benchFile(), {}));
}
BENCHMARK(BM_ListAllInFileOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
