// The shipped psychrometric table: 51 records of 42 bytes, dry bulb -10..40 °C by record, wet-bulb
// depression 0.5..21 °C by byte, relative humidity in whole percent. Checked from the file bytes
// against published psychrometric tables (ventilated psychrometer, sea-level pressure).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/test_paths.h"

namespace {

std::string tableBytes() {
    std::ifstream in(tnx::test::DataDir() + "/wdtable.pbl", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Humidity at a dry bulb (°C, whole) and a depression (°C, multiple of 0.5).
int humidity(const std::string& t, int dry, double depression) {
    int record = dry + 11;
    int k = static_cast<int>(depression / 0.5);
    return static_cast<unsigned char>(t.at((record - 1) * 42 + (k - 1)));
}

TEST(PsychrometricTable, HoldsPublishedValues) {
    const std::string t = tableBytes();
    ASSERT_EQ(t.size(), 2142u);
    struct Case {
        int dry;
        double depression;
        int rh;
    };
    for (auto c : {Case{20, 5, 59}, Case{30, 5, 67}, Case{10, 2, 76}, Case{25, 1, 92},
                   Case{0, 3, 47}, Case{40, 10, 48}, Case{-10, 4, 0}})
        EXPECT_EQ(humidity(t, c.dry, c.depression), c.rh) << c.dry << " / " << c.depression;
}

TEST(PsychrometricTable, FallsWithDepressionAndRisesWithTemperature) {
    const std::string t = tableBytes();
    ASSERT_EQ(t.size(), 2142u);
    for (int dry = -10; dry <= 40; ++dry) {
        EXPECT_LT(humidity(t, dry, 0.5), 100) << dry;
        for (int k = 2; k <= 42; ++k) {
            EXPECT_LE(humidity(t, dry, k * 0.5), humidity(t, dry, (k - 1) * 0.5));
            if (dry > -10) {
                EXPECT_GE(humidity(t, dry, k * 0.5), humidity(t, dry - 1, k * 0.5));
            }
        }
    }
}

}  // namespace
