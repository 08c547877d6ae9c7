/*
 * Runs a loop timer on a QTimer the object owns. Each timeout calls onTimer when one is set, and
 * start, stop and active go straight to that QTimer.
 */
#include "run/loop_timer.h"

#include <QTimer>

namespace tnx {

QtLoopTimer::QtLoopTimer(uint64_t intervalMs)
    : interval_(intervalMs), timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(static_cast<int>(intervalMs));
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (onTimer) onTimer();
    });
}

QtLoopTimer::~QtLoopTimer() = default;

void QtLoopTimer::start() {
    timer_->start();
}
void QtLoopTimer::stop() {
    timer_->stop();
}
bool QtLoopTimer::active() const {
    return timer_->isActive();
}

}  // namespace tnx
