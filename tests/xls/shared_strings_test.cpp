// The shared string table's split into CONTINUE records, checked against a reader that follows
// the format's rules strictly (a string header never split, a resumed string repeats its flag).

#include "xls/shared_strings.h"

#include <gtest/gtest.h>

#include "xls_test_support.h"

namespace tnx::xls {
namespace {

using test::le16;
using test::le32;
using test::Record;
using test::splitRecords;

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;

struct ReadSst {
    std::uint32_t total = 0;
    std::vector<std::u16string> strings;
    std::vector<Record> records;
};

// Reads the SST the strict way; fails the test where the layout breaks a rule.
ReadSst readSst(const std::vector<std::uint8_t>& stream) {
    ReadSst sst;
    sst.records = splitRecords(stream);
    EXPECT_FALSE(sst.records.empty());
    EXPECT_EQ(sst.records[0].id, kSst);
    for (std::size_t i = 1; i < sst.records.size(); ++i) EXPECT_EQ(sst.records[i].id, kContinue);
    for (const Record& r : sst.records) EXPECT_LE(r.data.size(), kMaxRecordData);

    std::size_t rec = 0, at = 8;
    sst.total = le32(sst.records[0].data, 0);
    const std::uint32_t unique = le32(sst.records[0].data, 4);
    auto data = [&]() -> const std::vector<std::uint8_t>& { return sst.records[rec].data; };
    for (std::uint32_t n = 0; n < unique; ++n) {
        if (at == data().size()) ++rec, at = 0;  // a string may start a CONTINUE record
        if (rec >= sst.records.size() || at + 3 > data().size()) {
            ADD_FAILURE() << "string " << n << ": header split or missing";
            return sst;
        }
        const std::size_t count = le16(data(), at);
        bool wide = data()[at + 2] & 1;
        at += 3;
        std::u16string text;
        while (text.size() < count) {
            if (at == data().size()) {
                ++rec, at = 0;
                if (rec >= sst.records.size()) {
                    ADD_FAILURE() << "string " << n << " runs past the last record";
                    return sst;
                }
                wide = data()[at++] & 1;  // the resumed string's flag
            }
            if (wide) {
                EXPECT_LE(at + 2, data().size()) << "character split across records";
                text.push_back(char16_t(le16(data(), at)));
                at += 2;
            } else {
                text.push_back(char16_t(data()[at++]));
            }
        }
        sst.strings.push_back(text);
    }
    EXPECT_EQ(rec + 1, sst.records.size());
    EXPECT_EQ(at, data().size()) << "bytes after the last string";
    return sst;
}

std::vector<std::uint8_t> written(const std::vector<std::u16string>& texts) {
    SharedStrings sst;
    for (const auto& t : texts) sst.add(t);
    BiffStream out;
    sst.write(out);
    return out.take();
}

// A Latin-1 text that leaves exactly `left` bytes free in the SST record after it (the record
// holds 8 bytes of counts and 3 bytes of string header first).
std::u16string filler(std::size_t left) {
    return std::u16string(kMaxRecordData - 8 - 3 - left, u'f');
}

TEST(SharedStrings, CountsReferencesAndUniqueStrings) {
    const auto stream = written({u"Avg", u"SD", u"Avg", u"", u"Avg", u"°C", u"Ω"});
    const ReadSst sst = readSst(stream);
    EXPECT_EQ(sst.total, 7u);
    EXPECT_EQ(sst.strings, (std::vector<std::u16string>{u"Avg", u"SD", u"", u"°C", u"Ω"}));
    ASSERT_EQ(sst.records.size(), 1u);
    // "°C" is stored 8-bit (Latin-1), "Ω" as UTF-16.
    const auto& d = sst.records[0].data;
    EXPECT_EQ(d.size(), 8u + (3 + 3) + (3 + 2) + 3 + (3 + 2) + (3 + 2));
    EXPECT_EQ(d[d.size() - 10 + 2], 0x00);
    EXPECT_EQ(d[d.size() - 5 + 2], 0x01);
}

TEST(SharedStrings, LongLatinTextCrossesIntoContinueWithItsFlag) {
    const std::u16string text(10000, u'a');
    const ReadSst sst = readSst(written({text}));
    ASSERT_EQ(sst.records.size(), 2u);
    EXPECT_EQ(sst.records[0].data.size(), kMaxRecordData);  // 8 + 3 + 8213 characters
    EXPECT_EQ(sst.records[1].data.size(), 1u + 10000 - 8213);
    EXPECT_EQ(sst.records[1].data[0], 0x00);
    EXPECT_EQ(sst.strings, std::vector<std::u16string>{text});
}

TEST(SharedStrings, LongUtf16TextSplitsOnWholeCharacters) {
    std::u16string text;
    for (int i = 0; i < 10000; ++i) text.push_back(char16_t(0x3A9 + i % 7));
    const ReadSst sst = readSst(written({text}));
    ASSERT_EQ(sst.records.size(), 3u);
    // 8213 bytes are free after the counts and header: 4106 characters, one byte stays unused.
    EXPECT_EQ(sst.records[0].data.size(), kMaxRecordData - 1);
    EXPECT_EQ(sst.records[1].data.size(), kMaxRecordData - 1);  // flag + 4111 characters
    EXPECT_EQ(sst.records[1].data[0], 0x01);
    EXPECT_EQ(sst.records[2].data[0], 0x01);
    EXPECT_EQ(sst.records[2].data.size(), 1u + 2 * (10000 - 4106 - 4111));
    EXPECT_EQ(sst.strings, std::vector<std::u16string>{text});
}

TEST(SharedStrings, HeaderAndFirstCharacterNeverSplit) {
    struct Case {
        std::size_t left;     // bytes free in the SST record before the next string
        std::u16string next;  // the string that follows the filler
        bool startsContinue;  // whether it starts the CONTINUE record
    };
    const Case cases[] = {
        {0, u"abc", true},  {2, u"abc", true}, {3, u"abc", true},  // no room for a character
        {4, u"abc", false},                                        // header and one character
        {3, u"ΩΩ", true},   {4, u"ΩΩ", true},  {5, u"ΩΩ", false},
        {3, u"", false},  // an empty string is just its header
    };
    for (const Case& c : cases) {
        const ReadSst sst = readSst(written({filler(c.left), c.next, u"tail"}));
        EXPECT_EQ(sst.strings, (std::vector<std::u16string>{filler(c.left), c.next, u"tail"}))
            << "left " << c.left;
        ASSERT_EQ(sst.records.size(), 2u) << "left " << c.left;
        const auto& first = sst.records[0].data;
        const auto& second = sst.records[1].data;
        if (c.startsContinue) {
            EXPECT_EQ(first.size(), kMaxRecordData - c.left) << "left " << c.left;
            EXPECT_EQ(le16(second, 0), c.next.size()) << "left " << c.left;  // header, no flag
        } else {
            EXPECT_EQ(first.size(), kMaxRecordData) << "left " << c.left;
        }
    }
}

}  // namespace
}  // namespace tnx::xls
