#pragma once
// The process-wide state the displays show and edit, handed down by the main program. The
// displays keep references only: the shot grid, the summary and the targets always show the
// current record and its results as they stand.

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/unit_system.h"

namespace tnx {

struct DisplayContext {
    TestRecord& record;         // the group on the testing page (Omit and HoleSize edited here)
    ShotResults& results;       // its computed shots
    GroupStats& stats;          // recomputed here after omit/restore and by the targets
    ProgramSettings& settings;  // colours, window positions, target options
    const UnitSystem& units;    // display units
    const ParameterTable& parameters;  // formats of the distances and of the impact positions

    // Decimals of impact positions: the display format of the Target parameter.
    int positionDecimals() const { return parameters.entry(Parameter::Target).DPFormat; }
    // The separators numbers are shown with (the locale's, as the parameter table uses them).
    NumberSeparators separators() const { return parameters.separators(); }
    // Inches to the display small length, and its short label ("in", "cm").
    double toLength(double inches) const { return units.toDisplay(UnitKind::SmallLength, inches); }
    const std::string& lengthLabel() const { return units.LabelDist5; }
};

}  // namespace tnx
