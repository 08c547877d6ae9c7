/*
 * Shows the connection window, whose logic lives in ReadyUsbController. The controller is built
 * with this dialog as its view and drives it through the ReadyUsbView calls: texts, progress,
 * button states and closeSoon. The buttons and Escape forward to the controller. The first show
 * queues FormActivate so that the connect run starts inside the dialog's modal loop. Closing
 * always goes through TimerClose, which ends the dialog with Accepted or Rejected according to
 * controller_.Connected. ReadyUsbConnector makes a fresh dialog for each call, runs it modally and
 * returns that result.
 */
#include "app/ready_usb_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "core/clock.h"

namespace tnx {

namespace {

constexpr int kTimerMs = 250;
constexpr int kProgressMax = 30;

// The picture strip across the top of the window.
class PictureStripWidget : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0, 0, 128));
        g.setColorAt(1, QColor(0, 128, 128));
        p.fillRect(rect(), g);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(15);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Tarnex"));
        f.setPixelSize(12);
        f.setBold(false);
        p.setFont(f);
        p.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignRight,
                   QStringLiteral("Machine Gun Chronograph and Target"));
    }
};

// fromStdString reads the bytes as UTF-8.
QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

ReadyUsbDialog::ReadyUsbDialog(UnitLink& link, StatusCodes& codes, Prompt& prompt, Clock& clock,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      controller_(link, codes, prompt, clock, *this),
      clock_(clock) {
    setObjectName(QStringLiteral("frmReadyUSB"));
    setWindowTitle(QStringLiteral("Tarnex"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    // Borderless, so a thin frame shows where the window ends.
    setStyleSheet(QStringLiteral("#frmReadyUSB { border: 1px solid #404040; }"));

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    PictureStrip = new PictureStripWidget(this);
    PictureStrip->setGeometry(1, 1, kClientWidth - 2, 26);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(14);
    lblTitle->setFont(bold);
    lblTitle->setGeometry(12, 32, kClientWidth - 24, 20);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The timer adds one step every 250 ms, so one lap of 30 steps takes 7.5 seconds.
    ProgressBar1->setRange(0, kProgressMax);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(12, 56, kClientWidth - 24, 14);

    lblFirmwareVer = new QLabel(this);
    lblFirmwareVer->setObjectName(QStringLiteral("lblFirmwareVer"));
    lblFirmwareVer->setGeometry(kClientWidth - 162, 74, 150, 16);
    lblFirmwareVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFirmwareVer->setToolTip(QStringLiteral("Firmware version of the Tarnex"));

    bbnBeginTest = new QPushButton(QStringLiteral("Begin Test"), this);
    bbnBeginTest->setObjectName(QStringLiteral("bbnBeginTest"));
    bbnBeginTest->setGeometry(12, 94, 100, 27);

    lblBottom = new QLabel(this);
    lblBottom->setObjectName(QStringLiteral("lblBottom"));
    lblBottom->setGeometry(120, 99, 270, 18);

    bbnAbort = new QPushButton(QStringLiteral("Cancel"), this);
    bbnAbort->setObjectName(QStringLiteral("bbnAbort"));
    bbnAbort->setGeometry(kClientWidth - 102, 94, 90, 27);
    // Enter never cancels: it belongs to "Begin Test" once that can be clicked.
    bbnAbort->setAutoDefault(false);

    TimerProgress = new QTimer(this);
    TimerProgress->setInterval(kTimerMs);
    TimerClose = new QTimer(this);
    TimerClose->setInterval(kTimerMs);
    connect(TimerProgress, &QTimer::timeout, this, &ReadyUsbDialog::TimerProgressTimer);
    connect(TimerClose, &QTimer::timeout, this, &ReadyUsbDialog::TimerCloseTimer);
    connect(bbnBeginTest, &QPushButton::clicked, this, [this] { controller_.bbnBeginTestClick(); });
    connect(bbnAbort, &QPushButton::clicked, this, [this] { controller_.bbnAbortClick(); });

    TimerClose->stop();
    controller_.FormCreate();
    // Placed by the program, centred on the window that opened it: a borderless window left to
    // the window manager is placed where Qt does not know it, and the questions it asks would
    // then open far from it.
    if (parent) {
        const QRect over = parent->window()->geometry();
        // Example: a parent at (100, 100) sized 800 × 600 has its centre at (499, 399).
        // Subtracting (247, 64) puts this window's corner at (252, 335).
        move(over.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}

ReadyUsbDialog::~ReadyUsbDialog() = default;

void ReadyUsbDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent can run again if the window is hidden and shown; the flag queues FormActivate only
    // once.
    if (activationQueued_) return;
    activationQueued_ = true;
    // The connect loop runs inside the window's own modal loop, letting its events run between
    // the protocol's waits.
    QTimer::singleShot(0, this, [this] { controller_.FormActivate(); });
}

void ReadyUsbDialog::reject() {
    // While Cancel is disabled, Escape and close are ignored. QDialog::reject is never called, so
    // the window closes only through TimerClose.
    if (bbnAbort->isEnabled()) controller_.bbnAbortClick();
}

void ReadyUsbDialog::TimerProgressTimer() {
    int next = ProgressBar1->value() + 1;
    // Wraps from 30 back to 1, never to 0, so a running bar keeps cycling without showing empty.
    if (next > kProgressMax) next = 1;
    ProgressBar1->setValue(next);
}

void ReadyUsbDialog::TimerCloseTimer() {
    // Both timers stop first, so no tick reaches the dialog after done().
    TimerClose->stop();
    TimerProgress->stop();
    done(controller_.Connected ? QDialog::Accepted : QDialog::Rejected);
    clock_.processEvents();
}

void ReadyUsbDialog::setTitle(const std::string& text) {
    lblTitle->setText(Text(text));
}
void ReadyUsbDialog::setBottom(const std::string& text) {
    lblBottom->setText(Text(text));
}
void ReadyUsbDialog::setFirmwareVersion(const std::string& text) {
    // A bare "1.2.3" in the corner does not say what it is.
    lblFirmwareVer->setText(text.empty() ? QString() : QStringLiteral("Firmware ") + Text(text));
}

void ReadyUsbDialog::showProgress(int position) {
    ProgressBar1->setValue(position);
    ProgressBar1->show();
}

void ReadyUsbDialog::hideProgress() {
    ProgressBar1->hide();
}

void ReadyUsbDialog::runProgress(bool on) {
    if (on)
        TimerProgress->start();
    else
        TimerProgress->stop();
}

void ReadyUsbDialog::enableBeginTest(bool on) {
    // Returns when nothing changes, so repeated calls do not take the focus back each time.
    if (on == bbnBeginTest->isEnabled()) return;
    bbnBeginTest->setEnabled(on);
    if (!on) return;
    // Making the button the default and focusing it lets Enter start the test.
    bbnBeginTest->setDefault(true);
    bbnBeginTest->setFocus();
}

void ReadyUsbDialog::enableCancel(bool on) {
    bbnAbort->setEnabled(on);
}

void ReadyUsbDialog::closeSoon() {
    // done() runs on the next tick, 250 ms later, not inside the controller's current call.
    TimerClose->start();
}

bool ReadyUsbConnector::showReadyUsb() {
    // A new dialog on the stack for every call, destroyed when this returns.
    ReadyUsbDialog dialog(link_, codes_, prompt_, clock_, parent_);
    dialog.exec();
    // The result is read after exec() returns and before the dialog is destroyed.
    return dialog.Connected();
}

}  // namespace tnx
