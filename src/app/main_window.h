#pragma once
// The main window of the program (TPrjMainForm): a fixed 787 x 563 client with a tool bar of 29
// pixels and a main panel, both notebooks switched together. It brings the program up (settings,
// units, parameter table, the test shown at start), runs the first activation (position, splash,
// recovery of a group left in the temporary file), hosts the setup page and its wizard, the
// template and file commands, hands tests over to the test loop, and saves positions and
// settings when it closes. Its widgets are its own: the commands behind it see it as a
// LoopScreen, and tests find a control by its object name as a person finds it by its caption.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/app_context.h"
#include "app/main_screen.h"
#include "app/record_picker.h"
#include "app/test_loop.h"
#include "display/column_painting.h"
#include "run/loop_timer.h"
#include "run/test_screen.h"

class QAction;
class QDialog;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace tnx {

class FileCommands;
class MeasurementsPage;
class OptionsMenu;
class PrintoutHeading;
class SetupEquipmentPicture;
class SetupPage;
class SetupWizard;
class TemplateCommands;
class TestingPage;
class ToolsCommands;
class AutoOptions;
class ReportCommands;

class MainWindow : public QWidget, public LoopScreen {
    Q_OBJECT
  public:
    // Runs the creation steps: settings, units, the startup template. `picker` may be left
    // empty: the window then picks through the data browser.
    MainWindow(AppContext& ctx, RecordPicker* picker = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() { return ctx_; }

    // --- Seams ---
    // The test loop behind the Test and Main Display buttons (owned by the window).
    void setTestLoop(std::unique_ptr<TestLoop> loop);
    // Shows the About window modally with a caption; replaced by tests.
    std::function<void(const QString& caption)> showAbout;
    // Runs a modal dialog (the test note, the load labels, the rename dialog) and returns its
    // result; tests replace it to fill in and close the dialog.
    std::function<int(QDialog&)> runDialog;
    // The program that opens the user's manual in the desktop's PDF viewer.
    QString manualOpener = QStringLiteral("xdg-open");
    static constexpr const char* kManualNotOpenedText =
        "Could not open the User's Manual.  Be sure you have\r\na PDF viewer installed on this "
        "computer and chosen\r\nfor PDF files (xdg-open found none).";

    // --- Pages and title (LoopScreen) ---
    void ShowPage(MainPage page) override;
    void ShowToolsPage(MainPage page) override;
    MainPage mainPage() const;
    MainPage toolsPage() const override;
    void UpdateTitle(const std::string& message = {}) override;
    void FatalError(const std::string& text);
    void SetFieldsEditable(bool on) override;
    // While the test loop works with the unit (status " Working") the window is disabled and shows
    // the busy cursor; false enables it again with the normal cursor.
    void setBusy(bool busy) override;
    bool busy() const { return busy_; }

    // --- The setup side ---
    void SetFullConfiguration() override;
    // Redraws the equipment picture with its distance labels, and the sample heading.
    void RedrawEquipment() override;
    void ShowEquipmentLabels();
    void DrawSampleHeading() override;
    void ShowSetupPage(SetupNotebookPage page) override;
    SetupNotebookPage setupPageIndex() const;
    // The column layout of the sample heading (the last that fitted).
    const ColumnLayout& columnLayout() const { return columns_; }
    // The five measurement selections of the setup as the column layout takes them.
    MeasureSelection measureSelection() const override;

    // --- Start-up and close ---
    // The first activation: position, splash, recovery of the temporary file. Runs once.
    void FirstActivation();
    bool startupFailed() const { return !ctx_.SettingsRead; }

    // --- Handlers ---
    void bbnSetup1Click();  // prepares and opens the Setup menu
    void PrepareSetupMenu();
    void bbnBeginTest1Click();
    void bbnToMainScrn2Click();
    void bbnClose1Click();
    void TimerAbortTimer();
    void sbnViewPrintout0Click();
    void sbnViewEquipment4Click();
    void AutoReportOptionClick();
    void AutoExportOptionClick();
    void UsersManualClick();
    void AboutClick();
    void SetReportTitle1Click();  // "Set Report &Title...": the one-line title dialog
    void sbnTestNoteClick();

    // --- Parts ---
    SetupPage& setupPage() override { return *setupPage_; }
    TestingPage& testingPage() override { return *testingPage_; }
    SetupEquipmentPicture& equipmentPicture() { return *equipment_; }
    MeasurementsPage& measurementsPage() { return *measurements_; }
    SetupWizard& wizard() { return *wizard_; }
    TemplateCommands& templates() { return *templates_; }
    FileCommands& fileCommands() { return *files_; }
    RecordPicker& picker() override { return *picker_; }
    OptionsMenu& optionsMenu() { return *options_; }
    ToolsCommands& tools() { return *tools_; }
    ReportCommands& reportCommands() override { return *reports_; }

    // --- The rest of the LoopScreen ---
    int runModal(QDialog& dialog) override { return runDialog(dialog); }
    QWidget* dialogParent() override { return this; }
    void holdInput(bool on) override;
    LoopTimer& loopTimer() override { return TimerTestLoop; }
    LoopTimer& safetyTimer() override { return TimerSafety; }
    void enableNewGroup(bool on) override;
    void showUnitConnected(bool connected) override;
    void enableUnitButtons(bool on) override;

    // Timers (created disabled). The test loop runs on TimerTestLoop and TimerSafety; TimerAbort
    // ends the program after the fatal start-up error.
    static constexpr int kAbortIntervalMs = 250;
    QTimer* TimerAbort;
    QtLoopTimer TimerTestLoop{kLoopIntervalMs};
    QtLoopTimer TimerSafety{kSafetyIntervalMs};

  signals:
    // The window has run its closing steps (the program ends).
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    QWidget* buildToolBar();
    QWidget* buildMainScreen();
    void createWindow();
    void SelectStartupTemplate();
    void recoverTemporaryGroup();
    // Moves the window to MainFrmLeft / MainFrmTop (its content's position), centred when never
    // placed and kept on the desktop.
    void placeAtSavedPosition();
    void updateViewButtons();
    void startFolderTool(const char* mode);
    bool takingBurst() const;
    void manualNotOpened();
    void popMenu(QMenu* menu, QWidget* button);

    AppContext& ctx_;
    // The data browser's goto name for a mode: the names on the parameter page.
    std::string gotoName(BrowseMode mode, bool templates) const;

    std::unique_ptr<DataBrowserPicker> ownPicker_;
    RecordPicker* picker_;
    std::unique_ptr<TestLoop> testLoop_;
    std::unique_ptr<SetupWizard> wizard_;
    std::unique_ptr<TemplateCommands> templates_;
    std::unique_ptr<FileCommands> files_;
    OptionsMenu* options_ = nullptr;  // owned by its menu
    std::unique_ptr<ToolsCommands> tools_;
    std::unique_ptr<AutoOptions> autoOptions_;
    std::unique_ptr<ReportCommands> reports_;

    QStackedWidget* NotebookTools_;
    QStackedWidget* NotebookMain_;
    QStackedWidget* NotebookSetup_;
    SetupPage* setupPage_;
    MeasurementsPage* measurements_;
    SetupEquipmentPicture* equipment_;
    PrintoutHeading* equipmentHeading_;
    TestingPage* testingPage_;
    ColumnLayout columns_;
    std::unique_ptr<TestRecord> scratch_;  // distances of the page for the picture's labels
    bool busy_ = false;
    bool closing_ = false;

    // Tool bar buttons, page 1 (Main Screen).
    QPushButton* bbnSetup1;
    QPushButton* bbnBeginTest1;
    QPushButton* bbnPrintout1;    // connected by the report jobs
    QPushButton* bbnReplayTest1;  // connected by the test loop
    QPushButton* bbnOptions1;     // connected by the options menu
    QPushButton* bbnTools1;       // connected by the copy, rename and delete commands
    QPushButton* bbnHelp1;
    QPushButton* bbnClose1;
    // Page 2 (Testing).
    QPushButton* bbnToMainScrn2;
    QPushButton* bbnOmitRestore;
    QToolButton* sbnSummary;
    QToolButton* sbnTarget;
    QToolButton* sbnNewGroup;
    QToolButton* sbnTestNote;
    QToolButton* sbnBoxOn2;
    QToolButton* sbnBoxOff2;
    QPushButton* bbnHelp2;
    // Page 3 (Pick Measurements) and page 4 (Enter Parameters).
    QPushButton* bbnMeasurementsBack;
    QPushButton* bbnMeasurementsNext;
    QPushButton* bbnMeasurementsCancel;
    QPushButton* bbnParamBack;
    QPushButton* bbnParamFinish;
    QPushButton* bbnParamCancel;
    // The buttons of the equipment picture.
    QToolButton* sbnViewPrintout0;
    QToolButton* sbnViewEquipment4;

    // Menus.
    QMenu* PopupMenuSetup;
    QAction* EditCurrent;
    QAction* pmLoadTemplate;
    QAction* Modifyatest1;
    QAction* Currentgunfile1;
    QAction* Crrentloadfile1;
    QAction* Currenttestfile1;
    QAction* Newgunfile1;
    QAction* Newloadfile1;
    QAction* Newtestfile1;
    QAction* AutoSaveReport1;
    QAction* AutoExportData1;
    QAction* SetReportTitle1;  // on the Options menu, visible only when AllowReportTitle is on
    QMenu* PopupMenuHelp;
    QMenu* PopupMenuOptions;  // filled by the options menu
    QMenu* PopupMenuTools;    // filled by the copy, rename and delete commands
};

}  // namespace tnx
