#pragma once
// The link to the unit as the settings choose it (UnitLink): "usb" the unit on its FTDI USB-serial
// chip through libftdi1, "simulator" the simulated unit (set up by the "Simulator" section), or the
// path of a serial port. UnitLink bundles the backend, the driver over it, the connection and the
// data-set transfer; the main program and tarnx-cli own one and hand it down.

#include <memory>
#include <string>

#include "device/data_set_transfer.h"
#include "device/driver.h"
#include "device/driver_backend.h"
#include "device/link_io.h"
#include "device/sim/simulator_settings.h"
#include "device/unit_connection.h"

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

class UnitLink {
  public:
    // Over a backend the link owns.
    UnitLink(std::unique_ptr<DriverBackend> backend, Clock& clock, Prompt& prompt,
             StatusCodes& status, BurstBuffer& burst);
    // Over a backend that outlives the link (a simulated unit or a double a test holds).
    UnitLink(DriverBackend& backend, Clock& clock, Prompt& prompt, StatusCodes& status,
             BurstBuffer& burst);
    // From the settings: UnitLink chooses the backend, the link takes TNKDeviceSN, the read
    // time-outs and RecordRawTNXData.
    UnitLink(const ProgramSettings& settings, const SimulatorSettings& simulator, Clock& clock,
             Prompt& prompt, StatusCodes& status, BurstBuffer& burst);
    UnitLink(const UnitLink&) = delete;
    UnitLink& operator=(const UnitLink&) = delete;

    // TNKDeviceSN, ReadTimeoutLong, ReadTimeoutShort and RecordRawTNXData.
    void ApplySettings(const ProgramSettings& settings);

    DriverBackend& backend() { return backend_; }
    Driver& driver() { return driver_; }
    LinkIo& io() { return io_; }
    UnitConnection& connection() { return connection_; }
    DataSetTransfer& transfer() { return transfer_; }
    // The simulated unit when the link is the simulator, else null.
    SimulatedUnit* simulator();

  private:
    std::unique_ptr<DriverBackend> owned_;
    DriverBackend& backend_;
    Driver driver_;
    LinkIo io_;
    UnitConnection connection_;
    DataSetTransfer transfer_;
};

}  // namespace tnx
