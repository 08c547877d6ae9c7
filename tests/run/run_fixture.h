#pragma once
// The test loop on virtual time: a simulated unit behind the real driver and protocol, a scratch
// program folder with real record files, a fake of the screens that records what it was asked to
// show, the connection dialog's logic with a view that clicks "Begin Test", and timers that fire
// as the virtual clock passes their time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compute/shot_results.h"
#include "compute/timing_windows.h"
#include "core/clock.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/temp_folder.h"
#include "core/test_record.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/sim/simulated_unit.h"
#include "device/sim/simulator_settings.h"
#include "device/unit_link.h"
#include "library/record_files.h"
#include "run/loop_timer.h"
#include "run/ready_usb.h"
#include "run/test_loop_controller.h"
#include "run/test_screen.h"
#include "run/unit_connector.h"
#include "support/scripted_prompt.h"

namespace tnx::testing {

// A timer on the virtual clock: Rig::run fires it when its time has come.
class VirtualTimer : public LoopTimer {
  public:
    VirtualTimer(Clock& clock, uint64_t interval) : clock_(clock), interval_(interval) {}
    void start() override {
        active_ = true;
        due_ = clock_.tickMs() + interval_;
    }
    void stop() override { active_ = false; }
    bool active() const override { return active_; }
    uint64_t intervalMs() const override { return interval_; }
    uint64_t due() const { return due_; }
    // Fires when due: like a periodic timer, it is due again one interval later.
    void fire() {
        due_ = clock_.tickMs() + interval_;
        if (onTimer) onTimer();
    }

  private:
    Clock& clock_;
    uint64_t interval_;
    bool active_ = false;
    uint64_t due_ = 0;
};

// Records what the loop asked the screens to show.
class FakeScreen : public TestScreen {
  public:
    MainPage page = MainPage::MainScreen;
    std::vector<MainPage> pages;
    std::vector<int> rowsShown;  // shot numbers, in order, since the last prepare
    int prepares = 0;
    std::string testName;
    int groupNumber = -1;
    int setupGroup = -1;
    int shotCount = -1;
    bool busy = false;
    bool editedSign = false;
    bool readBurstPanel = false;
    bool newGroupEnabled = true;
    bool connected = false;
    bool unitButtonsEnabled = true;
    std::vector<IndicatorState> statusStates;
    int targetRefreshes = 0;
    int summaryUpdates = 0;
    int windowCloses = 0;
    std::unique_ptr<TestRecord> setup;  // what the setup page holds

    // Called after a row is shown (the benchmark stops its watch at the last row).
    std::function<void(int)> onRow;

    void showPage(MainPage n) override {
        page = n;
        pages.push_back(n);
    }
    void recordFromSetupPage(TestRecord& rec, double now) override {
        if (setup) rec = *setup;
        rec.TestDate = now;
    }
    void showGroupOnSetupPage(int g) override { setupGroup = g; }
    void setBusy(bool b) override { busy = b; }
    void prepareTestingPage() override {
        ++prepares;
        rowsShown.clear();
        statusStates.push_back(IndicatorState::Hidden);  // the page starts blank, as the real one
    }
    void showTestName(const std::string& n) override { testName = n; }
    void showGroupNumber(int g) override { groupNumber = g; }
    void showShotCount(int s) override { shotCount = s; }
    void showShotRow(int n) override {
        rowsShown.push_back(n);
        if (onRow) onRow(n);
    }
    void clearShotSelection() override {}
    void enableGrid() override {}
    void showEditedSign(bool on) override { editedSign = on; }
    void hideAutoOmitSign() override {}
    void showReadBurstPanel(bool on) override { readBurstPanel = on; }
    void enableNewGroup(bool on) override { newGroupEnabled = on; }
    void showUnitConnected(bool c) override { connected = c; }
    void enableUnitButtons(bool on) override { unitButtonsEnabled = on; }
    void showStatusIndicator(IndicatorState s) override { statusStates.push_back(s); }
    std::vector<std::pair<int, int>> progress;  // received and announced shots; -1 -1 the end
    void showTransferProgress(int received, int announced) override {
        progress.emplace_back(received, announced);
    }
    void refreshTargets() override { ++targetRefreshes; }
    void selectShot(int) override {}
    void resetSummary() override {}
    void updateSummary(bool) override { ++summaryUpdates; }
    void closeGroupWindows() override { ++windowCloses; }
};

// The connection dialog without widgets: its logic over a view that records the labels and, when
// asked to, clicks "Begin Test" as soon as the button is enabled, or Cancel when the progress bar
// starts running.
class FakeReadyView : public ReadyUsbView {
  public:
    ReadyUsbController* controller = nullptr;
    bool clickBegin = true;
    bool cancelWhileConnecting = false;
    // Passes of the ready loop before Begin Test is clicked.
    int beginAfterPasses = 1;
    std::vector<std::string> titles;
    std::vector<std::string> bottoms;
    std::string firmware;
    bool closed = false;
    int readyPasses = 0;
    std::function<void()> onReadyPass;

