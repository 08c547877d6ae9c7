#include "compute/acoustic_location.h"

#include <cmath>

namespace tnx {

namespace {

bool finite(const Impact& p) {
    return std::isfinite(p.Horz) && std::isfinite(p.Vert);
}

}  // namespace

MicTimes MicTimesOf(const TestRecord& rec, int n) {
    return {rec.time(ChMicA, n), rec.time(ChMicB, n), rec.time(ChMicC, n), rec.time(ChMicD, n)};
}

MicCheck CheckMics(TestRecord& rec, int n) {
    MicCheck check;
    const MicTimes t = MicTimesOf(rec, n);
    for (int i = 1; i <= 4; ++i) {
        const double ti = t[i - 1];
        if (!(ti >= 0.000001)) {  // did not trigger (a stored time that is no number neither)
            ++check.BadMicCount;
            if (check.BadMicCount > 1) rec.error(ErrTwoMicsSilent, n) = 1;
            check.BadMic = i;
        } else if (ti < check.EarliestMicTime) {
            check.EarliestMicTime = ti;
        }
    }
    if (check.BadMicCount >= 2) return check;

    // The shock front crosses the diagonal in less time than sound at 1050 ft/s would; a time
    // lagging the earliest by more than that cannot belong to this shot.
    const double maxSpread = 1.4142135 * rec.TrgtSize / 12600.0;
    for (int i = 1; i <= 4; ++i) {
        if (t[i - 1] - check.EarliestMicTime > maxSpread) {
            ++check.BadMicCount;
            check.BadMic = i;
            rec.error(ErrMicA + i - 1, n) = 1;
            if (check.BadMicCount > 1) rec.error(ErrTwoMicsInvalid, n) = 1;
        }
    }
    return check;
}

std::optional<double> ShockSpeedFor(double speedOfSound, double targetVelocity) {
    const double arg =
        1.0 / (speedOfSound * speedOfSound) - 1.0 / (targetVelocity * targetVelocity);
    if (!(arg > 0.0)) return std::nullopt;
    const double s = 1.0 / std::sqrt(arg);
    if (!std::isfinite(s)) return std::nullopt;
    return s;
}

std::optional<Impact> LocateFourMics(const MicTimes& t, double shockSpeed,
                                     const TargetGeometry& target) {
    const double A = t[0], B = t[1], C = t[2], D = t[3];
    const double k = target.DiagonalFactor, h = target.HalfSize;
    // Path differences along the two diagonals, in half diagonals.
    const double p = (C - A) * shockSpeed * 12 * k;
    const double q = (D - B) * shockSpeed * 12 * k;
    const double P = 1 - p * p / 2;
    const double Q = 1 - q * q / 2;
    const double R = 4 * (P + Q);
    if (R == 0.0) return std::nullopt;
    double u = std::sqrt(std::fabs((1 - P) * (1 + Q) * (2 + P - Q) / R));
    if (p > 0) u = -u;
    double v = std::sqrt(std::fabs((1 - Q) * (1 + P) * (2 + Q - P) / R));
    if (q > 0) v = -v;
    const Impact at{(u + v) * h, (v - u) * h};
    if (!finite(at)) return std::nullopt;
    return at;
}

std::optional<ThreeMicFix> LocateThreeMics(const MicTimes& t, int badMic, double shockSpeed,
                                           double trgtSize) {
    const double A = t[0], B = t[1], C = t[2], D = t[3];
    double d1 = 0, d2 = 0;
    switch (badMic) {
        case 1:
            d1 = B - C, d2 = D - C;
            break;
        case 2:
            d1 = A - D, d2 = C - D;
            break;
        case 3:
            d1 = D - A, d2 = B - A;
            break;
        case 4:
            d1 = C - B, d2 = A - B;
            break;
        default:
            return std::nullopt;
    }
    const double L = trgtSize;
    const double e1 = d1 * shockSpeed * 12, e2 = d2 * shockSpeed * 12;  // inches
    const double K = (L * L + e1 * e2) * (e1 - e2);
    const double M = (L * L - e2 * e2) * L;
    const double N = (e1 * e1 - L * L) * L;
    ThreeMicFix fix;
    if (M == 0.0 || N == 0.0) {
        fix.LocationUnusable = true;
        return fix;
    }
    const double s = std::sqrt(std::fabs(N * N + M * M - K * K));
    const double c = (-K * M - s * N) / (N * N + M * M);
    const double b = -(M * c + K) / N;
    const double rDiv = 2 * (L * c + e1);
    if (rDiv == 0.0) return std::nullopt;
    const double r = (L * L - e1 * e1) / rDiv;  // from the reference microphone to the impact
    const double X = r * c - L / 2, Y = r * b - L / 2;
    switch (badMic) {
        case 1:
            fix.at = {-X, Y};
            break;
        case 2:
            fix.at = {-X, -Y};
            break;
        case 3:
            fix.at = {X, -Y};
            break;
        default:
            fix.at = {X, Y};
            break;
    }
    if (!finite(fix.at)) return std::nullopt;
    return fix;
}

std::optional<TargetCrossing> ComputeTargetCrossing(const TestRecord& rec, int n,
                                                    const MicCheck& check, double trgtVel,
                                                    double speedOfSound,
                                                    const TargetGeometry& target) {
    TargetCrossing out;
    out.TargetVelocity = trgtVel;
    if (!(out.TargetVelocity >= 1150)) {
        // Too slow for a shock wave the solution can use: no location, and the crossing time is
        // taken as the first microphone's.
        out.TargetVelocity = 1150;
        out.LocationUnusable = true;
    }
    const double firstMic = rec.time(ChFirstMic, n);
    const MicTimes t = MicTimesOf(rec, n);
    // Sound as fast as the bullet (a warm day at 1150 ft/s): the shock wave gives no location,
    // but the screens and the first microphone still time the shot.
    if (auto shock = ShockSpeedFor(speedOfSound, out.TargetVelocity)) {
        out.ShockSpeed = *shock;
        if (check.BadMicCount == 0) {
            auto at = LocateFourMics(t, out.ShockSpeed, target);
            if (!at) return std::nullopt;
            out.at = *at;
        } else if (check.BadMicCount == 1) {
            auto fix = LocateThreeMics(t, check.BadMic, out.ShockSpeed, rec.TrgtSize);
            if (!fix) return std::nullopt;
            if (fix->LocationUnusable)
                out.LocationUnusable = true;
            else
                out.at = fix->at;
        }
    } else {
        out.LocationUnusable = true;
    }

    if (out.LocationUnusable) {
        out.CrossingTime = firstMic;
    } else {
        // The first-microphone time is the sound's arrival at one corner: take back the travel
        // to that corner. With the nearest microphone silent it is another corner, further away.
        const double h = target.HalfSize;
        const double corners[4][2] = {{-h, h}, {-h, -h}, {h, -h}, {h, h}};
        int used = -1;
        for (int i = 0; i < 4; ++i) {
            if (rec.error(ErrMicA + i, n) || !(t[i] > 0)) continue;
            if (used < 0 || std::fabs(t[i] - firstMic) < std::fabs(t[used] - firstMic)) used = i;
        }
        double toCorner;
        if (used >= 0) {
            toCorner = std::hypot(out.at.Horz - corners[used][0], out.at.Vert - corners[used][1]);
        } else {
            const double dx = h - std::fabs(out.at.Horz), dy = h - std::fabs(out.at.Vert);
            toCorner = std::sqrt(dx * dx + dy * dy);
        }
        out.CrossingTime = firstMic - toCorner / (out.ShockSpeed * 12);
    }
    if (!std::isfinite(out.CrossingTime)) return std::nullopt;
    return out;
}

bool IsInsideTarget(double x, double y, const TargetGeometry& target) {
    if (x < -99998) return false;
    const double limit = target.HalfSize - 0.25;
    return std::fabs(x) < limit && std::fabs(y) < limit;
}

MicTimes MicArrivalTimes(double horz, double vert, double t0, double trgtSize, double shockSpeed) {
    const double h = trgtSize / 2;
    const double corners[4][2] = {{-h, h}, {-h, -h}, {h, -h}, {h, h}};
    MicTimes t{};
    for (int i = 0; i < 4; ++i) {
        const double r = std::hypot(horz - corners[i][0], vert - corners[i][1]);
        t[i] = t0 + r / (12 * shockSpeed);
    }
    return t;
}

}  // namespace tnx
