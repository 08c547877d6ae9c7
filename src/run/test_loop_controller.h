#pragma once
// The test loop: starts a group (a live test, the next group, or the replay of a stored group),
// keeps the unit armed through the 250 ms loop timer, takes a burst over when the operator asks
// for it, has every shot computed and shown, keeps the group safe in the temporary file until it
// is in the test file, writes the raw-data file on request, and hands finished groups to the
// group-end job. It also runs the two unit-status buttons, the recovery of a burst the unit still
// holds, and the status indicator with its safety timer.
//
// Everything runs on the GUI thread from timer ticks and button handlers. The loop talks to the
// unit through UnitLink (whose waits go through the clock), to the operator through the Prompt, and
// to the widgets through TestScreen and UnitConnector, so that tests run it on virtual time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "compute/shot_computation.h"
#include "compute/timing_windows.h"
#include "core/date_time.h"
#include "core/status_indicator.h"

namespace tnx {

class Clock;
class LoopTimer;
class Progress;
class Prompt;
class RecordFiles;
class ShotResults;
class TestScreen;
class UnitConnector;
class UnitLink;
struct BurstBuffer;
struct ProgramSettings;
struct StatusCodes;
enum class MainPage : int;
struct TestRecord;

// The process-wide objects the loop works on; the main program owns them.
struct TestLoopParts {
    ProgramSettings& settings;
    std::string programFolder;  // with its trailing separator
    TestRecord& rec;            // the current test record
    ShotResults& results;
    UnitLink& link;
    BurstBuffer& burst;
    TimingWindows& windows;  // ArmCommand, Tmin, TmaxTrg
    double& speedOfSound;
    StatusCodes& codes;
    RecordFiles& files;
    Prompt& prompt;
    Clock& clock;
    TestScreen& screen;
    UnitConnector& connector;
    LoopTimer& loopTimer;    // TimerTestLoop, 250 ms
    LoopTimer& safetyTimer;  // TimerSafety, 9000 ms
};

// The automatic report and export of a finished group (RunGroupEndJob): the test file, the test
// name and the group number. Filled in by the program that has the reports; empty runs nothing.
using GroupEndJob =
    std::function<void(const std::string& testFile, const std::string& testName, int groupNo)>;

// What the next tick of the loop timer does.
enum class LoopState : int {
    Idle = 0,   // no live group is running
    Arm = 2,    // arm the unit on the next tick
    Armed = 3,  // armed: watch the link, re-arm every 960 s
};

inline constexpr uint64_t kRearmAfterMs = 960 * 1000;

// The marker kept beside the temporary file from the moment the unit is armed until its burst is
// taken over or given up: it holds the group (test name, group number and the whole setup) the
// burst is being fired for. While it is there, nothing arms or resets the unit before the unit
// has been asked, without a reset, what it holds; a program started again finds it too.
std::string HeldBurstMarkerPath(const std::string& tempFilePath);
// The question when the unit holds shots nobody took; `fired` is the group they were fired for,
// null when that is not known.
std::string HeldBurstQuestion(int shots, const TestRecord* fired);
// The question when the unit did not answer without a reset while it may hold such shots.
extern const char* const kResetHeldBurstQuestion;
// Added to "User Aborted" when the operator aborted a transfer: the unit still holds the burst.
extern const char* const kAbortedTakeHint;

class TestLoopController {
  public:
    explicit TestLoopController(TestLoopParts parts);
    ~TestLoopController();
    TestLoopController(const TestLoopController&) = delete;
    TestLoopController& operator=(const TestLoopController&) = delete;

    // --- state ---
    bool UnitConnected = false;
    tnx::LoopState LoopState = tnx::LoopState::Idle;
    DateTime ArmTime = 0;
    bool LoopTimerEnabled = false;
    bool BurstPending = false;
    bool ReplayMode = false;
    IndicatorState StatusIndicator() const { return status_; }
    // A burst is being taken from the unit: every handler ignores its click until it ends.
    bool TakingBurst() const { return takingBurst_; }

    // --- hooks filled in by the main program ---
    FirmwareWindowHook FirmwareWindow;  // opens FirmwareParamsDialog (setting ShowTestParams)
    GroupEndJob RunGroupEndJob;

    // --- entry points ---
    // The Test button, after its parameter check: a live group of the test on the setup page.
    void BeginTest();
    // The Replay button, after the data browser has read the chosen group into the record.
    void BeginReplay();
    // Algorithms of the loop, under their handler names.
    void StartGroup();
    void TimerTestLoopTimer();
    void TakeBurst();  // the click on the GET BURST DATA panel
    void sbnNewGroupClick();
    void EndTest();
    void bbnToMainScrn2Click();  // "Main Display"
    void sbnBoxOff2Click();      // unit-status button while not connected
    void sbnBoxOn2Click();       // unit-status button while connected
    void TimerSafetyTimer();
    // The operator's abort of a running transfer: it ends at its next read and the unit keeps
    // the burst for the status button.
    void AbortTransfer();

    void SetConnected(bool connected);
    void ConnectForTest();
    void Reconnect(bool quiet);
    void SetStatusIndicator(IndicatorState state);
    // ShowPage: stops the loop timer, clears its re-enable flag and switches the pages.
    void ShowPage(MainPage page);

    // The name of the raw-data file of the current group.
    std::string rawDataFileName() const;

  private:
    void startReplayGroup();
    void startLiveGroup();
    // A group left in the temporary file that is not yet in the test file is stored before a new
    // group can overwrite it; false (with the message shown) when it could not be.
    bool secureTempGroup();
    void computeAndShowShots();
    void keepGroupSafe();
    bool appendGroup();
    void runGroupEndJob();
    void linkLost(const std::string& text);
    // Stops the unit (when `stop`) and transfers its data set, with the handlers locked out and
    // the progress shown.
    void readBurst(bool stop);
    // While the held-burst marker is there: connects without a reset, asks the unit what it
    // holds and offers its shots. None: nothing held, or the operator gave the burst up (the
    // group starts as always); Taken: the shots are in the record as the group they were fired
    // for; Kept: the offer stands (no connection, a failed transfer, no answer) and no group
    // starts, since starting one would arm the unit or reset it.
    enum class HeldBurst { None, Taken, Kept };
    HeldBurst offerHeldBurst();
    // The testing page for the current record as group `group` (below 1: the test's next number)
    // without shots; false, with the message shown, when no group number could be found.
    bool showEmptyGroup(int group);
    // Shows the group the offer took over and keeps it safe, as GET BURST DATA does.
    void showRecoveredGroup();
    // Writes the marker with the current record (the group being armed), or removes it.
    void setHeldBurstMarker(bool armed);
    // Reads the group the marker holds; false when it holds none (a marker of an older program).
    bool readHeldBurstMarker(TestRecord& fired);
    // The 960-second re-arm: false when it took a burst over (or lost the link) instead.
    bool rearmIfEmpty();
    // TakeBurst around the stop and the transfer.
    void beginTakingBurst();
    void finishTakingBurst();
    void startLoopTimer();

    TestLoopParts p_;
    GroupSetup setup_;
    IndicatorState status_ = IndicatorState::Hidden;
    bool takingBurst_ = false;
    bool transferAborted_ = false;
    Progress* transfer_ = nullptr;     // the running transfer's progress
    bool heldBurstMarkerSet_ = false;  // the marker file is there
    uint64_t armTick_ = 0;
    std::unique_ptr<TestRecord> scratch_;  // for the group found in the temporary file
};

}  // namespace tnx
