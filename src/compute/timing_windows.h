#pragma once
// The two timing windows sent to the unit with the command that starts a group: Tmin, the
// shortest shot interval to expect (from the gun's maximum rate of fire), and TmaxTrg, how long
// the target may take to hear one shot (from the time sound needs to cross the target's
// diagonal). Both in milliseconds, one byte each on the wire.

#include <functional>
#include <string>

#include "core/program_settings.h"
#include "core/test_record.h"

namespace tnx {

// Process-wide: the command that arms the unit and its two option bytes. The main program owns
// one and hands it down; the test loop sends it.
struct TimingWindows {
    std::string ArmCommand;  // "M" once the windows have been computed; empty before
    int Tmin = 0;            // ms, 3..127
    int TmaxTrg = 0;         // ms, 5..60 and never above Tmin
};

// Opens the firmware parameters window modally, where the operator may change the two values.
// Filled in by the program that has a user interface; an empty hook shows nothing.
using FirmwareWindowHook = std::function<void(TimingWindows&)>;

// Computes the windows for the current test record: sets ArmCommand to "M", Tmin from the gun's
// RateOfFire (255 ms when it has none) less the reduction set by TminReduction and
// TminMultiplier, limited to 3..127, and TmaxTrg from the target diagonal at the speed of sound
// (1120.27 ft/s when the air gives less than 1000), times 1.5, limited to 5..60 and to Tmin.
// Sets speedOfSound from the record's air as ComputeEnvironment does. When ShowTestParams is on,
// runs the firmware window hook afterwards.
void ComputeTimingWindows(const TestRecord& rec, const ProgramSettings& settings,
                          TimingWindows& windows, double& speedOfSound,
                          const FirmwareWindowHook& firmwareWindow = {});

}  // namespace tnx
