/*
 * Picks the first step above c from a fixed list, or else the next multiple of five (c = 12 gives
 * 15).
 */
#include "compute/target_grid.h"

#include <cmath>

namespace tnx {

double GridSpacingFor(double c) {
    static constexpr double kSteps[] = {0.25, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9};
    for (double g : kSteps)
        if (g > c) return g;
    return (std::floor(c / 5) + 1) * 5;
}

}  // namespace tnx
