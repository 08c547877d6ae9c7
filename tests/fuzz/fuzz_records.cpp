// Fuzz target: arbitrary bytes as a test, gun or load file, fed to every scan and read of the
// record files, then to a delete (which reads heads, moves records and cuts the file). Nothing
// may crash, hang or read outside its buffers, whatever the heads hold.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "library/record_delete.h"
#include "library/record_files.h"
#include "library/record_listing.h"
#include "library/record_rename.h"
#include "library/test_templates.h"
#include "support/scripted_prompt.h"

namespace {

// One scratch folder for the whole run, removed at exit.
struct Scratch {
    std::string dir;
    Scratch() {
        char tmpl[] = "/tmp/tarnx-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        dir = made ? made : "";
    }
    ~Scratch() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

std::string scratchFile() {
    static Scratch scratch;
    return (scratch.dir.empty() ? std::string("/tmp") : scratch.dir) + "/records.tnx";
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tnx;
    const std::string path = scratchFile();
    writeFile(path, data, size);

    StatusCodes codes;
    ScriptedPrompt prompt;
    VirtualClock clock;
    RecordFiles files(codes, prompt, clock);

    auto rec = std::make_unique<TestRecord>();
    GunRecord gun;
    LoadRecord load;
    const std::string name =
        size > 3 ? std::string(reinterpret_cast<const char*>(data) + 1, 3) : "A";

    files.ReadFileId(path);
    for (int n = 1; n <= 3; ++n) {
        files.ReadTestRecord(path, n, *rec);
        files.ReadGunRecord(path, n, gun);
        files.ReadLoadRecord(path, n, load);
        TestHead head;
        files.IsActiveTestRecord(path, n, &head);
    }
    for (int group : {0, 1, kAnyGroup, kAnyRecord}) {
        files.FindTestRecord(path, name, group);
        files.TestRecordExists(path, name, group);
    }
    files.FindGunRecord(path, name);
    files.FindLoadRecord(path, name);
    for (RecordKind k : {RecordKind::Test, RecordKind::Gun, RecordKind::Load})
        files.LastActiveRecord(k, path);
    NextGroupNumber(files, path, name);
    ListTestRecords(files, path);
    ListGunRecords(files, path);
    ListLoadRecords(files, path);
    ListNamesInTestFile(files, path, NameListMode::GunNames);
    ListNamesInTestFile(files, path, NameListMode::LoadNames);

    // Changes last, as they rewrite the file.
    RenameTestRecords(files, path, name, "Renamed", RenameEverything, 0);
    const RecordKind kinds[] = {RecordKind::Test, RecordKind::Gun, RecordKind::Load};
    DeleteRecords(files, kinds[size % 3], path, {1, 2});
    return 0;
}
