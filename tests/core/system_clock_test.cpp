// The real clock's wait lasts at least what it is asked, however far into its millisecond the
// tick is when it starts: the unit's reset pulse (DTR held 20 ms) relies on it.
#include <gtest/gtest.h>

#include <chrono>

#include "core/clock.h"

namespace tnx {
namespace {

TEST(SystemClock, AWaitIsNeverShorterThanAsked) {
    using namespace std::chrono;
    SystemClock clock;
    // Waits made of several sleeps start at every point of a millisecond; a wait that ended on the
    // millisecond tick came back early in about four of ten 20 ms waits.
    for (int i = 0; i < 15; ++i) {
        const uint64_t ms = 20;
        const auto start = steady_clock::now();
        ASSERT_TRUE(clock.wait(ms));
        EXPECT_GE(steady_clock::now() - start, milliseconds(ms)) << ms << " ms";
    }
}

TEST(SystemClock, AnAbortEndsTheWaitEarly) {
    using namespace std::chrono;
    SystemClock clock;
    int asked = 0;
    const auto start = steady_clock::now();
    EXPECT_FALSE(clock.wait(5000, [&] { return ++asked == 3; }));
    EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
}

}  // namespace
}  // namespace tnx
