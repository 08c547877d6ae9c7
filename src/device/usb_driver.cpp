/*
 * Wraps a driver backend in one method per call. Each call passes the backend status through
 * report(), which shows an error box for a failure when ShowDriverErrors is set and then returns
 * the status unchanged. Read and Write are different: they store their status in LastIoStatus and
 * return data or a byte count. The results of listing are kept in DeviceCount and LastSerialNo,
 * for the caller to read after a successful call.
 */
#include "device/usb_driver.h"

#include "core/prompt.h"

namespace tnx {

std::string UsbDriver::SerialBufferText(const std::string& text) {
    // Cuts at the first NUL and then at kSerialChars. For example, "AB12" followed by a NUL and
    // more bytes gives "AB12".
    std::string s = text.substr(0, text.find('\0'));
    if (s.size() > kSerialChars) s.resize(kSerialChars);
    return s;
}

std::string UsbDriver::FailureText(const std::string& callName, int status) {
    switch (status) {
        case DrvInvalidHandle:
            return callName + " - Invalid Handle...";
        case DrvDeviceNotFound:
            return callName + " - Device Not Found....";
        case DrvDeviceNotOpened:
            return callName + " - Device Not Opened...";
        case DrvIoError:
            return callName + " - General IO Error...";
        case DrvInsufficientResources:
            return callName + " - Insufficient Resources...";
        case DrvInvalidParameter:
            return callName + " - Invalid Parameter ...";
        // Any other status, DrvOk included, gives the bare call name.
        default:
            return callName;
    }
}

int UsbDriver::report(const char* callName, int status) {
    // The status is returned unchanged, so callers compare it with DrvOk whether or not a message
    // was shown.
    if (status != DrvOk && ShowDriverErrors)
        prompt_.message(MessageKind::Error, FailureText(callName, status), Buttons::Ok);
    return status;
}

int UsbDriver::GetFTDeviceCount() {
    uint32_t count = 0;
    int st = backend_.countDevices(count);
    // On failure the count is set to 0, so a count from an earlier call cannot be used.
    DeviceCount = st == DrvOk ? count : 0;
    return report("GetFTDeviceCount", st);
}

int UsbDriver::GetFTDeviceSerialNo(uint32_t index) {
    std::string serial;
    int st = backend_.serialNumberByIndex(index, serial);
    // On failure LastSerialNo keeps its earlier value; callers must check the returned status
    // first.
    if (st == DrvOk) LastSerialNo = SerialBufferText(serial);
    return report("GetFTDeviceSerialNo", st);
}

int UsbDriver::Open_USB_Device_By_Serial_Number(const std::string& serial) {
    // The serial is cut the same way as listed serials, so a serial taken from the listing matches
    // itself.
    return report("Open_USB_Device_By_Serial_Number",
                  backend_.openBySerialNumber(SerialBufferText(serial)));
}

int UsbDriver::Close() {
    return report("FT_Close", backend_.close());
}
int UsbDriver::PurgeTx() {
    return report("FT_Purge TX", backend_.purge(PurgeTxMask));
}
int UsbDriver::PurgeRx() {
    return report("FT_Purge RX", backend_.purge(PurgeRxMask));
}
int UsbDriver::SetDtr() {
    return report("FT_SetDTR", backend_.setDtr());
}
int UsbDriver::ClrDtr() {
    return report("FT_ClrDTR", backend_.clearDtr());
}

int UsbDriver::SetBaudRate(uint32_t baud) {
    return report("FT_SetBaudRate", backend_.setBaudRate(baud));
}

int UsbDriver::SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    return report("FT_SetDataCharacteristics",
                  backend_.setDataCharacteristics(wordLength, stopBits, parity));
}

int UsbDriver::SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) {
    return report("FT_SetFlowControl", backend_.setFlowControl(mode, xon, xoff));
}

int UsbDriver::SetChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                        bool errorEnabled) {
    return report("FT_SetChars",
                  backend_.setChars(eventChar, eventEnabled, errorChar, errorEnabled));
}

int UsbDriver::SetTimeouts(uint32_t readMs, uint32_t writeMs) {
    return report("FT_SetTimeouts", backend_.setTimeouts(readMs, writeMs));
}

int UsbDriver::GetQueueStatus(uint32_t& count) {
    // The count is zeroed first, so a failing backend leaves 0 rather than the caller's old value.
    count = 0;
    return report("FT_GetQueueStatus", backend_.queueStatus(count));
}

uint32_t UsbDriver::Write(const std::string& text) {
    uint32_t written = 0;
    // A text that does not fit the transmit buffer is not sent: nothing the program sends comes
    // near the limit, and sending part of a command would confuse the unit.
    if (text.size() > kBufferSize) {
        // Nothing is sent and the status is InvalidParameter, so the caller sees both a failure
        // and 0 bytes written.
        LastIoStatus = report("FT_Write", DrvInvalidParameter);
        return 0;
    }
    LastIoStatus = report("FT_Write", backend_.write(reinterpret_cast<const uint8_t*>(text.data()),
                                                     static_cast<uint32_t>(text.size()), written));
    // The count is capped at the text size, so a caller comparing it with size() never sees more
    // than it sent.
    if (written > text.size()) written = static_cast<uint32_t>(text.size());
    return written;
}

std::string UsbDriver::Read(uint32_t n) {
    // Requests above kBufferSize are cut to it before the backend fills rxBuffer_.
    if (n > kBufferSize) n = kBufferSize;
    uint32_t got = 0;
    LastIoStatus = report("FT_Read", backend_.read(rxBuffer_.data(), n, got));
    if (got > n) got = n;  // never trust a count from below
    // An empty string means either that nothing arrived or that the read failed; LastIoStatus
    // tells the two apart.
    return std::string(reinterpret_cast<const char*>(rxBuffer_.data()), got);
}

int UsbDriver::CyclePort() {
    return report("FT_Cycle_USB_Port", backend_.cyclePort());
}

}  // namespace tnx
