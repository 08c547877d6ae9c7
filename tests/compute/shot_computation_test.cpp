/*
 * Checks how stored channel times become shot results. ComputeGroupShots and ComputeShot derive
 * each shot's muzzle and target times, rates of fire, velocity and impact position, and set
 * per-shot error flags in the record. The fixture builds a record, takes a GroupSetup from it that
 * carries the speed of sound, writes shots with PutShot, and runs the loader, which must return 0.
 * Kinds collects a shot's set flags in index order, so whole flag sets can be compared. The cases
 * cover acceptance ranges, silent microphones, shots the target did not hear, repeated
 * computation, non-finite stored times and the 400-slot limit.
 */
#include "compute/shot_computation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "compute_fixture.h"

namespace tnx {
namespace {

using testing::MakeRecord;
using testing::PutShot;

// Kinds are listed in ascending index order, so every expected vector must follow that order.
std::vector<int> Kinds(const TestRecord& rec, int n) {
    std::vector<int> k;
    for (int j = 0; j < kErrorKinds; ++j)
        if (rec.error(j, n)) k.push_back(j);
    return k;
}

class ShotComputation : public ::testing::Test {
  protected:
    std::unique_ptr<TestRecord> rec = MakeRecord();
    // Setup is taken from the first record and is not rebuilt when a test replaces rec with a
    // fresh MakeRecord.
    GroupSetup setup = GroupSetup::For(*rec);
    ShotResults results;
    StatusCodes status;

