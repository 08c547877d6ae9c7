/*
 * Checks the text shown for a shot's errors and raw times. ShotDiagnosis turns the shot's error
 * flags and screen times into sentences joined by blank lines made of CR LF pairs, in a fixed
 * order. AppendRawData adds a raw-data section to such a text. RawTimesText lists the shot's
 * channel times relative to its shot's references, with dashes for channels that hold zero.
 */
#include "compute/shot_diagnosis.h"

#include <gtest/gtest.h>

#include "compute_fixture.h"

namespace tnx {
namespace {

using testing::MakeRecord;

// This is the text returned when no flagged kind has a sentence of its own.
const std::string kNone = "No errors are indicated for this shot.";
const std::string kTwoSilent =
    "Two or more mics did not trigger, so the \r\nshot's location could not be calculated.";
const std::string kTwoInvalid =
    "Two or more mic times are invalid, so the \r\nshot's location could not be calculated.";
const std::string kOneMic =
    "One mic did not trigger. Used other three to calc location.\r\nThis does not affect other "
    "measurements.";

TEST(ShotDiagnosis, SentencesForEachErrorCombination) {
    struct Case {
        std::vector<int> kinds;
        double s1, s2;
        std::string text;
    };
    const std::string sep = "\r\n\r\n";
    // As the cases show, with both screens silent only the screen 2 sentence appears and no
    // velocity or muzzle rate sentence follows. Two silent microphones win over two invalid ones.
    // With a 2 ft spacing, 20 µs gives 100000 fps and a reversed 0.1 s gives -20 fps. The
    // remaining sentences keep the order muzzle rate, well outside, outside, target rate, one
    // microphone.
    const Case cases[] = {
        {{}, 0.01, 0.02, kNone},
        {{ErrMicA, ErrMicD}, 0.01, 0.02, kNone},  // kinds without a sentence of their own
        {{ErrScreen1, ErrNoVelocity}, -1, 0.02, "Screen 1 did not trigger."},
        {{ErrScreen1, ErrNoMuzzleRof}, -1, 0.02, "Screen 1 did not trigger."},
        {{ErrScreen1, ErrScreen2, ErrNoVelocity, ErrNoMuzzleRof, ErrTwoMicsSilent, ErrNoTargetRof},
         -1,
         -1,
         "Screen 2 did not trigger." + sep + kTwoSilent + sep +
             "Target ROF could not be calculated."},
        {{ErrNoVelocity}, 0.01, 0.010000001, "Screens 1 and 2 triggered at the same time."},
        // Screens less than 10 µs apart count as triggering together (over 200000 ft/s).
        {{ErrNoVelocity}, 0.0100000, 0.0100040, "Screens 1 and 2 triggered at the same time."},
        {{ErrNoVelocity, ErrNoMuzzleRof},
         0.0100000,
         0.0100200,
         "Muzzle velocity is out of range.\r\nIndicated velocity: 100000 fps" + sep +
             "Muzzle ROF could not be calculated."},
        {{ErrNoVelocity},
         0.5,
         0.4,
         "Muzzle velocity is out of range.\r\nIndicated velocity: -20 fps"},
        {{ErrNoMuzzleRof}, 0.01, 0.02, "Muzzle ROF could not be calculated."},
        {{ErrMicB, ErrMicC, ErrTwoMicsInvalid}, 0.01, 0.02, kTwoInvalid},
        {{ErrTwoMicsSilent, ErrTwoMicsInvalid}, 0.01, 0.02, kTwoSilent},
        {{ErrWellOutside}, 0.01, 0.02, "Shot is well outside target."},
        {{ErrOutside, ErrNoTargetRof},
         0.01,
         0.02,
         "Shot is outside target." + sep + "Target ROF could not be calculated."},
        {{ErrMicC, ErrOneMicMissing}, 0.01, 0.02, kOneMic},
        {{ErrNoMuzzleRof, ErrWellOutside, ErrOutside, ErrNoTargetRof, ErrOneMicMissing},
         0.01,
         0.02,
         "Muzzle ROF could not be calculated." + sep + "Shot is well outside target." + sep +
             "Shot is outside target." + sep + "Target ROF could not be calculated." + sep +
             kOneMic},
    };
    // A default UnitSystem quotes velocities in fps.
    const UnitSystem english;
    for (const Case& c : cases) {
        auto rec = MakeRecord();
        rec->ShotCount = 3;
        rec->time(ChScreen1, 3) = c.s1;
        rec->time(ChScreen2, 3) = c.s2;
        // Flags and times go on shot 3 only, within a ShotCount of 3.
        for (int k : c.kinds) rec->error(k, 3) = 1;
        EXPECT_EQ(ShotDiagnosis(*rec, 3, english), c.text) << ::testing::PrintToString(c.kinds);
    }
}

TEST(ShotDiagnosis, OutOfRangeVelocityIsQuotedInTheUnitsOfTheRun) {
    auto rec = MakeRecord();
    rec->time(ChScreen1, 1) = 0.0100000;
    rec->time(ChScreen2, 1) = 0.0100200;
    rec->error(ErrNoVelocity, 1) = 1;
    // The same 20 µs gap gives 100000 ft/s, which is 100000 × 0.3048 = 30480 mps.
    EXPECT_EQ(ShotDiagnosis(*rec, 1, UnitSystem::MetricDefaults()),
              "Muzzle velocity is out of range.\r\nIndicated velocity: 30480 mps");
}

TEST(ShotDiagnosis, RawTimes) {
    auto rec = MakeRecord();
    rec->ShotCount = 2;
    auto set = [&](int n, std::array<double, 7> c) {
        // The array fills channels 1 to 7 in this order: screen 1, screen 2, microphones A to D,
        // then the first microphone.
        for (int k = 1; k <= 7; ++k) rec->time(k, n) = c[k - 1];
    };
    set(1, {0.25, 0.25 + 2.0 / 3000, 0.6500123, 0.6500456, 0.65, 0.6500789, 0.65});
    set(2, {0.35, 0, 0.75001, 0, 0.75, 0.75002, 0.75});

    // The muzzle epoch is the shot's screen 1 less shot 1's screen 1. Screen 2 is shown in µs
    // after screen 1: 2/3000 s rounds to 667. Microphones are shown in µs after the first
    // microphone: 0.6500123 - 0.65 rounds to 12.
    EXPECT_EQ(AppendRawData(kNone, *rec, 1), kNone +
                                                 "\r\n\r\n<<< Raw Data >>>\r\n\r\n"
                                                 "Muzzle Epoch Time:  0.000000 Sec.\r\n"
                                                 "Screen 1:  0 µSec.\r\n"
                                                 "Screen 2:  667 µSec.\r\n"
                                                 "\r\n"
                                                 "First Microphone Time:  0.400000 Sec.\r\n"
                                                 "Microphone A:  12 µSec.\r\n"
                                                 "Microphone B:  46 µSec.\r\n"
                                                 "Microphone C:  0 µSec.\r\n"
                                                 "Microphone D:  79 µSec.\r\n");
    // Shot 2's epoch is 0.35 - 0.25 = 0.1. Its first microphone time is 0.75 - 0.25 = 0.5, so it
    // is also counted from shot 1's screen 1. Zero channels B and screen 2 show dashes, while C,
    // equal to the first microphone, shows 0.
    EXPECT_EQ(RawTimesText(*rec, 2),
              "Muzzle Epoch Time:  0.100000 Sec.\r\n"
              "Screen 1:  0 µSec.\r\n"
              "Screen 2:  - - - - µSec.\r\n"
              "\r\n"
              "First Microphone Time:  0.500000 Sec.\r\n"
              "Microphone A:  10 µSec.\r\n"
              "Microphone B:  - - - - µSec.\r\n"
              "Microphone C:  0 µSec.\r\n"
              "Microphone D:  20 µSec.\r\n");

    set(2, {0, 0, 0, 0, 0, 0, 0});
    // With every channel zero, even the epoch and the first microphone show dashes, and without
    // their unit.
    EXPECT_EQ(RawTimesText(*rec, 2),
              "Muzzle Epoch Time:  - - - -\r\n"
              "Screen 1:  - - - - µSec.\r\n"
              "Screen 2:  - - - - µSec.\r\n"
              "\r\n"
              "First Microphone Time:  - - - -\r\n"
              "Microphone A:  - - - - µSec.\r\n"
              "Microphone B:  - - - - µSec.\r\n"
              "Microphone C:  - - - - µSec.\r\n"
              "Microphone D:  - - - - µSec.\r\n");
}

}  // namespace
}  // namespace tnx
