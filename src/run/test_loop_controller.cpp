#include "run/test_loop_controller.h"

#include <fstream>

#include "compute/shot_results.h"
#include "core/clock.h"
#include "core/measure_flags.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/unit_link.h"
#include "library/record_files.h"
#include "library/test_templates.h"
#include "run/loop_timer.h"
#include "run/raw_data_file.h"
#include "run/temp_group.h"
#include "run/test_screen.h"
#include "run/unit_connector.h"

namespace tnx {

namespace {

const char* const kNoShotData = "This test doesn't contain any shot data.";
const char* const kAskNewGroup = "Do you want to start an new group?";
const char* const kAskRestartGroup =
    "There are no shots in the current group\r\nDo you want to restart testing for this group?";
const char* const kConnectedInfo =
    "The Tarnex is connected and responding.  Use the\r\n\"New Group\" button to start a new test.";
const char* const kNothingRecovered =
    "Unable to recover any data.  Use the\r\n\"New Group\" button to start a new test.";
const char* const kBurstPendingWarning =
    "There may be burst data, so first click\r\non the GET BURST DATA panel";

// A transfer's progress in the status indicator; the operator's abort cancels it.
class ScreenProgress : public Progress {
  public:
    explicit ScreenProgress(TestScreen& screen) : screen_(screen) {}
    void report(int64_t done, int64_t total, const std::string&) override {
        screen_.showTransferProgress(static_cast<int>(done),
                                     total > 0 ? static_cast<int>(total) : -1);
    }

  private:
    TestScreen& screen_;
};

std::string DeleteTempError(const std::string& path) {
    return "Could not delete temp file: " + path + "\r\nError No: 0002";
}
std::string SaveTestError(const std::string& path) {
    return "Could not save test to file: " + path + "\r\nError No: 0003";
}

}  // namespace

std::string HeldBurstMarkerPath(const std::string& tempFilePath) {
    return tempFilePath + ".armed";
}

std::string HeldBurstQuestion(int shots, const TestRecord* fired) {
    std::string text = "The Tarnex holds " + std::to_string(shots) +
                       (shots == 1 ? " shot" : " shots") + " of a burst that was not taken";
    if (fired)
        text += "\r\n(test " + Trim(fired->TestName.str()) + ", group " +
                std::to_string(fired->GroupNo) + ")";
    return text + ".\r\nDo you want to take them now?  No discards them.";
}

const char* const kResetHeldBurstQuestion =
    "The Tarnex may hold a burst that was not taken, but it did not answer\r\n"
    "without a reset.  Do you want to reset it and start a new group?\r\n"
    "The reset discards that burst.";

const char* const kAbortedTakeHint =
    "The Tarnex still holds the burst.  Click \"TNX Status\" to take it again.";

TestLoopController::TestLoopController(TestLoopParts parts)
    : p_(std::move(parts)), scratch_(std::make_unique<TestRecord>()) {
    p_.loopTimer.onTimer = [this] { TimerTestLoopTimer(); };
    p_.safetyTimer.onTimer = [this] { TimerSafetyTimer(); };
    const std::string& temp = p_.settings.TempFilePath;
    heldBurstMarkerSet_ = !temp.empty() && FileExists(HeldBurstMarkerPath(temp));
}

void TestLoopController::setHeldBurstMarker(bool armed) {
    const std::string& temp = p_.settings.TempFilePath;
    if (temp.empty() || armed == heldBurstMarkerSet_) return;
    heldBurstMarkerSet_ = armed;
    const std::string marker = HeldBurstMarkerPath(temp);
    RecordFiles::DeleteDataFile(marker);
    if (!armed) return;
    // Best effort and quiet: without the marker a crash only loses what the program lost before,
    // and a failing folder is reported by the temporary file's own write. The marker holds the
    // group as armed, so that a burst taken over later is stored under the test it was fired for
    // and computed with that test's distances and air, whatever the setup page holds by then.
    std::ofstream out(marker, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&p_.rec), sizeof(TestRecord));
}

bool TestLoopController::readHeldBurstMarker(TestRecord& fired) {
    std::ifstream in(HeldBurstMarkerPath(p_.settings.TempFilePath), std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(&fired), sizeof(TestRecord))) return false;
    return fired.RecordId.raw() == kTestRecordId && fired.GroupNo > 0;
}

