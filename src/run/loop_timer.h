#pragma once
// The timers of the test loop (TimerTestLoop, 250 ms; TimerSafety, 9000 ms) behind a small
// interface: the GUI runs them on Qt timers, tests on the virtual clock.

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace tnx {

// TimerTestLoop and TimerSafety.
inline constexpr uint64_t kLoopIntervalMs = 250;
inline constexpr uint64_t kSafetyIntervalMs = 9000;

class LoopTimer {
  public:
    virtual ~LoopTimer() = default;
    // Switches the timer on: `onTimer` runs every interval until the timer is switched off.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
    virtual uint64_t intervalMs() const = 0;

    std::function<void()> onTimer;
};

// The timer on the Qt event loop of the GUI thread.
class QtLoopTimer : public LoopTimer {
  public:
    explicit QtLoopTimer(uint64_t intervalMs);
    ~QtLoopTimer() override;

    void start() override;
    void stop() override;
    bool active() const override;
    uint64_t intervalMs() const override { return interval_; }

  private:
    uint64_t interval_;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace tnx
