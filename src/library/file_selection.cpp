/*
 * Carries out the Setup menu's commands for choosing and creating gun, load and test record files,
 * working through a RecordFiles object and its Prompt. ChooseCurrentFile and CreateNewFile both
 * ask for a path, make sure its folder exists with EnsureDirectory, and check the file before
 * storing the path in the caller's setting. CreateNewFile then writes a placeholder record 1
 * through CreateNewRecordFile and the Make...Placeholder helpers. textsOf supplies each kind's
 * dialog titles and error texts, so the three kinds share one flow.
 */
#include "library/file_selection.h"

#include <filesystem>
#include <memory>

#include "core/program_folder.h"

namespace tnx {

namespace fs = std::filesystem;

bool EnsureDirectory(const std::string& folder, Prompt& prompt) {
    std::error_code ec;
    // An empty folder, which FolderOf gives for a bare file name, stands for the working folder.
    const fs::path p = folder.empty() ? fs::path(".") : fs::path(folder);
    // Errors from create_directories are ignored here because the second is_directory call decides
    // the result.
    if (!fs::is_directory(p, ec)) fs::create_directories(p, ec);  // a failure shows below
    if (fs::is_directory(p, ec)) return true;
    prompt.error("Could not find or make the directory " + folder + "\r\n" +
                 "The prior file setting is still in use." + "\r\n" + "Error No: 0030");
    return false;
}

std::string FolderOf(const std::string& path) {
    // parent_path of "guns.tnx" is empty; of "/data/guns.tnx" it is "/data".
    return fs::path(path).parent_path().string();
}

void MakeGunPlaceholder(GunRecord& gun) {
    // The clear fills every field first. The identifier, the deleted mark and a name of 20 blanks
    // then overwrite their parts, so the record counts as no active one.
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
            // Record 1 is written even when the file does not exist; the write creates it.
            return files.WriteGunRecord(path, 1, gun);
        }
        case RecordKind::Load: {
            LoadRecord load;
            MakeLoadPlaceholder(load, loadLabel12, loadLabel13);
            return files.WriteLoadRecord(path, 1, load);
        }
        case RecordKind::Test: {
            // The test record is kept on the heap instead of the stack; a new test file holds one
            // record in 40534 bytes.
            auto rec = std::make_unique<TestRecord>();
            // The placeholder's date comes from the clock of `files`, not from the system time
            // directly.
            MakeTestPlaceholder(*rec, files.clock().now(), loadLabel12, loadLabel13);
            return files.WriteTestRecord(path, 1, *rec);
        }
    }
    // Reached only for a value outside the three kinds.
    return false;
}

namespace {

struct KindTexts {
    const char* selectTitle;
    const char* newTitle;
    const char* notValid;
    const char* exists;
    const char* notCreated;
};

// Each set of texts is built once on the first call, and the returned references stay valid for
// the program's run. A kind outside the three gets the test texts.
const KindTexts& textsOf(RecordKind kind) {
    static const KindTexts gun = {
        "Select Current Gun Data File", "Enter a New Gun Data File Name",
        "<<< Not a valid gun file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Error No: 0017",
        "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Use the \"Current gun file\" option to\r\nchange to an existing gun file.\r\n"
        "Error No: 0020",
        "<<< Could Not Create File >>>\r\n\r\nError No: 0020a"};
    static const KindTexts load = {
        "Select Current Load Data File", "Enter a New Load Data File Name",
        "<<< Not a valid load file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Error No: 0018",
        "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Use the \"Current load file\" option to\r\nchange to an existing load file.\r\n"
        "Error No: 0021",
        "<<< Could Not Create File >>>\r\n\r\nError No: 0021a"};
    static const KindTexts test = {
        "Select Current Test Data File", "Enter a New Test Data File Name",
        "<<< Not a valid test file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Error No: 0019",
        "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\n"
        "Use the \"Current test file\" option to\r\nchange to an existing test file.\r\n"
        "Error No: 0022",
        "<<< Could Not Create File >>>\r\n\r\nError No: 0022a"};
    switch (kind) {
        case RecordKind::Gun:
            return gun;
        case RecordKind::Load:
            return load;
        case RecordKind::Test:
            break;
    }
    return test;
}

}  // namespace

bool ChooseCurrentFile(RecordFiles& files, RecordKind kind, std::string& currentPath) {
    const KindTexts& t = textsOf(kind);
    Prompt& prompt = files.prompt();
    const std::string path = prompt.openFile(t.selectTitle, kFileCommandFilter, currentPath);
    // An empty path means the dialog was cancelled, and the setting stays as it was.
    if (path.empty()) return false;
    if (!EnsureDirectory(FolderOf(path), prompt)) return false;
    // A file that does not exist yet becomes current as it is: the first record written to it
    // creates it.
    if (FileExists(path) && !files.HasIdentifier(kind, path)) {
        prompt.error(t.notValid);
        return false;
    }
    currentPath = path;
    return true;
}

bool CreateNewFile(RecordFiles& files, RecordKind kind, std::string& currentPath,
                   const std::string& loadLabel12, const std::string& loadLabel13) {
    const KindTexts& t = textsOf(kind);
    Prompt& prompt = files.prompt();
    const std::string path = prompt.saveFile(t.newTitle, kFileCommandFilter, currentPath);
    if (path.empty()) return false;
    if (!EnsureDirectory(FolderOf(path), prompt)) return false;
    // Creating refuses an existing file, unlike choosing, so the placeholder never overwrites
    // records.
    if (FileExists(path)) {
        prompt.error(t.exists);
        return false;
    }
    // The path becomes current before the write, so a failed creation still changes the setting
    // and returns true.
    currentPath = path;
    // The placeholder record makes the file pass the identifier check while it holds no
    // template; the current records are not touched.
    files.codes().FileErrorState = FileError::None;
    if (!CreateNewRecordFile(files, kind, path, loadLabel12, loadLabel13))
        prompt.error(t.notCreated);
    return true;
}

}  // namespace tnx
