// The data set: fields, checksum, decoding into the burst buffer and the raw-data lines, and the
// conversion of counts into the test record's seconds.

#include "device/data_set.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/test_record.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

// A data set text from all its fields; field 3 and the checksum field n-2 are filled in to match
// unless `keepCount` / `keepChecksum`.
std::string Compose(std::vector<std::string> f, bool keepCount = false, bool keepChecksum = false) {
    // Field 3 must be filled in before the checksum is taken, because the summed range starts at
    // field 1 and so includes it; with `keepCount` the "?" left there parses to nothing and adds 0
    // to the sum.
    const size_t n = f.size();
    if (!keepCount) f[3] = std::to_string(n);
    if (!keepChecksum) {
        std::vector<uint32_t> v;
        // The summed fields run from the declared shot count (field 1) to the last shot field
        // (n-5), since the last four fields are the trailer. Text that does not parse counts as 0.
        // For example, one shot gives n = 4 + 8 + 4 = 16, so f[1]..f[11] are summed.
        for (size_t k = 1; k <= n - 5; ++k) v.push_back(ParseCount(f[k]).value_or(0));
        // Field n-2 is the "?" placeholder that Fields puts just before the "Z" done mark.
        f[n - 2] = std::to_string(DataSetChecksum(v));
    }
    std::string text;
    // Commas go only between fields, so the text ends with the done mark and has no comma after
    // it.
    for (size_t k = 0; k < n; ++k) text += (k ? "," : "") + f[k];
    return text;
}

// Fields of a data set with these shots (eight field texts each).
std::vector<std::string> Fields(const std::string& status, int declaredShots,
                                const std::vector<std::vector<std::string>>& shots) {
    // Field 2 is "0" and field 3 is a "?" placeholder that Compose replaces with the field count.
    std::vector<std::string> f = {status, std::to_string(declaredShots), "0", "?"};
    for (const auto& s : shots) f.insert(f.end(), s.begin(), s.end());
    // The trailer is "0", "123", the "?" checksum placeholder and the "Z" done mark. Compose
    // relies on exactly these four fields following the shots.
    f.insert(f.end(), {"0", "123", "?", "Z"});
    return f;
}

// A caller that passes no DecodeOutput gets a local one that is thrown away. `raw` is passed
// through and is set only by tests that read RawDataLines.
DeviceStatusCode Decode(const std::string& text, BurstBuffer& burst, DecodeOutput* outp = nullptr,
                        bool raw = false) {
    DecodeOutput out;
    return DecodeDataSetText(text, raw, burst, outp ? *outp : out);
}

// Surrounding whitespace, including a trailing "\r\n", is accepted. A sign, an inner space,
// letters, an empty or blank text, and anything above 4294967295 are all rejected.
TEST(DataSet, CountsAreStrictUnsigned32BitDecimals) {
    EXPECT_EQ(ParseCount("0"), 0u);
    EXPECT_EQ(ParseCount("4294967295"), 4294967295u);
    EXPECT_EQ(ParseCount(" 17\r\n"), 17u);
    for (const char* bad :
         {"", " ", "-1", "+1", "12a", "1 2", "4294967296", "99999999999999999999"})
        EXPECT_FALSE(ParseCount(bad)) << bad;
}

// Each expected value fits a sum that wraps at 2^32 and is then reduced modulo 10^9.
TEST(DataSet, ChecksumWrapsAt2To32AndStaysBelow10To9) {
    // 4294967295 + 2 wraps to 1.
    EXPECT_EQ(DataSetChecksum({4294967295u, 2}), 1u);
    // 1500000000 is below 2^32 but above 10^9, so only 500000000 remains.
    EXPECT_EQ(DataSetChecksum({1500000000u}), 500000000u);
    // 4000000000 is an exact multiple of 10^9, so nothing remains.
    EXPECT_EQ(DataSetChecksum({4000000000u}), 0u);
    EXPECT_EQ(DataSetChecksum({999999999u}), 999999999u);
}

