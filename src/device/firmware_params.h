#pragma once
// The checks of the two timing parameters sent with the arm command before they are used: Tmin
// 3..127 ms, TmaxTrg 5..60 ms and not above Tmin.

#include <string>
#include <string_view>

namespace tnx {

inline constexpr int kTminLow = 3, kTminHigh = 127;
inline constexpr int kTmaxTrgLow = 5, kTmaxTrgHigh = 60;

// A field's text as an integer; text that is no integer counts as 0.
int FirmwareParamFromText(std::string_view text);

// The messages for the two values, each followed by CR LF, in the order they are checked; empty
// when both values may be used.
std::string FirmwareParamsMessages(int tmin, int tmaxTrg);

// The text of the error box for refused values: the messages, a further CR LF and
// "Correct values and try again."; empty when the values may be used.
std::string FirmwareParamsErrorText(int tmin, int tmaxTrg);

}  // namespace tnx
