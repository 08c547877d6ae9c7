#pragma once
// The report job: works through the selected groups of the current test file, loads and
// recomputes each, and hands it to the report output (preview, printer or PDF file) and/or writes
// its workbook. The flow is plain code over three seams, so the job window, the command line and
// the tests run the same job: the prompt (questions and errors), the job's screen (progress,
// status list, the record shown on the setup page, cancel) and the report output (the layouts).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compute/group_statistics.h"
#include "compute/shot_pool.h"
#include "compute/shot_results.h"
#include "core/progress.h"
#include "core/test_record.h"
#include "library/picked_records.h"
#include "reports/report_output.h"

namespace tnx {

class Prompt;
class RecordFiles;
class ParameterTable;
struct ProgramSettings;
struct StatusCodes;
struct UnitSystem;

// The job flags the caller sets before the job window opens. (The report title has a dialog of
// its own, ReportTitleDialog, so no job is ever "title only".)
struct ReportJobFlags {
    bool PrintRequested = false;  // from Printout: preview or printer
    bool SaveReports = false;     // PDF files in the auto-report folder
    bool ExportData = false;      // a workbook per group in the auto-export folder
};

// The status window's caption for the flags.
std::string ReportJobCaption(const ReportJobFlags& flags);

enum class ReportRoute {
    File,     // the PDF file named in the run, no dialog
    Dialog,   // the output-options dialog first (preview, printer, file with PreviewAll)
    Printer,  // straight to the printer
};

// One run of the report engine: one group's report or the multi-report summary page.
struct ReportRun {
    const TestRecord& rec;
    const ShotResults& results;
    const GroupStats& stats;  // the group's, or the pooled statistics for the summary page
    const ShotPool& pool;
    bool rawData = false;      // the raw data report
    bool summaryPage = false;  // the multi-report summary page
    bool firstReport = false;
    ReportRoute route = ReportRoute::Dialog;
    std::string file;    // for File: the name wanted (the output makes it unique)
    const QImage& logo;  // read once for the job
    const std::vector<std::string>& statusLines;  // for the summary page
    int selectedCount = 0;
    const OutputRules* rules = nullptr;  // for File: the files it may not replace
};

struct ReportOutcome {
    std::string error;  // empty on success
    std::string file;   // for File: the PDF written, under its unique name
    // The operator cancelled the output options: the job draws no further report.
    bool stopReports = false;
    // The printer failed and no other output was taken for this report: the job goes on and
    // names it at the end among the reports not printed.
    bool notPrinted = false;
};

struct ReportEnvironment;

// The layouts' drawing of a run: the summary page, the raw data report or the standard report.
// The run and the environment must outlive the drawing.
DrawReport LayoutDrawing(const ReportRun& run, const ReportEnvironment& env);

// The run drawn with the layouts into a PDF file under the name the run's rules choose for
// `file`, with the group's document title: the outcome names the file written, or why nothing was.
ReportOutcome WriteRunPdf(const ReportRun& run, const ReportEnvironment& env,
                          const std::string& file, PaperSize paper);

class ReportOutput {
  public:
    virtual ~ReportOutput() = default;
    // Draws and outputs one run. On a failure nothing is left under a final name.
    virtual ReportOutcome runReport(const ReportRun& run) = 0;
};

// The job's screen: its progress ("Printing report i of n", done i - 1 of n) and the operator's
// stop, looked at between groups, through the progress seam; the status list; and the record
// shown on the setup page.
class ReportJobScreen : public Progress {
  public:
    virtual void addStatus(const std::string& line) = 0;
    // The loaded record shown on the setup page, as when a test is opened.
    virtual void showRecord(const TestRecord& rec) = 0;
};

struct ReportJobContext {
    RecordFiles& files;
    StatusCodes& codes;
    Prompt& prompt;
    const ProgramSettings& settings;
    const ParameterTable& table;
    const UnitSystem& units;
    std::string programFolder;  // ends with a separator: the logos
    std::string testFile;
};

// A group named by its test name and group number, as a script names it. The job finds it when it
// comes to read it, under the same lock as the read, not when the job is set up: another station
// may delete or compact meanwhile, and a record number taken earlier would then name another group.
struct NamedGroup {
    std::string TestName;  // UTF-8
    int GroupNo = 0;
};

class ReportJob {
  public:
    ReportJob(const ReportJobContext& ctx, const ReportJobFlags& flags, ReportOutput& output,
              ReportJobScreen& screen);

    // Runs the job over the groups at `records` (record numbers in the test file), in order.
    // Returns false when it was abandoned before the first group (the logo is missing).
    bool Run(const std::vector<int>& records);
    // The same over named groups. One the file no longer holds when the job comes to it gives
    // nothing and is listed in notFound(); the others still go out.
    bool RunNamed(const std::vector<NamedGroup>& groups);
    // The same over groups picked from a listing: each is read through the record gate, and one
    // that no longer holds what was listed (another station changed the file) is not reported.
    bool RunListed(const std::vector<PickedRecord>& picks);

    // What the job wrote (PDF files and workbooks), in order.
    const std::vector<std::string>& written() const { return written_; }
    // The groups that produced nothing because they hold no shots ("name |group").
    const std::vector<std::string>& withoutShots() const { return withoutShots_; }
    // The named groups the test file did not hold when the job came to them.
    const std::vector<NamedGroup>& notFound() const { return notFound_; }
    // The reports the printer failed to print and that went nowhere else (document titles).
    const std::vector<std::string>& notPrinted() const { return notPrinted_; }

  private:
    // Reads group i (1 and up) of n into rec_. False when it could not be read; `goOn` then says
    // whether the job goes on with the next group.
    using LoadGroup = std::function<bool(int i, bool& goOn)>;
    bool run(int n, const LoadGroup& load);
    // Runs one report; false when the operator chose to cancel the rest after a failure.
    bool report(const ReportRun& run);
    bool exportGroup(bool rawData);
    // A failed output: names the file and asks whether to cancel the remaining groups.
    bool askContinue(const std::string& what);

    ReportJobContext ctx_;
    ReportJobFlags flags_;
    ReportOutput& output_;
    ReportJobScreen& screen_;
    std::unique_ptr<TestRecord> rec_;
    QImage logo_;
    ShotResults results_;
    GroupStats stats_;
    ShotPool pool_;
    ProtectedFiles keep_;
    OutputRules rules_;
    std::vector<std::string> written_;
    std::vector<std::string> withoutShots_;
    std::vector<NamedGroup> notFound_;
    std::vector<std::string> notPrinted_;
    std::vector<std::string> status_;
    bool firstReport_ = true;
    bool reportsStopped_ = false;
};

}  // namespace tnx