TEST(DataSet, EncodedSetsSplitIntoBlocksOf204CommasAndDecodeBack) {
    DataSetContent c;
    for (uint32_t i = 1; i <= 60; ++i) {
        // Shot i has its first microphone at 1000000*i + 500. The screens are at 1000000*i and
        // 1000000*i + 70, and the four microphones follow the first by 0, 10, 20 and 30 counts.
        const uint32_t f = 1000000 * i + 500;
        c.shots.push_back({f,
                           1000000 * i,
                           0,
                           1000000 * i + 70,
                           {f & 0xFFFF, (f + 10) & 0xFFFF, (f + 20) & 0xFFFF, (f + 30) & 0xFFFF}});
    }
    const std::string text = EncodeDataSet(c);
    const auto blocks = SplitIntoBlocks(text);
    // The 487 commas split as 204 + 204 + 79, giving three blocks.
    ASSERT_EQ(blocks.size(), 3u);  // 8 * 60 + 8 = 488 fields, 487 commas
    std::string joined;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const auto commas = std::count(blocks[b].begin(), blocks[b].end(), ',');
        if (b + 1 < blocks.size()) {
            EXPECT_EQ(commas, 204);
            // Every block but the last ends directly after its 204th comma.
            EXPECT_EQ(blocks[b].back(), ',');
        } else {
            // The last block ends with the "Z" done mark.
            EXPECT_EQ(blocks[b].back(), 'Z');
        }
        joined += blocks[b];
    }
    // Splitting drops and repeats nothing; the blocks rejoin to the exact text.
    EXPECT_EQ(joined, text);

    BurstBuffer burst;
    DecodeOutput out;
    EXPECT_EQ(Decode(text, burst, &out), DeviceStatusCode::Ok);
    EXPECT_EQ(burst.BurstType, 'M');
    EXPECT_EQ(burst.BurstShotCount, 60);
    EXPECT_EQ(out.FirmwareVersion, "1.2.3");
    // Burst arrays are indexed from 1, so shot 60 sits at index 60.
    EXPECT_EQ(burst.Scrn1[60], 60000000u);
    EXPECT_EQ(burst.Scrn2[60], 60000070u);
    // Shot 1's fourth microphone is sent as (1000500 + 30) & 0xFFFF and is rebuilt as 1000530
    // within the first microphone's window.
    EXPECT_EQ(burst.MicD[1], 1000530u);
    // FirstMic holds the first-microphone count of the shot, here 60000500.
    EXPECT_EQ(burst.FirstMic[60], 60000500u);
}

TEST(DataSet, MicrophonesTakeTheFirstMicrophonesWindow) {
    // First microphone 0x1FFF0; A wrapped into the next window, B in the same, C silent, D 112
    // counts before the first microphone (within 128, so the same window).
    const std::string text = Compose(
        Fields("RM", 1, {{"131056", "1000", "7", "1200", "16", "65525", "999999", "65408"}}));
    // Decoding with `raw` true also fills RawDataLines: a header and then one line per shot.
    BurstBuffer burst;
    DecodeOutput out;
    ASSERT_EQ(Decode(text, burst, &out, true), DeviceStatusCode::Ok);
    // A = 16 lies below the first microphone's low 16 bits (0xFFF0), so it is placed in the next
    // 0x10000 window: 0x20000 + 16.
    EXPECT_EQ(burst.MicA[1], 0x20010u);
    EXPECT_EQ(burst.MicB[1], 0x1FFF5u);
    // 999999 does not fit in 16 bits and is taken as a silent microphone, which gives 0.
    EXPECT_EQ(burst.MicC[1], 0u);
    EXPECT_EQ(burst.MicD[1], 0x1FF80u);
    EXPECT_EQ(burst.FirstMic[1], 0x1FF80u);  // the smallest valid microphone count
    ASSERT_EQ(out.RawDataLines.size(), 2u);
    EXPECT_EQ(out.RawDataLines[0], kRawDataHeader);
    // Each line holds the shot number, the sent fields 1 and 3, the first microphone and the four
    // raw microphones. It then repeats screen 1, screen 2 and the first microphone, and ends with
    // the rebuilt A to D and FirstMic. The sent field "7" does not appear.
    EXPECT_EQ(out.RawDataLines[1],
              "1, 1000, 1200, 131056, 16, 65525, 999999, 65408, "
              "1000, 1200, 131056, 131088, 131061, 0, 130944, 130944");
}

