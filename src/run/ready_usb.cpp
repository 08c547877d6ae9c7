/*
 * Drives the connection dialog through ReadyUsbView, Prompt and the unit link. FormActivate
 * alternates two loops. connectLoop retries ConnectUnit, with an advice box after each failure,
 * until it succeeds or the operator gives up. readyLoop repeats arm, stop, data-set read and ready
 * test until Begin Test is clicked or a command fails. Both loops check the device status in
 * StatusCodes and the link's user-abort flag after each step, and the button handlers set
 * Connected and BeginRequested, which carry the outcome; FormCreate must run first so that these
 * start cleared.
 */
#include "run/ready_usb.h"

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "device/device_status.h"
#include "device/unit_link.h"

namespace tnx {

namespace {

// The full position of the progress bar, the top of its 0..30 range.
constexpr int kProgressFull = 30;
// Option bytes of the arm command that proves the link; the unit is stopped again at once.
constexpr int kProbeOption1 = 20;
constexpr int kProbeOption2 = 10;

const char* const kConnectingTitle = "Connecting to the Tarnex";
const char* const kReadyTitle = "Tarnex is ready.  S/N: ";
const char* const kRecoverBottom = "Attempt to recover of data";
const char* const kClickBeginBottom = "<-- Click \"Begin Test\" to start testing";
const char* const kFailedTitle = "Connection failed.  Error code: ";
const char* const kNotRespondingTitle = "Tarnex not responding.  Error code: ";

// The second and third lines of readyLoop's failure box, which follow its fixed first line.
const char* const kCouldNotConnectTail =
    "Tarnex is connected, then click\r\n"
    "OK to try to connect.  Otherwise, click Cancel.";

}  // namespace

ReadyUsbController::ReadyUsbController(UnitLink& link, StatusCodes& codes, Prompt& prompt,
                                       Clock& clock, ReadyUsbView& view)
    : link_(link), codes_(codes), prompt_(prompt), clock_(clock), view_(view) {}

// Reads the shared device status, which the link's commands set and readyLoop resets.
DeviceStatusCode ReadyUsbController::status() const {
    return codes_.DeviceStatus;
}
// True once requestAbort has run in bbnAbortClick, until FormCreate clears it.
bool ReadyUsbController::aborted() const {
    return link_.io().UserAbort();
}

std::string ReadyUsbController::ConnectAdviceText(DeviceStatusCode code, int attempt,
                                                  const std::string& openFailureAdvice) {
    // The three hardware-finding codes get their text by attempt, and every attempt from 3 up gets
    // the last variant; for example, FindError at attempt 1 gives "Could not connect with
    // hardware.  If you just...".
    if (code == DeviceStatusCode::LookingError || code == DeviceStatusCode::NoHardware ||
        code == DeviceStatusCode::FindError) {
        std::string text = code == DeviceStatusCode::FindError
                               ? "Could not connect with hardware.  "
                               : "Could not find expected hardware.  ";
        switch (attempt) {
            case 0:
                return text +
                       "Be sure the\r\n"
                       "Tarnex USB is connected, then click OK to\r\n"
                       "try to connect.  Otherwise, click Cancel.";
            case 1:
                return text +
                       "If you just\r\n"
                       "connected the Tarnex then wait a few\r\n"
                       "seconds and then click OK to try to connect.\r\n"
                       "Otherwise, click Cancel.";
            case 2:
                return text +
                       "Try unplugging and \r\n"
                       "plugging the Tarnex USB cable in, Wait a\r\n"
                       "few seconds and then click\r\n"
                       "OK to try to connect.  Otherwise, click Cancel.";
            default:
                return text +
                       "If you have unplugged\r\n"
                       "and plugged in the Tarnex cable in with\r\n"
                       "no success, you may have to reboot the PC.  Click\r\n"
                       "OK to try to connect.  Otherwise, click Cancel.";
        }
    }
    if (code == DeviceStatusCode::InvalidSerialNo)
        return "Could not find a valid Tarnex.  Be sure the\r\n"
               "Tarnex is connected, then click\r\n"
               "OK to try to connect.  Otherwise, click Cancel.";
    if (code == DeviceStatusCode::ResetTimeout)
        return "Connected to the Tarnex, but unable to get a\r\n"
               "response after a reset.  Be sure the Tarnex is\r\n"
               "power light is on, then click OK to to try to connect.\r\n"
               "Otherwise, click Cancel";
    std::string text =
        "Could not connect to the Tarnex.  Be sure the\r\n"
        "Tarnex is connected and then click\r\n"
        "OK to try to connect.  Otherwise, click Cancel.";
    // Any code other than Ok that reaches this point adds its device error text after a blank
    // line.
    if (code != DeviceStatusCode::Ok) text += "\r\n\r\n" + DeviceErrorTextOf(code);
    if (code == DeviceStatusCode::OpenError && !openFailureAdvice.empty()) {
        text += "\r\n\r\n";
        // Each LF of the advice becomes CR LF, matching the line ends of the rest of the box.
        for (char c : openFailureAdvice)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return text;
}

void ReadyUsbController::FormCreate() {
    Activated = false;
    Connected = false;
    BeginRequested = false;
    link_.io().clearAbort();
    view_.runProgress(false);
    view_.enableBeginTest(false);
    view_.setTitle("");
    view_.setBottom("");
    view_.setFirmwareVersion("");
}

void ReadyUsbController::FormActivate() {
    // Activation can repeat while the dialog is open, but the loops run only on the first one.
    if (Activated) return;
    Activated = true;
    // readyLoop returns true only after a failed command, with Connected cleared, so the next
    // round reconnects starting from attempt 0.
    for (;;) {
        if (!connectLoop()) return;
        if (link_.connection().KeepDataOnConnect()) {
            // Recovery: the caller takes the burst over as soon as the unit answers.
            view_.setTitle(kReadyTitle + link_.connection().ConnectedSerialNo());
            view_.setBottom(kRecoverBottom);
            clock_.processEvents();
            view_.closeSoon();
            return;
        }
        if (!readyLoop()) return;
    }
}

bool ReadyUsbController::connectLoop() {
    // attempt counts failed connects and chooses the advice text; when Connected is already true,
    // the body is skipped and the result is true.
    for (int attempt = 0; !Connected; ++attempt) {
        view_.setTitle(kConnectingTitle);
        view_.setBottom("");
        view_.showProgress(1);
        clock_.processEvents();
        if (aborted()) return false;

        // The bar runs only while ConnectUnit is under way, and it is set full on success.
        view_.runProgress(true);
        const bool ready = link_.connection().ConnectUnit();
        view_.runProgress(false);
        if (aborted()) return false;
        if (ready) {
            view_.showProgress(kProgressFull);
            Connected = true;
            break;
        }

        const DeviceStatusCode code = status();
        // ResetTimeout gets the not-responding title and any other failure gets the failed title,
        // both followed by the numeric code.
        view_.setTitle(
            (code == DeviceStatusCode::ResetTimeout ? kNotRespondingTitle : kFailedTitle) +
            std::to_string(CodeNumber(code)));
        view_.hideProgress();
        const Answer answer = prompt_.message(
            MessageKind::Error,
            ConnectAdviceText(code, attempt, link_.connection().OpenFailureAdvice()),
            Buttons::OkCancel);
        // A port left open by the failed attempt is closed without a USB reset either way.
        link_.connection().CloseUnit(false);
        // OK goes round again with the next attempt; Cancel or an abort asks the window to close
        // and ends the activation.
        if (answer != Answer::Ok || aborted()) {
            view_.closeSoon();
            return false;
        }
    }
    return true;
}

bool ReadyUsbController::readyLoop() {
    BeginRequested = false;
    // The status is cleared so that a code left over from connecting cannot end the loop before
    // its first round.
    codes_.DeviceStatus = DeviceStatusCode::Ok;
    while (!BeginRequested && status() == DeviceStatusCode::Ok && !aborted()) {
        // Each command starts by clearing the status, so a failure is looked at before the next
        // command can hide it.
        link_.connection().SendCommand("M", kProbeOption1, kProbeOption2);
        if (status() == DeviceStatusCode::Ok && !aborted()) link_.connection().SendCommand("X");
        if (status() == DeviceStatusCode::Ok && !aborted()) link_.transfer().ReadDataSet();
        if (aborted()) break;

        if (status() == DeviceStatusCode::Ok && !BeginRequested) {
            view_.setTitle(kReadyTitle + link_.connection().ConnectedSerialNo());
            clock_.processEvents();
            if (aborted()) break;
            // ReadyTest runs only when the three probe steps left the status Ok and Begin Test has
            // not been clicked yet.
            link_.connection().ReadyTest();
        }
        // Begin Test is offered only when ReadyTest also succeeded, and processEvents is where a
        // click can set BeginRequested.
        if (status() == DeviceStatusCode::Ok && !BeginRequested) {
            view_.setBottom(kClickBeginBottom);
            view_.setFirmwareVersion(link_.transfer().FirmwareVersion());
            view_.enableBeginTest(true);
            clock_.processEvents();
        }
    }
    if (aborted()) return false;

    if (status() != DeviceStatusCode::Ok) {
        const DeviceStatusCode code = status();
        view_.setTitle(kFailedTitle + std::to_string(CodeNumber(code)));
        view_.setBottom("");
        // Clearing Connected makes FormActivate's next connectLoop really connect again when OK is
        // chosen.
        Connected = false;
        view_.enableBeginTest(false);
        const std::string text = std::string("Could not connect to the Tarnex.  Be sure the\r\n") +
                                 kCouldNotConnectTail + "\r\n\r\n" + DeviceErrorTextOf(code);
        const Answer answer = prompt_.message(MessageKind::Error, text, Buttons::OkCancel);
        if (answer != Answer::Ok || aborted()) {
            view_.closeSoon();
            return false;
        }
        return true;
    }
    // At this point the loop can only have ended on BeginRequested, so the window closes and
    // FormActivate returns.
    if (BeginRequested) view_.closeSoon();
    return false;
}

void ReadyUsbController::bbnBeginTestClick() {
    // The button is disabled first so that a second click cannot arrive while events run;
    // readyLoop sees the flag at its next check.
    view_.enableBeginTest(false);
    clock_.processEvents();
    BeginRequested = true;
}

void ReadyUsbController::bbnAbortClick() {
    view_.enableCancel(false);
    // The abort flag stops connectLoop and readyLoop at their next check, and BeginRequested also
    // ends readyLoop's loop.
    link_.io().requestAbort();
    Connected = false;
    BeginRequested = true;
    clock_.processEvents();
    view_.closeSoon();
}

}  // namespace tnx
