#include "compute/timing_windows.h"

#include <algorithm>
#include <cmath>

#include "compute/environment.h"
#include "core/number_format.h"

namespace tnx {

namespace {

// Integer milliseconds kept far inside int64, so that nonsense in a stored record (a rate of fire
// of 1e-300, a target of 1e300 inches) cannot overflow the steps below; every result is limited to
// a byte's range at the end anyway.
constexpr double kMsCap = 1e12;

int64_t truncateMs(double ms) {
    if (!(ms < kMsCap)) return static_cast<int64_t>(kMsCap);  // NaN and +inf included
    if (ms < -kMsCap) return -static_cast<int64_t>(kMsCap);
    return Truncate(ms);
}

int64_t roundMs(double ms) {
    if (!(ms < kMsCap * 1000)) return static_cast<int64_t>(kMsCap * 1000);
    if (ms < -kMsCap * 1000) return -static_cast<int64_t>(kMsCap * 1000);
    return RoundHalfEven(ms);
}

}  // namespace

void ComputeTimingWindows(const TestRecord& rec, const ProgramSettings& settings,
                          TimingWindows& windows, double& speedOfSound,
                          const FirmwareWindowHook& firmwareWindow) {
    windows.ArmCommand.assign(1, 'M');  // (assigning a literal trips a false -Wrestrict in GCC 12)

    // The shot interval at the gun's maximum rate, less a margin so that no shot is refused.
    const double rateOfFire = rec.Gun.RateOfFire;
    int64_t tmin = rateOfFire > 0 ? truncateMs(60 / rateOfFire * 1000) : 255;
    const int64_t n = roundMs(static_cast<double>(tmin) * settings.TminMultiplier);
    int64_t reduction = tmin - n;
    if (settings.TminReduction > reduction) reduction = settings.TminReduction;
    tmin = std::clamp<int64_t>(tmin - reduction, 3, 127);

    // The time sound needs to cross the target's diagonal, with half again as margin.
    const double diagonalFt = 1.4142135 * rec.TrgtSize / 12;
    speedOfSound = ComputeEnvironment(rec);
    double c = speedOfSound;
    if (!(c >= 1000)) c = 1120.27;
    int64_t tmaxTrg = truncateMs(diagonalFt / c * 1000) + 1;
    tmaxTrg = roundMs(static_cast<double>(tmaxTrg) * 1.5);
    tmaxTrg = std::clamp<int64_t>(tmaxTrg, 5, 60);
    if (tmaxTrg > tmin) tmaxTrg = tmin;

    windows.Tmin = static_cast<int>(tmin);
    windows.TmaxTrg = static_cast<int>(tmaxTrg);
    if (settings.ShowTestParams && firmwareWindow) firmwareWindow(windows);
}

}  // namespace tnx
