/*
 * Gathers the usable per-shot results of successive groups into a ShotPool and later computes
 * summary statistics from the pooled values. AddGroupToPool appends each value behind that
 * quantity's own counter. ComputePoolStatistics views the first count entries of each array as a
 * span and passes them to the group-statistics routines.
 */
#include "compute/shot_pool.h"

#include <span>

#include "compute/shot_computation.h"

namespace tnx {

void AddGroupToPool(const TestRecord& rec, const ShotResults& results, bool largeSampleReport,
                    ShotPool& pool) {
    if (!largeSampleReport) return;
    const int shots = ShotsOf(rec);
    // Stops once 1000 shots are counted; each counter grows at most once per taken shot, so no
    // array index reaches kCapacity.
    for (int i = 1; i <= shots && pool.ShotsTaken < ShotPool::kCapacity; ++i) {
        if (rec.omitted(i)) continue;
        const ShotResult& r = results[i];
        ++pool.ShotsTaken;
        if (IsPositive(r.Velocity)) {
            pool.Velocity[pool.VelocityCount++] = r.Velocity;
            // Shot 1 is excluded here, so its muzzle rate is never pooled.
            if (i >= 2 && IsPositive(r.MuzzleROF))
                pool.MuzzleROF[pool.MuzzleROFCount++] = r.MuzzleROF;
        }
        // Horz and Vert share LocationCount, so the pooled positions stay paired for the geometry.
        if (IsPresent(r.Horz) && IsPresent(r.Vert)) {
            pool.Horz[pool.LocationCount] = r.Horz;
            pool.Vert[pool.LocationCount++] = r.Vert;
        }
        if (IsPresent(r.TargetROF)) pool.TargetROF[pool.TargetROFCount++] = r.TargetROF;
    }
}

void ComputePoolStatistics(const ShotPool& pool, int positionDecimals, GroupStats& stats) {
    auto first = [](const std::array<double, ShotPool::kCapacity>& a, int count) {
        return std::span<const double>(a.data(), static_cast<size_t>(count));
    };
    constexpr SpreadRounding whole{true, 0};
    if (pool.MuzzleROFCount > 0)
        stats.MuzzleROF = ComputeStatBlock(first(pool.MuzzleROF, pool.MuzzleROFCount), whole);
    if (pool.VelocityCount > 0)
        stats.Velocity = ComputeStatBlock(first(pool.Velocity, pool.VelocityCount), whole);
    if (pool.LocationCount > 0) {
        const auto horz = first(pool.Horz, pool.LocationCount);
        const auto vert = first(pool.Vert, pool.LocationCount);
        // Positions use one decimal more than positionDecimals, while the other quantities use the
        // whole setting.
        const SpreadRounding positions{false, positionDecimals + 1};
        stats.Horz = ComputeStatBlock(horz, positions);
        stats.Vert = ComputeStatBlock(vert, positions);
        const GroupGeometry g = ComputeGeometry(horz, vert);
        stats.RadialSD = g.RadialSD;
        stats.GroupSize = g.GroupSize;
        stats.MeanRadius = g.MeanRadius;
    }
    if (pool.TargetROFCount > 0)
        stats.TargetROF = ComputeStatBlock(first(pool.TargetROF, pool.TargetROFCount), whole);
}

}  // namespace tnx
