#pragma once
// The check behind the "Use These Values" button of the firmware parameters window
// (FirmwareParamsDialog): the two timing windows the operator typed, each one byte on the wire.

#include <string>

namespace tnx {

struct TimingWindows;

// Limits of the two values, the same the computation applies.
inline constexpr int kTminLow = 3, kTminHigh = 127;
inline constexpr int kTmaxTrgLow = 5, kTmaxTrgHigh = 60;

// A field read as an integer: optional blanks before it, an optional sign and decimal digits;
// anything else (an empty field included) counts as 0.
int FieldAsInteger(const std::string& text);

// The messages for the two values, each line followed by CR LF, in the order Tmin, TmaxTrg, their
// relation; empty when both are acceptable.
std::string FirmwareValueMessages(int tmin, int tmaxTrg);

// "Use These Values": when both fields are acceptable they become Tmin and TmaxTrg and the result
// is empty; otherwise the windows keep their values and the result is the text of the error box.
std::string UseFirmwareValues(const std::string& tminText, const std::string& tmaxTrgText,
                              TimingWindows& windows);

}  // namespace tnx
