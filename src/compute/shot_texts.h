#pragma once
// The cell texts of the shot grid and of the summary grid, in the units of the run. Shared by the
// testing page, the summary window, the reports and tarnx-cli, so that all of them show a value
// the same way.

#include <array>
#include <string>

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/number_format.h"
#include "core/unit_system.h"

namespace tnx {

// The columns of a shot row.
enum ShotColumn : int {
    ColRnd,
    ColMuzzleTime,  // muzzle "Epoch Time"
    ColMuzzleROF,   // muzzle "ROF"
    ColVelocity,    // "Vel12"
    ColTargetTime,  // target "Epoch Time"
    ColTargetROF,   // target "ROF"
    ColHorz,
    ColVert,
    kShotColumns
};

// The lower headings of the columns, "Rnd" .. "Vert".
const std::array<const char*, kShotColumns>& ShotColumnHeadings();

// The texts of shot n's row: " n"; times with 6 decimals; rates and velocity with none ("xxx" for
// shot 1's rates of fire, "----" for any other missing value); positions with positionDecimals
// (the DPFormat of the Target parameter) in the length unit; `sep` the decimal separator shown.
std::array<std::string, kShotColumns> ShotRowTexts(const ShotResult& r, int n,
                                                   const UnitSystem& units, int positionDecimals,
                                                   NumberSeparators sep = {});

// The position text of an impact at the target's edge (half of `targetSize`, inches, to the left),
// as the rows show it: the widest location a shot on the target gives.
std::string TargetEdgeText(double targetSize, const UnitSystem& units, int positionDecimals,
                           NumberSeparators sep = {});

// The summary grid: rows Avg, SD, High, Low, ES by columns muzzle ROF, Vel12, target ROF, Horz,
// Vert; "----" where there is no value. Group size and radial SD with positionDecimals, no unit.
struct SummaryTexts {
    static constexpr std::array<const char*, 5> kRowLabels = {"Avg", "SD", "High", "Low", "ES"};
    std::array<std::array<std::string, 5>, 5> cells;  // [row][column]
    std::string GroupSize;
    std::string RadialSD;
};
SummaryTexts SummaryValueTexts(const GroupStats& stats, const UnitSystem& units,
                               int positionDecimals, NumberSeparators sep = {});

}  // namespace tnx
