#pragma once
// The temporary group file "_tstdat_.tmp" of the program folder keeps the group being recorded
// safe from the first burst with shots until the group is in the test file. It holds one record,
// always record 1. A group left behind by a program that ended without storing it is appended to
// the test file at the next start, exactly once.

#include <string>

namespace tnx {

class RecordFiles;
struct TestRecord;

enum class TempGroupRecovery {
    NoFile,         // there was no temporary file
    Appended,       // its group was appended to the test file; the file is deleted
    AlreadyStored,  // the test file already held that test name and group; the file is deleted
    Unreadable,     // its first record could not be read; the file is deleted
    AppendFailed,   // the group is not in the test file and could not be appended: the file stays
    DeleteFailed,   // the group is in the test file but the file could not be deleted
};

// Reads the group of the temporary file into `rec` and appends it to the test file unless that
// already holds a record of the same test name and group number; then deletes the temporary
// file, except when the group could not be made safe in the test file (a failed append, or a test
// file that could not be searched). Clears FileErrorState first.
TempGroupRecovery RecoverTempGroup(RecordFiles& files, const std::string& tempPath,
                                   const std::string& testFile, TestRecord& rec);

}  // namespace tnx
