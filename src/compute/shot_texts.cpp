#include "compute/shot_texts.h"

#include "core/number_format.h"

namespace tnx {

namespace {

constexpr const char* kMissing = "----";

std::string Fixed(double v, int decimals) { return FormatFixed(v, 15, decimals); }

std::string Rate(double rof, int n) {
    if (IsPositive(rof)) return Fixed(rof, 0);
    return n == 1 ? "xxx" : kMissing;
}

std::string Position(double v, const UnitSystem& units, int decimals) {
    return IsPresent(v) ? Fixed(units.toDisplay(UnitKind::SmallLength, v), decimals) : kMissing;
}

}  // namespace

const std::array<const char*, kShotColumns>& ShotColumnHeadings() {
    static const std::array<const char*, kShotColumns> headings = {
        "Rnd", "Epoch Time", "ROF", "Vel12", "Epoch Time", "ROF", "Horz", "Vert"};
    return headings;
}

std::array<std::string, kShotColumns> ShotRowTexts(const ShotResult& r, int n,
                                                   const UnitSystem& units,
                                                   int positionDecimals) {
    std::array<std::string, kShotColumns> t;
    t[ColRnd] = " " + std::to_string(n);
    t[ColMuzzleTime] = r.MuzzleTime >= 0 ? Fixed(r.MuzzleTime, 6) : kMissing;
    t[ColMuzzleROF] = Rate(r.MuzzleROF, n);
    t[ColVelocity] = IsPositive(r.Velocity)
                         ? Fixed(units.toDisplay(UnitKind::Velocity, r.Velocity), 0)
                         : kMissing;
    t[ColTargetTime] = r.TargetTime >= 0 ? Fixed(r.TargetTime, 6) : kMissing;
    t[ColTargetROF] = Rate(r.TargetROF, n);
    t[ColHorz] = Position(r.Horz, units, positionDecimals);
    t[ColVert] = Position(r.Vert, units, positionDecimals);
    return t;
}

SummaryTexts SummaryValueTexts(const GroupStats& stats, const UnitSystem& units,
                               int positionDecimals) {
    SummaryTexts s;
    auto fields = [](const StatBlock& b) {
        return std::array<double, 5>{b.Avg, b.SD, b.High, b.Low, b.ES};
    };
    const auto muzzle = fields(stats.MuzzleROF), velocity = fields(stats.Velocity),
               target = fields(stats.TargetROF), horz = fields(stats.Horz),
               vert = fields(stats.Vert);
    for (int row = 0; row < 5; ++row) {
        auto rate = [](double v) { return v >= 0 ? Fixed(v, 0) : std::string(kMissing); };
        const double vel = units.toDisplay(UnitKind::Velocity, velocity[row]);
        s.cells[row][0] = rate(muzzle[row]);
        s.cells[row][1] = rate(vel);
        s.cells[row][2] = rate(target[row]);
        s.cells[row][3] = Position(horz[row], units, positionDecimals);
        s.cells[row][4] = Position(vert[row], units, positionDecimals);
    }
    s.GroupSize = Fixed(units.toDisplay(UnitKind::SmallLength, stats.GroupSize), positionDecimals);
    s.RadialSD = Fixed(units.toDisplay(UnitKind::SmallLength, stats.RadialSD), positionDecimals);
    return s;
}

}  // namespace tnx
