/*
 * Parses and builds the comma-separated data set of a burst. SplitDataSet cuts the text into views
 * that point into the caller's text, so that text must outlive them. ParseCount reads each field
 * strictly. DataSetChecksumOk tests the declared field count and the checksum, and DecodeDataSet
 * then fills the burst buffer and, when asked, the raw-data lines; DecodeDataSetText runs these
 * steps in order. EncodeDataSet and SplitIntoBlocks build the same layout from the unit's side,
 * and its text decodes back through the same path.
 */
#include "device/data_set.h"

#include <algorithm>

#include "device/burst_buffer.h"
#include "device/device_status.h"

namespace tnx {

const char* const kRawDataHeader =
    "Shot#, Scrn1raw, Scrn2raw, FirstMicRaw, MicAraw, MicBraw, MicCraw, MicDraw, Scrn1, Scrn2, "
    "FirstMicInitial, MicA, MicB, MicC, MicD, FirstMicFinal";

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The running sum of the checksum: modulo 2^32 as it goes, below 10^9 at the end.
class Checksum {
  public:
    // sum_ is 64-bit, so sum_ + v cannot overflow before the mask, and the mask keeps the sum
    // modulo 2^32. For example, 0xFFFFFFFF + 2 gives 1.
    void add(uint32_t v) { sum_ = (sum_ + v) & 0xFFFFFFFFull; }
    // The reduction modulo 10^9 is applied only once, at the end. For example, a sum of 1234567890
    // gives 234567890.
    uint32_t value() const { return static_cast<uint32_t>(sum_ % 1000000000ull); }

  private:
    uint64_t sum_ = 0;
};

// A field that is not a count reads as 0, so a garbled value goes into the burst as 0 and does not
// stop the decode.
uint32_t CountOrZero(std::string_view field) {
    return ParseCount(field).value_or(0);
}

}  // namespace