    // A clean shot: 3000 ft/s through the screens, a crossing at (x, y) 0.4 s after screen 1.
    void Put(int n, double s1, double x = 1, double y = 2) {
        // The crossing is 0.4 s after screen 1. Passing the speed of sound makes the microphone
        // times match the position (x, y).
        PutShot(*rec, n, s1, 3000, x, y, s1 + 0.4, setup.SpeedOfSound);
    }
    void ComputeAll() { ASSERT_EQ(ComputeGroupShots(*rec, setup, results, status), 0); }
};

// Shot 1 is the zero point for both time scales. Its missing rates are NoValue but raise no error
// flag. Shot 2, 0.1 s later, has times of 0.1.
TEST_F(ShotComputation, FirstShotHasZeroTimesAndNoRates) {
    Put(1, 0.25);
    Put(2, 0.35);
    ComputeAll();
    const ShotResult& r = results[1];
    EXPECT_EQ(r.MuzzleTime, 0);
    EXPECT_EQ(r.TargetTime, 0);
    EXPECT_EQ(r.MuzzleROF, NoValue);
    EXPECT_EQ(r.TargetROF, NoValue);
    EXPECT_NEAR(r.Velocity, 3000, 1e-6);
    EXPECT_TRUE(Kinds(*rec, 1).empty());
    EXPECT_TRUE(results.computed(1));
    EXPECT_NEAR(results[2].MuzzleTime, 0.1, 1e-12);
    EXPECT_NEAR(results[2].TargetTime, 0.1, 1e-9);
}

TEST_F(ShotComputation, RatesOfFireComeFromIntervalsOf5MsTo15s) {
    struct Case {
        double interval;
        bool rate;
    };
    // The accepted intervals are 5 ms to 15 s inclusive, which is 12000 to 4 rounds per minute.
    // Values just outside either bound are refused.
    const Case cases[] = {{0.01, true}, {0.004, false},     {20, false},     {0.005, true},
                          {15, true},   {0.0049999, false}, {15.0001, false}};
    for (const Case& c : cases) {
        // Each case starts from a fresh record, so flags from the previous case do not carry over.
        rec = MakeRecord();
        // The target is timed by the first microphone alone here (A and B silent), so that both
        // intervals are exactly the screen interval and the bounds are met exactly.
        for (int n = 1; n <= 2; ++n) {
            const double t = n == 1 ? 0.5 : 0.5 + c.interval;
            Put(n, t);
            // Silencing A and B sets ErrMicA, ErrMicB and ErrTwoMicsSilent in every case. A
            // refused interval adds both rate flags after them in index order.
            rec->time(ChMicA, n) = rec->time(ChMicB, n) = 0;
            rec->time(ChFirstMic, n) = t;
        }
        ComputeAll();
        const ShotResult& r = results[2];
        std::vector<int> kinds = {ErrMicA, ErrMicB, ErrTwoMicsSilent};
        if (c.rate) {
            EXPECT_NEAR(r.MuzzleROF, 60 / c.interval, 1e-9 * 60 / c.interval) << c.interval;
            EXPECT_NEAR(r.TargetROF, 60 / c.interval, 1e-9 * 60 / c.interval) << c.interval;
        } else {
            EXPECT_EQ(r.MuzzleROF, NoValue);
            EXPECT_EQ(r.TargetROF, NoValue);
            kinds.insert(kinds.end(), {ErrNoTargetRof, ErrNoMuzzleRof});
        }
        EXPECT_EQ(Kinds(*rec, 2), kinds) << c.interval;
    }
    // From located crossings: 0.01 s apart is 6000 rounds per minute at both ends.
    rec = MakeRecord();
    // The target rate has a looser tolerance here because the crossing time is solved from the
    // microphone times.
    Put(1, 0.5, -3, 4);
    Put(2, 0.51, 8, -1);
    ComputeAll();
    EXPECT_NEAR(results[2].MuzzleROF, 6000, 1e-6);
    EXPECT_NEAR(results[2].TargetROF, 6000, 1e-3);
    EXPECT_TRUE(Kinds(*rec, 2).empty());
}

TEST_F(ShotComputation, VelocityIsAcceptedFrom30To30000FeetPerSecond) {
    struct Case {
        double spacing, s1, s2;  // feet, seconds
        double velocity;         // NoValue when refused
        std::vector<int> kinds;
    };
    const double nv = NoValue;
    // Spacings and intervals in powers of two, so that 30 and 30000 ft/s come out exactly.
    const double tick = 1.0 / 32768;
    const Case cases[] = {
        {30 * tick * 1024, 0.5, 0.5 + tick * 1024, 30, {}},
        {30000 * tick, 0.5, 0.5 + tick, 30000, {}},
        {29.99 * tick * 1024, 0.5, 0.5 + tick * 1024, nv, {ErrNoVelocity}},
        {30000.01 * tick, 0.5, 0.5 + tick, nv, {ErrNoVelocity}},
        {2, 0.5, 0.5, nv, {ErrNoVelocity}},             // equal screens
        {2, 0.5, 0.4, nv, {ErrNoVelocity}},             // screen 2 first
        {2, -1, 0.5, nv, {ErrScreen1, ErrNoVelocity}},  // screen 1 silent
        {2, 0.5, -1, nv, {ErrScreen2, ErrNoVelocity}},  // screen 2 silent
        {2, -1, -1, nv, {ErrScreen1, ErrScreen2, ErrNoVelocity}},
        {0, 0.5, 0.6, nv, {ErrNoVelocity}},  // no spacing entered
    };
    for (const Case& c : cases) {
        rec = MakeRecord();
        Put(1, 0.5);
        // Velocity is spacing / (screen 2 - screen 1). A zero spacing, equal times or a reversed
        // order are all refused with ErrNoVelocity. A time of -1 also flags that screen as silent.
        rec->Scr1ToScr2 = c.spacing;
        rec->time(ChScreen1, 1) = c.s1;
        rec->time(ChScreen2, 1) = c.s2;
        ComputeAll();
        if (c.velocity == nv)
            EXPECT_EQ(results[1].Velocity, nv) << c.s1 << " " << c.s2;
        else
            EXPECT_EQ(results[1].Velocity, c.velocity);
        EXPECT_EQ(Kinds(*rec, 1), c.kinds) << c.s1 << " " << c.s2;
    }
}

TEST_F(ShotComputation, TwoBadMicrophonesStillTimeTheShotFromTheFirstMicrophone) {
    Put(1, 0.2);
    Put(2, 0.3);
    // With B and D silent the shot cannot be located. The target time then falls back on the first
    // microphone time, and the rate is still taken from it.
    rec->time(ChMicB, 2) = 0;
    rec->time(ChMicD, 2) = 0;
    // The first microphone time is read before computing, to show that the crossing channel keeps
    // it unchanged.
    const double first = rec->time(ChFirstMic, 2);
    ComputeAll();
    const ShotResult& r = results[2];
    EXPECT_EQ(r.Horz, NoValue);
    EXPECT_EQ(r.Vert, NoValue);
    EXPECT_EQ(rec->time(ChTargetCrossing, 2), first);  // not adjusted to the crossing
    EXPECT_NEAR(r.TargetTime, first - rec->time(ChTargetCrossing, 1), 1e-15);
    EXPECT_NEAR(r.TargetROF, 60 / r.TargetTime, 1e-9);
    EXPECT_EQ(Kinds(*rec, 2), (std::vector<int>{ErrMicB, ErrMicD, ErrTwoMicsSilent}));
}

TEST_F(ShotComputation, AShotTheTargetDidNotHearHasNoTargetTime) {
    Put(1, 0.2);
    Put(2, 0.3);
    Put(3, 0.4);
    // This loop relies on the channel numbers from ChMicA to ChFirstMic being contiguous.
    for (int k = ChMicA; k <= ChFirstMic; ++k) rec->time(k, 2) = 0;
    rec->time(ChTargetCrossing, 2) = 0.123;  // left from an earlier computation
    ComputeAll();
    // A shot with no microphone at all gets NoValue times without an ErrNoTargetRof flag. It is
    // still marked computed, and its stale crossing value is left alone.
    EXPECT_EQ(results[2].TargetTime, NoValue);
    EXPECT_EQ(results[2].TargetROF, NoValue);
    EXPECT_EQ(rec->time(ChTargetCrossing, 2), 0.123);  // keeps its content
    EXPECT_EQ(rec->error(ErrNoTargetRof, 2), 0);
    EXPECT_TRUE(results.computed(2));
    // The next shot has no previous crossing to take a rate from.
    EXPECT_EQ(results[3].TargetROF, NoValue);
    // Shot 3 has no crossing on shot 2 to take an interval from, so it is flagged. Its target time
    // still counts from shot 1: 0.4 - 0.2 = 0.2.
    EXPECT_EQ(rec->error(ErrNoTargetRof, 3), 1);
    EXPECT_NEAR(results[3].TargetTime, 0.2, 1e-9);
}

TEST_F(ShotComputation, TargetTimesCountFromTheFirstShotTheTargetHeard) {
    for (int n = 1; n <= 4; ++n) Put(n, 0.1 * n);
    for (int k = ChMicA; k <= ChFirstMic; ++k) rec->time(k, 1) = 0;
    rec->time(ChTargetCrossing, 1) = 0;  // shot 1 was not heard
    ComputeAll();
    EXPECT_EQ(results[1].TargetTime, NoValue);
    // Shot 1 was not heard, so shot 2 becomes the zero point. Shot 4's rate comes from the 0.1 s
    // since shot 3, which is 600 rounds per minute.
    EXPECT_EQ(results[2].TargetTime, 0);
    EXPECT_NEAR(results[3].TargetTime, 0.1, 1e-9);
    EXPECT_NEAR(results[4].TargetTime, 0.2, 1e-9);
    EXPECT_NEAR(results[4].TargetROF, 600, 1e-4);
}

TEST_F(ShotComputation, WithTheNearestMicrophoneSilentTheCrossingIsTimedFromTheMicrophoneUsed) {
    // 600 rounds a minute, every impact near corner A; A silent on shots 3 and 5.
    for (int n = 1; n <= 6; ++n) {
        Put(n, 0.1 * n, -15, 15);
        if (n == 3 || n == 5) {
            rec->time(ChMicA, n) = 0;
            // With A silent, the first microphone is set to the earliest of B, C and D. The
            // crossing must then be timed from that microphone, not from A.
            rec->time(ChFirstMic, n) = std::fmin(
                rec->time(ChMicB, n), std::fmin(rec->time(ChMicC, n), rec->time(ChMicD, n)));
        }
    }
    ComputeAll();
    for (int n = 2; n <= 6; ++n) {
        EXPECT_NEAR(results[n].TargetTime, 0.1 * (n - 1), 1e-9) << n;
        EXPECT_NEAR(results[n].TargetROF, 600, 1e-4) << n;
        EXPECT_NEAR(results[n].Horz, -15, 1e-6) << n;
    }
    // The test expects ErrOneMicMissing only for shot 3, although A is also silent on shot 5.
    EXPECT_EQ(rec->error(ErrOneMicMissing, 3), 1);
}

TEST_F(ShotComputation, OneBadMicrophoneLocatesFromTheOtherThree) {
    Put(1, 0.2, -7.5, 11.25);
    rec->time(ChMicB, 1) = 0;
    ComputeAll();
    EXPECT_NEAR(results[1].Horz, -7.5, 1e-6);
    EXPECT_NEAR(results[1].Vert, 11.25, 1e-6);
    // With one silent microphone the impact is still solved from the other three, and only ErrMicB
    // and ErrOneMicMissing are flagged.
    EXPECT_EQ(Kinds(*rec, 1), (std::vector<int>{ErrMicB, ErrOneMicMissing}));
}

TEST_F(ShotComputation, RecomputingAStoredGroupGivesTheSameFlagsAndValues) {
    // The positions vary with n modulo 7 and 5. Shot 12 has equal screen times. Moving shot 15's
    // screen 1 leaves 4 ms to shot 16's, which is below the 5 ms rate minimum.
    for (int n = 1; n <= 40; ++n) Put(n, 0.1 * n, (n % 7) * 2.0 - 6, (n % 5) * 3.0 - 6);
    rec->time(ChMicC, 7) = 0;                         // one silent
    rec->time(ChMicA, 9) = rec->time(ChMicD, 9) = 0;  // two silent
    rec->time(ChScreen2, 12) = rec->time(ChScreen1, 12);
    rec->time(ChScreen1, 15) += 0.096;  // 4 ms after the next shot's screen
    ComputeAll();
    // The second run reads the times the first run stored. Byte-for-byte equality shows that
    // computing is stable: it changes no stored time, flag or result a second time.
    const TestRecord stored = *rec;
    ShotResults first = results;

    ComputeAll();
    EXPECT_EQ(std::memcmp(&stored, rec.get(), sizeof stored), 0);
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(std::memcmp(&first[n], &results[n], sizeof(ShotResult)), 0) << n;
        EXPECT_TRUE(results.computed(n));
    }
}

TEST_F(ShotComputation, StoredTimesThatAreNoNumbersDoNotSpreadIntoTheResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Put(1, 0.2);
    Put(2, 0.3);
    Put(3, 0.4);
    // NaN and infinity in stored times must never reach a result. NoValue passes isfinite, so it
    // is a finite marker.
    rec->time(ChScreen1, 2) = nan;
    rec->time(ChMicA, 2) = nan;
    rec->time(ChScreen2, 3) = inf;
    ComputeAll();
    for (int n = 1; n <= 3; ++n) {
        const ShotResult& r = results[n];
        for (double v :
             {r.MuzzleTime, r.MuzzleROF, r.Velocity, r.TargetTime, r.TargetROF, r.Horz, r.Vert})
            EXPECT_TRUE(std::isfinite(v)) << n;
    }
    EXPECT_EQ(Kinds(*rec, 2), (std::vector<int>{ErrScreen1, ErrMicA, ErrNoVelocity, ErrNoMuzzleRof,
                                                ErrOneMicMissing}));
    EXPECT_EQ(rec->error(ErrNoVelocity, 3), 1);
    EXPECT_EQ(rec->error(ErrNoMuzzleRof, 3), 1);  // the interval to a time that is no number
}

TEST_F(ShotComputation, TheGroupLoaderKeepsToThe400SlotsOfTheRecord) {
    Put(1, 0.2);
    // A negative ShotCount computes nothing but still clears every computed mark. 32767 is held to
    // the 400 slots, so slot 400 is computed.
    for (int16_t count : {int16_t{-5}, int16_t{32767}}) {
        rec->ShotCount = count;
        results.setComputed(5, true);
        EXPECT_EQ(ComputeGroupShots(*rec, setup, results, status), 0);
        EXPECT_EQ(results.computed(5), count > 0);  // the loader clears every mark first
        EXPECT_EQ(results.computed(1), count > 0);
        EXPECT_TRUE(count < 0 || results.computed(400));
    }
    // ComputeShot refuses shot 0 and shot 402 and accepts shot 401.
    EXPECT_FALSE(ComputeShot(*rec, 0, setup, results, status));
    EXPECT_FALSE(ComputeShot(*rec, 402, setup, results, status));
    EXPECT_TRUE(ComputeShot(*rec, 401, setup, results, status));
}

}  // namespace
}  // namespace tnx
