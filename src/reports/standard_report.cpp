/*
 * Plans and draws the standard single-group report. PlanStandardReport turns the shot count and
 * the test block's line height into rows per page. DrawStandardReport prints page 1 (header, test
 * block and the target picture from DrawTargetPicture), then the shot table pages. The summary
 * table and comment block go on the last planned page, and an optional dispersion page follows.
 * PlanRawReport plans the raw-data variant, where rows start on page 1 below y1. The plan is made
 * only after testBlock returns the line height, and the page count, dispersion page included, is
 * fixed before the first footer is printed.
 */
#include "reports/standard_report.h"

#include <algorithm>
#include <cmath>

#include "compute/shot_texts.h"
#include "compute/target_grid.h"
#include "core/number_format.h"
#include "core/text_util.h"
#include "reports/dispersion_page.h"

namespace tnx {

namespace {

std::string ProductUpper() {
    return UpperCase(kReportProductName);
}

// Floor rather than truncation, so a negative quotient rounds down.
int WholePart(double v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

PagePlan PlanStandardReport(int shotCount, double pageHeight, double L) {
    PagePlan plan;
    // Page 1 carries no shot rows.
    plan.rows.push_back(0);
    if (shotCount <= 0) return plan;
    // Rows per later page: whole lines in the height less 1.8, less 2, and at least 1. With an 11
    // in page and L = 0.15, floor(9.2 / 0.15) = 61, so R = 59.
    const int R = std::max(1, WholePart((pageHeight - 1.8) / L) - 2);
    for (int i = 0; i < shotCount / R; ++i) plan.rows.push_back(R);
    if (shotCount % R) plan.rows.push_back(shotCount % R);
    // The summary and comment block need 15 lines below the last rows, or a page with no rows is
    // added for them. For 100 shots at R = 59 the plan is {0, 59, 41}; 9.2 − 6.15 = 3.05 in is
    // left, above 15 × 0.15 = 2.25, so no extra page is added.
    if (pageHeight - 1.8 - plan.rows.back() * L < 15 * L) plan.rows.push_back(0);
    return plan;
}

PagePlan PlanRawReport(int shotCount, double pageHeight, double L, double y1) {
    PagePlan plan;
    // Rows that fit on page 1 below y1; this is zero or negative when the test block leaves no
    // room.
    const int F = WholePart((pageHeight - y1 - 1.4) / L) - 2;
    if (F < shotCount) {
        // A negative F is clamped, so page 1 then holds no rows and every shot moves to later
        // pages.
        const int first = std::max(F, 0);
        plan.rows.push_back(first);
        const int R = std::max(1, WholePart((pageHeight - 2) / L) - 2);
        const int rest = shotCount - first;
        for (int i = 0; i < rest / R; ++i) plan.rows.push_back(R);
        if (rest % R) plan.rows.push_back(rest % R);
        // Later pages keep 6 lines for the closing block.
        if (pageHeight - 2 - plan.rows.back() * L < 6 * L) plan.rows.push_back(0);
    } else {
        plan.rows.push_back(shotCount);
        // All shots fit on page 1; an empty second page is added only when fewer than 6 lines
        // remain below them.
        if (pageHeight - y1 - 1.5 - shotCount * L < 6 * L) plan.rows.push_back(0);
    }
    return plan;
}

void DrawTargetPicture(ReportPages& pages, const ReportGroup& group, double top) {
    ReportCanvas& c = pages.canvas();
    const ReportEnvironment& env = pages.env();
    const TestRecord& rec = group.record;
    // The shot count is clamped to 0..kMaxShots; results are indexed from 1.
    const int n = std::min<int>(std::max<int>(rec.ShotCount, 0), kMaxShots);
    // The picture is a square S wide with a 1 in margin on each side, its top at `top`.
    const double S = pages.W() - 2, X0 = 1.0, Y0 = top;
    const bool color = pages.colorPrint();

    c.setPen(color ? QColor(Qt::blue) : QColor(Qt::black), 0.02);
    c.rectangle(X0, Y0, X0 + S, Y0 + S);

    // Extent of the located shots that are not omitted.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    int located = 0;
    for (int i = 1; i <= n; ++i) {
        const ShotResult& r = group.results[i];
        if (rec.omitted(i) || !IsPresent(r.Horz) || !IsPresent(r.Vert)) continue;
        if (located == 0) {
            minX = maxX = r.Horz;
            minY = maxY = r.Vert;
        } else {
            minX = std::min(minX, r.Horz), maxX = std::max(maxX, r.Horz);
            minY = std::min(minY, r.Vert), maxY = std::max(maxY, r.Vert);
        }
        ++located;
    }
    const double hole = rec.Gun.HoleSize;
    // One located shot or none gets a fixed 0.75 pad each way; a group gets four hole sizes. For
    // example, shots spanning X 0..2 and Y 0..1 with 0.25 holes give X −1..3 and Y −1..2.
    if (located <= 1) {
        minX -= 0.75, maxX += 0.75, minY -= 0.75, maxY += 0.75;
    } else {
        minX -= 4 * hole, maxX += 4 * hole, minY -= 4 * hole, maxY += 4 * hole;
    }
    double rangeX = maxX - minX, rangeY = maxY - minY;
    if (!(rangeX > 0)) rangeX = 1.5;  // a hole size of 0 and one point: keep a finite scale
    if (!(rangeY > 0)) rangeY = 1.5;
    // One scale for both axes keeps holes round. The shorter axis is recentred on its midpoint to
    // the longer range, so the example's Y becomes −1.5..2.5 and the scale is S / 4.
    const double range = std::max(rangeX, rangeY);
    const double scale = S / range;
    if (rangeX < range) {
        const double mid = (minX + maxX) / 2;
        minX = mid - range / 2, maxX = mid + range / 2;
    } else {
        const double mid = (minY + maxY) / 2;
        minY = mid - range / 2, maxY = mid + range / 2;
    }

    // Grid about the square's centre, in steps that read well in display units.
    const double factor = env.units.toDisplay(UnitKind::SmallLength, 1.0);
    // The visible span is converted to display units, divided into about 7 steps, and rounded by
    // GridSpacingFor to a readable spacing. It is then turned back into record units for drawing.
    const double stepDisplay = GridSpacingFor(S / scale * factor / 7);
    const double step = stepDisplay / factor;
    const double cx = X0 + S / 2, cy = Y0 + S / 2, half = S / 2;
    c.setPen(Qt::black, 0.01);
    // Lines go outward from the centre both ways until they come within 0.15 in of the border, 21
    // steps at most; the centre lines (k = 0) are drawn once.
    for (int k = 0; k <= 20; ++k) {
        const double o = k * step * scale;
        if (o >= half - 0.15) break;
        for (double sign : {-1.0, 1.0}) {
            if (k == 0 && sign > 0) continue;
            c.line(cx + sign * o, Y0 + 0.15, cx + sign * o, Y0 + S - 0.15);
            c.line(X0 + 0.15, cy + sign * o, X0 + S - 0.15, cy + sign * o);
        }
    }
    const NumberSeparators sep = env.table.separators();
    const std::string sizeUnit = env.table.unitLabel(Parameter::TrgtSize);
    pages.bodyFont();
    // One decimal for a step of at least 1, otherwise two.
    c.printAt("Target Grid Size:  " + FormatFixed(stepDisplay, 15, step >= 1 ? 1 : 2, sep) + "  " +
                  sizeUnit,
              cx, Y0 - 0.075, Justify::Center);
    const int pd = env.table.entry(Parameter::Target).DPFormat;
    auto length = [&](double v) { return FormatFixed(v * factor, 15, pd, sep); };
    const std::string unit = env.units.label(UnitKind::SmallLength);
    const std::string gap = "          ";
    c.printAt("Rad SD:  " + length(group.stats.RadialSD) + "  " + unit + gap +
                  "Group Size:  " + length(group.stats.GroupSize) + "  " + unit + gap +
                  "Mean Radius:  " + length(group.stats.MeanRadius) + "  " + unit,
              cx, Y0 + S + 0.15 + c.lineHeight() * 0.8, Justify::Center);

    // Holes.
    const double radius = std::max(hole / 2 * scale, 0.02);
    const bool fill = env.settings.FillBulletHoles;
    c.setPen(Qt::black, 0.01);
    int drawn = 0;
    for (int i = 1; i <= n; ++i) {
        const ShotResult& r = group.results[i];
        if (rec.omitted(i) || !IsPresent(r.Horz) || !IsPresent(r.Vert)) continue;
        const double x = (r.Horz - minX) * scale + X0;
        // Y is flipped (maxY minus Vert), so a higher shot sits higher on the page.
        const double y = (maxY - r.Vert) * scale + Y0;
        c.ellipse(x - radius, y - radius, x + radius, y + radius, fill, Qt::black);
        ++drawn;
    }
    // CEP circles and the group centre need at least two drawn holes.
    if (drawn > 1 && env.settings.ShowCepCircles)
        DrawCepCircles(pages, group, {X0, Y0, S, scale, minX, maxY});

    if (drawn > 1 && env.settings.ShowGroupCenter && IsPresent(group.stats.Horz.Avg) &&
        IsPresent(group.stats.Vert.Avg)) {
        const double x = (group.stats.Horz.Avg - minX) * scale + X0;
        const double y = (maxY - group.stats.Vert.Avg) * scale + Y0;
        auto cross = [&]() {
            c.line(x - 0.025, y - 0.025, x + 0.032, y + 0.032);
            c.line(x + 0.025, y - 0.025, x - 0.032, y + 0.032);
        };
        // The cross is drawn first wide in white, then narrower in the print colour, so it stays
        // visible over filled holes.
        c.setPen(Qt::white, 0.03);
        cross();
        c.setPen(color ? QColor(Qt::red) : QColor(Qt::black), 0.02);
        cross();
    }
}

namespace {

void SummaryTable(ReportPages& pages, const ShotTable& table, const GroupStats& st) {
    const ReportEnvironment& env = pages.env();
    const SummaryTexts texts = SummaryValueTexts(
        st, env.units, env.table.entry(Parameter::Target).DPFormat, env.table.separators());
    static constexpr ShotColumn kValueColumns[5] = {ColMuzzleROF, ColVelocity, ColTargetROF,
                                                    ColHorz, ColVert};
    const char* labels[5] = {"Avg", "SD", "HI", "LO", "ES"};
    // Labels go in the first selected column, whatever quantity it holds; with no columns they go
    // to the round-number slot.
    const ShotColumn labelColumn = table.columns.empty() ? ColRnd : table.columns.front().quantity;
    for (int row = 0; row < 5; ++row) {
        std::array<std::string, kShotColumns> cells;
        // SummaryValueTexts gives five rows of five texts in kValueColumns order; cells for
        // columns missing from the table are not printed.
        for (int k = 0; k < 5; ++k) cells[kValueColumns[k]] = texts.cells[row][k];
        cells[labelColumn] = labels[row];
        // The true argument bolds the first cell, the row label.
        PrintTableRow(pages, table, cells, true);
    }
}

}  // namespace

int DrawStandardReport(ReportCanvas& canvas, const ReportEnvironment& env, const ReportGroup& group,
                       const NewPage& newPage) {
    const TestRecord& rec = group.record;
    const int shots = std::min<int>(std::max<int>(rec.ShotCount, 0), kMaxShots);
    // With no shots, nothing is drawn and no page is counted.
    if (shots == 0) return 0;
    ReportPages pages(canvas, env);

    // Page 1: header, test block, target picture; the plan follows the block's line height.
    const double top = pages.header();
    const double L = pages.testBlock(rec, top);
    // The plan needs the line height the test block was printed with, so it must come after
    // testBlock.
    const PagePlan plan = PlanStandardReport(shots, pages.H(), L);
    // The dispersion page, when asked for, follows the plan and is counted in every footer.
    const bool dispersionPage = env.settings.DispersionReport;
    const int pageCount = plan.pages() + (dispersionPage ? 1 : 0);
    // The picture starts 0.5 in below where the test block left the cursor.
    DrawTargetPicture(pages, group, canvas.y() + 0.5);
    pages.footer(rec, 1, pageCount);

    // Laid out once in the body font, because the column widths depend on it, and reused on every
    // page.
    const ShotTable table = [&] {
        pages.bodyFont();
        return LayOutShotTable(pages, rec);
    }();
    // The next shot number to print, carried across pages.
    int next = 1;
    // Every page of the plan is drawn, however long the group.
    for (int page = 2; page <= plan.pages(); ++page) {
        newPage();
        pages.bodyFont();
        canvas.setY(0.75);
        const int rows = plan.rows[page - 1];
        if (rows > 0) {
            PrintTableHeading(pages, table, ProductUpper() + " SHOT DATA", false);
            // The next <= shots check keeps the last page of rows from running past the group.
            for (int i = 0; i < rows && next <= shots; ++i, ++next) {
                // Omitted shots are printed struck through; the strike-out is reset so it does not
                // carry into headings or the footer.
                canvas.setStrikeOut(rec.omitted(next));
                PrintTableRow(pages, table, ReportShotCells(env, group.results[next], next));
                canvas.setStrikeOut(false);
            }
        }
        // The summary and comments go on the last planned page, which may be the row-less page the
        // plan added.
        if (page == plan.pages()) {
            canvas.moveY(0.4);
            PrintTableHeading(pages, table, ProductUpper() + " SUMMARY DATA", true);
            SummaryTable(pages, table, group.stats);
            canvas.moveY(0.2);
            pages.commentBlock(rec);
        }
        pages.footer(rec, page, pageCount);
    }
    if (dispersionPage) {
        newPage();
        DrawDispersionPage(pages, group);
        pages.footer(rec, pageCount, pageCount);
    }
    return pageCount;
}

}  // namespace tnx
