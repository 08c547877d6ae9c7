// The report job over a stored test file with a recording report output: which groups produce
// what, where the reports go, the questions after a failure, and the workbooks it writes.

#include "reports/report_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compute/shot_computation.h"
#include "core/clock.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/status_codes.h"
#include "core/unit_system.h"
#include "library/record_files.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"
#include "xls/xls_test_support.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

struct RecordingOutput : ReportOutput {
    struct Seen {
        int group;
        bool raw, summary, first;
        ReportRoute route;
        std::string file;
        int shots;
    };
    std::vector<Seen> runs;
    std::string fail;          // error text to give, once
    bool stop = false;         // the operator cancels the output options, once
    int printerFailsFrom = 0;  // from this run on (1 = the first) the printer fails
    ReportOutcome runReport(const ReportRun& r) override {
        runs.push_back({r.rec.GroupNo.get(), r.rawData, r.summaryPage, r.firstReport, r.route,
                        r.file, ShotsOf(r.rec)});
        if (!fail.empty()) return {std::exchange(fail, {}), {}};
        if (std::exchange(stop, false)) return {{}, {}, true};
        if (printerFailsFrom > 0 && int(runs.size()) >= printerFailsFrom)
            return {{}, {}, false, true};
        if (r.route != ReportRoute::File) return {};
        std::ofstream(r.file) << "%PDF-1.4";
        return {{}, r.file};
    }
};

struct RecordingScreen : ReportJobScreen {
    std::vector<std::string> labels, lines;
    int shown = 0;
    int cancelAfter = -1;  // asks to stop once this many records were shown
    void report(int64_t, int64_t, const std::string& text) override { labels.push_back(text); }
    void addStatus(const std::string& line) override { lines.push_back(line); }
    void showRecord(const TestRecord&) override {
        if (++shown == cancelAfter) requestCancel();
    }
};

class ReportJobTest : public ::testing::Test {
  protected:
    ReportJobTest() {
        folder = dir.path().string() + "/";
        testFile = folder + "group.tnx";
        fs::copy_file(tnx::test::TestDataDir() + "/compute/group.tnx", testFile);
        fs::copy_file(tnx::test::DataDir() + "/BWLogo.bmp", folder + "BWLogo.bmp");
        fs::create_directory(folder + "pdf");
        fs::create_directory(folder + "xls");
        s.AutoReportFolder = folder + "pdf/";
        s.AutoExportFolder = folder + "xls/";
        s.StandardReport = true;
        s.LargeSampleReport = false;
        s.RawDataReport = false;
        table.setUnits(&units);
    }
    bool run(const ReportJobFlags& flags, const std::vector<int>& records) {
        ReportJob job({files, codes, prompt, s, table, units, folder, testFile}, flags, output,
                      screen);
        const bool ok = job.Run(records);
        written = job.written();
        return ok;
    }
    static ReportJobFlags print() { return {true, false, false}; }
    ReportJobFlags groupEnd() const { return {false, s.AutoGenerateReport, s.AutoExportTest}; }

    xls::test::ScratchDir dir;
    std::string folder, testFile;
    StatusCodes codes;
    ScriptedPrompt prompt;
    VirtualClock clock;
    RecordFiles files{codes, prompt, clock};
    ProgramSettings s;
    ParameterTable table;
    UnitSystem units;
    RecordingOutput output;
    RecordingScreen screen;
    std::vector<std::string> written;
};

// group.tnx: record 1 the template (no shots), record 2 group 1 (eight shots).
constexpr int kTemplate = 1;  // "Lot 7" group 0
constexpr int kGroup1 = 2;    // "Lot 7" group 1

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReportJobCaption, FollowsTheFlags) {
    EXPECT_EQ(ReportJobCaption({true, false, false}), "Printout Status");
    EXPECT_EQ(ReportJobCaption({false, true, false}), "Printout Status");
    EXPECT_EQ(ReportJobCaption({true, false, true}), "Printout and Export Status");
    EXPECT_EQ(ReportJobCaption({false, true, true}), "Printout and Export Status");
    EXPECT_EQ(ReportJobCaption({false, false, true}), "Export Status");
}

