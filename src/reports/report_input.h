#pragma once
// What a report is drawn from: the group (record, computed shots, statistics) and the program's
// state the layouts read (settings, parameter formats, units, the logo, the test file's path).
// A job, the command line and the tests fill it; nothing here opens a window or a file.

#include <QImage>
#include <string>
#include <vector>

#include "compute/group_statistics.h"
#include "compute/shot_pool.h"
#include "compute/shot_results.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/unit_system.h"

namespace tnx {

// The product name as the shot and summary tables head it ("TARNEX SHOT DATA").
inline constexpr const char* kReportProductName = "Tarnex";
// The PDF creator: the maker's name followed by the product's.
inline constexpr const char* kReportCreator = "Tarnx Tarnex";

struct ReportEnvironment {
    const ProgramSettings& settings;
    const ParameterTable& table;
    const UnitSystem& units;
    std::string testFilePath;  // shown in the test block
    QImage logo;               // stretched into its rectangle; a null image draws nothing
};

// One computed group. Shots 1..ShotsOf(record) are reported.
struct ReportGroup {
    const TestRecord& record;
    const ShotResults& results;
    const GroupStats& stats;
};

// The multi-report summary page: the pooled statistics, the pool, the job's status lines
// (test name, " |", group number) and the number of groups selected.
struct SummaryInput {
    const GroupStats& stats;
    const ShotPool& pool;
    std::vector<std::string> statusLines;
    int selectedCount = 0;
};

}  // namespace tnx
