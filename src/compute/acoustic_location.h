#pragma once
// Where and when a bullet crossed the acoustic target, from the arrival times of its shock wave at
// the four corner microphones.
//
// Conventions (the simulated unit generates its microphone times from the same geometry):
//
//   * The target is a square frame of side L = TrgtSize inches with a microphone at each corner.
//     Coordinates are inches from the centre of the square, Horz positive to the right and Vert
//     positive upward, as the target window draws the target face.
//
//        A (-L/2, +L/2)  channel 3  +-------------+  D (+L/2, +L/2)  channel 6
//                                   |    Vert     |
//                                   |     ^       |
//                                   |     +-> Horz|
//                                   |             |
//        B (-L/2, -L/2)  channel 4  +-------------+  C (+L/2, -L/2)  channel 5
//
//   * Times are seconds on the unit's time base (one count is 32/33 µs); channel 7 is the
//     earliest valid microphone time of the shot, channel 8 the computed crossing time.
//   * The bullet flies square to the target plane at the constant speed V = TargetVelocity
//     (the test's TrgtVel, at least 1150 ft/s) and crosses the plane at (x, y) at time t0. The
//     first sound to reach a microphone in the plane at distance r inches from (x, y) is the
//     Mach-cone front, emitted upstream of the plane; it arrives at
//
//         t = t0 + r / (12 * ShockSpeed),   ShockSpeed = 1 / sqrt(1/c^2 - 1/V^2)  (ft/s)
//
//     with c = SpeedOfSound in ft/s. MicArrivalTimes below is this model.
//
// Faults: a division by zero, the root of a negative number or a result that is not a finite
// number ends the shot's computation (the callers report it as FileErrorState 3); the functions
// here return no value in that case.

#include <array>
#include <optional>

#include "compute/shot_results.h"
#include "core/test_record.h"

namespace tnx {

// The target frame of the group being computed. Set up by whoever prepares a group (the testing
// page, the report job, the group loader) before its first shot is computed.
struct TargetGeometry {
    double HalfSize = 0;        // TrgtSize / 2, inches
    double DiagonalFactor = 0;  // 1.4142136 / TrgtSize: one over the half diagonal

    static TargetGeometry ForSize(double trgtSize) { return {trgtSize / 2, 1.4142136 / trgtSize}; }
};

// The four microphone times of one shot, A..D (index 0..3), seconds.
using MicTimes = std::array<double, 4>;
MicTimes MicTimesOf(const TestRecord& rec, int n);

struct Impact {
    double Horz = 0;  // inches
    double Vert = 0;
};

// The working state of one shot's microphone check.
struct MicCheck {
    int BadMicCount = 0;                // microphones not usable for this shot
    int BadMic = 0;                     // the last one found bad, 1 = A .. 4 = D; 0 = none
    double EarliestMicTime = 999999.9;  // earliest microphone time that triggered
};

// Decides which microphones of shot n to trust: a time below 0.000001 s did not trigger; a time
// later than the earliest by more than 1.4142135 * TrgtSize / 12600 s is inconsistent and sets
// its error kind (3..6). Sets kind 17 when a second microphone did not trigger and kind 13 when a
// second one is inconsistent. A time that is not a number counts as not triggered.
MicCheck CheckMics(TestRecord& rec, int n);

// 1 / sqrt(1/c^2 - 1/V^2) in ft/s; no value when c is not below V (the root's argument is not
// positive) or the result is not finite.
std::optional<double> ShockSpeedFor(double speedOfSound, double targetVelocity);

// The crossing point from all four times; exact for times that follow the model above for
// crossings inside the frame. No value when R = 0 or the result is not finite.
std::optional<Impact> LocateFourMics(const MicTimes& t, double shockSpeed,
                                     const TargetGeometry& target);

// The crossing point from the three times other than badMic (1 = A .. 4 = D), with the microphone
// diagonally opposite the bad one as reference; exact for times that follow the model for
// crossings inside the frame. Three times cannot tell a crossing just beyond the reference
// corner from its mirror image just inside it: both give the same time differences.
struct ThreeMicFix {
    Impact at;
    bool LocationUnusable = false;  // the geometry leaves the solution undefined (M or N = 0)
};
std::optional<ThreeMicFix> LocateThreeMics(const MicTimes& t, int badMic, double shockSpeed,
                                           double trgtSize);

// Outcome of ComputeTargetCrossing.
struct TargetCrossing {
    double TargetVelocity = 0;  // TrgtVel, raised to 1150 when lower
    double ShockSpeed = 0;      // ft/s
    bool LocationUnusable = false;
    Impact at{NoValue, NoValue};  // NoValue when not located
    double CrossingTime = 0;      // absolute, seconds on the unit's time base
};

// Location and crossing time of shot n; requires check.BadMicCount <= 1 and the microphone error
// kinds of the shot set. trgtVel is the test's expected velocity at the target; below 1150 ft/s
// it is raised to 1150 and the location is unusable, as it is when sound is not slower than that
// velocity; the crossing time is then the first-microphone time as it stands. Otherwise the
// crossing time is the first-microphone time less the sound's travel from the impact to the
// corner of the microphone that gave the first-microphone time. No value on an arithmetic fault.
std::optional<TargetCrossing> ComputeTargetCrossing(const TestRecord& rec, int n,
                                                    const MicCheck& check, double trgtVel,
                                                    double speedOfSound,
                                                    const TargetGeometry& target);

// True exactly when the impact is more than a quarter inch inside the frame in both coordinates;
// false for a missing value (x <= -99998).
bool IsInsideTarget(double x, double y, const TargetGeometry& target);

// The model: arrival times at A..D of the shock wave of a crossing at (horz, vert) at time t0.
MicTimes MicArrivalTimes(double horz, double vert, double t0, double trgtSize, double shockSpeed);

}  // namespace tnx
