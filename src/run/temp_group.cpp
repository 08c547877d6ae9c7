#include "run/temp_group.h"

#include <memory>

#include "core/program_folder.h"
#include "core/test_record.h"
#include "library/record_files.h"

namespace tnx {

TempGroupRecovery RecoverTempGroup(RecordFiles& files, const std::string& tempPath,
                                   const std::string& testFile, TestRecord& rec) {
    if (!FileExists(tempPath)) return TempGroupRecovery::NoFile;
    StatusCodes& codes = files.codes();
    codes.FileErrorState = 0;
    if (!files.ReadTestRecord(tempPath, 1, rec)) {
        return RecordFiles::DeleteDataFile(tempPath) ? TempGroupRecovery::Unreadable
                                                     : TempGroupRecovery::DeleteFailed;
    }
    const std::string name = rec.TestName.str();
    const bool stored = files.FindTestRecord(testFile, name, rec.GroupNo);
    // A test file that could not be searched is no proof that the group is missing from it, nor
    // that it is there: the temporary file stays for the next attempt.
    if (codes.FileErrorState != 0) return TempGroupRecovery::AppendFailed;
    TempGroupRecovery outcome = TempGroupRecovery::AlreadyStored;
    if (!stored) {
        if (!files.WriteTestRecord(testFile, 0, rec)) return TempGroupRecovery::AppendFailed;
        outcome = TempGroupRecovery::Appended;
    }
    return RecordFiles::DeleteDataFile(tempPath) ? outcome : TempGroupRecovery::DeleteFailed;
}

}  // namespace tnx
