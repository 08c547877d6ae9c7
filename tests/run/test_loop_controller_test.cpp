// The test loop end to end on virtual time: Test, Begin Test, the unit armed and watched, GET
// BURST DATA, New Group and Main Display with the simulated unit and real record files; the link
// lost while armed, failed transfers and writes, the recovery of a group after a restart, replay.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "device/device_status.h"
#include "run/raw_data_file.h"
#include "run/run_fixture.h"
#include "run/temp_group.h"

namespace tnx::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kShots = 10;  // the simulator's burst
const char* const kConnectedInfo =
    "The Tarnex is connected and responding.  Use the\r\n\"New Group\" button to start a new test.";

std::vector<int> OneTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// Fires the burst (the simulator shoots one second after arming) and takes it over.
void ShootAndTake(Rig& r) {
    r.run(4000);
    r.loop->TakeBurst();
}

TEST(TestLoop, LiveFlowShowsEachBurstStoresEachGroupAndEndsOnMainDisplay) {
    Rig r;
    r.startArmed();
    EXPECT_EQ(r.screen.page, MainPage::Testing);
    EXPECT_EQ(r.screen.testName, "Lot 7");
    EXPECT_EQ(r.screen.groupNumber, 1);
    EXPECT_TRUE(r.screen.readBurstPanel);
    EXPECT_FALSE(r.screen.newGroupEnabled);
    EXPECT_TRUE(r.screen.connected);
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Ready);
    EXPECT_FALSE(r.screen.busy);
    // The unit was armed with the timing windows of a 600 rpm gun on a 36 in target.
    EXPECT_EQ(r.windows.Tmin, 98);
    EXPECT_EQ(r.sim.unit().option1(), r.windows.Tmin);
    EXPECT_EQ(r.sim.unit().option2(), r.windows.TmaxTrg);

    ShootAndTake(r);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    EXPECT_EQ(r.screen.shotCount, kShots);
    ASSERT_EQ(r.rec->ShotCount, kShots);
    for (int i = 1; i <= kShots; ++i) {
        EXPECT_EQ(r.rec->time(ChScreen1, i), CountToSeconds(r.burst.Scrn1[i])) << i;
        EXPECT_EQ(r.rec->time(ChMicC, i), CountToSeconds(r.burst.MicC[i])) << i;
        EXPECT_NEAR((*r.results)[i].Velocity, 2800, 100) << i;
        EXPECT_TRUE(IsPresent((*r.results)[i].Horz)) << i;
    }
    EXPECT_EQ(r.rec->time(ChScreen1, kShots + 1), 0.0);
    EXPECT_FALSE(r.screen.readBurstPanel);
    EXPECT_TRUE(r.screen.newGroupEnabled);
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Hidden);
    // The group is safe in the temporary file before it is stored.
    EXPECT_EQ(r.recordsIn(r.settings.TempFilePath), 1u);
    EXPECT_EQ(r.readRecord(r.settings.TempFilePath, 1)->ShotCount, kShots);
    EXPECT_FALSE(r.folder.exists("TestData.tnx"));

    r.prompt.answers = {Answer::Yes};
    r.loop->sbnNewGroupClick();
    EXPECT_EQ(r.prompt.shown.back().text, "Do you want to start an new group?");
    ASSERT_EQ(r.recordsIn(r.settings.TestFile), 1u);
    EXPECT_EQ(r.readRecord(r.settings.TestFile, 1)->GroupNo, 1);
    EXPECT_EQ(r.screen.groupNumber, 2);
    EXPECT_EQ(r.screen.setupGroup, 2);
    EXPECT_TRUE(r.screen.readBurstPanel);
    r.run(600);
    EXPECT_EQ(r.loop->LoopState, LoopState::Armed);
    ShootAndTake(r);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));

    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(r.screen.page, MainPage::MainScreen);
    ASSERT_EQ(r.recordsIn(r.settings.TestFile), 2u);
    EXPECT_EQ(r.readRecord(r.settings.TestFile, 2)->GroupNo, 2);
    EXPECT_EQ(r.readRecord(r.settings.TestFile, 2)->ShotCount, kShots);
    EXPECT_FALSE(r.folder.exists(kTempFileName));
    EXPECT_GE(r.screen.windowCloses, 1);
    EXPECT_EQ(r.prompt.shown.size(), 1u) << r.prompt.lastText();  // only the question
}

