#include "compute/timing_windows.h"

#include <gtest/gtest.h>

#include "compute/environment.h"
#include "compute_fixture.h"

namespace tnx {
namespace {

using testing::MakeRecord;

struct Windows {
    int tmin, tmaxTrg;
};

Windows Compute(double rateOfFire, double trgtSize, int reduction = 2, double multiplier = 1.0,
                double temp = 59) {
    auto rec = MakeRecord(trgtSize);
    rec->Gun.RateOfFire = rateOfFire;
    rec->Temp = temp;
    ProgramSettings settings;
    settings.TminReduction = reduction;
    settings.TminMultiplier = multiplier;
    TimingWindows w;
    double speedOfSound = 0;
    ComputeTimingWindows(*rec, settings, w, speedOfSound);
    EXPECT_EQ(w.ArmCommand, "M");
    EXPECT_EQ(speedOfSound, ComputeEnvironment(*rec));
    return {w.Tmin, w.TmaxTrg};
}

TEST(TimingWindows, TableOfCases) {
    struct Case {
        double rateOfFire, trgtSize;
        int reduction;
        double multiplier, temp;
        int tmin, tmaxTrg;
    };
    const Case cases[] = {
        // 600 rounds per minute is 100 ms, less the 2 ms minimum reduction; the 36-inch diagonal
        // takes 3.8 ms at 1120 ft/s: (3 + 1) * 1.5 = 6.
        {600, 36, 2, 1.0, 59, 98, 6},
        // No rate of fire: 255 ms before the reduction, then limited to 127.
        {0, 36, 2, 1.0, 59, 127, 6},
        // A multiplier reduces more than the minimum: 100 * 0.8 = 80.
        {600, 36, 2, 0.8, 59, 80, 6},
        // 480 rounds per minute is 125 ms; 125 * 0.5 = 62.5 rounds to the even 62.
        {480, 36, 2, 0.5, 59, 62, 6},
        // A fast gun: 5 ms less 2 is 3, the lowest Tmin; TmaxTrg never above Tmin.
        {12000, 36, 2, 1.0, 59, 3, 3},
        {60000, 36, 2, 1.0, 59, 3, 3},
        // 61.8 inches: 6.5 ms across, (6 + 1) * 1.5 = 10.5 rounds to the even 10.
        {600, 61.8, 2, 1.0, 59, 98, 10},
        // A 72-inch target: (7 + 1) * 1.5 = 12; a huge one is limited to 60; a tiny one to 5.
        {600, 72, 2, 1.0, 59, 98, 12},
        {600, 1000, 2, 1.0, 59, 98, 60},
        {600, 1, 2, 1.0, 59, 98, 5},
        // Air giving less than 1000 ft/s is taken as 1120.27 ft/s for the window.
        {600, 61.8, 2, 1.0, -300, 98, 10},
        // Nonsense from a stored record stays inside the limits.
        {1e-300, 1e300, 2, 1.0, 59, 127, 60},
        {600, 36, 2, -1e300, 59, 3, 3},
    };
    for (const Case& c : cases) {
        const Windows w = Compute(c.rateOfFire, c.trgtSize, c.reduction, c.multiplier, c.temp);
        EXPECT_EQ(w.tmin, c.tmin) << c.rateOfFire << " " << c.trgtSize << " " << c.multiplier;
        EXPECT_EQ(w.tmaxTrg, c.tmaxTrg) << c.rateOfFire << " " << c.trgtSize << " " << c.temp;
    }
}

TEST(TimingWindows, FirmwareWindowOpensOnlyWhenAskedAndMayChangeTheValues) {
    auto rec = MakeRecord();
    rec->Gun.RateOfFire = 600;
    ProgramSettings settings;
    TimingWindows w;
    double speedOfSound = 0;
    int shown = 0;
    auto window = [&](TimingWindows& windows) {
        ++shown;
        EXPECT_EQ(windows.Tmin, 98);
        windows.Tmin = 50;
    };
    ComputeTimingWindows(*rec, settings, w, speedOfSound, window);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(w.Tmin, 98);
    settings.ShowTestParams = true;
    ComputeTimingWindows(*rec, settings, w, speedOfSound, window);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.Tmin, 50);
    ComputeTimingWindows(*rec, settings, w, speedOfSound);  // no window to show: nothing happens
    EXPECT_EQ(w.Tmin, 98);
}

}  // namespace
}  // namespace tnx
