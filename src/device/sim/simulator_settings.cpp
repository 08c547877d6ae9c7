/*
 * Turns the Simulator section into SimulatorSettings. Each key is read with the current field as
 * its default and then clamped, so a missing key keeps its default and a value out of range is
 * pulled to the nearest bound. ApplySimulatedRange then copies the range part of the result into a
 * test record.
 */
#include "device/sim/simulator_settings.h"

#include <algorithm>
#include <cmath>

#include "core/ini_file.h"
#include "core/text_util.h"

namespace tnx {

namespace {

// Non-finite values go to the lower bound, not to the default: NaN for Baro gives 10.
double Range(double v, double lo, double hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

// Letters or digits of a set, upper-cased, anything else dropped.
std::string Letters(const std::string& text, const std::string& allowed) {
    // Each letter is kept once, in order of first appearance: "d, b d a" against ABCD gives "DBA".
    std::string out;
    for (char c : UpperCase(text))
        if (allowed.find(c) != std::string::npos && out.find(c) == std::string::npos) out += c;
    return out;
}

}  // namespace

SimulatorSettings ReadSimulatorSettings(const IniFile& ini) {
    SimulatorSettings s;
    const char* sec = kSimulatorSection;
    auto real = [&](const char* key, double& v, double lo, double hi) {
        v = Range(ini.readReal(sec, key, v, '.'), lo, hi);
    };
    auto integer = [&](const char* key, int& v, int lo, int hi) {
        v = std::clamp(ini.readInt(sec, key, v), lo, hi);
    };

    s.SerialNo = Trim(ini.readString(sec, "SerialNo", s.SerialNo));
    // A blank serial number falls back to the default, so the unit always lists with one.
    if (s.SerialNo.empty()) s.SerialNo = SimulatorSettings{}.SerialNo;
    std::string fw = Trim(ini.readString(sec, "Firmware", s.Firmware));
    // Longer versions are cut to three characters; a shorter one is kept as given.
    if (!fw.empty()) s.Firmware = fw.substr(0, 3);
    integer("LatencyMs", s.LatencyMs, 0, 1000);
    integer("ResetMs", s.ResetMs, 0, 60000);
    // Seed is not clamped, and a negative value wraps: -1 becomes 4294967295.
    s.Seed = static_cast<uint32_t>(ini.readInt(sec, "Seed", static_cast<int32_t>(s.Seed)));

    integer("Shots", s.Shots, 0, 400);
    real("RateOfFire", s.RateOfFire, 1, 12000);
    real("FireDelayMs", s.FireDelayMs, 0, 600000);
    real("MuzzleVelocity", s.MuzzleVelocity, 100, 30000);
    real("VelocitySpread", s.VelocitySpread, 0, 1000);
    real("TargetVelocity", s.TargetVelocity, 100, 30000);
    real("MuzlToScr1", s.MuzlToScr1, 0, 1000);
    // The lower bound keeps the screen spacing above zero.
    real("Scr1ToScr2", s.Scr1ToScr2, 0.01, 100);
    real("MuzlToTrgt", s.MuzlToTrgt, 0, 10000);
    real("TrgtSize", s.TrgtSize, 1, 1000);
    real("GroupCenterHorz", s.GroupCenterHorz, -1000, 1000);
    real("GroupCenterVert", s.GroupCenterVert, -1000, 1000);
    real("GroupSpread", s.GroupSpread, 0, 1000);
    real("Temp", s.Temp, -100, 200);
    real("Humid", s.Humid, 0, 100);
    real("Baro", s.Baro, 10, 40);
    real("Alt", s.Alt, -2000, 40000);
    real("SpeedOfSound", s.SpeedOfSound, 0, 3000);

    SimulatorFaults& f = s.Faults;
    f.SilentMics = Letters(ini.readString(sec, "SilentMics", ""), "ABCD");
    f.SilentScreens = Letters(ini.readString(sec, "SilentScreens", ""), "12");
    const std::string cs = UpperCase(Trim(ini.readString(sec, "BadChecksum", "no")));
    // The value is matched after trimming and upper-casing, so " Once " works; anything else, a
    // typo included, means no fault.
    f.BadChecksum = cs == "ONCE"     ? ChecksumFault::Once
                    : cs == "ALWAYS" ? ChecksumFault::Always
                                     : ChecksumFault::None;
    // 0 turns each block fault off; block numbers start at 1.
    integer("LostCommaBlock", f.LostCommaBlock, 0, 1000);
    integer("ExtraCommaBlock", f.ExtraCommaBlock, 0, 1000);
    integer("StallBlock", f.StallBlock, 0, 1000);
    integer("TrickleMs", f.TrickleMs, 0, 10000);
    f.NoAnswer = Letters(ini.readString(sec, "NoAnswer", ""), "EXMDR");
    f.Garbage = ini.readBool(sec, "Garbage", false);
    f.Chatter = ini.readBool(sec, "Chatter", false);
    f.PowerLoss = ini.readBool(sec, "PowerLoss", false);
    f.Unplugged = ini.readBool(sec, "Unplugged", false);
    return s;
}

// Muzzle velocity, spreads, group centre, shot count and speed of sound are not copied, and the
// record's other fields keep their values.
void ApplySimulatedRange(const SimulatorSettings& s, TestRecord& rec) {
    rec.Gun.RateOfFire = s.RateOfFire;
    rec.MuzlToScr1 = s.MuzlToScr1;
    rec.Scr1ToScr2 = s.Scr1ToScr2;
    rec.MuzlToTrgt = s.MuzlToTrgt;
    rec.TrgtSize = s.TrgtSize;
    rec.TrgtVel = s.TargetVelocity;
    rec.Temp = s.Temp;
    rec.Humid = s.Humid;
    rec.Baro = s.Baro;
    rec.Alt = s.Alt;
}

}  // namespace tnx
