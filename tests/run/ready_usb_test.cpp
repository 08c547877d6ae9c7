// The connection dialog's logic against the simulated unit: the advice boxes by attempt and by
// code, Cancel while connecting, the ready loop with its firmware version, a failure while proving
// the link, and the recovery mode that connects without a reset.

#include "run/run_fixture.h"
#include "support/scripted_prompt.h"

namespace tnx::testing {
namespace {

struct DialogRig {
    Rig r;
    HeadlessConnector& dialog = r.connector;
    bool show() { return dialog.showReadyUsb(); }
};

TEST(ReadyUsb, AdviceGetsMoreSpecificWithEachAttemptWhenNoUnitIsAttached) {
    DialogRig d;
    d.r.sim.faults().Unplugged = true;
    d.r.prompt.answers = {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(d.show());
    ASSERT_EQ(d.r.prompt.shown.size(), 5u);
    const std::string lead = "Could not find expected hardware.  ";
    EXPECT_EQ(d.r.prompt.shown[0].text, lead +
                                            "Be sure the\r\nTarnex USB is connected, then click OK "
                                            "to\r\ntry to connect.  Otherwise, click Cancel.");
    EXPECT_EQ(d.r.prompt.shown[1].text.rfind(lead + "If you just\r\n", 0), 0u);
    EXPECT_EQ(d.r.prompt.shown[2].text.rfind(lead + "Try unplugging and \r\n", 0), 0u);
    EXPECT_EQ(d.r.prompt.shown[3].text.rfind(lead + "If you have unplugged\r\n", 0), 0u);
    EXPECT_EQ(d.r.prompt.shown[4].text, d.r.prompt.shown[3].text);  // the reboot advice repeats
    for (const auto& s : d.r.prompt.shown) EXPECT_EQ(s.buttons, Buttons::OkCancel);
    EXPECT_EQ(d.dialog.view.titles.back(), "Connection failed.  Error code: 2");
    EXPECT_TRUE(d.dialog.view.closed);
}

TEST(ReadyUsb, AdviceTextsByCode) {
    EXPECT_EQ(ReadyUsbController::ConnectAdviceText(DeviceStatusCode::FindError, 0)
                  .rfind("Could not connect with hardware.  Be sure", 0),
              0u);
    EXPECT_EQ(ReadyUsbController::ConnectAdviceText(DeviceStatusCode::InvalidSerialNo, 5),
              "Could not find a valid Tarnex.  Be sure the\r\nTarnex is connected, then "
              "click\r\nOK to try to connect.  Otherwise, click Cancel.");
    EXPECT_EQ(ReadyUsbController::ConnectAdviceText(DeviceStatusCode::ResetTimeout, 0),
              "Connected to the Tarnex, but unable to get a\r\nresponse after a reset.  Be sure "
              "the Tarnex is\r\npower light is on, then click OK to to try to connect.\r\n"
              "Otherwise, click Cancel");
    const std::string other =
        "Could not connect to the Tarnex.  Be sure the\r\nTarnex is connected and then "
        "click\r\nOK to try to connect.  Otherwise, click Cancel.";
    EXPECT_EQ(ReadyUsbController::ConnectAdviceText(DeviceStatusCode::Ok, 0), other);
    EXPECT_EQ(ReadyUsbController::ConnectAdviceText(DeviceStatusCode::NotResponding, 0),
              other + "\r\n\r\nError, Tarnex is not responding as expected");
    // A failed open that the USB backend can explain says what fixes it, in CR LF lines.
    EXPECT_EQ(ReadyUsbController::ConnectAdviceText(DeviceStatusCode::OpenError, 0,
                                                    "No permission.\nAdd a rule."),
              other + "\r\n\r\nError opening Tarnex USB port\r\n\r\nNo permission.\r\nAdd a rule.");
    EXPECT_EQ(
        ReadyUsbController::ConnectAdviceText(DeviceStatusCode::NotResponding, 0, "No permission."),
        other + "\r\n\r\nError, Tarnex is not responding as expected");
}

TEST(ReadyUsb, UnitThatDoesNotComeOutOfResetIsReportedAsNotResponding) {
    DialogRig d;
    d.r.sim.faults().NoAnswer = "R";
    d.r.prompt.answers = {Answer::Cancel};
    const uint64_t t0 = d.r.clock.tickMs();
    EXPECT_FALSE(d.show());
    EXPECT_GE(d.r.clock.tickMs() - t0, 15000u);
    EXPECT_EQ(d.dialog.view.titles.back(), "Tarnex not responding.  Error code: 8");
    EXPECT_EQ(d.r.prompt.lastText(),
              ReadyUsbController::ConnectAdviceText(DeviceStatusCode::ResetTimeout, 0));
    EXPECT_FALSE(d.r.sim.isOpen());  // closed without a USB reset
}

TEST(ReadyUsb, CancelWhileConnectingStopsAtOnceWithoutABox) {
    DialogRig d;
    d.dialog.cancelWhileConnecting = true;
    EXPECT_FALSE(d.show());
    EXPECT_TRUE(d.r.prompt.shown.empty());
    EXPECT_TRUE(d.dialog.view.closed);
    EXPECT_TRUE(d.r.io.UserAbort());
}

TEST(ReadyUsb, ReadyLoopProvesTheLinkAndShowsTheFirmwareUntilBeginTest) {
    SimulatorSettings s;
    s.Firmware = "427";
    s.SerialNo = "TNX04711";
    Rig r(s);
    FakeReadyView view;
    view.beginAfterPasses = 3;
    ReadyUsbController dialog(r.link, r.codes, r.prompt, r.clock, view);
    view.controller = &dialog;
    dialog.FormCreate();
    dialog.FormActivate();
    EXPECT_TRUE(dialog.Connected);
    EXPECT_EQ(view.readyPasses, 3);
    EXPECT_EQ(view.firmware, "4.2.7");
    EXPECT_EQ(view.titles.back(), "Tarnex is ready.  S/N: TNX04711");
    EXPECT_EQ(view.bottoms.back(), "<-- Click \"Begin Test\" to start testing");
    EXPECT_TRUE(view.closed);
    // Each pass: arm with 20 and 10, stop, a data set, the ready test.
    EXPECT_EQ(r.sim.unit().transfersStarted(), 3);
    EXPECT_EQ(r.sim.unit().option1(), 20);
    EXPECT_EQ(r.sim.unit().option2(), 10);
    // A second activation does nothing.
    dialog.FormActivate();
    EXPECT_EQ(view.readyPasses, 3);
}

TEST(ReadyUsb, FailureWhileProvingTheLinkAsksAndConnectsAgainOnOk) {
    // The box is the moment the operator sees to the unit: it answers again afterwards.
    struct FixingPrompt : ScriptedPrompt {
        std::function<void()> fix;
        Answer message(MessageKind k, const std::string& t, Buttons b,
                       const std::string& title = {}) override {
            if (fix) fix();
            return ScriptedPrompt::message(k, t, b, title);
        }
    };
    Rig r;
    FixingPrompt prompt;
    prompt.fix = [&] { r.sim.faults().NoAnswer.clear(); };
    FakeReadyView view;
    view.clickBegin = false;
    ReadyUsbController dialog(r.link, r.codes, prompt, r.clock, view);
    view.controller = &dialog;
    // The unit stops answering the ready test after the first pass; OK connects again, and Begin
    // Test is clicked in the pass after that.
    view.onReadyPass = [&] {
        if (view.readyPasses == 1) r.sim.faults().NoAnswer = "E";
        if (view.readyPasses == 2) dialog.bbnBeginTestClick();
    };
    dialog.FormCreate();
    dialog.FormActivate();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "Could not connect to the Tarnex.  Be sure the\r\nTarnex is connected, then "
              "click\r\nOK to try to connect.  Otherwise, click Cancel.\r\n\r\n"
              "Error, Tarnex is not responding as expected");
    EXPECT_NE(
        std::find(view.titles.begin(), view.titles.end(), "Connection failed.  Error code: 30"),
        view.titles.end());
    EXPECT_TRUE(dialog.Connected);
    EXPECT_TRUE(view.closed);
}

TEST(ReadyUsb, RecoveryModeConnectsWithoutResetOrArmingAndClosesByItself) {
    Rig r;
    r.startArmed();
    r.run(4000);  // the unit holds a fired burst
    r.connection.CloseUnit(false);
    const size_t before = r.sim.unit().wireToUnit.size();
    r.connection.setKeepDataOnConnect(true);
    EXPECT_TRUE(r.connector.showReadyUsb());
    EXPECT_EQ(r.sim.unit().wireToUnit.substr(before), "E");  // only the ready test
    EXPECT_TRUE(r.sim.unit().armed());
    EXPECT_EQ(r.connector.view.bottoms.back(), "Attempt to recover of data");
    EXPECT_EQ(r.connector.view.readyPasses, 0);
    EXPECT_TRUE(r.connector.view.closed);
}

}  // namespace
}  // namespace tnx::testing
