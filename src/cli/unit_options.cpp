/*
 * Builds the options of the commands that talk to a unit. The --link, --sim-settings and --shots
 * values are taken out of the argument list first. The program settings are then read from the
 * program folder, or defaulted, and --link overrides their UnitLink. The simulator settings are
 * read from the default settings file or from the named one, and --shots overrides their shot
 * count. QtCoreScope makes a QCoreApplication only when none exists, and it lasts as long as the
 * scope.
 */
#include "cli/unit_options.h"

#include <QCoreApplication>

#include "cli/command.h"
#include "cli/file_session.h"
#include "core/ini_file.h"
#include "core/number_format.h"
#include "core/parameter_table.h"
#include "core/program_folder.h"

namespace tnx::cli {

struct QtCoreScope::App {
    int argc = 1;
    char name[10] = "tarnx-cli";
    char* argv[2] = {name, nullptr};
    // QCoreApplication keeps references to argc and argv, so they are declared before it. This
    // means they are built before the application and destroyed after it.
    QCoreApplication app{argc, argv};
};

QtCoreScope::QtCoreScope() {
    if (!QCoreApplication::instance()) app_ = std::make_unique<App>();
}

QtCoreScope::~QtCoreScope() = default;

bool ReadUnitOptions(std::vector<std::string>& args, Prompt& prompt, std::ostream& err,
                     UnitOptions& o, std::string& error) {
    bool ok = true;
    const std::string link = takeOption(args, "--link", ok);
    if (!ok) return error = "--link needs usb, simulator or a port path", false;
    const std::string simFile = takeOption(args, "--sim-settings", ok);
    if (!ok) return error = "--sim-settings needs a file", false;
    const std::string shots = takeOption(args, "--shots", ok);
    if (!ok) return error = "--shots needs a number", false;

    const std::string folder = LocateProgramFolder();
    ParameterTable table;
    // The unit link and the serial number come from this file: a script must learn when they
    // are the defaults instead.
    ReadSettingsOrDefaults(o.settings, table, folder, prompt, err);
    if (!link.empty()) o.settings.UnitLink = link;

    IniFile ini;
    const std::string simPath = simFile.empty() ? folder + kSettingsFileName : simFile;
    // A missing settings file in the program folder is not an error here. Only a --sim-settings
    // file that cannot be loaded ends the command.
    if (!ini.load(simPath) && !simFile.empty()) return error = "cannot read " + simFile, false;
    o.simulator = ReadSimulatorSettings(ini);
    if (!shots.empty()) {
        auto n = ParseInt(shots);
        // Both ends are allowed: "0" and "400" pass, while "-1", "401" or text that is not a
        // number fail.
        if (!n || *n < 0 || *n > 400) return error = "--shots takes 0 to 400", false;
        o.simulator.Shots = *n;
    }
    return true;
}

}  // namespace tnx::cli
