#include "device/unit_link.h"

#include "core/program_settings.h"
#include "core/text_util.h"
#include "device/ftdi_backend.h"
#include "device/serial_backend.h"
#include "device/sim/simulated_unit.h"

namespace tnx {

UnitLinkKind ClassifyUnitLink(const std::string& unitLink) {
    const std::string t = Trim(unitLink);
    const std::string u = UpperCase(t);
    if (t.empty() || u == UpperCase(kUnitLinkUsb)) return UnitLinkKind::Usb;
    if (u == UpperCase(kUnitLinkSimulator)) return UnitLinkKind::Simulator;
    if (!t.empty() && t.front() == '/') return UnitLinkKind::PortPath;
    return UnitLinkKind::Invalid;
}

std::unique_ptr<DriverBackend> MakeDriverBackend(const std::string& unitLink, Clock& clock,
                                                 const SimulatorSettings& simulator) {
    switch (ClassifyUnitLink(unitLink)) {
        case UnitLinkKind::Simulator:
            return std::make_unique<SimulatedUnit>(clock, simulator);
        case UnitLinkKind::PortPath:
            return std::make_unique<SerialBackend>(clock, Trim(unitLink));
        case UnitLinkKind::Usb:
        case UnitLinkKind::Invalid:
            break;
    }
    return std::make_unique<FtdiBackend>(clock, MakeLibFtdi());
}

DeviceLink::DeviceLink(std::unique_ptr<DriverBackend> backend, Clock& clock, Prompt& prompt,
                       StatusCodes& status, BurstBuffer& burst)
    : backend_(std::move(backend)),
      driver_(*backend_, prompt),
      unit_(driver_, clock, prompt, status, burst) {}

DeviceLink::DeviceLink(const ProgramSettings& settings, const SimulatorSettings& simulator,
                       Clock& clock, Prompt& prompt, StatusCodes& status, BurstBuffer& burst)
    : DeviceLink(MakeDriverBackend(settings.UnitLink, clock, simulator), clock, prompt, status,
                 burst) {
    unit_.ApplySettings(settings);
}

SimulatedUnit* DeviceLink::simulator() {
    return dynamic_cast<SimulatedUnit*>(backend_.get());
}

}  // namespace tnx
