#include "run/test_loop_controller.h"

#include <fstream>

#include "compute/shot_results.h"
#include "core/clock.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/usb_unit.h"
#include "library/record_files.h"
#include "library/test_templates.h"
#include "run/loop_timer.h"
#include "run/raw_data_file.h"
#include "run/temp_group.h"
#include "run/test_screen.h"
#include "run/unit_connector.h"

namespace tnx {

namespace {

// MeasureFlags of the record that the loop looks at.
constexpr int kMeasureTarget = 14;  // the target is measured: draw the targets
constexpr int kMeasureArmed = 18;   // keep the unit armed and watch the link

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

std::string HeldBurstQuestion(int shots) {
    return "The unit holds " + std::to_string(shots) +
           " shots of a burst that was not taken. Take them now?";
}

TestLoopController::TestLoopController(TestLoopParts parts)
    : p_(std::move(parts)), scratch_(std::make_unique<TestRecord>()) {
    p_.loopTimer.onTimer = [this] { TimerTestLoopTimer(); };
    p_.safetyTimer.onTimer = [this] { TimerSafetyTimer(); };
    const std::string& temp = p_.settings.TempFilePath;
    heldBurstMarkerFound_ = !temp.empty() && FileExists(HeldBurstMarkerPath(temp));
    heldBurstMarkerSet_ = heldBurstMarkerFound_;
}

void TestLoopController::setHeldBurstMarker(bool armed) {
    const std::string& temp = p_.settings.TempFilePath;
    if (temp.empty() || armed == heldBurstMarkerSet_) return;
    heldBurstMarkerSet_ = armed;
    const std::string marker = HeldBurstMarkerPath(temp);
    if (!armed) {
        RecordFiles::DeleteDataFile(marker);
        return;
    }
    // Best effort: without the marker a crash only loses what the program lost before. Only its
    // being there counts, so it is left empty.
    std::ofstream(marker, std::ios::trunc).close();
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

void TestLoopController::ShowPage(int page) {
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
    p_.unit.KeepDataOnConnect = false;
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
        ShowPage(PageTesting);
        p_.screen.showTestName(p_.rec.TestName.str());
        p_.screen.showGroupNumber(p_.rec.GroupNo);
        p_.screen.showShotCount(shots);
        p_.screen.showEditedSign(p_.rec.Edited != 0);
        computeAndShowShots();
        if (p_.rec.MeasureFlags[kMeasureTarget]) {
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

    const DateTime now = p_.clock.now();
    ClearTestRecord(p_.rec, now, p_.settings.LoadLabel12, p_.settings.LoadLabel13);
    p_.screen.recordFromSetupPage(p_.rec, now);
    p_.results.clearComputed();
    setup_ = GroupSetup::For(p_.rec);
    p_.screen.resetSummary();

    // The first connection after a program that ended with the unit armed asks the unit, before
    // any reset, for the burst nobody took.
    const HeldBurst held = heldBurstMarkerFound_ ? offerHeldBurst() : HeldBurst::None;
    if (held == HeldBurst::Unread) return;
    const bool recovered = held == HeldBurst::Taken;
    if (!recovered) {
        ConnectForTest();
        if (!UnitConnected) return;
    }
    ShowPage(PageTesting);
    p_.screen.prepareTestingPage();
    const std::string name = p_.rec.TestName.str();
    p_.screen.showTestName(name);
    const int group = NextGroupNumber(p_.files, p_.settings.TestFile, name);
    if (group <= 0) {
        p_.prompt.error(kNextGroupErrorText);
        return;
    }
    p_.rec.GroupNo = static_cast<int16_t>(group);
    p_.screen.showGroupNumber(group);
    p_.rec.ShotCount = 0;
    p_.screen.showShotCount(0);
    if (recovered) {
        // The burst is the group's first: shown and kept safe as GET BURST DATA does, with the
        // unit left stopped until New Group.
        finishTakingBurst();
        return;
    }
    LoopTimerEnabled = true;
    p_.screen.showReadBurstPanel(true);
    p_.screen.enableNewGroup(false);
    BurstPending = true;
    p_.screen.refreshTargets();
    SetStatusIndicator(IndicatorState::Working);
    LoopState = kLoopArm;
    startLoopTimer();
}

TestLoopController::HeldBurst TestLoopController::offerHeldBurst() {
    heldBurstMarkerFound_ = false;
    p_.unit.KeepDataOnConnect = true;
    Reconnect(true);
    p_.unit.KeepDataOnConnect = false;
    if (!UnitConnected) return HeldBurst::None;

    takingBurst_ = true;
    SetStatusIndicator(IndicatorState::Working);
    readBurst(true);
    SetStatusIndicator(IndicatorState::Hidden);
    takingBurst_ = false;
    if (p_.codes.DeviceStatus != DevOk) {
        // The unit may still hold the burst: no group starts (which would reset it), and the
        // next Test asks again.
        heldBurstMarkerFound_ = true;
        UnitConnected = false;
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(transferAborted_ ? static_cast<int>(DevUserAborted)
                                                           : p_.codes.DeviceStatus));
        return HeldBurst::Unread;
    }
    const int shots = ShotsHeld(p_.burst);
    bool take = false;
    if (shots > 0)
        take = p_.prompt.message(MessageKind::Confirmation, HeldBurstQuestion(shots),
                                 Buttons::YesNo) == Answer::Yes;
    setHeldBurstMarker(false);
    if (take) {
        SetConnected(true);
        return HeldBurst::Taken;
    }
    // Declined or nothing held: the connection starts afresh and resets the unit, as always.
    UnitConnected = false;
    p_.unit.CloseUnit(false);
    return HeldBurst::None;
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
    if (LoopState == kLoopArm) {
        SetStatusIndicator(IndicatorState::Working);
        ArmTime = p_.clock.now();
        armTick_ = p_.clock.tickMs();
        const int code =
            p_.unit.SendCommand(p_.windows.ArmCommand, p_.windows.Tmin, p_.windows.TmaxTrg);
        if (code != DevOk) {
            linkLost(DeviceErrorTextOf(code));
            return;
        }
        setHeldBurstMarker(true);
        // Without the link watch the arm command is simply repeated on every tick.
        if (p_.rec.MeasureFlags[kMeasureArmed]) LoopState = kLoopArmed;
        SetStatusIndicator(IndicatorState::Ready);
        if (LoopTimerEnabled) startLoopTimer();
    } else if (LoopState == kLoopArmed) {
        if (!p_.unit.CheckLink()) {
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
    if (p_.unit.SendCommand("X") != DevOk) {
        // Whether the unit holds shots cannot be known; arming could wipe them, so the link is
        // reported lost and the status button takes over whatever the unit holds.
        linkLost(DeviceErrorTextOf(p_.codes.DeviceStatus));
        return false;
    }
    takingBurst_ = true;
    readBurst(false);
    if (p_.codes.DeviceStatus == DevOk && ShotsHeld(p_.burst) == 0) {
        takingBurst_ = false;
        LoopState = kLoopArm;  // the unit is armed afresh on the next tick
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
    p_.unit.TransferProgress = &progress;
    p_.unit.RecordRawTNXData = p_.settings.RecordRawTNXData;
    if (stop) p_.unit.SendCommand("X");
    p_.unit.ReadDataSet();
    p_.unit.TransferProgress = nullptr;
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
    const int code = transferAborted_ ? static_cast<int>(DevUserAborted) : p_.codes.DeviceStatus;
    if (code != DevOk) {
        // The unit still holds the burst: marked not connected, the unit-status button
        // reconnects without a reset and takes it over again.
        SetStatusIndicator(IndicatorState::Hidden);
        UnitConnected = false;
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(code));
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
    if (p_.settings.RecordRawTNXData) WriteRawDataFile(rawDataFileName(), p_.unit.RawDataLines);
}

// ---------------------------------------------------------------------------------------------
// Ending a group

bool TestLoopController::appendGroup() {
    p_.codes.FileErrorState = 0;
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
        p_.unit.SendCommand("X");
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
        p_.unit.SendCommand("X");
    }
    StartGroup();
    p_.screen.showGroupOnSetupPage(p_.rec.GroupNo);
}

void TestLoopController::EndTest() {
    if (takingBurst_) return;
    if (ReplayMode) {
        p_.codes.FileErrorState = 0;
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
        p_.unit.SendCommand("X");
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
    ShowPage(PageMainScreen);
}

// ---------------------------------------------------------------------------------------------
// The unit-status buttons

void TestLoopController::sbnBoxOff2Click() {
    if (takingBurst_) return;
    p_.loopTimer.stop();
    SetStatusIndicator(IndicatorState::Hidden);
    p_.unit.SendCommand("X");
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
    p_.unit.KeepDataOnConnect = true;
    Reconnect(true);
    p_.unit.KeepDataOnConnect = false;
    if (UnitConnected) {
        SetConnected(true);
        TakeBurst();
        if (UnitConnected && ShotsOf(p_.rec) == 0) p_.prompt.information(kNothingRecovered);
    } else if (p_.codes.DeviceStatus > 0) {
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(p_.codes.DeviceStatus));
    }
}

void TestLoopController::sbnBoxOn2Click() {
    if (takingBurst_) return;
    if (LoopTimerEnabled && p_.rec.MeasureFlags[kMeasureArmed] && BurstPending) {
        p_.prompt.warning(kBurstPendingWarning);
        return;
    }
    p_.loopTimer.stop();
    SetStatusIndicator(IndicatorState::Hidden);
    p_.unit.SendCommand("X");
    if (p_.unit.ReadyTest()) {
        p_.prompt.information(kConnectedInfo);
        return;
    }
    Reconnect(true);
    if (UnitConnected) {
        p_.prompt.information(kConnectedInfo);
    } else if (p_.codes.DeviceStatus > 0) {
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(p_.codes.DeviceStatus));
    }
}

}  // namespace tnx
