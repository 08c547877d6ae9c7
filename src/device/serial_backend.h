#pragma once
// The driver on a real serial port through Qt Serial Port (UnitLink set to a port path). It lists
// exactly the port it was given (any serial port, a pseudo-terminal included), under its USB
// serial number when it has one and under its path otherwise.
//
// Reads wait in short slices (the clock's event pump runs between them) up to the read time-out
// for the first byte, then return what has arrived. A port whose device has gone away reads as
// an I/O error. Cycling resets the USB device behind the port (the kernel's USB reset on the
// device found through the port's sysfs entry) where the user may do that, and otherwise only
// closes the port. A pseudo-terminal has no modem lines, so DTR fails there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/driver_backend.h"

class QSerialPort;

namespace tnx {

class Clock;

class SerialBackend : public DriverBackend {
  public:
    SerialBackend(Clock& clock, std::string portPath);
    ~SerialBackend() override;

    struct Port {
        std::string location;  // /dev/ttyUSB0
        std::string serial;    // what the port is listed and opened by
    };
    // The port, or none while its path does not exist.
    std::vector<Port> listPorts() const;
    // The port that is open, or empty.
    std::string openLocation() const { return openLocation_; }

    DriverStatus countDevices(uint32_t& count) override;
    DriverStatus serialNumberByIndex(uint32_t index, std::string& serial) override;
    DriverStatus openBySerialNumber(const std::string& serial) override;
    bool isOpen() const override;
    DriverStatus close() override;
    DriverStatus purge(uint32_t mask) override;
    DriverStatus setDtr() override;
    DriverStatus clearDtr() override;
    DriverStatus setBaudRate(uint32_t baud) override;
    DriverStatus setDataCharacteristics(uint8_t wordLength, uint8_t stopBits,
                                        uint8_t parity) override;
    DriverStatus setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) override;
    DriverStatus setChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                          bool errorEnabled) override;
    DriverStatus setTimeouts(uint32_t readMs, uint32_t writeMs) override;
    DriverStatus queueStatus(uint32_t& rxBytes) override;
    DriverStatus write(const uint8_t* data, uint32_t n, uint32_t& written) override;
    DriverStatus read(uint8_t* buffer, uint32_t n, uint32_t& got) override;
    DriverStatus cyclePort() override;

    // The USB device node (/dev/bus/usb/BBB/DDD) behind a tty such as /dev/ttyUSB0; empty when
    // the port is not on USB. `sysfsRoot` is "/sys" except in tests.
    static std::string UsbDeviceNodeOf(const std::string& ttyLocation,
                                       const std::string& sysfsRoot = "/sys");

  private:
    DriverStatus handleState();
    bool portFailed();

    Clock& clock_;
    std::string portPath_;
    std::unique_ptr<QSerialPort> port_;
    std::vector<Port> listed_;
    std::string openLocation_;
    uint32_t readTimeoutMs_ = 300;
    uint32_t writeTimeoutMs_ = 300;
};

}  // namespace tnx
