#pragma once
// The dispersion figures as the summary window, the report page and tarnx-cli show them, in the
// units of the run: lengths with the decimals of the impact positions, angles with two decimals,
// the velocity SD interval with one; "----" where a figure is absent.

#include <array>
#include <string>
#include <vector>

#include "compute/dispersion.h"
#include "core/parameter_table.h"
#include "core/unit_system.h"

namespace tnx {

struct DispersionTexts {
    struct Line {
        std::string label;  // "CEP 50%:"
        std::string value;  // "1.23", "0.12 / -0.34" (a pair), "0.80 to 1.25" (an interval)
        std::string unit;   // the display unit label; empty for a count
    };
    std::vector<Line> lines;

    // The angular sizes at the muzzle-to-target distance.
    std::string anglesHeading;  // "Angular sizes at 300.00 feet"
    static constexpr std::array<const char*, 3> kAngleColumns = {"", "MOA", "mrad"};
    struct Angle {
        std::string label;  // "Group Size"
        std::string size;   // in the length unit, as in `lines`
        std::string moa;
        std::string mrad;
    };
    std::array<Angle, 4> angles;
    std::string lengthUnit;  // heading of the size column
};

DispersionTexts DispersionValueTexts(const DispersionStats& d, double distanceFeet,
                                     const UnitSystem& units, const ParameterTable& table);

}  // namespace tnx
