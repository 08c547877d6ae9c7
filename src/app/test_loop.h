#pragma once
// The seam between the main window and the test loop. The main window checks the parameters and
// switches pages; the test loop (connection, arming, bursts, the testing page, the summary and
// target windows) does the rest through this interface, on the window's TimerTestLoop and
// TimerSafety, its testing page and its setBusy (the window's LoopScreen). Until a loop is plugged
// in with MainWindow::setTestLoop the Test button checks the parameters and does nothing more.

namespace tnx {

struct ProgramSettings;

class TestLoop {
  public:
    virtual ~TestLoop() = default;

    // The Test button, after every parameter passed its check, the automatic options were read
    // again and the parameter page was shown read-only: clear the replay flag and the timer
    // re-enable flag and start a live group (StartGroup).
    virtual void StartTest() = 0;
    // The Main Display button, after TimerTestLoop was stopped: end the test or the replay
    // (EndTest) and clear the replay flag. The main window then shows the Main Display.
    virtual void EndTest() = 0;
    // The Close button: when the USB port is open, close the unit with a port cycle and mark it
    // not connected, ignoring any failure.
    virtual void CloseUnit() = 0;
    // The main window is closing: remember the positions of the summary and target windows in
    // the settings and free them.
    virtual void CloseWindows(ProgramSettings& settings) = 0;
    // A burst is being taken from the unit: the window's own buttons and closing wait for it.
    virtual bool TakingBurst() const { return false; }

    // The testing page's "New Group" and unit-status buttons (sbnBoxOn2 when connected,
    // sbnBoxOff2 when not).
    virtual void sbnNewGroupClick() {}
    virtual void sbnBoxOn2Click() {}
    virtual void sbnBoxOff2Click() {}
    // The Replay button, usable only with a loop that replays stored groups.
    virtual bool replays() const { return false; }
    virtual void bbnReplayTest1Click() {}
};

}  // namespace tnx
