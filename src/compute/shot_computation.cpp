#include "compute/shot_computation.h"

#include <algorithm>
#include <cmath>

#include "compute/environment.h"

namespace tnx {

namespace {

// Rates of fire are taken from intervals of 0.005 .. 15 s (12000 .. 4 rounds per minute).
bool RateWindow(double interval) {
    return interval >= 0.005 && interval <= 15;
}

double FiniteOrNoValue(double v) {
    return std::isfinite(v) ? v : NoValue;
}

// Target time and target rate of fire once channel 8 of shot n holds its crossing time.
void TargetTimes(TestRecord& rec, int n, ShotResults& results) {
    ShotResult& r = results[n];
    const double s8 = rec.time(ChTargetCrossing, n);
    // Target times count from the first shot the target heard: a shot 1 it did not hear has no
    // crossing time to count from, and its channel 8 holds nothing or an old value.
    int first = n;
    for (int k = 1; k < n; ++k) {
        if (IsPresent(results[k].TargetTime)) {
            first = k;
            break;
        }
    }
    r.TargetTime = first == n ? 0.0 : FiniteOrNoValue(s8 - rec.time(ChTargetCrossing, first));
    if (n < 2) return;
    // Only a crossing time found for the previous shot in this computation counts: a shot the
    // target did not hear keeps an old or empty channel 8, and an interval to that is no rate.
    const bool previousCrossed = IsPresent(results[n - 1].TargetTime);
    const double d = s8 - rec.time(ChTargetCrossing, n - 1);
    if (previousCrossed && RateWindow(d))
        r.TargetROF = 60 / d;
    else
        rec.error(ErrNoTargetRof, n) = 1;
}

}  // namespace

GroupSetup GroupSetup::For(const TestRecord& rec) {
    return {ComputeEnvironment(rec), TargetGeometry::ForSize(rec.TrgtSize)};
}

int ShotsOf(const TestRecord& rec) {
    return std::clamp<int>(rec.ShotCount, 0, kMaxShots);
}

bool ComputeShot(TestRecord& rec, int n, const GroupSetup& setup, ShotResults& results,
                 StatusCodes& status) {
    if (n < 1 || n > kShotSlots) return false;
    ShotResult& r = results[n];
    r = ShotResult{};
    rec.clearErrors(n);

    // Screens. A time below 0 (or no number at all) means the screen did not trigger.
    const double s1 = rec.time(ChScreen1, n), s2 = rec.time(ChScreen2, n);
    const bool screen1 = s1 >= 0, screen2 = s2 >= 0;
    if (!screen1) rec.error(ErrScreen1, n) = 1;
    if (!screen2) rec.error(ErrScreen2, n) = 1;

    if (screen1 && s2 > s1) {
        const double v = rec.Scr1ToScr2 / (s2 - s1);
        if (v >= 30 && v <= 30000)
            r.Velocity = v;
        else
            rec.error(ErrNoVelocity, n) = 1;
    } else {
        rec.error(ErrNoVelocity, n) = 1;
    }

    // Muzzle time and rate of fire, whether or not the screens triggered.
    r.MuzzleTime = n == 1 ? 0.0 : FiniteOrNoValue(s1 - rec.time(ChScreen1, 1));
    if (n >= 2) {
        const double d = s1 - rec.time(ChScreen1, n - 1);
        if (RateWindow(d))
            r.MuzzleROF = 60 / d;
        else
            rec.error(ErrNoMuzzleRof, n) = 1;
    }

    // Target.
    for (int k = ChMicA; k <= ChMicD; ++k)
        if (!(rec.time(k, n) > 0)) rec.error(k, n) = 1;
    const MicCheck check = CheckMics(rec, n);

    if (check.BadMicCount >= 2) {
        // No location; the first-microphone time still gives a target time and rate.
        const double firstMic = rec.time(ChFirstMic, n);
        if (firstMic > 0.00001) {
            rec.time(ChTargetCrossing, n) = firstMic;
            TargetTimes(rec, n, results);
        }
    } else {
        const auto crossing =
            ComputeTargetCrossing(rec, n, check, rec.TrgtVel, setup.SpeedOfSound, setup.Target);
        if (!crossing) {
            status.FileErrorState = FileError::Fault;
            return false;
        }
        r.Horz = crossing->at.Horz;
        r.Vert = crossing->at.Vert;
        if (crossing->LocationUnusable) {
            rec.error(ErrWellOutside, n) = 1;
            r.Horz = r.Vert = NoValue;
        } else if (!IsInsideTarget(r.Horz, r.Vert, setup.Target)) {
            rec.error(ErrOutside, n) = 1;
            r.Horz = r.Vert = NoValue;
        }
        if (check.BadMicCount == 1) rec.error(ErrOneMicMissing, n) = 1;
        rec.time(ChTargetCrossing, n) = crossing->CrossingTime;
        TargetTimes(rec, n, results);
    }

    results.setComputed(n, true);
    return true;
}

int ComputeGroupShots(TestRecord& rec, const GroupSetup& setup, ShotResults& results,
                      StatusCodes& status) {
    results.clearComputed();
    int failed = 0;
    const int shots = ShotsOf(rec);
    for (int n = 1; n <= shots; ++n)
        if (!ComputeShot(rec, n, setup, results, status)) ++failed;
    return failed;
}

}  // namespace tnx
