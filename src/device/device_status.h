#pragma once
// The texts the program shows for the outcome of a step of the conversation with the unit
// (DeviceErrorText, indexed by the code's number). Callers test the code after a call and show
// its text.

#include <array>
#include <iosfwd>
#include <string>

#include "core/device_status_code.h"

namespace tnx {

// DeviceErrorText[number], "OK" first.
extern const std::array<const char*, kDeviceStatusCount> DeviceErrorText;

// The text of a code; a value outside the table (which the protocol never sets) gives "Error "
// and the number rather than reading past the table.
std::string DeviceErrorTextOf(DeviceStatusCode code);

// The number and its text, for logs and test messages.
std::ostream& operator<<(std::ostream& out, DeviceStatusCode code);

}  // namespace tnx
