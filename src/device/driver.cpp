/*
 * Wraps each call to the USB backend. Every call passes its backend status through report, which
 * can show it as an error message and returns it unchanged. Write and Read also keep that status
 * in lastIoStatus_, which callers read through LastIoStatus after the call. Serial numbers are cut
 * at their first NUL and to kSerialChars characters.
 */
#include "device/driver.h"

#include "core/prompt.h"

namespace tnx {

std::string Driver::SerialBufferText(const std::string& text) {
    // The text is cut at the first NUL, then to kSerialChars characters.
    std::string s = text.substr(0, text.find('\0'));
    if (s.size() > kSerialChars) s.resize(kSerialChars);
    return s;
}

// Known driver codes add a hint to the call name; any other status gives the call name alone.
std::string Driver::FailureText(const std::string& callName, int status) {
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
        default:
            return callName;
    }
}

// A message is shown only for a failure and only while showDriverErrors_ is on. The status is
// returned unchanged, so callers can return report(...) directly.
int Driver::report(const char* callName, int status) {
    if (status != DrvOk && showDriverErrors_)
        prompt_.message(MessageKind::Error, FailureText(callName, status), Buttons::Ok);
    return status;
}

int Driver::GetFTDeviceCount() {
    uint32_t count = 0;
    int st = backend_.countDevices(count);
    // A failed count sets deviceCount_ to 0, so no earlier count is left behind.
    deviceCount_ = st == DrvOk ? count : 0;
    return report("GetFTDeviceCount", st);
}

int Driver::GetFTDeviceSerialNo(uint32_t index) {
    std::string serial;
    int st = backend_.serialNumberByIndex(index, serial);
    // lastSerialNo_ changes only on success and otherwise keeps the previous serial.
    if (st == DrvOk) lastSerialNo_ = SerialBufferText(serial);
    return report("GetFTDeviceSerialNo", st);
}

int Driver::Open_USB_Device_By_Serial_Number(const std::string& serial) {
    return report("Open_USB_Device_By_Serial_Number",
                  backend_.openBySerialNumber(SerialBufferText(serial)));
}

int Driver::Close() {
    return report("FT_Close", backend_.close());
}
int Driver::PurgeTx() {
    return report("FT_Purge TX", backend_.purge(PurgeTxMask));
}
int Driver::PurgeRx() {
    return report("FT_Purge RX", backend_.purge(PurgeRxMask));
}
int Driver::SetDtr() {
    return report("FT_SetDTR", backend_.setDtr());
}
int Driver::ClrDtr() {
    return report("FT_ClrDTR", backend_.clearDtr());
}

int Driver::SetBaudRate(uint32_t baud) {
    return report("FT_SetBaudRate", backend_.setBaudRate(baud));
}

int Driver::SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    return report("FT_SetDataCharacteristics",
                  backend_.setDataCharacteristics(wordLength, stopBits, parity));
}

int Driver::SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) {
    return report("FT_SetFlowControl", backend_.setFlowControl(mode, xon, xoff));
}

int Driver::SetChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar, bool errorEnabled) {
    return report("FT_SetChars",
                  backend_.setChars(eventChar, eventEnabled, errorChar, errorEnabled));
}

int Driver::SetTimeouts(uint32_t readMs, uint32_t writeMs) {
    return report("FT_SetTimeouts", backend_.setTimeouts(readMs, writeMs));
}

int Driver::GetQueueStatus(uint32_t& count) {
    // The count starts at 0, so a backend that leaves it untouched reports 0.
    count = 0;
    return report("FT_GetQueueStatus", backend_.queueStatus(count));
}

uint32_t Driver::Write(const std::string& text) {
    uint32_t written = 0;
    // A text that does not fit the transmit buffer is not sent: nothing the program sends comes
    // near the limit, and sending part of a command would confuse the unit.
    if (text.size() > kBufferSize) {
        // Oversized text is reported as an invalid parameter and nothing is written, so the caller
        // sees 0 written.
        lastIoStatus_ = report("FT_Write", DrvInvalidParameter);
        return 0;
    }
    lastIoStatus_ = report("FT_Write", backend_.write(reinterpret_cast<const uint8_t*>(text.data()),
                                                      static_cast<uint32_t>(text.size()), written));
    // The count is clamped to the text's size, so a caller comparing it with text.size() never
    // sees more than was asked.
    if (written > text.size()) written = static_cast<uint32_t>(text.size());
    return written;
}

std::string Driver::Read(uint32_t n) {
    // Requests above kBufferSize are bounded to it before the read into rxBuffer_.
    if (n > kBufferSize) n = kBufferSize;
    uint32_t got = 0;
    lastIoStatus_ = report("FT_Read", backend_.read(rxBuffer_.data(), n, got));
    if (got > n) got = n;  // never trust a count from below
    // The string holds exactly got bytes, which may include NULs.
    return std::string(reinterpret_cast<const char*>(rxBuffer_.data()), got);
}

int Driver::CyclePort() {
    return report("FT_Cycle_USB_Port", backend_.cyclePort());
}

}  // namespace tnx
