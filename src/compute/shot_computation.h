#pragma once
// ComputeShot: the values the operator sees for one shot (velocity between the screens, times and
// rates of fire at the muzzle and at the target, impact location) and the error kinds that
// explain what is missing. Only the error flags and the target crossing time (channel 8) are
// written into the record; everything else goes to ShotResults and is recomputed whenever a group
// is loaded.

#include "compute/acoustic_location.h"
#include "compute/shot_results.h"
#include "core/status_codes.h"
#include "core/test_record.h"

namespace tnx {

// What a group needs before its first shot is computed: the speed of sound of its air and the
// target frame. Made by whoever prepares a group (test start, the group loader, the report job).
struct GroupSetup {
    double SpeedOfSound = 0;  // ft/s (ComputeEnvironment)
    TargetGeometry Target;    // HalfSize, DiagonalFactor from TrgtSize

    // Both from the group's own record.
    static GroupSetup For(const TestRecord& rec);
};

// Computes shot n (1..401) of the record. Shots must be computed in ascending order within a
// group: shot n uses the screen-1 time of shot 1 and of shot n - 1, and the channel 8 that the
// computation of the first shot the target heard and of shot n - 1 wrote.
//
// Sets results[n] (NoValue where a value cannot be computed), clears and sets the shot's error
// kinds, writes channel 8 when a crossing time is known, and marks the shot computed. A target
// rate of fire is taken only against a previous shot whose crossing time this computation found
// (a shot the target did not hear leaves its channel 8 as it was, which is no time to measure
// from); otherwise the shot gets error kind 21. Sound not slower than the target velocity gives
// no location (error kind of an unusable location) and leaves the shot's other values. An
// arithmetic fault (a zero divisor in the location) ends the shot at once: status.FileErrorState =
// 3, the shot stays uncomputed and what was already written stays. Returns whether the shot was
// computed.
bool ComputeShot(TestRecord& rec, int n, const GroupSetup& setup, ShotResults& results,
                 StatusCodes& status);

// The group loader: clears every ShotComputed mark and computes shots 1..ShotCount (at most 400)
// in order. Returns the number of shots that could not be computed.
int ComputeGroupShots(TestRecord& rec, const GroupSetup& setup, ShotResults& results,
                      StatusCodes& status);

// The number of shots of the record that the computation and the statistics use: ShotCount
// limited to 0..400.
int ShotsOf(const TestRecord& rec);

}  // namespace tnx
