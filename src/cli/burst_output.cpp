/*
 * Prints a BurstReport either as aligned text or as a single line holding one JSON object. Both
 * forms read the burst through r.burst, which must not be null. They print the status code with
 * its text and add the unit and transfer time only when present. Shots are read from index 1 to
 * BurstShotCount in the per-channel arrays.
 */
#include "cli/burst_output.h"

#include <iomanip>
#include <ostream>

#include "cli/command.h"
#include "device/device_status.h"

namespace tnx::cli {

namespace {

// A zero type byte prints as an empty string rather than as a NUL character.
std::string TypeText(char type) {
    return type ? std::string(1, type) : std::string();
}

}  // namespace

void PrintBurst(const BurstReport& r, std::ostream& out) {
    const BurstBuffer& b = *r.burst;
    out << "DeviceStatus: " << CodeNumber(r.DeviceStatus) << " "
        << DeviceErrorTextOf(r.DeviceStatus) << "\n";
    if (!r.serialNo.empty()) out << "Unit: " << r.serialNo << "\n";
    if (r.transferSeconds >= 0)
        out << "TransferSeconds: " << std::fixed << std::setprecision(3) << r.transferSeconds
            << std::defaultfloat << "\n";
    out << "FirmwareVersion: " << r.FirmwareVersion << "\n";
    out << "BurstType: " << TypeText(b.BurstType) << "\n";
    out << "BurstShotCount: " << b.BurstShotCount << "\n";
    // In the text form, raw lines replace the shot table; the JSON form prints both.
    if (r.rawLines) {
        for (const auto& line : *r.rawLines) out << line << "\n";
        return;
    }
    if (b.BurstShotCount == 0) return;
    // Columns are right-aligned, four wide for the shot and eleven for each count; for example,
    // shot 3 prints as three spaces followed by 3.
    out << std::setw(4) << "Shot";
    for (const char* h : {"Scrn1", "Scrn2", "FirstMic", "MicA", "MicB", "MicC", "MicD"})
        out << std::setw(11) << h;
    out << "\n";
    for (int i = 1; i <= b.BurstShotCount; ++i) {
        out << std::setw(4) << i;
        for (uint32_t v :
             {b.Scrn1[i], b.Scrn2[i], b.FirstMic[i], b.MicA[i], b.MicB[i], b.MicC[i], b.MicD[i]})
            out << std::setw(11) << v;
        out << "\n";
    }
}

void PrintBurstJson(const BurstReport& r, std::ostream& out) {
    const BurstBuffer& b = *r.burst;
    out << "{\"DeviceStatus\":" << CodeNumber(r.DeviceStatus)
        << ",\"DeviceErrorText\":" << jsonString(DeviceErrorTextOf(r.DeviceStatus));
    if (!r.serialNo.empty()) out << ",\"Unit\":" << jsonString(r.serialNo);
    // Here the seconds use the stream's default float format, unlike the three decimals of the
    // text form.
    if (r.transferSeconds >= 0) out << ",\"TransferSeconds\":" << r.transferSeconds;
    out << ",\"FirmwareVersion\":" << jsonString(r.FirmwareVersion)
        << ",\"BurstType\":" << jsonString(TypeText(b.BurstType))
        << ",\"BurstShotCount\":" << b.BurstShotCount << ",\"Shots\":[";
    for (int i = 1; i <= b.BurstShotCount; ++i) {
        // A comma precedes every shot except the first, which keeps the array valid JSON.
        out << (i > 1 ? "," : "") << "{\"Shot\":" << i << ",\"Scrn1\":" << b.Scrn1[i]
            << ",\"Scrn2\":" << b.Scrn2[i] << ",\"FirstMic\":" << b.FirstMic[i]
            << ",\"MicA\":" << b.MicA[i] << ",\"MicB\":" << b.MicB[i] << ",\"MicC\":" << b.MicC[i]
            << ",\"MicD\":" << b.MicD[i] << "}";
    }
    out << "]";
    if (r.rawLines) {
        out << ",\"RawDataLines\":[";
        for (size_t k = 0; k < r.rawLines->size(); ++k)
            out << (k ? "," : "") << jsonString((*r.rawLines)[k]);
        out << "]";
    }
    out << "}\n";
}

}  // namespace tnx::cli