    void setTitle(const std::string& t) override { titles.push_back(t); }
    void setBottom(const std::string& t) override { bottoms.push_back(t); }
    void setFirmwareVersion(const std::string& t) override { firmware = t; }
    void showProgress(int) override {}
    void hideProgress() override {}
    void runProgress(bool on) override {
        if (on && cancelWhileConnecting) controller->bbnAbortClick();
    }
    void enableBeginTest(bool on) override {
        if (!on) return;
        ++readyPasses;
        if (onReadyPass) onReadyPass();
        if (clickBegin && readyPasses >= beginAfterPasses) controller->bbnBeginTestClick();
    }
    void enableCancel(bool) override {}
    void closeSoon() override { closed = true; }
};

class HeadlessConnector : public UnitConnector {
  public:
    HeadlessConnector(UnitLink& link, StatusCodes& codes, Prompt& prompt, Clock& clock)
        : link_(link), codes_(codes), prompt_(prompt), clock_(clock) {}

    FakeReadyView view;
    int shown = 0;

    bool showReadyUsb() override {
        ++shown;
        view = FakeReadyView{};
        view.clickBegin = clickBegin;
        view.cancelWhileConnecting = cancelWhileConnecting;
        ReadyUsbController dialog(link_, codes_, prompt_, clock_, view);
        view.controller = &dialog;
        dialog.FormCreate();
        dialog.FormActivate();
        view.controller = nullptr;
        return dialog.Connected;
    }

    bool clickBegin = true;
    bool cancelWhileConnecting = false;

  private:
    UnitLink& link_;
    StatusCodes& codes_;
    Prompt& prompt_;
    Clock& clock_;
};

// The program's objects around one test loop, with the simulated unit at the other end.
struct Rig {
    TempFolder folder;
    VirtualClock clock;
    ScriptedPrompt prompt;
    SimulatedUnit sim;
    StatusCodes codes;
    BurstBuffer burst;
    UnitLink link{sim, clock, prompt, codes, burst};
    Driver& driver = link.driver();
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
    ProgramSettings settings;
    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    std::unique_ptr<ShotResults> results = std::make_unique<ShotResults>();
    TimingWindows windows;
    double speedOfSound = 0;
    RecordFiles files{codes, prompt, clock};
    FakeScreen screen;
    HeadlessConnector connector{link, codes, prompt, clock};
    VirtualTimer loopTimer{clock, kLoopIntervalMs};
    VirtualTimer safetyTimer{clock, kSafetyIntervalMs};
    std::unique_ptr<TestLoopController> loop;

    explicit Rig(SimulatorSettings sims = {}) : sim(clock, std::move(sims)) {
        settings.TestFile = folder.file("TestData.tnx");
        settings.TempFilePath = folder.file(kTempFileName);
        screen.setup = SetupRecord("Lot 7");
        *rec = *screen.setup;
        newLoop();
    }

    // A fresh loop over the same files, as after a restart of the program.
    void newLoop() {
        loop.reset();
        loop = std::make_unique<TestLoopController>(TestLoopParts{
            settings, folder.path(), *rec, *results, link, burst, windows, speedOfSound, codes,
            files, prompt, clock, screen, connector, loopTimer, safetyTimer});
    }

    // The setup page of a test shot with the simulator's defaults.
    static std::unique_ptr<TestRecord> SetupRecord(const std::string& name) {
        auto r = std::make_unique<TestRecord>();
        ClearTestRecord(*r, 45000.0, "Max Avg Press", "Avg Velocity");
        r->RecordId.setRaw(kTestRecordId);
        r->TestName = name;
        r->Gun.RecordId.setRaw(kGunRecordId);
        r->Load.RecordId.setRaw(kLoadRecordId);
        ApplySimulatedRange(SimulatorSettings{}, *r);
        return r;
    }

    // Lets `ms` of virtual time pass, firing the timers whose time has come.
    void run(uint64_t ms) {
        const uint64_t end = clock.tickMs() + ms;
        for (;;) {
            VirtualTimer* next = nullptr;
            for (VirtualTimer* t : {&loopTimer, &safetyTimer})
                if (t->active() && (!next || t->due() < next->due())) next = t;
            if (!next || next->due() > end) break;
            if (next->due() > clock.tickMs()) clock.advance(next->due() - clock.tickMs(), 1000);
            next->fire();
        }
        if (end > clock.tickMs()) clock.advance(end - clock.tickMs(), 1000);
    }

    // Every message shown, joined, for looking one up.
    bool shownText(const std::string& text) const {
        return std::any_of(prompt.shown.begin(), prompt.shown.end(),
                           [&](const ScriptedPrompt::Shown& s) { return s.text == text; });
    }
    size_t recordsIn(const std::string& path) const {
        return static_cast<size_t>(RecordFiles::FileSizeOf(path) / sizeof(TestRecord));
    }
    std::unique_ptr<TestRecord> readRecord(const std::string& path, int n) {
        auto r = std::make_unique<TestRecord>();
        EXPECT_TRUE(files.ReadTestRecord(path, n, *r));
        return r;
    }
    // Test, Begin Test in the dialog, and the unit armed and watched.
    void startArmed() {
        loop->BeginTest();
        ASSERT_TRUE(loop->UnitConnected);
        run(600);
        ASSERT_EQ(loop->LoopState, LoopState::Armed);
    }
};

}  // namespace tnx::testing