TEST(TestLoop, GroupLeftInTheTempFileIsStoredExactlyOnceAfterARestart) {
    Rig r;
    r.startArmed();
    ShootAndTake(r);
    ASSERT_TRUE(r.folder.exists(kTempFileName));

    // The program is killed here and started again: the start-up recovery finds the group.
    r.loop.reset();
    auto found = std::make_unique<TestRecord>();
    EXPECT_EQ(
        StoreGroupLeftInTempFile(r.files, r.settings.TempFilePath, r.settings.TestFile, *found),
        TempGroupOutcome::Appended);
    EXPECT_EQ(found->GroupNo, 1);
    EXPECT_FALSE(r.folder.exists(kTempFileName));
    EXPECT_EQ(
        StoreGroupLeftInTempFile(r.files, r.settings.TempFilePath, r.settings.TestFile, *found),
        TempGroupOutcome::NoFile);
    ASSERT_EQ(r.recordsIn(r.settings.TestFile), 1u);
    EXPECT_EQ(r.readRecord(r.settings.TestFile, 1)->ShotCount, kShots);

    // A temporary file whose group is already stored (the program died after New Group) is
    // deleted without a second copy.
    ASSERT_TRUE(r.files.WriteTestRecord(r.settings.TempFilePath, 1, *found));
    EXPECT_EQ(
        StoreGroupLeftInTempFile(r.files, r.settings.TempFilePath, r.settings.TestFile, *found),
        TempGroupOutcome::AlreadyStored);
    EXPECT_EQ(r.recordsIn(r.settings.TestFile), 1u);
    EXPECT_FALSE(r.folder.exists(kTempFileName));

    // A temporary file that holds no readable record goes.
    r.folder.write(kTempFileName, "junk");
    EXPECT_EQ(
        StoreGroupLeftInTempFile(r.files, r.settings.TempFilePath, r.settings.TestFile, *found),
        TempGroupOutcome::Unreadable);
    EXPECT_FALSE(r.folder.exists(kTempFileName));
}

TEST(TestLoop, FailedAppendKeepsTheGroupUntilItCanBeStored) {
    Rig r;
    const std::string good = r.settings.TestFile;
    r.settings.TestFile = r.folder.file("no-such-folder/TestData.tnx");
    const std::string saveError =
        "Could not save test to file: " + r.settings.TestFile + "\r\nError No: 0003";
    r.startArmed();
    ShootAndTake(r);

    // New Group cannot store the group: it says so and the group stays on screen.
    r.prompt.answers = {Answer::Yes};
    r.loop->sbnNewGroupClick();
    EXPECT_EQ(r.prompt.lastText(), saveError);
    EXPECT_EQ(r.rec->GroupNo, 1);
    EXPECT_EQ(r.rec->ShotCount, kShots);
    EXPECT_EQ(r.connector.shown, 1);

    // Main Display cannot either: the temporary file keeps the group.
    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(r.prompt.lastText(), saveError);
    EXPECT_TRUE(r.folder.exists(kTempFileName));

    // The next test does not start while the group could be overwritten ...
    r.prompt.shown.clear();
    r.loop->BeginTest();
    EXPECT_EQ(r.prompt.lastText(), saveError);
    EXPECT_EQ(r.connector.shown, 1);
    EXPECT_TRUE(r.folder.exists(kTempFileName));

    // ... and once the test file can be written, the group is stored first.
    r.settings.TestFile = good;
    r.loop->BeginTest();
    ASSERT_TRUE(r.loop->UnitConnected);
    ASSERT_EQ(r.recordsIn(good), 1u);
    EXPECT_EQ(r.readRecord(good, 1)->ShotCount, kShots);
    EXPECT_EQ(r.screen.groupNumber, 2);
    EXPECT_FALSE(r.folder.exists(kTempFileName));
}