TEST_F(ReportJobTest, PrintoutWithSummaryOffersTheDialogOnceThenPrints) {
    s.StandardReport = false;
    s.LargeSampleReport = true;
    ASSERT_TRUE(run(print(), {kGroup1, kTemplate, kGroup1, kGroup1}));
    ASSERT_EQ(output.runs.size(), 4u);  // the template has no shots: nothing
    EXPECT_EQ(output.runs[0].route, ReportRoute::Dialog);
    EXPECT_TRUE(output.runs[0].first);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(output.runs[i].route, ReportRoute::Printer) << i;
        EXPECT_FALSE(output.runs[i].first);
    }
    EXPECT_TRUE(output.runs[3].summary);
    EXPECT_EQ(screen.lines,
              (std::vector<std::string>{"Lot 7 |1", "Lot 7 |0", "   no shots: nothing written",
                                        "Lot 7 |1", "Lot 7 |1"}));
    EXPECT_EQ(screen.labels.back(), "Printing report 4 of 4");
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(fs::is_empty(folder + "xls"));

    output.runs.clear();
    s.PreviewAll = true;
    run(print(), {kGroup1, kGroup1});
    for (const auto& r : output.runs) EXPECT_EQ(r.route, ReportRoute::Dialog);

    // Cancelling the output options sends nothing more to the printer, not even the summary.
    output.runs.clear();
    s.PreviewAll = false;
    output.stop = true;
    run(print(), {kGroup1, kGroup1});
    EXPECT_EQ(output.runs.size(), 1u);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(ReportJobTest, GroupEndWritesThePdfAndTheWorkbookUnderSafeNames) {
    s.AutoGenerateReport = true;
    s.AutoExportTest = true;
    ASSERT_TRUE(run(groupEnd(), {kGroup1}));
    ASSERT_EQ(output.runs.size(), 1u);
    EXPECT_EQ(output.runs[0].route, ReportRoute::File);
    EXPECT_EQ(written, (std::vector<std::string>{folder + "pdf/Lot_7 Group 1.pdf",
                                                 folder + "xls/Lot_7 Group 1.xls"}));
    const auto book = xls::test::readWithXlrd(folder + "xls/Lot_7 Group 1.xls");
    ASSERT_TRUE(book.ok) << book.output;
    ASSERT_EQ(book.sheets.size(), 4u);
    // The recomputed shots: shot 2 as the shot table shows it.
    EXPECT_EQ(book.sheets[1].cells.at({4, 2}).number, 600);
    EXPECT_EQ(book.sheets[1].cells.at({4, 6}).number, -3.0);
    EXPECT_TRUE(prompt.shown.empty());

    // The raw data kind names both files " Raw".
    s.StandardReport = false;
    s.RawDataReport = true;
    run(groupEnd(), {kGroup1});
    EXPECT_EQ(written, (std::vector<std::string>{folder + "pdf/Lot_7 Group 1 Raw.pdf",
                                                 folder + "xls/Lot_7 Group 1 Raw.xls"}));
    EXPECT_EQ(xls::test::readWithXlrd(written[1]).sheets.size(), 2u);
}

TEST_F(ReportJobTest, AMissingLogoStopsEvenAnExportOnlyJob) {
    s.ColorPrint = true;  // ClrLogo.bmp is not in the folder
    s.AutoExportTest = true;
    EXPECT_FALSE(run(groupEnd(), {kGroup1}));
    EXPECT_EQ(prompt.lastText(),
              "     <<< REPORT ABORTED >>>\r\n\r\nLogo file missing: " + folder + "ClrLogo.bmp");
    EXPECT_EQ(screen.shown, 0);
    EXPECT_TRUE(fs::is_empty(folder + "xls"));

    // A logo that is there but is no picture stops the job the same way.
    std::ofstream(folder + "ClrLogo.bmp") << "not a bitmap";
    EXPECT_FALSE(run(groupEnd(), {kGroup1}));
    EXPECT_EQ(prompt.lastText(), "     <<< REPORT ABORTED >>>\r\n\r\nLogo file cannot be read: " +
                                     folder + "ClrLogo.bmp");
    EXPECT_TRUE(fs::is_empty(folder + "xls"));
}

