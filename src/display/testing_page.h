#pragma once
// The testing page of the main window: the equipment picture with its distances and status
// indicator, test name, group and shot count, the small target, and the shot grid with one row
// per shot. It also opens and closes the summary, target and diagnosis windows.
//
// The test loop drives it through the program's own operations (PrepareTestingPage, ShowShotRow,
// RefreshTargets, SelectShot, the summary operations, SetStatusIndicator); the main window's tool
// bar calls OmitRestore, ToggleSummary and ToggleTarget and follows the signals for the down
// state of its buttons.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/status_indicator.h"
#include "display/column_painting.h"
#include "display/display_context.h"
#include "display/summary_window.h"
#include "display/target_window.h"

class QLabel;
class QTableView;

namespace tnx {

class EquipmentPicture;
class HeadingStrip;
class ShotGridModel;
class SmallTarget;
class DiagnosisWindow;

class TestingPage : public QWidget {
    Q_OBJECT
  public:
    // The page as NotebookMain shows it: 787 x 534 pixels.
    static constexpr int kWidth = 787, kHeight = 534;

    explicit TestingPage(DisplayContext& context, QWidget* parent = nullptr);
    ~TestingPage() override;

    // ---- called by the test loop ----

    // PrepareTestingPage: the page for a new group with these measurement selections (column
    // layout, distances, small target, grid headings, automatic windows); the grid is emptied.
    void PrepareTestingPage(const MeasureSelection& selection);
    // ShowShotRow: shot n's row (once ComputeShot has computed it).
    void ShowShotRow(int n);
    // ClearShotRows: every shot row empty.
    void ClearShotRows();
    // The labels above the picture. ShowShotCount also sets the displayed shot count, which the
    // targets, the selection and the scrolling use.
    void ShowTestName(const std::string& name);
    void ShowGroupNumber(int group);
    void ShowShotCount(int shots);
    int displayedShotCount() const { return displayed_; }
    // The "Edited" sign.
    void SetEditedSign(bool visible);
    // The status indicator; setting the state it has does nothing.
    void SetStatusIndicator(IndicatorState state);
    IndicatorState statusIndicator() const { return status_; }
    // Text in the status indicator in place of its state's own (the progress of a transfer);
    // empty gives the state's text back.
    void ShowStatusText(const std::string& text);
    // Clears the grid's selection and the selected shot (a group starts).
    void ClearSelection();

    // RefreshTargets: redraws the small target and the target window, recomputes the group
    // geometry and shows it.
    void RefreshTargets();
    // SelectShot: shot n's hole lime on the targets (nothing for n above the displayed count).
    void SelectShot(int n);
    // SelectRow: the grid's row of shot n selected and scrolled to, and SelectShot.
    void SelectRow(int n);
    // ScrollToShot: the grid's top row chosen so that shot `row` is in view with its neighbours.
    void ScrollToShot(int row);
    int selectedShot() const { return selected_; }
    // The shot of the grid's current row, 0 when none.
    int currentRow() const;
    // The top row of the grid's top row (1-based), for tests and the diagnosis window.
    int topRow() const;

    // Summary window: LayOutSummary, ShowSummaryValues, ClearSummary act on it when it is open.
    bool summaryOpen() const { return summary_ != nullptr; }
    void LayOutSummary();
    void ShowSummaryValues();
    void ClearSummary();
    // Computes the group statistics and shows them, when the window is open.
    void RecomputeSummary();

    bool targetOpen() const { return target_ != nullptr; }
    // Whether sbnTarget may be used: the target measurement is selected.
    bool targetAvailable() const { return selection_.Target; }

    // Closes both windows, storing their positions (Main Display, closing the main window).
    void CloseWindows();

    // ---- tool bar ----

    // bbnOmitRestoreClick: toggles the Omit flag of every selected shot (of the current row when
    // nothing is selected); redraws the rows and the targets and refreshes the summary.
    void OmitRestore();
    // sbnSummaryClick / sbnTargetClick: open the window when closed, else close it.
    void ToggleSummary();
    void ToggleTarget();

    // The heading colour setting changed: the grid's headings take it at once.
    void RefreshHeadingColor();

    // ---- parts, for the main window's printout heading and for tests ----
    const ColumnLayout& columnLayout() const { return layout_; }
    ShotGridModel* gridModel() const { return model_; }
    QTableView* grid() const { return grid_; }
    HeadingStrip* topOfShotGrid() const { return topOfGrid_; }
    SmallTarget* smallTarget() const { return smallTarget_; }
    EquipmentPicture* equipment() const { return equipment_; }
    QLabel* scr2ToTrgtLabel() const { return labelScr2ToTrgt_; }
    QLabel* editSign() const { return labelEditSign_; }
    QLabel* testNameLabel() const { return labelTestName_; }
    QLabel* groupLabel() const { return labelGroup_; }
    QLabel* shotCountLabel() const { return labelShots_; }
    SummaryWindow* summaryWindow() const;
    TargetWindow* targetWindow() const;
    // The diagnosis window last opened by a double click, while it is open.
    DiagnosisWindow* diagnosisWindow() const;
    // Opens the diagnosis window of the top selected shot (StringGridTestingDblClick).
    void OpenDiagnosis();

  signals:
    void summaryOpenChanged(bool open);
    void targetOpenChanged(bool open);
    void targetAvailableChanged(bool available);
    // Omit flags of the current record changed (the group must be stored again).
    void shotsOmitToggled(const QList<int>& shots);
    // A shot was double-clicked; its diagnosis window is open.
    void shotDoubleClicked(int shot);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void buildGrid();
    void applyGridLayout();
    void showDistances();
    void openSummary();
    void openTarget();
    // Where the summary or target window opens: its stored content position, or beside the main
    // window when it was never placed.
    QPoint firstPlace(const QWidget& tool, QPoint stored) const;
    void summaryClosed();
    void targetClosed();
    void targetSizeChanged();
    void holeSizeChanged();
    QList<int> selectedShots() const;

    DisplayContext& ctx_;
    MeasureSelection selection_;
    ColumnLayout layout_;
    int displayed_ = 0;
    int selected_ = 0;     // the selected shot of the targets
    int highlighted_ = 0;  // the shot whose hole is lime, 0 for none
    IndicatorState status_ = IndicatorState::Hidden;

    QLabel* labelTestName_;
    QLabel* labelGroup_;
    QLabel* labelShots_;
    QLabel* labelEditSign_;
    EquipmentPicture* equipment_;
    QLabel* labelScr2ToTrgt_;
    SmallTarget* smallTarget_;
    QWidget* scrollPanel_;
    HeadingStrip* topOfGrid_;
    QTableView* grid_;
    ShotGridModel* model_;

    QPointer<SummaryWindow> summary_;
    QPointer<TargetWindow> target_;
    QPointer<DiagnosisWindow> diagnosis_;
};

}  // namespace tnx
