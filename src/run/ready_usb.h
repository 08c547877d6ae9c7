#pragma once
// The logic of the connection dialog ReadyUsbDialog: the connect loop with its advice boxes by
// attempt, and the ready loop that proves the link (arm, stop, a data set and the ready test, over
// and over) until the operator clicks "Begin Test". The dialog's widgets sit behind ReadyUsbView;
// the loops run on the GUI thread and let window events run through the clock, so that the
// buttons are handled while the unit is waited for.

#include <string>

#include "core/device_status_code.h"

namespace tnx {

class Clock;
class Prompt;
class UnitLink;
struct StatusCodes;

class ReadyUsbView {
  public:
    virtual ~ReadyUsbView() = default;
    virtual void setTitle(const std::string& text) = 0;            // lblTitle
    virtual void setBottom(const std::string& text) = 0;           // lblBottom
    virtual void setFirmwareVersion(const std::string& text) = 0;  // lblFirmwareVer
    // ProgressBar1 (0..30): shown at a position, or hidden.
    virtual void showProgress(int position) = 0;
    virtual void hideProgress() = 0;
    // TimerProgress: while on, the bar advances by one every 250 ms and wraps from 30 to 1.
    virtual void runProgress(bool on) = 0;
    virtual void enableBeginTest(bool on) = 0;
    virtual void enableCancel(bool on) = 0;
    // TimerClose: the window closes at its next tick.
    virtual void closeSoon() = 0;
};

class ReadyUsbController {
  public:
    ReadyUsbController(UnitLink& link, StatusCodes& codes, Prompt& prompt, Clock& clock,
                       ReadyUsbView& view);

    // The dialog's result: the unit is ready.
    bool Connected = false;
    bool BeginRequested = false;
    bool Activated = false;

    // On creation: flags cleared (the unit's UserAbort too), "Begin Test" disabled, labels empty.
    void FormCreate();
    // First activation: runs the connect loop and then the ready loop; returns when the window is
    // to close (closeSoon has been asked) or the operator aborted. Later activations do nothing.
    void FormActivate();
    void bbnBeginTestClick();
    void bbnAbortClick();

    // The advice box of a failed connect, by device status and attempt (0, 1, 2, 3 and later);
    // a failed open the backend can explain (a missing permission) ends with that explanation.
    static std::string ConnectAdviceText(DeviceStatusCode deviceStatus, int attempt,
                                         const std::string& openFailureAdvice = {});

  private:
    // Connects until ready or given up; true when ready.
    bool connectLoop();
    // Proves the link until Begin Test; true when the operator asked to connect again.
    bool readyLoop();
    DeviceStatusCode status() const;
    bool aborted() const;

    UnitLink& link_;
    StatusCodes& codes_;
    Prompt& prompt_;
    Clock& clock_;
    ReadyUsbView& view_;
};

}  // namespace tnx
