#pragma once
// The three kinds of record file and the heads that scans read. A record file is nothing but
// fixed-size records laid end to end; record N (from 1) starts at (N - 1) * size. Every record
// begins with its identifier and its Deleted byte, so a scan reads only the head of each record
// into a head buffer and never touches the current records.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/packed_field.h"

namespace tnx {

enum class RecordKind { Test, Gun, Load };

struct RecordKindInfo {
    RecordKind kind;
    int size;          // bytes per record
    int headSize;      // bytes a scan reads: 45 for a test record, 33 for a gun or load record
    const char* id;    // the RecordId every record of the kind carries
    const char* word;  // "test", "gun", "load": as the messages name the file
};

const RecordKindInfo& KindInfo(RecordKind kind);

// The head of a test record: RecordId, Deleted, TestName, GroupNo (the first 45 bytes).
struct TestHead {
    ShortString<10> RecordId;
    unsigned char Deleted;
    ShortString<30> TestName;
    I16 GroupNo;

    bool active() const { return Deleted == 0; }
};
static_assert(sizeof(TestHead) == 45);

// The head of a gun or load record: RecordId, Deleted, GunName / LoadName (the first 33 bytes).
struct NameHead {
    ShortString<10> RecordId;
    unsigned char Deleted;
    ShortString<20> Name;

    bool active() const { return Deleted == 0; }
};
static_assert(sizeof(NameHead) == 33);

inline constexpr int kDeletedOffset = 11;  // the Deleted byte in every record

// Records live at signed 32-bit byte offsets: a test file holds at most 52,980 records. Returns
// false when record n (>= 1) does not start at such an offset.
bool RecordOffset(int64_t n, int size, int64_t& offset);

// Whether 11 stored bytes spell exactly the identifier `id` as a length-prefixed string. A length
// byte above the field width never matches.
bool IdentifierMatches(const unsigned char* bytes11, std::string_view id);
// The 11 bytes read as a length-prefixed string (length clamped to the bytes present).
std::string IdentifierText(const unsigned char* bytes, size_t available);

// A name as searches compare it: Windows-1252, trimmed, upper-cased. Queries arrive as UTF-8.
std::string NameKey(std::string_view utf8Name);
// Whether stored 8-bit characters equal a key made by NameKey, without building a string.
bool StoredNameMatches(const unsigned char* chars, int length, std::string_view key);

}  // namespace tnx
