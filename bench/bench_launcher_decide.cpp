// The launcher's work before tarnx runs, on this machine: renew the user's folder (links to every
// shipped file of an installed program folder), read the settings there, look at the USB bus
// for the unit and start tarnx (a starter that only records). The goal is 0.3 s for the whole
// launcher program including Qt's start; this part should stay a few milliseconds, against the
// bare lower bound of creating the same number of links.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/launcher_flow.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tnx;
namespace fs = std::filesystem;

// The files of an installed program folder, by name.
constexpr const char* kShipped[] = {"tarnx",
                                    "tarnx-launcher",
                                    "pickdir",
                                    "tarnx-cli",
                                    "tnxparam.ini",
                                    "tnxsysunits.ini",
                                    "wdtable.pbl",
                                    "BWLogo.bmp",
                                    "ClrLogo.bmp",
                                    "TarnxDemo.tnx",
                                    "70-tarnx.rules",
                                    "tarnx-install-udev-rule",
                                    "TarnxUserManual.pdf"};

struct Installed {
    std::string dir;
    std::string program;
    std::string home;
    Installed() {
        char tmpl[] = "/tmp/tarnx-bench-launcher-XXXXXX";
        dir = ::mkdtemp(tmpl);
        program = dir + "/lib/";
        home = dir + "/home";
        fs::create_directories(program);
        fs::create_directories(home);
        for (const char* name : kShipped) std::ofstream(program + name) << "x";
        std::ofstream(program + "tnxparam.ini") << "[Program Settings]\nUnitLink=usb\n";
    }
    ~Installed() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

class RecordingStarter : public ProcessStarter {
  public:
    bool startDetached(const std::string&, const std::vector<std::string>&, const std::string&,
                       const std::string&) override {
        return true;
    }
    int run(const std::string&, const std::vector<std::string>&) override { return 0; }
    std::string findProgram(const std::string&) override { return {}; }
};

void BM_LauncherCreate(benchmark::State& state) {
    Installed inst;
    LaunchSystem sys = CurrentSystem(inst.program);
    sys.programFolderWritable = false;
    sys.home = inst.home;
    RecordingStarter starter;
    ScriptedPrompt prompt;
    for (auto _ : state) {
        LauncherFlow flow(sys, inst.program, starter, prompt, {});
        benchmark::DoNotOptimize(flow.Create());
    }
}
BENCHMARK(BM_LauncherCreate)->Unit(benchmark::kMicrosecond);

// The lower bound: renewing the same links, nothing else.
void BM_RenewLinksOnly(benchmark::State& state) {
    Installed inst;
    const fs::path own = fs::path(inst.home) / "Tarnx";
    fs::create_directories(own);
    for (auto _ : state) {
        for (const char* name : kShipped) {
            std::error_code ec;
            fs::remove(own / name, ec);
            fs::create_symlink(fs::path(inst.program) / name, own / name, ec);
        }
    }
}
BENCHMARK(BM_RenewLinksOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
