// The standard, raw-data and summary reports written as PDF and read back with poppler.

#include "reports/standard_report.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "compute/shot_pool.h"
#include "reports/pdf_reader.h"
#include "reports/report_fixture.h"
#include "reports/report_output.h"

namespace tnx {
namespace {

using test::PdfWord;
using test::ReadWords;
using test::ReportFixture;

struct Written {
    QTemporaryDir dir;
    std::string path;
    PdfResult result;
    std::vector<PdfWord> words;

    std::vector<PdfWord> on(int page, const std::string& text) const {
        std::vector<PdfWord> out;
        for (const PdfWord& w : words)
            if (w.page == page && w.text == text) out.push_back(w);
        return out;
    }
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(words.begin(), words.end(),
                                              [&](const PdfWord& w) { return w.text == text; }));
    }
};

std::unique_ptr<Written> Write(const DrawReport& draw, PaperSize paper = PaperSize::Letter) {
    auto w = std::make_unique<Written>();
    w->path = w->dir.path().toStdString() + "/report.pdf";
    w->result = WriteReportPdf(w->path, paper, "Lot 7 Group 3", draw);
    if (w->result.written) w->words = ReadWords(w->result.path.string());
    return w;
}

DrawReport Standard(const ReportFixture& f, const ReportEnvironment& env) {
    return [&f, &env](ReportCanvas& c, const NewPage& np) {
        return DrawStandardReport(c, env, f.group(), np);
    };
}

TEST(ReportPlan, PagesFollowPaperAndLineHeight) {
    struct Case {
        int shots;
        double height, L;
        std::vector<int> rows;
    };
    // L = 0.125: R = floor((H - 1.8) / L) - 2 = 71 on Letter, 77 on A4.
    const Case cases[] = {
        {1, 11.0, 0.125, {0, 1}},
        {71, 11.0, 0.125, {0, 71, 0}},  // the last page is full: the summary gets its own
        {400, 11.0, 0.125, {0, 71, 71, 71, 71, 71, 45}},
        {400, 11.69, 0.125, {0, 77, 77, 77, 77, 77, 15}},
        {400, 4.0, 0.125, {}},  // small paper: far more than 19 pages
    };
    for (const Case& c : cases) {
        const PagePlan plan = PlanStandardReport(c.shots, c.height, c.L);
        if (!c.rows.empty()) {
            EXPECT_EQ(plan.rows, c.rows) << c.shots << " on " << c.height;
        }
        int sum = 0;
        for (int r : plan.rows) sum += r;
        EXPECT_EQ(sum, c.shots);
    }
    EXPECT_GT(PlanStandardReport(400, 4.0, 0.125).pages(), 19);

    // Raw: rows on page 1 below the block, then full pages; a page more for the closing block.
    EXPECT_EQ(PlanRawReport(10, 11.0, 0.125, 3.0).rows, (std::vector<int>{10}));
    EXPECT_EQ(PlanRawReport(48, 11.0, 0.125, 3.0).rows, (std::vector<int>{48, 0}));
    EXPECT_EQ(PlanRawReport(400, 11.0, 0.125, 3.0).rows,
              (std::vector<int>{50, 70, 70, 70, 70, 70, 0}));
}

