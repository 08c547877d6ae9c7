/*
 * Checks how ShotRowTexts formats one shot into grid cells, with the unit system, decimals and
 * separators applied. Also checks how SummaryValueTexts formats group statistics into summary
 * cells.
 */
#include "compute/shot_texts.h"

#include <gtest/gtest.h>

namespace tnx {
namespace {

using Row = std::array<std::string, kShotColumns>;

TEST(ShotTexts, GridRowsMarkMissingValues) {
    const UnitSystem english;
    const ShotResult first{0, NoValue, 2987.6, 0, NoValue, 1.23456, -0.004};
    // "xxx" marks rates that shot 1 cannot have, and "----" marks any other missing value.
    // Velocity is shown whole, times to 6 decimals and positions to the decimals given. A value of
    // -0.004 shows as 0.00.
    EXPECT_EQ(ShotRowTexts(first, 1, english, 2),
              (Row{" 1", "0.000000", "xxx", "2988", "0.000000", "xxx", "1.23", "0.00"}));

    const ShotResult later{0.1234566, 600.4, NoValue, NoValue, NoValue, NoValue, NoValue};
    EXPECT_EQ(ShotRowTexts(later, 12, english, 2),
              (Row{" 12", "0.123457", "600", "----", "----", "----", "----", "----"}));

    const UnitSystem metric = UnitSystem::MetricDefaults();
    // In metric, 2987.6 ft/s × 0.3048 rounds to 911 and 1.23456 × 2.54 rounds to 3.1. The first
    // separator in the pair is the decimal mark.
    EXPECT_EQ(ShotRowTexts(first, 1, metric, 1, {',', '.'}),
              (Row{" 1", "0,000000", "xxx", "911", "0,000000", "xxx", "3,1", "0,0"}));
}

TEST(ShotTexts, SummaryOfAGroupWithoutLocatedShots) {
    GroupStats stats;
    stats.Velocity = {2987.25, 0, 2987.25, 2987.25, 0};
    // Cells are [row][column] with velocity in column 1. Columns whose blocks are NoValue show
    // "----", and zero geometry is shown with the decimals given.
    const SummaryTexts s = SummaryValueTexts(stats, UnitSystem(), 2);
    EXPECT_EQ(s.cells[0][1], "2987");  // Avg Vel12
    EXPECT_EQ(s.cells[1][1], "0");     // SD
    EXPECT_EQ(s.cells[4][1], "0");     // ES
    for (int row = 0; row < 5; ++row)
        for (int col : {0, 2, 3, 4}) EXPECT_EQ(s.cells[row][col], "----") << row << " " << col;
    EXPECT_EQ(s.GroupSize, "0.00");
    EXPECT_EQ(s.RadialSD, "0.00");
}

}  // namespace
}  // namespace tnx
