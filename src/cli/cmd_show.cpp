// tarnx-cli show FILE NAME GROUP: loads a stored group, computes it as the program does when it
// replays a group, and prints the shot table and the group statistics as the testing page and
// the summary window show them; --json gives every value unrounded in English units. The
// dispersion figures are always in the JSON; the text shows them with --dispersion or when the
// summary window shows them (ShowDispersion).

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>

#include "cli/command.h"
#include "cli/file_session.h"
#include "compute/dispersion.h"
#include "compute/dispersion_texts.h"
#include "compute/group_statistics.h"
#include "compute/shot_computation.h"
#include "compute/shot_texts.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/parameter_table.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/text_util.h"
#include "core/unit_system.h"

namespace tnx::cli {
namespace {

// A number for JSON: every digit kept; null where the program has no value.
std::string JsonNumber(double v) {
    // JsonNumber turns NaN, infinities and any value IsPresent rejects into JSON null, since JSON
    // has no literal for them. "%.17g" keeps enough significant digits that reading the text back
    // gives the same double; for example 0.1 prints as 0.10000000000000001.
    if (!std::isfinite(v) || !IsPresent(v)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Gives the five figures of one measured quantity as a single-line object. Each goes through
// JsonNumber, so an absent figure shows as null and not as a number.
std::string JsonBlock(const StatBlock& b) {
    return "{\"Avg\": " + JsonNumber(b.Avg) + ", \"SD\": " + JsonNumber(b.SD) +
           ", \"High\": " + JsonNumber(b.High) + ", \"Low\": " + JsonNumber(b.Low) +
           ", \"ES\": " + JsonNumber(b.ES) + "}";
}

// The interval is null as a whole when either end is absent, so a reader never gets an interval
// with only one end.
std::string JsonInterval(const Interval& i) {
    if (!IsPresent(i.Low) || !IsPresent(i.High)) return "null";
    return "[" + JsonNumber(i.Low) + ", " + JsonNumber(i.High) + "]";
}

// The same four size figures as an object; PrintJson's dispersion uses it once for MOA and once
// for mrad.
std::string JsonAngles(const AngularSizes& a) {
    return "{\"GroupSize\": " + JsonNumber(a.GroupSize) +
           ", \"MeanRadius\": " + JsonNumber(a.MeanRadius) + ", \"Cep50\": " + JsonNumber(a.Cep50) +
           ", \"FigureOfMerit\": " + JsonNumber(a.FigureOfMerit) + "}";
}

// One member a line, in the order the figures are defined.
std::string JsonDispersion(const DispersionStats& d) {
    // The center is an object only when both coordinates are present. One missing coordinate makes
    // the whole member null.
    const std::string center =
        IsPresent(d.CenterX) && IsPresent(d.CenterY)
            ? "{\"Horz\": " + JsonNumber(d.CenterX) + ", \"Vert\": " + JsonNumber(d.CenterY) + "}"
            : "null";
    // Kept as name/value pairs so the output follows this order. Shots and Velocities are counts
    // printed with to_string, so they are never null.
    const std::pair<const char*, std::string> members[] = {
        {"Shots", std::to_string(d.Shots)},
        {"Velocities", std::to_string(d.Velocities)},
        {"Center", center},
        {"CenterOffset", JsonNumber(d.CenterOffset)},
        {"Cep50", JsonNumber(d.Cep50)},
        {"Cep90", JsonNumber(d.Cep90)},
        {"RayleighSigma", JsonNumber(d.RayleighSigma)},
        {"RayleighSigmaCi90", JsonInterval(d.RayleighSigmaCi90)},
        {"RayleighCep50", JsonNumber(d.RayleighCep50)},
        {"RayleighCep90", JsonNumber(d.RayleighCep90)},
        {"FigureOfMerit", JsonNumber(d.FigureOfMerit)},
        {"BoundingBoxDiagonal", JsonNumber(d.BoundingBoxDiagonal)},
        {"Moa", JsonAngles(d.Moa)},
        {"Mrad", JsonAngles(d.Mrad)},
        {"VelocitySdCi90", JsonInterval(d.VelocitySdCi90)},
    };
    // The separator depends on the string so far: while json is only "{", the first member gets
    // just a line break, and each later one gets a comma first. The six-space indent and the
    // closing "    }" fit this object's place inside GroupStats in PrintJson.
    std::string json = "{";
    for (const auto& [name, value] : members)
        json +=
            (json.size() > 1 ? ",\n      \"" : "\n      \"") + std::string(name) + "\": " + value;
    return json + "\n    }";
}

// One group's computation kept together. The record is filled by ReadStoredGroup and then read by
// every compute and print step. positionDecimals starts at 2, and Show replaces it with the Target
// entry's DPFormat before computing anything.
struct Group {
    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    GroupSetup setup;
    ShotResults results;
    GroupStats stats;
    DispersionStats dispersion;
    int positionDecimals = 2;
};

// The figures below the summary, in the units of the run.
void PrintDispersion(const Group& g, const UnitSystem& units, const ParameterTable& table,
                     std::ostream& out) {
    // DispersionValueTexts gets the record's muzzle-to-target distance along with the units and
    // table, and returns the lines already formatted; this function only lays them out in columns.
    const DispersionTexts t = DispersionValueTexts(g.dispersion, g.rec->MuzlToTrgt, units, table);
    out << "\nDispersion\n";
    for (const auto& line : t.lines) {
        out << PadRight(line.label, 22) << line.value;
        // A unit follows only a real value; a line whose value is "----" is printed without one.
        if (!line.unit.empty() && line.value != "----") out << " " << line.unit;
        out << "\n";
    }
    // The heading row is the angles heading (34 wide), then the length unit, then kAngleColumns
    // from index 1 on (8 wide each); index 0 of kAngleColumns is not printed.
    out << "\n" << PadRight(t.anglesHeading, 34) << PadLeft(t.lengthUnit, 8);
    for (size_t c = 1; c < t.kAngleColumns.size(); ++c) out << PadLeft(t.kAngleColumns[c], 8);
    out << "\n";
    // Each angle row is the label, then the size, the MOA and the mrad value, in the same widths
    // as the heading row above.
    for (const auto& a : t.angles)
        out << PadRight(a.label, 34) << PadLeft(a.size, 8) << PadLeft(a.moa, 8)
            << PadLeft(a.mrad, 8) << "\n";
}

// Writes the record's name, group, shot count and speed of sound, then one object per shot, then
// the group statistics with the dispersion nested inside. Values are written as computed, with no
// UnitSystem conversion and no rounding, unlike PrintTable.
void PrintJson(const Group& g, std::ostream& out) {
    const TestRecord& rec = *g.rec;
    out << "{\n  \"Test\": " << jsonString(Trim(rec.TestName.str())) << ",\n";
    out << "  \"Group\": " << rec.GroupNo << ",\n";
    out << "  \"ShotCount\": " << ShotsOf(rec) << ",\n";
    out << "  \"SpeedOfSound\": " << JsonNumber(g.setup.SpeedOfSound) << ",\n";
    out << "  \"Shots\": [";
    // Shots are numbered from 1 to ShotsOf(rec), and results are indexed by that number. Every
    // shot is listed; one that was not computed has "Computed": false, and its values still go
    // through JsonNumber.
    for (int n = 1; n <= ShotsOf(rec); ++n) {
        const ShotResult& r = g.results[n];
        out << (n == 1 ? "\n" : ",\n") << "    {\"Shot\": " << n
            << ", \"Computed\": " << (g.results.computed(n) ? "true" : "false")
            << ", \"MuzzleTime\": " << JsonNumber(r.MuzzleTime)
            << ", \"MuzzleROF\": " << JsonNumber(r.MuzzleROF)
            << ", \"Velocity\": " << JsonNumber(r.Velocity)
            << ", \"TargetTime\": " << JsonNumber(r.TargetTime)
            << ", \"TargetROF\": " << JsonNumber(r.TargetROF)
            << ", \"Horz\": " << JsonNumber(r.Horz) << ", \"Vert\": " << JsonNumber(r.Vert)
            << ", \"Omit\": " << (rec.omitted(n) ? "true" : "false") << ", \"Errors\": [";
        // Errors lists the indices j of the error kinds set for this shot; for example it is [0,
        // 3] when rec.error(0, n) and rec.error(3, n) are true, and [] when none are.
        bool first = true;
        for (int j = 0; j < kErrorKinds; ++j) {
            if (!rec.error(j, n)) continue;
            out << (first ? "" : ", ") << j;
            first = false;
        }
        out << "]}";
    }
    // With no shots the array closes right after its bracket ("Shots": [],); otherwise it closes
    // on its own line after the last shot.
    out << (ShotsOf(rec) ? "\n  ],\n" : "],\n");
    const GroupStats& s = g.stats;
    out << "  \"GroupStats\": {\n"
        << "    \"Velocity\": " << JsonBlock(s.Velocity) << ",\n"
        << "    \"MuzzleROF\": " << JsonBlock(s.MuzzleROF) << ",\n"
        << "    \"TargetROF\": " << JsonBlock(s.TargetROF) << ",\n"
        << "    \"Horz\": " << JsonBlock(s.Horz) << ",\n"
        << "    \"Vert\": " << JsonBlock(s.Vert) << ",\n"
        << "    \"RadialSD\": " << JsonNumber(s.RadialSD) << ",\n"
        << "    \"GroupSize\": " << JsonNumber(s.GroupSize) << ",\n"
        << "    \"MeanRadius\": " << JsonNumber(s.MeanRadius) << ",\n"
        << "    \"Dispersion\": " << JsonDispersion(g.dispersion) << "\n  }\n}\n";
}

// The text form: a header with the test, group, shot count and speed of sound, one row per shot,
// then the summary grid, group size and radial SD. Values are converted to the display units and
// formatted with the system's number separators.
void PrintTable(const Group& g, const UnitSystem& units, std::ostream& out) {
    const TestRecord& rec = *g.rec;
    const NumberSeparators sep = SystemSeparators();
    const int shots = ShotsOf(rec);
    out << "Test: " << Trim(rec.TestName.str()) << "    Group: " << rec.GroupNo
        << "    Shots: " << shots << "    Speed of sound: "
        << FormatFixed(units.toDisplay(UnitKind::Velocity, g.setup.SpeedOfSound), 15, 2, sep) << " "
        << units.label(UnitKind::Velocity) << "\n";
    out << "Velocities in " << units.label(UnitKind::Velocity) << ", positions in "
        << units.label(UnitKind::SmallLength) << ", rates of fire in rounds per minute\n\n";
    if (shots == 0) {
        out << "This test doesn't contain any shot data.\n";
        return;
    }

    // Widths of the shot columns; the heading row and every shot row use them. The banner below
    // spans widths 1 to 3 (12 + 7 + 7 = 26), so changing one of these widths shifts the table
    // against its banner.
    static constexpr int kWidths[kShotColumns] = {5, 12, 7, 7, 12, 7, 9, 9};
    out << std::string(kWidths[0], ' ') << PadRight("  ------- Muzzle -------", 26)
        << "  ------------ Target ------------\n";
    const auto& headings = ShotColumnHeadings();
    for (int c = 0; c < kShotColumns; ++c) out << PadLeft(headings[c], kWidths[c]);
    out << "\n";
    bool anyOmitted = false;
    for (int n = 1; n <= shots; ++n) {
        // A shot that could not be computed gets a note instead of cells. `continue` also skips
        // the omitted mark, so such a row never sets anyOmitted.
        if (!g.results.computed(n)) {
            out << PadLeft(" " + std::to_string(n), kWidths[0]) << "  (could not be computed)\n";
            continue;
        }
        // ShotRowTexts formats the cells of shot n; g.positionDecimals sets the decimals of the
        // impact positions.
        const auto cells = ShotRowTexts(g.results[n], n, units, g.positionDecimals, sep);
        for (int c = 0; c < kShotColumns; ++c) out << PadLeft(cells[c], kWidths[c]);
        // An omitted shot still shows its values; only the mark here and the note after the table
        // say it is kept out of the statistics.
        if (rec.omitted(n)) {
            out << "  omitted";
            anyOmitted = true;
        }
        out << "\n";
    }
    if (anyOmitted) out << "Omitted shots are left out of the statistics.\n";

    // SummaryValueTexts formats the statistics into a 5 by 5 grid of cell texts, plus the group
    // size and radial SD.
    const SummaryTexts summary = SummaryValueTexts(g.stats, units, g.positionDecimals, sep);
    out << "\nSummary\n"
        << std::string(5, ' ') << PadRight("  - Muzzle -", 16) << "  ------- Target -------\n     ";
    // The summary headings reuse the shot-table headings of these five columns, in this order, at
    // width 8; the rows print cells[row][0..4] under them in the same order.
    for (int c : {ColMuzzleROF, ColVelocity, ColTargetROF, ColHorz, ColVert})
        out << PadLeft(headings[c], 8);
    out << "\n";
    for (int row = 0; row < 5; ++row) {
        out << PadRight(SummaryTexts::kRowLabels[row], 5);
        for (int c = 0; c < 5; ++c) out << PadLeft(summary.cells[row][c], 8);
        out << "\n";
    }
    out << "\nGroup Size: " << summary.GroupSize << "\nRadial SD: " << summary.RadialSD << "\n";
}

// Flags are taken out first with hasFlag, so they may stand anywhere; exactly three arguments must
// remain. Returns 2 for a usage error, 1 when the file is not a test file or the group cannot be
// read, and 0 after printing.
int Show(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    // hasFlag erases what it finds, so the command works on a copy of the caller's const
    // arguments.
    std::vector<std::string> args = argsIn;
    const bool json = hasFlag(args, "--json");
    const bool metric = hasFlag(args, "--metric");
    const bool dispersion = hasFlag(args, "--dispersion");
    if (args.size() != 3) {
        err << "Usage: tarnx-cli show FILE NAME GROUP [--metric] [--json] [--dispersion]\n";
        return 2;
    }
    const std::string& path = args[0];
    const std::string& name = args[1];
    const auto group = ParseGroupNumber(args[2]);
    // ParseGroupNumber accepts only plain digits, so a sign or a hexadecimal form such as "0x1" is
    // refused here with exit 2.
    if (!group || *group < 0) {
        err << "tarnx-cli show: the group must be a number of 0 or more, not '" << args[2] << "'\n";
        return 2;
    }

    // The session ties the status codes, console prompt, clock and record files to err. Its codes
    // later also receive whatever ComputeGroupShots reports.
    FileSession session(err);
    StatusCodes& codes = session.codes;
    if (!IsTestFile(session, path, err)) return 1;
    Group g;
    // The group is read into g.rec; a missing name, missing group or read error has already been
    // reported on err.
    if (!ReadStoredGroup(session, "show", path, name, *group, *g.rec, err)) return 1;

    // The settings give the decimals of the impact positions; the units file the metric units.
    ProgramSettings settings;
    ParameterTable table;
    UnitSystem units;
    // Without --metric no units file is read and `units` keeps its default state. The table is
    // pointed at `units` in either case.
    ReadProgramSettings(session, metric, settings, table, units);
    g.positionDecimals = table.entry(Parameter::Target).DPFormat;

    // As a replay does it: the air, the target frame, every shot in order, then the statistics.
    g.setup = GroupSetup::For(*g.rec);
    // The order matters: the setup comes from the record, the shots are computed with it, the
    // statistics use the computed results and positionDecimals, and the dispersion uses the same
    // results.
    ComputeGroupShots(*g.rec, g.setup, g.results, codes);
    ComputeGroupStatistics(*g.rec, g.results, g.positionDecimals, g.stats);
    g.dispersion = ComputeDispersion(*g.rec, g.results);

    if (json) {
        PrintJson(g, out);
    } else {
        PrintTable(g, units, out);
        // Dispersion is printed only when there are shots, since PrintTable stops after its
        // no-shot-data line, and then only when --dispersion was given or the settings ask for it.
        if (ShotsOf(*g.rec) > 0 && (dispersion || settings.ShowDispersion))
            PrintDispersion(g, units, table, out);
    }
    return 0;
}

// The static registration runs at program start and adds this command to commands(). Each option
// must appear in the usage string so that main's NameUnknownOptions does not call it unknown.
const CommandRegistration registration{{
    "show",
    "show FILE NAME GROUP [--metric] [--json] [--dispersion]",
    "Compute a stored group and print its shots and statistics (--json: unrounded, English "
    "units, dispersion figures included; --dispersion: the figures in the text too)",
    Show,
}};

}  // namespace
}  // namespace tnx::cli
