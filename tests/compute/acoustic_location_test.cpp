#include "compute/acoustic_location.h"

#include <gtest/gtest.h>

#include <cmath>

#include "compute/shot_computation.h"
#include "compute_fixture.h"

namespace tnx {
namespace {

using testing::GeometricMicTimes;
using testing::MakeRecord;
using testing::PutShot;

constexpr double kC = 1120.27;
constexpr double kV = 2800;
constexpr double kSize = 36;

double Shock() {
    return *ShockSpeedFor(kC, kV);
}

// Crossing points over the whole frame, corners and edges included.
std::vector<Impact> PointsInside(double size) {
    std::vector<Impact> pts;
    const double h = size / 2;
    for (double x = -h + 0.01; x < h; x += 0.83)
        for (double y = -h + 0.01; y < h; y += 0.79) pts.push_back({x, y});
    for (double e : {-h + 1e-3, h - 1e-3})
        for (double f : {-h + 1e-3, 0.0, 0.4 * h, h - 1e-3})
            pts.push_back({e, f}), pts.push_back({f, e});
    return pts;
}

TEST(AcousticLocation, ModelAgreesWithThePhysicalShockArrival) {
    // The closed form the solution assumes is the Mach-cone arrival of a bullet square to the
    // target: the simulated unit and the solution must agree on it.
    for (const Impact& p : {Impact{5, 3}, Impact{-17.9, 17.9}, Impact{40, -60}}) {
        const MicTimes model = MicArrivalTimes(p.Horz, p.Vert, 2.5, kSize, Shock());
        const MicTimes real = GeometricMicTimes(p.Horz, p.Vert, 2.5, kSize, kC, kV);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(model[i], real[i], 1e-13);
    }
}

TEST(AcousticLocation, RoundTripOverTheWholeTargetWithFourAndWithThreeMicrophones) {
    for (double size : {12.0, 36.0, 72.0}) {
        // The four-microphone solution carries the diagonal factor to 8 digits (1.4142136), which
        // limits it to about 2.2e-8 of the target size: 1e-6 in up to a 45-inch target.
        const double fourTolerance = size <= 36 ? 1e-6 : 2.2e-8 * size;
        const TargetGeometry target = TargetGeometry::ForSize(size);
        for (const Impact& p : PointsInside(size)) {
            const MicTimes t = GeometricMicTimes(p.Horz, p.Vert, 1.75, size, kC, kV);
            auto four = LocateFourMics(t, Shock(), target);
            ASSERT_TRUE(four);
            EXPECT_NEAR(four->Horz, p.Horz, fourTolerance)
                << size << " " << p.Horz << "," << p.Vert;
            EXPECT_NEAR(four->Vert, p.Vert, fourTolerance)
                << size << " " << p.Horz << "," << p.Vert;
            for (int bad = 1; bad <= 4; ++bad) {
                MicTimes without = t;
                without[bad - 1] = 0;  // the missing microphone's time must not matter
                auto three = LocateThreeMics(without, bad, Shock(), size);
                ASSERT_TRUE(three);
                ASSERT_FALSE(three->LocationUnusable);
                EXPECT_NEAR(three->at.Horz, p.Horz, 1e-6) << bad << " " << p.Horz << "," << p.Vert;
                EXPECT_NEAR(three->at.Vert, p.Vert, 1e-6) << bad << " " << p.Horz << "," << p.Vert;
            }
        }
    }
}

TEST(AcousticLocation, CrossingsBeyondTheFrameAreNeverPlacedOnTheTarget) {
    auto rec = MakeRecord();
    const GroupSetup setup = GroupSetup::For(*rec);
    ASSERT_NEAR(setup.SpeedOfSound, kC, 1e-6);
    int n = 0;
    // A ring of crossings from just past the usable area out to three target widths away.
    for (double radius : {17.76, 18.0, 18.5, 25.0, 60.0, 108.0}) {
        for (int step = 0; step < 48; ++step) {
            const double a = step * 2 * M_PI / 48;
            // Square "radius": the point sits on a square of half-side `radius`.
            const double cx = std::cos(a), cy = std::sin(a);
            const double scale = radius / std::fmax(std::fabs(cx), std::fabs(cy));
            const double x = cx * scale, y = cy * scale;
            n = n % 400 + 1;
            PutShot(*rec, n, 0, 3000, x, y, 0.5, setup.SpeedOfSound);
            ShotResults results;
            StatusCodes status;
            ASSERT_TRUE(ComputeShot(*rec, n, setup, results, status));
            const bool flagged = rec->error(ErrOutside, n) || rec->error(ErrTwoMicsInvalid, n) ||
                                 rec->error(ErrWellOutside, n);
            EXPECT_TRUE(flagged) << x << "," << y;
            EXPECT_FALSE(IsPresent(results[n].Horz)) << x << "," << y;
        }
    }
}

TEST(AcousticLocation, ComputeShotLocatesAndTimesTheCrossing) {
    struct Case {
        double x, y;
        int silent;  // microphone left silent, 0 = none
    };
    const Case cases[] = {{5, 3, 0},    {-12.5, 16.1, 0}, {0, 0, 0},       {5, 3, 2},
                          {-9, -14, 1}, {17.7, 2, 3},     {-3.3, 17.7, 4}, {0, 0, 2}};
    for (const Case& c : cases) {
        auto rec = MakeRecord();
        const GroupSetup setup = GroupSetup::For(*rec);
        PutShot(*rec, 1, 0.1, 3000, c.x, c.y, 0.4, setup.SpeedOfSound);
        if (c.silent) {
            rec->time(ChMicA + c.silent - 1, 1) = 0;
            double first = 1e9;
            for (int k = ChMicA; k <= ChMicD; ++k)
                if (rec->time(k, 1) > 0) first = std::fmin(first, rec->time(k, 1));
            rec->time(ChFirstMic, 1) = first;
        }
        ShotResults results;
        StatusCodes status;
        ASSERT_TRUE(ComputeShot(*rec, 1, setup, results, status));
        EXPECT_NEAR(results[1].Horz, c.x, 1e-6);
        EXPECT_NEAR(results[1].Vert, c.y, 1e-6);
        EXPECT_NEAR(rec->time(ChTargetCrossing, 1), 0.4, 1e-10);
        EXPECT_EQ(rec->error(ErrOneMicMissing, 1), c.silent ? 1 : 0);
        EXPECT_EQ(rec->error(ErrMicA + c.silent - 1, 1), c.silent ? 1 : 0);
    }
}

TEST(AcousticLocation, EqualTimesAtAllFourMicrophonesAreTheCentre) {
    auto at = LocateFourMics({0.3, 0.3, 0.3, 0.3}, Shock(), TargetGeometry::ForSize(kSize));
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->Horz, 0, 1e-12);
    EXPECT_NEAR(at->Vert, 0, 1e-12);
}

TEST(AcousticLocation, InsideTargetExcludesTheQuarterInchBesideTheFrame) {
    const TargetGeometry target = TargetGeometry::ForSize(kSize);
    const double edge = target.HalfSize - 0.25;
    EXPECT_TRUE(IsInsideTarget(0, 0, target));
    EXPECT_TRUE(IsInsideTarget(std::nextafter(edge, 0.0), -std::nextafter(edge, 0.0), target));
    EXPECT_FALSE(IsInsideTarget(edge, 0, target));
    EXPECT_FALSE(IsInsideTarget(0, -edge, target));
    EXPECT_FALSE(IsInsideTarget(-99999, 0, target));
}

TEST(AcousticLocation, AShotExactlyAtTheEdgeOfTheUsableAreaIsOutside) {
    auto rec = MakeRecord();
    const GroupSetup setup = GroupSetup::For(*rec);
    const double edge = setup.Target.HalfSize - 0.25;
    // The solution returns the edge to within rounding; put the crossing a hair outside it so
    // that the comparison at the limit is what decides.
    PutShot(*rec, 1, 0.1, 3000, edge + 1e-9, 0, 0.4, setup.SpeedOfSound);
    ShotResults results;
    StatusCodes status;
    ASSERT_TRUE(ComputeShot(*rec, 1, setup, results, status));
    EXPECT_EQ(rec->error(ErrOutside, 1), 1);
    EXPECT_EQ(results[1].Horz, NoValue);
    EXPECT_EQ(results[1].Vert, NoValue);
    EXPECT_EQ(results[1].TargetTime, 0);  // still timed
}

TEST(AcousticLocation, MicrophonesLaggingBeyondTheDiagonalTimeAreBad) {
    auto rec = MakeRecord();
    const GroupSetup setup = GroupSetup::For(*rec);
    const double maxSpread = 1.4142135 * kSize / 12600.0;
    struct Case {
        std::array<double, 4> lag;  // added to A..D
        int badCount, badMic;
        std::vector<int> kinds;
        bool located;
        bool atTheCrossing;  // the location is the true crossing point
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 0, {}, true, true},
        {{0, maxSpread * 0.5, 0, 0}, 0, 0, {}, true, false},  // within the spread: kept
        {{0, 0, 0.01, 0}, 1, 3, {ErrMicC, ErrOneMicMissing}, true, true},
        {{0.01, 0, 0, 0.02}, 2, 4, {ErrMicA, ErrMicD, ErrTwoMicsInvalid}, false, false},
    };
    for (const Case& c : cases) {
        PutShot(*rec, 1, 0.1, 3000, 4, -6, 0.4, setup.SpeedOfSound);
        for (int i = 0; i < 4; ++i) rec->time(ChMicA + i, 1) += c.lag[i];
        TestRecord copy = *rec;
        const MicCheck check = CheckMics(copy, 1);
        EXPECT_EQ(check.BadMicCount, c.badCount);
        EXPECT_EQ(check.BadMic, c.badMic);

        ShotResults results;
        StatusCodes status;
        ASSERT_TRUE(ComputeShot(*rec, 1, setup, results, status));
        std::vector<int> kinds;
        for (int j = 0; j < kErrorKinds; ++j)
            if (rec->error(j, 1)) kinds.push_back(j);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(IsPresent(results[1].Horz), c.located);
        if (c.atTheCrossing) {
            EXPECT_NEAR(results[1].Horz, 4, 1e-6);
        }
    }
}