// A first-microphone field of 0 zeroes every microphone and FirstMic, while the screen counts are
// still decoded.
TEST(DataSet, MicrophonesOfAShotWithoutFirstMicrophoneAreZero) {
    const std::string text =
        Compose(Fields("RM", 1, {{"0", "1000", "0", "1200", "16", "17", "18", "19"}}));
    BurstBuffer burst;
    ASSERT_EQ(Decode(text, burst), DeviceStatusCode::Ok);
    EXPECT_EQ(burst.MicA[1] + burst.MicB[1] + burst.MicC[1] + burst.MicD[1], 0u);
    EXPECT_EQ(burst.FirstMic[1], 0u);
    EXPECT_EQ(burst.Scrn2[1], 1200u);
}

// Only the "M" cases keep the declared shot. "N" and "X" give their letter with zero shots. A
// status made only of R's and spaces, or an empty one, gives type 0.
TEST(DataSet, TheTypeIsTheFirstLetterNeitherRNorSpace) {
    const std::vector<std::string> shot = {"500", "100", "0", "200", "501", "502", "503", "504"};
    const struct {
        const char* status;
        char type;
        int shots;
    } cases[] = {{"RM", 'M', 1}, {" M", 'M', 1}, {"R M", 'M', 1}, {"RN", 'N', 0},
                 {"X", 'X', 0},  {"RR", 0, 0},   {"", 0, 0}};
    for (const auto& c : cases) {
        BurstBuffer burst;
        EXPECT_EQ(Decode(Compose(Fields(c.status, 1, {shot})), burst), DeviceStatusCode::Ok)
            << c.status;
        EXPECT_EQ(burst.BurstType, c.type) << c.status;
        EXPECT_EQ(burst.BurstShotCount, c.shots) << c.status;
    }
}

// Shot i has screen 1 at i. After the 401 sent shots are cut to 400, shot 400 is the last one
// kept.
TEST(DataSet, MoreThan400ShotsAreTakenAs400) {
    DataSetContent c;
    for (uint32_t i = 1; i <= 401; ++i) c.shots.push_back({i * 10, i, 0, i + 1, {0, 0, 0, 0}});
    BurstBuffer burst;
    ASSERT_EQ(Decode(EncodeDataSet(c), burst), DeviceStatusCode::Ok);
    EXPECT_EQ(burst.BurstShotCount, 400);
    EXPECT_EQ(burst.Scrn1[400], 400u);
}

// Each case starts from a burst with non-zero values, so the test sees that a failed decode clears
// the burst rather than leaving old data in it.
TEST(DataSet, BadSetsGiveTheirCodesAndAnEmptyBurst) {
    const std::vector<std::string> shot = {"500", "100", "0", "200", "501", "502", "503", "504"};
    auto withShotField = [&](const std::string& v) {
        auto s = shot;
        s[1] = v;
        return Compose(Fields("RM", 1, {s}));
    };
    // The set declares three shots but carries fields for only two.
    auto twoShotsDeclaredThree = Compose(Fields("RM", 3, {shot, shot}));
    // Compose is called later with `keepCount`, so field 3 stays "?" while the checksum still
    // matches.
    auto countOff = Fields("RM", 1, {shot});
    auto checksumOff = Compose(Fields("RM", 1, {shot}));
    // The character just before ",Z" is the last digit of the checksum field. Replacing it with
    // "X" makes that field unparsable.
    checksumOff.replace(checksumOff.rfind(",Z") - 1, 1, "X");
    const struct {
        const char* name;
        std::string text;
        DeviceStatusCode code;
    } cases[] = {
        {"fewer fields than the shots need", twoShotsDeclaredThree, DeviceStatusCode::TooFewFields},
        {"declared count differs", Compose(countOff, true) + "", DeviceStatusCode::BadChecksum},
        {"checksum differs", checksumOff, DeviceStatusCode::BadChecksum},
        {"negative number", withShotField("-100"), DeviceStatusCode::BadChecksum},
        {"letters in a number", withShotField("1e3"), DeviceStatusCode::BadChecksum},
        {"number above 2^32", withShotField("4294967296"), DeviceStatusCode::BadChecksum},
        {"empty", "", DeviceStatusCode::TooFewFields},
        {"only the done mark", "Z", DeviceStatusCode::TooFewFields},
        {"five fields", "RM,0,0,5,Z", DeviceStatusCode::TooFewFields},
        {"bytes without commas", std::string(100000, '7') + "Z", DeviceStatusCode::TooFewFields},
        {"commas only", std::string(3000, ','), DeviceStatusCode::BadChecksum},
    };
    // Bad numbers and a wrong declared count come back as BadChecksum, not as a code of their own.
    // A set without enough fields comes back as TooFewFields.
    for (const auto& c : cases) {
        BurstBuffer burst;
        // These preset values must be zeroed by every failing decode.
        burst.BurstShotCount = 9;
        burst.Scrn1[1] = 9;
        EXPECT_EQ(Decode(c.text, burst), c.code) << c.name;
        EXPECT_EQ(burst.BurstShotCount, 0) << c.name;
        EXPECT_EQ(burst.Scrn1[1], 0u) << c.name;
    }
}

