/*
 * Turns simulator settings into a repeatable burst of shot timings, then into the data-set content
 * the simulated unit reports. GenerateBurst seeds its own normal generator from the settings' seed
 * and the burst index. It then computes each shot's screen, crossing and microphone times in
 * seconds. BurstDataSet converts those times into counter ticks through SecondsToCount and marks
 * silent channels.
 */
#include "device/sim/burst_model.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/air.h"
#include "device/sim/simulator_settings.h"

namespace tnx {

namespace {

// Deterministic normal deviates (Box-Muller over the 32-bit Mersenne twister), so a seed gives
// the same bursts on every platform.
class Normal {
  public:
    explicit Normal(uint32_t seed) : rng_(seed) {}
    double next() {
        // Adding 0.5 keeps u1 strictly above zero, so the log never sees 0. Each deviate uses two
        // draws.
        const double u1 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
        const double u2 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
    }

  private:
    std::mt19937 rng_;
};

}  // namespace

uint32_t SecondsToCount(double seconds) {
    // The negated test makes NaN give 0 as well as zero or negative times.
    if (!(seconds > 0)) return 0;
    // For example, 0.01 s gives floor(10312.49...) = 10312 ticks. The fmod keeps the count within
    // the 32-bit counter's wrap.
    const double ticks = std::floor(seconds / kSecondsPerTick);
    return static_cast<uint32_t>(std::fmod(ticks, 4294967296.0));
}

double SimulatedSpeedOfSound(double temp, double humid, double baro, double alt) {
    return SpeedOfSoundInAir(humid, temp, baro, alt);
}

SimulatedBurst GenerateBurst(const SimulatorSettings& s, uint32_t burstIndex) {
    SimulatedBurst burst;
    burst.speedOfSound =
        s.SpeedOfSound > 0 ? s.SpeedOfSound : SimulatedSpeedOfSound(s.Temp, s.Humid, s.Baro, s.Alt);
    // Each burst index gets its own repeatable sequence. Deviates are drawn per shot in the order
    // velocity, horz, vert, so reordering those lines changes every burst a seed produces.
    Normal normal(s.Seed * 2654435761u + burstIndex);
    const double h = s.TrgtSize / 2;
    const double micX[4] = {-h, -h, +h, +h};
    const double micY[4] = {+h, -h, -h, +h};
    const bool silentScreen[2] = {s.Faults.SilentScreens.find('1') != std::string::npos,
                                  s.Faults.SilentScreens.find('2') != std::string::npos};
    const double c = burst.speedOfSound;

    for (int i = 0; i < s.Shots; ++i) {
        SimulatedShot shot;
        // For example, FireDelayMs 500 and RateOfFire 600 put shot 2 at 0.5 + 2·0.1 = 0.7 s.
        shot.muzzleTime = s.FireDelayMs / 1000.0 + i * 60.0 / s.RateOfFire;
        shot.velocity = std::max(100.0, s.MuzzleVelocity + s.VelocitySpread * normal.next());
        // The target velocity scales with this shot's own velocity, so a faster shot also arrives
        // faster.
        shot.targetVelocity = s.TargetVelocity * shot.velocity / s.MuzzleVelocity;
        shot.horz = s.GroupCenterHorz + s.GroupSpread * normal.next();
        shot.vert = s.GroupCenterVert + s.GroupSpread * normal.next();

        // Near the muzzle the bullet has its muzzle velocity; on the way to the target it slows
        // evenly to its velocity there.
        shot.screen1 = shot.muzzleTime + s.MuzlToScr1 / shot.velocity;
        shot.screen2 = shot.muzzleTime + (s.MuzlToScr1 + s.Scr1ToScr2) / shot.velocity;
        shot.crossing =
            shot.muzzleTime + s.MuzlToTrgt / ((shot.velocity + shot.targetVelocity) / 2);
        // lastEvent is taken before the screens are silenced, so a silent screen still extends it.
        shot.lastEvent = std::max(shot.screen2, shot.crossing);
        if (silentScreen[0]) shot.screen1 = -1;
        if (silentScreen[1]) shot.screen2 = -1;

        const double v = shot.targetVelocity;
        if (v > c) {
            // For example, c 1125 and v 2250 give S = 2c/√3 ≈ 1299 ft/s. Each supersonic shot
            // overwrites shockSpeed, so the last one wins.
            const double shock = 1.0 / std::sqrt(1.0 / (c * c) - 1.0 / (v * v));
            burst.shockSpeed = shock;
            for (int k = 0; k < 4; ++k) {
                const double r = std::hypot(shot.horz - micX[k], shot.vert - micY[k]);
                const double t = shot.crossing + r / (shock * 12.0);
                shot.lastEvent = std::max(shot.lastEvent, t);
                // A silenced microphone keeps -1, but its time still counts toward lastEvent.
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
    // shotsHeld is clamped first, so asking for more shots than the burst has simply reports all
    // of them.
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
            // Only the low 16 bits are sent, so a count of 70000 goes out as 4464. firstMic keeps
            // the full 32-bit count, the smallest over the triggered microphones.
            f.mic[k] = count & 0xFFFFu;
            if (!any || count < f.firstMic) f.firstMic = count;
            any = true;
        }
        content.shots.push_back(f);
    }
    return content;
}

}  // namespace tnx
