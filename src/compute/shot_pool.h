#pragma once
// The multi-report pool: the shots of several groups of one printout job gathered for one summary
// page. The job empties it at its start, adds every group after computing it, and computes the
// pooled statistics into GroupStats before the summary page.

#include <array>

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/test_record.h"

namespace tnx {

struct ShotPool {
    static constexpr int kCapacity = 1000;

    // Each quantity is filled from its first entry by its own counter, so one index does not
    // always hold the values of one shot.
    std::array<double, kCapacity> MuzzleROF{};
    std::array<double, kCapacity> Velocity{};
    std::array<double, kCapacity> TargetROF{};
    std::array<double, kCapacity> Horz{};
    std::array<double, kCapacity> Vert{};
    int ShotsTaken = 0;  // 0..1000
    int VelocityCount = 0;
    int MuzzleROFCount = 0;
    int LocationCount = 0;
    int TargetROFCount = 0;

    // Empties the entries and all counters.
    void Reset() { *this = ShotPool{}; }
};

// Adds the group's shots 1..ShotsOf(rec) that are not omitted, while fewer than 1000 shots have
// been taken; nothing unless largeSampleReport (the setting LargeSampleReport) is on. A muzzle
// rate of fire is pooled only together with a valid velocity.
void AddGroupToPool(const TestRecord& rec, const ShotResults& results, bool largeSampleReport,
                    ShotPool& pool);

// The block rule for every pooled quantity that has at least one value, and the geometry of the
// pooled locations; a quantity without pooled values keeps what stats held before.
// positionDecimals as for ComputeGroupStatistics.
void ComputePoolStatistics(const ShotPool& pool, int positionDecimals, GroupStats& stats);

}  // namespace tnx
