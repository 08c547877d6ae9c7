// Scans of a test file of 20,000 records against a bare loop that reads the same 45-byte heads
// with pread: FindTestRecord of the last name, NextGroupNumber and LastActiveTestRecord should
// each stay within 1.5 times the bare loop. The files are sparse: only the first bytes of each
// record (heads, description, gun and load names) are written.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "library/record_files.h"
#include "library/record_listing.h"
#include "library/test_templates.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;

constexpr int kRecords = 20000;
constexpr int kSize = 40534;

struct BenchFiles {
    std::string dir;
    std::string all;       // every record active, names "Test 00001" .. "Test 20000"
    std::string lastOnly;  // only record 1 active: LastActive walks down the whole file

    BenchFiles() {
        char tmpl[] = "/tmp/tarnx-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        all = dir + "/all.tnx";
        lastOnly = dir + "/first-only.tnx";
        make(all, false);
        make(lastOnly, true);
    }
    ~BenchFiles() { std::filesystem::remove_all(dir); }

    static void make(const std::string& path, bool deleteAllButFirst) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        auto rec = std::make_unique<TestRecord>();
        ClearTestRecord(*rec, 45000, "Max Avg Press", "Avg Velocity");
        rec->RecordId.setRaw(kTestRecordId);
        for (int n = 1; n <= kRecords; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "Test %05d", n);
            rec->TestName = name;
            rec->GroupNo = static_cast<int16_t>(n % 100 + 1);
            rec->Deleted = deleteAllButFirst && n > 1 ? kDeletedSlot : 0;
            if (::pwrite(fd, rec.get(), kTestSummaryBytes, static_cast<off_t>(n - 1) * kSize) < 0)
                std::abort();
        }
        if (::ftruncate(fd, static_cast<off_t>(kRecords) * kSize) != 0) std::abort();
        ::close(fd);
    }
};

BenchFiles& benchFiles() {
    static BenchFiles f;
    return f;
}

struct Library {
    StatusCodes codes;
    ScriptedPrompt prompt;
    SystemClock clock;
    RecordFiles files{codes, prompt, clock};
};

// The lower bound: open, read every 45-byte head with pread, look at its Deleted byte, close.
void BM_BarePreadHeads(benchmark::State& state) {
    const std::string& path = benchFiles().all;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        unsigned char head[45];
        int active = 0;
        for (int n = 1; n <= kRecords; ++n) {
            if (::pread(fd, head, sizeof head, static_cast<off_t>(n - 1) * kSize) != 45) break;
            active += head[11] == 0;
        }
        ::close(fd);
        benchmark::DoNotOptimize(active);
    }
}
BENCHMARK(BM_BarePreadHeads)->Unit(benchmark::kMillisecond);

// The same heads read from the last record down, as LastActiveTestRecord walks.
void BM_BarePreadHeadsDownward(benchmark::State& state) {
    const std::string& path = benchFiles().lastOnly;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        unsigned char head[45];
        int found = 0;
        for (int n = kRecords; n >= 1; --n) {
            if (::pread(fd, head, sizeof head, static_cast<off_t>(n - 1) * kSize) != 45) break;
            if (head[11] == 0) {
                found = n;
                break;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BarePreadHeadsDownward)->Unit(benchmark::kMillisecond);

void BM_FindTestRecordOfTheLastName(benchmark::State& state) {
    Library lib;
    for (auto _ : state) {
        bool found = lib.files.FindTestRecord(benchFiles().all, "test 20000", kAnyGroup);
        if (!found || lib.codes.LastRecordNo != kRecords) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindTestRecordOfTheLastName)->Unit(benchmark::kMillisecond);

void BM_NextGroupNumber(benchmark::State& state) {
    Library lib;
    for (auto _ : state)
        benchmark::DoNotOptimize(NextGroupNumber(lib.files, benchFiles().all, "Test 19999"));
}
BENCHMARK(BM_NextGroupNumber)->Unit(benchmark::kMillisecond);

void BM_LastActiveTestRecordWalkingDown(benchmark::State& state) {
    Library lib;
    for (auto _ : state) {
        if (lib.files.LastActiveTestRecord(benchFiles().lastOnly) != 1)
            state.SkipWithError("wrong");
    }
}
BENCHMARK(BM_LastActiveTestRecordWalkingDown)->Unit(benchmark::kMillisecond);

// For reference: the listing reads the first 801 bytes of each record instead of 45.
void BM_ListTestRecords(benchmark::State& state) {
    Library lib;
    for (auto _ : state) {
        auto list = ListTestRecords(lib.files, benchFiles().all);
        if (list.size() != kRecords) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ListTestRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
