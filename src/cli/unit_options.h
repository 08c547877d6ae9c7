#pragma once
// The options of the commands that talk to a unit (units, burst): the program's settings from
// tnxparam.ini in the program folder (the defaults when it is missing, said on stderr), then
//   --link usb|simulator|PATH    instead of the UnitLink setting
//   --sim-settings FILE          the simulated unit's "Simulator" section from another file
//   --shots N                    shots a burst of the simulated unit

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/program_settings.h"
#include "device/sim/simulator_settings.h"

namespace tnx {
class Prompt;
}

namespace tnx::cli {

struct UnitOptions {
    ProgramSettings settings;
    SimulatorSettings simulator;
};

// Qt Serial Port wants an application object on the thread that uses it; this makes one for the
// command's lifetime when none exists.
class QtCoreScope {
  public:
    QtCoreScope();
    ~QtCoreScope();

  private:
    struct App;
    std::unique_ptr<App> app_;
};

// Takes the options out of `args`; false with `error` set when one is malformed. Says on `err`
// when the settings file is missing or unreadable and the defaults are used.
bool ReadUnitOptions(std::vector<std::string>& args, Prompt& prompt, std::ostream& err,
                     UnitOptions& options, std::string& error);

}  // namespace tnx::cli
