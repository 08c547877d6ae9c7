#include "run/test_loop_controller.h"

#include "compute/shot_results.h"
#include "core/clock.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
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

std::string TempFileError(const std::string& path) {
    return "Could not save test data to temp file: " + path + "\r\nError No: 0009";
}
std::string DeleteTempError(const std::string& path) {
    return "Could not delete temp file: " + path + "\r\nError No: 0002";
}
std::string SaveTestError(const std::string& path) {
    return "Could not save test to file: " + path + "\r\nError No: 0003";
}

}  // namespace

TestLoopController::TestLoopController(TestLoopParts parts)
    : p_(std::move(parts)), scratch_(std::make_unique<TestRecord>()) {
    p_.loopTimer.onTimer = [this] { TimerTestLoopTimer(); };
    p_.safetyTimer.onTimer = [this] { TimerSafetyTimer(); };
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
    if (state == status_) return;
    status_ = state;
    p_.screen.showStatusIndicator(state);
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
    ReplayMode = false;
    LoopTimerEnabled = false;
    StartGroup();
}

void TestLoopController::BeginReplay() {
    ReplayMode = true;
    LoopTimerEnabled = false;
    StartGroup();
}

void TestLoopController::StartGroup() {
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

    ConnectForTest();
    if (!UnitConnected) return;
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
    LoopTimerEnabled = true;
    p_.screen.showReadBurstPanel(true);
    p_.screen.enableNewGroup(false);
    BurstPending = true;
    p_.screen.refreshTargets();
    SetStatusIndicator(IndicatorState::Working);
    LoopState = kLoopArm;
    startLoopTimer();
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
    if (!UnitConnected) return;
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
            // The unit is stopped and armed afresh on the next tick.
            SetStatusIndicator(IndicatorState::Working);
            p_.unit.SendCommand("X");
            LoopState = kLoopArm;
        }
        if (LoopTimerEnabled) startLoopTimer();
    }
}

// ---------------------------------------------------------------------------------------------
// Taking a burst over

void TestLoopController::TakeBurst() {
    p_.loopTimer.stop();
    p_.screen.showReadBurstPanel(false);
    p_.screen.enableNewGroup(true);
    BurstPending = false;
    SetStatusIndicator(IndicatorState::Working);
    p_.clock.processEvents();

    p_.unit.RecordRawTNXData = p_.settings.RecordRawTNXData;
    p_.unit.SendCommand("X");
    p_.unit.ReadDataSet();
    const int code = p_.codes.DeviceStatus;
    if (code != DevOk) {
        // The unit still holds the burst: marked not connected, the unit-status button
        // reconnects without a reset and takes it over again.
        SetStatusIndicator(IndicatorState::Hidden);
        UnitConnected = false;
        SetConnected(false);
        p_.prompt.error(DeviceErrorTextOf(code));
        return;
    }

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
    p_.loopTimer.stop();
    EndTest();
    ReplayMode = false;
    ShowPage(PageMainScreen);
}

// ---------------------------------------------------------------------------------------------
// The unit-status buttons

void TestLoopController::sbnBoxOff2Click() {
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
