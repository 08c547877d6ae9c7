#pragma once
// The firmware parameters window "Tmin and TmaxTrg" (FirmwareParamsDialog): the two timing windows
// just computed for the arm command, which the operator may change before they are sent. Made,
// shown modally and freed by each computation while the setting ShowTestParams is on.

#include <QDialog>

#include "compute/timing_windows.h"

class QLineEdit;
class QPushButton;

namespace tnx {

class Prompt;

class FirmwareParamsDialog : public QDialog {
    Q_OBJECT
  public:
    FirmwareParamsDialog(TimingWindows& windows, Prompt& prompt, QWidget* parent = nullptr);

    QLineEdit* EditTmin;
    QLineEdit* EditTmaxTrg;
    QPushButton* bbnUseValues;

    // "Use These Values": accepted values replace Tmin and TmaxTrg and the window closes;
    // otherwise an error box lists what is wrong and the fields stay as typed.
    void bbnUseValuesClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TimingWindows& windows_;
    Prompt& prompt_;
    bool activated_ = false;
};

// The hook ComputeTimingWindows calls: the window over `parent`.
FirmwareWindowHook FirmwareParamsWindow(Prompt& prompt, QWidget* parent);

}  // namespace tnx
