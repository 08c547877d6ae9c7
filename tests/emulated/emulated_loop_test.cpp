// The test loop on the emulated chip, on real time: connect, arm, a 400-shot burst, the transfer;
// a program that stops with the burst untaken and starts again takes it over after the port cycle
// of its exit; a chip pulled during the transfer fails it at once, and once it is plugged in again
// the unit-status button takes the burst the unit still holds. Through all of it DTR moves only
// for the one reset of the first connection.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/clock.h"
#include "device/ftdi_backend.h"
#include "device/unit_link.h"
#include "run/run_fixture.h"
#include "support/emulated/emulated_ftdi.h"

namespace tnx::testing {
namespace {

constexpr int kShots = 400;

SimulatorSettings Unit() {
    SimulatorSettings s;
    s.Shots = kShots;
    s.RateOfFire = 12000;
    return s;
}

// The program's objects around one test loop, with the link over libftdi1 to the emulated chip.
// The loop timer is fired by hand (tick), as the GUI's timer would.
struct EmulatedRig {
    EmulatedFtdi chip{Unit(), 10};
    TempFolder folder;
    SystemClock clock;
    ScriptedPrompt prompt;
    StatusCodes codes;
    BurstBuffer burst;
    ProgramSettings settings;
    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    std::unique_ptr<ShotResults> results = std::make_unique<ShotResults>();
    TimingWindows windows;
    double speedOfSound = 0;
    RecordFiles files{codes, prompt, clock};
    FakeScreen screen;
    VirtualTimer loopTimer{clock, kLoopIntervalMs};
    VirtualTimer safetyTimer{clock, kSafetyIntervalMs};
    std::unique_ptr<UnitLink> link;
    std::unique_ptr<HeadlessConnector> connector;
    std::unique_ptr<TestLoopController> loop;

    EmulatedRig() {
        settings.TestFile = folder.file("TestData.tnx");
        settings.TempFilePath = folder.file(kTempFileName);
        screen.setup = Rig::SetupRecord("Lot 7");
        ApplySimulatedRange(Unit(), *screen.setup);
        *rec = *screen.setup;
        start();
    }

    // The program starting: a new link (a new libftdi1 context) and a new loop over the files.
    void start() {
        loop.reset();
        connector.reset();
        link = std::make_unique<UnitLink>(std::make_unique<FtdiBackend>(clock, MakeLibFtdi()),
                                          clock, prompt, codes, burst);
        connector = std::make_unique<HeadlessConnector>(*link, codes, prompt, clock);
        loop = std::make_unique<TestLoopController>(TestLoopParts{
            settings, folder.path(), *rec, *results, *link, burst, windows, speedOfSound, codes,
            files, prompt, clock, screen, *connector, loopTimer, safetyTimer});
    }

    // Plugs the chip in and waits until the program's libusb lists it.
    void plug() {
        ASSERT_TRUE(chip.plug());
        ASSERT_TRUE(WaitForDeviceCount(link->backend(), 1));
    }

    void tick() {
        if (loopTimer.active()) loopTimer.fire();
    }

    // Test, Begin Test, armed on the next tick, and the burst fired.
    void armAndFire() {
        loop->BeginTest();
        ASSERT_TRUE(loop->UnitConnected) << prompt.lastText();
        tick();
        ASSERT_EQ(loop->LoopState, LoopState::Armed) << prompt.lastText();
        // The unit fires its burst in a tenth of the time (the chip runs it ten times faster).
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
};

std::vector<int> OneTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST(EmulatedFtdiLoop, ABurstLeftInTheUnitIsTakenAfterTheProgramStopsAndStartsAgain) {
    EmulatedRig r;
    r.plug();
    r.armAndFire();
    const ChipState connected = r.chip.state();
    EXPECT_EQ(connected.unitResets, 1);  // a fresh connection starts the unit afresh

    // The operator closes the program without taking the burst: the exit cycles the port.
    r.link->connection().CloseUnit(true);
    r.start();
    const std::string question = HeldBurstQuestion(kShots, r.rec.get());
    r.prompt.answers = {Answer::Yes};
    r.loop->BeginTest();
    ASSERT_EQ(r.prompt.shown.size(), 1u) << r.prompt.lastText();
    EXPECT_EQ(r.prompt.shown[0].text, question);
    EXPECT_EQ(r.rec->ShotCount, kShots);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(r.rec->ShotCount, kShots);

    const ChipState s = r.chip.state();
    EXPECT_EQ(s.usbResets, 1);
    EXPECT_EQ(s.dtrChanges, connected.dtrChanges);
    EXPECT_EQ(s.unitResets, 1);
}

TEST(EmulatedFtdiLoop, APulledChipFailsTheTransferAndTheReplugTakesTheBurstAgain) {
    EmulatedRig r;
    r.plug();
    r.armAndFire();
    const ChipState connected = r.chip.state();

    r.chip.vanishAfterBytesToHost(8000);
    const auto start = std::chrono::steady_clock::now();
    r.loop->TakeBurst();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_EQ(r.rec->ShotCount, 0);
    EXPECT_TRUE(r.prompt.lastText() == DeviceErrorTextOf(DeviceStatusCode::BadChecksum) ||
                r.prompt.lastText() == DeviceErrorTextOf(DeviceStatusCode::TooFewFields))
        << r.prompt.lastText();

    r.chip.unplug();
    ASSERT_TRUE(WaitForDeviceCount(r.link->backend(), 0));
    r.plug();
    r.loop->sbnBoxOff2Click();
    EXPECT_TRUE(r.loop->UnitConnected) << r.prompt.lastText();
    EXPECT_EQ(r.rec->ShotCount, kShots);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    EXPECT_EQ(r.chip.state().dtrChanges, connected.dtrChanges);
}

TEST(EmulatedFtdiLoop, AChipPulledWhileArmedIsALostLinkAtTheNextTick) {
    EmulatedRig r;
    r.plug();
    r.loop->BeginTest();
    ASSERT_TRUE(r.loop->UnitConnected) << r.prompt.lastText();
    r.tick();
    ASSERT_EQ(r.loop->LoopState, LoopState::Armed);
    r.chip.unplug();
    r.tick();
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_EQ(r.prompt.lastText(),
              DeviceErrorTextOf(DeviceStatusCode::StatusReadError) + "\r\nError No: 0007");
}

}  // namespace
}  // namespace tnx::testing
