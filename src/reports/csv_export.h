#pragma once
// The shots of one group as CSV for analysis programs (R, Python, a database): RFC 4180, UTF-8
// without a byte-order mark, comma separator, "." as decimal point whatever the locale, LF line
// ends, a header row. Two files per group:
//   "<name> Group N.csv"        one row per shot, the columns of kShotCsvColumns
//   "<name> Group N setup.csv"  the set-up and the summary as name,value,unit rows
// Numbers are written in full precision (the shortest text that reads back as the same double);
// a value that is missing is an empty field. The column names are an interface: scripts depend
// on them, and the manual lists them.

#include <array>
#include <string>

#include "reports/output_name.h"
#include "reports/workbook_export.h"

namespace tnx {

// The shot file's columns in order. The last seven are the names an analysis package for shot
// groups reads by default, so the file loads there without renaming: aim is the target centre,
// point the impact (empty for an omitted shot, which the package would otherwise count).
inline constexpr std::array<const char*, 15> kShotCsvColumns = {
    "Rnd",   "Omit",     "MuzzleTime", "MuzzleROF", "TargetTime", "TargetROF", "Horz",     "Vert",
    "group", "distance", "aim.x",      "aim.y",     "point.x",    "point.y",   "velocity",
};

// The two texts, as written.
std::string GroupShotsCsv(const WorkbookInputs& in);
std::string GroupSetupCsv(const WorkbookInputs& in);

// folder + file-name form of the test + " Group " + group + ".csv".
std::string GroupCsvName(const std::string& folder, const std::string& testName, int group);
// The setup file that goes with a shot file: "X Group 2.csv" -> "X Group 2 setup.csv".
std::string SetupCsvName(const std::string& shotsFile);

// Writes both files, the shot file under the name `rules` choose for `file` and the setup file
// beside it under its own exact name, each replacing an older file only with a complete new one.
// Returns the shot file's path. Throws xls::XlsError WriteFailed when either cannot be written.
std::string WriteGroupCsv(const WorkbookInputs& in, const std::string& file,
                          const OutputRules& rules = {});

}  // namespace tnx
