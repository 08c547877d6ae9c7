// The record files: layout, identifier, appends, searches and their status codes.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>

#include "library/library_fixture.h"

namespace tnx::testing {
namespace {

using RecordFilesTest = LibraryTest;

// A missing file is zero records and zero bytes; a search just returns false, while a read sets
// NoSuchRecord.
TEST_F(RecordFilesTest, MissingFileCountsNothingAndFirstAppendCreatesOneRecord) {
    EXPECT_EQ(RecordFiles::RecordCount(RecordKind::Test, testFile), 0);
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 0);
    EXPECT_FALSE(files.FindTestRecord(testFile, "Alpha", 0));
    EXPECT_EQ(codes.FileErrorState, FileError::None);  // a missing file is no error for a search
    auto rec = makeTest("x", 1);
    EXPECT_FALSE(files.ReadTestRecord(testFile, 1, *rec));
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
    EXPECT_EQ(files.LastActiveTestRecord(testFile), 0);

    // Cleared so the codes checked after the write come from the write alone.
    codes.FileErrorState = FileError::None;
    auto written = makeTest("Alpha", 1, 3);
    written->TestNote.setRaw("a long note");
    written->TestNote.setRaw("short");  // stale bytes after the length are stored as they are
    written->Reserved446[3] = 0x5A;
    // Record number 0 appends; the new slot's number, 1, comes back in LastRecordNo, and the file
    // is exactly the record's image, reserved bytes included.
    ASSERT_TRUE(files.WriteTestRecord(testFile, 0, *written));
    EXPECT_EQ(codes.LastRecordNo, 1);
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 40534);
    EXPECT_EQ(fileBytes(testFile), bytesOf(*written));
    ASSERT_TRUE(files.ReadTestRecord(testFile, 1, *rec));
    EXPECT_EQ(bytesOf(*rec), bytesOf(*written));
    EXPECT_EQ(codes.FileErrorState, FileError::None);
}

// The created file is two bytes, too short for one record, so it counts zero records, has no
// identifier to read, and passes the identifier check for gun and test kinds alike.
TEST_F(RecordFilesTest, CreatedFileHoldsTwoBytesAndIsAnEmptyFileOfEveryKind) {
    ASSERT_TRUE(RecordFiles::CreateRecordFile(gunFile));
    EXPECT_EQ(fileBytes(gunFile), (std::vector<unsigned char>{0x05, 0x0A}));
    EXPECT_EQ(RecordFiles::RecordCount(RecordKind::Gun, gunFile), 0);
    EXPECT_EQ(files.ReadFileId(gunFile), "");
    EXPECT_TRUE(files.HasIdentifier(RecordKind::Gun, gunFile));
    EXPECT_TRUE(files.HasIdentifier(RecordKind::Test, gunFile));
    EXPECT_FALSE(files.FindGunRecord(gunFile, "M60"));
    EXPECT_EQ(codes.FileErrorState, FileError::None);  // searched like a missing file
    // The first record lands at offset 0, over the two bytes.
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("M60")));
    EXPECT_EQ(RecordFiles::FileSizeOf(gunFile), 205);
    // Once a record is written, its identifier is what ReadFileId returns.
    EXPECT_EQ(files.ReadFileId(gunFile), "GunTNXB10");
}

// An append with record number 0 into an existing file needs the test identifier on its first
// record. Of these cases only an empty file, the single byte 0x05, the two-byte fresh file and
// test records all marked deleted take it; the rest give WrongIdentifier and keep their bytes.
TEST_F(RecordFilesTest, OnlyAFreshFileIsWrittenWithoutTheIdentifier) {
    std::vector<unsigned char> guns;
    for (int i = 0; i < 10; ++i) {
        auto g = bytesOf(makeGun("Gun " + std::to_string(i)));
        guns.insert(guns.end(), g.begin(), g.end());
    }
    auto deletedTests = bytesOf(*makeTest("old", 1));
    // Byte 11, just after the 11-byte identifier field, set to 7 marks this test record deleted.
    deletedTests[11] = 7;
    auto foreignDeleted = deletedTests;
    // The first byte is the identifier's length; 3 keeps the identifier from matching.
    foreignDeleted[0] = 3;  // a deleted slot without the identifier
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool written;
    } cases[] = {
        {"ten gun templates (2,050 bytes)", guns, false},
        {"eleven bytes of text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false},
        {"five foreign bytes", {1, 2, 3, 4, 5}, false},
        {"a deleted slot of another kind", foreignDeleted, false},
        {"test records all deleted", deletedTests, true},
        {"fresh: two bytes", {0x05, 0x0A}, true},
        {"fresh, cut short: one byte", {0x05}, true},
        {"fresh, cut short: empty", {}, true},
    };
    for (const auto& c : cases) {
        writeBytes(testFile, c.bytes);
        codes.FileErrorState = FileError::None;
        EXPECT_EQ(files.WriteTestRecord(testFile, 0, *makeTest("New", 1)), c.written) << c.what;
        if (c.written) {
            EXPECT_EQ(codes.LastRecordNo, 1) << c.what;
            EXPECT_TRUE(files.FindTestRecord(testFile, "new", 1)) << c.what;
        } else {
            EXPECT_EQ(codes.FileErrorState, FileError::WrongIdentifier) << c.what;
            EXPECT_EQ(fileBytes(testFile), c.bytes) << c.what;
        }
    }
}

