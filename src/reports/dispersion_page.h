#pragma once
// The dispersion figures on paper: a page after the standard report's summary (setting
// DispersionReport) and the CEP circles on the report's target (setting ShowCepCircles). Both
// are left out when their setting is off, so the report is then page for page as before.

#include "reports/report_pages.h"

namespace tnx {

// The page of the figures: a shaded title, the figures in two columns, the angular sizes at the
// test's distance and a few lines on how to read them. No footer; the caller draws it.
void DrawDispersionPage(ReportPages& pages, const ReportGroup& group);

// The circles of CEP 50 % and 90 % about the group centre, with the target picture's scale and
// origin (inches on the page per inch on the target; page position of target x = minX and
// y = maxY), kept inside the square [x0, y0, x0 + side, y0 + side].
struct TargetFrame {
    double x0, y0, side;
    double scale, minX, maxY;
};
void DrawCepCircles(ReportPages& pages, const ReportGroup& group, const TargetFrame& frame);

}  // namespace tnx
