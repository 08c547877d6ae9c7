// tarnex-sim: the simulated unit served on a pseudo-terminal, for trying the serial backend (and
// the whole program) against a real tty without hardware. It prints the port's path; give that
// path as UnitLink in tnxparam.ini. The unit is set up by the "Simulator" section of the settings
// file (the program folder's tnxparam.ini, or the file given with --settings).
//
//   tarnex-sim [--settings FILE] [--shots N]
//
// A pseudo-terminal has no DTR line. The server resets the unit where a real USB-serial tty would
// have pulsed it (every open of the port, as the tty layer raises DTR), but the program's own
// reset cannot reach it and fails with code 10: connect with data kept. Unplugged=True pulls the
// cable at once (the port disappears).

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "device/sim/pty_unit_server.h"
#include "device/sim/simulator_settings.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

int Usage() {
    std::cerr << "Usage: tarnex-sim [--settings FILE] [--shots N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsPath = tnx::LocateProgramFolder() + tnx::kSettingsFileName;
    int shots = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--settings" && i + 1 < argc) {
            settingsPath = argv[++i];
        } else if (a == "--shots" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 0 || n > 400) return Usage();
            shots = static_cast<int>(n);
        } else {
            return Usage();
        }
    }
    tnx::IniFile ini;
    if (!ini.load(settingsPath))
        std::cerr << "tarnex-sim: no settings in " << settingsPath << ", using the defaults\n";
    tnx::SimulatorSettings settings = tnx::ReadSimulatorSettings(ini);
    if (shots >= 0) settings.Shots = shots;

    tnx::PtyUnitServer server(settings);
    if (!server.open()) {
        std::cerr << "tarnex-sim: " << server.error() << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << server.portPath() << std::endl;
    std::cerr << "tarnex-sim: unit " << settings.SerialNo << " with " << settings.Shots
              << " shots a burst on " << server.portPath() << "; Ctrl-C ends\n";
    server.serve(g_stop);
    return 0;
}
