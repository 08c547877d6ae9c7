#pragma once
// Time for everything that waits: the millisecond tick, the date-time now, and a wait that keeps
// the window responsive and returns early on abort. Tests and the simulated unit run on a
// VirtualClock, so a 15-second reset time-out or a 960-second re-arm costs no real time.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/date_time.h"

namespace tnx {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual uint64_t tickMs() = 0;
    // Local date-time now.
    virtual DateTime now() = 0;
    // Waits `ms` milliseconds, letting pending window events run meanwhile. Returns false when it
    // stopped early because `abort` (if given) became true.
    virtual bool wait(uint64_t ms, const std::function<bool()>& abort = {}) = 0;
    // Lets pending window events run once (no-op outside the GUI).
    virtual void processEvents() {}
};

// The real clock: steady tick, local time, and a wait that sleeps in short slices. The GUI sets
// `eventPump` so that window events run between the slices.
class SystemClock : public Clock {
  public:
    uint64_t tickMs() override;
    DateTime now() override;
    bool wait(uint64_t ms, const std::function<bool()>& abort = {}) override;
    void processEvents() override;

    std::function<void()> eventPump;  // called between slices; empty outside the GUI
};

// A clock that only moves when told to (or when something waits on it). Observers registered
// with onAdvance run whenever the time moves, so a simulated unit can produce its bytes on time.
class VirtualClock : public Clock {
  public:
    explicit VirtualClock(uint64_t startTick = 0, DateTime startDate = 45000.0)
        : tick_(startTick), startTick_(startTick), startDate_(startDate) {}

    uint64_t tickMs() override { return tick_; }
    DateTime now() override;
    bool wait(uint64_t ms, const std::function<bool()>& abort = {}) override;
    void processEvents() override;

    // Moves time forward, running the observers in steps of at most `step` ms.
    void advance(uint64_t ms, uint64_t step = 1);
    void onAdvance(std::function<void(uint64_t tick)> observer) {
        observers_.push_back(std::move(observer));
    }

  private:
    uint64_t tick_;
    uint64_t startTick_;
    DateTime startDate_;
    std::vector<std::function<void(uint64_t)>> observers_;
};

}  // namespace tnx