TEST(TestLoop, PulledCableWhileArmedReportsTheLostLinkAndTheStatusButtonRecoversTheBurst) {
    Rig r;
    r.startArmed();
    r.run(4000);  // the burst is fired and recorded by the unit
    r.sim.faults().Unplugged = true;
    r.run(300);
    EXPECT_EQ(r.prompt.lastText(), "Error reading USB status\r\nError No: 0007");
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_FALSE(r.screen.connected);
    EXPECT_FALSE(r.loopTimer.active());
    EXPECT_FALSE(r.screen.readBurstPanel);
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Hidden);
    EXPECT_EQ(r.screen.groupNumber, 1);

    // Cable back in: the button connects without resetting the unit and takes its burst.
    r.sim.faults().Unplugged = false;
    r.prompt.shown.clear();
    r.loop->sbnBoxOff2Click();
    EXPECT_EQ(r.connector.shown, 2);
    EXPECT_TRUE(r.loop->UnitConnected);
    EXPECT_TRUE(r.screen.connected);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    EXPECT_EQ(r.rec->GroupNo, 1);
    EXPECT_TRUE(r.folder.exists(kTempFileName));
    EXPECT_TRUE(r.prompt.shown.empty()) << r.prompt.lastText();
    EXPECT_EQ(r.connector.view.bottoms.back(), "Attempt to recover of data");
}

TEST(TestLoop, StatusButtonWithoutAHeldBurstSaysNothingWasRecovered) {
    Rig r;
    r.startArmed();
    r.sim.faults().Unplugged = true;
    r.run(300);  // lost before anything was fired
    r.sim.faults().Unplugged = false;
    r.loop->sbnBoxOff2Click();
    EXPECT_TRUE(r.loop->UnitConnected);
    EXPECT_EQ(r.rec->ShotCount, 0);
    EXPECT_EQ(r.prompt.lastText(),
              "Unable to recover any data.  Use the\r\n\"New Group\" button to start a new test.");
}

TEST(TestLoop, AnIdleUnitIsStoppedAskedAndArmedAgainAfter960Seconds) {
    SimulatorSettings nothingFired;
    nothingFired.Shots = 0;
    Rig r(nothingFired);
    r.startArmed();
    const std::string& wire = r.sim.unit().wireToUnit;
    const size_t before = wire.size();
    r.run(955 * 1000);
    EXPECT_EQ(wire.size(), before);  // only the link is watched meanwhile
    r.run(10 * 1000);
    const std::string rearm = wire.substr(before);
    const std::string arm =
        std::string("M") + static_cast<char>(r.windows.Tmin) + static_cast<char>(r.windows.TmaxTrg);
    // Stopped, asked for its data set (empty), and armed again.
    EXPECT_EQ(rearm, "XD" + std::string(50, 'N') + "Z" + arm);
    EXPECT_EQ(r.loop->LoopState, LoopState::Armed);
    EXPECT_TRUE(r.sim.unit().armed());
    EXPECT_TRUE(r.screen.readBurstPanel);
    EXPECT_TRUE(r.prompt.shown.empty());
}

TEST(TestLoop, ABurstFiredBeforeTheRearmIsTakenOverNotArmedAway) {
    Rig r;
    r.startArmed();
    r.run(4000);  // fired; the operator walks downrange
    r.run(960 * 1000);
    EXPECT_FALSE(r.sim.unit().armed());
    EXPECT_EQ(r.rec->ShotCount, kShots);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    EXPECT_TRUE(r.folder.exists(kTempFileName));
    EXPECT_FALSE(r.screen.readBurstPanel);
    EXPECT_FALSE(r.loopTimer.active());
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Hidden);
    EXPECT_TRUE(r.prompt.shown.empty()) << r.prompt.lastText();

    // A transfer that fails at the re-arm leaves the burst in the unit for the status button.
    Rig f;
    f.startArmed();
    f.run(4000);
    f.sim.faults().BadChecksum = ChecksumFault::Always;
    f.run(960 * 1000);
    EXPECT_FALSE(f.sim.unit().armed());
    EXPECT_EQ(f.prompt.lastText(), "Error, Invalid Checksum");
    EXPECT_FALSE(f.loop->UnitConnected);
    f.sim.faults().BadChecksum = ChecksumFault::None;
    f.loop->sbnBoxOff2Click();
    EXPECT_EQ(f.rec->ShotCount, kShots);
}

// Runs `f` once, as soon as the unit is asked for its data set: mid-transfer. True once it ran.
std::shared_ptr<bool> OnceTheTransferStarts(Rig& r, std::function<void()> f) {
    auto ran = std::make_shared<bool>(false);
    const int before = r.sim.unit().transfersStarted();
    r.clock.onAdvance([&r, ran, before, f = std::move(f)](uint64_t) {
        if (*ran || r.sim.unit().transfersStarted() == before) return;
        *ran = true;
        f();
    });
    return ran;
}

