#pragma once
// Deleting records from a file of fixed records: mark the chosen records deleted, fill each hole
// with the highest active record, then cut the file after its last active record. A file left
// with no active record is deleted. Record numbers of moved records change; the records before
// the first hole keep their numbers and order.
//
// Power cuts: every step is ordered by flushes so that a record is never lost and never shows
// half written. Moving record E into hole K writes E's bytes into K with K still marked deleted,
// flushes, then clears K's mark (a single byte), flushes, then marks E deleted (a single byte),
// flushes. A cut before K's mark is cleared leaves K a hole and E in place; a cut after it and
// before E is marked leaves the record twice (K and E); the cut of the file only removes
// deleted slots. A cut during marking leaves some of the chosen records still active.

#include <functional>
#include <string>
#include <vector>

#include "library/record_files.h"

namespace tnx {

// Deletes the chosen records (numbers from 1, in any order) of a test, gun or load file. Does
// nothing when the file holds no active record. Shows the program's error, with OK, when the
// file is not of its kind ("<<< Not a valid test file >>>", Error No 0034 / 0036 / 0038) or
// cannot be opened for writing (Error No 0035 / 0037 / 0039). A chosen number that is not a
// whole record of the file refuses the whole deletion with code 6 before anything changes. A
// failed read or write sets code 3 (4) and leaves the file usable (no message); the cut is then
// not done. Returns true when the deletion was done (or there was nothing to delete).
//
// `stillChosen`, when given, runs under the writer's lock before anything is marked; when it
// answers false (the records are no longer those the user chose) nothing changes and the code is
// FileError::FileChanged.
bool DeleteRecords(RecordFiles& files, RecordKind kind, const std::string& path,
                   std::vector<int> recordNos,
                   const std::function<bool(const LockedFile&)>& stillChosen = {});

inline bool DeleteTestRecords(RecordFiles& files, const std::string& path,
                              const std::vector<int>& recordNos) {
    return DeleteRecords(files, RecordKind::Test, path, recordNos);
}
inline bool DeleteGunRecords(RecordFiles& files, const std::string& path,
                             const std::vector<int>& recordNos) {
    return DeleteRecords(files, RecordKind::Gun, path, recordNos);
}
inline bool DeleteLoadRecords(RecordFiles& files, const std::string& path,
                              const std::vector<int>& recordNos) {
    return DeleteRecords(files, RecordKind::Load, path, recordNos);
}

}  // namespace tnx