TEST_F(RecordFilesTest, AppendReusesDeletedSlotsAtTheEnd) {
    appendTests({{"A", 1}, {"A", 2}, {"A", 3}, {"A", 4}, {"A", 5}});
    for (int n : {3, 4, 5}) setDeleted(testFile, n, 7, 40534);
    EXPECT_EQ(files.LastActiveTestRecord(testFile), 2);
    ASSERT_TRUE(files.WriteTestRecord(testFile, 0, *makeTest("B", 1)));
    EXPECT_EQ(codes.LastRecordNo, 3);
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 5 * 40534);  // the file did not grow
    EXPECT_EQ(activeTests(),
              (std::vector<std::pair<std::string, int>>{{"A", 1}, {"A", 2}, {"B", 1}}));
}

TEST_F(RecordFilesTest, WriteByNumberOverwritesInPlaceAndNeverLeavesAGap) {
    appendTests({{"A", 1}, {"A", 2}});
    ASSERT_TRUE(files.WriteTestRecord(testFile, 1, *makeTest("C", 9)));
    EXPECT_EQ(codes.LastRecordNo, 1);
    ASSERT_TRUE(files.WriteTestRecord(testFile, 3, *makeTest("D", 1)));  // one past the end
    EXPECT_FALSE(files.WriteTestRecord(testFile, 5, *makeTest("E", 1)));
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
    EXPECT_EQ(activeTests(),
              (std::vector<std::pair<std::string, int>>{{"C", 9}, {"A", 2}, {"D", 1}}));
}

TEST_F(RecordFilesTest, IdentifierIsCheckedOnTheFirstRecord) {
    // A gun identifier of nine characters: only the string is compared, not the unused byte.
    GunRecord g = makeGun("M2");
    // The length byte says nine characters, so the tenth character byte is not compared and 'Z'
    // there still leaves the file valid.
    g.RecordId.chars[9] = 'Z';
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, g));
    EXPECT_TRUE(files.FindGunRecord(gunFile, "m2"));
    EXPECT_EQ(codes.LastRecordNo, 1);

    struct Case {
        const char* what;
        std::vector<unsigned char> head;  // the first 11 bytes of the file
    } cases[] = {
        {"ten characters", {10, 'G', 'u', 'n', 'T', 'N', 'X', 'B', '1', '0', 'Z'}},
        {"length above the width", {200, 'G', 'u', 'n', 'T', 'N', 'X', 'B', '1', '0', 0}},
        {"test identifier", {10, 'T', 'e', 's', 't', 'T', 'N', 'X', 'B', '1', '0'}},
        {"lower case", {9, 'g', 'u', 'n', 'T', 'N', 'X', 'B', '1', '0', 0}},
    };
    // Each head overwrites the first 11 bytes of a valid gun record: a length byte, then ten
    // characters. Counting the 'Z' in, a length of 200, a test identifier and lower case all fail,
    // so the comparison is exact and case sensitive.
    for (const auto& c : cases) {
        auto bytes = bytesOf(makeGun("M2"));
        std::copy(c.head.begin(), c.head.end(), bytes.begin());
        writeBytes(gunFile, bytes);
        codes.FileErrorState = FileError::None;
        EXPECT_FALSE(files.FindGunRecord(gunFile, "M2")) << c.what;
        EXPECT_EQ(codes.FileErrorState, FileError::WrongIdentifier) << c.what;
        // The read fails without touching the record passed in, so its name stays "kept".
        GunRecord out = makeGun("kept");
        EXPECT_FALSE(files.ReadGunRecord(gunFile, 1, out)) << c.what;
        EXPECT_EQ(out.GunName.str(), "kept") << c.what;
        codes.FileErrorState = FileError::None;
        EXPECT_FALSE(files.WriteGunRecord(gunFile, 0, makeGun("new"))) << c.what;
        EXPECT_EQ(codes.FileErrorState, FileError::WrongIdentifier) << c.what;
        // The refused append leaves the file at its one record of 205 bytes.
        EXPECT_EQ(fileBytes(gunFile).size(), 205u) << c.what;
    }
}