TEST(TestLoop, ClicksWhileABurstIsTakenAreIgnoredAndTheProgressIsShown) {
    SimulatorSettings big;
    big.Shots = 400;
    Rig r(big);
    r.startArmed();
    r.run(45 * 1000);  // 400 shots at 600 rounds a minute
    const int transfersBefore = r.sim.unit().transfersStarted();
    auto clicked = OnceTheTransferStarts(r, [&] {
        // The safety timer gives the window back and the operator clicks around.
        r.loop->TimerSafetyTimer();
        r.loop->bbnToMainScrn2Click();
        r.loop->sbnNewGroupClick();
        r.loop->sbnBoxOn2Click();
        r.loop->sbnBoxOff2Click();
        r.loop->TakeBurst();
        r.loop->BeginTest();
        r.loop->TimerTestLoopTimer();
    });
    r.loop->TakeBurst();
    ASSERT_TRUE(*clicked);
    EXPECT_EQ(r.rec->ShotCount, 400);
    EXPECT_EQ(r.screen.rowsShown, OneTo(400));
    EXPECT_EQ(r.screen.page, MainPage::Testing);
    EXPECT_TRUE(r.prompt.shown.empty()) << r.prompt.lastText();
    EXPECT_EQ(r.sim.unit().transfersStarted(), transfersBefore + 1);
    // Progress rises to the announced count, then the display ends.
    ASSERT_GE(r.screen.progress.size(), 3u);
    EXPECT_EQ(r.screen.progress.back(), std::make_pair(-1, -1));
    const auto last = r.screen.progress[r.screen.progress.size() - 2];
    EXPECT_EQ(last, std::make_pair(400, 400));
    for (size_t i = 1; i + 1 < r.screen.progress.size(); ++i)
        EXPECT_GE(r.screen.progress[i].first, r.screen.progress[i - 1].first);
    // Once the burst is in, the handlers work again.
    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(r.screen.page, MainPage::MainScreen);
}

TEST(TestLoop, TheOperatorCanAbortATransferAndTheUnitKeepsTheBurst) {
    Rig r;
    r.startArmed();
    r.run(4000);
    auto aborted = OnceTheTransferStarts(r, [&] { r.loop->AbortTransfer(); });
    r.loop->TakeBurst();
    ASSERT_TRUE(*aborted);
    EXPECT_EQ(r.prompt.lastText(), std::string("User Aborted\r\n") + kAbortedTakeHint);
    EXPECT_EQ(r.rec->ShotCount, 0);
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_FALSE(r.loop->TakingBurst());
    r.loop->sbnBoxOff2Click();
    EXPECT_EQ(r.rec->ShotCount, kShots);
}

// The program dies with the unit armed and a burst fired: its handle goes with it, and the
// program that starts next knows nothing but what is on disk.
void RestartAfterFiring(Rig& r) {
    r.startArmed();
    r.run(4000);
    ASSERT_TRUE(fs::exists(HeldBurstMarkerPath(r.settings.TempFilePath)));
    r.connection.CloseUnit(false);
    r.windows = TimingWindows{};
    r.screen.page = MainPage::MainScreen;
    r.newLoop();
}

TEST(TestLoop, ABurstHeldAcrossARestartIsStoredUnderTheTestItWasFiredFor) {
    Rig r;
    RestartAfterFiring(r);
    // Meanwhile the setup page holds another test, with the screens twice as far apart.
    r.screen.setup->TestName = "Lot 8";
    r.screen.setup->Scr1ToScr2 = 8.0;
    r.prompt.answers = {Answer::Yes};
    r.loop->BeginTest();
    ASSERT_EQ(r.prompt.shown.size(), 1u) << r.prompt.lastText();
    EXPECT_EQ(r.prompt.shown[0].text,
              "The Tarnex holds 10 shots of a burst that was not taken\r\n(test Lot 7, group 1)."
              "\r\nDo you want to take them now?  No discards them.");
    EXPECT_TRUE(r.loop->UnitConnected);
    EXPECT_EQ(r.screen.testName, "Lot 7");
    EXPECT_EQ(r.screen.groupNumber, 1);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    // Computed with the 4 ft spacing it was fired over: the velocity is the gun's.
    EXPECT_NEAR((*r.results)[1].Velocity, 2800, 100);
    EXPECT_FALSE(fs::exists(HeldBurstMarkerPath(r.settings.TempFilePath)));
    EXPECT_FALSE(r.screen.readBurstPanel);
    EXPECT_FALSE(r.loopTimer.active());

    r.loop->bbnToMainScrn2Click();
    const auto stored = r.readRecord(r.settings.TestFile, 1);
    EXPECT_EQ(stored->TestName.str(), "Lot 7");
    EXPECT_EQ(stored->GroupNo, 1);
    EXPECT_EQ(stored->ShotCount, kShots);
    EXPECT_EQ(double(stored->Scr1ToScr2), 4.0);

    // No discards the shots, as the question says, and the group starts as always.
    Rig d;
    RestartAfterFiring(d);
    d.prompt.answers = {Answer::No};
    d.loop->BeginTest();
    EXPECT_EQ(d.prompt.lastText(), r.prompt.shown[0].text);
    EXPECT_EQ(d.rec->ShotCount, 0);
    EXPECT_FALSE(fs::exists(HeldBurstMarkerPath(d.settings.TempFilePath)));
    d.run(600);
    EXPECT_EQ(d.loop->LoopState, LoopState::Armed);
    EXPECT_EQ(d.sim.unit().heldShots(), 0u);
}

