/*
 * Runs picks in the data browser for commands and checks the picked records against the file
 * before they are used. pickAndRead serves the one-record modes and reads the first pick through
 * the record gate. PickListedTests serves the many-record modes and checks every pick with
 * CheckPicks. Whenever a check finds that the file changed under the pick, both show
 * kFileChangedText and open the browser again. AnnounceChange turns a gate outcome into a record
 * file notice.
 */
#include "app/record_picks.h"

#include "app/app_context.h"
#include "app/busy_cursor.h"

namespace tnx {

namespace {

// Picks in a one-record mode and reads through `read` until the pick still holds what was listed.
template <typename Read>
BrowseResult pickAndRead(AppContext& ctx, RecordPicker& picker, BrowseMode mode, bool templates,
                         const Read& read) {
    // The loop ends only on a result that is not a choice, an empty pick, Done or Failed. Any
    // other gate result shows the file-changed error and opens the browser again.
    for (;;) {
        const BrowsePick pick = picker.pick(mode, templates);
        if (!pick.chosen()) return pick.result;
        if (pick.records.empty()) return BrowseResult::NothingToLoad;
        GateOutcome o;
        {
            // The busy cursor is scoped to the read alone, so it is gone before the error prompt.
            BusyCursor busy;
            // Only the first picked record is read, since these are the one-record modes.
            o = read(RecordGate(ctx.Files), pick.path, pick.records.front());
        }
        if (o.result == GateResult::Done) return BrowseResult::Chosen;
        if (o.result == GateResult::Failed) return BrowseResult::NothingToLoad;
        ctx.prompt.error(kFileChangedText);
    }
}

}  // namespace

BrowseResult PickAndRead(AppContext& ctx, RecordPicker& picker, BrowseMode mode, bool templates,
                         TestRecord& rec) {
    return pickAndRead(ctx, picker, mode, templates,
                       [&](RecordGate gate, const std::string& path, const PickedRecord& p) {
                           return gate.ReadTest(path, p, rec);
                       });
}

BrowseResult PickAndRead(AppContext& ctx, RecordPicker& picker, GunRecord& gun) {
    return pickAndRead(ctx, picker, BrowseMode::LoadGun, false,
                       [&](RecordGate gate, const std::string& path, const PickedRecord& p) {
                           return gate.ReadGun(path, p, gun);
                       });
}

BrowseResult PickAndRead(AppContext& ctx, RecordPicker& picker, LoadRecord& load) {
    return pickAndRead(ctx, picker, BrowseMode::LoadLoad, false,
                       [&](RecordGate gate, const std::string& path, const PickedRecord& p) {
                           return gate.ReadLoad(path, p, load);
                       });
}

std::optional<BrowsePick> PickListedTests(AppContext& ctx, RecordPicker& picker, BrowseMode mode,
                                          const std::string& nothingPicked) {
    for (;;) {
        BrowsePick pick = picker.pick(mode, false);
        if (!pick.chosen()) return std::nullopt;
        if (pick.records.empty()) {
            ctx.prompt.information(nothingPicked);
            return std::nullopt;
        }
        // FileErrorState is cleared first, so the FileChanged test below sees only what CheckPicks
        // set.
        ctx.Codes.FileErrorState = FileError::None;
        // The pick is returned when the check passes, and also when it fails for any reason other
        // than a changed file; that reason is left in FileErrorState for the caller. Only
        // FileChanged asks again.
        if (CheckPicks(ctx.Files, RecordKind::Test, pick.path, pick.records) ||
            ctx.Codes.FileErrorState != FileError::FileChanged)
            return pick;
        ctx.prompt.error(kFileChangedText);
    }
}

void AnnounceChange(AppContext& ctx, const GateOutcome& outcome) {
    // There is no notice when the outcome counted no changed records or named no file.
    if (outcome.count <= 0 || outcome.change.path.empty()) return;
    ctx.FileEvents.changed(
        RecordFileChange{outcome.change.kind, outcome.change.path, false, std::nullopt});
}

}  // namespace tnx
