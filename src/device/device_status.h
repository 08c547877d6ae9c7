#pragma once
// The outcome of the last step of the conversation with the unit (DeviceStatus, 0..32) and the
// texts the program shows for it. Callers test the code after a call and show its text.

#include <array>
#include <string>

namespace tnx {

enum DeviceStatusCode : int {
    DevOk = 0,
    DevLookingError = 1,  // the device count failed
    DevNoHardware = 2,    // no device attached
    DevFindError = 3,     // a serial number could not be listed
    DevOpenError = 4,
    DevConfigureError = 5,
    DevCloseError = 6,
    DevResetReadError = 7,
    DevResetTimeout = 8,
    DevClearResetError = 9,
    DevSetResetError = 10,
    DevReadError = 11,
    DevReadyWriteError = 12,
    DevReadyReadError = 13,
    DevInvalidSerialNo = 14,
    DevDoneCharError = 15,
    DevFirstRequestError = 16,
    DevUserAborted = 17,
    DevDataSetReadError = 18,
    DevNextRequestError = 19,
    DevRequestCountError = 20,
    DevTooManyFields = 21,
    DevNoData = 22,
    DevBadChecksum = 23,
    DevWriteCharError = 24,
    DevPurgeInError = 25,
    DevPurgeOutError = 26,
    DevWriteStringError = 27,
    DevNoCommandAck = 28,
    DevNoOptionAck = 29,
    DevNotResponding = 30,
    DevStatusReadError = 31,
    DevTooFewFields = 32,
};

inline constexpr int kDeviceStatusCount = 33;

// DeviceErrorText[code], "OK" first.
extern const std::array<const char*, kDeviceStatusCount> DeviceErrorText;

// The text of a code; a code outside 0..32 (which the protocol never sets) gives "Error " and the
// number rather than reading past the table.
std::string DeviceErrorTextOf(int code);

}  // namespace tnx
