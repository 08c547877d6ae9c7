/*
 * Maps each status code to the text shown to the operator, with a lookup that checks its range and
 * a stream form that joins the number and the text.
 */
#include "device/device_status.h"

#include <ostream>

namespace tnx {

// Entry k is the text of the code numbered k, so the order of the entries must follow the code
// numbers.
const std::array<const char*, kDeviceStatusCount> DeviceErrorText = {
    "OK",
    "Error while looking for Tarnex",
    "Error, no Tarnex hardware found",
    "Error finding Tarnex",
    "Error opening Tarnex USB port",
    "Error configuring Tarnex",
    "Error closing USB port",
    "Error reading USB for reset",
    "Error, Tarnex not reseting within 15 seconds",
    "Error clearing reset signal",
    "Error setting reset signal",
    "Error reading from USB port",
    "Error writing while testing ready state",
    "Error reading while testing ready state",
    "Error, invalid device S/N",
    "Error writing data set done char",
    "Error writing initial request for data set",
    "User Aborted",
    "Error reading data set",
    "Error writing request for data set",
    "Error in the number of characters sent to USB port",
    "Error, more than the expected number of fields in a data block",
    "Error, not receiving data. Aborted data xfer",
    "Error, Invalid Checksum",
    "Error writing character to USB port",
    "Error, Purge In USB port",
    "Error, Purge Out USB port",
    "Error writing string to USB port",
    "Error, Tarnex failed to acknowledge command",
    "Error, Tarnex failed to acknowledge command option",
    "Error, Tarnex is not responding as expected",
    "Error reading USB status",
    "Error, less than the expected number of data fields received from Tarnex",
};

std::string DeviceErrorTextOf(DeviceStatusCode code) {
    const int n = CodeNumber(code);
    // A number outside the table gives "Error " followed by the number, for example "Error -3",
    // instead of reading outside the array.
    if (n < 0 || n >= kDeviceStatusCount) return "Error " + std::to_string(n);
    return DeviceErrorText[static_cast<size_t>(n)];
}

std::ostream& operator<<(std::ostream& out, DeviceStatusCode code) {
    // Prints the number followed by its text in brackets, so a code numbered 0 prints as "0 (OK)".
    return out << CodeNumber(code) << " (" << DeviceErrorTextOf(code) << ")";
}

}  // namespace tnx
