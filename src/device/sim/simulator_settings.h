#pragma once
// The settings of the simulated unit: the section "Simulator" of tnxparam.ini (read only). It
// describes the unit (serial number, firmware, timing), the burst it records (a physical model of
// the gun, the screens, the target and the air) and faults to inject. Every key is optional.
//
//   SerialNo        serial number the unit lists with                     TNX00001
//   Firmware        three-digit firmware version sent with every data set 123
//   LatencyMs       ms from the last byte of a command to the answer      2
//   ResetMs         ms from the end of the reset pulse to its "R"         250
//   Seed            seed of the burst generator (same seed, same bursts)  1
//   Shots           shots per burst, 0..400                               10
//   RateOfFire      rounds per minute                                     600
//   FireDelayMs     ms from arming to the first shot                      1000
//   MuzzleVelocity  ft/s                                                  2800
//   VelocitySpread  standard deviation of the muzzle velocity, ft/s       15
//   TargetVelocity  ft/s at the target (scaled per shot with its muzzle velocity)   2500
//   MuzlToScr1      muzzle to screen 1, ft                                10
//   Scr1ToScr2      screen spacing, ft                                    4
//   MuzlToTrgt      muzzle to target, ft                                  300
//   TrgtSize        side of the square of microphones, in                 48
//   GroupCenterHorz, GroupCenterVert   centre of the group, in (right, up) 0, 0
//   GroupSpread     standard deviation of the impacts per axis, in        3
//   Temp, Humid, Baro, Alt   the air: °F, %, in Hg, ft                    59, 78, 29.53, 0
//   SpeedOfSound    ft/s; 0 = from the air as the program computes it     0
// Faults:
//   SilentMics      microphones that never trigger, letters A..D          (none)
//   SilentScreens   screens that never trigger, digits 1 and 2            (none)
//   BadChecksum     no | once | always                                    no
//   LostCommaBlock, ExtraCommaBlock   block number (1 = first) sent with a comma missing or extra
//   StallBlock      block number after whose first half the unit goes quiet
//   TrickleMs       ms between the bytes of a data set (0: the line's pace)   0
//   NoAnswer        commands the unit ignores: letters of E, X, M, D, and R for the reset
//   Garbage         noise bytes before every answer                       False
//   Chatter         the unit talks without end                            False
//   PowerLoss       the unit is off (the USB side still lists)            False
//   Unplugged       the cable is pulled                                   False

#include <cstdint>
#include <string>

#include "core/test_record.h"

namespace tnx {

class IniFile;

inline constexpr const char* kSimulatorSection = "Simulator";

enum class ChecksumFault { None, Once, Always };

struct SimulatorFaults {
    std::string SilentMics;
    std::string SilentScreens;
    ChecksumFault BadChecksum = ChecksumFault::None;
    int LostCommaBlock = 0;
    int ExtraCommaBlock = 0;
    int StallBlock = 0;
    int TrickleMs = 0;
    std::string NoAnswer;
    bool Garbage = false;
    bool Chatter = false;
    bool PowerLoss = false;
    bool Unplugged = false;

    bool ignores(char command) const { return NoAnswer.find(command) != std::string::npos; }
};

struct SimulatorSettings {
    std::string SerialNo = "TNX00001";
    std::string Firmware = "123";
    int LatencyMs = 2;
    int ResetMs = 250;
    uint32_t Seed = 1;

    int Shots = 10;
    double RateOfFire = 600;
    double FireDelayMs = 1000;
    double MuzzleVelocity = 2800;
    double VelocitySpread = 15;
    double TargetVelocity = 2500;
    double MuzlToScr1 = 10;
    double Scr1ToScr2 = 4;
    double MuzlToTrgt = 300;
    double TrgtSize = 48;
    double GroupCenterHorz = 0;
    double GroupCenterVert = 0;
    double GroupSpread = 3;
    double Temp = 59;
    double Humid = 78;
    double Baro = 29.53;
    double Alt = 0;
    double SpeedOfSound = 0;

    SimulatorFaults Faults;
};

// Reads the "Simulator" section; missing or unreadable keys keep their defaults and values are
// brought into ranges the model can run with.
SimulatorSettings ReadSimulatorSettings(const IniFile& ini);

// Copies the simulated range (gun rate, distances, target, expected velocity, air) into a test
// record, so that the group the simulated unit fires is computed with the setup it was fired on.
void ApplySimulatedRange(const SimulatorSettings& s, TestRecord& rec);

}  // namespace tnx
