/*
 * Simulates bursts. GenerateBurst draws shots from the settings with a seeded normal generator and
 * computes their screen, crossing and microphone times in seconds. BurstDataSet then turns the
 * first shots of that burst into data-set counts. Microphones get times only when the bullet
 * reaches the target faster than sound. A time below zero marks a silent screen or microphone all
 * the way through.
 */
#include "device/burst_model.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "device/simulator_settings.h"

namespace tnx {

namespace {

// Saturation vapour pressure of water, in Hg, at 0, 2, 4, ... 168 °F.
constexpr double kVapourPressure[85] = {
    0.04, 0.04, 0.05, 0.05, 0.06, 0.06, 0.07,  0.08,  0.08,  0.09, 0.10, 0.11, 0.12, 0.14, 0.15,
    0.16, 0.18, 0.20, 0.21, 0.23, 0.25, 0.27,  0.29,  0.31,  0.34, 0.36, 0.39, 0.42, 0.45, 0.49,
    0.52, 0.56, 0.60, 0.64, 0.69, 0.74, 0.79,  0.85,  0.90,  0.97, 1.03, 1.10, 1.18, 1.25, 1.34,
    1.42, 1.51, 1.61, 1.71, 1.82, 1.93, 2.05,  2.18,  2.31,  2.45, 2.60, 2.75, 2.91, 3.08, 3.26,
    3.45, 3.64, 3.85, 4.06, 4.29, 4.53, 4.77,  5.03,  5.30,  5.59, 5.88, 6.19, 6.51, 6.85, 7.20,
    7.57, 7.95, 8.35, 8.77, 9.20, 9.65, 10.12, 10.61, 11.12, 11.12};

// Deterministic normal deviates (Box-Muller over the 32-bit Mersenne twister), so a seed gives
// the same bursts on every platform.
class Normal {
  public:
    explicit Normal(uint32_t seed) : rng_(seed) {}
    double next() {
        // Adding 0.5 keeps u1 strictly between 0 and 1, so log(u1) is finite.
        const double u1 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
        const double u2 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
    }

