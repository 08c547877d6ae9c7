#include "core/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tnx {

uint64_t SystemClock::tickMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DateTime SystemClock::now() {
    return NowLocal();
}

void SystemClock::processEvents() {
    if (eventPump) eventPump();
}

bool SystemClock::wait(uint64_t ms, const std::function<bool()>& abort) {
    // Short slices keep the window responsive and an abort quick. The end is kept on the steady
    // clock itself, not on the millisecond tick: a tick that has nearly run its millisecond would
    // end the wait up to a millisecond early, and a 20 ms reset pulse must last 20 ms.
    using namespace std::chrono;
    const auto end = steady_clock::now() + milliseconds(ms);
    for (;;) {
        processEvents();
        if (abort && abort()) return false;
        const auto t = steady_clock::now();
        if (t >= end) return true;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(end - t, milliseconds(5)));
    }
}

DateTime VirtualClock::now() {
    return startDate_ + static_cast<double>(tick_ - startTick_) / 86400000.0;
}

void VirtualClock::processEvents() {}

void VirtualClock::advance(uint64_t ms, uint64_t step) {
    if (step == 0) step = 1;
    while (ms > 0) {
        uint64_t s = ms < step ? ms : step;
        tick_ += s;
        ms -= s;
        for (auto& o : observers_) o(tick_);
    }
}

bool VirtualClock::wait(uint64_t ms, const std::function<bool()>& abort) {
    // Time moves one millisecond at a time so observers and the abort flag are seen as they
    // would be on the real clock.
    for (uint64_t i = 0; i < ms; ++i) {
        if (abort && abort()) return false;
        advance(1);
    }
    return !(abort && abort());
}

}  // namespace tnx
