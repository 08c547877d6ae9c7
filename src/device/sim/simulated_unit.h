#pragma once
// The simulated unit behind the driver interface: one device with the unit's serial number whose
// bytes come and go at 115200 baud on the program's clock. On a VirtualClock the whole
// conversation costs no real time; on the SystemClock it runs at the pace of the real line.
//
// Driver behaviour modelled: a fresh handle runs at 9600 baud until configured, and the unit
// understands nothing sent at another speed or framing; a read waits up to the read time-out for
// the first byte and then returns what has arrived; DTR holds the unit in reset and only the
// DTR calls drive it, as the USB backend drives the chip (opening and closing leave it alone,
// unlike a tty: see PtyUnitServer); a pulled cable removes the device from the list and fails
// every call on the open handle.

#include <cstdint>
#include <string>

#include "device/driver_backend.h"
#include "device/sim/unit_model.h"

namespace tnx {

class Clock;

class SimulatedUnit : public DriverBackend {
  public:
    explicit SimulatedUnit(Clock& clock, SimulatorSettings settings = {});

    UnitModel& unit() { return unit_; }
    SimulatorFaults& faults() { return unit_.faults(); }
    // Bytes written and read through this handle, counted for the wire-time figures.
    uint64_t bytesWritten() const { return bytesWritten_; }
    uint64_t bytesRead() const { return bytesRead_; }
    uint32_t readTimeout() const { return readTimeoutMs_; }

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

  private:
    DriverStatus handleState() const;
    double nowUs() const;
    bool lineMatches() const;

    Clock& clock_;
    UnitModel unit_;
    bool open_ = false;
    uint32_t baud_ = 9600;
    bool framing8N1_ = true;
    uint32_t readTimeoutMs_ = 300;
    uint64_t bytesWritten_ = 0;
    uint64_t bytesRead_ = 0;
};

}  // namespace tnx
