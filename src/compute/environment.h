#pragma once
// The air of a group: the speed of sound that the acoustic solution needs, and the two air
// calculations of the utilities (humidity from dry and wet bulb, reported barometric pressure from
// an absolute pressure). All quantities are English units: °F, in Hg, feet, ft/s, percent.

#include <string>

#include "core/air.h"
#include "core/test_record.h"

namespace tnx {

struct StatusCodes;

// The speed of sound (SpeedOfSoundInAir) in ft/s for relative humidity rh (percent), temperature t
// (°F), reported barometric pressure baro (in Hg) and altitude alt (feet). The humidity term
// applies between 0 and 166 °F and is left out outside that range. The reference air is 59
// °F, 29.53 in Hg and 78 % humidity, where the speed of sound is 1120.27 ft/s.
double ComputeEnvironment(double rh, double t, double baro, double alt);
// The same for the air stored with a group (Humid, Temp, Baro, Alt).
double ComputeEnvironment(const TestRecord& rec);

// The reported (sea-level) barometric pressure in in Hg from an absolute (station) pressure in
// in Hg and the altitude in feet.
double ReportedBaroFromAbsolute(double absolute, double alt);

// The psychrometric table of the program folder.
inline constexpr const char* kWetBulbTableFileName = "wdtable.pbl";

// Relative humidity in percent from the dry-bulb and wet-bulb temperatures (°F), looked up in the
// psychrometric table at tablePath (51 records of 42 bytes: dry bulb -10..40 °C by rows, whole
// percent at wet-bulb depressions of 0.5..21 °C by columns). Sets status.FileErrorState:
//    0 success (also for bulbs less than 1 °F apart: 100 %, the table is not read),
//    1 dry bulb outside -10..40 °C (or a temperature that is no finite number), 2 the table
//    file does not exist, -1 it cannot be opened,
//    5 a record cannot be read whole, 3 a fault while reading, 4 a fault while closing after it.
// Every failure returns 0 %; no message is shown (the calculator decides).
double HumidityFromBulbs(double dry, double wet, const std::string& tablePath, StatusCodes& status);

}  // namespace tnx
