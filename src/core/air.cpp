/*
 * Computes standard-atmosphere temperature and pressure from altitude, and from them the speed of
 * sound, corrected for temperature and, through the vapour-pressure table, for humidity.
 */
#include "core/air.h"

#include <cmath>

namespace tnx {

const double VapourPressureTable[kVapourPressureEntries] = {
    0.04, 0.04, 0.05, 0.05, 0.06, 0.06, 0.07,  0.08,  0.08,  0.09, 0.10, 0.11, 0.12, 0.14, 0.15,
    0.16, 0.18, 0.20, 0.21, 0.23, 0.25, 0.27,  0.29,  0.31,  0.34, 0.36, 0.39, 0.42, 0.45, 0.49,
    0.52, 0.56, 0.60, 0.64, 0.69, 0.74, 0.79,  0.85,  0.90,  0.97, 1.03, 1.10, 1.18, 1.25, 1.34,
    1.42, 1.51, 1.61, 1.71, 1.82, 1.93, 2.05,  2.18,  2.31,  2.45, 2.60, 2.75, 2.91, 3.08, 3.26,
    3.45, 3.64, 3.85, 4.06, 4.29, 4.53, 4.77,  5.03,  5.30,  5.59, 5.88, 6.19, 6.51, 6.85, 7.20,
    7.57, 7.95, 8.35, 8.77, 9.20, 9.65, 10.12, 10.61, 11.12, 11.12};

double StandardTemperatureAtAltitude(double alt) {
    return 59 - 0.003573 * alt;
}

double StandardPressureAtAltitude(double alt) {
    const double tstd = StandardTemperatureAtAltitude(alt);
    return 29.53 *
           (1 - 0.00002926207 * alt + 3.267963e-10 * alt * alt - 1.584073e-15 * alt * alt * alt) *
           (tstd + 459.688) / 518.688;
}

double SpeedOfSoundInAir(double rh, double t, double baro, double alt) {
    const double pstd = StandardPressureAtAltitude(alt);
    // Lowers the standard pressure in proportion to how far the reported barometer is below 29.53,
    // giving the station pressure.
    const double station = pstd - (29.53 - baro) * pstd / 29.53;
    double h = 1;
    if (t >= 0 && t <= 166) {
        const double* vp = VapourPressureTable;
        // The value at 59 °F, halfway between entry 29 (58 °F) and entry 30 (60 °F).
        const double vp59 = vp[29] + (vp[30] - vp[29]) / 2;
        const int i = static_cast<int>(t / 2);
        // Linear interpolation between neighbouring 2 °F entries: t = 71 gives i = 35 and takes
        // half the step from entry 35 to entry 36. At t = 166, i + 1 is 84, the last entry.
        const double vpT = vp[i] + (t - 2 * i) * (vp[i + 1] - vp[i]) / 2;
        h = station / (station - 0.003783 * rh * vpT) * (29.53 - 0.295074 * vp59) / 29.53;
    }
    // Outside 0..166 °F, h stays 1, so only the temperature term applies.
    return 1120.27 * std::sqrt((t + 459.688) / 518.688) * std::sqrt(h);
}

}  // namespace tnx