TEST(AcousticLocation, TargetVelocityBelowTheShockLimitGivesNoLocation) {
    auto rec = MakeRecord(kSize, 1100);
    const GroupSetup setup = GroupSetup::For(*rec);
    ShotResults results;
    StatusCodes status;
    for (int n = 1; n <= 3; ++n) {
        // The bullet is supersonic; only the velocity the test expects is too low.
        PutShot(*rec, n, 0.1 * n, 3000, n, -n, 0.5 + 0.1 * n, setup.SpeedOfSound, 2800);
        ASSERT_TRUE(ComputeShot(*rec, n, setup, results, status));
        EXPECT_EQ(rec->error(ErrWellOutside, n), 1);
        EXPECT_EQ(results[n].Horz, NoValue);
        // The crossing time is the first microphone's, unadjusted.
        EXPECT_EQ(rec->time(ChTargetCrossing, n), rec->time(ChFirstMic, n));
    }
    EXPECT_EQ(status.FileErrorState, FileError::None);
}

TEST(AcousticLocation, SoundAsFastAsTheTargetVelocityGivesNoLocationButKeepsTheShot) {
    struct Case {
        const char* what;
        double trgtVel, temp;
    } cases[] = {{"1150 ft/s on a 95 F day", 1150, 95}, {"1200 ft/s at 140 F", 1200, 140}};
    for (const auto& c : cases) {
        auto rec = MakeRecord(kSize, c.trgtVel);
        rec->Temp = c.temp;
        const GroupSetup setup = GroupSetup::For(*rec);
        ASSERT_GE(setup.SpeedOfSound, c.trgtVel) << c.what;
        ShotResults results;
        StatusCodes status;
        for (int n = 1; n <= 3; ++n) {
            // The bullet itself is supersonic; only the velocity the test expects is not.
            PutShot(*rec, n, 0.1 * n, 3000, n, -n, 0.5 + 0.1 * n, setup.SpeedOfSound, 2800);
            ASSERT_TRUE(ComputeShot(*rec, n, setup, results, status)) << c.what;
            EXPECT_EQ(rec->error(ErrWellOutside, n), 1) << c.what;
            EXPECT_EQ(results[n].Horz, NoValue) << c.what;
            EXPECT_NEAR(results[n].Velocity, 3000, 1e-6) << c.what;
            EXPECT_EQ(rec->time(ChTargetCrossing, n), rec->time(ChFirstMic, n)) << c.what;
        }
        EXPECT_NEAR(results[3].MuzzleROF, 600, 1e-6) << c.what;
        EXPECT_NEAR(results[3].TargetROF, 600, 1) << c.what;
        EXPECT_EQ(status.FileErrorState, FileError::None) << c.what;
    }
}

