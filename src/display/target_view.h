#pragma once
// The arithmetic of the two target drawings, apart from any widget: which shots are drawn, where
// an impact lands on the small target, the magnified area of the target window with its scale,
// hole size and grid spacing, and the outline of that area on the small target.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "compute/shot_results.h"
#include "core/number_format.h"
#include "core/test_record.h"

namespace tnx {

// The small target of the testing page: 145 x 145 pixels showing the whole acoustic target.
inline constexpr int kSmallTargetSize = 145;
inline constexpr int kSmallTargetCentre = 73;

// An impact that the target window draws: not omitted and located.
struct PlottedShot {
    int shot = 0;
    double horz = 0, vert = 0;  // inches
};

// Shots 1..shots of the group that are not omitted and have Horz present.
std::vector<PlottedShot> PlottedShots(const TestRecord& rec, const ShotResults& results, int shots);

// Minimum and maximum of the plotted impacts and their mean (the group centre). With none the
// minima stay 99999 and the maxima -99999.
struct ImpactBounds {
    int count = 0;
    double minHorz = 99999, maxHorz = -99999, minVert = 99999, maxVert = -99999;
    double centreHorz = 0, centreVert = 0;
};
ImpactBounds BoundsOf(const std::vector<PlottedShot>& shots);

// Pixel of an impact on the small target (scale 145 / TrgtSize pixels per inch).
QPoint SmallTargetPixel(double horz, double vert, double trgtSize);

// An area of the target face in inches.
struct InchArea {
    double left = 0, right = 0, bottom = 0, top = 0;
};
// The magnified area as outlined on the small target: 1.5 inches about the target centre with no
// impact, about the impact with one, the bounds widened by three hole sizes with more; widened
// to the aspect ratio of the magnified image.
InchArea OutlineArea(const ImpactBounds& bounds, double holeSize, QSize image);
// That area in small-target pixels, one pixel outside it on every side.
QRect SmallTargetOutline(const InchArea& area, double trgtSize);

// The magnified view of the target window.
struct MagnifiedView {
    double left = 0, top = 0;  // inches at the image's top-left corner
    double scale = 1;          // pixels per inch
    int holeDiameter = 5;      // pixels
    double gridSpacing = 0;    // inches
    double gridDisplay = 0;    // the same in display units

    // Centre pixel of an impact in the image.
    QPoint pixelOf(double horz, double vert) const;
};
// holeSize in inches (at least 0.1), image the image size in pixels, lengthFactor inches to
// display units.
MagnifiedView ComputeMagnifiedView(const ImpactBounds& bounds, double holeSize, QSize image,
                                   double lengthFactor);

// Offsets from the image centre of the grid lines: i * spacing while inside half the width.
// complete is false when the count reached 20 and the drawing stopped there.
struct GridLines {
    std::vector<int> vertical;    // offsets of the vertical lines (x = half width +- o)
    std::vector<int> horizontal;  // offsets of the horizontal lines (y = half height +- o)
    bool complete = true;
};
GridLines GridLinesFor(const MagnifiedView& view, QSize image);

// Texts of the target window: the grid size with 1 decimal (2 below 1) and a geometry value with
// 1 decimal (2 below 9.995), both already in display units.
std::string GridSizeText(double display, NumberSeparators sep = {});
std::string GeometryText(double display, NumberSeparators sep = {});

}  // namespace tnx
