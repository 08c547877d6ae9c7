/*
 * Runs each change and each read of picked records through one RecordFiles object and reports it
 * as a GateOutcome. Delete, Rename and Copy pass the picks on with a PickCheck built from them,
 * while the read methods open the file and test the pick under that same lock. Every path ends in
 * outcome, which reads the shared FileErrorState, so Delete, Rename and read clear it first.
 */
#include "library/record_gate.h"

#include "core/cp1252.h"
#include "library/record_copy.h"
#include "library/record_delete.h"

namespace tnx {

namespace {
// Keeps the order of the picks, so the change lists the record numbers in the order the operator
// picked them.
std::vector<int> numbersOf(const std::vector<PickedRecord>& picks) {
    std::vector<int> out;
    out.reserve(picks.size());
    for (const PickedRecord& p : picks) out.push_back(p.RecordNo);
    return out;
}
}  // namespace

GateOutcome RecordGate::outcome(bool ok, int count, RecordChange change) const {
    GateOutcome o;
    // FileChanged outranks every other result; any other code, or ok false, gives Failed, and only
    // ok with no code left keeps Done.
    o.code = files_.codes().FileErrorState;
    if (o.code == FileError::FileChanged)
        o.result = GateResult::FileChanged;
    else if (!ok || o.code != FileError::None)
        o.result = GateResult::Failed;
    o.count = count;
    // A change with no counted records is dropped, so a caller gets an empty change whenever
    // nothing was deleted, renamed or copied.
    if (count > 0) o.change = std::move(change);
    return o;
}

GateOutcome RecordGate::Delete(RecordKind kind, const std::string& path,
                               const std::vector<PickedRecord>& picks) {
    files_.codes().FileErrorState = FileError::None;
    const std::vector<int> numbers = numbersOf(picks);
    const bool ok = DeleteRecords(files_, kind, path, numbers, PickCheck(kind, picks));
    // Example: three picks deleted with no code left give count 3 and a change listing the three
    // numbers; any code left gives count 0.
    const bool done = ok && files_.codes().FileErrorState == FileError::None;
    return outcome(ok, done ? static_cast<int>(numbers.size()) : 0, {kind, path, numbers});
}

GateOutcome RecordGate::Rename(const std::string& path, const PickedRecord& pick,
                               const std::string& newName, RenameOption option) {
    files_.codes().FileErrorState = FileError::None;
    const bool ok = RenameTests(files_, path, cp1252ToUtf8(pick.StoredName), pick.GroupNo, newName,
                                option, pick.RecordNo, PickCheck(RecordKind::Test, {pick}));
    return outcome(ok, ok ? 1 : 0, {RecordKind::Test, path, {pick.RecordNo}});
}

GateOutcome RecordGate::Copy(const std::string& fromFile, const std::string& toFile,
                             const std::vector<PickedRecord>& picks) {
    const std::vector<int> numbers = numbersOf(picks);
    const CopyOutcome c =
        CopyTestRecords(files_, fromFile, toFile, numbers, PickCheck(RecordKind::Test, picks));
    // The change names only the target file, with no record numbers; count is what CopyTestRecords
    // reports as copied.
    return outcome(c.code == FileError::None, c.copied, {RecordKind::Test, toFile, {}});
}

GateOutcome RecordGate::read(RecordKind kind, const std::string& path, const PickedRecord& pick,
                             void* rec) {
    files_.codes().FileErrorState = FileError::None;
    int64_t count;
    LockedFile f = files_.OpenChecked(kind, path, OpenMode::Read, 1, true, count);
    if (!f.isOpen()) return outcome(false, 0, {});
    // The pick is checked under the read's own lock, so a record that another station changed
    // since the listing is reported as FileChanged and not read.
    if (!PicksStillHold(f, kind, {pick})) {
        f.close();
        files_.codes().FileErrorState = FileError::FileChanged;
        return outcome(false, 0, {});
    }
    if (!files_.ReadOpen(f, kind, pick.RecordNo, rec)) return outcome(false, 0, {});
    return outcome(true, 1, {});
}

GateOutcome RecordGate::ReadTest(const std::string& path, const PickedRecord& pick,
                                 TestRecord& rec) {
    // The void pointer carries the caller's record, so the kind passed here must match the type of
    // rec.
    return read(RecordKind::Test, path, pick, &rec);
}

GateOutcome RecordGate::ReadGun(const std::string& path, const PickedRecord& pick, GunRecord& rec) {
    return read(RecordKind::Gun, path, pick, &rec);
}

GateOutcome RecordGate::ReadLoad(const std::string& path, const PickedRecord& pick,
                                 LoadRecord& rec) {
    return read(RecordKind::Load, path, pick, &rec);
}

}  // namespace tnx
