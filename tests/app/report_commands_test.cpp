// Printout, "&Export reports / data" and the replay export option in the main window: the picks
// through the data browser, the messages that stop them, the job window's caption, status and
// cancel, and the files an export job leaves in the folders of the automatic options.

#include "app/report_commands.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include "app/auto_options.h"
#include "app/options_menu.h"
#include "app/report_job_window.h"
#include "app/tools_commands.h"
#include "app_fixture.h"
#include "library/picked_records.h"
#include "library/record_delete.h"
#include "support/find_control.h"
#include "support/test_paths.h"

namespace tnx::testing {
namespace {

namespace fs = std::filesystem;

// Records the runs; can press the job window's Cancel during the first one.
struct RecordingOutput {
    std::vector<std::pair<int, ReportRoute>> runs;  // group (-1: summary page) and route
    ReportJobWindow* window = nullptr;
    bool cancelInFirst = false;
    std::function<void()> duringFirst;
    ReportOutcome runReport(const ReportRun& r) {
        runs.emplace_back(r.summaryPage ? -1 : r.rec.GroupNo.get(), r.route);
        if (cancelInFirst && runs.size() == 1) window->bbnStop->click();
        if (duringFirst && runs.size() == 1) duringFirst();
        return {};
    }
};

// What a job gets: it goes with the job, the recording stays with the test.
struct ForwardingOutput : ReportOutput {
    explicit ForwardingOutput(RecordingOutput& to) : to_(to) {}
    ReportOutcome runReport(const ReportRun& r) override { return to_.runReport(r); }
    RecordingOutput& to_;
};

class ReportCommandsTest : public AppTest {
  protected:
    MainWindow& begin() {
        fs::copy_file(fs::path(tnx::test::DataDir()) / "BWLogo.bmp", folder.file("BWLogo.bmp"));
        store(testFile(), *record("Lot 9", 0));
        store(testFile(), *record("Lot 9", 1, 3));
        store(testFile(), *record("Lot 9", 2, 5));
        store(testFile(), *record("Other", 1, 4));
        ctx = std::make_unique<AppContext>(folder.path(), prompt, clock);
        browsing = std::make_unique<BrowsingPicker>(*ctx);
        window = std::make_unique<MainWindow>(*ctx, browsing.get());
        window->showAbout = [](const QString&) {};
        reports().windowOpened = [this](ReportJobWindow& w) { watch(w); };
        return *window;
    }
    // Keeps what the job window showed when it closed.
    void watch(ReportJobWindow& w) {
        caption = w.windowTitle();
        jobWindow = &w;
        if (output) output->window = &w;
        QObject::connect(&w, &QDialog::finished, [this, &w] {
            statusLines = w.ListBoxStatus->count();
            stopEnabled = w.bbnStop->isEnabled();
            jobWindow = nullptr;
        });
    }
    ReportCommands& reports() { return window->reportCommands(); }
    // Jobs draw into a recording output instead of the layouts.
    void recordRuns() {
        output = std::make_unique<RecordingOutput>();
        reports().makeOutput = [this]() -> std::unique_ptr<ReportOutput> {
            return std::make_unique<ForwardingOutput>(*output);
        };
    }
    std::vector<std::string> filesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<BrowsingPicker> browsing;
    std::unique_ptr<RecordingOutput> output;
    ReportJobWindow* jobWindow = nullptr;  // while it is open
    QString caption;
    int statusLines = -1;
    bool stopEnabled = true;
};

TEST_F(ReportCommandsTest, NothingRunsWithoutAPickOrAnOption) {
    MainWindow& w = begin();
    ASSERT_TRUE(control<QPushButton>(w, "bbnPrintout1")->isEnabled());
    ASSERT_TRUE(w.tools().Exportreports1->isEnabled());

    browsing->scripts = {};  // the browser is cancelled
    control<QPushButton>(w, "bbnPrintout1")->click();
    EXPECT_TRUE(prompt.shown.empty());
    browsing->scripts = {markRows({})};
    control<QPushButton>(w, "bbnPrintout1")->click();
    EXPECT_EQ(prompt.lastText(), "No tests were selected for printing");
    EXPECT_EQ(browsing->opened.back().first, BrowseMode::PrintOut);

    // Neither automatic option: the browser does not open.
    const size_t opened = browsing->opened.size();
    w.tools().Exportreports1->trigger();
    EXPECT_EQ(prompt.lastText(), AutoOptions::kNoOption);
    EXPECT_EQ(browsing->opened.size(), opened);

    // The report option on with its folder gone.
    setting("Auto Generate Report", "True");
    setting("Auto Report Folder", folder.file("gone"));
    w.tools().Exportreports1->trigger();
    EXPECT_EQ(prompt.lastText(), AutoOptions::kReportFolderMissing);
    EXPECT_EQ(browsing->opened.size(), opened);

    setting("Auto Report Folder", folder.path());
    browsing->scripts = {markRows({})};
    w.tools().Exportreports1->trigger();
    EXPECT_EQ(prompt.lastText(), "No tests were selected");
    EXPECT_EQ(browsing->opened.back().first, BrowseMode::Export);
    EXPECT_EQ(statusLines, -1);  // no job window opened
}

// The export job writes a PDF report and a workbook for each marked group, under the file-name
// form of the test name, into folders stored without their trailing separator.
TEST_F(ReportCommandsTest, ExportWritesEachMarkedGroupIntoTheOptionFolders) {
    MainWindow& w = begin();
    fs::create_directory(folder.file("pdf"));
    fs::create_directory(folder.file("xls"));
    setting("Auto Generate Report", "yes");
    setting("Auto Report Folder", folder.file("pdf"));
    setting("Auto Export Test", "TRUE");
    setting("Auto Export Folder", folder.file("xls"));

    browsing->scripts = {markRows({2, 0})};
    w.tools().Exportreports1->trigger();
    EXPECT_TRUE(prompt.shown.empty()) << prompt.lastText();
    EXPECT_EQ(caption, "Printout and Export Status");
    EXPECT_EQ(filesIn(folder.file("pdf")),
              (std::vector<std::string>{"Lot_9 Group 1.pdf", "Other Group 1.pdf"}));
    EXPECT_EQ(filesIn(folder.file("xls")),
              (std::vector<std::string>{"Lot_9 Group 1.xls", "Other Group 1.xls"}));
    EXPECT_EQ(folder.read("pdf/Lot_9 Group 1.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(folder.read("xls/Other Group 1.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
    EXPECT_EQ(reports().lastWritten().size(), 4u);
    // The last group loaded is the one on the setup page, as after opening a test.
    EXPECT_EQ(ctx->Test->TestName.str(), "Other");
    EXPECT_EQ(page().EditTestName->text(), "Other");
    EXPECT_EQ(statusLines, 2);
}

// A printout after an export job draws reports only: the first offers the output options, the
// others go to the printer, the summary page closes the job, and nothing is exported.
TEST_F(ReportCommandsTest, PrintoutAfterAnExportExportsNothing) {
    MainWindow& w = begin();
    setting("Auto Export Test", "True");
    setting("Auto Export Folder", folder.file("xls"));
    fs::create_directory(folder.file("xls"));
    recordRuns();
    browsing->scripts = {markRows({0})};
    w.tools().Exportreports1->trigger();
    EXPECT_EQ(caption, "Export Status");
    ASSERT_EQ(filesIn(folder.file("xls")).size(), 1u);
    EXPECT_TRUE(output->runs.empty());

    ctx->Settings.LargeSampleReport = true;
    ctx->Settings.StandardReport = ctx->Settings.RawDataReport = false;
    ctx->Settings.PreviewAll = false;
    browsing->scripts = {markRows({0, 1, 2})};
    control<QPushButton>(w, "bbnPrintout1")->click();
    EXPECT_EQ(caption, "Printout Status");
    EXPECT_FALSE(reports().lastFlags().ExportData);
    EXPECT_EQ(filesIn(folder.file("xls")).size(), 1u);
    using R = ReportRoute;
    EXPECT_EQ(output->runs,
              (std::vector<std::pair<int, R>>{
                  {1, R::Dialog}, {2, R::Printer}, {1, R::Printer}, {-1, R::Printer}}));
    EXPECT_EQ(statusLines, 3);
}

TEST_F(ReportCommandsTest, CancelStopsTheJobAfterTheGroupInHand) {
    MainWindow& w = begin();
    ctx->Settings.LargeSampleReport = false;
    ctx->Settings.StandardReport = true;
    recordRuns();
    output->cancelInFirst = true;
    browsing->scripts = {markRows({0, 1, 2})};
    control<QPushButton>(w, "bbnPrintout1")->click();
    ASSERT_EQ(output->runs.size(), 1u);
    EXPECT_EQ(statusLines, 1);
    EXPECT_FALSE(stopEnabled);
}

// Groups another station changed after the listing are not reported: before the job the list is
// shown again; during the job the group is named and the operator asked whether to go on.
TEST_F(ReportCommandsTest, PicksAnotherStationChangedAreNotReported) {
    MainWindow& w = begin();
    ctx->Settings.LargeSampleReport = ctx->Settings.RawDataReport = false;
    ctx->Settings.StandardReport = true;
    recordRuns();
    auto otherStationDeletes = [&](int n) {
        StatusCodes codes;
        RecordFiles other(codes, prompt, clock);
        ASSERT_TRUE(DeleteTestRecords(other, testFile(), {n}));
    };
    // Listed: 0 Lot 9|1 (record 2), 1 Lot 9|2 (3), 2 Other|1 (4).
    browsing->scripts = {[&](DataBrowser& d) {
        d.GridDoubleClick(0);
        d.bbnOKClick();
        otherStationDeletes(2);  // "Other" moves into record 2
    }};
    control<QPushButton>(w, "bbnPrintout1")->click();
    EXPECT_EQ(prompt.shown.at(0).text, kFileChangedText);
    EXPECT_EQ(browsing->opened.size(), 2u);  // listed again, then cancelled
    EXPECT_TRUE(output->runs.empty());
    EXPECT_EQ(statusLines, -1);

    // Listed now: 0 Other|1 (record 2), 1 Lot 9|2 (3); record 2 goes while the first prints.
    prompt.shown.clear();
    output->duringFirst = [&] { otherStationDeletes(2); };  // "Lot 9" 2 moves into record 2
    browsing->scripts = {markRows({0, 1})};
    control<QPushButton>(w, "bbnPrintout1")->click();
    EXPECT_EQ(output->runs.size(), 1u);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "Lot 9 |2 was changed by another program since it was listed.\r\nIt was not "
              "loaded.\r\n\r\nCancel any remaining printouts?");
}

TEST_F(ReportCommandsTest, ReplayExportOptionNeedsAUsableOption) {
    MainWindow& w = begin();
    QAction* item = w.optionsMenu().EnableExportOnReplay1;
    emit control<QMenu>(w, "PopupMenuOptions")->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(prompt.lastText(), AutoOptions::kNoOption);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(ctx->Settings.EnableExportOnReplay);

    setting("Auto Export Test", "True");
    setting("Auto Export Folder", folder.path());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(ctx->Settings.EnableExportOnReplay);
    // The folder tool turns the option off: the mark goes at the next look at the menu.
    setting("Auto Export Test", "False");
    emit control<QMenu>(w, "PopupMenuOptions")->aboutToShow();
    EXPECT_FALSE(item->isChecked());
}

}  // namespace
}  // namespace tnx::testing