TEST(StandardReport, FourHundredShotsOnEveryPageOfThePlan) {
    for (PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
        ReportFixture f;
        f.shots(400, 17);
        const ReportEnvironment env = f.env();
        const auto w = Write(Standard(f, env), paper);
        ASSERT_TRUE(w->result.written) << w->result.error;
        const int pages = w->result.pages;
        EXPECT_EQ(test::PdfInfo(w->path, "Pages"), std::to_string(pages));
        EXPECT_GE(pages, 7);
        // Every page carries its footer; the count is the plan's.
        for (int p = 1; p <= pages; ++p) {
            const std::string text = test::PageText(w->path, p);
            EXPECT_NE(text.find("Page " + std::to_string(p) + " of " + std::to_string(pages)),
                      std::string::npos)
                << "page " << p;
        }
        // ... and names the test and group at its right.
        for (int p = 1; p <= pages; ++p) {
            const auto group = w->on(p, "Group:");
            ASSERT_EQ(group.size(), 1u) << "page " << p;
            EXPECT_NEAR(group[0].yMax, (paper == PaperSize::A4 ? 11.69 : 11.0) - 0.35 + 0.14, 0.08);
        }
        // Every shot is listed once, in order, and the summary closes the last page.
        const std::string last = test::PageText(w->path, pages);
        EXPECT_NE(last.find("TARNEX SUMMARY DATA"), std::string::npos);
        EXPECT_NE(last.find("Comment:"), std::string::npos);
        std::set<int> seen;
        for (int p = 2; p <= pages; ++p) {
            // The round numbers are right-justified under the "Rnd" heading.
            const auto rnd = w->on(p, "Rnd");
            if (rnd.empty()) continue;
            for (const PdfWord& word : w->words) {
                if (word.page != p || std::abs(word.xMax - rnd[0].xMax) > 0.02 ||
                    word.yMin < rnd[0].yMax)
                    continue;
                bool number = !word.text.empty() &&
                              std::all_of(word.text.begin(), word.text.end(), ::isdigit);
                if (number) seen.insert(std::stoi(word.text));
            }
        }
        EXPECT_EQ(seen.size(), 400u);
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), 400);
    }
}

