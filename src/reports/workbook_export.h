#pragma once
// The workbook of one group: the test set-up, the shot data and the summary statistics on their
// own sheets, and the raw event times when asked for, as an Excel 97-2003 file in the export
// folder. Values that the report prints rounded are rounded the same way and then stored as
// numbers, so the sheet shows what the report shows and still calculates.

#include <cstdint>
#include <span>
#include <string>

#include "reports/output_name.h"
#include "xls/workbook.h"

namespace tnx {

struct TestRecord;
struct GroupStats;
struct ProgramSettings;
struct UnitSystem;
class ParameterTable;
class ShotResults;

// Which report a job makes; the workbook follows it.
enum class ExportKind {
    Standard,  // standard report, and the standard with multi-report summary
    RawData,   // raw data report: set-up and raw times only
};

struct WorkbookInputs {
    const TestRecord& rec;            // loaded and computed
    const ShotResults& results;       // of every shot of rec
    const GroupStats& stats;          // of rec
    const ParameterTable& table;      // decimals of the parameters; units set
    const UnitSystem& units;          // of the run
    const ProgramSettings& settings;  // date format, load labels, auto options, AddRawToStdExcel
    std::string testFile;             // the current test file's path
    ExportKind kind = ExportKind::Standard;
};

// The workbook in memory.
xls::Workbook BuildGroupWorkbook(const WorkbookInputs& in);

// The name as first formed: folder (ending with a separator) + file-name form of the trimmed test
// name + " Group " + group + ".xls", or " Group " + group + " Raw.xls" for the raw kind.
std::string GroupWorkbookName(const std::string& folder, const std::string& testName, int group,
                              ExportKind kind);

// Builds the workbook and saves it under the name `rules` choose for `file` (an existing file of
// that name is replaced once the new one is complete; one that may not be replaced leads to
// name_1.xls ...). Returns the path written. Throws xls::XlsError when the workbook cannot be
// built or written; nothing is left under a final name then and no older file is lost.
std::string WriteGroupWorkbook(const WorkbookInputs& in, const std::string& file,
                               const OutputRules& rules = {});

// WriteOutputFile for the exports: returns the path written, or throws xls::XlsError with the
// reason when nothing was written, as every export reports its failures.
std::string WriteExportFile(const std::string& file, const OutputRules& rules,
                            std::span<const std::uint8_t> bytes, const std::string& kind);

}  // namespace tnx
