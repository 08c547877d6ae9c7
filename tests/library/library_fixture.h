/*
 * Each test gets a fresh ScratchDir, the three file paths inside it, and one RecordFiles wired to
 * the fixture's own status codes, prompt and clock, so a test can check codes.FileErrorState or
 * the prompt after any call. The builders stamp each record with its kind's record id. fileBytes,
 * writeBytes and bytesOf give raw images of files and structs, for tests that inspect or alter
 * what is on disk.
 */
#pragma once
// Shared helpers of the library tests: a scratch folder, record builders and the seams (status
// codes, scripted prompt, virtual clock) every operation runs through.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "library/record_files.h"
#include "support/scripted_prompt.h"

namespace tnx::testing {

namespace fs = std::filesystem;

inline std::unique_ptr<TestRecord> makeTest(const std::string& name, int group, int shots = 0) {
    auto r = std::make_unique<TestRecord>();
    ClearTestRecord(*r, 45000.5, "Max Avg Press", "Avg Velocity");
    r->RecordId.setRaw(kTestRecordId);
    r->Deleted = 0;
    r->TestName = name;
    r->GroupNo = static_cast<int16_t>(group);
    r->ShotCount = static_cast<int16_t>(shots);
    r->Gun.RecordId.setRaw(kGunRecordId);
    r->Load.RecordId.setRaw(kLoadRecordId);
    // Shot times are 0.1, 0.2, … for shots 1 to shots; with the default of zero shots, none are
    // set.
    for (int i = 1; i <= shots; ++i) r->time(ChScreen1, i) = 0.1 * i;
    return r;
}

inline GunRecord makeGun(const std::string& name) {
    GunRecord g;
    ClearGunRecord(g);
    g.RecordId.setRaw(kGunRecordId);
    g.GunName = name;
    g.RateOfFire = 600;
    return g;
}

inline LoadRecord makeLoad(const std::string& name) {
    LoadRecord l;
    ClearLoadRecord(l, "Max Avg Press", "Avg Velocity");
    l.RecordId.setRaw(kLoadRecordId);
    l.LoadName = name;
    return l;
}

// A missing file reads as an empty vector, since the unopened stream yields no characters.
inline std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates, so a shorter image fully replaces a longer file, as when a test restores a saved
// original.
inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

template <typename R>
std::vector<unsigned char> bytesOf(const R& r) {
    const auto* p = reinterpret_cast<const unsigned char*>(&r);
    return {p, p + sizeof(R)};
}

// A fresh folder per test, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "tarnx-lib-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if it fails, path_ stays empty and file() returns
        // the bare name.
        char* made = ::mkdtemp(tmpl.data());
        if (made) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        // Owner permissions are added back first so that a folder a test made read-only can still
        // be removed; errors go into ec, so the destructor never throws.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class LibraryTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    StatusCodes codes;
    ScriptedPrompt prompt;
    VirtualClock clock;
    // Declared after codes, prompt and clock, which it is built from; members are initialised in
    // declaration order, as the paths below rely on dir.
    RecordFiles files{codes, prompt, clock};
    std::string testFile = dir.file("TestData.tnx");
    std::string gunFile = dir.file("GunData.tnx");
    std::string loadFile = dir.file("LoadData.tnx");

    // Appends test records (name, group) and returns nothing; fails the test on a write error.
    void appendTests(const std::vector<std::pair<std::string, int>>& recs,
                     const std::string& path = {}) {
        // An ASSERT here returns only from this helper; the calling test carries on after a failed
        // write.
        for (const auto& [name, group] : recs)
            ASSERT_TRUE(
                files.WriteTestRecord(path.empty() ? testFile : path, 0, *makeTest(name, group)))
                << name << " " << group << " code " << codes.FileErrorState;
    }

    // The (name, group) of every active record of the test file in file order, read back whole.
    std::vector<std::pair<std::string, int>> activeTests(const std::string& path = {}) {
        const std::string p = path.empty() ? testFile : path;
        std::vector<std::pair<std::string, int>> out;
        // One buffer is reused for every record read.
        auto rec = std::make_unique<TestRecord>();
        int n = RecordFiles::RecordCount(RecordKind::Test, p);
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(files.ReadTestRecord(p, i, *rec));
            if (rec->Deleted == 0) out.emplace_back(rec->TestName.str(), rec->GroupNo);
        }
        return out;
    }

    // Sets the Deleted byte of record n in place.
    void setDeleted(const std::string& path, int n, unsigned char value, int size) {
        auto b = fileBytes(path);
        // Record n (1-based) starts at (n-1)*size and byte 11 is its Deleted flag, 0 meaning
        // active; for example, n = 5 with size 40534 gives byte 162147.
        b[static_cast<size_t>(n - 1) * size + 11] = value;
        writeBytes(path, b);
    }
};

}  // namespace tnx::testing
