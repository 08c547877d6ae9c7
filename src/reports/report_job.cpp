/*
 * Runs a report job over a list of groups. Each of the three public entry points supplies only a
 * loader that reads group i into rec_, and the shared run loop does the rest. For each loaded
 * group that has shots, the loop computes results and statistics (except for the raw data kind)
 * and hands a ReportRun to the ReportOutput. It then writes each chosen export format, and the
 * screen receives progress and status lines. Every failure becomes a Yes/No question through
 * askContinue, and the answer decides whether the loop breaks. written_ and status_ are never
 * cleared by run, so they accumulate over every run of one ReportJob.
 */
#include "reports/report_job.h"

#include <exception>

#include "compute/shot_computation.h"
#include "core/cp1252.h"
#include "core/parameter_table.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/text_util.h"
#include "library/record_files.h"
#include "library/record_gate.h"
#include "reports/export_formats.h"
#include "reports/output_name.h"
#include "reports/report_input.h"
#include "reports/standard_report.h"
#include "reports/workbook_export.h"

namespace tnx {

// Export alone gives "Export Status", and export together with print or save gives the combined
// caption; with no export, even with no flag set at all, the caption is "Printout Status".
std::string ReportJobCaption(const ReportJobFlags& f) {
    if (f.ExportData)
        return f.PrintRequested || f.SaveReports ? "Printout and Export Status" : "Export Status";
    return "Printout Status";
}

namespace {
// A group as the listing showed it, as the status list names groups.
std::string listedName(const PickedRecord& p) {
    // The stored name is converted from CP1252 to UTF-8 before " |" and the group number are
    // appended, e.g. name "A" and group 3 give "A |3".
    return cp1252ToUtf8(p.StoredName) + " |" + std::to_string(p.GroupNo);
}
}  // namespace

// summaryPage is tested before rawData, so a run with both set draws the summary page. Every
// lambda captures run and env by reference, not by copy.
DrawReport LayoutDrawing(const ReportRun& run, const ReportEnvironment& env) {
    if (run.summaryPage)
        return [&run, &env](ReportCanvas& canvas, const NewPage& next) {
            return DrawSummaryPage(
                canvas, env, SummaryInput{run.stats, run.pool, run.statusLines, run.selectedCount},
                next);
        };
    if (run.rawData)
        return [&run, &env](ReportCanvas& canvas, const NewPage& next) {
            return DrawRawReport(canvas, env, run.rec, next);
        };
    return [&run, &env](ReportCanvas& canvas, const NewPage& next) {
        return DrawStandardReport(canvas, env, ReportGroup{run.rec, run.results, run.stats}, next);
    };
}

ReportOutcome WriteRunPdf(const ReportRun& run, const ReportEnvironment& env,
                          const std::string& file, PaperSize paper) {
    // A run without rules is written under default OutputRules{}, so nothing is protected from
    // replacement.
    const PdfResult pdf = WriteReportPdf(
        file, paper, ReportDocumentTitle(run.rec.TestName.str(), run.rec.GroupNo.get()),
        LayoutDrawing(run, env), run.rules ? *run.rules : OutputRules{});
    // On success the error stays empty and the path is the one actually written, which can differ
    // from file once the rules make the name unique.
    if (pdf.written) return {{}, pdf.path.string()};
    return {pdf.error, {}};
}

// rec_ is allocated once here and reused as the load buffer for every group of every run.
ReportJob::ReportJob(const ReportJobContext& ctx, const ReportJobFlags& flags, ReportOutput& output,
                     ReportJobScreen& screen)
    : ctx_(ctx),
      flags_(flags),
      output_(output),
      screen_(screen),
      rec_(std::make_unique<TestRecord>()) {}

bool ReportJob::askContinue(const std::string& what) {
    // The question asks whether to cancel, so every answer but Yes returns true and the job goes
    // on.
    return ctx_.prompt.message(MessageKind::Error, what + "\r\n\r\nCancel any remaining printouts?",
                               Buttons::YesNo) != Answer::Yes;
}

bool ReportJob::report(const ReportRun& run) {
    ReportOutcome outcome;
    // An exception from the output becomes an ordinary error string, so it takes the same
    // ask-to-continue path as a reported error.
    try {
        outcome = output_.runReport(run);
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    // Cancelling the output options returns false, so run breaks out of its loop: no later group
    // is reported or exported, and the summary page is skipped.
    if (outcome.stopReports) {
        reportsStopped_ = true;
        return false;
    }
    // A report the printer failed is only noted by title for the warning at the end of run; the
    // job continues without asking.
    if (outcome.notPrinted) {
        notPrinted_.push_back(
            run.summaryPage ? std::string("Multi-report summary")
                            : ReportDocumentTitle(run.rec.TestName.str(), run.rec.GroupNo.get()));
        return true;
    }
    if (outcome.error.empty()) {
        // An empty file means the report went to a preview or printer, so nothing is added to
        // written_.
        if (!outcome.file.empty()) written_.push_back(outcome.file);
        return true;
    }
    // The wanted file name is included only when the run had one, i.e. for File routes.
    return askContinue("Could not produce the report\r\n" +
                       (run.file.empty() ? std::string() : run.file + "\r\n") + outcome.error);
}

// Formats are visited in kExportFormats order, skipping those the settings do not list, and each
// is written independently of the others.
bool ReportJob::exportGroup(bool rawData) {
    const ExportKind kind = rawData ? ExportKind::RawData : ExportKind::Standard;
    const ExportFormatSet formats = ParseExportFormats(ctx_.settings.ExportFormats);
    for (ExportFormat format : kExportFormats) {
        if (!formats.has(format)) continue;
        const std::string wanted =
            GroupExportName(ctx_.settings.AutoExportFolder, rec_->TestName.str(),
                            rec_->GroupNo.get(), kind, format);
        try {
            written_.push_back(WriteGroupExport({*rec_, results_, stats_, ctx_.table, ctx_.units,
                                                 ctx_.settings, ctx_.testFile, kind},
                                                wanted, format, rules_));
        } catch (const std::exception& e) {
            // Any format other than CSV is reported as a workbook.
            const char* what = format == ExportFormat::Csv ? "Could not write the CSV file"
                                                           : "Could not write the workbook";
            // Answering Yes returns false at once, so the remaining formats of this group are not
            // written and run stops the job.
            if (!askContinue(std::string(what) + "\r\n" + wanted + "\r\n" + e.what())) return false;
        }
    }
    return true;
}

bool ReportJob::Run(const std::vector<int>& records) {
    // The loader is called with i from 1 to n, hence records[i - 1].
    return run(int(records.size()), [&](int i, bool& goOn) {
        const int recordNo = records[i - 1];
        // Any read failure here is treated as an error and asks the operator.
        if (ctx_.files.ReadTestRecord(ctx_.testFile, recordNo, *rec_)) return true;
        goOn = askContinue("Could not load record " + std::to_string(recordNo) +
                           "\r\nof test file " + ctx_.testFile);
        return false;
    });
}

bool ReportJob::RunNamed(const std::vector<NamedGroup>& groups) {
    // notFound_ is cleared only here, so it reflects the latest RunNamed call alone.
    notFound_.clear();
    return run(int(groups.size()), [&](int i, bool& goOn) {
        const NamedGroup& g = groups[i - 1];
        if (ctx_.files.ReadTestGroup(ctx_.testFile, g.TestName, g.GroupNo, *rec_)) return true;
        // run resets FileErrorState before each load, so a failed read with a file error set is a
        // real error, while one without means the group is simply absent.
        if (ctx_.codes.FileErrorState != FileError::None) {
            goOn = askContinue("Could not load group " + std::to_string(g.GroupNo) + " of test " +
                               Trim(g.TestName) + "\r\nof test file " + ctx_.testFile);
            return false;
        }
        // Not there (any more): nothing to write for it, and the rest of the job goes on.
        notFound_.push_back(g);
        screen_.addStatus(Trim(g.TestName) + " |" + std::to_string(g.GroupNo));
        screen_.addStatus("   not in the test file: nothing written");
        goOn = true;
        return false;
    });
}

bool ReportJob::RunListed(const std::vector<PickedRecord>& picks) {
    return run(int(picks.size()), [&](int i, bool& goOn) {
        const PickedRecord& pick = picks[i - 1];
        // A fresh RecordGate is built for each pick over the same record files.
        const GateOutcome o = RecordGate(ctx_.files).ReadTest(ctx_.testFile, pick, *rec_);
        if (o.result == GateResult::Done) return true;
        // A group changed since listing gets its own message naming it as it was listed; every
        // other failure is reported by record number.
        if (o.result == GateResult::FileChanged)
            goOn = askContinue(listedName(pick) +
                               " was changed by another program since it was listed.\r\nIt was "
                               "not loaded.");
        else
            goOn = askContinue("Could not load record " + std::to_string(pick.RecordNo) +
                               "\r\nof test file " + ctx_.testFile);
        return false;
    });
}

bool ReportJob::run(const int n, const LoadGroup& load) {
    const ProgramSettings& s = ctx_.settings;
    // Cleared before the logo check so an aborted job leaves no statistics from an earlier run.
    stats_ = GroupStats{};

    // A missing or unreadable logo aborts before any group is loaded; this is the only path that
    // returns false.
    if (auto message = LoadReportLogo(ctx_.programFolder, s.ColorPrint, logo_)) {
        ctx_.prompt.error(*message);
        return false;
    }
    // The pool is reset only when the large-sample report is on, which is also the only case where
    // its summary page is drawn.
    if (s.LargeSampleReport) pool_.Reset();
    firstReport_ = true;
    reportsStopped_ = false;
    withoutShots_.clear();
    notPrinted_.clear();
    // No output of the job replaces the files it works from.
    keep_ = ProgramFiles(s, ctx_.programFolder, ctx_.testFile);
    // rules_ stores the address of keep_, which is why keep_ is a member living as long as the
    // job.
    rules_ = {NameRule::Numbered, &keep_};
    const bool drawReports = flags_.PrintRequested || flags_.SaveReports;
    // Reports go to files only when saving is requested and auto-generation is on; otherwise they
    // go to a dialog or printer.
    const bool toFile = flags_.SaveReports && s.AutoGenerateReport;
    // Evaluated at each report, so it sees firstReport_ as it is then: without PreviewAll the
    // first report opens the dialog and later ones go straight to the printer.
    auto route = [&] {
        if (toFile) return ReportRoute::File;
        if (firstReport_ || s.PreviewAll) return ReportRoute::Dialog;
        return ReportRoute::Printer;
    };
    // The Target entry's DPFormat sets the decimals for both group and pool statistics.
    const int decimals = ctx_.table.entry(Parameter::Target).DPFormat;
    // The Options menu keeps one report kind; should the file name more, the standard kinds win.
    const bool rawKind = s.RawDataReport && !s.StandardReport && !s.LargeSampleReport;

    for (int i = 1; i <= n; ++i) {
        // Cancel is looked at before each load, so a group already started is finished first.
        if (screen_.cancelled()) break;
        ctx_.codes.FileErrorState = FileError::None;
        bool goOn = true;
        // A load that fails either ends the job or skips the group, as the loader's goOn says.
        if (!load(i, goOn)) {
            if (!goOn) break;
            continue;
        }
        screen_.showRecord(*rec_);
        // Progress counts groups already done, e.g. group 1 of 4 shows 0 of 4 done.
        screen_.report(i - 1, n,
                       "Printing report " + std::to_string(i) + " of " + std::to_string(n));
        // Built from the stored test name untrimmed, unlike the not-found lines in RunNamed.
        const std::string line = rec_->TestName.str() + " |" + std::to_string(rec_->GroupNo.get());
        // status_ gets the line before the shots check, so groups without shots still appear on
        // the summary page.
        status_.push_back(line);
        screen_.addStatus(line);

        // Both are reset per group so a skipped or raw group never carries the previous group's
        // numbers.
        results_ = ShotResults{};
        stats_ = GroupStats{};
        // A group without shots has nothing to report or export in any kind; it is looked at
        // before any file is touched, and the status list says why nothing came of it.
        if (ShotsOf(*rec_) == 0) {
            withoutShots_.push_back(line);
            screen_.addStatus("   no shots: nothing written");
            continue;
        }
        // The raw data report shows the stored times only; the others need the computed group.
        if (!rawKind) {
            // Shots must be computed before statistics, and both before the group joins the pool.
            ComputeGroupShots(*rec_, GroupSetup::For(*rec_), results_, ctx_.codes);
            ComputeGroupStatistics(*rec_, results_, decimals, stats_);
            AddGroupToPool(*rec_, results_, s.LargeSampleReport, pool_);
        }
        if (drawReports) {
            // A raw data report gets the " Raw.pdf" suffix so it does not take the standard
            // report's name.
            const std::string file =
                toFile ? GroupFileName(s.AutoReportFolder, rec_->TestName.str(),
                                       rec_->GroupNo.get(), rawKind ? " Raw.pdf" : ".pdf")
                       : std::string();
            goOn = report({*rec_, results_, stats_, pool_, rawKind, false, firstReport_, route(),
                           file, logo_, status_, n, &rules_});
            // Cleared after the first report is attempted, whatever its outcome.
            firstReport_ = false;
        }
        // Export runs only when the report did not ask to stop; a group is still exported when no
        // report is drawn.
        if (goOn && flags_.ExportData) goOn = exportGroup(rawKind);
        if (!goOn) break;
    }

    // The summary page needs the large-sample setting, a printout request (saving alone does not
    // draw it), at least one status line, and no stop from the output options.
    if (s.LargeSampleReport && flags_.PrintRequested && !status_.empty() && !reportsStopped_) {
        // The pooled statistics overwrite stats_, which the summary run reads.
        ComputePoolStatistics(pool_, decimals, stats_);
        report({*rec_,
                results_,
                stats_,
                pool_,
                false,
                true,
                false,
                route(),
                {},
                logo_,
                status_,
                n,
                &rules_});
    }
    // Every report the printer failed is named in one warning, one title per line.
    if (!notPrinted_.empty()) {
        std::string list;
        for (const std::string& title : notPrinted_) list += "\r\n" + title;
        ctx_.prompt.warning("These reports were not printed:" + list);
    }
    // Returns true even when the operator cancelled or stopped part way.
    return true;
}

}  // namespace tnx
