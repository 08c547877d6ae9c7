#pragma once
// The data set of a burst as the unit sends it: comma-separated decimal fields in blocks of 204
// commas, the last block ending with the done mark "Z".
//
//   field 0            status letters; the first that is neither "R" nor a space is the type
//   field 1            number of shots s
//   field 2            not used by the program
//   field 3            n, the number of fields of the data set (8·s + 8)
//   fields 4+8(i-1)..  shot i: first microphone, screen 1, spare, screen 2, microphones A..D
//                      (the microphones as their low 16 bits, 999999 = no trigger)
//   field n-4          not used by the program
//   field n-3          firmware version, three digits
//   field n-2          checksum of fields 1..n-5
//   field n-1          the text after the last comma, ending with "Z"
//
// Nothing sent by the unit is trusted: a field is a count only when it is a plain unsigned 32-bit
// decimal, and every index is checked against the fields that actually arrived.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_status_code.h"

namespace tnx {

struct BurstBuffer;

inline constexpr int kCommasPerBlock = 204;
inline constexpr uint32_t kSilentMic = 999999;  // a microphone that did not trigger

// The header line of the raw-data lines.
extern const char* const kRawDataHeader;

// Splits at every ","; the text after the last comma is the last field (so "" gives one field).
std::vector<std::string_view> SplitDataSet(std::string_view text);

// A field as an unsigned 32-bit decimal count: blanks (space, tab, CR, LF) around the digits are
// allowed, nothing else; a sign, a letter, an empty field or a value above 4294967295 is not a
// count.
std::optional<uint32_t> ParseCount(std::string_view field);

// The unit's checksum of a run of values: summed modulo 2^32, then brought below 1000000000.
uint32_t DataSetChecksum(const std::vector<uint32_t>& values);

// The checksum test: the number of fields must equal the declared count (field 3), every field
// 1..n-5 must be a count, and their checksum must equal field n-2.
bool DataSetChecksumOk(const std::vector<std::string_view>& fields);

// What a decode produces beside the burst.
struct DecodeOutput {
    std::string FirmwareVersion;  // "1.2.3" for a version field 123; unchanged when not set
    std::vector<std::string> RawDataLines;  // rebuilt only when raw recording is on
};

// Decodes the fields into `burst` (cleared first). Returns the device status: Ok, BadChecksum
// when the checksum is not OK, TooFewFields when fewer fields arrived than the shot count needs. A
// data type other than "M" gives an empty burst and 0.
DeviceStatusCode DecodeDataSet(const std::vector<std::string_view>& fields, bool checksumOk,
                               bool recordRaw, BurstBuffer& burst, DecodeOutput& out);

// The whole decode of a data set text as the program does it after a transfer: fewer than 6
// fields gives TooFewFields, then the checksum test and DecodeDataSet. `checksumOk` receives the
// test.
DeviceStatusCode DecodeDataSetText(std::string_view text, bool recordRaw, BurstBuffer& burst,
                                   DecodeOutput& out, bool* checksumOk = nullptr);

// --- the unit's side: composing a data set ---

// The eight fields of one shot in the order sent.
struct DataSetShot {
    uint32_t firstMic = 0, scrn1 = 0, spare = 0, scrn2 = 0;
    uint32_t mic[4] = {0, 0, 0, 0};  // A..D as sent: low 16 bits, or 999999
};

struct DataSetContent {
    std::string status = "RM";  // "RM" measured data
    uint32_t field2 = 0;
    std::vector<DataSetShot> shots;
    uint32_t fieldNMinus4 = 0;
    std::string firmware = "123";
};

// The text of a data set with its declared count and checksum, ending with "Z".
std::string EncodeDataSet(const DataSetContent& content);

// Cuts a data set text into the blocks the unit sends: each block but the last ends with its
// 204th comma.
std::vector<std::string> SplitIntoBlocks(std::string_view text,
                                         int commasPerBlock = kCommasPerBlock);

}  // namespace tnx