TEST(TestLoop, TheHeldBurstOfferStaysUntilTheOperatorAnswersIt) {
    Rig r;
    RestartAfterFiring(r);
    auto nothingStarted = [&](const char* step) {
        EXPECT_FALSE(r.loop->UnitConnected) << step;
        EXPECT_FALSE(r.loopTimer.active()) << step;
        EXPECT_EQ(r.screen.page, MainPage::MainScreen) << step;
        EXPECT_TRUE(fs::exists(HeldBurstMarkerPath(r.settings.TempFilePath))) << step;
    };
    // Cancel in the connection dialog is no answer: nothing else is asked.
    r.connector.cancelWhileConnecting = true;
    r.loop->BeginTest();
    EXPECT_TRUE(r.prompt.shown.empty()) << r.prompt.lastText();
    nothingStarted("cancelled");

    // The unit is busy and does not answer the ready test: it is not reset for that; the
    // operator gives up on the connection and says No to the reset.
    r.connector.cancelWhileConnecting = false;
    r.sim.faults().NoAnswer = "E";
    r.prompt.answers = {Answer::Cancel, Answer::No};
    r.loop->BeginTest();
    ASSERT_EQ(r.prompt.shown.size(), 2u);
    EXPECT_EQ(r.prompt.lastText(), kResetHeldBurstQuestion);
    nothingStarted("not answering");

    // It answers again; the question closed without an answer keeps the shots in the unit.
    r.sim.faults().NoAnswer.clear();
    r.prompt.answers = {Answer::Cancel};
    r.loop->BeginTest();
    EXPECT_EQ(r.prompt.lastText(), HeldBurstQuestion(kShots, r.rec.get()));
    nothingStarted("closed");
    EXPECT_FALSE(r.sim.unit().armed());

    // The operator aborts the transfer that reads them: they stay in the unit for next time.
    r.prompt.shown.clear();
    auto aborted = OnceTheTransferStarts(r, [&] { r.loop->AbortTransfer(); });
    r.loop->BeginTest();
    ASSERT_TRUE(*aborted);
    EXPECT_EQ(r.prompt.lastText(),
              "User Aborted\r\nThe Tarnex still holds the burst.  It is offered again when a "
              "group is started.");
    nothingStarted("aborted");

    // Asked once more, the operator takes them: nothing was lost on the way.
    r.prompt.answers = {Answer::Yes};
    r.loop->BeginTest();
    EXPECT_EQ(r.rec->ShotCount, kShots);
    EXPECT_EQ(r.rec->GroupNo, 1);
}

TEST(TestLoop, AUnitThatCannotBeReachedWithoutAResetIsResetOnlyWhenTheOperatorSaysSo) {
    Rig r;
    RestartAfterFiring(r);
    const size_t sent = r.sim.unit().wireFromUnit.size();
    r.sim.faults().NoAnswer = "E";
    // The recovery connection fails, the operator agrees to the reset, and the ordinary
    // connection that follows resets the unit (it still gives no answer here).
    r.prompt.answers = {Answer::Cancel, Answer::Yes, Answer::Cancel};
    r.loop->BeginTest();
    ASSERT_EQ(r.prompt.shown.size(), 3u);
    EXPECT_EQ(r.prompt.shown[1].text, kResetHeldBurstQuestion);
    EXPECT_EQ(r.sim.unit().wireFromUnit.substr(sent), "R");  // the restart after the reset
    EXPECT_FALSE(fs::exists(HeldBurstMarkerPath(r.settings.TempFilePath)));
    EXPECT_FALSE(r.loop->UnitConnected);
}