// Each count becomes seconds by multiplying by 0.969696969697 and dividing by 10^6. For example,
// 1000000 counts on screen 1 give about 0.9697 s.
TEST(DataSet, CountsBecomeSecondsInTheTestRecord) {
    BurstBuffer burst;
    burst.BurstType = 'M';
    burst.BurstShotCount = 2;
    burst.Scrn1[1] = 1000000;
    burst.Scrn2[2] = 4294967295u;
    burst.MicC[2] = 33;
    auto rec = std::make_unique<TestRecord>();
    // The record starts with every time at zero, so only the two planted values can be stale.
    std::memset(rec.get(), 0, sizeof(TestRecord));
    rec->time(ChFirstMic, 401) = 5.0;  // stale data above the burst is cleared
    rec->time(ChTargetCrossing, 1) = 5.0;
    TakeOverBurst(burst, *rec);
    EXPECT_EQ(rec->ShotCount, 2);
    EXPECT_DOUBLE_EQ(rec->time(ChScreen1, 1), 1000000 * 0.969696969697 / 1000000);
    // The largest 32-bit count is converted in double precision without wrapping.
    EXPECT_DOUBLE_EQ(rec->time(ChScreen2, 2), 4294967295.0 * 0.969696969697 / 1000000);
    EXPECT_DOUBLE_EQ(rec->time(ChMicC, 2), 33 * 0.969696969697 / 1000000);
    // Shot 401 is above the burst's two shots but is still cleared.
    EXPECT_EQ(rec->time(ChFirstMic, 401), 0.0);
    // The target-crossing channel is not filled from the burst and is cleared even for a shot
    // inside the burst.
    EXPECT_EQ(rec->time(ChTargetCrossing, 1), 0.0);

    burst.BurstType = 'N';  // no measured data: only the shot count is taken
    burst.BurstShotCount = 0;
    rec->time(ChScreen1, 1) = 7.0;
    TakeOverBurst(burst, *rec);
    EXPECT_EQ(rec->ShotCount, 0);
    // With type 'N', times already in the record are left as they are.
    EXPECT_EQ(rec->time(ChScreen1, 1), 7.0);
}

// The file is read in binary, so line endings in the stream reach the decoder unchanged. A missing
// file yields an empty string, which the caller asserts against.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(tnx::test::TestDataDir() + "/device/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines are split on '\n' only, so a '\r' stays at the end of its line. No empty last line is
// added after a final newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Data sets captured from the simulated unit (and one written by hand in the form a unit may
// send it, with a line break before the done mark) decode to their recorded raw-data lines.
TEST(DataSet, CapturedStreamsDecodeToTheirRawDataLines) {
    const struct {
        const char* name;
        DeviceStatusCode code;
        char type;
        int shots;
    } cases[] = {
        {"burst_10shots_silent_c", DeviceStatusCode::Ok, 'M', 10},
        {"burst_400shots", DeviceStatusCode::Ok, 'M', 400},
        {"burst_empty", DeviceStatusCode::Ok, 'N', 0},
        {"burst_bad_checksum", DeviceStatusCode::BadChecksum, 0, 0},
        {"handmade_carry", DeviceStatusCode::Ok, 'M', 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ".dat" file holds the stream as sent, and the ".csv" file holds the raw-data lines
        // expected from it.
        const std::string text = ReadFixture(std::string(c.name) + ".dat");
        ASSERT_FALSE(text.empty());
        BurstBuffer burst;
        DecodeOutput out;
        EXPECT_EQ(DecodeDataSetText(text, true, burst, out), c.code);
        EXPECT_EQ(burst.BurstType, c.type);
        EXPECT_EQ(burst.BurstShotCount, c.shots);
        // RawDataLines is compared for every case, including the bad-checksum capture.
        EXPECT_EQ(out.RawDataLines, Lines(ReadFixture(std::string(c.name) + ".csv")));
    }
}

}  // namespace
}  // namespace tnx