TEST(AcousticLocation, ArithmeticFaultsLeaveTheShotUncomputed) {
    ShotResults results;
    // A stored record with no target size: the solution divides by zero.
    auto flat = MakeRecord(0);
    const GroupSetup flatSetup = GroupSetup::For(*flat);
    for (int k = ChMicA; k <= ChFirstMic; ++k) flat->time(k, 1) = 0.4;
    flat->ShotCount = 1;
    StatusCodes status2;
    EXPECT_FALSE(ComputeShot(*flat, 1, flatSetup, results, status2));
    EXPECT_EQ(status2.FileErrorState, FileError::Fault);
}

TEST(AcousticLocation, ThreeMicrophonesWithAnUndefinedGeometryAreUnusable) {
    // e2 = L makes M = 0: the reference and its neighbour differ by the full side. (A shock
    // speed of 0.5 ft/s keeps the arithmetic exact: 6 s * 0.5 * 12 = 36 in.)
    const MicTimes t{0, 0, 0, 6};  // A bad; d1 = B - C = 0, d2 = D - C = 6 s
    auto fix = LocateThreeMics(t, 1, 0.5, kSize);
    ASSERT_TRUE(fix);
    EXPECT_TRUE(fix->LocationUnusable);
}

}  // namespace
}  // namespace tnx
