#pragma once
// The commands that start report jobs: Printout, "&Export reports / data" and the group-end hook
// RunGroupEndJob that the test loop calls after a group is stored. Each picks its groups, sets
// the job flags and runs the job window modally.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/report_job_window.h"
#include "reports/report_job.h"

class QWidget;

namespace tnx {

struct AppContext;
class AutoOptions;
class RecordPicker;

class ReportCommands {
  public:
    ReportCommands(AppContext& ctx, AutoOptions& options, RecordPicker& picker, QWidget* parent);
    ~ReportCommands();

    // The report output of the jobs (the layouts on preview, printer or PDF file); tests put in
    // their own.
    std::function<std::unique_ptr<ReportOutput>()> makeOutput;
    // Shows a record loaded by a job on the setup page, as opening a test does.
    std::function<void(const TestRecord&)> showRecord;
    // Called with the window before it runs, so tests can watch it.
    std::function<void(ReportJobWindow&)> windowOpened;

    static constexpr const char* kNothingToPrint = "No tests were selected for printing";
    static constexpr const char* kNothingToExport = "No tests were selected";

    void PrintoutClick();
    void ExportReportsDataClick();
    void RunGroupEndJob(const std::string& testFile, const std::string& testName, int groupNo);

    // The flags of the last job, and the files it wrote.
    const ReportJobFlags& lastFlags() const { return lastFlags_; }
    const std::vector<std::string>& lastWritten() const { return lastWritten_; }

  private:
    void runJob(const ReportJobFlags& flags, bool showOnPage, ReportGroups groups);

    AppContext& ctx_;
    AutoOptions& options_;
    RecordPicker& picker_;
    QWidget* parent_;
    ReportJobFlags lastFlags_;
    std::vector<std::string> lastWritten_;
};

}  // namespace tnx
