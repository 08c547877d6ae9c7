#pragma once
// The process-wide state of the main program: the program folder, settings, units and parameter
// table, the status codes, the current test, gun and load records with the computed shots and
// statistics of the group shown, the stamp, the selections of the setup and the flags of the main
// window. The main program owns one instance and hands it down by reference; tests make their own.
// (The test loop keeps its own state: connection, loop state, replay mode, status indicator.)

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/equipment_page.h"
#include "app/record_file_events.h"
#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/clock.h"
#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "core/unit_system.h"
#include "display/display_context.h"
#include "library/record_files.h"
#include "library/test_templates.h"

namespace tnx {

inline constexpr const char* kProgramTitle = "Tarnex";
inline constexpr const char* kProgramSubtitle = "Machine Gun Chronograph and Target";

struct AppContext {
    AppContext(std::string programFolder, Prompt& prompt, Clock& clock);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    std::string ProgramFolder;  // ends with a separator
    Prompt& prompt;
    Clock& clock;
    StatusCodes Codes;
    RecordFiles Files;
    ProgramSettings Settings;
    UnitSystem Units;
    ParameterTable Table;
    char DecimalSeparator = '.';

    // The current records, and the computed shots and statistics of the group on the testing page.
    std::unique_ptr<TestRecord> Test;
    GunRecord Gun{};
    LoadRecord Load{};
    std::unique_ptr<ShotResults> Results;
    GroupStats Stats;
    DisplayContext Display;
    // The date-time stamp stored into TestDate when the page is copied into the record.
    Stamp CurrentStamp;

    // The setup's selections: equipment selections 0..4 (EquipFlags[0..4]) and measurement
    // selections 12, 14, 18, 19, 20 (MeasureFlags), and the equipment picture shown.
    std::array<unsigned char, 5> EquipSel{0, 0, 1, 0, 1};
    std::array<unsigned char, 5> MeasureSel{1, 1, 1, 1, 1};
    EquipmentPage EquipmentConfig = EquipmentPage::Gun2MuzzleTarget;

    // Main window flags.
    bool FirstActivationDone = false;
    std::string ProgramSubtitle;
    // The settings file was found at start-up; without it the program is closing.
    bool SettingsRead = false;

    // The data browser warns of a large test file once per run.
    bool LargeFileWarningShown = false;
    // Sent when a command changed a record file or switched the current one; windows follow it.
    RecordFileEvents FileEvents;
};

}  // namespace tnx
