/*
 * Chooses the driver backend from the UnitLink setting and wires up a UnitLink. The backend comes
 * first, then a Driver over it, then LinkIo over the driver, and finally the connection and the
 * data-set transfer, which share that LinkIo. Members are built in declaration order, so each
 * reference handed to the next member already exists.
 */
#include "device/unit_link.h"

#include "core/program_settings.h"
#include "core/text_util.h"
#include "device/ftdi_backend.h"
#include "device/serial_backend.h"
#include "device/sim/simulated_unit.h"

namespace tnx {

UnitLinkKind ClassifyUnitLink(const std::string& unitLink) {
    // The text is trimmed before comparing, so " USB " is Usb, and a text that trims to empty also
    // means Usb.
    const std::string t = Trim(unitLink);
    const std::string u = UpperCase(t);
    if (t.empty() || u == UpperCase(kUnitLinkUsb)) return UnitLinkKind::Usb;
    if (u == UpperCase(kUnitLinkSimulator)) return UnitLinkKind::Simulator;
    // Only an absolute path counts; a relative name falls through to Invalid.
    if (!t.empty() && t.front() == '/') return UnitLinkKind::PortPath;
    return UnitLinkKind::Invalid;
}

std::unique_ptr<DriverBackend> MakeDriverBackend(const std::string& unitLink, Clock& clock,
                                                 const SimulatorSettings& simulator) {
    switch (ClassifyUnitLink(unitLink)) {
        case UnitLinkKind::Simulator:
            return std::make_unique<SimulatedUnit>(clock, simulator);
        case UnitLinkKind::PortPath:
            // The trimmed text is handed on as the port path.
            return std::make_unique<SerialBackend>(clock, Trim(unitLink));
        case UnitLinkKind::Usb:
        case UnitLinkKind::Invalid:
            break;
    }
    return std::make_unique<FtdiBackend>(clock, MakeLibFtdi());
}

UnitLink::UnitLink(std::unique_ptr<DriverBackend> backend, Clock& clock, Prompt& prompt,
                   StatusCodes& status, BurstBuffer& burst)
    : owned_(std::move(backend)),
      backend_(*owned_),
      driver_(backend_, prompt),
      io_(driver_, clock, status),
      connection_(io_, prompt),
      transfer_(io_, burst) {}

// owned_ stays empty here, so destroying the link leaves this backend alone.
UnitLink::UnitLink(DriverBackend& backend, Clock& clock, Prompt& prompt, StatusCodes& status,
                   BurstBuffer& burst)
    : backend_(backend),
      driver_(backend_, prompt),
      io_(driver_, clock, status),
      connection_(io_, prompt),
      transfer_(io_, burst) {}

UnitLink::UnitLink(const ProgramSettings& settings, const SimulatorSettings& simulator,
                   Clock& clock, Prompt& prompt, StatusCodes& status, BurstBuffer& burst)
    : UnitLink(MakeDriverBackend(settings.UnitLink, clock, simulator), clock, prompt, status,
               burst) {
    // Settings are applied after delegation, once every member has been built.
    ApplySettings(settings);
}

void UnitLink::ApplySettings(const ProgramSettings& s) {
    connection_.setPreferredSerialNo(s.TNKDeviceSN);
    io_.setReadTimeouts(s.ReadTimeoutLong, s.ReadTimeoutShort);
    transfer_.setRecordRawTNXData(s.RecordRawTNXData);
}

SimulatedUnit* UnitLink::simulator() {
    // dynamic_cast gives null for any backend that is not a SimulatedUnit.
    return dynamic_cast<SimulatedUnit*>(&backend_);
}

}  // namespace tnx
