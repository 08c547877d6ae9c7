#pragma once
// Records for the computation tests: a cleared test record with a 36-inch target, 2-foot screen
// spacing and the reference air, and shots whose times come from the physical geometry of a
// supersonic bullet rather than from the formulas under test.

#include <cmath>
#include <cstring>
#include <memory>

#include "compute/acoustic_location.h"
#include "core/test_record.h"

namespace tnx::testing {

inline std::unique_ptr<TestRecord> MakeRecord(double trgtSize = 36, double trgtVel = 2800) {
    auto rec = std::make_unique<TestRecord>();
    ClearTestRecord(*rec, 45000.0, "Max Avg Press", "Avg Velocity");
    rec->Scr1ToScr2 = 2.0;
    rec->TrgtSize = trgtSize;
    rec->TrgtVel = trgtVel;
    rec->Temp = 59;
    rec->Humid = 78;
    rec->Baro = 29.53;
    rec->Alt = 0;
    return rec;
}

// Arrival at a microphone `r` inches from where a bullet at v ft/s crosses the plane square to
// it at time t0, in air with speed of sound c ft/s: the first sound to arrive was emitted
// upstream, at the point from which a ray at the Mach angle reaches the microphone.
inline double ShockArrival(double r, double t0, double c, double v) {
    const double rf = r / 12;      // feet
    const double cosMach = c / v;  // sin of the ray's angle to the path
    const double s = rf * cosMach / std::sqrt(1 - cosMach * cosMach);  // emission, ft upstream
    return t0 - s / v + std::sqrt(s * s + rf * rf) / c;
}

inline MicTimes GeometricMicTimes(double x, double y, double t0, double size, double c, double v) {
    const double h = size / 2;
    const double corners[4][2] = {{-h, h}, {-h, -h}, {h, -h}, {h, h}};  // A, B, C, D
    MicTimes t{};
    for (int i = 0; i < 4; ++i)
        t[i] = ShockArrival(std::hypot(x - corners[i][0], y - corners[i][1]), t0, c, v);
    return t;
}

// Shot n: screen 1 at s1, screen 2 after the screen spacing at `velocity`, microphones from the
// geometry of a crossing at (x, y) at time t0 at the test's TrgtVel (or at bulletVel when given),
// first microphone the earliest.
inline void PutShot(TestRecord& rec, int n, double s1, double velocity, double x, double y,
                    double t0, double c, double bulletVel = 0) {
    rec.time(ChScreen1, n) = s1;
    rec.time(ChScreen2, n) = s1 + rec.Scr1ToScr2 / velocity;
    const double v = bulletVel > 0 ? bulletVel : rec.TrgtVel;
    const MicTimes t = GeometricMicTimes(x, y, t0, rec.TrgtSize, c, v);
    double first = t[0];
    for (int i = 0; i < 4; ++i) {
        rec.time(ChMicA + i, n) = t[i];
        first = std::fmin(first, t[i]);
    }
    rec.time(ChFirstMic, n) = first;
    if (rec.ShotCount < n) rec.ShotCount = static_cast<int16_t>(n);
}

}  // namespace tnx::testing
