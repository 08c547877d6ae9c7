/*
 * Describes each record kind by its size, scan-head size and identifier. Also supplies the
 * byte-level helpers that scans use to place records, check identifiers and compare stored names
 * with a search key.
 */
#include "library/record_kind.h"

#include <climits>
#include <cstring>

#include "core/cp1252.h"
#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/test_record.h"
#include "core/text_util.h"

namespace tnx {

const RecordKindInfo& KindInfo(RecordKind kind) {
    static const RecordKindInfo kinds[] = {
        {RecordKind::Test, static_cast<int>(sizeof(TestRecord)), static_cast<int>(sizeof(TestHead)),
         kTestRecordId, "test"},
        {RecordKind::Gun, static_cast<int>(sizeof(GunRecord)), static_cast<int>(sizeof(NameHead)),
         kGunRecordId, "gun"},
        {RecordKind::Load, static_cast<int>(sizeof(LoadRecord)), static_cast<int>(sizeof(NameHead)),
         kLoadRecordId, "load"},
    };
    // The enum value indexes the table, so the entries must stay in Test, Gun, Load order.
    return kinds[static_cast<int>(kind)];
}

bool RecordOffset(int64_t n, int size, int64_t& offset) {
    if (n < 1) return false;
    int64_t off = (n - 1) * static_cast<int64_t>(size);
    // Example: record 3 of 100-byte records starts at 200; n below 1, or a start past INT32_MAX,
    // fails and leaves offset untouched.
    if (off > INT32_MAX) return false;
    offset = off;
    return true;
}

bool IdentifierMatches(const unsigned char* bytes11, std::string_view id) {
    // The length byte is compared first, so an id longer than 10 bytes can never match.
    return bytes11[0] == id.size() && id.size() <= 10 &&
           std::memcmp(bytes11 + 1, id.data(), id.size()) == 0;
}

std::string IdentifierText(const unsigned char* bytes, size_t available) {
    if (available == 0) return {};
    size_t len = bytes[0];
    if (len > 10) len = 10;
    // Example: a length byte of 9 with 5 bytes available yields 4 characters.
    if (len > available - 1) len = available - 1;
    return std::string(reinterpret_cast<const char*>(bytes + 1), len);
}

namespace {
bool blank(unsigned char c) {
    // Every byte up to and including space counts as blank, so control bytes and zero padding are
    // trimmed as well.
    return c <= ' ';
}
unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
}  // namespace

std::string NameKey(std::string_view utf8Name) {
    return UpperCase(Trim(utf8ToCp1252(utf8Name)));
}

bool StoredNameMatches(const unsigned char* chars, int length, std::string_view key) {
    int b = 0, e = length;
    while (b < e && blank(chars[b])) ++b;
    while (e > b && blank(chars[e - 1])) --e;
    // The trimmed span must have the key's length before any byte is compared; only ASCII a to z
    // are upper-cased here.
    if (static_cast<size_t>(e - b) != key.size()) return false;
    for (int i = b; i < e; ++i)
        if (upper(chars[i]) != static_cast<unsigned char>(key[i - b])) return false;
    return true;
}

}  // namespace tnx
