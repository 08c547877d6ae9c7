#include "app/layout_report_output.h"

#include "app/app_context.h"
#include "app/report_destination.h"
#include "reports/report_input.h"
#include "reports/report_output.h"

namespace tnx {

LayoutReportOutput::LayoutReportOutput(AppContext& ctx, QWidget* parent)
    : ctx_(ctx),
      destination_(std::make_unique<ReportDestination>(parent, ctx.Settings, ctx.prompt)) {}

LayoutReportOutput::~LayoutReportOutput() = default;

ReportOutcome LayoutReportOutput::runReport(const ReportRun& run) {
    // The job has checked the logo's file; it is read once for all runs of the job.
    if (logoPath_ != run.logo) {
        logoPath_ = run.logo;
        logo_ = QImage(QString::fromStdString(run.logo));
    }
    const ReportEnvironment env{ctx_.Settings, ctx_.Table, ctx_.Units, ctx_.Settings.TestFile,
                                logo_};
    const DrawReport draw = LayoutDrawing(run, env);
    const std::string title = ReportDocumentTitle(run.rec.TestName.str(), run.rec.GroupNo.get());
    if (run.route == ReportRoute::File) {
        const PdfResult pdf =
            WriteReportPdf(run.file, ReportPaper(ctx_.Settings.PaperSize), title, draw);
        if (pdf.written) return {{}, pdf.path.string()};
        return {pdf.error, {}};
    }
    // A cancelled dialog or a printer error has been dealt with by the destination; the job
    // then sends nothing more to the printer.
    if (!destination_->send(draw, run.route == ReportRoute::Dialog, title)) {
        ReportOutcome stopped;
        stopped.stopReports = true;
        return stopped;
    }
    return {};
}

}  // namespace tnx
