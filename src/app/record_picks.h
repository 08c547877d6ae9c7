#pragma once
// The commands' side of a pick in the data browser. Record numbers are not stable: another
// station may compact or append to the file between the listing and the command's read or
// change, so every command reads or changes the picked records through the record gate, which
// checks them under its lock. A pick that no longer holds what was listed is not read and not
// acted on: the operator is told, and the list is shown again.

#include <optional>
#include <string>

#include "app/record_picker.h"
#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/test_record.h"
#include "library/record_gate.h"

namespace tnx {

struct AppContext;

// The one-record modes: picks a test record (Load template, Modify, Replay), a gun or a load
// template and reads it into `rec`. Chosen only when the record was read; a failed read leaves
// `rec` as it was (NothingToLoad).
BrowseResult PickAndRead(AppContext& ctx, RecordPicker& picker, BrowseMode mode, bool templates,
                         TestRecord& rec);
BrowseResult PickAndRead(AppContext& ctx, RecordPicker& picker, GunRecord& gun);
BrowseResult PickAndRead(AppContext& ctx, RecordPicker& picker, LoadRecord& load);

// The many-record modes that read (printout, export, copy): picks test records until the picks
// hold what was listed. Nothing when the browser was left without a choice, or when nothing was
// marked (then `nothingPicked` is shown).
std::optional<BrowsePick> PickListedTests(AppContext& ctx, RecordPicker& picker, BrowseMode mode,
                                          const std::string& nothingPicked);

// Tells the windows what a gate outcome changed (nothing when it changed nothing).
void AnnounceChange(AppContext& ctx, const GateOutcome& outcome);

}  // namespace tnx
