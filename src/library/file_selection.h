#pragma once
// The file commands of the Setup menu without their window: the folders of chosen files, the
// choice of another current gun, load or test file and the new, empty record files made by the
// "New ... file" commands.

#include <string>

#include "core/prompt.h"
#include "library/record_files.h"

namespace tnx {

// Makes sure a folder exists, creating it with any missing parents. Returns true when it exists
// afterwards; otherwise shows "Could not find or make the directory <folder>" ... "Error No: 0030"
// and returns false (the prior file setting stays in use).
bool EnsureDirectory(const std::string& folder, Prompt& prompt);
// The folder part of a file path ("" for a bare name, which means the working folder).
std::string FolderOf(const std::string& path);

// The placeholder record 1 of a new file: the identifier of its kind, Deleted = 7 and a blank
// name, so the file passes the identifier check while holding no active record. The first
// template or group written to the file goes over it.
void MakeGunPlaceholder(GunRecord& gun);
void MakeLoadPlaceholder(LoadRecord& load, const std::string& loadLabel12,
                         const std::string& loadLabel13);
// A cleared test record (ClearTestRecord, dated `now`) with the identifier and Deleted = 7.
void MakeTestPlaceholder(TestRecord& rec, DateTime now, const std::string& loadLabel12,
                         const std::string& loadLabel13);

// Writes the placeholder as record 1 of `path` (a missing file is created), without touching the
// current records. A new gun file is then 205 bytes, a load file 468, a test file 40534. Returns
// false with the write's code when it failed; the caller shows "<<< Could Not Create File >>>".
bool CreateNewRecordFile(RecordFiles& files, RecordKind kind, const std::string& path,
                         const std::string& loadLabel12, const std::string& loadLabel13);

inline constexpr const char* kFileCommandFilter = "Tarnex files (*.tnx)|*.tnx|all files (*.*)|*.*";

// "Current gun/load/test file...": asks for a file and makes it the current one of its kind
// (`currentPath`, the setting that names it) when its folder exists and it is a record file of
// that kind or does not exist yet. Returns true when `currentPath` changed.
bool ChooseCurrentFile(RecordFiles& files, RecordKind kind, std::string& currentPath);
// "New gun/load/test file...": asks for the name of a file that does not exist yet, makes it the
// current one and creates it with its placeholder record. Returns true when `currentPath`
// changed (also when the file then could not be created, which is reported).
bool CreateNewFile(RecordFiles& files, RecordKind kind, std::string& currentPath,
                   const std::string& loadLabel12, const std::string& loadLabel13);

}  // namespace tnx