TEST_F(ReportJobTest, FailuresAskWhetherToCancelTheRest) {
    s.AutoExportTest = true;
    // A record that cannot be loaded: No goes on with the next group.
    prompt.answers = {Answer::No};
    run(groupEnd(), {9, kGroup1});
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Could not load record 9\r\nof test file " + testFile +
                                        "\r\n\r\nCancel any remaining printouts?");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(written.size(), 1u);

    // The export folder gone: the workbook's name in the question; Yes stops the job.
    fs::remove_all(folder + "xls");
    prompt.shown.clear();
    prompt.answers = {Answer::Yes};
    run(groupEnd(), {kGroup1, kGroup1});
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.lastText().rfind(
                  "Could not write the workbook\r\n" + folder + "xls/Lot_7 Group 1.xls\r\n", 0),
              0u)
        << prompt.lastText();
    EXPECT_NE(prompt.lastText().find("Cancel any remaining printouts?"), std::string::npos);
    EXPECT_EQ(screen.lines.size(), 2u);  // one of each job: the second stopped after its first
    EXPECT_FALSE(fs::exists(folder + "xls"));

    // A report that fails: its file named, No goes on.
    s.AutoGenerateReport = true;
    s.AutoExportTest = false;
    output.fail = "disk full";
    prompt.shown.clear();
    prompt.answers = {Answer::No};
    run(groupEnd(), {kGroup1, kGroup1});
    EXPECT_EQ(prompt.lastText(), "Could not produce the report\r\n" + folder +
                                     "pdf/Lot_7 Group 1.pdf\r\ndisk full\r\n\r\n"
                                     "Cancel any remaining printouts?");
    EXPECT_EQ(written, (std::vector<std::string>{folder + "pdf/Lot_7 Group 1.pdf"}));
}

// A group without shots, in every kind: no file is touched (an earlier report and workbook of the
// group stay as they were), and the job says which group gave nothing.
TEST_F(ReportJobTest, AGroupWithoutShotsTouchesNoFile) {
    s.AutoGenerateReport = true;
    s.AutoExportTest = true;
    for (bool raw : {false, true}) {
        s.StandardReport = !raw;
        s.RawDataReport = raw;
        const std::string pdf =
            folder + (raw ? "pdf/Lot_7 Group 0 Raw.pdf" : "pdf/Lot_7 Group 0.pdf");
        const std::string book =
            folder + (raw ? "xls/Lot_7 Group 0 Raw.xls" : "xls/Lot_7 Group 0.xls");
        std::ofstream(pdf) << "earlier report";
        std::ofstream(book) << "earlier workbook";
        output.runs.clear();
        ReportJob job({files, codes, prompt, s, table, units, folder, testFile}, groupEnd(), output,
                      screen);
        ASSERT_TRUE(job.Run({kTemplate}));
        EXPECT_TRUE(output.runs.empty()) << raw;
        EXPECT_TRUE(job.written().empty()) << raw;
        EXPECT_EQ(job.withoutShots(), (std::vector<std::string>{"Lot 7 |0"}));
        EXPECT_EQ(Slurp(pdf), "earlier report");
        EXPECT_EQ(Slurp(book), "earlier workbook");
    }
    EXPECT_TRUE(prompt.shown.empty());
}

// The printer fails at the second report: the job still offers every report after it (the
// output decides where each goes instead) and names at the end those that went nowhere.
TEST_F(ReportJobTest, ReportsThePrinterFailedAreNamedAtTheEnd) {
    s.StandardReport = false;
    s.LargeSampleReport = true;
    output.printerFailsFrom = 2;
    ASSERT_TRUE(run(print(), {kGroup1, kGroup1, kGroup1}));
    ASSERT_EQ(output.runs.size(), 4u);
    EXPECT_TRUE(output.runs[3].summary);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompt.shown[0].text,
              "These reports were not printed:\r\nLot 7 Group 1\r\nLot 7 Group 1\r\n"
              "Multi-report summary");
}

TEST_F(ReportJobTest, CancelStopsBetweenGroups) {
    s.AutoExportTest = true;
    screen.cancelAfter = 2;
    run(groupEnd(), {kGroup1, kGroup1, kGroup1, kGroup1});
    EXPECT_EQ(screen.shown, 2);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], folder + "xls/Lot_7 Group 1.xls");  // the first replaced by the second
}

}  // namespace
}  // namespace tnx