  private:
    std::mt19937 rng_;
};

}  // namespace

uint32_t SecondsToCount(double seconds) {
    // Zero, negative and NaN times give count 0; larger counts wrap modulo 2^32.
    if (!(seconds > 0)) return 0;
    const double ticks = std::floor(seconds / kSecondsPerTick);
    return static_cast<uint32_t>(std::fmod(ticks, 4294967296.0));
}

double SimulatedSpeedOfSound(double temp, double humid, double baro, double alt) {
    const double tStd = 59.0 - 0.003573 * alt;
    const double pStd =
        29.53 *
        (1 - 0.00002926207 * alt + 3.267963e-10 * alt * alt - 1.584073e-15 * alt * alt * alt) *
        (tStd + 459.688) / 518.688;
    const double p = pStd - (29.53 - baro) * pStd / 29.53;
    double h = 1.0;
    // Outside 0..166 °F the table is not used and h stays 1, so humidity has no effect.
    if (temp >= 0 && temp <= 166) {
        // Halfway between the entries for 58 and 60 °F, that is, the value at 59 °F.
        const double vp59 = kVapourPressure[29] + (kVapourPressure[30] - kVapourPressure[29]) / 2;
        // Linear interpolation between neighbouring 2 °F entries: at 71 °F, i = 35, and vp lies
        // halfway between entries 35 and 36.
        const int i = static_cast<int>(temp / 2);
        const double vp =
            kVapourPressure[i] + (temp - 2 * i) * (kVapourPressure[i + 1] - kVapourPressure[i]) / 2;
        h = p / (p - 0.003783 * humid * vp) * (29.53 - 0.295074 * vp59) / 29.53;
    }
    return 1120.27 * std::sqrt((temp + 459.688) / 518.688) * std::sqrt(h);
}

SimulatedBurst GenerateBurst(const SimulatorSettings& s, uint32_t burstIndex) {
    SimulatedBurst burst;
    burst.speedOfSound =
        s.SpeedOfSound > 0 ? s.SpeedOfSound : SimulatedSpeedOfSound(s.Temp, s.Humid, s.Baro, s.Alt);
    // Each burst index gets its own stream from the same seed, so any single burst can be
    // reproduced alone.
    Normal normal(s.Seed * 2654435761u + burstIndex);
    const double h = s.TrgtSize / 2;
    // The microphones sit at the corners of a square of side TrgtSize, centred on the origin of
    // horz and vert.
    const double micX[4] = {-h, -h, +h, +h};
    const double micY[4] = {+h, -h, -h, +h};
    const bool silentScreen[2] = {s.Faults.SilentScreens.find('1') != std::string::npos,
                                  s.Faults.SilentScreens.find('2') != std::string::npos};
    const double c = burst.speedOfSound;

    for (int i = 0; i < s.Shots; ++i) {
        SimulatedShot shot;
        // Shots are 60 / RateOfFire seconds apart: at 600, the third shot leaves 0.2 s after the
        // fire delay.
        shot.muzzleTime = s.FireDelayMs / 1000.0 + i * 60.0 / s.RateOfFire;
        // Floored at 100 so that spread cannot make the velocity zero or negative.
        shot.velocity = std::max(100.0, s.MuzzleVelocity + s.VelocitySpread * normal.next());
        shot.targetVelocity = s.TargetVelocity * shot.velocity / s.MuzzleVelocity;
        shot.horz = s.GroupCenterHorz + s.GroupSpread * normal.next();
        shot.vert = s.GroupCenterVert + s.GroupSpread * normal.next();

        // Near the muzzle the bullet has its muzzle velocity; on the way to the target it slows
        // evenly to its velocity there.
        shot.screen1 = shot.muzzleTime + s.MuzlToScr1 / shot.velocity;
        shot.screen2 = shot.muzzleTime + (s.MuzlToScr1 + s.Scr1ToScr2) / shot.velocity;
        shot.crossing =
            shot.muzzleTime + s.MuzlToTrgt / ((shot.velocity + shot.targetVelocity) / 2);
        shot.lastEvent = std::max(shot.screen2, shot.crossing);
        // Silenced screens are marked after lastEvent is set, so the burst still lasts as long as
        // it would if they were heard.
        if (silentScreen[0]) shot.screen1 = -1;
        if (silentScreen[1]) shot.screen2 = -1;

        const double v = shot.targetVelocity;
        if (v > c) {
            // Speed of the shock front across the target plane: with v = 2c it is 2c/√3, about
            // 1.155 c.
            const double shock = 1.0 / std::sqrt(1.0 / (c * c) - 1.0 / (v * v));
            // Overwritten on each supersonic shot, so it ends with the last such shot's value.
            burst.shockSpeed = shock;
            for (int k = 0; k < 4; ++k) {
                const double r = std::hypot(shot.horz - micX[k], shot.vert - micY[k]);
                // r is in inches, so the shock speed in ft/s is multiplied by 12.
                const double t = shot.crossing + r / (shock * 12.0);
                shot.lastEvent = std::max(shot.lastEvent, t);
                // A silenced microphone still extends lastEvent but gets no time.
                if (s.Faults.SilentMics.find(static_cast<char>('A' + k)) == std::string::npos)
                    shot.mic[k] = t;
            }
        }
        burst.shots.push_back(shot);
    }
    return burst;
}

DataSetContent BurstDataSet(const SimulatedBurst& burst, size_t shotsHeld,
                            const std::string& firmware, uint32_t field2, uint32_t fieldNMinus4) {
    DataSetContent content;
    content.firmware = firmware;
    content.field2 = field2;
    content.fieldNMinus4 = fieldNMinus4;
    shotsHeld = std::min(shotsHeld, burst.shots.size());
    if (shotsHeld == 0) {
        content.status = "RN";  // nothing measured since the last arm
        return content;
    }
    content.status = "RM";
    for (size_t i = 0; i < shotsHeld; ++i) {
        const SimulatedShot& shot = burst.shots[i];
        DataSetShot f;
        f.scrn1 = shot.screen1 >= 0 ? SecondsToCount(shot.screen1) : 0;
        f.scrn2 = shot.screen2 >= 0 ? SecondsToCount(shot.screen2) : 0;
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            if (shot.mic[k] < 0) {
                f.mic[k] = kSilentMic;
                continue;
            }
            const uint32_t count = SecondsToCount(shot.mic[k]);
            // Each microphone field keeps the low 16 bits of its count, while firstMic keeps the
            // smallest full count among the heard microphones.
            f.mic[k] = count & 0xFFFFu;
            if (!any || count < f.firstMic) f.firstMic = count;
            any = true;
        }
        content.shots.push_back(f);
    }
    return content;
}

}  // namespace tnx
