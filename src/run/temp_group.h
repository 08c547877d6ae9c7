#pragma once
// The temporary group file "_tstdat_.tmp" of the program folder keeps the group being recorded
// safe from the first burst with shots until the group is in the test file. It holds one record,
// always record 1. Before a new group can overwrite it, a group still there that is not in the
// test file is stored, exactly once.

#include <string>

namespace tnx {

class RecordFiles;
struct TestRecord;

enum class TempGroupOutcome {
    NoFile,         // there was no temporary file
    Appended,       // its group was appended to the test file; the file is deleted
    AlreadyStored,  // the test file already held that test name and group; the file is deleted
    Unreadable,     // it holds no test record; it is deleted
    KeptUnread,     // it could not be read for now (held by another program, a read error): kept
    KeptUnsaved,    // its group could not be searched for or appended in the test file: kept
};

// True when the temporary file may be written over: it is gone or its group is in the test file.
inline bool TempFileFree(TempGroupOutcome o) {
    return o != TempGroupOutcome::KeptUnread && o != TempGroupOutcome::KeptUnsaved;
}

// Reads the group of the temporary file into `rec` and appends it to the test file unless that
// already holds a record of the same test name and group number; then deletes the temporary
// file. A file that could not be read for a passing reason, or whose group could not be made safe
// in the test file, stays. Clears FileErrorState first.
TempGroupOutcome StoreGroupLeftInTempFile(RecordFiles& files, const std::string& tempPath,
                                          const std::string& testFile, TestRecord& rec);

// Puts a change made to the group on screen after its last burst (its note) into the temporary
// file, when that file holds this group (same test name and group number), so that the change
// lasts as long as the group does there. True when there was nothing to do or the write worked.
bool UpdateTempGroup(RecordFiles& files, const std::string& tempPath, const TestRecord& rec);

// The message of a failed write of the temporary file.
std::string TempFileError(const std::string& path);

}  // namespace tnx
