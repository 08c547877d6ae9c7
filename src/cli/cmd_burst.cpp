// tarnx-cli burst: connects to the unit (or the simulated one), arms it, waits while the burst is
// fired, stops it, transfers the data set and prints the decoded burst.

#include <atomic>
#include <cmath>
#include <csignal>
#include <fstream>
#include <ostream>

#include "cli/burst_output.h"
#include "cli/command.h"
#include "cli/console_prompt.h"
#include "cli/unit_options.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "core/status_codes.h"
#include "device/unit_link.h"

namespace tnx::cli {
namespace {

const char* kUsage =
    "burst [--link usb|simulator|PATH] [--wait SECONDS] [--shots N] [--sim-settings FILE] "
    "[--keep | --held] [--real-time] [--capture FILE] [--json] [--raw]";

// Ctrl-C asks the running step to stop; the handler only sets the flag, the clock's event pump
// hands it to the protocol, which then ends the transfer with the unit told it is done.
std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted = true;
}

class InterruptScope {
  public:
    InterruptScope() {
        g_interrupted = false;
        previous_ = std::signal(SIGINT, OnInterrupt);
    }
    ~InterruptScope() { std::signal(SIGINT, previous_); }

  private:
    void (*previous_)(int) = SIG_DFL;
};

int Fail(std::ostream& err, const std::string& text) {
    err << "tarnx-cli burst: " << text << "\n";
    return 2;
}

int Burst(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = hasFlag(args, "--json");
    const bool raw = hasFlag(args, "--raw");
    const bool held = hasFlag(args, "--held");
    const bool keep = hasFlag(args, "--keep") || held;
    const bool realTime = hasFlag(args, "--real-time");
    bool ok = true;
    const std::string waitText = takeOption(args, "--wait", ok);
    if (!ok) return Fail(err, "--wait needs a number of seconds");
    const std::string capture = takeOption(args, "--capture", ok);
    if (!ok) return Fail(err, "--capture needs a file");
    ConsolePrompt prompt(err);
    UnitOptions o;
    std::string error;
    if (!ReadUnitOptions(args, prompt, err, o, error)) return Fail(err, error);
    if (!args.empty()) return Fail(err, "unexpected argument " + args[0]);

    const bool simulator = ClassifyUnitLink(o.settings.UnitLink) == UnitLinkKind::Simulator;
    // How long to wait for the burst: as long as the simulated burst lasts, or ten seconds for
    // someone to fire one at a real unit.
    double waitSeconds = 10;
    if (simulator) {
        const auto& s = o.simulator;
        waitSeconds =
            std::ceil((s.FireDelayMs + std::max(0, s.Shots - 1) * 60000.0 / s.RateOfFire) /
                      1000.0) +
            1;
    }
    if (!waitText.empty()) {
        auto v = ParseFloat(waitText);
        if (!v || *v < 0 || *v > 3600) return Fail(err, "--wait takes 0 to 3600 seconds");
        waitSeconds = *v;
    }

    QtCoreScope qt;
    // The simulated unit runs on virtual time unless asked to keep the real pace.
    SystemClock systemClock;
    VirtualClock virtualClock;
    Clock& clock = simulator && !realTime ? static_cast<Clock&>(virtualClock) : systemClock;
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link(o.settings, o.simulator, clock, prompt, status, burst);
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
    transfer.setRecordRawTNXData(raw);
    connection.setKeepDataOnConnect(keep);
    InterruptScope interrupt;
    auto checkInterrupt = [&link] {
        if (g_interrupted) link.io().requestAbort();
    };
    systemClock.eventPump = checkInterrupt;
    virtualClock.onAdvance([&](uint64_t) { checkInterrupt(); });

    bool transferred = false;
    if (connection.ConnectUnit()) {
        // With --held the unit is not armed: the burst it already holds is taken.
        if (held || (connection.SendCommand("M", 20, 10) == DeviceStatusCode::Ok &&
                     link.io().WaitMs(static_cast<uint64_t>(waitSeconds * 1000)) &&
                     connection.SendCommand("X") == DeviceStatusCode::Ok)) {
            transfer.ReadDataSet();
            transferred = true;
        }
    }
    if (!capture.empty() && transferred) {
        std::ofstream f(capture, std::ios::binary | std::ios::trunc);
        f << transfer.DataSetText();
        if (!f) err << "tarnx-cli burst: could not write " << capture << "\n";
    }
    BurstReport report{status.DeviceStatus,
                       transfer.FirmwareVersion(),
                       &burst,
                       raw ? &transfer.RawDataLines() : nullptr,
                       connection.ConnectedSerialNo(),
                       transferred ? transfer.TransferSeconds() : -1};
    if (json)
        PrintBurstJson(report, out);
    else
        PrintBurst(report, out);
    connection.CloseUnit(false);
    if (g_interrupted) {
        err << "tarnx-cli burst: interrupted; the unit keeps what it holds (take it with --held)\n";
        return 130;
    }
    return status.DeviceStatus == DeviceStatusCode::Ok && transferred ? 0 : 1;
}

const CommandRegistration registration{{
    "burst",
    kUsage,
    "Arm the unit (or --link simulator), wait, stop, transfer and print the burst; --keep connects "
    "without a reset (a pseudo-terminal has no DTR), --held takes the burst the unit holds",
    Burst,
}};

}  // namespace
}  // namespace tnx::cli
