#pragma once
// Statistics of the shots of the current group: average, sample standard deviation, highest,
// lowest and extreme spread of the velocity, the two rates of fire and the two impact
// coordinates, and the group geometry. Omitted shots and values that cannot be computed are left
// out. Computed on demand; every consumer recomputes before it reads.

#include <span>
#include <vector>

#include "compute/shot_results.h"
#include "core/test_record.h"

namespace tnx {

// One quantity. A field holding NoValue has no value.
struct StatBlock {
    double Avg = NoValue;
    double SD = NoValue;
    double High = NoValue;
    double Low = NoValue;
    double ES = NoValue;
};

// Process-wide, in memory only: the last computation, of one group or of the pool.
struct GroupStats {
    StatBlock Velocity;   // ft/s
    StatBlock MuzzleROF;  // rounds per minute
    StatBlock Horz;       // inches; the group centre is (Horz.Avg, Vert.Avg)
    StatBlock Vert;       // inches
    StatBlock TargetROF;  // rounds per minute
    double RadialSD = 0;  // inches; 0 with fewer than two located shots
    double GroupSize = 0;
    double MeanRadius = 0;
};

// How High and Low are rounded before the extreme spread is taken.
struct SpreadRounding {
    bool wholeNumber;  // velocity and rates of fire: to the nearest integer, halves to even
    int decimals;      // positions: to this many decimals
};

// The block rule over the qualifying values: with two or more, the mean, the sample standard
// deviation, High and Low (each rounded as given) and ES = High - Low; with one, that value as
// Avg, High and Low and SD = ES = 0; with none, NoValue throughout.
StatBlock ComputeStatBlock(std::span<const double> values, SpreadRounding rounding);

// The geometry of a set of impacts: radial standard deviation, mean radius about the group centre,
// and group size (the largest distance between two impacts). All 0 with fewer than two.
struct GroupGeometry {
    double RadialSD = 0, GroupSize = 0, MeanRadius = 0;
};
GroupGeometry ComputeGeometry(std::span<const double> horz, std::span<const double> vert);

// The statistics of shots 1..ShotsOf(rec) of the record: Velocity (> 0), MuzzleROF (present,
// shots 2..n), the geometry, Horz and Vert (shots with both present), TargetROF (present).
// positionDecimals is the DPFormat of the Target parameter: the positions' High and Low are
// rounded to one decimal more before their spread is taken.
void ComputeGroupStatistics(const TestRecord& rec, const ShotResults& results, int positionDecimals,
                            GroupStats& stats);

// The impacts the position blocks and the geometry take: shots 1..ShotsOf(rec) that are not
// omitted and have both coordinates, in shot order.
struct LocatedImpacts {
    std::vector<double> horz, vert;
};
LocatedImpacts LocatedShots(const TestRecord& rec, const ShotResults& results);
// The velocities the Velocity block takes: above 0, of shots that are not omitted.
std::vector<double> QualifyingVelocities(const TestRecord& rec, const ShotResults& results);

// Only the group geometry (RadialSD, GroupSize, MeanRadius), as the targets redraw it.
void ComputeGroupGeometry(const TestRecord& rec, const ShotResults& results, GroupStats& stats);

}  // namespace tnx
