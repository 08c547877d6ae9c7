// tarnx-cli units: the units attached, with their serial numbers, as the connection finds them.
// On the USB link every FTDI device is listed with its USB device node; one this user may not
// open says why and what fixes it, since the connection itself can only report that it failed.

#include <ostream>

#include "cli/command.h"
#include "cli/console_prompt.h"
#include "cli/unit_options.h"
#include "core/clock.h"
#include "device/ftdi_backend.h"
#include "device/serial_backend.h"
#include "device/unit_link.h"

namespace tnx::cli {
namespace {

// Reads the link options, makes the backend for that link, and gathers one entry per device found.
// Returns 2 when the options are refused or any argument is left over, otherwise 0.
int Units(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = hasFlag(args, "--json");
    ConsolePrompt prompt(err);
    UnitOptions o;
    std::string error;
    if (!ReadUnitOptions(args, prompt, err, o, error) || !args.empty()) {
        // The message is ReadUnitOptions' own error when it set one; otherwise it names the first
        // argument left over.
        err << "tarnx-cli units: " << (error.empty() ? "unexpected argument " + args[0] : error)
            << "\n";
        return 2;
    }
    QtCoreScope qt;
    SystemClock clock;
    auto backend = MakeDriverBackend(o.settings.UnitLink, clock, o.simulator);
    struct Unit {
        std::string serial, port, description, advice;
    };
    std::vector<Unit> units;
    // How devices are found depends on the backend: a serial backend lists ports, the USB backend
    // lists devices with their node, description and access advice, and any other backend gives a
    // count and then each serial number by index.
    if (auto* serial = dynamic_cast<SerialBackend*>(backend.get())) {
        for (const auto& p : serial->listPorts()) units.push_back({p.serial, p.location, {}, {}});
    } else if (auto* usb = dynamic_cast<FtdiBackend*>(backend.get())) {
        for (const auto& d : usb->listDevices())
            units.push_back({d.serial, d.node(), d.description, UsbAccessAdvice(d)});
    } else {
        uint32_t count = 0;
        backend->countDevices(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::string sn;
            // A device whose serial number cannot be read by index is left out of the list.
            if (backend->serialNumberByIndex(i, sn) == DrvOk)
                units.push_back({sn, "simulator", {}, {}});
        }
    }
    if (json) {
        out << "{\"units\":[";
        // "access" is true exactly when the entry has no advice, so a USB device that needs advice
        // reports false.
        for (size_t i = 0; i < units.size(); ++i)
            out << (i ? "," : "") << "{\"serial\":" << jsonString(units[i].serial)
                << ",\"port\":" << jsonString(units[i].port)
                << ",\"description\":" << jsonString(units[i].description)
                << ",\"access\":" << (units[i].advice.empty() ? "true" : "false")
                << ",\"advice\":" << jsonString(units[i].advice) << "}";
        out << "]}\n";
    } else if (units.empty()) {
        out << "No unit found.\n";
    } else {
        for (const auto& u : units) {
            // An empty serial number is shown as a placeholder so the line still starts with
            // something readable.
            out << (u.serial.empty() ? "(serial number unreadable)" : u.serial) << "  " << u.port;
            if (!u.description.empty()) out << "  " << u.description;
            out << "\n";
            if (!u.advice.empty()) out << "  " << u.advice << "\n";
        }
    }
    return 0;
}

const CommandRegistration registration{{
    "units",
    "units [--link usb|simulator|PATH] [--json]",
    "List the attached units with their serial numbers",
    Units,
}};

}  // namespace
}  // namespace tnx::cli
