/*
 * Checks the stored byte layout of TestRecord and LoadRecord. Each record is copied out raw with
 * memcpy, and fields are read back at fixed offsets, with multi-byte integers low byte first. The
 * tests also cover how the fixed-capacity short strings cut text, clamp their length and keep
 * stale bytes, that text is stored as Windows-1252 and read back as UTF-8, and which fields
 * ClearTestRecord sets for a new test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/test_record.h"

namespace tnx {
namespace {

// Copies the whole record byte for byte, so offsets can be checked without going through any
// accessor.
std::vector<unsigned char> bytesOf(const TestRecord& r) {
    std::vector<unsigned char> b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

TEST(TestRecordLayout, FieldsLandAtTheirStoredOffsets) {
    TestRecord r;
    // Zeroing first means any byte the assertions read is known unless a field assignment wrote
    // it.
    std::memset(&r, 0, sizeof r);
    r.GroupNo = 0x1234;
    r.ShotCount = 400;
    r.time(ChScreen2, 3) = 1.5;
    r.error(ErrOneMicMissing, 401) = 1;
    r.omit(1) = 1;
    r.Gun.HoleSize = 0.31;
    r.Load.Load13Label = "Label";
    auto b = bytesOf(r);
    // 0x1234 is stored low byte first: 0x34 at offset 43, then 0x12 at 44.
    EXPECT_EQ(b[43], 0x34);
    EXPECT_EQ(b[44], 0x12);
    // 400 is 0x0190, so offset 167 holds 0x90 and 168 holds 0x01; rejoining the two bytes gives
    // 400 back.
    EXPECT_EQ(b[167] | (b[168] << 8), 400);
    double t;
    // The expected offset is a base of 14469, one 3208-byte step for ChScreen2, and shot 3 as the
    // third 8-byte double (index 2), so shot numbers here start at 1.
    std::memcpy(&t, &b[14469 + 3208 * 1 + 8 * 2], 8);
    EXPECT_EQ(t, 1.5);
    EXPECT_EQ(b[1637 + 401 * 23 + 400], 1);
    EXPECT_EQ(b[1236], 1);
    double hole;
    // Gun starts at 563 and HoleSize lies 104 bytes into it.
    std::memcpy(&hole, &b[563 + 104], 8);
    EXPECT_EQ(hole, 0.31);
    // Load starts at 768; Load13Label is a short string at 393 within it: a length byte (5 for
    // "Label") followed by the characters from 394.
    EXPECT_EQ(b[768 + 393], 5);
    EXPECT_EQ(std::memcmp(&b[768 + 394], "Label", 5), 0);
}

// A short string holds at most 30 characters. Storing shorter text rewrites only the length and
// the leading characters, and size() never reports more than the capacity.
TEST(TestRecordLayout, ShortStringKeepsBytesBeyondItsLengthAndCutsLongText) {
    TestRecord r;
    // Filling with 0xAB shows which bytes the assignments actually write.
    std::memset(&r, 0xAB, sizeof r);
    r.TestName = "A name that is much longer than thirty characters";
    EXPECT_EQ(r.TestName.size(), 30);
    EXPECT_EQ(r.TestName.str(), "A name that is much longer tha");
    r.TestName = "Short";
    EXPECT_EQ(r.TestName.str(), "Short");
    EXPECT_EQ(r.TestName.chars[5], 'e');  // from the earlier, longer text
    r.TestName.length = 200;              // a garbage length byte reads clamped
    EXPECT_EQ(r.TestName.size(), 30);
}

// raw() returns the stored single-byte form, and str() turns it back into the UTF-8 text that was
// assigned.
TEST(TestRecordLayout, TextIsStoredAsWindows1252) {
    LoadRecord l;
    std::memset(&l, 0, sizeof l);
    l.LoadNote = "20 °C, µSec. and €";
    EXPECT_EQ(l.LoadNote.raw(), std::string("20 \xB0"
                                            "C, \xB5Sec. and \x80"));
    EXPECT_EQ(l.LoadNote.str(), "20 °C, µSec. and €");
}

// Filling with 0xCD first proves that every checked field is written by ClearTestRecord and not
// left over.
TEST(TestRecordLayout, ClearedRecordHasTheNewTestState) {
    TestRecord r;
    std::memset(&r, 0xCD, sizeof r);
    ClearTestRecord(r, 45000.5, "Max Avg Press", "A label longer than 13");
    // RecordId and TestName are filled with spaces to their full 10 and 30 characters, while the
    // notes get length 0.
    EXPECT_EQ(r.RecordId.raw(), std::string(10, ' '));
    EXPECT_EQ(r.TestName.raw(), std::string(30, ' '));
    EXPECT_EQ(r.TestNote.size(), 0);
    EXPECT_EQ(r.Load.LoadNote.size(), 0);
    EXPECT_EQ(r.Gun.HoleSize, 0.31);
    EXPECT_EQ(r.TestDate, 45000.5);
    EXPECT_EQ(r.Load.Load12Label.str(), "Max Avg Press");
    // Load13Label holds 13 characters, so the longer label keeps only "A label longe".
    EXPECT_EQ(r.Load.Load13Label.str(), "A label longe");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.EquipFlags[i], (i == 2 || i == 4) ? 1 : 0) << i;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(r.MeasureFlags[i], (i == 12 || i == 14 || (i >= 18 && i <= 20)) ? 1 : 0) << i;
    // Every shot slot from 1 through kShotSlots starts with no errors and a zero target-crossing
    // time.
    for (int s = 1; s <= kShotSlots; ++s) {
        EXPECT_FALSE(r.hasErrors(s));
        EXPECT_EQ(r.time(ChTargetCrossing, s), 0.0);
    }
    EXPECT_EQ(r.Reserved40133[400], 0);
}

}  // namespace
}  // namespace tnx
