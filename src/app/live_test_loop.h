#pragma once
// The live test loop plugged into the main window: the link to the unit the settings choose
// (UnitLink, and the "Simulator" section for the simulated unit), the test loop controller on the
// window's TimerTestLoop and TimerSafety, the testing page and the window's tool-bar buttons as
// the loop's screens (all through the window's LoopScreen), the "GET BURST DATA" panel, the
// connection dialog, the firmware parameters window and the Replay button.

#include <QObject>
#include <functional>
#include <memory>

#include "app/test_loop.h"
#include "compute/timing_windows.h"
#include "run/test_loop_controller.h"
#include "run/test_screen.h"
#include "run/unit_connector.h"

class QProgressDialog;

namespace tnx {

class ReadBurstPanel;
class UnitLink;
class DriverBackend;
class LoopScreen;
class TestingPage;
struct AppContext;
struct BurstBuffer;

class LiveTestLoop : public QObject, public TestLoop, public TestScreen, public UnitConnector {
  public:
    // The link the settings choose.
    LiveTestLoop(LoopScreen& screen, AppContext& ctx);
    // A given driver backend (tests, or a link made elsewhere).
    LiveTestLoop(LoopScreen& screen, AppContext& ctx, std::unique_ptr<DriverBackend> backend);
    ~LiveTestLoop() override;

    TestLoopController& controller() { return *loop_; }
    UnitLink& link() { return *link_; }
    // "After shooting the burst, click this panel to process the data": its click takes the
    // burst over.
    ReadBurstPanel* PanelReadBurst = nullptr;
    // Replaces the connection dialog (tests answer it without a modal window).
    std::function<bool()> readyUsbOverride;

    // --- TestLoop (the main window's seam) ---
    void StartTest() override;
    void EndTest() override;
    void CloseUnit() override;
    void CloseWindows(ProgramSettings& settings) override;
    bool TakingBurst() const override;
    void sbnNewGroupClick() override;
    void sbnBoxOn2Click() override;
    void sbnBoxOff2Click() override;
    bool replays() const override { return true; }
    void bbnReplayTest1Click() override;

    // --- UnitConnector ---
    bool showReadyUsb() override;

    // --- TestScreen ---
    void showPage(MainPage page) override;
    void recordFromSetupPage(TestRecord& rec, double now) override;
    void showGroupOnSetupPage(int groupNo) override;
    void setBusy(bool busy) override;
    void prepareTestingPage() override;
    void showTestName(const std::string& name) override;
    void showGroupNumber(int groupNo) override;
    void showShotCount(int shots) override;
    void showShotRow(int n) override;
    void clearShotSelection() override;
    void enableGrid() override;
    void showEditedSign(bool on) override;
    void hideAutoOmitSign() override {}
    void showReadBurstPanel(bool on) override;
    void enableNewGroup(bool on) override;
    void showUnitConnected(bool connected) override;
    void enableUnitButtons(bool on) override;
    void showStatusIndicator(IndicatorState state) override;
    // The shots received in the status indicator, and a window with Abort once the transfer
    // lasts (the main window is disabled meanwhile).
    void showTransferProgress(int received, int announced) override;
    void refreshTargets() override;
    void selectShot(int n) override;
    void resetSummary() override;
    void updateSummary(bool layOut) override;
    void closeGroupWindows() override;

  private:
    void build();
    TestingPage& page();

    LoopScreen& win_;
    AppContext& ctx_;
    std::unique_ptr<BurstBuffer> burst_;
    std::unique_ptr<UnitLink> link_;
    TimingWindows windows_;
    double speedOfSound_ = 0;
    std::unique_ptr<TestLoopController> loop_;
    std::unique_ptr<QProgressDialog> transfer_;
};

}  // namespace tnx
