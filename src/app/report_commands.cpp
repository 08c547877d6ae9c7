#include "app/report_commands.h"

#include "app/app_context.h"
#include "app/auto_options.h"
#include "app/layout_report_output.h"
#include "app/record_picker.h"
#include "app/report_job_window.h"
#include "core/text_util.h"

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
    if (picker_.browse(BrowseMode::PrintOut, false) != BrowseResult::Chosen) return;
    if (ctx_.SelectedTests.empty()) {
        ctx_.prompt.information(kNothingToPrint);
        return;
    }
    // A printout exports only when asked: an export flag left by an earlier job is not carried
    // into it.
    ReportJobFlags flags;
    flags.PrintRequested = true;
    runJob(flags, true);
}

void ReportCommands::ExportReportsDataClick() {
    if (!options_.CheckExportCommand()) return;
    if (picker_.browse(BrowseMode::Export, false) != BrowseResult::Chosen) return;
    if (ctx_.SelectedTests.empty()) {
        ctx_.prompt.information(kNothingToExport);
        return;
    }
    ReportJobFlags flags;
    flags.ExportData = ctx_.Settings.AutoExportTest;
    flags.SaveReports = ctx_.Settings.AutoGenerateReport;
    runJob(flags, true);
}

void ReportCommands::RunGroupEndJob(const std::string& testFile, const std::string& testName,
                                    int groupNo) {
    ctx_.SelectedTests.clear();
    ctx_.Codes.FileErrorState = FileError::None;
    if (!ctx_.Files.FindTestRecord(testFile, testName, groupNo)) return;
    SelectedTest entry;
    entry.key = Trim(testName) + "|" + std::to_string(groupNo);
    entry.recordNo = ctx_.Codes.LastRecordNo;
    ctx_.SelectedTests.push_back(entry);
    ReportJobFlags flags;
    flags.ExportData = ctx_.Settings.AutoExportTest;
    flags.SaveReports = ctx_.Settings.AutoGenerateReport;
    // The group just stored is on the page already; the test goes on from it.
    runJob(flags, false);
}

void ReportCommands::runJob(const ReportJobFlags& flags, bool showOnPage) {
    lastFlags_ = flags;
    lastWritten_.clear();
    std::unique_ptr<ReportOutput> output = makeOutput();
    std::vector<int> records;
    for (const SelectedTest& t : ctx_.SelectedTests) records.push_back(t.recordNo);
    ReportJobWindow window(ctx_, flags, *output, std::move(records), parent_);
    if (showOnPage && showRecord) window.showRecordOnPage = showRecord;
    if (windowOpened) windowOpened(window);
    window.exec();
    lastWritten_ = window.written();
}

}  // namespace tnx
