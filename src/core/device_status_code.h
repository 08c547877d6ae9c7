#pragma once
// The outcome of the last step of the conversation with the unit. The numbers are the ones the
// program shows ("Error code: 22") and indexes its texts by, so they must not move; the texts
// live beside the link to the unit (device/device_status.h).

namespace tnx {

enum class DeviceStatusCode : int {
    Ok = 0,
    LookingError = 1,  // the device count failed
    NoHardware = 2,    // no device attached
    FindError = 3,     // a serial number could not be listed
    OpenError = 4,
    ConfigureError = 5,
    CloseError = 6,
    ResetReadError = 7,
    ResetTimeout = 8,
    ClearResetError = 9,
    SetResetError = 10,
    ReadError = 11,
    ReadyWriteError = 12,
    ReadyReadError = 13,
    InvalidSerialNo = 14,
    DoneCharError = 15,
    FirstRequestError = 16,
    UserAborted = 17,
    DataSetReadError = 18,
    NextRequestError = 19,
    RequestCountError = 20,
    TooManyFields = 21,
    NoData = 22,
    BadChecksum = 23,
    WriteCharError = 24,
    PurgeInError = 25,
    PurgeOutError = 26,
    WriteStringError = 27,
    NoCommandAck = 28,
    NoOptionAck = 29,
    NotResponding = 30,
    StatusReadError = 31,
    TooFewFields = 32,
};

inline constexpr int kDeviceStatusCount = 33;

// The number the program shows for a code.
constexpr int CodeNumber(DeviceStatusCode code) {
    return static_cast<int>(code);
}

}  // namespace tnx
