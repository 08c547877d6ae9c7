#pragma once
// The report output of the jobs in the program: the report layouts drawn into a PDF file, or
// through the output options to the preview or the printer.

#include <memory>

#include "reports/report_job.h"

class QWidget;

namespace tnx {

struct AppContext;
class ReportDestination;
class ProtectedFiles;

class LayoutReportOutput : public ReportOutput {
  public:
    LayoutReportOutput(AppContext& ctx, QWidget* parent);
    ~LayoutReportOutput() override;

    ReportOutcome runReport(const ReportRun& run) override;

  private:
    AppContext& ctx_;
    QWidget* parent_;
    std::unique_ptr<ReportDestination> destination_;  // made by the first run that prints
    std::unique_ptr<ProtectedFiles> keep_;            // the files a saved report may not replace
};

}  // namespace tnx
