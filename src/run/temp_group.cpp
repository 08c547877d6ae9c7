#include "run/temp_group.h"

#include <memory>

#include "core/program_folder.h"
#include "core/test_record.h"
#include "library/record_files.h"

namespace tnx {

TempGroupOutcome StoreGroupLeftInTempFile(RecordFiles& files, const std::string& tempPath,
                                          const std::string& testFile, TestRecord& rec) {
    if (!FileExists(tempPath)) return TempGroupOutcome::NoFile;
    StatusCodes& codes = files.codes();
    codes.FileErrorState = FileError::None;
    if (!files.ReadTestRecord(tempPath, 1, rec)) {
        // 6 no whole record, 7 not a test record, 10 a short read: there is nothing to keep.
        const FileError code = codes.FileErrorState;
        if (code != FileError::NoSuchRecord && code != FileError::WrongIdentifier &&
            code != FileError::ShortRead)
            return TempGroupOutcome::KeptUnread;
        RecordFiles::DeleteDataFile(tempPath);
        return TempGroupOutcome::Unreadable;
    }
    codes.FileErrorState = FileError::None;
    const bool stored = files.FindTestRecord(testFile, rec.TestName.str(), rec.GroupNo);
    // A test file without whole records is appended to as a new one; any other failure of the
    // search keeps the group rather than risk storing it twice.
    if (!stored && codes.FileErrorState != FileError::None &&
        codes.FileErrorState != FileError::NoSuchRecord)
        return TempGroupOutcome::KeptUnsaved;
    if (!stored) {
        codes.FileErrorState = FileError::None;
        if (!files.WriteTestRecord(testFile, 0, rec)) return TempGroupOutcome::KeptUnsaved;
    }
    RecordFiles::DeleteDataFile(tempPath);
    return stored ? TempGroupOutcome::AlreadyStored : TempGroupOutcome::Appended;
}

bool UpdateTempGroup(RecordFiles& files, const std::string& tempPath, const TestRecord& rec) {
    if (!FileExists(tempPath)) return true;
    auto held = std::make_unique<TestRecord>();
    if (!files.ReadTestRecord(tempPath, 1, *held)) return true;  // not ours to overwrite
    if (held->TestName.str() != rec.TestName.str() || held->GroupNo != rec.GroupNo) return true;
    return files.WriteTestRecord(tempPath, 1, rec);
}

std::string TempFileError(const std::string& path) {
    return "Could not save test data to temp file: " + path + "\r\nError No: 0009";
}

}  // namespace tnx
