#include "library/file_selection.h"

#include <filesystem>
#include <memory>

namespace tnx {

namespace fs = std::filesystem;

bool EnsureDirectory(const std::string& folder, Prompt& prompt) {
    std::error_code ec;
    const fs::path p = folder.empty() ? fs::path(".") : fs::path(folder);
    if (!fs::is_directory(p, ec)) fs::create_directories(p, ec);  // a failure shows below
    if (fs::is_directory(p, ec)) return true;
    prompt.error("Could not find or make the directory " + folder + "\r\n" +
                 "The prior file setting is still in use." + "\r\n" + "Error No: 0030");
    return false;
}

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

void MakeGunPlaceholder(GunRecord& gun) {
    ClearGunRecord(gun);
    gun.RecordId.setRaw(kGunRecordId);
    gun.Deleted = kDeletedSlot;
    gun.GunName.setRaw(std::string(20, ' '));
}

void MakeLoadPlaceholder(LoadRecord& load, const std::string& loadLabel12,
                         const std::string& loadLabel13) {
    ClearLoadRecord(load, loadLabel12, loadLabel13);
    load.RecordId.setRaw(kLoadRecordId);
    load.Deleted = kDeletedSlot;
    load.LoadName.setRaw(std::string(20, ' '));
}

void MakeTestPlaceholder(TestRecord& rec, DateTime now, const std::string& loadLabel12,
                         const std::string& loadLabel13) {
    ClearTestRecord(rec, now, loadLabel12, loadLabel13);
    rec.RecordId.setRaw(kTestRecordId);
    rec.Deleted = kDeletedSlot;
}

bool CreateNewRecordFile(RecordFiles& files, RecordKind kind, const std::string& path,
                         const std::string& loadLabel12, const std::string& loadLabel13) {
    switch (kind) {
        case RecordKind::Gun: {
            GunRecord gun;
            MakeGunPlaceholder(gun);
            return files.WriteGunRecord(path, 1, gun);
        }
        case RecordKind::Load: {
            LoadRecord load;
            MakeLoadPlaceholder(load, loadLabel12, loadLabel13);
            return files.WriteLoadRecord(path, 1, load);
        }
        case RecordKind::Test: {
            auto rec = std::make_unique<TestRecord>();
            MakeTestPlaceholder(*rec, files.clock().now(), loadLabel12, loadLabel13);
            return files.WriteTestRecord(path, 1, *rec);
        }
    }
    return false;
}

}  // namespace tnx
