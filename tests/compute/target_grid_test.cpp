// The grid spacing shared by the target window and the report's target picture.

#include "compute/target_grid.h"

#include <gtest/gtest.h>

#include <utility>

namespace tnx {
namespace {

TEST(GridSpacing, FirstStepAboveASeventhOfTheView) {
    const std::pair<double, double> cases[] = {{0.0, 0.25}, {0.25, 0.5}, {0.3, 0.5}, {1.2, 1.5},
                                               {2.9, 3},    {3.0, 4},    {8.5, 9},   {9.0, 10},
                                               {9.5, 10},   {10, 15},    {23, 25}};
    for (auto [c, g] : cases) EXPECT_DOUBLE_EQ(GridSpacingFor(c), g) << c;
}

}  // namespace
}  // namespace tnx
