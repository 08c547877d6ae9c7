// The connection dialog and the firmware parameters window as widgets, offscreen: what their
// labels, bar and buttons show while the unit is connected and proven, and what "Use These
// Values" keeps or changes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/firmware_params_dialog.h"
#include "app/ready_usb_dialog.h"
#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/sim/simulated_unit.h"
#include "device/unit_link.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

// Virtual time that lets the window's events run whenever the program would, and gives the test
// a look at the window at those moments (where an operator would click).
struct PumpingClock : VirtualClock {
    std::function<void()> operatorLooks;
    // Whenever the code under test yields to the event loop, Qt events run and then operatorLooks
    // is called. This gives the test a hook to inspect or click the window mid-loop.
    void processEvents() override {
        QCoreApplication::processEvents();
        if (operatorLooks) operatorLooks();
    }
};

// Members are built in declaration order: sim needs clock, and link needs sim, clock, prompt,
// codes and burst. The references at the end are taken from link after it exists.
struct UnitRig {
    PumpingClock clock;
    ScriptedPrompt prompt;
    SimulatedUnit sim{clock};
    StatusCodes codes;
    BurstBuffer burst;
    UnitLink link{sim, clock, prompt, codes, burst};
    Driver& driver = link.driver();
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
};

TEST(ReadyUsbDialog, ShowsTheReadyUnitAndClosesWithTheResultOfBeginTest) {
    UnitRig r;
    ReadyUsbDialog dialog(r.link, r.codes, r.prompt, r.clock);
    EXPECT_EQ(dialog.size(), QSize(495, 129));
    EXPECT_FALSE(dialog.bbnBeginTest->isEnabled());
    EXPECT_TRUE(dialog.lblTitle->text().isEmpty());
    // The progress bar counts to 30, and a finished connect fills it.
    EXPECT_EQ(dialog.ProgressBar1->maximum(), 30);

    int passes = 0;
    // Begin Test is clicked on the second look that finds it enabled, so at least one pass sees
    // the enabled button before the click.
    r.clock.operatorLooks = [&] {
        if (dialog.bbnBeginTest->isEnabled() && ++passes == 2) dialog.bbnBeginTest->click();
    };
    // FormActivate runs the whole connect loop and returns only after the scripted click has ended
    // it.
    dialog.controller().FormActivate();
    EXPECT_TRUE(dialog.Connected());
    EXPECT_EQ(dialog.lblTitle->text(), "Tarnex is ready.  S/N: TNX00001");
    EXPECT_EQ(dialog.lblBottom->text(), "<-- Click \"Begin Test\" to start testing");
    EXPECT_EQ(dialog.lblFirmwareVer->text(), "Firmware 1.2.3");
    EXPECT_EQ(dialog.ProgressBar1->value(), 30);
    EXPECT_FALSE(dialog.bbnBeginTest->isEnabled());
    // Enter belongs to Begin Test, never to Cancel.
    EXPECT_TRUE(dialog.bbnBeginTest->isDefault());
    EXPECT_FALSE(dialog.bbnAbort->autoDefault());
    EXPECT_TRUE(dialog.TimerClose->isActive());
    EXPECT_FALSE(dialog.TimerProgress->isActive());
}

TEST(ReadyUsbDialog, EscapeActsAsCancelAndStopsTheConnectLoop) {
    UnitRig r;
    r.sim.faults().NoAnswer = "R";  // the unit never comes out of reset
    ReadyUsbDialog dialog(r.link, r.codes, r.prompt, r.clock);
    r.clock.operatorLooks = [&] {
        // reject is what Escape triggers. It is called once the progress timer runs and Cancel is
        // enabled, that is, while the connect is still in progress.
        if (dialog.TimerProgress->isActive() && dialog.bbnAbort->isEnabled()) dialog.reject();
    };
    dialog.controller().FormActivate();
    EXPECT_FALSE(dialog.Connected());
    // Cancelling sets the link's user-abort flag and shows no prompt; the tick count then proves
    // that the loop stopped early.
    EXPECT_TRUE(r.io.UserAbort());
    EXPECT_TRUE(r.prompt.shown.empty());
    EXPECT_FALSE(dialog.bbnAbort->isEnabled());
    EXPECT_TRUE(dialog.TimerClose->isActive());
    EXPECT_LT(r.clock.tickMs(), 15000u);  // it did not wait out the reset
}

TEST(ReadyUsbDialog, FailedConnectHidesTheBarAndShowsTheCodeInTheTitle) {
    UnitRig r;
    r.sim.faults().Unplugged = true;
    // The single scripted answer, Cancel, ends the retries, and the failure code goes into the
    // title.
    r.prompt.answers = {Answer::Cancel};
    ReadyUsbDialog dialog(r.link, r.codes, r.prompt, r.clock);
    dialog.controller().FormActivate();
    EXPECT_FALSE(dialog.Connected());
    EXPECT_EQ(dialog.lblTitle->text(), "Connection failed.  Error code: 2");
    EXPECT_TRUE(dialog.ProgressBar1->isHidden());
    EXPECT_TRUE(dialog.TimerClose->isActive());
}

TEST(FirmwareParamsDialog, ShowsTheComputedValuesAndTakesOnlyAcceptableOnes) {
    ScriptedPrompt prompt;
    TimingWindows w{"M", 98, 6};
    FirmwareParamsDialog window(w, prompt);
    EXPECT_EQ(window.windowTitle(), "Tmin and TmaxTrg");
    window.show();
    EXPECT_EQ(window.EditTmin->text(), "98");
    EXPECT_EQ(window.EditTmaxTrg->text(), "6");

    // All three checks fail. The prompt receives the combined message, the window stays open, and
    // w keeps its values.
    window.EditTmin->setText("200");
    window.EditTmaxTrg->setText("250");
    window.bbnUseValues->click();
    EXPECT_EQ(prompt.lastText(),
              "Tmin must be less than 128\r\nTmaxTrg must be less than 61\r\n"
              "TmaxTrg must be less than or equal to Tmin\r\n\r\nCorrect values and try again.");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(w.Tmin, 98);
    EXPECT_EQ(w.TmaxTrg, 6);

    // A later activation keeps what was typed.
    window.hide();
    window.show();
    EXPECT_EQ(window.EditTmin->text(), "200");

    // Acceptable values close the window with Accepted and are written into w.
    window.EditTmin->setText("40");
    window.EditTmaxTrg->setText("12");
    window.bbnUseValues->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(w.Tmin, 40);
    EXPECT_EQ(w.TmaxTrg, 12);
}

TEST(FirmwareParamsDialog, ClosingAfterARefusedEntryKeepsTheComputedValues) {
    ScriptedPrompt prompt;
    TimingWindows w{"M", 98, 6};
    FirmwareParamsDialog window(w, prompt);
    window.show();
    // An empty Tmin is refused. Closing the window afterwards does not apply anything, so w keeps
    // the computed values.
    window.EditTmin->setText("");
    window.bbnUseValues->click();
    window.close();
    EXPECT_EQ(w.Tmin, 98);
    EXPECT_EQ(w.TmaxTrg, 6);
}

}  // namespace
}  // namespace tnx