// Ways back to arming a unit whose fired burst nobody took: each asks the unit first, names the
// count and takes the shots into the group they were fired for.
TEST(TestLoop, NothingArmsAUnitAgainBeforeItIsAskedForTheBurstItHolds) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> leave;  // after firing, how the group is left without a take
        std::function<void(Rig&)> again;  // how arming is asked for again
        std::deque<Answer> answers;
    } cases[] = {
        {"Main Display, then Test",
         [](Rig& r) { r.loop->bbnToMainScrn2Click(); },
         [](Rig& r) { r.loop->BeginTest(); },
         {Answer::Yes}},
        {"lost link, then New Group",
         [](Rig& r) {
             r.sim.faults().Unplugged = true;
             r.run(300);
             r.sim.faults().Unplugged = false;
         },
         [](Rig& r) { r.loop->sbnNewGroupClick(); },
         {Answer::Ok, Answer::Yes, Answer::Yes}},
        {"failed transfer, then New Group",
         [](Rig& r) {
             r.sim.faults().BadChecksum = ChecksumFault::Always;
             r.loop->TakeBurst();
             r.sim.faults().BadChecksum = ChecksumFault::None;
         },
         [](Rig& r) { r.loop->sbnNewGroupClick(); },
         {Answer::Ok, Answer::Yes, Answer::Yes}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.startArmed();
        r.run(4000);
        r.prompt.answers = c.answers;
        c.leave(r);
        EXPECT_EQ(r.rec->ShotCount, 0) << c.name;
        c.again(r);
        EXPECT_EQ(r.prompt.lastText(), HeldBurstQuestion(kShots, r.rec.get())) << c.name;
        EXPECT_EQ(r.rec->GroupNo, 1) << c.name;
        EXPECT_EQ(r.rec->ShotCount, kShots) << c.name;
        EXPECT_EQ(r.screen.rowsShown, OneTo(kShots)) << c.name;
        EXPECT_TRUE(r.folder.exists(kTempFileName)) << c.name;
        EXPECT_FALSE(r.sim.unit().armed()) << c.name;
    }
}

TEST(TestLoop, AKeepDataConnectLeavesABusyUnitAlone) {
    Rig r;
    r.startArmed();
    r.run(4000);
    r.sim.faults().Unplugged = true;
    r.run(300);
    r.sim.faults().Unplugged = false;
    // The unit is slow to answer the ready test: the status button's connection fails and the
    // operator gives up, but the unit was not reset.
    r.sim.faults().NoAnswer = "E";
    r.prompt.answers = {Answer::Cancel};
    r.loop->sbnBoxOff2Click();
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_EQ(r.prompt.lastText(), DeviceErrorTextOf(DeviceStatusCode::NotResponding));
    r.sim.faults().NoAnswer.clear();
    r.loop->sbnBoxOff2Click();
    EXPECT_EQ(r.rec->ShotCount, kShots);
}

TEST(TestLoop, BurstOfZeroShotsWritesNothing) {
    Rig r;
    r.settings.RecordRawTNXData = true;
    r.startArmed();
    r.loop->TakeBurst();  // before the first shot
    EXPECT_EQ(r.rec->ShotCount, 0);
    EXPECT_TRUE(r.screen.rowsShown.empty());
    EXPECT_EQ(r.screen.shotCount, 0);
    EXPECT_TRUE(r.prompt.shown.empty()) << r.prompt.lastText();
    EXPECT_EQ(std::distance(fs::directory_iterator(r.folder.path()), fs::directory_iterator()), 0);
}

TEST(TestLoop, FailedTransferShowsTheCodeAndTheStatusButtonTakesTheBurstAgain) {
    Rig r;
    r.startArmed();
    r.run(4000);
    r.sim.faults().BadChecksum = ChecksumFault::Always;
    r.loop->TakeBurst();
    EXPECT_EQ(r.prompt.lastText(), "Error, Invalid Checksum");
    EXPECT_EQ(r.rec->ShotCount, 0);
    EXPECT_FALSE(r.folder.exists(kTempFileName));
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_FALSE(r.screen.connected);

    r.sim.faults().BadChecksum = ChecksumFault::None;
    r.loop->sbnBoxOff2Click();
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    EXPECT_TRUE(r.folder.exists(kTempFileName));
}

