#pragma once
// How tarnx-cli prints a decoded burst (the burst and decode commands): the device status with
// its text, the firmware version, the burst type and shot count, and per shot the seven counts;
// the raw-data lines instead of the table with --raw; JSON with --json.

#include <iosfwd>
#include <string>
#include <vector>

#include "core/device_status_code.h"
#include "device/burst_buffer.h"

namespace tnx::cli {

struct BurstReport {
    DeviceStatusCode DeviceStatus = DeviceStatusCode::Ok;
    std::string FirmwareVersion;
    const BurstBuffer* burst = nullptr;
    const std::vector<std::string>* rawLines = nullptr;  // printed when given
    std::string serialNo;                                // the unit, when there was one
    double transferSeconds = -1;                         // printed when not negative
};

void PrintBurst(const BurstReport& r, std::ostream& out);
void PrintBurstJson(const BurstReport& r, std::ostream& out);

}  // namespace tnx::cli
