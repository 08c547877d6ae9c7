#include "app/layout_report_output.h"

#include "app/app_context.h"
#include "app/report_destination.h"
#include "reports/output_name.h"
#include "reports/report_input.h"
#include "reports/report_output.h"

namespace tnx {

LayoutReportOutput::LayoutReportOutput(AppContext& ctx, QWidget* parent)
    : ctx_(ctx), parent_(parent) {}

LayoutReportOutput::~LayoutReportOutput() = default;

ReportOutcome LayoutReportOutput::runReport(const ReportRun& run) {
    const ReportEnvironment env{ctx_.Settings, ctx_.Table, ctx_.Units, ctx_.Settings.TestFile,
                                run.logo};
    if (run.route == ReportRoute::File)
        return WriteRunPdf(run, env, run.file, ReportPaper(ctx_.Settings.PaperSize));
    // The printer is looked for only by a job that prints: a group-end job writes files only.
    if (!destination_)
        destination_ = std::make_unique<ReportDestination>(parent_, ctx_.Settings, ctx_.prompt);
    const std::string title = ReportDocumentTitle(run.rec.TestName.str(), run.rec.GroupNo.get());
    // Saved from the output options, the report is proposed under the name the automatic report
    // would give it.
    const std::string& folder = ctx_.Settings.AutoReportFolder;
    const std::string proposed =
        run.summaryPage ? folder + kSummaryFileName
                        : GroupFileName(folder, run.rec.TestName.str(), run.rec.GroupNo.get(),
                                        run.rawData ? " Raw.pdf" : ".pdf");
    if (!keep_)
        keep_ = std::make_unique<ProtectedFiles>(
            ProgramFiles(ctx_.Settings, ctx_.ProgramFolder, ctx_.Settings.TestFile));
    ReportOutcome outcome;
    // A cancelled dialog has been dealt with by the destination; the job then sends nothing
    // more. A report the printer failed is named at the end of the job.
    switch (destination_->send({LayoutDrawing(run, env), run.route == ReportRoute::Dialog, title,
                                proposed, keep_.get()})) {
        case Sent::Done:
            break;
        case Sent::Cancelled:
            outcome.stopReports = true;
            break;
        case Sent::NotPrinted:
            outcome.notPrinted = true;
            break;
    }
    return outcome;
}

}  // namespace tnx
