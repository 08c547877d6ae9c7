/*
 * Turns shot results into drawing geometry without touching widgets. PlottedShots picks the
 * located, kept shots, and BoundsOf reduces them to extremes and a mean. Those bounds feed
 * ComputeMagnifiedView and OutlineArea, and SmallTargetOutline maps the outline area onto the
 * small target.
 */
#include "display/target_view.h"

#include <algorithm>
#include <cmath>

#include "compute/target_grid.h"
#include "core/number_format.h"

namespace tnx {

namespace {

int Rnd(double v) {
    return static_cast<int>(RoundHalfEven(v));
}

constexpr int kMaxGridLines = 20;

}  // namespace

std::vector<PlottedShot> PlottedShots(const TestRecord& rec, const ShotResults& results,
                                      int shots) {
    std::vector<PlottedShot> out;
    // Shot numbers index results directly from 1. An omitted shot or one without Horz is left out,
    // and Vert is not checked here.
    shots = std::clamp(shots, 0, kMaxShots);
    out.reserve(shots);
    for (int n = 1; n <= shots; ++n) {
        if (rec.omitted(n)) continue;
        const ShotResult& r = results[n];
        if (IsPresent(r.Horz)) out.push_back({n, r.Horz, r.Vert});
    }
    return out;
}

ImpactBounds BoundsOf(const std::vector<PlottedShot>& shots) {
    ImpactBounds b;
    double sumH = 0, sumV = 0;
    for (const PlottedShot& s : shots) {
        b.minHorz = std::min(b.minHorz, s.horz);
        b.maxHorz = std::max(b.maxHorz, s.horz);
        b.minVert = std::min(b.minVert, s.vert);
        b.maxVert = std::max(b.maxVert, s.vert);
        sumH += s.horz;
        sumV += s.vert;
    }
    b.count = static_cast<int>(shots.size());
    if (b.count > 0) {
        b.centreHorz = sumH / b.count;
        b.centreVert = sumV / b.count;
    }
    return b;
}

QPoint SmallTargetPixel(double horz, double vert, double trgtSize) {
    // With trgtSize 29, k is 5 pixels per inch, so an impact at (2, 3) lands at (83, 58). Vertical
    // inches go up the screen, so they are subtracted.
    const double k = kSmallTargetSize / trgtSize;
    return {kSmallTargetCentre + Rnd(horz * k), kSmallTargetCentre - Rnd(vert * k)};
}

InchArea OutlineArea(const ImpactBounds& b, double holeSize, QSize image) {
    InchArea a;
    if (b.count == 0) {
        a = {-0.75, 0.75, -0.75, 0.75};
    } else if (b.count == 1) {
        a = {b.minHorz - 0.75, b.minHorz + 0.75, b.minVert - 0.75, b.minVert + 0.75};
    } else {
        const double w = 3 * holeSize;
        a = {b.minHorz - w, b.maxHorz + w, b.minVert - w, b.maxVert + w};
    }
    // The shorter side is widened about its middle to match the image ratio. With no impact on a
    // 300 x 150 image, the 1.5-inch square gives height * ratio = 3, which exceeds 1.5, so left
    // and right move out to -1.5 and 1.5.
    const double width = a.right - a.left, height = a.top - a.bottom;
    const double ratio = static_cast<double>(image.width()) / image.height();
    if (height * ratio > width) {
        const double extra = (height * ratio - width) / 2;
        a.left -= extra;
        a.right += extra;
    } else if (height < width / ratio) {
        const double extra = (width / ratio - height) / 2;
        a.bottom -= extra;
        a.top += extra;
    }
    return a;
}

QRect SmallTargetOutline(const InchArea& a, double trgtSize) {
    const double k = kSmallTargetSize / trgtSize;
    const int c = kSmallTargetCentre;
    const QPoint from(c + Rnd(a.left * k) - 1, c - Rnd(a.bottom * k) + 1);
    const QPoint to(c + Rnd(a.right * k) + 1, c - Rnd(a.top * k) - 1);
    return QRect(from, to).normalized();
}

QPoint MagnifiedView::pixelOf(double horz, double vert) const {
    return {Rnd((horz - left) * scale), Rnd((top - vert) * scale)};
}

MagnifiedView ComputeMagnifiedView(const ImpactBounds& b, double h, QSize image,
                                   double lengthFactor) {
    MagnifiedView v;
    const double w = image.width(), ht = image.height();
    // Each span covers the bounds plus two hole sizes per side, and at least six hole sizes. With
    // no shots the sentinel spans are negative, so both spans are 6h and the midpoints fall on 0,
    // 0. For h 0.3, bounds 1.0 by 0.5 and a 300-pixel image, the spans are 2.2 and 1.8 and the
    // scale is 136.4.
    const double spanX = std::max(b.maxHorz - b.minHorz + 4 * h, 6 * h);
    const double spanY = std::max(b.maxVert - b.minVert + 4 * h, 6 * h);
    v.scale = std::min(w / spanX, ht / spanY);
    v.left = (b.maxHorz + b.minHorz) / 2 - w / (2 * v.scale);
    v.top = (b.maxVert + b.minVert) / 2 + ht / (2 * v.scale);
    v.holeDiameter = std::max(Rnd(h * v.scale), 5);
    // About a seventh of the image width, in display units, goes to GridSpacingFor; the result is
    // then converted back to inches.
    const double c = (w / v.scale) * lengthFactor / 7;
    v.gridDisplay = GridSpacingFor(c);
    v.gridSpacing = v.gridDisplay / lengthFactor;
    return v;
}

GridLines GridLinesFor(const MagnifiedView& view, QSize image) {
    GridLines g;
    auto set = [&](int half, std::vector<int>& lines) {
        for (int i = 0;; ++i) {
            // Offsets step from 0 by the spacing in pixels, and a line within one pixel of the
            // half edge is dropped. If the vertical pass stops at 20 lines, the horizontal pass
            // never runs and its list stays empty.
            const int o = Rnd(i * view.gridSpacing * view.scale);
            if (o >= half) return true;
            if (i >= kMaxGridLines) return false;
            if (half - o > 1) lines.push_back(o);
        }
    };
    g.complete = set(image.width() / 2, g.vertical) && set(image.height() / 2, g.horizontal);
    return g;
}

std::string GridSizeText(double display, NumberSeparators sep) {
    return FormatFixed(display, 15, display < 1 ? 2 : 1, sep);
}

std::string GeometryText(double display, NumberSeparators sep) {
    return FormatFixed(display, 15, display < 9.995 ? 2 : 1, sep);
}

}  // namespace tnx
