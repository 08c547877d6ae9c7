// The raw-data report and the multi-report summary page.

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/text_util.h"
#include "reports/standard_report.h"

namespace tnx {

namespace {

// Draws the bold title centred on the page, then the seven column names in 0.8 in columns starting
// 3.6 in left of pages.C(), and moves the cursor below them.
void RawHeading(ReportPages& pages) {
    ReportCanvas& c = pages.canvas();
    const double C = pages.C();
    c.setBold(true);
    c.printTab({C - 3.3, 5.6, Justify::Center, true, pages.colorPrint()}, "RAW  TIME  DATA");
    c.moveY(c.lineHeight() * 1.25);
    const char* names[7] = {"Rnd", "Screen 1", "Screen 2", "Mic. A", "Mic. B", "Mic. C", "Mic. D"};
    // Column i starts at C - 3.6 + 0.8 * i. RawRow puts channel ch at the same offset, so each
    // channel lands under the name with its own index, and column 0 holds the shot number.
    for (int i = 0; i < 7; ++i) c.printTab({C - 3.6 + 0.8 * i, 0.8, Justify::Right}, names[i]);
    c.setBold(false);
    c.moveY(c.lineHeight());
}

void RawRow(ReportPages& pages, const TestRecord& rec, int shot) {
    ReportCanvas& c = pages.canvas();
    const double C = pages.C();
    const NumberSeparators sep = pages.env().table.separators();
    c.printTab({C - 3.6, 0.8, Justify::Right}, std::to_string(shot));
    for (int ch = ChScreen1; ch <= ChMicD; ++ch) {
        // A negative or non-finite time prints as "----". Any other time is multiplied by
        // 1,000,000 to match the microsecond note, so 0.0012 shows as 1,200.
        const double t = rec.time(ch, shot);
        const std::string text = t < 0 || !std::isfinite(t)
                                     ? std::string("----")
                                     : FormatPicture("#,##0", t * 1000000.0, sep);
        c.printTab({C - 3.6 + 0.8 * ch, 0.8, Justify::Right}, text);
    }
    c.moveY(c.lineHeight());
}

}  // namespace

int DrawRawReport(ReportCanvas& canvas, const ReportEnvironment& env, const TestRecord& rec,
                  const NewPage& newPage) {
    // ShotCount is clamped to 0..kMaxShots. With no shots nothing is drawn and 0 pages are
    // returned, not even the header.
    const int shots = std::min<int>(std::max<int>(rec.ShotCount, 0), kMaxShots);
    if (shots == 0) return 0;
    ReportPages pages(canvas, env);
    const double top = pages.header();
    const double L = pages.testBlock(rec, top);
    const double y1 = canvas.y();
    // PlanRawReport turns the shot count, page height, the test block's bottom L and the cursor
    // into a row count per page.
    const PagePlan plan = PlanRawReport(shots, pages.H(), L, y1);

    // next is shared across pages, so each page continues with the shot after the last one printed
    // and each shot prints once.
    int next = 1;
    for (int page = 1; page <= plan.pages(); ++page) {
        if (page > 1) {
            // Later pages start at the 0.75 in top margin, while the first page starts half an
            // inch below the test block.
            newPage();
            canvas.setY(0.75);
        } else {
            canvas.setY(y1 + 0.5);
        }
        pages.bodyFont();
        const int rows = plan.rows[page - 1];
        // A page planned with zero rows gets no column heading; the last page still gets the unit
        // note and the comment block.
        if (rows > 0) {
            RawHeading(pages);
            // The next <= shots test stops a page early when the plan allots more rows than shots
            // remain.
            for (int i = 0; i < rows && next <= shots; ++i, ++next) RawRow(pages, rec, next);
        }
        if (page == plan.pages()) {
            canvas.moveY(0.1);
            canvas.setBold(true);
            canvas.printTab({3.0, 3.0, Justify::Left}, "Time data is in microseconds");
            canvas.setBold(false);
            canvas.moveY(canvas.lineHeight() + 0.2);
            pages.commentBlock(rec);
        }
        pages.footer(rec, page, plan.pages());
    }
    return plan.pages();
}

int DrawSummaryPage(ReportCanvas& canvas, const ReportEnvironment& env, const SummaryInput& in,
                    const NewPage& newPage) {
    ReportPages pages(canvas, env);
    const double T = pages.header(1.3);
    const double C = pages.C(), W = pages.W();
    const double left = C - 0.325 * W;
    // A job of a few hundred groups lists more than a page holds: the list and then the
    // statistics go on over as many pages as they need, at the top margin of a report page.
    int pageCount = 1;
    const double bottom = pages.H() - 0.75;
    // room starts a new page at the 0.75 in top margin when the needed height would pass 0.75 in
    // above the page bottom. It counts that page, and the count is what the function returns.
    auto room = [&](double needed) {
        if (canvas.y() + needed <= bottom) return;
        newPage();
        ++pageCount;
        canvas.setY(0.75);
        pages.bodyFont();
    };

    // The heading line is drawn in the font current at the top of the page: the title's when a
    // title was printed, else the body font.
    if (Trim(env.settings.TitleReport).empty() || !env.settings.AllowReportTitle)
        pages.bodyFont();
    else {
        pages.titleFont();
        canvas.setBold(true);
    }
    canvas.setY(T + 0.1);
    canvas.printTab({left, 0.65 * W, Justify::Center, true},
                    std::to_string(in.selectedCount) + " Tests Included in Summary");

    pages.bodyFont();
    canvas.setY(T + 0.3);
    for (size_t i = 0; i < in.statusLines.size(); ++i) {
        if (i % 3 == 0) room(canvas.lineHeight());
        canvas.printTab({left + 1.8 * (i % 3), 1.8, Justify::Left}, in.statusLines[i]);
        if (i % 3 == 2 || i + 1 == in.statusLines.size()) canvas.moveY(canvas.lineHeight());
    }
    canvas.moveY(2 * canvas.lineHeight());

    // The statistics stay together: the title, the column names, five rows and three lines.
    room(11 * canvas.lineHeight() + 0.5);
    pages.titleFont();
    canvas.setBold(true);
    canvas.printTab({left, 0.65 * W, Justify::Center, true}, "Summary");
    canvas.moveY(canvas.lineHeight());

    pages.bodyFont();
    const double labelX = left - 0.5;
    auto row = [&](const std::string& label, const std::array<std::string, 6>& values,
                   bool boldValues) {
        canvas.setBold(true);
        canvas.printTab({labelX, 1.6, Justify::Right}, label);
        canvas.setBold(boldValues);
        for (int i = 0; i < 6; ++i)
            canvas.printTab({labelX + 1.6 + 0.65 * i, 0.65, Justify::Right}, values[i]);
        canvas.setBold(false);
        canvas.moveY(canvas.lineHeight());
    };
    row("", {"Shots", "Avg", "SD", "High", "Low", "ES"}, true);
    canvas.moveY(0.05);

    const NumberSeparators sep = env.table.separators();
    // Lengths use the decimal places set for the Target parameter, after conversion to the display
    // unit for small lengths.
    const int pd = env.table.entry(Parameter::Target).DPFormat;
    auto whole = [&](double v) {
        return IsPresent(v) ? FormatFixed(v, 15, 0, sep) : std::string("----");
    };
    auto velocity = [&](double v) {
        return IsPresent(v) ? FormatFixed(env.units.toDisplay(UnitKind::Velocity, v), 15, 0, sep)
                            : std::string("----");
    };
    auto length = [&](double v) {
        return IsPresent(v)
                   ? FormatFixed(env.units.toDisplay(UnitKind::SmallLength, v), 15, pd, sep)
                   : std::string("----");
    };
    auto block = [&](const char* label, int count, const StatBlock& b, auto format) {
        // A block whose count is zero or below is left out entirely, so rows appear only for
        // measurements present in the pool.
        if (count <= 0) return;
        row(label,
            {std::to_string(count), format(b.Avg), format(b.SD), format(b.High), format(b.Low),
             format(b.ES)},
            false);
        canvas.moveY(0.05);
    };
    const GroupStats& st = in.stats;
    const ShotPool& pool = in.pool;
    block("Muzzle ROF", pool.MuzzleROFCount, st.MuzzleROF, whole);
    block("Muzzle Vel12", pool.VelocityCount, st.Velocity, velocity);
    block("Target ROF", pool.TargetROFCount, st.TargetROF, whole);
    block("Target Horz", pool.LocationCount, st.Horz, length);
    block("Target Vert", pool.LocationCount, st.Vert, length);
    // The radial SD, group size and mean radius lines are printed only when the pool has target
    // locations.
    if (pool.LocationCount > 0) {
        const std::pair<const char*, double> lines[3] = {{"Rad SD:", st.RadialSD},
                                                         {"Group Size:", st.GroupSize},
                                                         {"Mean Radius:", st.MeanRadius}};
        for (const auto& [label, v] : lines) {
            canvas.setBold(true);
            canvas.printTab({left + 2.1, 0.65, Justify::Right}, label);
            canvas.setBold(false);
            canvas.printTab({left + 2.75, 0.45, Justify::Right}, length(v));
            canvas.moveY(canvas.lineHeight() + 0.05);
        }
    }
    return pageCount;
}

}  // namespace tnx
