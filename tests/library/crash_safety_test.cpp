// A power cut during a deletion may leave a record twice, but never loses one and never shows a
// half-written record as active. The cut is staged by letting the disk stop after a number of
// writes, the last of them torn in half: what is on the disk then is what a power cut at that
// moment leaves, since every step waits for its flush before the next one starts.

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <map>

#include "library/library_fixture.h"
#include "library/record_delete.h"
#include "library/record_rename.h"

namespace {
// Writes left before the disk stops; negative = no limit.
std::atomic<long> writesLeft{-1};
}  // namespace

// Stands in for the C library's pwrite in this test program.
extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    using Fn = ssize_t (*)(int, const void*, size_t, off_t);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pwrite"));
    long left = writesLeft.load();
    if (left < 0) return real(fd, buf, n, off);
    if (left == 0) {
        errno = EIO;
        return -1;
    }
    writesLeft = left - 1;
    if (left == 1 && n > 1) {  // the last write is torn
        writesLeft = 0;
        return real(fd, buf, n / 2, off);
    }
    return real(fd, buf, n, off);
}

namespace tnx::testing {
namespace {

using CrashSafetyTest = LibraryTest;

TEST_F(CrashSafetyTest, ACutAtAnyWriteLosesNoRecordAndShowsNoHalfRecord) {
    // Eight records, all different; delete 2, 3 and 6, so that records 8 and 7 move.
    for (int g = 1; g <= 8; ++g) appendTests({{"T", g}});
    const auto original = fileBytes(testFile);
    const size_t size = 40534;
    auto recordAt = [&](const std::vector<unsigned char>& b, size_t n) {
        return std::vector<unsigned char>(b.begin() + (n - 1) * size, b.begin() + n * size);
    };
    std::map<std::vector<unsigned char>, int> originals;  // bytes -> group
    for (int g = 1; g <= 8; ++g) originals[recordAt(original, g)] = g;
    const std::vector<int> kept = {1, 4, 5, 7, 8};

    bool finished = false;
    long budget = 0;
    for (; !finished && budget < 100; ++budget) {
        writeBytes(testFile, original);
        codes.FileErrorState = FileError::None;
        writesLeft = budget;
        finished = DeleteTestRecords(files, testFile, {2, 3, 6});
        writesLeft = -1;
        EXPECT_EQ(codes.FileErrorState, finished ? FileError::None : FileError::Fault);

        const auto after = fileBytes(testFile);
        std::map<int, int> seen;  // group -> times active
        for (size_t n = 1; n <= after.size() / size; ++n) {
            auto rec = recordAt(after, n);
            if (rec[11] != 0) continue;
            auto it = originals.find(rec);
            ASSERT_NE(it, originals.end())
                << "half-written record " << n << " at budget " << budget;
            ++seen[it->second];
        }
        int duplicates = 0;
        for (int g : kept) {
            EXPECT_GE(seen[g], 1) << "group " << g << " lost at budget " << budget;
            duplicates += seen[g] > 1;
        }
        EXPECT_LE(duplicates, 1) << "budget " << budget;
        if (finished) {
            EXPECT_EQ(duplicates, 0);
            EXPECT_EQ(seen.size(), kept.size());
        }
    }
    EXPECT_TRUE(finished);
    // Three marks, then two moves of three writes each: every one of the nine was cut once.
    EXPECT_EQ(budget - 1, 9);
}

// Every operation that takes the writer's lock first removes a record an interrupted move left
// twice (the later one): the next save, rename or delete after a killed deletion finds each
// group once and loses none.
TEST_F(CrashSafetyTest, TheNextWriterRemovesARecordLeftTwice) {
    for (int g = 1; g <= 8; ++g) appendTests({{"T", g}});
    const auto original = fileBytes(testFile);
    struct Next {
        const char* what;
        std::function<bool()> run;
    } nexts[] = {
        {"append", [&] { return files.WriteTestRecord(testFile, 0, *makeTest("New", 1)); }},
        {"rename",
         [&] { return RenameTestRecords(files, testFile, "T", "U", RenameAllGroups, 0); }},
        {"delete", [&] { return DeleteTestRecords(files, testFile, {1}); }},
    };
    int repaired = 0;
    for (const Next& next : nexts) {
        for (long budget = 0; budget < 9; ++budget) {
            writeBytes(testFile, original);
            writesLeft = budget;
            DeleteTestRecords(files, testFile, {2, 3, 6});
            writesLeft = -1;
            const auto before = activeTests();
            codes.FileErrorState = FileError::None;
            ASSERT_TRUE(next.run()) << next.what << " at budget " << budget;
            const auto after = activeTests();
            std::map<std::pair<std::string, int>, int> times;
            for (const auto& h : after) ++times[h];
            for (const auto& [h, n] : times)
                EXPECT_EQ(n, 1) << next.what << ": " << h.first << " " << h.second
                                << " twice at budget " << budget;
            std::map<std::pair<std::string, int>, int> was;
            for (const auto& h : before) repaired += ++was[h] == 2;
        }
    }
    // The cuts between a copy and its original's mark did leave records twice.
    EXPECT_GT(repaired, 0);
}

}  // namespace
}  // namespace tnx::testing