TEST(StandardReport, PageOneBlockAndTarget) {
    ReportFixture f;
    f.shots(8, 3);
    f.rec->EquipFlags[kEquipTarget] = 0;  // no target: its distances are N/A
    f.settings.AllowReportTitle = true;
    f.settings.TitleReport = "Acceptance Lot 7";
    f.rec->Load.LoadNote = "first second third fourth fifth";
    const ReportEnvironment env = f.env("/range/TestData.tnx");
    const auto w = Write(Standard(f, env));
    ASSERT_TRUE(w->result.written) << w->result.error;
    EXPECT_EQ(w->result.pages, 2);

    // The title is centred on the line at 0.6 in.
    const auto title = w->on(1, "Acceptance");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].yMin, 0.6, 0.06);
    // Labels of the test group end at B - 2U + 0.9 - 0.03 (Letter: 1.42 in).
    const auto operatorLabel = w->on(1, "Operator:");
    ASSERT_EQ(operatorLabel.size(), 1u);
    EXPECT_NEAR(operatorLabel[0].xMax, 0.55 + 0.9 - 0.03, 0.02);
    EXPECT_NEAR(operatorLabel[0].yMin, 0.9, 0.25);
    // Muzzle to target and target size are N/A; the screens are in use.
    EXPECT_EQ(w->count("N/A"), 2);
    const std::string p1 = test::PageText(w->path, 1);
    for (const char* text : {"Test:", "Lot 7", "Gun:", "M240", "Load:", "M80 Ball", "147.00",
                             "Target Grid Size:", "Rad SD:", "Group Size:", "Mean Radius:", "File:",
                             "/range/TestData.tnx", "Max Avg Press:", "first second"}) {
        EXPECT_NE(p1.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(test::PdfInfo(w->path, "Title"), "Lot 7 Group 3");
    EXPECT_EQ(test::PdfInfo(w->path, "Creator"), kReportCreator);
    const QString fonts = test::RunTool("pdffonts", {QString::fromStdString(w->path)});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    for (const QString& line : fonts.split('\n').mid(2)) {
        if (line.trimmed().isEmpty()) continue;
        EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();
    }
}

TEST(StandardReport, ShotRowsAndMissingValues) {
    ReportFixture f;
    f.shots(8, 3);
    f.settings.ColorPrint = true;
    const ReportEnvironment env = f.env();
    const auto w = Write(Standard(f, env));
    ASSERT_TRUE(w->result.written) << w->result.error;
    const std::string p2 = test::PageText(w->path, 2);
    EXPECT_NE(p2.find("TARNEX SHOT DATA"), std::string::npos);
    EXPECT_NE(p2.find("Muzzle"), std::string::npos);
    EXPECT_NE(p2.find("Target"), std::string::npos);
    // Shot 1 has no rates of fire: "xxx" in both; shot 2 is complete.
    EXPECT_EQ(w->count("xxx"), 2);
    EXPECT_NE(p2.find("0.063000"), std::string::npos);  // muzzle time, 6 decimals
    EXPECT_NE(p2.find("0.06312"), std::string::npos);   // target time, 5 decimals
    // The summary: labels and the column names it keeps.
    for (const char* label : {"Avg", "SD", "HI", "LO", "ES"}) EXPECT_EQ(w->on(2, label).size(), 1u);

    // The omitted shot 3 is struck out: a line through its row, seen in the page image.
    const auto three = w->on(2, "3");
    ASSERT_FALSE(three.empty());
    const PdfWord& cell = three.front();
    const QImage img = test::PageImage(w->path, 2, 150, w->dir.path() + "/p2");
    ASSERT_FALSE(img.isNull());
    auto darkInRow = [&](const PdfWord& word) {
        // Dark pixels in the middle band of a row, to the right of the round number.
        int dark = 0;
        const int y = static_cast<int>((word.yMin + word.yMax) / 2 * 150);
        for (int x = static_cast<int>(word.xMax * 150) + 5; x < static_cast<int>(7.5 * 150); ++x)
            for (int dy = -2; dy <= 2; ++dy)
                if (qGray(img.pixel(x, y + dy)) < 128) ++dark;
        return dark;
    };
    const auto four = w->on(2, "4");
    ASSERT_FALSE(four.empty());
    EXPECT_GT(darkInRow(cell), darkInRow(four.front()) + 150);
}

TEST(StandardReport, EveryValueMissingPrintsDashes) {
    ReportFixture f;
    f.missingShots(400);
    const ReportEnvironment env = f.env();
    const auto w = Write(Standard(f, env));
    ASSERT_TRUE(w->result.written) << w->result.error;
    // Seven cells a row but the round number, less shot 1's two "xxx"; 25 summary cells.
    EXPECT_EQ(w->count("----"), 400 * 7 - 2 + 25);
    EXPECT_EQ(w->count("xxx"), 2);
}

TEST(StandardReport, NoShotsNoReport) {
    ReportFixture f;
    f.shots(0);
    const ReportEnvironment env = f.env();
    const auto w = Write(Standard(f, env));
    EXPECT_FALSE(w->result.written);
    EXPECT_TRUE(w->result.error.empty());
    EXPECT_FALSE(std::filesystem::exists(w->path));
    EXPECT_TRUE(std::filesystem::is_empty(w->dir.path().toStdString()));
}

TEST(RawReport, MicrosecondsWithThousandsSeparators) {
    ReportFixture f;
    f.shots(30);
    f.rec->time(ChMicC, 2) = -1;  // no event
    const ReportEnvironment env = f.env();
    const auto w = Write(
        [&](ReportCanvas& c, const NewPage& np) { return DrawRawReport(c, env, *f.rec, np); });
    ASSERT_TRUE(w->result.written) << w->result.error;
    EXPECT_EQ(w->result.pages, 1);
    const std::string p1 = test::PageText(w->path, 1);
    EXPECT_NE(p1.find("RAW TIME DATA"), std::string::npos);
    EXPECT_NE(p1.find("Time data is in microseconds"), std::string::npos);
    // Shot 1, screen 1: 1.2001 s.
    EXPECT_EQ(w->count("1,200,100"), 1);
    EXPECT_EQ(w->count("----"), 1);
    for (const char* name : {"Screen", "Mic."}) EXPECT_GE(w->count(name), 2);
    // The columns are 0.8 in apart from C - 3.6: screen 1 ends at C - 2.0 - 0.03.
    const auto v = w->on(1, "1,200,100");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].xMax, 4.25 - 2.0 - 0.03, 0.02);
}

