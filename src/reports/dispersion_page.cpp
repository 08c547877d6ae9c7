/*
 * Lays out the dispersion figures on a report page and draws the CEP circles onto the report's
 * target. Both start from ComputeDispersion on the group's record and results. The page formats
 * the figures with DispersionValueTexts and places text by moving the canvas's y position down the
 * page. The circles map target coordinates onto the page through a TargetFrame.
 */
#include "reports/dispersion_page.h"

#include "compute/dispersion.h"
#include "compute/dispersion_texts.h"
#include "core/text_util.h"

namespace tnx {

namespace {

// How to read the figures, for whoever gets the printout without the manual.
constexpr const char* kNotes[] = {
    "CEP 50% / 90%: radius of the circle about the group center expected to hold half / nine "
    "tenths of the shots.",
    "Rayleigh sigma and Rayleigh CEP assume a round group; on an elongated group they differ from "
    "the CEP above.",
    "CI: 90% confidence interval: the true value lies within it in nine cases out of ten.",
    "Figure of merit: mean of the width and the height of the box around the impacts.",
};

}  // namespace

void DrawDispersionPage(ReportPages& pages, const ReportGroup& group) {
    ReportCanvas& c = pages.canvas();
    const ReportEnvironment& env = pages.env();
    const DispersionTexts t = DispersionValueTexts(ComputeDispersion(group.record, group.results),
                                                   group.record.MuzlToTrgt, env.units, env.table);
    pages.bodyFont();
    c.setY(0.75);
    const double C = pages.C(), L = c.lineHeight();

    const double titleWidth = 5.5;
    c.setBold(true);
    c.printTab({C - titleWidth / 2, titleWidth, Justify::Center, true, pages.colorPrint()},
               UpperCase(kReportProductName) + " DISPERSION DATA");
    c.setBold(false);
    c.moveY(L * 1.75);

    // Two columns of label and value, as the summary window's panel.
    const size_t half = (t.lines.size() + 1) / 2;
    const double labelWidth = 1.6, valueWidth = 1.5;
    // The columns stop 0.1 on either side of the centre line C, leaving a gap of 0.2 between them.
    const double lefts[2] = {C - 0.1 - labelWidth - valueWidth, C + 0.1};
    const double top = c.y();
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const size_t col = i / half;
        c.setY(top + static_cast<double>(i % half) * L * 1.2);
        const DispersionTexts::Line& line = t.lines[i];
        c.setBold(true);
        c.printTab({lefts[col], labelWidth, Justify::Right}, line.label);
        c.setBold(false);
        // No unit follows the "----" placeholder, so a missing figure shows only the placeholder.
        const bool unit = !line.unit.empty() && line.value != "----";
        c.printTab({lefts[col] + labelWidth, valueWidth, Justify::Left},
                   unit ? line.value + " " + line.unit : line.value);
    }
    // Continues one line below the left column, which is the taller one. With no lines at all,
    // half is 0 and this is top plus one line.
    c.setY(top + static_cast<double>(half) * L * 1.2 + L);

    // The angular sizes: name, size, MOA, mrad.
    const double nameWidth = 2.4, cell = 0.9;
    // Centres the name column plus three cells: 2.4 + 3 × 0.9 = 5.1 wide, so the block starts at C
    // − 2.55.
    const double left = C - (nameWidth + 3 * cell) / 2;
    c.setBold(true);
    c.printTab({left, nameWidth, Justify::Left, true}, t.anglesHeading);
    const std::string heads[3] = {t.lengthUnit, DispersionTexts::kAngleColumns[1],
                                  DispersionTexts::kAngleColumns[2]};
    for (int k = 0; k < 3; ++k)
        c.printTab({left + nameWidth + k * cell, cell, Justify::Right, true}, heads[k]);
    c.setBold(false);
    c.moveY(L * 1.3);
    for (const DispersionTexts::Angle& a : t.angles) {
        c.printTab({left, nameWidth, Justify::Left}, a.label);
        const std::string cells[3] = {a.size, a.moa, a.mrad};
        for (int k = 0; k < 3; ++k)
            c.printTab({left + nameWidth + k * cell, cell, Justify::Right}, cells[k]);
        c.moveY(L * 1.2);
    }

    c.moveY(L);
    const double noteWidth = pages.W() - 2;
    for (const char* note : kNotes) {
        c.printTab({1.0, noteWidth, Justify::Left}, pages.fit(note, noteWidth));
        c.moveY(L * 1.2);
    }
}

void DrawCepCircles(ReportPages& pages, const ReportGroup& group, const TargetFrame& f) {
    const DispersionStats d = ComputeDispersion(group.record, group.results);
    // Both radii are needed; if either is missing, no circle is drawn.
    if (!IsPresent(d.Cep50) || !IsPresent(d.Cep90)) return;
    ReportCanvas& c = pages.canvas();
    const double x = (d.CenterX - f.minX) * f.scale + f.x0;
    // Page y grows downward while target y grows upward, so y is measured from maxY. For example,
    // CenterY = maxY − 1 at scale 2 lands 2 below y0.
    const double y = (f.maxY - d.CenterY) * f.scale + f.y0;
    const bool color = pages.colorPrint();
    // The clip keeps a circle larger than the target square from drawing over the rest of the
    // page; it is cleared once both circles are drawn.
    c.setClip(f.x0, f.y0, f.x0 + f.side, f.y0 + f.side);
    const double r50 = d.Cep50 * f.scale, r90 = d.Cep90 * f.scale;
    c.setPen(color ? QColor(Qt::blue) : QColor(Qt::black), 0.01);
    c.ellipse(x - r50, y - r50, x + r50, y + r50, false, Qt::black);
    // The 90 % circle is dashed, so the two circles can be told apart in black-and-white print
    // too.
    c.setPen(color ? QColor(160, 0, 160) : QColor(Qt::black), 0.01, Qt::DashLine);
    c.ellipse(x - r90, y - r90, x + r90, y + r90, false, Qt::black);
    c.clearClip();
}

}  // namespace tnx