TEST(TestLoop, ArmFailureShowsTheCodeTextAndStopsTheLoop) {
    Rig r;
    r.loop->BeginTest();
    ASSERT_TRUE(r.loop->UnitConnected);
    r.sim.faults().NoAnswer = "M";
    r.run(600);
    EXPECT_EQ(r.prompt.lastText(), DeviceErrorTextOf(DeviceStatusCode::NoCommandAck));
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_FALSE(r.loopTimer.active());
    EXPECT_EQ(r.screen.page, MainPage::Testing);
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Hidden);
    EXPECT_FALSE(r.screen.busy);
}

TEST(TestLoop, FailedTempFileWriteSaysSoAndTheGroupIsStillStored) {
    Rig r;
    r.settings.TempFilePath = r.folder.file("no-such-folder/_tstdat_.tmp");
    r.startArmed();
    ShootAndTake(r);
    EXPECT_EQ(r.prompt.lastText(), "Could not save test data to temp file: " +
                                       r.settings.TempFilePath + "\r\nError No: 0009");
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(r.recordsIn(r.settings.TestFile), 1u);
    // The record files asked first whether to retry the open ("Error No: 0029").
    ASSERT_EQ(r.prompt.shown.size(), 2u);
    EXPECT_NE(r.prompt.shown[0].text.find("Error No: 0029"), std::string::npos);
}

