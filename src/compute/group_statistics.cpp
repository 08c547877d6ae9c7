/*
 * Selects the qualifying shots of a record and reduces them to statistic blocks and group
 * geometry. LocatedShots and QualifyingVelocities pick shots 1..ShotsOf(rec) that are not omitted.
 * ComputeStatBlock reduces one list of values, and ComputeGeometry works on paired horizontal and
 * vertical impacts. ComputeGroupStatistics fills every block of a GroupStats; it calls
 * ComputeGroupGeometry for the three geometry fields, which selects the located impacts again.
 */
#include "compute/group_statistics.h"

#include <cmath>
#include <vector>

#include "compute/shot_computation.h"
#include "core/number_format.h"

namespace tnx {

namespace {

double RoundForSpread(double v, SpreadRounding rounding) {
    return rounding.wholeNumber ? static_cast<double>(RoundHalfEven(v))
                                : RoundToDecimals(v, rounding.decimals);
}

constexpr SpreadRounding kWhole{true, 0};

}  // namespace

LocatedImpacts LocatedShots(const TestRecord& rec, const ShotResults& results) {
    LocatedImpacts out;
    const int shots = ShotsOf(rec);
    out.horz.reserve(shots);
    out.vert.reserve(shots);
    for (int i = 1; i <= shots; ++i) {
        if (rec.omitted(i)) continue;
        // results is indexed by shot number, starting at 1.
        const ShotResult& r = results[i];
        if (IsPresent(r.Horz) && IsPresent(r.Vert)) {
            out.horz.push_back(r.Horz);
            out.vert.push_back(r.Vert);
        }
    }
    return out;
}

std::vector<double> QualifyingVelocities(const TestRecord& rec, const ShotResults& results) {
    std::vector<double> velocity;
    const int shots = ShotsOf(rec);
    for (int i = 1; i <= shots; ++i)
        if (!rec.omitted(i) && IsPositive(results[i].Velocity))
            velocity.push_back(results[i].Velocity);
    return velocity;
}

StatBlock ComputeStatBlock(std::span<const double> values, SpreadRounding rounding) {
    StatBlock b;
    const size_t k = values.size();
    // With no values, every field stays NoValue.
    if (k == 0) return b;
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / static_cast<double>(k);
    if (k == 1) {
        b.Avg = b.High = b.Low = values[0];
        b.SD = b.ES = 0;
        // A single value above 99998 leaves Low absent, the same as the check for two or more
        // values.
        if (b.Low > 99998) b.Low = NoValue;
        return b;
    }
    double high = values[0], low = values[0], squares = 0;
    for (double v : values) {
        if (v > high) high = v;
        if (v < low) low = v;
        squares += (mean - v) * (mean - v);
    }
    b.Avg = mean;
    // This is the sample SD over k - 1, taken about the unrounded mean. For example, 2800 and 2810
    // give a mean of 2805, squares of 50 and an SD of sqrt(50) ≈ 7.07.
    b.SD = std::sqrt(squares / static_cast<double>(k - 1));
    b.High = RoundForSpread(high, rounding);
    b.Low = RoundForSpread(low, rounding);
    // ES is taken from the rounded High and Low. For example, 2810.5 and 2800.4 round to 2810 and
    // 2800 (halves go to even), so ES is 10.
    b.ES = b.High - b.Low;
    if (b.Low > 99998) b.Low = NoValue;
    return b;
}

GroupGeometry ComputeGeometry(std::span<const double> horz, std::span<const double> vert) {
    GroupGeometry g;
    // If the spans differ in length, only the common prefix is used.
    const size_t m = horz.size() < vert.size() ? horz.size() : vert.size();
    if (m < 2) return g;
    double cx = 0, cy = 0;
    for (size_t i = 0; i < m; ++i) cx += horz[i], cy += vert[i];
    cx /= static_cast<double>(m);
    cy /= static_cast<double>(m);
    double sxx = 0, syy = 0, radii = 0;
    for (size_t i = 0; i < m; ++i) {
        const double dx = horz[i] - cx, dy = vert[i] - cy;
        sxx += dx * dx;
        syy += dy * dy;
        radii += std::sqrt(dx * dx + dy * dy);
    }
    // The root of the summed horizontal and vertical sample variances. For example, impacts (0,0)
    // and (2,0) have centre (1,0), sxx 2 and syy 0, giving RadialSD ≈ 1.41, MeanRadius 1 and
    // GroupSize 2.
    g.RadialSD = std::sqrt(syy / static_cast<double>(m - 1) + sxx / static_cast<double>(m - 1));
    g.MeanRadius = radii / static_cast<double>(m);
    // Every pair is compared, O(m²), and only the widest squared distance is rooted.
    double widest = 0;  // squared
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j) {
            const double dx = horz[i] - horz[j], dy = vert[i] - vert[j];
            const double d2 = dx * dx + dy * dy;
            if (d2 > widest) widest = d2;
        }
    g.GroupSize = std::sqrt(widest);
    return g;
}

void ComputeGroupStatistics(const TestRecord& rec, const ShotResults& results, int positionDecimals,
                            GroupStats& stats) {
    const int shots = ShotsOf(rec);
    std::vector<double> muzzleRof, targetRof;
    for (int i = 1; i <= shots; ++i) {
        if (rec.omitted(i)) continue;
        const ShotResult& r = results[i];
        // Only shots 2 onward contribute a muzzle rate; target rates are taken from any shot that
        // has one.
        if (i >= 2 && IsPresent(r.MuzzleROF)) muzzleRof.push_back(r.MuzzleROF);
        if (IsPresent(r.TargetROF)) targetRof.push_back(r.TargetROF);
    }
    stats.Velocity = ComputeStatBlock(QualifyingVelocities(rec, results), kWhole);
    stats.MuzzleROF = ComputeStatBlock(muzzleRof, kWhole);
    ComputeGroupGeometry(rec, results, stats);
    const LocatedImpacts located = LocatedShots(rec, results);
    // Positions round to one decimal more than they are shown with: DPFormat 2 rounds High and Low
    // to 3 decimals.
    const SpreadRounding positions{false, positionDecimals + 1};
    stats.Horz = ComputeStatBlock(located.horz, positions);
    stats.Vert = ComputeStatBlock(located.vert, positions);
    stats.TargetROF = ComputeStatBlock(targetRof, kWhole);
}

void ComputeGroupGeometry(const TestRecord& rec, const ShotResults& results, GroupStats& stats) {
    const LocatedImpacts located = LocatedShots(rec, results);
    const GroupGeometry g = ComputeGeometry(located.horz, located.vert);
    stats.RadialSD = g.RadialSD;
    stats.GroupSize = g.GroupSize;
    stats.MeanRadius = g.MeanRadius;
}

}  // namespace tnx