TestLoopController::~TestLoopController() {
    p_.loopTimer.stop();
    p_.safetyTimer.stop();
    p_.loopTimer.onTimer = nullptr;
    p_.safetyTimer.onTimer = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Status indicator, pages and connection state

void TestLoopController::SetStatusIndicator(IndicatorState state) {
    // Always shown: preparing the testing page blanks the indicator on the page's side, so a
    // second replay in a row must show "  Replay" again although the loop's state did not change.
    p_.screen.showStatusIndicator(state);
    if (state == status_) return;
    status_ = state;
    if (state == IndicatorState::Working) {
        // No second command may start while the unit is being talked to; the safety timer gives
        // the window back if that lasts too long.
        p_.safetyTimer.start();
        p_.screen.setBusy(true);
    } else {
        p_.safetyTimer.stop();
        p_.screen.setBusy(false);
    }
}

void TestLoopController::TimerSafetyTimer() {
    p_.safetyTimer.stop();
    p_.clock.processEvents();
    p_.screen.setBusy(false);
}

void TestLoopController::ShowPage(MainPage page) {
    p_.loopTimer.stop();
    LoopTimerEnabled = false;
    p_.screen.showPage(page);
}

void TestLoopController::SetConnected(bool connected) {
    p_.screen.showUnitConnected(connected);
    if (connected) return;
    SetStatusIndicator(IndicatorState::Hidden);
    p_.screen.showReadBurstPanel(false);
    p_.screen.enableNewGroup(true);
}

void TestLoopController::ConnectForTest() {
    p_.loopTimer.stop();
    UnitConnected = false;
    p_.link.connection().setKeepDataOnConnect(false);
    ComputeTimingWindows(p_.rec, p_.settings, p_.windows, p_.speedOfSound, FirmwareWindow);
    UnitConnected = p_.connector.showReadyUsb();
    SetConnected(UnitConnected);
}

void TestLoopController::Reconnect(bool quiet) {
    // KeepDataOnConnect is left as the caller set it: the recovery of a held burst depends on it.
    p_.loopTimer.stop();
    UnitConnected = false;
    if (p_.windows.ArmCommand.empty())
        ComputeTimingWindows(p_.rec, p_.settings, p_.windows, p_.speedOfSound, FirmwareWindow);
    UnitConnected = p_.connector.showReadyUsb();
    if (!quiet) SetConnected(UnitConnected);
}

void TestLoopController::startLoopTimer() {
    p_.loopTimer.start();
}

std::string TestLoopController::rawDataFileName() const {
    return RawDataFileName(p_.programFolder, p_.rec.TestName.str(), p_.rec.GroupNo);
}

// ---------------------------------------------------------------------------------------------
// Starting a group

void TestLoopController::BeginTest() {
    if (takingBurst_) return;
    ReplayMode = false;
    LoopTimerEnabled = false;
    StartGroup();
}

void TestLoopController::BeginReplay() {
    if (takingBurst_) return;
    ReplayMode = true;
    LoopTimerEnabled = false;
    StartGroup();
}

void TestLoopController::StartGroup() {
    if (takingBurst_) return;
    p_.screen.hideAutoOmitSign();
    p_.screen.showEditedSign(false);
    p_.screen.showReadBurstPanel(false);
    p_.screen.enableNewGroup(true);
    p_.screen.clearShotSelection();
    if (ReplayMode)
        startReplayGroup();
    else
        startLiveGroup();
}

void TestLoopController::startReplayGroup() {
    setup_ = GroupSetup::For(p_.rec);
    p_.speedOfSound = setup_.SpeedOfSound;
    const int shots = ShotsOf(p_.rec);
    if (shots > 0) {
        p_.screen.enableUnitButtons(false);
        p_.screen.enableNewGroup(false);
        p_.screen.prepareTestingPage();
        ShowPage(MainPage::Testing);
        p_.screen.showTestName(p_.rec.TestName.str());
        p_.screen.showGroupNumber(p_.rec.GroupNo);
        p_.screen.showShotCount(shots);
        p_.screen.showEditedSign(p_.rec.Edited != 0);
        computeAndShowShots();
        if (Measures(p_.rec, Measure::Target)) {
            p_.screen.refreshTargets();
            p_.screen.selectShot(1);
        }
        p_.screen.updateSummary(true);
    } else {
        p_.prompt.information(kNoShotData);
    }
    SetStatusIndicator(IndicatorState::Replay);
}

void TestLoopController::startLiveGroup() {
    p_.screen.enableUnitButtons(true);
    p_.screen.enableNewGroup(true);
    if (!secureTempGroup()) return;

    // The unit was armed for a group whose burst nobody took (Main Display, a lost link, a
    // failed transfer, or a program that ended): connecting for a test would reset it and arming
    // would empty it, so it is asked first, without a reset, what it holds.
    if (heldBurstMarkerSet_) {
        const HeldBurst held = offerHeldBurst();
        if (held == HeldBurst::Taken) showRecoveredGroup();
        if (held != HeldBurst::None) return;
    }

    const DateTime now = p_.clock.now();
    ClearTestRecord(p_.rec, now, p_.settings.LoadLabel12, p_.settings.LoadLabel13);
    p_.screen.recordFromSetupPage(p_.rec, now);
    p_.results.clearComputed();
    setup_ = GroupSetup::For(p_.rec);
    p_.screen.resetSummary();

    ConnectForTest();
    if (!UnitConnected || !showEmptyGroup(0)) return;
    LoopTimerEnabled = true;
    p_.screen.showReadBurstPanel(true);
    p_.screen.enableNewGroup(false);
    BurstPending = true;
    p_.screen.refreshTargets();
    SetStatusIndicator(IndicatorState::Working);
    LoopState = tnx::LoopState::Arm;
    startLoopTimer();
}

TestLoopController::HeldBurst TestLoopController::offerHeldBurst() {
    auto fired = std::make_unique<TestRecord>();
    const bool firedKnown = readHeldBurstMarker(*fired);

    p_.link.connection().setKeepDataOnConnect(true);
    Reconnect(true);
    p_.link.connection().setKeepDataOnConnect(false);
    if (!UnitConnected) {
        // The offer stands until the operator answers it. A Cancel in the connection dialog is
        // no answer; giving up on a unit that did not answer may be, when the operator agrees
        // to the reset that discards the burst.
        if (p_.link.io().UserAbort() ||
            p_.prompt.message(MessageKind::Confirmation, kResetHeldBurstQuestion, Buttons::YesNo) !=
                Answer::Yes)
            return HeldBurst::Kept;
        setHeldBurstMarker(false);
        return HeldBurst::None;
    }

    takingBurst_ = true;
    SetStatusIndicator(IndicatorState::Working);
    readBurst(true);
    SetStatusIndicator(IndicatorState::Hidden);
    takingBurst_ = false;
    if (transferAborted_ || p_.codes.DeviceStatus != DeviceStatusCode::Ok) {
        // The unit still holds the burst: no group starts, and the next one asks again.
        UnitConnected = false;
        SetConnected(false);
        std::string text = DeviceErrorTextOf(transferAborted_ ? DeviceStatusCode::UserAborted
                                                              : p_.codes.DeviceStatus);
        if (transferAborted_)
            text +=
                "\r\nThe Tarnex still holds the burst.  It is offered again when a group "
                "is started.";
        p_.prompt.error(text);
        return HeldBurst::Kept;
    }
    const int shots = ShotsHeld(p_.burst);
    if (shots == 0) {
        setHeldBurstMarker(false);
        return HeldBurst::None;
    }
    const Answer answer = p_.prompt.message(
        MessageKind::Confirmation, HeldBurstQuestion(shots, firedKnown ? fired.get() : nullptr),
        Buttons::YesNo);
    if (answer == Answer::Yes) {
        if (firedKnown) {
            p_.rec = *fired;
        } else {
            // A marker that does not say which group: the setup page's test, as before.
            const DateTime now = p_.clock.now();
            ClearTestRecord(p_.rec, now, p_.settings.LoadLabel12, p_.settings.LoadLabel13);
            p_.screen.recordFromSetupPage(p_.rec, now);
            p_.rec.GroupNo = 0;
        }
        SetConnected(true);
        return HeldBurst::Taken;
    }
    UnitConnected = false;
    if (answer != Answer::No) {
        // Closed without an answer: the shots stay in the unit, and nothing may arm it.
        SetConnected(false);
        return HeldBurst::Kept;
    }
    // Discarded, as the question said: the connection starts afresh and resets the unit.
    setHeldBurstMarker(false);
    p_.link.connection().CloseUnit(false);
    return HeldBurst::None;
}

void TestLoopController::showRecoveredGroup() {
    p_.results.clearComputed();
    setup_ = GroupSetup::For(p_.rec);
    p_.speedOfSound = setup_.SpeedOfSound;
    p_.screen.resetSummary();
    // The group keeps the number it was armed under, unless that number has been stored since
    // (by another station on a shared folder): a second group of one number would be taken for
    // the first when the temporary file is recovered, and lost.
    int group = p_.rec.GroupNo;
    p_.codes.FileErrorState = FileError::None;
    if (group > 0 && p_.files.FindTestRecord(p_.settings.TestFile, p_.rec.TestName.str(), group))
        group = 0;
    if (!showEmptyGroup(group)) return;
    // The burst is the group's first: shown and kept safe as GET BURST DATA does, with the unit
    // left stopped until New Group.
    finishTakingBurst();
}

bool TestLoopController::showEmptyGroup(int group) {
    ShowPage(MainPage::Testing);
    p_.screen.prepareTestingPage();
    const std::string name = p_.rec.TestName.str();
    p_.screen.showTestName(name);
    if (group <= 0) group = NextGroupNumber(p_.files, p_.settings.TestFile, name);
    if (group <= 0) {
        p_.prompt.error(kNextGroupErrorText);
        return false;
    }
    p_.rec.GroupNo = static_cast<int16_t>(group);
    p_.screen.showGroupNumber(group);
    p_.rec.ShotCount = 0;
    p_.screen.showShotCount(0);
    return true;
}

bool TestLoopController::secureTempGroup() {
    const std::string& temp = p_.settings.TempFilePath;
    if (temp.empty() || !FileExists(temp)) return true;
    if (TempFileFree(StoreGroupLeftInTempFile(p_.files, temp, p_.settings.TestFile, *scratch_)))
        return true;
    p_.prompt.error(SaveTestError(p_.settings.TestFile));
    return false;
}

// ---------------------------------------------------------------------------------------------
// The loop timer

void TestLoopController::linkLost(const std::string& text) {
    UnitConnected = false;
    SetConnected(false);
    SetStatusIndicator(IndicatorState::Hidden);
    p_.prompt.error(text);
}

void TestLoopController::TimerTestLoopTimer() {
    p_.loopTimer.stop();
    if (!UnitConnected || takingBurst_) return;
    if (LoopState == tnx::LoopState::Arm) {
        SetStatusIndicator(IndicatorState::Working);
        ArmTime = p_.clock.now();
        armTick_ = p_.clock.tickMs();
        const DeviceStatusCode code = p_.link.connection().SendCommand(
            p_.windows.ArmCommand, p_.windows.Tmin, p_.windows.TmaxTrg);
        if (code != DeviceStatusCode::Ok) {
            linkLost(DeviceErrorTextOf(code));
            return;
        }
        setHeldBurstMarker(true);
        // Without the link watch the arm command is simply repeated on every tick.
        if (Measures(p_.rec, Measure::Velocity)) LoopState = tnx::LoopState::Armed;
        SetStatusIndicator(IndicatorState::Ready);
        if (LoopTimerEnabled) startLoopTimer();
    } else if (LoopState == tnx::LoopState::Armed) {
        if (!p_.link.connection().CheckLink()) {
            linkLost(DeviceErrorTextOf(p_.codes.DeviceStatus) + "\r\nError No: 0007");
            return;
        }
        if (p_.clock.tickMs() - armTick_ > kRearmAfterMs) {
            if (!rearmIfEmpty()) return;
        }
        if (LoopTimerEnabled) startLoopTimer();
    }
}

bool TestLoopController::rearmIfEmpty() {
    // Arming empties the unit's memory, and the operator may have fired and walked downrange:
    // the unit is stopped and asked what it holds first, and a burst is taken over as GET BURST
    // DATA takes it instead of being armed away.
    SetStatusIndicator(IndicatorState::Working);
    if (p_.link.connection().SendCommand("X") != DeviceStatusCode::Ok) {
        // Whether the unit holds shots cannot be known; arming could wipe them, so the link is
        // reported lost and the status button takes over whatever the unit holds.
        linkLost(DeviceErrorTextOf(p_.codes.DeviceStatus));
        return false;
    }
    takingBurst_ = true;
    readBurst(false);
    if (p_.codes.DeviceStatus == DeviceStatusCode::Ok && ShotsHeld(p_.burst) == 0) {
        takingBurst_ = false;
        LoopState = tnx::LoopState::Arm;  // the unit is armed afresh on the next tick
        return true;
    }
    beginTakingBurst();
    finishTakingBurst();
    takingBurst_ = false;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Taking a burst over

void TestLoopController::TakeBurst() {
    // The whole take is one step: the safety timer may give the window back while the unit
    // still sends, and a click then must not stop the unit or purge the link under the transfer.
    if (takingBurst_) return;
    takingBurst_ = true;
    beginTakingBurst();
    p_.clock.processEvents();
    readBurst(true);
    finishTakingBurst();
    takingBurst_ = false;
}

void TestLoopController::readBurst(bool stop) {
    ScreenProgress progress(p_.screen);
    transfer_ = &progress;
    p_.link.transfer().setProgress(&progress);
    p_.link.transfer().setRecordRawTNXData(p_.settings.RecordRawTNXData);
    if (stop) p_.link.connection().SendCommand("X");
    p_.link.transfer().ReadDataSet();
    p_.link.transfer().setProgress(nullptr);
    transfer_ = nullptr;
    p_.screen.showTransferProgress(-1, -1);
    transferAborted_ = progress.cancelled();
}

void TestLoopController::AbortTransfer() {
    if (transfer_) transfer_->requestCancel();
}

void TestLoopController::beginTakingBurst() {
    p_.loopTimer.stop();
    p_.screen.showReadBurstPanel(false);
    p_.screen.enableNewGroup(true);
    BurstPending = false;
    SetStatusIndicator(IndicatorState::Working);
}

void TestLoopController::finishTakingBurst() {
    const DeviceStatusCode code =
        transferAborted_ ? DeviceStatusCode::UserAborted : p_.codes.DeviceStatus;
    if (code != DeviceStatusCode::Ok) {
        // The unit still holds the burst: marked not connected, the unit-status button
        // reconnects without a reset and takes it over again. An operator who aborted is told
        // so, lest the abort be taken for the end of the burst.
        SetStatusIndicator(IndicatorState::Hidden);
        UnitConnected = false;
        SetConnected(false);
        std::string text = DeviceErrorTextOf(code);
        if (transferAborted_) text += std::string("\r\n") + kAbortedTakeHint;
        p_.prompt.error(text);
        return;
    }

    // The unit has given its burst up: nothing is left to recover after a restart.
    setHeldBurstMarker(false);
    TakeOverBurst(p_.burst, p_.rec);
    computeAndShowShots();
    p_.screen.enableGrid();
    p_.screen.showShotCount(ShotsOf(p_.rec));
    SetStatusIndicator(IndicatorState::Hidden);
    p_.screen.refreshTargets();
    p_.screen.updateSummary(false);
    if (ShotsOf(p_.rec) > 0) keepGroupSafe();
}

void TestLoopController::computeAndShowShots() {
    p_.results.clearComputed();
    const int shots = ShotsOf(p_.rec);
    for (int i = 1; i <= shots; ++i) {
        ComputeShot(p_.rec, i, setup_, p_.results, p_.codes);
        p_.screen.showShotRow(i);
    }
}

void TestLoopController::keepGroupSafe() {
    const std::string& temp = p_.settings.TempFilePath;
    if (!p_.files.WriteTestRecord(temp, 1, p_.rec)) p_.prompt.error(TempFileError(temp));
    if (p_.settings.RecordRawTNXData)
        WriteRawDataFile(rawDataFileName(), p_.link.transfer().RawDataLines());
}

// ---------------------------------------------------------------------------------------------
// Ending a group

bool TestLoopController::appendGroup() {
    p_.codes.FileErrorState = FileError::None;
    return p_.files.WriteTestRecord(p_.settings.TestFile, 0, p_.rec);
}

void TestLoopController::runGroupEndJob() {
    if (RunGroupEndJob) RunGroupEndJob(p_.settings.TestFile, p_.rec.TestName.str(), p_.rec.GroupNo);
}

void TestLoopController::sbnNewGroupClick() {
    if (takingBurst_) return;
    p_.loopTimer.stop();
    if (ShotsOf(p_.rec) > 0) {
        if (p_.prompt.message(MessageKind::Confirmation, kAskNewGroup, Buttons::YesNo) !=
            Answer::Yes)
            return;
        p_.link.connection().SendCommand("X");
        if (!appendGroup()) {
            // The group stays on screen and in the temporary file; New Group or Main Display
            // can try again.
            p_.prompt.error(SaveTestError(p_.settings.TestFile));
            return;
        }
        if (p_.settings.AutoGenerateReport || p_.settings.AutoExportTest) runGroupEndJob();
    } else {
        if (p_.prompt.message(MessageKind::Confirmation, kAskRestartGroup, Buttons::YesNo) !=
            Answer::Yes)
            return;
        p_.link.connection().SendCommand("X");
    }
    StartGroup();
    p_.screen.showGroupOnSetupPage(p_.rec.GroupNo);
}

void TestLoopController::EndTest() {
    if (takingBurst_) return;
    if (ReplayMode) {
        p_.codes.FileErrorState = FileError::None;
        const std::string name = p_.rec.TestName.str();
        if (p_.files.FindTestRecord(p_.settings.TestFile, name, p_.rec.GroupNo)) {
            // Written back in place, with the operator's omit changes.
            if (!p_.files.WriteTestRecord(p_.settings.TestFile, p_.codes.LastRecordNo, p_.rec))
                p_.prompt.error(SaveTestError(p_.settings.TestFile));
            else if (p_.settings.EnableExportOnReplay &&
                     (p_.settings.AutoGenerateReport || p_.settings.AutoExportTest))
                runGroupEndJob();
        }
    } else {
        p_.link.connection().SendCommand("X");
        if (ShotsOf(p_.rec) > 0) {
            p_.screen.showGroupOnSetupPage(p_.rec.GroupNo);
            if (appendGroup()) {
                const std::string& temp = p_.settings.TempFilePath;
                if (!RecordFiles::DeleteDataFile(temp)) p_.prompt.error(DeleteTempError(temp));
                if (p_.settings.AutoGenerateReport || p_.settings.AutoExportTest) runGroupEndJob();
            } else {
                p_.prompt.error(SaveTestError(p_.settings.TestFile));
            }
        }
    }
    p_.screen.closeGroupWindows();
}

void TestLoopController::bbnToMainScrn2Click() {
    if (takingBurst_) return;
    p_.loopTimer.stop();
    EndTest();
    ReplayMode = false;
    ShowPage(MainPage::MainScreen);
}

// ---------------------------------------------------------------------------------------------
// The unit-status buttons

void TestLoopController::sbnBoxOff2Click() {
    if (takingBurst_) return;
    p_.loopTimer.stop();
    SetStatusIndicator(IndicatorState::Hidden);
    p_.link.connection().SendCommand("X");
    if (ShotsOf(p_.rec) > 0) {
        ConnectForTest();
        if (UnitConnected) {
            SetConnected(true);
            p_.prompt.information(kConnectedInfo);
        }
        return;
    }
    // The group is empty: the unit may still hold its burst (the link was lost while armed, a
    // transfer failed, or the program was restarted), so connect without a reset and take it.
    p_.link.connection().setKeepDataOnConnect(true);
    Reconnect(true);
    p_.link.connection().setKeepDataOnConnect(false);
    if (UnitConnected) {
        SetConnected(true);
        TakeBurst();
        if (UnitConnected && ShotsOf(p_.rec) == 0) p_.prompt.information(kNothingRecovered);
    } else if (p_.codes.DeviceStatus != DeviceStatusCode::Ok) {
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(p_.codes.DeviceStatus));
    }
}

void TestLoopController::sbnBoxOn2Click() {
    if (takingBurst_) return;
    if (LoopTimerEnabled && Measures(p_.rec, Measure::Velocity) && BurstPending) {
        p_.prompt.warning(kBurstPendingWarning);
        return;
    }
    p_.loopTimer.stop();
    SetStatusIndicator(IndicatorState::Hidden);
    p_.link.connection().SendCommand("X");
    if (p_.link.connection().ReadyTest()) {
        p_.prompt.information(kConnectedInfo);
        return;
    }
    // A unit armed for a burst nobody took yet is reconnected without the reset that would
    // clear it; GET BURST DATA still takes the burst.
    p_.link.connection().setKeepDataOnConnect(heldBurstMarkerSet_);
    Reconnect(true);
    p_.link.connection().setKeepDataOnConnect(false);
    if (UnitConnected) {
        p_.prompt.information(kConnectedInfo);
    } else if (p_.codes.DeviceStatus != DeviceStatusCode::Ok) {
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(p_.codes.DeviceStatus));
    }
}

}  // namespace tnx
