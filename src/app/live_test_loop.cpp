/*
 * Connects the main window to the test loop controller. It builds the unit link over a driver
 * backend, which comes from the settings file's simulator section unless one is given. It hands
 * the controller the shared settings, records, burst buffer, timing windows and the window's two
 * loop timers. It answers the controller's screen and connector calls by forwarding each to the
 * window's LoopScreen or its testing page. The burst buffer and link are made before the
 * controller that refers to them, and the controller is destroyed first. Transfer progress gets a
 * non-modal window of its own, made on the first progress call and dropped when the received count
 * goes negative.
 */
#include "app/live_test_loop.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "app/app_context.h"
#include "app/firmware_params_dialog.h"
#include "app/main_screen.h"
#include "app/ready_usb_dialog.h"
#include "app/record_picks.h"
#include "app/report_commands.h"
#include "app/setup_page.h"
#include "core/ini_file.h"
#include "device/burst_buffer.h"
#include "device/sim/simulator_settings.h"
#include "device/unit_link.h"
#include "display/column_painting.h"
#include "display/read_burst_panel.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"

namespace tnx {

namespace {

// The settings file is loaded again here only for the simulator section; the link kind and the
// clock come from the settings and clock already in the context.
std::unique_ptr<DriverBackend> BackendFromSettings(AppContext& ctx) {
    IniFile ini;
    ini.load(ctx.ProgramFolder + kSettingsFileName);
    return MakeDriverBackend(ctx.Settings.UnitLink, ctx.clock, ReadSimulatorSettings(ini));
}

}  // namespace

LiveTestLoop::LiveTestLoop(LoopScreen& screen, AppContext& ctx)
    : LiveTestLoop(screen, ctx, BackendFromSettings(ctx)) {}

// The member initialisers fill burst_ before the body runs, so *burst_ is valid when the link and
// the controller take it by reference.
LiveTestLoop::LiveTestLoop(LoopScreen& screen, AppContext& ctx,
                           std::unique_ptr<DriverBackend> backend)
    : win_(screen), ctx_(ctx), burst_(std::make_unique<BurstBuffer>()) {
    link_ = std::make_unique<UnitLink>(std::move(backend), ctx_.clock, ctx_.prompt, ctx_.Codes,
                                       *burst_);
    // The link gets the current settings before the controller is built over it.
    link_->ApplySettings(ctx_.Settings);
    // This object is passed twice because it implements both TestScreen and UnitConnector;
    // windows_ and speedOfSound_ are members handed over by reference, so they live exactly as
    // long as the controller.
    loop_ = std::make_unique<TestLoopController>(
        TestLoopParts{ctx_.Settings, ctx_.ProgramFolder, *ctx_.Test, *ctx_.Results, *link_, *burst_,
                      windows_, speedOfSound_, ctx_.Codes, ctx_.Files, ctx_.prompt, ctx_.clock,
                      *this, *this, win_.loopTimer(), win_.safetyTimer()});
    loop_->FirmwareWindow = FirmwareParamsWindow(ctx_.prompt, win_.dialogParent());
    // The report commands are looked up on the window at each call, not when the hook is made.
    loop_->RunGroupEndJob = [this](const std::string& file, const std::string& name, int group) {
        win_.reportCommands().RunGroupEndJob(file, name, group);
    };
    // build() runs after loop_ exists, because the panel it creates calls loop_ when clicked.
    build();
}

LiveTestLoop::~LiveTestLoop() {
    // The loop goes before the window's timers stop calling it.
    loop_.reset();
}

void LiveTestLoop::build() {
    QWidget& testing = page();
    // The panel is a child of the testing page, which owns and deletes it; its click hands the
    // burst transfer to the controller.
    PanelReadBurst = new ReadBurstPanel(&testing, [this] { loop_->TakeBurst(); });
    // The panel sits 12 px in from each side and 96 px above the page's bottom edge, 56 px tall,
    // and stays hidden until showReadBurstPanel turns it on.
    PanelReadBurst->setGeometry(12, TestingPage::kHeight - 96, TestingPage::kWidth - 24, 56);
    PanelReadBurst->hide();
}

TestingPage& LiveTestLoop::page() {
    return win_.testingPage();
}

// --- The main window's seam ---

void LiveTestLoop::StartTest() {
    loop_->BeginTest();
}

void LiveTestLoop::EndTest() {
    loop_->EndTest();
    // Ending a test also leaves replay mode, so the next StartTest runs live.
    loop_->ReplayMode = false;
}

void LiveTestLoop::CloseUnit() {
    UnitConnection& connection = link_->connection();
    // The unit is closed only when its port or its driver device is open; the controller is marked
    // disconnected in either case.
    if (connection.PortOpen() || link_->driver().DeviceOpen()) connection.CloseUnit(true);
    loop_->UnitConnected = false;
}

bool LiveTestLoop::TakingBurst() const {
    return loop_->TakingBurst();
}

void LiveTestLoop::sbnNewGroupClick() {
    loop_->sbnNewGroupClick();
}
void LiveTestLoop::sbnBoxOn2Click() {
    loop_->sbnBoxOn2Click();
}
void LiveTestLoop::sbnBoxOff2Click() {
    loop_->sbnBoxOff2Click();
}

void LiveTestLoop::CloseWindows(ProgramSettings&) {
    page().CloseWindows();
}

// The parameters page is shown read-only before the picker opens; if no test is chosen, the method
// returns with that page left showing and no replay started.
void LiveTestLoop::bbnReplayTest1Click() {
    ReadAutoOptions(ctx_.Settings, ctx_.ProgramFolder);
    win_.ShowSetupPage(SetupNotebookPage::Parameters);
    win_.SetFieldsEditable(false);
    if (PickAndRead(ctx_, win_.picker(), BrowseMode::Replay, false, *ctx_.Test) !=
        BrowseResult::Chosen)
        return;
    // The chosen record is put on the page and the full configuration drawn; fields are locked
    // again before the controller starts the replay.
    win_.setupPage().TestRecordToScreen(*ctx_.Test);
    win_.SetFullConfiguration();
    win_.SetFieldsEditable(false);
    loop_->BeginReplay();
}

bool LiveTestLoop::showReadyUsb() {
    // When a test has set the override, its answer replaces the connection dialog entirely.
    if (readyUsbOverride) return readyUsbOverride();
    ReadyUsbConnector dialog(*link_, ctx_.Codes, ctx_.prompt, ctx_.clock, win_.dialogParent());
    return dialog.showReadyUsb();
}

// --- The screens ---

void LiveTestLoop::showPage(MainPage n) {
    win_.ShowPage(n);
}

void LiveTestLoop::recordFromSetupPage(TestRecord& rec, double now) {
    SetupPage& setup = win_.setupPage();
    setup.LabelLoad12->setText(QString::fromStdString(ctx_.Settings.LoadLabel12));
    setup.LabelLoad13->setText(QString::fromStdString(ctx_.Settings.LoadLabel13));
    // The stamp is built from the given time in the settings' date format, kept in the context and
    // shown on the page before the record is read back from the screen.
    ctx_.CurrentStamp = StampOf(now, ctx_.Settings.DateFormat);
    setup.ShowStamp(ctx_.CurrentStamp);
    setup.TestRecordFromScreen(rec);
}

void LiveTestLoop::showGroupOnSetupPage(int groupNo) {
    win_.setupPage().ShowGroup(groupNo);
}

void LiveTestLoop::setBusy(bool busy) {
    win_.setBusy(busy);
}

void LiveTestLoop::prepareTestingPage() {
    page().PrepareTestingPage(MeasureSelection::FromRecord(*ctx_.Test));
}

void LiveTestLoop::showTestName(const std::string& name) {
    page().ShowTestName(name);
}
void LiveTestLoop::showGroupNumber(int groupNo) {
    page().ShowGroupNumber(groupNo);
}
void LiveTestLoop::showShotCount(int shots) {
    page().ShowShotCount(shots);
}
void LiveTestLoop::showShotRow(int n) {
    page().ShowShotRow(n);
}
void LiveTestLoop::clearShotSelection() {
    page().ClearSelection();
}
void LiveTestLoop::enableGrid() {
    page().grid()->setEnabled(true);
}
void LiveTestLoop::showEditedSign(bool on) {
    page().SetEditedSign(on);
}

void LiveTestLoop::showReadBurstPanel(bool on) {
    PanelReadBurst->showPanel(on);
}

void LiveTestLoop::enableNewGroup(bool on) {
    win_.enableNewGroup(on);
}

void LiveTestLoop::showUnitConnected(bool connected) {
    win_.showUnitConnected(connected);
}

void LiveTestLoop::enableUnitButtons(bool on) {
    win_.enableUnitButtons(on);
}

void LiveTestLoop::showStatusIndicator(IndicatorState state) {
    page().SetStatusIndicator(state);
}
void LiveTestLoop::showTransferProgress(int received, int announced) {
    // A negative received count ends the transfer display: the progress window is destroyed and
    // the status text cleared.
    if (received < 0) {
        transfer_.reset();
        page().ShowStatusText({});
        return;
    }
    // For example, 12 of 40 announced shows " 12/40"; an unknown count (negative announced) shows
    // " 12".
    page().ShowStatusText(announced >= 0
                              ? " " + std::to_string(received) + "/" + std::to_string(announced)
                              : " " + std::to_string(received));
    if (!transfer_) {
        // A window of its own: the main window is disabled while the unit is talked to, and
        // the operator must be able to abort at any moment.
        transfer_ = std::make_unique<QProgressDialog>(
            QStringLiteral("Taking the burst from the Tarnex"), QStringLiteral("Abort"), 0, 1);
        transfer_->setWindowTitle(QStringLiteral("GET BURST DATA"));
        transfer_->setWindowModality(Qt::NonModal);
        transfer_->setAutoClose(false);
        transfer_->setAutoReset(false);
        // The window appears only if the transfer lasts more than a second, and auto close/reset
        // are off so reaching the maximum does not hide or rewind it.
        transfer_->setMinimumDuration(1000);
        QObject::connect(transfer_.get(), &QProgressDialog::canceled, this,
                         [this] { loop_->AbortTransfer(); });
    }
    // With no announced count the range is 0..0, which QProgressDialog shows as a busy indicator
    // instead of a percentage.
    transfer_->setMaximum(announced > 0 ? announced : 0);
    transfer_->setValue(announced > 0 ? received : 0);
}

void LiveTestLoop::refreshTargets() {
    page().RefreshTargets();
}
void LiveTestLoop::selectShot(int n) {
    page().SelectShot(n);
}

void LiveTestLoop::resetSummary() {
    // Nothing is done while the summary window is closed; when open it is laid out again and
    // emptied.
    if (!page().summaryOpen()) return;
    page().LayOutSummary();
    page().ClearSummary();
}

void LiveTestLoop::updateSummary(bool layOut) {
    // The layout is redone only on request; the values are recomputed each time the summary is
    // open.
    if (!page().summaryOpen()) return;
    if (layOut) page().LayOutSummary();
    page().RecomputeSummary();
}

void LiveTestLoop::closeGroupWindows() {
    page().CloseWindows();
}

}  // namespace tnx