TEST(TestLoop, RawDataFileNameCannotLeaveTheProgramFolder) {
    struct Case {
        const char* name;
        int group;
        const char* file;
    } cases[] = {
        {"Lot 7 ", 3, "/p/RawData-Lot_7-3.csv"},
        {"../../etc/x", 1, "/p/RawData-DDSDDSetcSx-1.csv"},
        {"a\\b:c", 12, "/p/RawData-aBbCc-12.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(RawDataFileName("/p/", c.name, c.group), c.file);
}

TEST(TestLoop, RawDataFileHoldsTheDecodedLinesOfTheBurst) {
    Rig r;
    r.settings.RecordRawTNXData = true;
    r.screen.setup->TestName = "../up";
    r.startArmed();
    ShootAndTake(r);
    const std::string file = "RawData-DDSup-1.csv";
    ASSERT_TRUE(r.folder.exists(file));
    EXPECT_EQ(r.loop->rawDataFileName(), r.folder.file(file));
    const std::string text = r.folder.read(file);
    EXPECT_EQ(text.rfind("Shot#, Scrn1raw, ", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kShots + 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), kShots + 1);
}

TEST(TestLoop, ConnectedStatusButtonWarnsWhileABurstMayBePending) {
    Rig r;
    r.startArmed();
    const size_t before = r.sim.unit().wireToUnit.size();
    r.loop->sbnBoxOn2Click();
    EXPECT_EQ(r.prompt.lastText(),
              "There may be burst data, so first click\r\non the GET BURST DATA panel");
    EXPECT_EQ(r.sim.unit().wireToUnit.size(), before);
    EXPECT_TRUE(r.loopTimer.active());

    ShootAndTake(r);
    r.loop->sbnBoxOn2Click();
    EXPECT_EQ(r.prompt.lastText(), kConnectedInfo);
    EXPECT_EQ(r.sim.unit().wireToUnit.substr(r.sim.unit().wireToUnit.size() - 2), "XE");
}

TEST(TestLoop, CancelInTheConnectionDialogLeavesTheMainScreen) {
    Rig r;
    r.connector.cancelWhileConnecting = true;
    r.loop->BeginTest();
    EXPECT_FALSE(r.loop->UnitConnected);
    EXPECT_EQ(r.screen.page, MainPage::MainScreen);
    EXPECT_FALSE(r.screen.connected);
    EXPECT_FALSE(r.loopTimer.active());
    EXPECT_TRUE(r.connector.view.closed);
}

TEST(TestLoop, ReplayShowsTheStoredGroupAndWritesItBackInPlace) {
    Rig r;
    std::vector<std::string> jobs;
    r.settings.AutoGenerateReport = true;
    r.startArmed();
    ShootAndTake(r);
    r.loop->bbnToMainScrn2Click();
    ASSERT_EQ(r.recordsIn(r.settings.TestFile), 1u);
    const size_t wire = r.sim.unit().wireToUnit.size();

    r.loop->RunGroupEndJob = [&](const std::string&, const std::string& name, int group) {
        jobs.push_back(name + "|" + std::to_string(group));
    };
    ASSERT_TRUE(r.files.ReadTestRecord(r.settings.TestFile, 1, *r.rec));
    r.rec->omit(3) = 1;
    r.loop->BeginReplay();
    EXPECT_EQ(r.screen.page, MainPage::Testing);
    EXPECT_EQ(r.screen.rowsShown, OneTo(kShots));
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Replay);
    EXPECT_FALSE(r.screen.unitButtonsEnabled);
    EXPECT_FALSE(r.screen.newGroupEnabled);
    EXPECT_EQ(r.sim.unit().wireToUnit.size(), wire);  // the unit is not involved

    r.loop->bbnToMainScrn2Click();
    EXPECT_FALSE(r.loop->ReplayMode);
    ASSERT_EQ(r.recordsIn(r.settings.TestFile), 1u);
    EXPECT_TRUE(r.readRecord(r.settings.TestFile, 1)->omitted(3));
    EXPECT_TRUE(jobs.empty());  // reports on replay only with "Enable Export On Replay"

    r.settings.EnableExportOnReplay = true;
    r.loop->BeginReplay();
    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(jobs, std::vector<std::string>{"Lot 7|1"});

    // Every replay after the first shows its indicator too.
    for (int i = 0; i < 2; ++i) {
        r.loop->BeginReplay();
        EXPECT_EQ(r.screen.statusStates.back(), IndicatorState::Replay) << i;
        r.loop->bbnToMainScrn2Click();
    }
}

TEST(TestLoop, ReplayOfAGroupWithoutShotsSaysSo) {
    Rig r;
    r.loop->BeginReplay();
    EXPECT_EQ(r.prompt.lastText(), "This test doesn't contain any shot data.");
    EXPECT_EQ(r.screen.page, MainPage::MainScreen);
    EXPECT_EQ(r.loop->StatusIndicator(), IndicatorState::Replay);
}

TEST(TestLoop, GroupEndJobRunsForEveryStoredGroupWhenAnAutomaticOptionIsOn) {
    Rig r;
    std::vector<std::string> jobs;
    r.settings.AutoExportTest = true;
    r.loop->RunGroupEndJob = [&](const std::string& file, const std::string& name, int group) {
        EXPECT_EQ(file, r.settings.TestFile);
        jobs.push_back(name + "|" + std::to_string(group));
    };
    r.startArmed();
    ShootAndTake(r);
    r.prompt.answers = {Answer::Yes};
    r.loop->sbnNewGroupClick();
    r.run(600);
    ShootAndTake(r);
    r.loop->bbnToMainScrn2Click();
    EXPECT_EQ(jobs, (std::vector<std::string>{"Lot 7|1", "Lot 7|2"}));
}

TEST(TestLoop, NewGroupWithoutShotsRestartsTheSameGroupNumber) {
    Rig r;
    r.startArmed();
    r.loop->TakeBurst();  // nothing fired yet
    r.prompt.answers = {Answer::Yes};
    r.loop->sbnNewGroupClick();
    EXPECT_EQ(r.prompt.shown.back().text,
              "There are no shots in the current group\r\nDo you want to restart testing for this "
              "group?");
    EXPECT_EQ(r.screen.groupNumber, 1);
    EXPECT_FALSE(r.folder.exists("TestData.tnx"));
    EXPECT_TRUE(r.loop->LoopTimerEnabled);
}

TEST(TestLoop, SafetyTimerGivesTheWindowBackWhenWorkingLastsTooLong) {
    Rig r;
    r.loop->SetStatusIndicator(IndicatorState::Working);
    EXPECT_TRUE(r.screen.busy);
    r.run(kSafetyIntervalMs - 1);
    EXPECT_TRUE(r.screen.busy);
    r.run(1);
    EXPECT_FALSE(r.screen.busy);
    EXPECT_FALSE(r.safetyTimer.active());
    // Setting the state it already has shows it again but does not take the window again.
    r.loop->SetStatusIndicator(IndicatorState::Working);
    EXPECT_EQ(r.screen.statusStates.back(), IndicatorState::Working);
    EXPECT_FALSE(r.screen.busy);
    EXPECT_FALSE(r.safetyTimer.active());
    r.loop->SetStatusIndicator(IndicatorState::Ready);
    EXPECT_FALSE(r.screen.busy);
}

}  // namespace
}  // namespace tnx::testing
