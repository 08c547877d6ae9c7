#pragma once
// What the test loop asks of the screens: the main window's pages and setup fields, the testing
// page with its shot grid, status indicator, buttons and small target, and the summary and target
// windows. The main program implements it over its widgets; tests use a fake that records the
// calls. The screens read the current TestRecord and ShotResults that the loop fills.

#include <string>

#include "core/status_indicator.h"

namespace tnx {

// NotebookMain / NotebookTools pages.
enum class MainPage : int {
    Title = 0,
    MainScreen = 1,
    Testing = 2,
    PickMeasurements = 3,  // tool bar only
    EnterParameters = 4,   // tool bar only
};

struct TestRecord;

class TestScreen {
  public:
    virtual ~TestScreen() = default;

    // --- main window ---
    // Shows page n of both notebooks (1 "Main Screen", 2 "Testing") and updates the title.
    virtual void showPage(MainPage page) = 0;
    // For a live group: resets the captions of the two user-labelled load fields to the settings,
    // puts `now` on the setup page as the test date and time, and copies the setup page into the
    // record (TestRecordFromScreen).
    virtual void recordFromSetupPage(TestRecord& rec, double now) = 0;
    // Shows the group number in the setup field EditTestGroup.
    virtual void showGroupOnSetupPage(int groupNo) = 0;
    // While the status indicator shows " Working" the main window is disabled with the busy
    // cursor; `busy` false enables it again with the normal cursor.
    virtual void setBusy(bool busy) = 0;

    // --- testing page ---
    // PrepareTestingPage: equipment picture and distances, grid layout, target frames, empty rows.
    virtual void prepareTestingPage() = 0;
    virtual void showTestName(const std::string& name) = 0;
    virtual void showGroupNumber(int groupNo) = 0;
    // The shot count label and the displayed shot count shared with the target window.
    virtual void showShotCount(int shots) = 0;
    // ShowShotRow: the grid row of shot n from the current results (the grid's row count follows
    // the record's ShotCount).
    virtual void showShotRow(int n) = 0;
    // Clears the grid's selection and the per-shot selection marks.
    virtual void clearShotSelection() = 0;
    virtual void enableGrid() = 0;
    virtual void showEditedSign(bool on) = 0;
    virtual void hideAutoOmitSign() = 0;
    // PanelReadBurst ("GET BURST DATA").
    virtual void showReadBurstPanel(bool on) = 0;
    virtual void enableNewGroup(bool on) = 0;
    // The unit-status buttons: sbnBoxOn2 shown when connected, sbnBoxOff2 otherwise.
    virtual void showUnitConnected(bool connected) = 0;
    virtual void enableUnitButtons(bool on) = 0;
    // Status indicator: 0 hidden, 1 "   Ready", 2 " Working", 3 "  Replay".
    virtual void showStatusIndicator(IndicatorState state) = 0;
    // While a burst is taken: the shots received of those the unit announced (-1 until it has),
    // with a way for the operator to abort. `received` -1 ends the display.
    virtual void showTransferProgress(int received, int announced) {
        (void)received;
        (void)announced;
    }

    // --- targets and windows ---
    // RefreshTargets: redraws the small target and, when open, the target window.
    virtual void refreshTargets() = 0;
    virtual void selectShot(int n) = 0;
    // When the summary window is open: LayOutSummary and ClearSummary (a live group starts).
    virtual void resetSummary() = 0;
    // When the summary window is open: computes the group statistics and shows them; with
    // `layOut` also LayOutSummary first (a stored group is shown).
    virtual void updateSummary(bool layOut) = 0;
    // Closes the summary and target windows when open, keeping their positions, and releases
    // their tool-bar buttons.
    virtual void closeGroupWindows() = 0;
};

}  // namespace tnx
