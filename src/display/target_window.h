#pragma once
// The target window (TargetWindow): a stay-on-top window with a magnified view of the group, its
// scale grid, clickable bullet holes and the group centre, the group size, radial SD and mean
// radius, the hole size control and the three display sizes. The testing page opens, draws and
// closes it; the window reports the operator's actions back through its signals.

#include <QWidget>
#include <array>

#include "display/target_view.h"

class QLabel;
class QFrame;
class QGroupBox;
class QToolButton;
class QButtonGroup;

namespace tnx {

struct DisplayContext;
class MagnifiedTarget;
class UpDown;

class TargetWindow : public QWidget {
    Q_OBJECT
  public:
    enum DisplaySize { Small = 0, Medium = 1, Large = 2 };

    // FormCreate: a silver face, the size button of TargetDisplaySize pressed and applied.
    explicit TargetWindow(DisplayContext& context, QWidget* parent = nullptr);
    ~TargetWindow() override;

    // The window drawing for shots 1..shots of the current record.
    void drawTarget(int shots);
    // The group size, radial SD and mean radius of the current statistics.
    void showGeometry();
    // The hole of the selected shot is lime and in front; 0 for none.
    void setSelectedShot(int shot);
    // "Target for test:  " + the test name.
    void setCaptionFor(const std::string& testName);
    // The magnified area as the small target outlines it, for the last drawing.
    const InchArea& outlineArea() const { return outline_; }

    // The controls, as the operator uses them.
    void clickSizeButton(int tag);  // SpeedButton1Click
    void collapseControls();        // sbnHideCtrlsClick
    void expandControls();          // sbnShowCtrlsClick
    UpDown* holeSizeControl() const { return upDownShotSize_; }
    MagnifiedTarget* image() const { return image_; }
    const MagnifiedView& view() const { return view_; }
    QString gridSizeText() const;
    QString groupSizeText() const;
    QString radialSdText() const;
    QString meanRadiusText() const;
    QString holeSizeText() const;
    // The outer panel of the image, placed at the right of the left panel.
    QFrame* imagePanel() const { return panelTestTrgtMag_; }

  signals:
    void holeClicked(int shot);  // BulletHoleMouseUp
    void displaySizeChanged();   // after a size button was applied
    void holeSizeChanged();      // UpDownShotSizeClick, after HoleSize was set
    void closed();               // FormClose, after the position was stored

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void applyDisplaySize(int size);
    void firstActivation();
    void holeSizeClicked();
    void showHoleSizeLabel();
    int imageSide() const;

    DisplayContext& ctx_;
    int displaySize_ = Small;
    bool collapsed_ = false;
    bool activated_ = false;
    MagnifiedView view_;
    InchArea outline_;

    QFrame* pnlLeftBase_;
    QToolButton* sbnHideCtrls_;
    QToolButton* sbnShowCtrls_;
    QWidget* pnlContolsBase_;
    QLabel* labelTrgtGridSize_;
    QLabel* labelTrgtGroupSize_;
    QLabel* labelTrgtRSD_;
    QLabel* labelTrgtMeanRad_;
    std::array<QLabel*, 5> labelTrgtMagUnits_{};
    QLabel* lblHoleSize_;
    UpDown* upDownShotSize_;
    QGroupBox* pnlTargetSize_;
    QButtonGroup* sizeButtons_;
    QFrame* panelTestTrgtMag_;
    MagnifiedTarget* image_;
};

}  // namespace tnx
