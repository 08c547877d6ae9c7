#pragma once
// A deletion moves the highest active record into each hole: the copy goes in first and the
// original is marked deleted afterwards, so a record is never lost. A program killed between the
// two steps leaves the record twice: the copy in the hole and the original, still active, as the
// last active record of the file. Nothing else writes two active records with the same name,
// group and bytes (saving a group or template overwrites the record of its name), so such a pair
// is one record left by an interrupted move, and every operation that takes the writer's lock
// removes the later one before it does its own work.

#include <cstdint>

#include "library/locked_file.h"
#include "library/record_kind.h"

namespace tnx {

// Marks deleted every last active record of the open file (of `count` whole records) that an
// earlier active record repeats byte for byte, and flushes. Returns how many were removed, -1
// when a read, write or flush failed.
int RepairInterruptedMove(const LockedFile& file, RecordKind kind, int64_t count);

}  // namespace tnx
