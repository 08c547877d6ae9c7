// The program's unit link (protocol, driver, our libftdi1 backend) over the real libftdi1 and
// libusb, down to an emulated FT232R: what the chip is told when the link opens, configures,
// closes, reopens and cycles the port; that only a reset touches DTR; that a 400-shot data set
// comes through the chip's packet framing byte for byte; and that a chip pulled in the middle of a
// transfer fails it at once with the protocol's codes and can be plugged in again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/clock.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/ftdi_backend.h"
#include "device/sim/burst_model.h"
#include "device/unit_link.h"
#include "support/emulated/emulated_ftdi.h"
#include "support/scripted_prompt.h"

namespace tnx::testing {
namespace {

using Ms = std::chrono::milliseconds;

SimulatorSettings Unit400() {
    SimulatorSettings s;
    s.Shots = 400;
    return s;
}

// The program's side: the link as the main program builds it for UnitLink=usb.
struct ProgramLink {
    SystemClock clock;
    ScriptedPrompt prompt;
    StatusCodes codes;
    BurstBuffer burst;
    UnitLink link{std::make_unique<FtdiBackend>(clock, MakeLibFtdi()), clock, prompt, codes, burst};
    UnitConnection& connection() { return link.connection(); }
    DataSetTransfer& transfer() { return link.transfer(); }
    LinkIo& io() { return link.io(); }
};

// The chip with the unit behind it holding a 400-shot burst; returns the data set it will send.
std::string HoldBurst(EmulatedFtdi& chip) {
    std::string text;
    chip.withUnit([&](UnitModel& u) {
        u.holdBurst(GenerateBurst(u.settings(), 0));
        text = u.dataSetText();
    });
    return text;
}

size_t HeldShots(EmulatedFtdi& chip) {
    size_t n = 0;
    chip.withUnit([&](UnitModel& u) { n = u.heldShots(); });
    return n;
}

// A plugged chip whose unit holds a 400-shot burst, and the program's link to it.
class EmulatedFtdiLink : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(chip.plug());
        ASSERT_TRUE(WaitForDeviceCount(p.link.backend(), 1));
        dataSet = HoldBurst(chip);
    }

    EmulatedFtdi chip{Unit400(), 10};
    std::string dataSet;
    ProgramLink p;
};

