// Listings of active records and the gun and load names of a test file; new empty files.

#include "library/record_listing.h"

#include "library/file_selection.h"
#include "library/library_fixture.h"

namespace tnx::testing {
namespace {

using RecordListingTest = LibraryTest;

// The first record is written with a padded name (" Range 3 ") and gun ("M2 "), and the listing
// returns both trimmed. Record 2 is deleted, so the list holds two entries whose RecordNo values
// are file positions 1 and 3, not list positions 0 and 1.
TEST_F(RecordListingTest, TestListingShowsActiveRecordsOnly) {
    auto a = makeTest(" Range 3 ", 2, 17);
    a->Operator = "Jo";
    a->Gun.GunName = "M2 ";
    a->Load.LoadName = "Ball";
    a->Edited = 1;
    a->TestDate = 45000.75;
    // Record number 0 appends, so this becomes record 1, and the two records that appendTests adds
    // become 2 and 3.
    ASSERT_TRUE(files.WriteTestRecord(testFile, 0, *a));
    appendTests({{"Gone", 1}, {"Kept", 0}});
    // Marks record 2 ("Gone") deleted with the value 7, the same value a new file's placeholder
    // holds. 40534 is the test-record length, the size of a new test file holding one record.
    setDeleted(testFile, 2, 7, 40534);

    // ok starts false, so the assertion shows that the listing itself set it.
    bool ok = false;
    auto list = ListTestRecords(files, testFile, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].RecordNo, 1);
    EXPECT_EQ(list[0].TestName, "Range 3");
    EXPECT_EQ(list[0].GroupNo, 2);
    EXPECT_EQ(list[0].ShotCount, 17);
    EXPECT_EQ(list[0].TestDate, 45000.75);
    EXPECT_EQ(list[0].Operator, "Jo");
    EXPECT_EQ(list[0].GunName, "M2");
    EXPECT_EQ(list[0].LoadName, "Ball");
    EXPECT_TRUE(list[0].Edited);
    EXPECT_EQ(list[1].RecordNo, 3);
    EXPECT_EQ(list[1].TestName, "Kept");
}

// Each listing checks the file's kind. Asking for guns from a test file fails with
// WrongIdentifier. A 205-byte gun file is shorter than one 40534-byte test record, so reading it
// as tests fails with NoSuchRecord. Only the matching pairing lists anything.
TEST_F(RecordListingTest, ListingsRefuseFilesOfAnotherKind) {
    appendTests({{"A", 1}});
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("M2")));
    // ok starts true, so the failing call must be what clears it.
    bool ok = true;
    EXPECT_TRUE(ListGunRecords(files, testFile, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(codes.FileErrorState, FileError::WrongIdentifier);
    // Resets the shared error state so the next check sees only the second call's code.
    codes.FileErrorState = FileError::None;
    EXPECT_TRUE(ListTestRecords(files, gunFile, &ok).empty());  // 205 bytes: no whole record
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
    EXPECT_EQ(ListGunRecords(files, gunFile, &ok).at(0).Gun.GunName.str(), "M2");
    EXPECT_TRUE(ok);
}

// "m60" and "M60 " are one name that keeps its first spelling. "Ball" and "BALL" likewise give
// "Ball". The blank gun "   " and the empty load "" are left out. Record 6 is deleted, so neither
// of its names appears. The sort ignores case, which puts "Browning M2" before "m60" before
// "Zastava".
TEST_F(RecordListingTest, NameListIsSortedWithoutCaseFirstSpellingKeptNoBlanks) {
    struct Rec {
        const char* gun;
        const char* load;
    } recs[] = {{"m60", "Ball"}, {"Browning M2", ""}, {"M60 ", "tracer"},
                {"   ", "BALL"}, {"Zastava", "AP"},   {"Deleted gun", "Deleted load"}};
    for (const auto& r : recs) {
        auto t = makeTest("T", 1);
        t->Gun.GunName = r.gun;
        t->Load.LoadName = r.load;
        ASSERT_TRUE(files.WriteTestRecord(testFile, 0, *t));
    }
    // Record 6 is the "Deleted gun"/"Deleted load" row.
    setDeleted(testFile, 6, 7, 40534);
    EXPECT_EQ(ListNamesInTestFile(files, testFile, NameListMode::GunNames),
              (std::vector<std::string>{"Browning M2", "m60", "Zastava"}));
    EXPECT_EQ(ListNamesInTestFile(files, testFile, NameListMode::LoadNames),
              (std::vector<std::string>{"AP", "Ball", "tracer"}));
    EXPECT_EQ(codes.FileErrorState, FileError::None);

    codes.FileErrorState = FileError::None;
    // A missing file yields an empty list and NoSuchRecord, not an exception.
    EXPECT_TRUE(ListNamesInTestFile(files, dir.file("none.tnx"), NameListMode::GunNames).empty());
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
}

// A new file is exactly one record long: 205 bytes for guns, 468 for loads and 40534 for tests. It
// carries its kind's identifier. LastActiveRecord is 0 because the only record is a deleted
// placeholder.
TEST_F(RecordListingTest, NewFilesHoldOnePlaceholderAndListNothing) {
    struct Case {
        RecordKind kind;
        std::string path;
        int64_t size;
    } cases[] = {{RecordKind::Gun, gunFile, 205},
                 {RecordKind::Load, loadFile, 468},
                 {RecordKind::Test, testFile, 40534}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CreateNewRecordFile(files, c.kind, c.path, "Max Avg Press", "Avg Velocity"));
        EXPECT_EQ(RecordFiles::FileSizeOf(c.path), c.size);
        EXPECT_TRUE(files.HasIdentifier(c.kind, c.path));
        EXPECT_EQ(files.LastActiveRecord(c.kind, c.path), 0);
    }
    bool ok = false;
    EXPECT_TRUE(ListGunRecords(files, gunFile, &ok).empty());
    EXPECT_TRUE(ok);
    GunRecord g;
    // The placeholder is record 1. It has a name of 20 spaces and Deleted set to 7, which is why
    // nothing is listed.
    ASSERT_TRUE(files.ReadGunRecord(gunFile, 1, g));
    EXPECT_EQ(g.GunName.raw(), std::string(20, ' '));
    EXPECT_EQ(g.Deleted, 7);
    // The first template saved goes over the placeholder.
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("M2")));
    // The append lands on record 1, not 2, and the file stays 205 bytes instead of growing to 410.
    EXPECT_EQ(codes.LastRecordNo, 1);
    EXPECT_EQ(RecordFiles::FileSizeOf(gunFile), 205);
}

TEST_F(RecordListingTest, EnsureDirectoryMakesMissingFoldersOrSaysSo) {
    // Missing parent folders are created as well, three levels here.
    EXPECT_TRUE(EnsureDirectory(dir.file("a/b/c"), prompt));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/c")));
    writeBytes(dir.file("plain"), {1});
    // "plain" is a regular file, so no folder can be made beneath it. The call returns false and
    // shows the message ending in Error No 0030.
    EXPECT_FALSE(EnsureDirectory(dir.file("plain/sub"), prompt));
    EXPECT_EQ(prompt.lastText(),
              "Could not find or make the directory " + dir.file("plain/sub") +
                  "\r\nThe prior file setting is still in use.\r\nError No: 0030");
}

}  // namespace
}  // namespace tnx::testing
