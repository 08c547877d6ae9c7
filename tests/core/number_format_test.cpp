/*
 * Checks the number helpers against fixed expected strings and values. It covers fixed-point text
 * whose significant-digit precision switches to exponent form, thousands grouping with chosen
 * separators, picture patterns, strict float parsing, integer parsing with a fallback, rounding,
 * and small text helpers. The table-driven tests stream their inputs on failure, so a broken row
 * names itself.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tnx {
namespace {

// One row of the fixed-format table: the value, the number of significant digits allowed, the
// digits after the separator, and the exact text expected.
struct FixedCase {
    double value;
    int precision, decimals;
    const char* text;
};

// Integer digits beyond the precision turn the output to exponent form. For example, 12345.6 at
// precision 4 gives 1.235E04, not 12345.60. Within the precision, only that many significant
// digits survive before padding: 123.456 at precision 4 becomes 123.50.
TEST(NumberFormat, FixedMatchesThePlatformTable) {
    // The double just below 2.675 toward zero, so its row expects 2.67: a value strictly below the
    // halfway point must round down.
    const double below2675 = std::nextafter(2.675, 0.0);
    const FixedCase cases[] = {
        {123.456, 4, 2, "123.50"},
        {123.456, 15, 2, "123.46"},
        {12345.6, 4, 2, "1.235E04"},
        {1234567, 4, 0, "1.235E6"},
        {99.95, 3, 1, "100.0"},
        {999.95, 3, 1, "1E3"},
        {123456789012.345, 13, 2, "123456789012.30"},
        {1e15, 15, 2, "1E15"},
        {1e15, 16, 2, "1000000000000000.00"},
        {0.125, 15, 2, "0.13"},
        {2.5, 15, 0, "3"},
        {-2.5, 15, 0, "-3"},
        {below2675, 15, 2, "2.67"},
        {-0.001, 15, 2, "0.00"},
        {0, 7, 2, "0.00"},
        {-1, 7, 2, "-1.00"},
        {0.6, 15, 0, "1"},
        {0.4, 15, 0, "0"},
        {0.05, 7, 1, "0.1"},
        {0.004, 7, 2, "0.00"},
        {-0.005, 7, 2, "-0.01"},
        {1120.27, 7, 2, "1120.27"},
        {0.30480000376701355, 7, 4, "0.3048"},
        {9.99999, 2, 3, "10.000"},
        {-12345.6, 4, 2, "-1.235E04"},
        {1.5e-20, 15, 2, "0.00"},
        {7, 1, 0, "7"},  // precision below 2 is clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals), c.text)
            << c.value << " " << c.precision << " " << c.decimals;
}

TEST(NumberFormat, NumberFormGroupsThousandsAndUsesTheGivenSeparators) {
    EXPECT_EQ(FormatNumber(1234567.891, 15, 2), "1,234,567.89");
    EXPECT_EQ(FormatNumber(-999.5, 15, 0), "-1,000");
    EXPECT_EQ(FormatNumber(123, 15, 1), "123.0");
    // The pair gives the decimal separator first and the grouping separator second, so 1234567.891
    // becomes 1.234.567,89.
    EXPECT_EQ(FormatNumber(1234567.891, 15, 2, {',', '.'}), "1.234.567,89");
    EXPECT_EQ(FormatFixed(1.5, 15, 1, {',', '.'}), "1,5");
}

TEST(NumberFormat, PictureFormats) {
    EXPECT_EQ(FormatPicture("#,##0", 1234567.5), "1,234,568");
    // The picture rounds halves away from zero (2.5 gives 3), whereas RoundHalfEven(2.5) below
    // gives 2. It shows -0.4 as 0, without a minus sign.
    EXPECT_EQ(FormatPicture("#,##0", 2.5), "3");
    EXPECT_EQ(FormatPicture("#,##0", -0.4), "0");
    EXPECT_EQ(FormatPicture("#,##0", 999.5), "1,000");
    EXPECT_EQ(FormatPicture("0.00", 3.14159), "3.14");
    // In "0.0##" the 0 places always show and the # places only when needed: 3.1 keeps one
    // decimal, and 3.14159 rounds to three.
    EXPECT_EQ(FormatPicture("0.0##", 3.1), "3.1");
    EXPECT_EQ(FormatPicture("0.0##", 3.14159), "3.142");
}

TEST(NumberFormat, NonFiniteValuesDoNotCrash) {
    EXPECT_EQ(FormatFixed(NAN, 7, 2), "NAN");
    EXPECT_EQ(FormatFixed(-INFINITY, 7, 2), "-INF");
}

// Surrounding spaces are accepted, and the decimal separator must be the one passed. Grouping,
// INF, NAN, inner spaces, trailing junk and values beyond double range all give nullopt. A lone
// "." reads as 0 and "1E" as 1.
TEST(NumberFormat, ParseFloatIsStrict) {
    struct Case {
        const char* text;
        char sep;
        std::optional<double> value;
    } cases[] = {
        {" 1.5 ", '.', 1.5},
        {"-2e3", '.', -2000.0},
        {"1E", '.', 1.0},
        {".", '.', 0.0},
        {"+.5", '.', 0.5},
        {"1.5", ',', std::nullopt},
        {"1,5", ',', 1.5},
        {"1,5", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"   ", '.', std::nullopt},
        {"1,000", '.', std::nullopt},
        {"INF", '.', std::nullopt},
        {"NAN", '.', std::nullopt},
        {"12abc", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"1e400", '.', std::nullopt},
        {"1 2", '.', std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text, c.sep), c.value) << c.text;
}

// The fallback -7 marks every refused text. A leading space is accepted but a trailing one is not.
// "$", "x" and "0x" prefixes read hex ("$1A" is 26), and 2147483648 overflows int32 and falls
// back.
TEST(NumberFormat, ParseIntWithDefault) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {" 12", 12},
        {"12 ", -7},
        {"$1A", 26},
        {"0x1a", 26},
        {"x10", 16},
        {"1.0", -7},
        {"", -7},
        {"-45", -45},
        {"2147483647", 2147483647},
        {"2147483648", -7},
        {"-2147483648", -2147483647 - 1},
        {"abc", -7},
        {"+", -7},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIntDef(c.text, -7), c.value) << c.text;
}

// Halves go to the even neighbour (2.5 gives 2, 3000.5 gives 3000), Truncate drops the fraction
// toward zero (-2.7 gives -2), and NaN gives 0.
TEST(NumberFormat, RoundingHalvesToEvenAndTruncationTowardZero) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2999.5), 3000);
    EXPECT_EQ(RoundHalfEven(3000.5), 3000);
    EXPECT_EQ(Truncate(-2.7), -2);
    EXPECT_EQ(RoundHalfEven(NAN), 0);
}

// NumberFromTextStart reads a number only at the very start, else it returns the fallback.
// LocalizeDecimal replaces only the first '.'.
TEST(NumberFormat, TextHelpersForNumbers) {
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.345678, 2), 2.35);
    EXPECT_EQ(NumberFromTextStart("850.5 fps", -1), 850.5);
    EXPECT_EQ(NumberFromTextStart("fps 850", -1), -1);
    EXPECT_EQ(LocalizeDecimal("1.5.6", ','), "1,5.6");
}

}  // namespace
}  // namespace tnx
