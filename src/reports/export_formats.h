#pragma once
// The formats a group's data is exported in: the Excel 97-2003 workbook (the default and the
// reference), the same workbook as .xlsx, and CSV for analysis programs. The setting
// `ExportFormats` lists them ("xls,xlsx,csv"); the automatic export, "Export reports / data" and
// tarnx-cli use the same list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/output_name.h"
#include "reports/workbook_export.h"

namespace tnx {

enum class ExportFormat { Xls, Xlsx, Csv };

inline constexpr ExportFormat kExportFormats[] = {ExportFormat::Xls, ExportFormat::Xlsx,
                                                  ExportFormat::Csv};

// "xls", "xlsx", "csv".
const char* ExportFormatName(ExportFormat f);
std::optional<ExportFormat> ExportFormatFromName(std::string_view name);

struct ExportFormatSet {
    bool xls = false, xlsx = false, csv = false;
    bool has(ExportFormat f) const;
    void set(ExportFormat f, bool on);
    bool empty() const { return !xls && !xlsx && !csv; }
    bool operator==(const ExportFormatSet&) const = default;
};

// The setting's list read leniently, as a hand-edited settings file may hold it: names separated
// by commas or blanks, any letter case; unknown names are left out; a list with no known name is
// the default, xls alone.
ExportFormatSet ParseExportFormats(std::string_view text);
// The same list read strictly (the command line): an unknown or empty name is an error, the name
// given back in `bad`.
std::optional<ExportFormatSet> ParseExportFormatsStrict(std::string_view text, std::string& bad);
// "xls,xlsx,csv" in that order, the names that are set.
std::string ExportFormatsText(const ExportFormatSet& set);

// folder + name form + " Group N" + (" Raw" for the raw kind's workbooks) + the format's extension.
std::string GroupExportName(const std::string& folder, const std::string& testName, int group,
                            ExportKind kind, ExportFormat format);

// Writes the group in one format under the name `rules` choose for `file`, replacing an older file
// only with a complete new one; returns the path written. Throws xls::XlsError as the workbook
// writer does.
std::string WriteGroupExport(const WorkbookInputs& in, const std::string& file, ExportFormat format,
                             const OutputRules& rules = {});

}  // namespace tnx
