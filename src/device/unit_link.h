#pragma once
// The link to the unit as the settings choose it (UnitLink): "usb" the unit on its FTDI USB-serial
// chip through libftdi1, "simulator" the simulated unit (set up by the "Simulator" section), or the
// path of a serial port. DeviceLink bundles the driver and the protocol over that backend; the main
// program and tarnx-cli own one and hand it down.

#include <memory>
#include <string>

#include "device/driver_backend.h"
#include "device/sim/simulator_settings.h"
#include "device/usb_driver.h"
#include "device/usb_unit.h"

namespace tnx {

class Clock;
class Prompt;
class SimulatedUnit;
struct BurstBuffer;
struct ProgramSettings;
struct StatusCodes;

enum class UnitLinkKind { Usb, Simulator, PortPath, Invalid };

// What a UnitLink text names: "usb" (or empty) and "simulator" in any letter case, or an
// absolute path of a port. Anything else is Invalid.
UnitLinkKind ClassifyUnitLink(const std::string& unitLink);

// The backend for a UnitLink text; an invalid text gives the USB backend, which then finds no
// unit rather than opening whatever the text names. A port path is opened through the tty layer
// (Qt Serial Port), which raises DTR on open: for ports that are not FTDI USB devices.
std::unique_ptr<DriverBackend> MakeDriverBackend(const std::string& unitLink, Clock& clock,
                                                 const SimulatorSettings& simulator);

class DeviceLink {
  public:
    DeviceLink(std::unique_ptr<DriverBackend> backend, Clock& clock, Prompt& prompt,
               StatusCodes& status, BurstBuffer& burst);
    // From the settings: UnitLink chooses the backend, the protocol takes TNKDeviceSN, the read
    // time-outs and RecordRawTNXData.
    DeviceLink(const ProgramSettings& settings, const SimulatorSettings& simulator, Clock& clock,
               Prompt& prompt, StatusCodes& status, BurstBuffer& burst);

    DriverBackend& backend() { return *backend_; }
    UsbDriver& driver() { return driver_; }
    UsbUnit& unit() { return unit_; }
    // The simulated unit when the link is the simulator, else null.
    SimulatedUnit* simulator();

  private:
    std::unique_ptr<DriverBackend> backend_;
    UsbDriver driver_;
    UsbUnit unit_;
};

}  // namespace tnx
