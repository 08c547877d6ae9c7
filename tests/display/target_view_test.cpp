// The arithmetic of the two target drawings.

#include "display/target_view.h"

#include <gtest/gtest.h>

namespace tnx {
namespace {

TEST(MagnifiedView, OneImpactWithA031HoleShowsA186InchWideArea) {
    ImpactBounds b = BoundsOf({{4, 2.0, 3.0}});
    for (int side : {161, 300, 560}) {
        const QSize image(side, side);
        const MagnifiedView v = ComputeMagnifiedView(b, 0.31, image, 1.0);
        EXPECT_NEAR(side / v.scale, 1.86, 1e-9) << side;
        EXPECT_EQ(v.pixelOf(2.0, 3.0), QPoint(side / 2, side / 2)) << side;
        // The outline on the small target: 1.5 inches about the impact.
        const InchArea a = OutlineArea(b, 0.31, image);
        EXPECT_DOUBLE_EQ(a.right - a.left, 1.5);
        EXPECT_DOUBLE_EQ(a.top - a.bottom, 1.5);
        EXPECT_DOUBLE_EQ(a.left, 1.25);
    }
}

TEST(MagnifiedView, NoImpactShowsSixHolesAboutTheTargetCentre) {
    const MagnifiedView v = ComputeMagnifiedView(BoundsOf({}), 0.5, QSize(300, 300), 1.0);
    EXPECT_NEAR(300 / v.scale, 3.0, 1e-9);
    EXPECT_EQ(v.pixelOf(0, 0), QPoint(150, 150));
    const InchArea a = OutlineArea(BoundsOf({}), 0.5, QSize(300, 300));
    EXPECT_DOUBLE_EQ(a.left, -0.75);
    EXPECT_DOUBLE_EQ(a.top, 0.75);
}

TEST(MagnifiedView, OutlineWidenedToTheImageAspect) {
    // Impacts 4 inches apart across, level: the outline grows top and bottom to a square.
    const ImpactBounds b = BoundsOf({{1, -2, 0}, {2, 2, 0}});
    const InchArea a = OutlineArea(b, 0.5, QSize(300, 300));
    EXPECT_DOUBLE_EQ(a.right - a.left, 4 + 3.0);
    EXPECT_DOUBLE_EQ(a.top - a.bottom, 7.0);
    EXPECT_DOUBLE_EQ(a.top, 3.5);
}

TEST(MagnifiedView, GridLinesStayInsideAndStopAtTwenty) {
    const QSize image(300, 300);
    MagnifiedView v = ComputeMagnifiedView(BoundsOf({}), 0.5, image, 1.0);  // 3 in wide
    // 3 in / 7 = 0.43 -> 0.5 in = 50 pixels: offsets 0, 50, 100 inside 150.
    EXPECT_DOUBLE_EQ(v.gridSpacing, 0.5);
    const GridLines g = GridLinesFor(v, image);
    EXPECT_EQ(g.vertical, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(g.horizontal, g.vertical);
    EXPECT_TRUE(g.complete);

    v.gridSpacing = 0.01;  // 1 pixel apart: the drawing stops at the 20th line
    const GridLines dense = GridLinesFor(v, image);
    EXPECT_FALSE(dense.complete);
    EXPECT_EQ(dense.vertical.size(), 20u);
    EXPECT_TRUE(dense.horizontal.empty());
}

TEST(TargetTexts, DecimalsByMagnitude) {
    EXPECT_EQ(GridSizeText(0.5), "0.50");
    EXPECT_EQ(GridSizeText(1.5), "1.5");
    EXPECT_EQ(GeometryText(9.99), "9.99");
    EXPECT_EQ(GeometryText(9.995), "10.0");
    EXPECT_EQ(GeometryText(12.34), "12.3");
}

TEST(SmallTargetPixel, ScaleOf145PixelsOverTheTarget) {
    EXPECT_EQ(SmallTargetPixel(0, 0, 36), QPoint(73, 73));
    // 145 / 36 = 4.03 pixels an inch: 10 in right is 40.3 -> 40, 5 in up is 20.1 -> 20.
    EXPECT_EQ(SmallTargetPixel(10, 5, 36), QPoint(113, 53));
    EXPECT_EQ(SmallTargetPixel(-10, -5, 36), QPoint(33, 93));
}

}  // namespace
}  // namespace tnx
