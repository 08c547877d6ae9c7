#include "xls/unicode_text.h"

#include <gtest/gtest.h>

namespace tnx::xls {
namespace {

TEST(XlsUnicodeText, Utf8DecodesAndStray8BitBytesReadAsWindows1252) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"°C µSec.", u"°C µSec."},
        {"Ω 🎯", u"Ω \xD83C\xDFAF"},  // beyond the BMP: a surrogate pair
        {"\xB0"
         "C",
         u"°C"},                        // Windows-1252 degree sign
        {"\x80 \x93x\x94", u"€ “x”"},   // Windows-1252 punctuation
        {"\xC0\xAF", u"À¯"},            // overlong "/" is not UTF-8
        {"\xED\xA0\x80", u"í\u00A0€"},  // encoded surrogate is not UTF-8
        {"a\xE2\x82", u"aâ\x201A"},     // truncated sequence
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(XlsUnicodeText, Utf16BackToUtf8) {
    EXPECT_EQ(utf16ToUtf8(u"Ω °C \xD83C\xDFAF"), "Ω °C 🎯");
    EXPECT_EQ(utf16ToUtf8(u"a\xD800"
                          "b"),
              "a\uFFFDb");
}

TEST(XlsUnicodeText, CutKeepsSurrogatePairsWhole) {
    const std::u16string text = u"ab\xD83C\xDFAF";
    EXPECT_EQ(cutUtf16(text, 4), text);
    EXPECT_EQ(cutUtf16(text, 3), u"ab");
    EXPECT_EQ(cutUtf16(text, 2), u"ab");
    EXPECT_TRUE(fitsLatin1(u"ÿ°µ"));
    EXPECT_FALSE(fitsLatin1(u"€"));
}

}  // namespace
}  // namespace tnx::xls
