#pragma once
// What the commands behind the main window ask of it. The setup side (the wizard, the tools
// commands, the Replay button) sees the notebooks, the parameter page, the equipment picture and
// the title; the test loop also sees the pages, the testing page, its loop timers and the unit
// buttons. The main window implements both; the commands never reach its widgets, so a button can
// move or change without touching them, and a test can drive a command over a screen of its own.

#include <string>

#include "app/record_picker.h"
#include "run/test_screen.h"

class QDialog;
class QWidget;

namespace tnx {

class LoopTimer;
class ReportCommands;
class SetupPage;
class TestingPage;
struct MeasureSelection;

// NotebookSetup pages.
enum class SetupNotebookPage : int {
    Parameters = 0,
    Measurements = 1,
};

class SetupScreen {
  public:
    virtual ~SetupScreen() = default;

    virtual SetupPage& setupPage() = 0;
    virtual RecordPicker& picker() = 0;

    // The tool bar alone (the wizard's button bars) and the page it shows.
    virtual void ShowToolsPage(MainPage page) = 0;
    virtual MainPage toolsPage() const = 0;
    virtual void ShowSetupPage(SetupNotebookPage page) = 0;
    virtual void SetFieldsEditable(bool on) = 0;
    // The full equipment configuration with every measurement on, picture and heading redrawn.
    virtual void SetFullConfiguration() = 0;
    virtual void RedrawEquipment() = 0;
    virtual void DrawSampleHeading() = 0;
    virtual void UpdateTitle(const std::string& message) = 0;

    // Runs a modal dialog of a command over the window and returns its result.
    virtual int runModal(QDialog& dialog) = 0;
    // The window that a command's dialogs and message boxes open over.
    virtual QWidget* dialogParent() = 0;
    // While a command works through the files the window takes no input.
    virtual void holdInput(bool on) = 0;
};

class LoopScreen : public SetupScreen {
  public:
    // Shows a page of both notebooks (stopping the loop timer) and updates the title.
    virtual void ShowPage(MainPage page) = 0;
    // The window disabled with the busy cursor while the unit is talked to.
    virtual void setBusy(bool busy) = 0;
    virtual TestingPage& testingPage() = 0;
    // The five measurement selections of the setup as the column layout takes them.
    virtual MeasureSelection measureSelection() const = 0;
    virtual LoopTimer& loopTimer() = 0;    // TimerTestLoop
    virtual LoopTimer& safetyTimer() = 0;  // TimerSafety
    virtual ReportCommands& reportCommands() = 0;

    // The testing page's tool bar: "New Group" and the unit-status buttons.
    virtual void enableNewGroup(bool on) = 0;
    virtual void showUnitConnected(bool connected) = 0;
    virtual void enableUnitButtons(bool on) = 0;
};

}  // namespace tnx
