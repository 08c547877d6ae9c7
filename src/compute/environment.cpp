/*
 * Gives the speed of sound for given or stored air, and the reported barometric pressure from a
 * station reading.
 */
#include "compute/environment.h"

namespace tnx {

double ComputeEnvironment(double rh, double t, double baro, double alt) {
    return SpeedOfSoundInAir(rh, t, baro, alt);
}

double ComputeEnvironment(const TestRecord& rec) {
    return ComputeEnvironment(rec.Humid, rec.Temp, rec.Baro, rec.Alt);
}

double ReportedBaroFromAbsolute(double absolute, double alt) {
    const double pstd = StandardPressureAtAltitude(alt);
    // An absolute pressure equal to the standard gives 29.53.
    return (absolute - pstd) * 29.53 / pstd + 29.53;
}

}  // namespace tnx