TEST(SummaryReport, PooledStatisticsOnOnePage) {
    ReportFixture f;
    f.shots(12);
    ShotPool pool;
    AddGroupToPool(*f.rec, *f.results, true, pool);
    AddGroupToPool(*f.rec, *f.results, true, pool);
    GroupStats pooled;
    ComputePoolStatistics(pool, 2, pooled);
    const ReportEnvironment env = f.env();
    SummaryInput in{pooled, pool, {"Lot 7 |3", "Lot 7 |4"}, 2};
    const auto w = Write([&](ReportCanvas& c, const NewPage& np) {
        EXPECT_EQ(DrawSummaryPage(c, env, in, np), 1);
        return 1;
    });
    ASSERT_TRUE(w->result.written);
    EXPECT_EQ(test::PdfInfo(w->path, "Pages"), "1");
    const std::string p = test::PageText(w->path, 1);
    for (const char* text : {"2 Tests Included in Summary", "Lot 7 |3", "Lot 7 |4", "Summary",
                             "Shots", "Muzzle ROF", "Muzzle Vel12", "Target ROF", "Target Horz",
                             "Target Vert", "Rad SD:", "Group Size:", "Mean Radius:"}) {
        EXPECT_NE(p.find(text), std::string::npos) << text;
    }
    // The pooled counts: 24 velocities and locations; shot 1 of each group has no rate of fire.
    for (const char* row : {"Muzzle ROF\\s+22 ", "Muzzle Vel12\\s+24 ", "Target ROF\\s+22 ",
                            "Target Horz\\s+24 ", "Target Vert\\s+24 "}) {
        EXPECT_TRUE(std::regex_search(p, std::regex(row))) << row << "\n" << p;
    }

    // Without target data: no target rows and no radius lines.
    ShotPool noTarget;
    noTarget.ShotsTaken = noTarget.VelocityCount = 5;
    const auto w2 = Write([&](ReportCanvas& c, const NewPage& np) {
        return DrawSummaryPage(c, env, {pooled, noTarget, {"Lot 7 |3"}, 1}, np);
    });
    const std::string p2 = test::PageText(w2->path, 1);
    EXPECT_NE(p2.find("Muzzle Vel12"), std::string::npos);
    for (const char* text : {"Target Horz", "Rad SD:", "Muzzle ROF"})
        EXPECT_EQ(p2.find(text), std::string::npos) << text;
}

// A job of many groups: the list goes on over further pages (it used to run off the first, and
// at 240 groups only the heading was printed) and the statistics follow it, whole.
TEST(SummaryReport, AListOfManyGroupsGoesOnOverFurtherPages) {
    ReportFixture f;
    f.shots(12);
    ShotPool pool;
    AddGroupToPool(*f.rec, *f.results, true, pool);
    GroupStats pooled;
    ComputePoolStatistics(pool, 1, pooled);
    const ReportEnvironment env = f.env();
    std::vector<std::string> lines;
    for (int g = 1; g <= 240; ++g) lines.push_back("Lot 7 |" + std::to_string(g));
    SummaryInput in{pooled, pool, lines, 240};
    int drawn = 0;
    const auto w = Write([&](ReportCanvas& c, const NewPage& np) {
        drawn = DrawSummaryPage(c, env, in, np);
        return drawn;
    });
    ASSERT_TRUE(w->result.written);
    EXPECT_GT(drawn, 1);
    EXPECT_EQ(test::PdfInfo(w->path, "Pages"), std::to_string(drawn));
    for (int g = 1; g <= 240; ++g) EXPECT_EQ(w->count("|" + std::to_string(g)), 1) << g;
    const std::string last = test::PageText(w->path, drawn);
    for (const char* text : {"Summary", "Muzzle Vel12", "Mean Radius:"})
        EXPECT_NE(last.find(text), std::string::npos) << text;
    // Every word stays on its page, above the foot.
    for (const PdfWord& word : w->words) EXPECT_LT(word.yMax, 11.0 - 0.5) << word.text;
}

}  // namespace
}  // namespace tnx