TEST_F(EmulatedFtdiLink, OpenCloseReopenAndPortCycleLeaveDtrAndTheBurstAlone) {
    p.connection().setKeepDataOnConnect(true);

    ASSERT_TRUE(p.connection().ConnectUnit()) << p.io().DeviceStatus();
    ChipState s = chip.state();
    // What the program asked of the chip: 115200 baud is a divisor of 26 with no fraction, 8N1,
    // the short latency, and ftdi_sio off the interface while the program has it.
    EXPECT_EQ(s.baudDivisor, 26);
    EXPECT_EQ(s.baudEighths, 0);
    EXPECT_EQ(s.lineProperty, 0x0008);
    EXPECT_EQ(s.latencyMs, FtdiBackend::kLatencyMs);
    EXPECT_TRUE(s.claimed);
    EXPECT_FALSE(s.kernelDriverBound);
    // With nothing to send the chip still answers every read, with its status bytes alone.
    EXPECT_EQ(p.link.driver().Read(), "");
    EXPECT_GT(chip.state().emptyPackets, s.emptyPackets);

    p.connection().CloseUnit(false);
    EXPECT_FALSE(chip.state().claimed);
    EXPECT_FALSE(chip.state().kernelDriverBound);
    ASSERT_TRUE(p.connection().ConnectUnit()) << p.io().DeviceStatus();
    p.connection().CloseUnit(true);  // the port cycle of the program's exit
    EXPECT_EQ(chip.state().usbResets, 1);
    ASSERT_TRUE(p.connection().ConnectUnit()) << p.io().DeviceStatus();

    s = chip.state();
    EXPECT_EQ(s.dtrChanges, 0);
    EXPECT_EQ(s.unitResets, 0);
    ASSERT_EQ(HeldShots(chip), 400u);

    // The whole data set through the chip's 64-byte packets, each opened by two status bytes:
    // one byte too many or too few and the text differs.
    const uint64_t before = chip.state().bytesToHost;
    p.transfer().ReadDataSet();
    ASSERT_EQ(p.io().DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(p.transfer().DataSetText(), dataSet);
    EXPECT_EQ(p.burst.BurstShotCount, 400);
    EXPECT_EQ(chip.state().bytesToHost - before, dataSet.size());
}

// Between a close and the next open, ftdi_sio on the chip would make a tty that services probing
// new serial ports open, raising DTR: the chip stays off ftdi_sio until the program ends.
TEST(EmulatedFtdiDriver, TheChipGoesBackToFtdiSioWhenTheProgramEndsNotWhenTheLinkCloses) {
    EmulatedFtdi chip(Unit400(), 10);
    ASSERT_TRUE(chip.plug());
    auto p = std::make_unique<ProgramLink>();
    p->connection().setKeepDataOnConnect(true);
    for (bool cycle : {false, true}) {
        ASSERT_TRUE(p->connection().ConnectUnit()) << p->io().DeviceStatus();
        EXPECT_FALSE(chip.state().kernelDriverBound);
        p->connection().CloseUnit(cycle);
        EXPECT_FALSE(chip.state().kernelDriverBound);
    }
    EXPECT_EQ(chip.state().kernelDriverAttaches, 0);
    p.reset();
    EXPECT_TRUE(chip.state().kernelDriverBound);
    EXPECT_EQ(chip.state().kernelDriverAttaches, 1);
    EXPECT_EQ(chip.state().dtrChanges, 0);
}

TEST_F(EmulatedFtdiLink, AConnectionWithoutKeepDataPulsesDtrAndTheUnitForgetsItsBurst) {
    ASSERT_TRUE(p.connection().ConnectUnit()) << p.io().DeviceStatus();
    const ChipState s = chip.state();
    EXPECT_EQ(s.dtrChanges, 2);  // set, then cleared
    EXPECT_EQ(s.unitResets, 1);
    EXPECT_FALSE(s.dtr);
    EXPECT_EQ(HeldShots(chip), 0u);
}

TEST_F(EmulatedFtdiLink, APulledChipEndsTheTransferAtOnceAndAReplugConnectsAgain) {
    p.connection().setKeepDataOnConnect(true);
    ASSERT_TRUE(p.connection().ConnectUnit()) << p.io().DeviceStatus();

    chip.vanishAfterBytesToHost(dataSet.size() / 3);
    const auto start = std::chrono::steady_clock::now();
    p.transfer().ReadDataSet();
    const auto took = std::chrono::steady_clock::now() - start;
    // libusb's "no device" is a read failure of the transfer, reported as a failed data set; no
    // retry waits on a device that is gone.
    EXPECT_EQ(p.transfer().TransferFailCode(), DeviceStatusCode::DataSetReadError);
    EXPECT_TRUE(p.io().DeviceStatus() == DeviceStatusCode::BadChecksum ||
                p.io().DeviceStatus() == DeviceStatusCode::TooFewFields)
        << p.io().DeviceStatus();
    EXPECT_LT(took, Ms(p.io().ReadTimeoutLong() + 1000));
    EXPECT_LT(p.transfer().DataSetText().size(), dataSet.size());
    // The loop's watch of the link sees it too.
    EXPECT_FALSE(p.connection().CheckLink());
    EXPECT_EQ(p.io().DeviceStatus(), DeviceStatusCode::StatusReadError);

    chip.unplug();
    p.connection().CloseUnit(true);
    EXPECT_TRUE(WaitForDeviceCount(p.link.backend(), 0));

    // Plugged in again (the unit kept its power): the same program connects and takes the burst.
    ASSERT_TRUE(chip.plug());
    ASSERT_TRUE(WaitForDeviceCount(p.link.backend(), 1));
    ASSERT_TRUE(p.connection().ConnectUnit()) << p.io().DeviceStatus();
    p.transfer().ReadDataSet();
    ASSERT_EQ(p.io().DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(p.transfer().DataSetText(), dataSet);
    EXPECT_EQ(chip.state().dtrChanges, 0);
    EXPECT_EQ(chip.state().plugs, 2);
}

}  // namespace
}  // namespace tnx::testing
