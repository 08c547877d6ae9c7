// Damaged and unusable files: garbage heads, files that cannot be written, folders in the way.
// Each gives its code or message and loses nothing.

#include <sys/stat.h>
#include <unistd.h>

#include "library/library_fixture.h"
#include "library/record_copy.h"
#include "library/record_delete.h"
#include "library/record_listing.h"
#include "library/record_rename.h"
#include "library/test_templates.h"

namespace tnx::testing {
namespace {

using BadInputTest = LibraryTest;

// Writes a head straight into record n of the test file: name bytes with any length byte.
void putHead(const std::string& path, int n, unsigned char length, char fill, int16_t group) {
    auto b = fileBytes(path);
    size_t off = static_cast<size_t>(n - 1) * 40534;
    b[off + 12] = length;
    for (int i = 0; i < 30; ++i) b[off + 13 + i] = static_cast<unsigned char>(fill);
    b[off + 43] = static_cast<unsigned char>(group & 0xFF);
    b[off + 44] = static_cast<unsigned char>((group >> 8) & 0xFF);
    writeBytes(path, b);
}

TEST_F(BadInputTest, GarbageHeadsAreReadWithinTheirFields) {
    appendTests({{"A", 1}, {"x", 1}, {"x", 1}});
    putHead(testFile, 2, 200, 'Z', -5);  // length byte far above the width, negative group
    putHead(testFile, 3, 31, 'B', 3);
    const std::string z30(30, 'Z'), b30(30, 'B');

    EXPECT_FALSE(files.FindTestRecord(testFile, z30, kAnyGroup));
    EXPECT_TRUE(files.TestRecordExists(testFile, z30, kAnyRecord));
    EXPECT_TRUE(files.FindTestRecord(testFile, b30, 3));
    EXPECT_EQ(codes.LastRecordNo, 3);
    EXPECT_EQ(NextGroupNumber(files, testFile, z30), 1);
    auto list = ListTestRecords(files, testFile);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].TestName, z30);
    EXPECT_EQ(list[1].GroupNo, -5);
    EXPECT_FALSE(RenameTestRecords(files, testFile, z30, "New", RenameEverything, 0));
    EXPECT_EQ(codes.FileErrorState, FileError::None);

    // A record with a negative group is appended by a copy, never put over another group.
    const std::string copyFile = dir.file("copy.tnx");
    appendTests({{z30, 1}}, copyFile);
    CopyOutcome o = CopyTestRecords(files, testFile, copyFile, {2});
    EXPECT_EQ(o.code, FileError::None);
    EXPECT_EQ(activeTests(copyFile).size(), 2u);

    // The damaged records delete like any other.
    EXPECT_TRUE(DeleteTestRecords(files, testFile, {2}));
    EXPECT_EQ(activeTests().size(), 2u);
}

TEST_F(BadInputTest, AFolderWhereTheFileShouldBe) {
    std::filesystem::create_directory(testFile);
    auto rec = makeTest("x", 0);
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 0);
    EXPECT_FALSE(files.ReadTestRecord(testFile, 1, *rec));
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
    EXPECT_FALSE(files.FindTestRecord(testFile, "x", 0));
    EXPECT_FALSE(files.WriteTestRecord(testFile, 0, *rec));  // retries, then Abort
    EXPECT_EQ(codes.FileErrorState, FileError::OpenAbandoned);
    EXPECT_EQ(prompt.lastText(), "Unable to open file " + testFile + "\r\nError No: 0029");
    EXPECT_FALSE(RecordFiles::DeleteDataFile(testFile));
    EXPECT_TRUE(std::filesystem::is_directory(testFile));
}

TEST_F(BadInputTest, ReadOnlyFilesAndFoldersAreReadButNotWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    appendTests({{"A", 1}, {"A", 2}});
    const auto before = fileBytes(testFile);
    ::chmod(testFile.c_str(), 0444);
    EXPECT_TRUE(files.FindTestRecord(testFile, "a", 2));
    EXPECT_FALSE(files.WriteTestRecord(testFile, 0, *makeTest("B", 1)));
    EXPECT_EQ(codes.FileErrorState, FileError::OpenAbandoned);
    EXPECT_FALSE(DeleteTestRecords(files, testFile, {1}));
    EXPECT_EQ(fileBytes(testFile), before);

    // A read-only folder: no new file can be made in it.
    ::chmod(testFile.c_str(), 0644);
    ::chmod(dir.path().c_str(), 0555);
    codes.FileErrorState = FileError::None;
    EXPECT_FALSE(files.WriteGunRecord(gunFile, 0, makeGun("M2")));
    EXPECT_EQ(codes.FileErrorState, FileError::OpenAbandoned);
    EXPECT_FALSE(std::filesystem::exists(gunFile));
    // Deleting every record cannot remove the file; it stays with no active record.
    EXPECT_TRUE(DeleteTestRecords(files, testFile, {1, 2}));
    EXPECT_EQ(files.LastActiveTestRecord(testFile), 0);
    ::chmod(dir.path().c_str(), 0755);
}

}  // namespace
}  // namespace tnx::testing