// " alpha " with group 0 finds record 2, "ALPHA" group 0, not record 3 whose group is 2; "A" does
// not match "AB" because the whole trimmed name must match.
TEST_F(RecordFilesTest, NamesMatchTrimmedWithoutCaseAndWhole) {
    appendTests({{"AB", 1}, {"ALPHA", 0}, {"Alpha", 2}});
    EXPECT_TRUE(files.FindTestRecord(testFile, " alpha ", 0));
    EXPECT_EQ(codes.LastRecordNo, 2);
    EXPECT_FALSE(files.FindTestRecord(testFile, "A", kAnyGroup));  // "AB" is another test
    EXPECT_EQ(codes.LastRecordNo, 0);
    EXPECT_TRUE(files.FindTestRecord(testFile, "ab ", 1));
    EXPECT_EQ(codes.LastRecordNo, 1);
    EXPECT_EQ(codes.FileErrorState, FileError::None);
}

// Group 0 is the template, a positive group is that group, and -1 is the first active record of
// any positive group. -2 finds like -1 but lets TestRecordExists count the template too: "U" has
// only a template, so with -2 nothing is found yet the test exists. Record 2, group 3, is deleted,
// so "T" group 3 is neither found nor exists.
TEST_F(RecordFilesTest, GroupSelectors) {
    // T: template and groups 3 (deleted), 1, 2; U: template only; V: groups only.
    appendTests({{"T", 0}, {"T", 3}, {"U", 0}, {"T", 1}, {"T", 2}, {"V", 4}});
    setDeleted(testFile, 2, 7, 40534);
    struct Case {
        const char* name;
        int group;
        int found;  // FindTestRecord's record number, 0 = not found
        bool exists;
    } cases[] = {
        {"T", 0, 1, true},  {"T", 2, 5, true},   {"T", 3, 0, false},        {"T", -1, 4, true},
        {"T", -2, 4, true}, {"U", -1, 0, false}, {"U", 0, 3, true},         {"V", 0, 0, false},
        {"V", -1, 6, true}, {"U", -2, 0, true},  {"missing", -2, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.FindTestRecord(testFile, c.name, c.group), c.found != 0)
            << c.name << " " << c.group;
        EXPECT_EQ(codes.LastRecordNo, c.found) << c.name << " " << c.group;
        EXPECT_EQ(files.TestRecordExists(testFile, c.name, c.group), c.exists)
            << c.name << " " << c.group;
    }
    // Searches that simply found nothing left the code at None.
    EXPECT_EQ(codes.FileErrorState, FileError::None);
    EXPECT_FALSE(files.TestRecordExists(dir.file("none.tnx"), "T", 0));
    EXPECT_EQ(
        codes.FileErrorState,
        FileError::NoSuchRecord);  // unlike a search, the existence test reports a missing file
}

// The 1000 extra bytes are less than a record, so they are not counted, read or scanned.
TEST_F(RecordFilesTest, TrailingPartialRecordIsIgnored) {
    appendTests({{"A", 1}, {"A", 2}});
    auto bytes = fileBytes(testFile);
    bytes.resize(bytes.size() + 1000, 0xEE);
    writeBytes(testFile, bytes);
    EXPECT_EQ(RecordFiles::RecordCount(RecordKind::Test, testFile), 2);
    auto rec = makeTest("x", 0);
    EXPECT_TRUE(files.ReadTestRecord(testFile, 2, *rec));
    EXPECT_FALSE(files.ReadTestRecord(testFile, 3, *rec));
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
    EXPECT_EQ(files.LastActiveTestRecord(testFile), 2);
    // An append goes over the partial record.
    ASSERT_TRUE(files.WriteTestRecord(testFile, 0, *makeTest("B", 1)));
    // The append lands at slot 3, offset 2 * 40534, and the file ends exactly after it.
    EXPECT_EQ(codes.LastRecordNo, 3);
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 3 * 40534);
}

