#include "app/report_commands.h"

#include "app/app_context.h"
#include "app/auto_options.h"
#include "app/layout_report_output.h"
#include "app/record_picks.h"
#include "app/report_job_window.h"

namespace tnx {

ReportCommands::ReportCommands(AppContext& ctx, AutoOptions& options, RecordPicker& picker,
                               QWidget* parent)
    : ctx_(ctx), options_(options), picker_(picker), parent_(parent) {
    makeOutput = [this]() -> std::unique_ptr<ReportOutput> {
        return std::make_unique<LayoutReportOutput>(ctx_, parent_);
    };
}

ReportCommands::~ReportCommands() = default;

void ReportCommands::PrintoutClick() {
    std::optional<BrowsePick> pick =
        PickListedTests(ctx_, picker_, BrowseMode::PrintOut, kNothingToPrint);
    if (!pick) return;
    // A printout exports only when asked: an export flag left by an earlier job is not carried
    // into it.
    ReportJobFlags flags;
    flags.PrintRequested = true;
    runJob(flags, true, {std::move(pick->records), {}});
}

void ReportCommands::ExportReportsDataClick() {
    if (!options_.CheckExportCommand()) return;
    std::optional<BrowsePick> pick =
        PickListedTests(ctx_, picker_, BrowseMode::Export, kNothingToExport);
    if (!pick) return;
    ReportJobFlags flags;
    flags.ExportData = ctx_.Settings.AutoExportTest;
    flags.SaveReports = ctx_.Settings.AutoGenerateReport;
    runJob(flags, true, {std::move(pick->records), {}});
}

void ReportCommands::RunGroupEndJob(const std::string& testFile, const std::string& testName,
                                    int groupNo) {
    ctx_.Codes.FileErrorState = FileError::None;
    if (!ctx_.Files.FindTestRecord(testFile, testName, groupNo)) return;
    ReportJobFlags flags;
    flags.ExportData = ctx_.Settings.AutoExportTest;
    flags.SaveReports = ctx_.Settings.AutoGenerateReport;
    // The group just stored is on the page already; the test goes on from it. It was found by
    // name and group a moment ago, not picked from a listing: it is read by its number.
    runJob(flags, false, {{}, {ctx_.Codes.LastRecordNo}});
}

void ReportCommands::runJob(const ReportJobFlags& flags, bool showOnPage, ReportGroups groups) {
    lastFlags_ = flags;
    lastWritten_.clear();
    std::unique_ptr<ReportOutput> output = makeOutput();
    ReportJobWindow window(ctx_, flags, *output, std::move(groups), parent_);
    if (showOnPage && showRecord) window.showRecordOnPage = showRecord;
    if (windowOpened) windowOpened(window);
    window.exec();
    lastWritten_ = window.written();
}

}  // namespace tnx
