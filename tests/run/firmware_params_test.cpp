// "Use These Values" of the firmware parameters window: the messages in their order, the limits,
// and that refused values never replace the computed ones.

#include "run/firmware_params.h"

#include <gtest/gtest.h>

#include "compute/timing_windows.h"

namespace tnx {
namespace {

// The accepted ranges are Tmin 3 to 127 and TmaxTrg 5 to 60, with TmaxTrg no greater than Tmin;
// messages appear in that order. Empty fields count as 0, which fails both lower limits but not
// the order check. The "3"/"5" case fails only the order check.
TEST(FirmwareParams, MessagesComeInTheirOrderAndOnlyForTheValuesOutOfRange) {
    struct Case {
        const char* tmin;
        const char* tmax;
        const char* messages;
    } cases[] = {
        {"", "", "Tmin must be at least 3\r\nTmaxTrg must be at least 5\r\n"},
        {"200", "70", "Tmin must be less than 128\r\nTmaxTrg must be less than 61\r\n"},
        {"200", "250",
         "Tmin must be less than 128\r\nTmaxTrg must be less than 61\r\n"
         "TmaxTrg must be less than or equal to Tmin\r\n"},
        {"10", "11", "TmaxTrg must be less than or equal to Tmin\r\n"},
        {"3", "5", "TmaxTrg must be less than or equal to Tmin\r\n"},
        {"5", "5", ""},
        {"127", "60", ""},
        {"  40", "x", "TmaxTrg must be at least 5\r\n"},
    };
    for (const Case& c : cases) {
        TimingWindows w{"M", 98, 6};
        const std::string text = UseFirmwareValues(c.tmin, c.tmax, w);
        // When any message exists, a blank line and "Correct values and try again." follow it;
        // when all values are good, the result is the empty string.
        const std::string expected =
            *c.messages ? std::string(c.messages) + "\r\nCorrect values and try again." : "";
        EXPECT_EQ(text, expected) << c.tmin << " / " << c.tmax;
        // w starts at 98 and 6 and changes only when no message was produced.
        if (expected.empty()) {
            EXPECT_EQ(w.Tmin, std::stoi(c.tmin));
            EXPECT_EQ(w.TmaxTrg, std::stoi(c.tmax));
        } else {
            EXPECT_EQ(w.Tmin, 98);
            EXPECT_EQ(w.TmaxTrg, 6);
        }
    }
}

// A leading space and a sign are accepted. A trailing space, a decimal point, a lone sign or a
// value beyond the int range all give 0.
TEST(FirmwareParams, FieldsThatAreNoIntegerCountAsZero) {
    EXPECT_EQ(FieldAsInteger("12"), 12);
    EXPECT_EQ(FieldAsInteger(" -4"), -4);
    EXPECT_EQ(FieldAsInteger("12 "), 0);
    EXPECT_EQ(FieldAsInteger("1.5"), 0);
    EXPECT_EQ(FieldAsInteger("-"), 0);
    EXPECT_EQ(FieldAsInteger("99999999999"), 0);
}

}  // namespace
}  // namespace tnx