// When asked for, the head brings back the name and group of an active record; a deleted record or
// one past the end returns false without an error code, while a missing file sets NoSuchRecord.
TEST_F(RecordFilesTest, IsActiveTestRecordReadsTheHead) {
    appendTests({{"Head", 7}, {"Gone", 1}});
    setDeleted(testFile, 2, 3, 40534);  // any nonzero value is not active
    TestHead head;
    EXPECT_TRUE(files.IsActiveTestRecord(testFile, 1, &head));
    EXPECT_EQ(head.TestName.str(), "Head");
    EXPECT_EQ(head.GroupNo, 7);
    EXPECT_FALSE(files.IsActiveTestRecord(testFile, 2));
    EXPECT_FALSE(files.IsActiveTestRecord(testFile, 3));
    EXPECT_EQ(codes.FileErrorState, FileError::None);
    EXPECT_FALSE(files.IsActiveTestRecord(dir.file("none.tnx"), 1));
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
}

// Record 52,980 starts at 52,979 * 40534 = 2,147,450,786, below 2,147,483,648; record 52,981
// starts at 2,147,491,320, above it. Read, search and the last-active scan all stop there with
// Fault.
TEST_F(RecordFilesTest, OffsetsPastTwoGigabytesFailWithCode3) {
    // A sparse file of 52,981 test records: record 52,980 still starts below 2^31, the next not.
    auto first = makeTest("Big", 1);
    auto bytes = bytesOf(*first);
    writeBytes(testFile, bytes);
    // resize_file extends the file with zeros, so every record after the first is all-zero bytes.
    fs::resize_file(testFile, 52981LL * 40534);
    auto rec = makeTest("x", 0);
    EXPECT_TRUE(files.ReadTestRecord(testFile, 52980, *rec));
    EXPECT_FALSE(files.ReadTestRecord(testFile, 52981, *rec));
    EXPECT_EQ(codes.FileErrorState, FileError::Fault);
    // A scan that reaches the record past the limit fails the same way.
    codes.FileErrorState = FileError::None;
    EXPECT_FALSE(files.FindTestRecord(testFile, "Nobody", 0));
    EXPECT_EQ(codes.FileErrorState, FileError::Fault);
    codes.FileErrorState = FileError::None;
    // The scan gives 0 when it hits the limit, even though record 1 is active.
    EXPECT_EQ(files.LastActiveTestRecord(testFile), 0);
    EXPECT_EQ(codes.FileErrorState, FileError::Fault);
}

TEST_F(RecordFilesTest, FullDiskWriteReportsCode9AndLeavesTheFileAsItWas) {
    appendTests({{"A", 1}, {"A", 2}});
    const auto before = fileBytes(testFile);
    // A file size limit stands in for a full disk: the append stops part way.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    lim.rlim_cur = 2 * 40534 + 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    bool ok = files.WriteTestRecord(testFile, 0, *makeTest("B", 1));
    // Restored at once so later writes in the process have the usual limit and signal handling.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(codes.FileErrorState, FileError::ShortWrite);
    EXPECT_EQ(fileBytes(testFile), before);  // no partial record left behind
}

TEST_F(RecordFilesTest, TruncateAndDeleteDataFile) {
    appendTests({{"A", 1}, {"A", 2}});
    // Truncating to 40534 bytes keeps record 1; a length of 0 removes the file rather than leaving
    // it empty.
    EXPECT_EQ(files.TruncateRecordFile(testFile, 40534), 0);
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 40534);
    ::chmod(testFile.c_str(), 0444);  // a read-only file can still be deleted
    EXPECT_EQ(files.TruncateRecordFile(testFile, 0), 0);
    EXPECT_FALSE(fs::exists(testFile));
    EXPECT_TRUE(RecordFiles::DeleteDataFile(testFile));  // nothing there is fine too
}

// A name the file cannot hold never matches: converted for the file, "Ωμέγα" would read
// "?????", the name of another test.
TEST_F(RecordFilesTest, LookupsRefuseNamesTheFileCannotHold) {
    appendTests({{"?????", 1}, {"?????", 0}});
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("?????")));
    ASSERT_TRUE(files.WriteLoadRecord(loadFile, 0, makeLoad("?????")));
    const std::string name = "\u03a9\u03bc\u03ad\u03b3\u03b1";
    EXPECT_FALSE(files.FindTestRecord(testFile, name, 1));
    EXPECT_EQ(codes.LastRecordNo, 0);
    EXPECT_FALSE(files.TestRecordExists(testFile, name, kAnyRecord));
    EXPECT_FALSE(files.FindGunRecord(gunFile, name));
    EXPECT_FALSE(files.FindLoadRecord(loadFile, name));
    // The stored name itself is found, trimmed, so the refusals above come from the Greek name's
    // conversion, not from the records.
    EXPECT_TRUE(files.FindTestRecord(testFile, " ????? ", 1));  // the stored name itself
}

}  // namespace
}  // namespace tnx::testing
