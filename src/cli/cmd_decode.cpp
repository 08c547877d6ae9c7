// tarnx-cli decode FILE: decodes a captured data set (the text the unit sent, blocks joined)
// exactly as the program does after a transfer, so that captures from the field become fixtures.

#include <fstream>
#include <iterator>
#include <ostream>

#include "cli/burst_output.h"
#include "cli/command.h"
#include "device/data_set.h"

namespace tnx::cli {
namespace {

int Decode(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = hasFlag(args, "--json");
    const bool raw = hasFlag(args, "--raw");
    if (args.size() != 1) {
        err << "Usage: tarnx-cli decode FILE [--json] [--raw]\n";
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        err << "tarnx-cli decode: cannot read " << args[0] << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    BurstBuffer burst;
    DecodeOutput decoded;
    const DeviceStatusCode status = DecodeDataSetText(text, raw, burst, decoded);
    BurstReport report;
    report.DeviceStatus = status;
    report.FirmwareVersion = decoded.FirmwareVersion;
    report.burst = &burst;
    report.rawLines = raw ? &decoded.RawDataLines : nullptr;
    if (json)
        PrintBurstJson(report, out);
    else
        PrintBurst(report, out);
    return status == DeviceStatusCode::Ok ? 0 : 1;
}

const CommandRegistration registration{{
    "decode",
    "decode FILE [--json] [--raw]",
    "Decode a captured data set as the program does and print the burst (--raw: raw-data lines)",
    Decode,
}};

}  // namespace
}  // namespace tnx::cli
