// Choosing the link from the settings, and the simulated unit's own settings section.

#include "device/unit_link.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/ini_file.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/ftdi_backend.h"
#include "device/serial_backend.h"
#include "device/sim/simulated_unit.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

// Case and surrounding spaces are ignored, and an empty setting counts as Usb. A device path is
// PortPath, while a bare device name without a path, or a shortened word, is Invalid.
TEST(UnitLink, TheSettingNamesTheBackend) {
    const struct {
        const char* text;
        UnitLinkKind kind;
    } cases[] = {
        {"usb", UnitLinkKind::Usb},
        {"", UnitLinkKind::Usb},
        {" USB ", UnitLinkKind::Usb},
        {"Simulator", UnitLinkKind::Simulator},
        {"/dev/ttyUSB0", UnitLinkKind::PortPath},
        {"/dev/pts/3", UnitLinkKind::PortPath},
        {"ttyUSB0", UnitLinkKind::Invalid},
        {"sim", UnitLinkKind::Invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyUnitLink(c.text), c.kind) << c.text;

    // The temporary backend lives until the end of each full expression, so each dynamic_cast
    // checks a live object.
    VirtualClock clock;
    SimulatorSettings sim;
    EXPECT_NE(dynamic_cast<SimulatedUnit*>(MakeDriverBackend("simulator", clock, sim).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<FtdiBackend*>(MakeDriverBackend("usb", clock, sim).get()), nullptr);
    // An Invalid text such as "ttyUSB0" still yields the FTDI backend, as "usb" does.
    EXPECT_NE(dynamic_cast<FtdiBackend*>(MakeDriverBackend("ttyUSB0", clock, sim).get()), nullptr);
    EXPECT_NE(dynamic_cast<SerialBackend*>(MakeDriverBackend("/dev/ttyS0", clock, sim).get()),
              nullptr);
}

// Each setting reaches its part of the link: the serial number goes to connection(), the two
// timeouts to io(), and the raw-data flag to transfer().
TEST(UnitLink, TheProtocolTakesItsSettings) {
    ProgramSettings settings;
    settings.UnitLink = "simulator";
    settings.TNKDeviceSN = "TNX00001";
    settings.ReadTimeoutLong = 400;
    settings.ReadTimeoutShort = 80;
    settings.RecordRawTNXData = true;
    VirtualClock clock;
    ScriptedPrompt prompt;
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link(settings, SimulatorSettings{}, clock, prompt, status, burst);
    ASSERT_NE(link.simulator(), nullptr);
    EXPECT_EQ(link.connection().PreferredSerialNo(), "TNX00001");
    EXPECT_EQ(link.io().ReadTimeoutLong(), 400);
    EXPECT_EQ(link.io().ReadTimeoutShort(), 80);
    EXPECT_TRUE(link.transfer().RecordRawTNXData());
    // With the simulator, connecting succeeds without the prompt ever showing anything.
    EXPECT_TRUE(link.connection().ConnectUnit());
    EXPECT_TRUE(prompt.shown.empty());
}

// Shots=99 under [Program Settings] is ignored, and only the [Simulator] section is read. Firmware
// keeps three characters ("2045" gives "204"), and Shots 900 is held to 400. An unreadable Temp
// gives the default. Fault letter lists are uppercased and keep only accepted letters, so "bz a"
// gives "BA".
TEST(SimulatorSettings, TheSectionIsReadWithRangesAndFaults) {
    IniFile ini;
    ini.parse(
        "[Program Settings]\nShots=99\n"
        "[Simulator]\nSerialNo=ABC123\nFirmware=2045\nShots=900\nRateOfFire=750\n"
        "MuzzleVelocity=3100.5\nTrgtSize=48\nGroupCenterHorz=-4\nTemp=abc\n"
        "SilentMics=bz a\nSilentScreens=2\nBadChecksum=Once\nStallBlock=3\nNoAnswer=xe\n"
        "Unplugged=yes\n");
    const SimulatorSettings s = ReadSimulatorSettings(ini);
    EXPECT_EQ(s.SerialNo, "ABC123");
    EXPECT_EQ(s.Firmware, "204");
    EXPECT_EQ(s.Shots, 400);
    EXPECT_EQ(s.RateOfFire, 750);
    EXPECT_EQ(s.MuzzleVelocity, 3100.5);
    EXPECT_EQ(s.TrgtSize, 48);
    EXPECT_EQ(s.GroupCenterHorz, -4);
    EXPECT_EQ(s.Temp, 59);  // unreadable: the default
    EXPECT_EQ(s.Faults.SilentMics, "BA");
    EXPECT_EQ(s.Faults.SilentScreens, "2");
    EXPECT_EQ(s.Faults.BadChecksum, ChecksumFault::Once);
    EXPECT_EQ(s.Faults.StallBlock, 3);
    EXPECT_EQ(s.Faults.NoAnswer, "XE");
    EXPECT_TRUE(s.Faults.Unplugged);
    EXPECT_FALSE(s.Faults.Garbage);

    // An empty file gives every default, such as 10 shots and serial number "TNX00001".
    const SimulatorSettings none = ReadSimulatorSettings(IniFile{});
    EXPECT_EQ(none.Shots, 10);
    EXPECT_EQ(none.SerialNo, "TNX00001");
}

// The shipped file's [Simulator] section holds 35 keys. Reading it must give the same values as a
// default-constructed SimulatorSettings, with no faults switched on.
TEST(SimulatorSettings, TheShippedSectionListsEveryKeyAtItsDefault) {
    IniFile shipped;
    ASSERT_TRUE(shipped.load(tnx::test::DataDir() + "/tnxparam.ini"));
    EXPECT_EQ(shipped.keys(kSimulatorSection).size(), 35u);
    const SimulatorSettings s = ReadSimulatorSettings(shipped);
    const SimulatorSettings d;
    EXPECT_EQ(s.SerialNo, d.SerialNo);
    EXPECT_EQ(s.Firmware, d.Firmware);
    EXPECT_EQ(s.Shots, d.Shots);
    EXPECT_EQ(s.RateOfFire, d.RateOfFire);
    EXPECT_EQ(s.TargetVelocity, d.TargetVelocity);
    EXPECT_EQ(s.Baro, d.Baro);
    EXPECT_EQ(s.Faults.BadChecksum, ChecksumFault::None);
    EXPECT_FALSE(s.Faults.Unplugged);
}

}  // namespace
}  // namespace tnx
