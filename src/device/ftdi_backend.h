#pragma once
// The driver on the unit's FTDI USB-serial chip through libftdi1 (UnitLink=usb): the Linux
// counterpart of the driver library the program was written for. Devices are listed and opened
// by their USB serial numbers; opening and closing leave DTR, the unit's reset line, alone, so a
// burst the unit holds survives every reconnect. The chip's latency timer is set low on open so
// that the unit's short answers are not held back 16 ms each.
//
// A read asks the chip for what has arrived until something has or the read time-out has passed
// on the program's clock (the chip itself answers within one latency period, often with nothing).
// Cycling the port is a USB device reset, after which the handle is closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/driver_backend.h"
#include "device/ftdi_library.h"

namespace tnx {

class Clock;

class FtdiBackend : public DriverBackend {
  public:
    static constexpr uint8_t kLatencyMs = 1;

    FtdiBackend(Clock& clock, std::unique_ptr<FtdiLibrary> library);
    ~FtdiBackend() override;

    // The FTDI devices on the bus, listed afresh; none when the listing fails.
    std::vector<FtdiDevice> listDevices();

    DriverStatus countDevices(uint32_t& count) override;
    DriverStatus serialNumberByIndex(uint32_t index, std::string& serial) override;
    DriverStatus openBySerialNumber(const std::string& serial) override;
    bool isOpen() const override { return open_; }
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
    std::string openFailureAdvice() const override { return openAdvice_; }

  private:
    // The driver status of a library result on an open handle.
    static DriverStatus StatusOf(FtdiResult result);
    // DrvOk while a handle is open and its device has not gone away.
    DriverStatus handleState() const;
    // The status of a call on the open handle; a vanished device fails every later call.
    DriverStatus onHandle(FtdiResult result);

    Clock& clock_;
    std::unique_ptr<FtdiLibrary> lib_;
    std::vector<FtdiDevice> listed_;
    bool open_ = false;
    bool gone_ = false;
    uint32_t readTimeoutMs_ = 300;
    std::string openAdvice_;
};

}  // namespace tnx
