#include "app/layout_report_output.h"

#include "app/app_context.h"
#include "app/report_destination.h"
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
    // A cancelled dialog or a printer error has been dealt with by the destination; the job
    // then sends nothing more to the printer.
    // The printer is looked for only by a job that prints: a group-end job writes files only.
    if (!destination_)
        destination_ = std::make_unique<ReportDestination>(parent_, ctx_.Settings, ctx_.prompt);
    const std::string title = ReportDocumentTitle(run.rec.TestName.str(), run.rec.GroupNo.get());
    if (!destination_->send(LayoutDrawing(run, env), run.route == ReportRoute::Dialog, title)) {
        ReportOutcome stopped;
        stopped.stopReports = true;
        return stopped;
    }
    return {};
}

}  // namespace tnx