std::vector<std::string_view> SplitDataSet(std::string_view text) {
    std::vector<std::string_view> fields;
    // The number of fields is the number of commas plus one, so the vector never grows again while
    // it is filled.
    fields.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            // The text after the last comma is always a field. A trailing comma therefore gives an
            // empty last field, and "" gives one empty field.
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::optional<uint32_t> ParseCount(std::string_view field) {
    field = TrimBlanks(field);
    if (field.empty()) return std::nullopt;
    // v is 64-bit and is checked after each digit, so it never passes 10·(2^32−1)+9 and cannot
    // overflow. "4294967296" is rejected at its last digit.
    uint64_t v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

uint32_t DataSetChecksum(const std::vector<uint32_t>& values) {
    Checksum sum;
    for (uint32_t v : values) sum.add(v);
    return sum.value();
}

bool DataSetChecksumOk(const std::vector<std::string_view>& fields) {
    const size_t n = fields.size();
    // Below 6 fields there is no room for the header and the trailing fields, and n - 5 would fall
    // below 1.
    if (n < 6) return false;
    // The declared count must match the fields that were actually split, including the final "Z"
    // field. For example, 2 shots need n = 8·2+8 = 24.
    if (CountOrZero(fields[3]) != n) return false;
    Checksum sum;
    // Fields 1 to n-5 are the shot count, field 2, the field count and every shot field. This is
    // the same run that EncodeDataSet sums.
    for (size_t k = 1; k <= n - 5; ++k) {
        auto v = ParseCount(fields[k]);
        if (!v) return false;  // a garbled field is a transfer fault, not a count of 0
        sum.add(*v);
    }
    auto expected = ParseCount(fields[n - 2]);
    return expected && *expected == sum.value();
}

DeviceStatusCode DecodeDataSet(const std::vector<std::string_view>& fields, bool checksumOk,
                               bool recordRaw, BurstBuffer& burst, DecodeOutput& out) {
    // Clearing first means every early return leaves an empty burst. With raw recording on, the
    // raw lines are reset to the header alone even when the checksum fails.
    burst.clear();
    if (recordRaw) {
        out.RawDataLines.clear();
        out.RawDataLines.push_back(kRawDataHeader);
    }
    if (!checksumOk) return DeviceStatusCode::BadChecksum;
    const size_t n = fields.size();
    if (n < 6) return DeviceStatusCode::TooFewFields;

    // The first three characters of field n-3 are joined with dots: "123" gives "1.2.3", "12"
    // gives "1.2" and an empty field gives "".
    std::string_view fw = TrimBlanks(fields[n - 3]);
    std::string version;
    for (size_t i = 0; i < 3 && i < fw.size(); ++i) {
        if (i > 0) version += '.';
        version += fw[i];
    }
    out.FirmwareVersion = version;

    // The type is the first character that is neither R nor a space, so "RM" gives 'M'. If there
    // is no such character, BurstType keeps what clear() left.
    for (char c : fields[0]) {
        if (c != 'R' && c != ' ') {
            burst.BurstType = c;
            break;
        }
    }
    if (burst.BurstType != 'M') return DeviceStatusCode::Ok;

    const uint32_t declaredShots = CountOrZero(fields[1]);
    // Shots beyond kMaxShots are not decoded, so the burst arrays are never written past their
    // size.
    const size_t s = std::min<uint32_t>(declaredShots, BurstBuffer::kMaxShots);
    // Shot s reads fields up to b + 11 = 8s + 3, so 8s + 8 fields are needed. For example, 3 shots
    // need 32.
    if (n < 8 * s + 8) return DeviceStatusCode::TooFewFields;

    for (size_t i = 1; i <= s; ++i) {
        // Shot i starts at field 4 + b: first microphone, then screen 1, spare (which is not
        // read), screen 2, and microphones A to D at b+8 to b+11.
        const size_t b = 8 * (i - 1);
        const uint32_t f = CountOrZero(fields[b + 4]);
        burst.Scrn1[i] = CountOrZero(fields[b + 5]);
        burst.Scrn2[i] = CountOrZero(fields[b + 7]);
        burst.FirstMic[i] = f;
        uint32_t mic[4] = {0, 0, 0, 0};
        // A first microphone of 0 leaves all four microphones at 0, and FirstMic at 0.
        if (f != 0) {
            bool anyValid = false;
            uint32_t earliest = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t v = CountOrZero(fields[b + 8 + static_cast<size_t>(k)]);
                if (v == kSilentMic) continue;
                // Only the low 16 bits come from the unit; a value more than 128 counts below
                // the first microphone's lies in the next 65536-count window.
                uint32_t m = v & 0xFFFFu;
                // Worked example: f = 0x0001FFF0 (low 65520) and v = 5. Since 133 < 65520, m
                // becomes 65541 and mic = 0x10000 + 65541 = 0x20005. With v = 65500 instead, m
                // stays put and mic = 0x1FFDC, just before f.
                if (m + 128 < (f & 0xFFFFu)) m += 65536u;
                mic[k] = (f & 0xFFFF0000u) + m;  // wraps with the unit's 32-bit counter
                if (!anyValid || mic[k] < earliest) earliest = mic[k];
                anyValid = true;
            }
            // FirstMic becomes the earliest microphone that triggered. When all four are silent,
            // it keeps the unit's own first-microphone value.
            if (anyValid) burst.FirstMic[i] = earliest;
        }
        burst.MicA[i] = mic[0];
        burst.MicB[i] = mic[1];
        burst.MicC[i] = mic[2];
        burst.MicD[i] = mic[3];
        if (recordRaw) {
            std::string line = std::to_string(i);
            // Each line gives the shot number, then seven trimmed raw fields, then eight decoded
            // values, in the column order of kRawDataHeader.
            for (size_t k : {b + 5, b + 7, b + 4, b + 8, b + 9, b + 10, b + 11})
                line += ", " + std::string(TrimBlanks(fields[k]));
            for (uint32_t v : {burst.Scrn1[i], burst.Scrn2[i], f, mic[0], mic[1], mic[2], mic[3],
                               burst.FirstMic[i]})
                line += ", " + std::to_string(v);
            out.RawDataLines.push_back(std::move(line));
        }
    }
    // The shot count is set only after every shot is filled.
    burst.BurstShotCount = static_cast<uint16_t>(s);
    return DeviceStatusCode::Ok;
}

DeviceStatusCode DecodeDataSetText(std::string_view text, bool recordRaw, BurstBuffer& burst,
                                   DecodeOutput& out, bool* checksumOk) {
    const auto fields = SplitDataSet(text);
    // The checksum test runs even on short input, so the caller's checksumOk always receives a
    // result. Short input then returns TooFewFields, not BadChecksum.
    const bool ok = DataSetChecksumOk(fields);
    if (checksumOk) *checksumOk = ok;
    if (fields.size() < 6) {
        burst.clear();
        return DeviceStatusCode::TooFewFields;
    }
    return DecodeDataSet(fields, ok, recordRaw, burst, out);
}

std::string EncodeDataSet(const DataSetContent& c) {
    const uint32_t s = static_cast<uint32_t>(c.shots.size());
    const uint32_t n = 8 * s + 8;
    // summed holds fields 1 to n-5 in the order they are sent, so its checksum is the one
    // DataSetChecksumOk recomputes. The total is status + 3 + 8s + field n-4 + firmware + checksum
    // + "Z" = 8s + 8 = n.
    std::vector<uint32_t> summed = {s, c.field2, n};
    summed.reserve(n);
    for (const auto& shot : c.shots) {
        for (uint32_t v : {shot.firstMic, shot.scrn1, shot.spare, shot.scrn2, shot.mic[0],
                           shot.mic[1], shot.mic[2], shot.mic[3]})
            summed.push_back(v);
    }
    std::string text = c.status;
    for (uint32_t v : summed) text += "," + std::to_string(v);
    text += "," + std::to_string(c.fieldNMinus4);
    text += "," + c.firmware;
    text += "," + std::to_string(DataSetChecksum(summed));
    text += ",Z";
    return text;
}

// Every block but the last ends with its own comma, and the remainder forms the last block. Empty
// text still gives one empty block. For example, with 2 commas per block, "a,b,c" gives "a,b," and
// "c".
std::vector<std::string> SplitIntoBlocks(std::string_view text, int commasPerBlock) {
    std::vector<std::string> blocks;
    std::string block;
    int commas = 0;
    for (char c : text) {
        block += c;
        if (c == ',' && ++commas == commasPerBlock) {
            blocks.push_back(std::move(block));
            block.clear();
            commas = 0;
        }
    }
    if (!block.empty() || blocks.empty()) blocks.push_back(std::move(block));
    return blocks;
}

}  // namespace tnx
