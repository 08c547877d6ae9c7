/*
 * Formats computed shot values and group statistics into the strings of the shot grid and the
 * summary grid. Missing values, recognised by the NoValue mark or a non-positive rate, become
 * placeholder text. Present values are converted through the UnitSystem and formatted with the
 * given separators.
 */
#include "compute/shot_texts.h"

#include <cmath>

#include "core/number_format.h"

namespace tnx {

namespace {

constexpr const char* kMissing = "----";

std::string Fixed(double v, int decimals, NumberSeparators sep) {
    return FormatFixed(v, 15, decimals, sep);
}

std::string Rate(double rof, int n, NumberSeparators sep) {
    if (IsPositive(rof)) return Fixed(rof, 0, sep);
    // Shot 1 shows xxx for its rates instead of the usual missing mark.
    return n == 1 ? "xxx" : kMissing;
}

std::string Position(double v, const UnitSystem& units, int decimals, NumberSeparators sep) {
    return IsPresent(v) ? Fixed(units.toDisplay(UnitKind::SmallLength, v), decimals, sep)
                        : kMissing;
}

}  // namespace

const std::array<const char*, kShotColumns>& ShotColumnHeadings() {
    static const std::array<const char*, kShotColumns> headings = {
        "Rnd", "Epoch Time", "ROF", "Vel12", "Epoch Time", "ROF", "Horz", "Vert"};
    return headings;
}

std::string TargetEdgeText(double targetSize, const UnitSystem& units, int positionDecimals,
                           NumberSeparators sep) {
    // fabs makes the sign of targetSize irrelevant: a 12 in target gives -6 in, which is then
    // converted to the length unit.
    return Position(-std::fabs(targetSize) / 2, units, positionDecimals, sep);
}

std::array<std::string, kShotColumns> ShotRowTexts(const ShotResult& r, int n,
                                                   const UnitSystem& units, int positionDecimals,
                                                   NumberSeparators sep) {
    std::array<std::string, kShotColumns> t;
    t[ColRnd] = " " + std::to_string(n);
    // Times are tested with >= 0 rather than IsPresent, so any negative time is shown as missing.
    t[ColMuzzleTime] = r.MuzzleTime >= 0 ? Fixed(r.MuzzleTime, 6, sep) : kMissing;
    t[ColMuzzleROF] = Rate(r.MuzzleROF, n, sep);
    t[ColVelocity] = IsPositive(r.Velocity)
                         ? Fixed(units.toDisplay(UnitKind::Velocity, r.Velocity), 0, sep)
                         : kMissing;
    t[ColTargetTime] = r.TargetTime >= 0 ? Fixed(r.TargetTime, 6, sep) : kMissing;
    t[ColTargetROF] = Rate(r.TargetROF, n, sep);
    t[ColHorz] = Position(r.Horz, units, positionDecimals, sep);
    t[ColVert] = Position(r.Vert, units, positionDecimals, sep);
    return t;
}

SummaryTexts SummaryValueTexts(const GroupStats& stats, const UnitSystem& units,
                               int positionDecimals, NumberSeparators sep) {
    SummaryTexts s;
    auto fields = [](const StatBlock& b) {
        // The order Avg, SD, High, Low, ES matches kRowLabels, so row i of every column holds the
        // same statistic.
        return std::array<double, 5>{b.Avg, b.SD, b.High, b.Low, b.ES};
    };
    const auto muzzle = fields(stats.MuzzleROF), velocity = fields(stats.Velocity),
               target = fields(stats.TargetROF), horz = fields(stats.Horz),
               vert = fields(stats.Vert);
    for (int row = 0; row < 5; ++row) {
        // Shows ---- for any negative value, NoValue included; 0 is still printed as a number.
        auto rate = [&](double v) { return v >= 0 ? Fixed(v, 0, sep) : std::string(kMissing); };
        // The velocity is converted before the rate test, so the missing check sees the converted
        // value.
        const double vel = units.toDisplay(UnitKind::Velocity, velocity[row]);
        s.cells[row][0] = rate(muzzle[row]);
        s.cells[row][1] = rate(vel);
        s.cells[row][2] = rate(target[row]);
        s.cells[row][3] = Position(horz[row], units, positionDecimals, sep);
        s.cells[row][4] = Position(vert[row], units, positionDecimals, sep);
    }
    const auto length = [&](double v) {
        return Fixed(units.toDisplay(UnitKind::SmallLength, v), positionDecimals, sep);
    };
    s.GroupSize = length(stats.GroupSize);
    s.RadialSD = length(stats.RadialSD);
    return s;
}

}  // namespace tnx
