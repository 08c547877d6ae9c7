/*
 * Checks how per-shot results become group statistics. ComputeGroupStatistics reduces each
 * quantity to an average, SD, high, low and extreme spread, and also computes the group's
 * geometry. AddGroupToPool and ComputePoolStatistics gather several groups into one large sample.
 * The fixture writes results by shot number, and the record's ShotCount decides which shots the
 * computation looks at. The cases cover a single value, omitted shots, rounding of High and Low
 * before the spread, the ignored muzzle rate of shot 1, the geometry of a small group, and the
 * pool's 1000-shot limit and reset.
 */
#include "compute/group_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "compute/shot_pool.h"
#include "compute_fixture.h"

namespace tnx {
namespace {

using testing::MakeRecord;

// A group of n shots whose results are set directly.
class GroupStatistics : public ::testing::Test {
  protected:
    std::unique_ptr<TestRecord> rec = MakeRecord();
    ShotResults results;
    GroupStats stats;

    // ShotCount is raised only when n is past it and is never lowered, so shots can be set in any
    // order. The returned reference lets a test assign fields directly.
    ShotResult& Shot(int n) {
        if (rec->ShotCount < n) rec->ShotCount = static_cast<int16_t>(n);
        return results[n];
    }
    // Decimals is the number shown for positions. Positions are rounded to one decimal more than
    // this before High, Low and ES are taken.
    void Compute(int decimals = 2) { ComputeGroupStatistics(*rec, results, decimals, stats); }
};

// NoValue in all five fields is how a quantity with no contributing shot is reported.
void ExpectNoValue(const StatBlock& b) {
    EXPECT_EQ(b.Avg, NoValue);
    EXPECT_EQ(b.SD, NoValue);
    EXPECT_EQ(b.High, NoValue);
    EXPECT_EQ(b.Low, NoValue);
    EXPECT_EQ(b.ES, NoValue);
}

// One value gives an SD and ES of 0, not NoValue. Quantities without data stay NoValue, while
// GroupSize is 0.
TEST_F(GroupStatistics, OneValueHasNoSpread) {
    Shot(1).Velocity = 2987.4;
    Compute();
    EXPECT_EQ(stats.Velocity.Avg, 2987.4);
    EXPECT_EQ(stats.Velocity.High, 2987.4);
    EXPECT_EQ(stats.Velocity.Low, 2987.4);
    EXPECT_EQ(stats.Velocity.SD, 0);
    EXPECT_EQ(stats.Velocity.ES, 0);
    ExpectNoValue(stats.MuzzleROF);
    ExpectNoValue(stats.Horz);
    EXPECT_EQ(stats.GroupSize, 0);
}

TEST_F(GroupStatistics, EveryShotOmittedLeavesNoValues) {
    for (int n = 1; n <= 3; ++n) {
        // Fields in order are MuzzleTime, MuzzleROF, Velocity, TargetTime, TargetROF, Horz and
        // Vert. Every shot is fully set and then omitted, so only the omit flag empties the
        // statistics.
        Shot(n) = {0.1 * n, 600, 3000.0 + n, 0.1 * n, 600, 1.0 * n, -1.0 * n};
        rec->omit(n) = 1;
    }
    Compute();
    for (const StatBlock* b :
         {&stats.Velocity, &stats.MuzzleROF, &stats.Horz, &stats.Vert, &stats.TargetROF})
        ExpectNoValue(*b);
    // With no shot left in the group, the three geometry figures are 0, not NoValue.
    EXPECT_EQ(stats.RadialSD, 0);
    EXPECT_EQ(stats.GroupSize, 0);
    EXPECT_EQ(stats.MeanRadius, 0);
}

TEST_F(GroupStatistics, HighAndLowAreRoundedHalfToEvenBeforeTheSpread) {
    // Half-to-even rounding takes both 2999.5 and 3000.5 to 3000, so High = Low = 3000 and ES = 0.
    // Avg and SD use the unrounded values: deviations of ±0.5 give 0.5 over n - 1 = 1, so SD =
    // sqrt(0.5).
    Shot(1).Velocity = 2999.5;
    Shot(2).Velocity = 3000.5;
    Compute();
    EXPECT_EQ(stats.Velocity.High, 3000);
    EXPECT_EQ(stats.Velocity.Low, 3000);
    EXPECT_EQ(stats.Velocity.ES, 0);
    EXPECT_EQ(stats.Velocity.Avg, 3000);
    EXPECT_NEAR(stats.Velocity.SD, std::sqrt(0.5), 1e-12);

    // Positions are rounded to one decimal more than they are shown: 2 decimals shown -> 3.
    Shot(1).Horz = 1.23449, Shot(1).Vert = -2.0;
    // At 3 decimals 1.23449 becomes 1.234 and 1.23451 becomes 1.235, giving an ES of 0.001. Vert
    // 0.0004999 becomes 0.000, so its High is 0. At 0 decimals shown, positions are kept to 1
    // decimal: both become 1.2 and ES is 0.
    Shot(2).Horz = 1.23451, Shot(2).Vert = 0.0004999;
    Compute(2);
    EXPECT_EQ(stats.Horz.High, 1.235);
    EXPECT_EQ(stats.Horz.Low, 1.234);
    EXPECT_NEAR(stats.Horz.ES, 0.001, 1e-15);
    EXPECT_EQ(stats.Vert.High, 0.0);
    Compute(0);
    EXPECT_EQ(stats.Horz.High, 1.2);
    EXPECT_EQ(stats.Horz.ES, 0);
}

TEST_F(GroupStatistics, ShotOnesMuzzleRateIsNeverCounted) {
    Shot(1).MuzzleROF = 900;  // shot 1 has none; a value here must not count
    Shot(2).MuzzleROF = 600;
    Shot(2).TargetROF = 610;
    Compute();
    EXPECT_EQ(stats.MuzzleROF.Avg, 600);
    EXPECT_EQ(stats.MuzzleROF.SD, 0);
    EXPECT_EQ(stats.MuzzleROF.ES, 0);
    EXPECT_EQ(stats.TargetROF.Avg, 610);

    // The rates now counted are 600, 700 and 800: the average is 700, the sample SD is sqrt((100²
    // + 0 + 100²) / 2) = 100, and the ES is 200.
    Shot(3).MuzzleROF = 700;
    Shot(4).MuzzleROF = 800;
    Compute();
    EXPECT_EQ(stats.MuzzleROF.Avg, 700);
    EXPECT_EQ(stats.MuzzleROF.SD, 100);
    EXPECT_EQ(stats.MuzzleROF.High, 800);
    EXPECT_EQ(stats.MuzzleROF.Low, 600);
    EXPECT_EQ(stats.MuzzleROF.ES, 200);
}

TEST_F(GroupStatistics, GeometryOfThreeImpacts) {
    Shot(1).Horz = 0, Shot(1).Vert = 0;
    Shot(2).Horz = 3, Shot(2).Vert = 0;
    Shot(3).Horz = 0, Shot(3).Vert = 4;
    Shot(4).Horz = 30, Shot(4).Vert = 30;  // omitted: not part of the group
    rec->omit(4) = 1;
    Shot(5);  // no location
    Compute();
    // The widest pair is (3, 0) and (0, 4), which are 5 apart. Omitted shot 4 and unlocated shot 5
    // add nothing.
    EXPECT_DOUBLE_EQ(stats.GroupSize, 5);
    // Centre (1, 4/3): Sxx = 6, Syy = 32/3 over m - 1 = 2.
    EXPECT_DOUBLE_EQ(stats.RadialSD, std::sqrt(6.0 / 2 + 32.0 / 3 / 2));
    const double meanRadius =
        (std::hypot(1, 4.0 / 3) + std::hypot(2, 4.0 / 3) + std::hypot(1, 8.0 / 3)) / 3;
    EXPECT_DOUBLE_EQ(stats.MeanRadius, meanRadius);
    EXPECT_DOUBLE_EQ(stats.Horz.Avg, 1);
    EXPECT_DOUBLE_EQ(stats.Vert.Avg, 4.0 / 3);

    GroupStats geometryOnly;
    // ComputeGroupGeometry fills only the geometry: GroupSize matches the full computation while
    // the Horz block stays NoValue.
    ComputeGroupGeometry(*rec, results, geometryOnly);
    EXPECT_EQ(geometryOnly.GroupSize, stats.GroupSize);
    ExpectNoValue(geometryOnly.Horz);
}

TEST(ShotPool, TakesTheFirst1000ShotsOfTheJob) {
    auto rec = MakeRecord();
    rec->ShotCount = 400;
    ShotResults results;
    // Each group has 400 shots with shot 10 omitted, so it supplies 399. Three groups would be
    // 1197, which is over the limit of 1000.
    for (int n = 1; n <= 400; ++n) results[n] = {0, 600, 2500.0 + n, 0, 610, 0.01 * n, -0.01 * n};
    rec->omit(10) = 1;
    ShotPool pool;
    for (int group = 0; group < 3; ++group) AddGroupToPool(*rec, results, true, pool);  // 1197
    EXPECT_EQ(pool.ShotsTaken, 1000);
    EXPECT_EQ(pool.VelocityCount, 1000);
    // Each group's shot 1 holds a muzzle rate of 600 in its results, but it is left out of the
    // pool, so three of the 1000 pooled shots have none.
    EXPECT_EQ(pool.MuzzleROFCount, 1000 - 3);  // shot 1 of each group has no muzzle rate
    EXPECT_EQ(pool.LocationCount, 1000);
    // Two groups give 798; the third stops at its 202nd shot that is not omitted: shot 203.
    EXPECT_EQ(pool.Velocity[999], 2500.0 + 203);

    GroupStats stats;
    ComputePoolStatistics(pool, 2, stats);
    // High is the velocity of shot 400 (2500 + 400) and Low that of shot 1. Horz runs from 0.01 to
    // 4.00 and Vert by the same amount, so the widest pair is 3.99 apart on each axis.
    EXPECT_EQ(stats.Velocity.High, 2900);
    EXPECT_EQ(stats.Velocity.Low, 2501);
    EXPECT_NEAR(stats.GroupSize, std::hypot(3.99, 3.99), 1e-12);
    EXPECT_EQ(stats.TargetROF.Avg, 610);

    // Reset empties the pool. A false flag makes AddGroupToPool add nothing.
    pool.Reset();
    EXPECT_EQ(pool.ShotsTaken, 0);
    AddGroupToPool(*rec, results, false, pool);  // the large-sample report is off
    EXPECT_EQ(pool.ShotsTaken, 0);
}

TEST(ShotPool, MuzzleRatesArePooledOnlyWithAVelocityAndEmptyQuantitiesKeepTheirValues) {
    auto rec = MakeRecord();
    rec->ShotCount = 3;
    ShotResults results;
    // Shot 1 has a velocity but no muzzle rate, and shot 2 has a muzzle rate but no velocity. Only
    // shot 3's 650 is pooled as a muzzle rate, while the velocities 3000 and 3010 give an average
    // of 3005.
    results[1] = {0, NoValue, 3000, 0, NoValue, NoValue, NoValue};
    results[2] = {0.1, 600, NoValue, 0.1, NoValue, NoValue, NoValue};
    results[3] = {0.2, 650, 3010, 0.2, NoValue, NoValue, NoValue};
    ShotPool pool;
    AddGroupToPool(*rec, results, true, pool);
    EXPECT_EQ(pool.VelocityCount, 2);
    EXPECT_EQ(pool.MuzzleROFCount, 1);
    EXPECT_EQ(pool.MuzzleROF[0], 650);

    GroupStats stats;
    // No locations or target rates were pooled, so ComputePoolStatistics leaves those blocks and
    // GroupSize as they were before the call.
    stats.Horz.Avg = 1.5;  // from an earlier computation
    stats.GroupSize = 2.5;
    ComputePoolStatistics(pool, 2, stats);
    EXPECT_EQ(stats.Velocity.Avg, 3005);
    EXPECT_EQ(stats.MuzzleROF.Avg, 650);
    EXPECT_EQ(stats.Horz.Avg, 1.5);
    EXPECT_EQ(stats.GroupSize, 2.5);
    ExpectNoValue(stats.TargetROF);
}

}  // namespace
}  // namespace tnx
