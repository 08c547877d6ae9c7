// Deleting records: marking, compaction, the cut after the last active record, and refusals.

#include "library/record_delete.h"

#include "library/library_fixture.h"

namespace tnx::testing {
namespace {

using Tests = std::vector<std::pair<std::string, int>>;
using RecordDeleteTest = LibraryTest;

// Deleting records 4 and 2 of six: each hole takes the last active record, so record 6 moves into
// slot 2 and record 5 into slot 4, and the file is cut to four records.
TEST_F(RecordDeleteTest, HolesAreFilledFromTheEndAndTheFileIsCut) {
    appendTests({{"T", 1}, {"T", 2}, {"T", 3}, {"T", 4}, {"T", 5}, {"T", 6}});
    const auto before = fileBytes(testFile);
    EXPECT_TRUE(DeleteTestRecords(files, testFile, {4, 2}));
    EXPECT_EQ(activeTests(), (Tests{{"T", 1}, {"T", 6}, {"T", 3}, {"T", 5}}));
    // Four records of 40534 bytes each, with nothing kept after the last active record.
    EXPECT_EQ(RecordFiles::FileSizeOf(testFile), 4 * 40534);
    // Moved records are byte for byte the originals.
    const auto after = fileBytes(testFile);
    // Slot 2 of the new file, bytes 40534 to 81068, must equal slot 6 of the old one, which starts
    // at 5 * 40534.
    EXPECT_TRUE(
        std::equal(after.begin() + 40534, after.begin() + 2 * 40534, before.begin() + 5 * 40534));
    EXPECT_EQ(codes.FileErrorState, FileError::None);
    EXPECT_TRUE(prompt.shown.empty());
}

// Each case rebuilds the file, marks some slots, deletes the chosen numbers and lists the groups
// left. In "other marks stay as holes", record 4 fills slot 1 while slot 2, marked 3, is neither
// filled nor counted, giving 4 then 3.
TEST_F(RecordDeleteTest, CompactionCases) {
    struct Case {
        const char* what;
        int records;
        std::vector<int> deleted;     // Deleted = 7 before the call
        std::vector<int> otherMarks;  // Deleted = 3 (not active, never filled)
        std::vector<int> chosen;
        std::vector<int> remaining;  // groups left, in file order
    } cases[] = {
        {"last record", 3, {}, {}, {3}, {1, 2}},
        {"first record", 3, {}, {}, {1}, {3, 2}},
        {"tail of deleted slots is cut", 5, {4, 5}, {}, {2}, {1, 3}},
        {"all but one", 4, {}, {}, {1, 2, 3}, {4}},
        {"duplicates in the choice", 3, {}, {}, {2, 2}, {1, 3}},
        {"other marks stay as holes", 4, {}, {2}, {1}, {4, 3}},
        {"nothing chosen still cuts", 4, {3, 4}, {}, {}, {1, 2}},
    };
    for (const auto& c : cases) {
        // Removed first so each case's appends start a new file instead of adding to the last
        // case's records.
        std::filesystem::remove(testFile);
        for (int g = 1; g <= c.records; ++g) appendTests({{"T", g}});
        for (int n : c.deleted) setDeleted(testFile, n, 7, 40534);
        for (int n : c.otherMarks) setDeleted(testFile, n, 3, 40534);
        EXPECT_TRUE(DeleteTestRecords(files, testFile, c.chosen)) << c.what;
        std::vector<int> groups;
        for (const auto& [name, g] : activeTests()) groups.push_back(g);
        EXPECT_EQ(groups, c.remaining) << c.what;
        // After every case the last active record is also the last record, so no deleted slots
        // trail it.
        EXPECT_EQ(files.LastActiveTestRecord(testFile),
                  RecordFiles::RecordCount(RecordKind::Test, testFile))
            << c.what;
    }
}

// Deleting all three guns removes the gun file; an append with record number 0 then makes a file
// of one 205-byte gun record.
TEST_F(RecordDeleteTest, DeletingEveryGunDeletesTheFileAndTheNextSaveMakesItAgain) {
    for (const char* n : {"M2", "M60", "M240"})
        ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun(n)));
    EXPECT_TRUE(DeleteGunRecords(files, gunFile, {1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(gunFile));
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("M2")));
    EXPECT_EQ(RecordFiles::FileSizeOf(gunFile), 205);
}

