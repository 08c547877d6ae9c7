#pragma once
// The one gate through which the program changes record files after the operator picked records
// in a listing: delete, rename and copy take the picks as the listing showed them, check them
// under the writer's lock (another station may have changed the file since it was listed), act,
// and say what came of it. Readers of picked records (replay, load, printout, export) re-check
// their pick the same way under the lock of their read.

#include <string>
#include <vector>

#include "library/picked_records.h"
#include "library/record_files.h"
#include "library/record_rename.h"

namespace tnx {

enum class GateResult {
    Done,         // the change was made
    FileChanged,  // a pick no longer holds what was listed; nothing was changed
    Failed,       // the change failed; `code` says why (a message may have been shown)
};

// What changed, so that the windows that show the file can follow.
struct RecordChange {
    RecordKind kind = RecordKind::Test;
    std::string path;
    std::vector<int> records;  // the picked records, as numbered before the change
};

struct GateOutcome {
    GateResult result = GateResult::Done;
    FileError code = FileError::None;
    int count = 0;        // records deleted, renamed or copied
    RecordChange change;  // empty records when nothing changed
};

class RecordGate {
  public:
    explicit RecordGate(RecordFiles& files) : files_(files) {}

    // Deletes the picked records of a test, gun or load file (messages as DeleteRecords).
    GateOutcome Delete(RecordKind kind, const std::string& path,
                       const std::vector<PickedRecord>& picks);
    // Renames by the rename dialog's option; option 0 renames the picked record itself.
    GateOutcome Rename(const std::string& path, const PickedRecord& pick,
                       const std::string& newName, RenameOption option);
    // Copies the picked test records into `toFile` (no question, no report: the caller asks and
    // reports).
    GateOutcome Copy(const std::string& fromFile, const std::string& toFile,
                     const std::vector<PickedRecord>& picks);
    // Reads the picked record into `rec` after checking it under the read's own lock; `rec` is
    // left as it was unless the outcome is Done.
    GateOutcome ReadTest(const std::string& path, const PickedRecord& pick, TestRecord& rec);
    GateOutcome ReadGun(const std::string& path, const PickedRecord& pick, GunRecord& rec);
    GateOutcome ReadLoad(const std::string& path, const PickedRecord& pick, LoadRecord& rec);

  private:
    GateOutcome outcome(bool ok, int count, RecordChange change) const;
    GateOutcome read(RecordKind kind, const std::string& path, const PickedRecord& pick, void* rec);

    RecordFiles& files_;
};

}  // namespace tnx
