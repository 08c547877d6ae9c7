// tarnx-cli report: the report of a stored group (standard or raw data) or the multi-report
// summary page of several groups, written as a PDF file with the same layouts the program prints,
// without a display.

#include <memory>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "cli/gui_application.h"
#include "compute/group_statistics.h"
#include "compute/shot_computation.h"
#include "compute/shot_pool.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/text_util.h"
#include "reports/output_name.h"
#include "reports/report_output.h"
#include "reports/standard_report.h"

namespace tnx::cli {
namespace {

// Two forms: one group with its own layout, or a summary of several NAME:GROUP picks, which takes
// no --raw.
constexpr const char* kUsage =
    "Usage: tarnx-cli report FILE NAME GROUP --pdf OUT [--raw] [--dispersion] [--title TEXT]\n"
    "                        [--paper letter|a4]\n"
    "       tarnx-cli report FILE --summary NAME:GROUP... --pdf OUT [--title TEXT] "
    "[--paper letter|a4]\n"
    "OUT is the PDF file, or a folder to write it into under the report's own name.\n";

// The record and shot results live on the heap through unique_ptr, while the statistics are held
// by value; LoadGroup fills all three.
struct LoadedGroup {
    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    std::unique_ptr<ShotResults> results = std::make_unique<ShotResults>();
    GroupStats stats;
};

// Reads and computes one group as a report job does; false with a message on `err`.
bool LoadGroup(FileSession& session, const std::string& path, const std::string& name, int group,
               int positionDecimals, LoadedGroup& g, std::ostream& err) {
    if (!ReadStoredGroup(session, "report", path, name, group, *g.rec, err)) return false;
    // Shots are computed before statistics, because ComputeGroupStatistics reads the results this
    // call fills.
    ComputeGroupShots(*g.rec, GroupSetup::For(*g.rec), *g.results, session.codes);
    ComputeGroupStatistics(*g.rec, *g.results, positionDecimals, g.stats);
    return true;
}

std::optional<int> GroupNumber(const std::string& text) {
    return ParseGroupNumber(text);
}

// Options are stripped from args first, then --summary and its picks, which leaves FILE alone
// (summary) or FILE NAME GROUP.
int Report(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    bool ok = true;
    const bool raw = hasFlag(args, "--raw");
    const bool dispersion = hasFlag(args, "--dispersion");  // the page of the figures
    const std::string pdf = takeOption(args, "--pdf", ok);
    bool titleOk = true, paperOk = true;
    // The presence of --title is checked before takeOption removes it, so a given title turns
    // report titles on whatever its text.
    const bool hasTitle = std::find(args.begin(), args.end(), "--title") != args.end();
    const std::string title = takeOption(args, "--title", titleOk);
    const std::string paperText = takeOption(args, "--paper", paperOk);
    std::vector<std::string> summary;
    const auto s = std::find(args.begin(), args.end(), "--summary");
    const bool isSummary = s != args.end();
    if (isSummary) {
        // Picks are the words after --summary up to the next word starting with "--". For example,
        // "f.tst --summary A:1 B:2" gives the picks {A:1, B:2} and leaves args as {f.tst}, since
        // --pdf was already taken.
        auto e = s + 1;
        while (e != args.end() && e->rfind("--", 0) != 0) summary.push_back(*e++);
        args.erase(s, e);
    }
    std::optional<PaperSize> paper = PaperFromText(paperText);
    // A --paper text that PaperFromText rejects is a usage error; when --paper is absent, the
    // paper comes from the settings below.
    if (!ok || !titleOk || !paperOk || pdf.empty() || (!paperText.empty() && !paper) ||
        args.size() != (isSummary ? 1u : 3u) || (isSummary && (summary.empty() || raw))) {
        err << kUsage;
        return 2;
    }
    const std::string& path = args[0];

    FileSession session(err);
    if (!IsTestFile(session, path, err)) return 1;

    // The program's settings, units and formats, as the report job reads them.
    const std::string folder = LocateProgramFolder();
    const char decimal = SystemSeparators().decimal;
    ProgramSettings settings;
    ParameterTable table;
    // The settings and units are read as the report job reads them; the table is then tied to the
    // units and to the system separators before any number is formatted.
    ReadSettingsOrDefaults(settings, table, folder, session.prompt, err);
    UnitSystem units;
    LoadUnits(units, settings.UseEnglishUnits, folder, session.prompt, decimal);
    table.setUnits(&units);
    table.setSeparators(SystemSeparators());
    if (dispersion) settings.DispersionReport = true;
    if (hasTitle) {
        settings.AllowReportTitle = true;
        settings.TitleReport = title;
    }
    // The Target parameter's decimal places set the precision of the positions in every group's
    // statistics and in the pooled statistics.
    const int positionDecimals = table.entry(Parameter::Target).DPFormat;
    if (!paper) paper = ReportPaper(settings.PaperSize);

    EnsureGuiApplication();
    QImage logo;
    // LoadReportLogo returns a message only on failure, and nothing is written when it does.
    if (auto message = LoadReportLogo(folder, settings.ColorPrint, logo)) {
        err << "tarnx-cli: " << CrLfToLf(*message) << "\n";
        return 1;
    }
    const ReportEnvironment env{settings, table, units, path, logo};
    // No report replaces the test file it reports, a record file or the settings; a folder means
    // "into this folder, under the report's own name", as the automatic reports are named.
    const ProtectedFiles keep = ProgramFiles(settings, folder, path);
    // Numbered naming with the protected list means an output name that would hit the test file, a
    // record file or the settings is not used as given.
    const OutputRules rules{NameRule::Numbered, &keep};
    // When OUT is an existing folder, the report's own name is joined to it; otherwise OUT is the
    // file path itself.
    const bool intoFolder = DirectoryExists(pdf);
    auto target = [&](const std::string& ownName) {
        return intoFolder ? IncludeTrailingSeparator(pdf) + ownName : pdf;
    };

    PdfResult result;
    if (!isSummary) {
        const auto group = GroupNumber(args[2]);
        if (!group) {
            err << "tarnx-cli report: the group must be a number of 0 or more, not '" << args[2]
                << "'\n";
            return 2;
        }
        LoadedGroup g;
        if (!LoadGroup(session, path, args[1], *group, positionDecimals, g, err)) return 1;
        // A group without shots stops here with exit code 1, before any PDF is opened.
        if (ShotsOf(*g.rec) == 0) {
            err << "tarnx-cli report: group " << *group << " of test '" << Trim(args[1])
                << "' has no shots; no report written\n";
            return 1;
        }
        const ReportGroup rg{*g.rec, *g.results, g.stats};
        // A raw report gets " Raw.pdf" after the group's name, so it does not take the standard
        // report's file name.
        const std::string file = target(GroupFileName(
            "", g.rec->TestName.str(), g.rec->GroupNo.get(), raw ? " Raw.pdf" : ".pdf"));
        result = WriteReportPdf(
            file, *paper, ReportDocumentTitle(g.rec->TestName.str(), g.rec->GroupNo),
            [&](ReportCanvas& c, const NewPage& np) {
                return raw ? DrawRawReport(c, env, *g.rec, np) : DrawStandardReport(c, env, rg, np);
            },
            rules);
    } else {
        auto pool = std::make_unique<ShotPool>();
        std::vector<std::string> lines;
        std::string lastTitle;
        // Picks are read in the order given; a malformed pick exits with 2 and an unreadable group
        // with 1, and in both cases nothing is written.
        for (const std::string& pick : summary) {
            const size_t colon = pick.rfind(':');
            const auto group =
                colon == std::string::npos ? std::nullopt : GroupNumber(pick.substr(colon + 1));
            if (!group) {
                err << "tarnx-cli report: '" << pick << "' is not NAME:GROUP\n";
                return 2;
            }
            LoadedGroup g;
            if (!LoadGroup(session, path, pick.substr(0, colon), *group, positionDecimals, g, err))
                return 1;
            AddGroupToPool(*g.rec, *g.results, true, *pool);
            // Each summary line is the test name, " |" and the group number, for example "Load A
            // |3".
            lines.push_back(g.rec->TestName.str() + " |" + std::to_string(g.rec->GroupNo));
            // The document title follows the last pick read, so after the loop it names the final
            // group.
            lastTitle = ReportDocumentTitle(g.rec->TestName.str(), g.rec->GroupNo);
        }
        GroupStats pooled;
        ComputePoolStatistics(*pool, positionDecimals, pooled);
        // The group count passed to the summary page is the number of picks, duplicates included.
        const SummaryInput in{pooled, *pool, lines, static_cast<int>(summary.size())};
        result = WriteReportPdf(
            target(kSummaryFileName), *paper, lastTitle,
            [&](ReportCanvas& c, const NewPage& next) { return DrawSummaryPage(c, env, in, next); },
            rules);
    }
    // A failure without an error text is still reported, as "no report written".
    if (!result.written) {
        err << "tarnx-cli: " << CrLfToLf(result.error.empty() ? "no report written" : result.error)
            << "\n";
        return 1;
    }
    // The actual path is printed because numbered naming or folder output can make it differ from
    // OUT.
    out << result.path.string() << " (" << result.pages << (result.pages == 1 ? " page" : " pages")
        << ")\n";
    return 0;
}

const CommandRegistration registration{{
    "report",
    "report FILE NAME GROUP --pdf OUT [--raw] [--title TEXT] [--paper letter|a4] [--dispersion]; "
    "report FILE --summary NAME:GROUP... --pdf OUT",
    "Write the report of a stored group, or the summary page of several, as a PDF file",
    Report,
}};

}  // namespace
}  // namespace tnx::cli