TEST_F(RecordDeleteTest, LoadRecordsCompactWithTheirOwnSize) {
    for (const char* n : {"L1", "L2", "L3"})
        ASSERT_TRUE(files.WriteLoadRecord(loadFile, 0, makeLoad(n)));
    // Record 3 moves into the hole at slot 1 and the file is cut to two load records of 468 bytes.
    EXPECT_TRUE(DeleteLoadRecords(files, loadFile, {1}));
    LoadRecord l;
    ASSERT_TRUE(files.ReadLoadRecord(loadFile, 1, l));
    EXPECT_EQ(l.LoadName.str(), "L3");
    EXPECT_EQ(RecordFiles::FileSizeOf(loadFile), 2 * 468);
}

TEST_F(RecordDeleteTest, RefusalsChangeNothing) {
    appendTests({{"T", 1}, {"T", 2}});
    const std::string foreign = dir.file("foreign.bin");
    writeBytes(foreign, std::vector<unsigned char>(50000, 0));  // zeros read as active records
    // Files of another kind: the delete refuses them by their first record.
    struct Case {
        RecordKind kind;
        std::string path;
        std::string text;
    } cases[] = {
        {RecordKind::Test, foreign,
         "<<< Not a valid test file >>>\r\n\r\n" + foreign + "\r\nError No: 0034"},
        {RecordKind::Gun, testFile,
         "<<< Not a valid gun file >>>\r\n\r\n" + testFile + "\r\nError No: 0036"},
        {RecordKind::Load, testFile,
         "<<< Not a valid load file >>>\r\n\r\n" + testFile + "\r\nError No: 0038"},
    };
    // Each refusal shows its kind's message naming the path, returns false and leaves the bytes as
    // they were; a test file given as a gun or load file is refused the same way.
    for (const auto& c : cases) {
        const auto before = fileBytes(c.path);
        EXPECT_FALSE(DeleteRecords(files, c.kind, c.path, {1}));
        EXPECT_EQ(prompt.lastText(), c.text);
        EXPECT_EQ(fileBytes(c.path), before);
    }

    // A chosen number that is not a record of the file.
    const auto before = fileBytes(testFile);
    codes.FileErrorState = FileError::None;
    // Record 3 is past the end of a two-record file, so the whole call is refused with
    // NoSuchRecord and record 1 is not deleted either.
    EXPECT_FALSE(DeleteTestRecords(files, testFile, {1, 3}));
    EXPECT_EQ(codes.FileErrorState, FileError::NoSuchRecord);
    EXPECT_EQ(fileBytes(testFile), before);

    // Held by another opener: the open question, then the delete's own message.
    int err = 0;
    // While the holder has the file open the delete cannot open it; the Abort answer to the open
    // question gives up, so the 0029 open message comes second to last and the delete's own 0035
    // message last.
    LockedFile holder = LockedFile::tryOpen(testFile, OpenMode::Read, err);
    prompt.answers = {Answer::Abort};
    EXPECT_FALSE(DeleteTestRecords(files, testFile, {1}));
    EXPECT_EQ(prompt.lastText(), "Could not open the test file for read/write\r\n\r\n" + testFile +
                                     "\r\nError No: 0035");
    EXPECT_EQ(prompt.shown[prompt.shown.size() - 2].text,
              "Unable to open file " + testFile + "\r\nError No: 0029");
    holder.close();
    EXPECT_EQ(fileBytes(testFile), before);
}

TEST_F(RecordDeleteTest, AFileWithoutActiveRecordsIsLeftAlone) {
    appendTests({{"T", 1}});
    setDeleted(testFile, 1, 7, 40534);
    const auto before = fileBytes(testFile);
    // A file whose only record is already deleted is neither cut nor removed and the call still
    // returns true; a missing file also returns true, and neither shows a message.
    EXPECT_TRUE(DeleteTestRecords(files, testFile, {1}));
    EXPECT_EQ(fileBytes(testFile), before);
    EXPECT_TRUE(DeleteTestRecords(files, dir.file("missing.tnx"), {1}));
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
}  // namespace tnx::testing
