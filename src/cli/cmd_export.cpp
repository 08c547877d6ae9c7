// tarnx-cli export FILE NAME GROUP (--xls OUT | --xlsx OUT | --csv OUT) [--raw] [--no-raw-sheet]
// [--metric]: writes the workbook (or the CSV files) of a stored group exactly as the automatic
// export does. OUT is the file's name, or a folder to write it into under the name the export
// gives it.

#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "compute/group_statistics.h"
#include "compute/shot_computation.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/parameter_table.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/text_util.h"
#include "core/unit_system.h"
#include "reports/export_formats.h"
#include "reports/output_name.h"
#include "xls/xls_error.h"

namespace tnx::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tarnx-cli export FILE NAME GROUP (--xls OUT | --xlsx OUT | --csv OUT) [--raw]\n"
    "                        [--no-raw-sheet] [--dispersion] [--metric]\n";

int Export(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool raw = hasFlag(args, "--raw");
    const bool noRawSheet = hasFlag(args, "--no-raw-sheet");
    const bool dispersion = hasFlag(args, "--dispersion");
    const bool metric = hasFlag(args, "--metric");
    bool ok = true;
    // One format a run: the option names it.
    std::string target;
    ExportFormat format = ExportFormat::Xls;
    int given = 0;
    for (ExportFormat f : kExportFormats) {
        const std::string value = takeOption(args, std::string("--") + ExportFormatName(f), ok);
        if (value.empty()) continue;
        target = value;
        format = f;
        ++given;
    }
    if (!ok || given != 1 || args.size() != 3) {
        err << kUsage;
        return 2;
    }
    const std::string& path = args[0];
    const std::string& name = args[1];
    const auto group = ParseGroupNumber(args[2]);
    if (!group || *group < 0) {
        err << "tarnx-cli export: the group must be a number of 0 or more, not '" << args[2]
            << "'\n";
        return 2;
    }

    FileSession session(err);
    StatusCodes& codes = session.codes;
    if (!IsTestFile(session, path, err)) return 1;
    auto rec = std::make_unique<TestRecord>();
    if (!ReadStoredGroup(session, "export", path, name, *group, *rec, err)) return 1;

    ProgramSettings settings;
    ParameterTable table;
    UnitSystem units;
    ReadProgramSettings(session, metric, settings, table, units);
    if (noRawSheet) settings.AddRawToStdExcel = false;
    if (dispersion) settings.DispersionSheet = true;

    if (ShotsOf(*rec) == 0) {
        err << "tarnx-cli export: group " << *group << " of test '" << Trim(name)
            << "' has no shots; no workbook written\n";
        return 1;
    }
    const GroupSetup setup = GroupSetup::For(*rec);
    ShotResults results;
    GroupStats stats;
    ComputeGroupShots(*rec, setup, results, codes);
    ComputeGroupStatistics(*rec, results, table.entry(Parameter::Target).DPFormat, stats);

    const ExportKind exportKind = raw ? ExportKind::RawData : ExportKind::Standard;
    const std::string file = DirectoryExists(target)
                                 ? GroupExportName(IncludeTrailingSeparator(target),
                                                   rec->TestName.str(), *group, exportKind, format)
                                 : target;
    // A folder that is not there is named as such, whether OUT is the folder or a file in it.
    const std::filesystem::path wanted(file);
    const std::filesystem::path folder = wanted.has_filename() ? wanted.parent_path() : wanted;
    if (!folder.empty() && !DirectoryExists(folder.string())) {
        err << "tarnx-cli export: no such folder: " << folder.string() << "\n";
        return 1;
    }
    // No workbook replaces the test file it comes from, a record file or the settings.
    const ProtectedFiles keep = ProgramFiles(settings, LocateProgramFolder(), path);
    try {
        out << WriteGroupExport({*rec, results, stats, table, units, settings, path, exportKind},
                                file, format, {NameRule::Numbered, &keep})
            << "\n";
    } catch (const xls::XlsError& e) {
        err << "tarnx-cli export: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration{{
    "export",
    "export FILE NAME GROUP (--xls OUT | --xlsx OUT | --csv OUT) [--raw] [--no-raw-sheet] "
    "[--dispersion] [--metric]",
    "Write the workbook or CSV files of a stored group (OUT: the file or a folder for it)",
    Export,
}};

}  // namespace
}  // namespace tnx::cli
