#pragma once
// The driver interface: the operations the protocol needs from whatever reaches the unit (the
// USB-serial backend, a serial port named by its path, the simulated unit, or a test double).
// Every call returns a DriverStatus; 0 is success. Driver sits on top of it and adds the
// program's failure messages.

#include <cstdint>
#include <string>

namespace tnx {

// The status values of the USB driver the program was written for, which the protocol turns into
// its own device status codes.
enum DriverStatus : int {
    DrvOk = 0,
    DrvInvalidHandle = 1,
    DrvDeviceNotFound = 2,
    DrvDeviceNotOpened = 3,
    DrvIoError = 4,
    DrvInsufficientResources = 5,
    DrvInvalidParameter = 6,
    DrvInvalidBaudRate = 7,
    DrvNotSupported = 17,
    DrvOtherError = 18,
};

// Serial line parameters in the driver's encoding.
enum : uint8_t { WordLength8 = 8, WordLength7 = 7 };
enum : uint8_t { StopBits1 = 0, StopBits2 = 2 };
enum : uint8_t { ParityNone = 0, ParityOdd = 1, ParityEven = 2, ParityMark = 3, ParitySpace = 4 };
enum : uint16_t {
    FlowNone = 0x0000,
    FlowRtsCts = 0x0100,
    FlowDtrDsr = 0x0200,
    FlowXonXoff = 0x0400
};
enum : uint32_t { PurgeRxMask = 1, PurgeTxMask = 2 };

class DriverBackend {
  public:
    virtual ~DriverBackend() = default;

    // Devices that can be opened; `serialNumberByIndex` lists them 0..count-1.
    virtual DriverStatus countDevices(uint32_t& count) = 0;
    virtual DriverStatus serialNumberByIndex(uint32_t index, std::string& serial) = 0;
    // Opens the device with this serial number exclusively. One device is open at a time.
    virtual DriverStatus openBySerialNumber(const std::string& serial) = 0;
    virtual bool isOpen() const = 0;
    virtual DriverStatus close() = 0;

    virtual DriverStatus purge(uint32_t mask) = 0;  // PurgeRxMask | PurgeTxMask
    virtual DriverStatus setDtr() = 0;
    virtual DriverStatus clearDtr() = 0;
    virtual DriverStatus setBaudRate(uint32_t baud) = 0;
    virtual DriverStatus setDataCharacteristics(uint8_t wordLength, uint8_t stopBits,
                                                uint8_t parity) = 0;
    virtual DriverStatus setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) = 0;
    virtual DriverStatus setChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                                  bool errorEnabled) = 0;
    virtual DriverStatus setTimeouts(uint32_t readMs, uint32_t writeMs) = 0;
    // Bytes received and not yet read.
    virtual DriverStatus queueStatus(uint32_t& rxBytes) = 0;
    // Writes up to n bytes; `written` is the count actually taken.
    virtual DriverStatus write(const uint8_t* data, uint32_t n, uint32_t& written) = 0;
    // Waits up to the read time-out for the first byte, then returns what has arrived (at most
    // n bytes) without waiting out the rest of the time-out. An empty read is not a failure; a
    // device that has gone away is.
    virtual DriverStatus read(uint8_t* buffer, uint32_t n, uint32_t& got) = 0;
    // Makes the device re-enumerate (a USB reset) and leaves the handle closed.
    virtual DriverStatus cyclePort() = 0;
    // What the user can do about the last failed open (a missing permission on Linux), or empty.
    virtual std::string openFailureAdvice() const { return {}; }
};

}  // namespace tnx
