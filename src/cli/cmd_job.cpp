// tarnx-cli job FILE NAME:GROUP... --pdf-dir DIR --xls-dir DIR [--raw|--summary]: runs a whole
// report job as the program's automatic options do, without a display: a PDF report into the
// PDF folder and a workbook into the workbook folder for every group, in the order given. Either
// folder may be left out. --summary adds the multi-report summary page (written as
// "Multi-report Summary.pdf" in the PDF folder). A group is looked up when the job comes to it; one
// the file does not hold then is named on stderr, the others still go out, and the exit code is 1.

#include <optional>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "cli/gui_application.h"
#include "core/cp1252.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/text_util.h"
#include "core/unit_system.h"
#include "reports/export_formats.h"
#include "reports/output_name.h"
#include "reports/report_input.h"
#include "reports/report_job.h"
#include "reports/report_output.h"

namespace tnx::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tarnx-cli job FILE NAME:GROUP... [--pdf-dir DIR] [--xls-dir DIR] "
    "[--formats xls,xlsx,csv] [--raw|--summary] [--metric]\n";

// Every run goes to a PDF file: the groups' under their names, the summary page under its own.
class PdfOutput : public ReportOutput {
  public:
    PdfOutput(const ProgramSettings& s, const ParameterTable& t, const UnitSystem& u,
              const std::string& testFile)
        : s_(s), t_(t), u_(u), testFile_(testFile) {}

    ReportOutcome runReport(const ReportRun& run) override {
        const ReportEnvironment env{s_, t_, u_, testFile_, run.logo};
        // The summary page has no group of its own; it goes under its own name.
        const std::string file =
            run.summaryPage ? s_.AutoReportFolder + kSummaryFileName : run.file;
        return WriteRunPdf(run, env, file, ReportPaper(s_.PaperSize));
    }

  private:
    const ProgramSettings& s_;
    const ParameterTable& t_;
    const UnitSystem& u_;
    std::string testFile_;
};

// The status of a job is its list of files; a script needs no window.
struct NoScreen : ReportJobScreen {
    void report(int64_t, int64_t, const std::string&) override {}
    void addStatus(const std::string&) override {}
    void showRecord(const TestRecord&) override {}
};

int Job(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool raw = hasFlag(args, "--raw");
    const bool summary = hasFlag(args, "--summary");
    const bool metric = hasFlag(args, "--metric");
    bool okPdf = true, okXls = true, okFormats = true;
    const std::string pdfDir = takeOption(args, "--pdf-dir", okPdf);
    const std::string xlsDir = takeOption(args, "--xls-dir", okXls);
    const std::string formatsText = takeOption(args, "--formats", okFormats);
    std::optional<ExportFormatSet> formats;
    if (okFormats && !formatsText.empty()) {
        std::string bad;
        formats = ParseExportFormatsStrict(formatsText, bad);
        if (!formats) {
            err << "tarnx-cli job: --formats takes xls, xlsx and csv separated by commas, not '"
                << bad << "'\n";
            return 2;
        }
    }
    if (!okPdf || !okXls || !okFormats || args.size() < 2 || (raw && summary) ||
        (pdfDir.empty() && xlsDir.empty())) {
        err << kUsage;
        return 2;
    }
    for (const std::string& dir : {pdfDir, xlsDir})
        if (!dir.empty() && !DirectoryExists(dir)) {
            err << "tarnx-cli job: no such folder: " << dir << "\n";
            return 1;
        }
    const std::string& path = args[0];

    std::vector<NamedGroup> groups;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const size_t colon = a.rfind(':');
        const auto group =
            colon == std::string::npos ? std::nullopt : ParseGroupNumber(a.substr(colon + 1));
        if (!group || *group < 0) {
            err << "tarnx-cli job: not NAME:GROUP: '" << a << "'\n";
            return 2;
        }
        const std::string name = a.substr(0, colon);
        if (std::string bad = UnstorableCharText(name, "a test name"); !bad.empty()) {
            err << "tarnx-cli job: " << CrLfToLf(bad) << "\n";
            return 2;
        }
        groups.push_back({name, *group});
    }

    FileSession session(err);
    if (!IsTestFile(session, path, err)) return 1;
    ProgramSettings s;
    ParameterTable table;
    UnitSystem units;
    ReadProgramSettings(session, metric, s, table, units);
    s.AutoGenerateReport = !pdfDir.empty();
    s.AutoReportFolder = IncludeTrailingSeparator(pdfDir);
    s.AutoExportTest = !xlsDir.empty();
    s.AutoExportFolder = IncludeTrailingSeparator(xlsDir);
    if (formats) s.ExportFormats = ExportFormatsText(*formats);
    s.StandardReport = !raw && !summary;
    s.RawDataReport = raw;
    s.LargeSampleReport = summary;

    EnsureGuiApplication();
    ReportJobFlags flags;
    flags.SaveReports = s.AutoGenerateReport;
    flags.ExportData = s.AutoExportTest;
    flags.PrintRequested = summary && s.AutoGenerateReport;  // the summary page is a printout's
    PdfOutput output(s, table, units, path);
    NoScreen screen;
    ReportJob job({session.files, session.codes, session.prompt, s, table, units,
                   LocateProgramFolder(), path},
                  flags, output, screen);
    // Each group is looked up when the job reads it: another station may delete or compact the
    // file while the job runs, and a record number taken before would then name another group.
    const bool started = job.RunNamed(groups);
    for (const std::string& f : job.written()) out << f << "\n";
    for (const NamedGroup& g : job.notFound())
        err << "tarnx-cli job: no group " << g.GroupNo << " of test '" << Trim(g.TestName)
            << "' in " << path
            << " (never there, or deleted or renamed by another program); nothing written for it\n";
    // A group without shots gives no file; a script must not take the job for complete.
    for (const std::string& g : job.withoutShots())
        err << "tarnx-cli job: " << g << " has no shots; nothing written for it\n";
    return started && session.prompt.messages() == 0 && job.withoutShots().empty() &&
                   job.notFound().empty()
               ? 0
               : 1;
}

const CommandRegistration registration{{
    "job",
    "job FILE NAME:GROUP... [--pdf-dir DIR] [--xls-dir DIR] [--formats xls,xlsx,csv] "
    "[--raw|--summary] [--metric]",
    "Run a report job: a PDF report and/or an export (the settings' ExportFormats, or --formats; "
    "into the --xls-dir folder) for every group given",
    Job,
}};

}  // namespace
}  // namespace tnx::cli
