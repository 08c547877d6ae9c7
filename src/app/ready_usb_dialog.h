#pragma once
// The connection dialog ReadyUsbDialog: a small borderless window that connects to the unit, guides
// the operator through connection problems, proves the link until "Begin Test" is clicked, and
// returns whether the unit is ready. Its logic is ReadyUsbController; this is the window.

#include <QDialog>

#include "run/ready_usb.h"
#include "run/unit_connector.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tnx {

class Clock;
class Prompt;
class UnitLink;
struct StatusCodes;

class ReadyUsbDialog : public QDialog, public ReadyUsbView {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 495, kClientHeight = 129;

    ReadyUsbDialog(UnitLink& link, StatusCodes& codes, Prompt& prompt, Clock& clock,
                   QWidget* parent = nullptr);
    ~ReadyUsbDialog() override;

    // The result once the window has closed: the unit is ready.
    bool Connected() const { return controller_.Connected; }
    ReadyUsbController& controller() { return controller_; }

    QWidget* PictureStrip;
    QProgressBar* ProgressBar1;
    QLabel* lblTitle;
    QLabel* lblBottom;
    QLabel* lblFirmwareVer;
    QPushButton* bbnBeginTest;
    QPushButton* bbnAbort;
    QTimer* TimerProgress;
    QTimer* TimerClose;

    // ReadyUsbView
    void setTitle(const std::string& text) override;
    void setBottom(const std::string& text) override;
    void setFirmwareVersion(const std::string& text) override;
    void showProgress(int position) override;
    void hideProgress() override;
    void runProgress(bool on) override;
    void enableBeginTest(bool on) override;
    void enableCancel(bool on) override;
    void closeSoon() override;

  public slots:
    // Escape and the window manager's close act as Cancel: the protocol stops at its next wait
    // and the window closes through TimerClose.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void TimerProgressTimer();
    void TimerCloseTimer();

    ReadyUsbController controller_;
    Clock& clock_;
    bool activationQueued_ = false;
};

// Shows ReadyUsbDialog modally for the test loop, one window per showing.
class ReadyUsbConnector : public UnitConnector {
  public:
    ReadyUsbConnector(UnitLink& link, StatusCodes& codes, Prompt& prompt, Clock& clock,
                      QWidget* parent)
        : link_(link), codes_(codes), prompt_(prompt), clock_(clock), parent_(parent) {}

    bool showReadyUsb() override;

  private:
    UnitLink& link_;
    StatusCodes& codes_;
    Prompt& prompt_;
    Clock& clock_;
    QWidget* parent_;
};

}  // namespace tnx
