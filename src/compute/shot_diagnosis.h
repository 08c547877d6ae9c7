#pragma once
// The words that explain why values of a shot are missing, built from its error flags, and the
// list of its raw event times. Texts keep the program's CR LF line ends; the window converts them
// for display.

#include <string>

#include "core/number_format.h"
#include "core/test_record.h"
#include "core/unit_system.h"

namespace tnx {

// The explanation of shot n's error flags: "No errors are indicated for this shot." when it has
// none (or only flags without a sentence of their own, such as the single microphones'); else the
// sentences of its flags, separated by an empty line. An out-of-range velocity is quoted in the
// velocity unit of `units`. `sep` is the decimal separator shown.
std::string ShotDiagnosis(const TestRecord& rec, int n, const UnitSystem& units,
                          NumberSeparators sep = {});
inline constexpr const char* kNoShotErrorsText = "No errors are indicated for this shot.";

// The raw event times of shot n: the muzzle epoch time (from shot 1's screen 1), both screens in
// µs from screen 1, the first-microphone time (from shot 1's screen 1), and the four microphones
// in µs from the first microphone; "- - - -" for a channel that did not trigger.
std::string RawTimesText(const TestRecord& rec, int n, NumberSeparators sep = {});

// The diagnosis window's text once the raw times have been added below it.
std::string AppendRawData(const std::string& text, const TestRecord& rec, int n,
                          NumberSeparators sep = {});

}  // namespace tnx
