#pragma once
// The physical model behind the simulated unit's bursts: a gun firing at a steady rate through two
// muzzle screens at a square acoustic target with a microphone at each corner.
//
// Conventions (those of the shot computation): lengths on the target in inches, origin at the
// centre of the square, Horz positive to the right and Vert positive upward; microphone A at
// (-L/2, +L/2) upper left, B at (-L/2, -L/2) lower left, C at (+L/2, -L/2) lower right, D at
// (+L/2, +L/2) upper right. The shock wave of a supersonic bullet reaches a microphone at in-plane
// distance r inches from the crossing point r / (S · 12) seconds after the crossing, S being
// 1 / sqrt(1/c² - 1/v²) ft/s for the speed of sound c and the bullet's velocity v at the target; a
// subsonic bullet leaves the microphones silent. Times count from the moment the unit was armed;
// the unit's counter ticks every 32/33 µs.

#include <cstdint>
#include <vector>

#include "device/data_set.h"

namespace tnx {

struct SimulatorSettings;

struct SimulatedShot {
    double muzzleTime = 0;             // s: the bullet leaves the muzzle
    double velocity = 0;               // ft/s between the screens
    double targetVelocity = 0;         // ft/s at the target
    double horz = 0, vert = 0;         // in: the impact point
    double screen1 = 0, screen2 = 0;   // s; below 0 when the screen did not trigger
    double crossing = 0;               // s: the bullet crosses the target plane
    double mic[4] = {-1, -1, -1, -1};  // s at A..D; below 0 when the microphone did not trigger
    double lastEvent = 0;              // s: the last thing the unit records of this shot
};

struct SimulatedBurst {
    double speedOfSound = 0;  // ft/s
    double shockSpeed = 0;    // ft/s across the target plane; 0 when subsonic
    std::vector<SimulatedShot> shots;
};

// One tick of the unit's counter in seconds, as the program converts counts.
inline constexpr double kSecondsPerTick = 0.969696969697 / 1000000.0;

// The tick count of a time: the whole ticks elapsed, on the unit's 32-bit counter.
uint32_t SecondsToCount(double seconds);

// The speed of sound in ft/s for air at `temp` °F, `humid` % relative humidity, reported
// barometric pressure `baro` in Hg and altitude `alt` ft — the program's own air model, so that a
// simulated burst computed by the program lands where it was simulated.
double SimulatedSpeedOfSound(double temp, double humid, double baro, double alt);

// The burst number `burstIndex` (0, 1, ...) of these settings: the same settings and index give the
// same burst.
SimulatedBurst GenerateBurst(const SimulatorSettings& settings, uint32_t burstIndex);

// The data set the unit sends for the first `shotsHeld` shots: screen counts, microphone counts as
// their low 16 bits (999999 when silent) and the first-microphone count. `field2` and
// `fieldNMinus4` carry the two option bytes of the arm command.
DataSetContent BurstDataSet(const SimulatedBurst& burst, size_t shotsHeld,
                            const std::string& firmware, uint32_t field2, uint32_t fieldNMinus4);

}  // namespace tnx
