// A file replaced only by a complete new one, and the temporary files of killed runs cleaned up
// without touching those of a writer still at work.

#include "core/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/temp_folder.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<std::string> Entries(const TempFolder& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFile, ReplacesWithTheCompleteFileAndLeavesNothingBeside) {
    TempFolder dir;
    dir.write("r.pdf", "old report");
    EXPECT_EQ(ReplaceFileWith(dir.file("r.pdf"), Bytes("new report"), "pdf"), "");
    EXPECT_EQ(dir.read("r.pdf"), "new report");
    EXPECT_EQ(ReplaceFileWith(dir.file("new.xls"), Bytes("book"), "xls"), "");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"new.xls", "r.pdf"}));

    // A folder that is gone: the reason, and nothing written anywhere.
    EXPECT_EQ(ReplaceFileWith(dir.file("gone/r.pdf"), Bytes("x"), "pdf"),
              "No such file or directory");
    EXPECT_EQ(Entries(dir).size(), 2u);
}

TEST(ReplaceFile, OwnTemporaryNames) {
    for (const char* name : {".tarnx-pdf-0123abcd.tmp", ".tarnx-xls-ffffffff.tmp"})
        EXPECT_TRUE(IsOwnTemporaryName(name)) << name;
    for (const char* name :
         {"tarnx-pdf-0123abcd.tmp", ".tarnx-pdf-0123abc.tmp", ".tarnx-pdf-0123abcg.tmp",
          ".tarnx--0123abcd.tmp", ".tarnx-PDF-0123abcd.tmp", ".tarnx-pdf-0123abcd.tmp~", "r.pdf"})
        EXPECT_FALSE(IsOwnTemporaryName(name)) << name;
}

TEST(ReplaceFile, StaleTemporariesGoAndALiveWritersStays) {
    TempFolder dir;
    dir.write(".tarnx-xls-00000001.tmp", "left by a killed export");
    dir.write(".tarnx-pdf-00000002.tmp", "left by a killed report");
    dir.write(".tarnx-pdf-00000003.tmp", "another station is writing this one");
    dir.write(".tarnx-pdf-0000004.tmp", "not ours: seven digits");
    dir.write("X Group 1.pdf", "a report");
    ASSERT_EQ(::mkfifo(dir.file(".tarnx-pdf-00000005.tmp").c_str(), 0600), 0);
    fs::create_directory(dir.file(".tarnx-xls-00000006.tmp"));
    // The live writer holds its lock, as ReplaceFileWith does while it writes.
    const int live = ::open(dir.file(".tarnx-pdf-00000003.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 2);
    EXPECT_EQ(Entries(dir),
              (std::vector<std::string>{".tarnx-pdf-00000003.tmp", ".tarnx-pdf-00000005.tmp",
                                        ".tarnx-pdf-0000004.tmp", ".tarnx-xls-00000006.tmp",
                                        "X Group 1.pdf"}));
    ::close(live);
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1);  // its writer is gone now
    EXPECT_EQ(RemoveStaleTemporaries(dir.file("no such folder")), 0);
}

}  // namespace
}  // namespace tnx
