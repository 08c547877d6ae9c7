// Copying test records into the copy-to file: replace or append, refusals and the reports.

#include "library/record_copy.h"

#include "library/library_fixture.h"

namespace tnx::testing {
namespace {

using Tests = std::vector<std::pair<std::string, int>>;

class RecordCopyTest : public LibraryTest {
  protected:
    std::string copyFile = dir.file("copies/TestCopy.tnx");

    void SetUp() override {
        appendTests({{"Alpha", 0}, {"Alpha", 1}, {"Beta", 3}});
        std::filesystem::create_directories(dir.file("copies"));
    }
};

TEST_F(RecordCopyTest, SameNameAndGroupIsReplacedOthersAreAppended) {
    CopyOutcome o = CopyTestRecords(files, testFile, copyFile, {2, 3});  // creates the file
    EXPECT_EQ(o.copied, 2);
    EXPECT_EQ(o.code, FileError::None);
    EXPECT_EQ(activeTests(copyFile), (Tests{{"Alpha", 1}, {"Beta", 3}}));

    // Copying again leaves one record of each; a changed source record replaces its copy.
    auto changed = makeTest("ALPHA", 1, 12);
    ASSERT_TRUE(files.WriteTestRecord(testFile, 2, *changed));
    o = CopyTestRecords(files, testFile, copyFile, {2, 1, 2});
    EXPECT_EQ(o.copied, 3);
    EXPECT_EQ(activeTests(copyFile), (Tests{{"ALPHA", 1}, {"Beta", 3}, {"Alpha", 0}}));
    auto rec = makeTest("x", 0);
    ASSERT_TRUE(files.ReadTestRecord(copyFile, 1, *rec));
    EXPECT_EQ(bytesOf(*rec), bytesOf(*changed));
}

TEST_F(RecordCopyTest, TheLoopStopsAtTheFirstFailure) {
    // A record number the current file does not hold refuses the copy before anything is copied
    // (the drive is not blamed for it).
    CopyOutcome o = CopyTestRecords(files, testFile, copyFile, {1, 9, 3});
    EXPECT_EQ(o.copied, 0);
    EXPECT_EQ(o.code, FileError::NoSuchRecord);
    EXPECT_EQ(RecordFiles::RecordCount(RecordKind::Test, copyFile), 0);

    // A copy-to file that is not a test file.
    writeBytes(copyFile, std::vector<unsigned char>(41000, 'x'));
    o = CopyTestRecords(files, testFile, copyFile, {1});
    EXPECT_EQ(o.copied, 0);
    EXPECT_EQ(o.code, FileError::WrongIdentifier);
    EXPECT_EQ(fileBytes(copyFile), std::vector<unsigned char>(41000, 'x'));
}

TEST_F(RecordCopyTest, ReportTexts) {
    struct Case {
        CopyOutcome outcome;
        MessageKind kind;
        std::string text;
    } cases[] = {
        {{3, 3, FileError::None},
         MessageKind::Information,
         "3 of 3 test records copied to:\r\n\r\n/x/c.tnx"},
        {{2, 5, FileError::ShortWrite},
         MessageKind::Error,
         "The destination drive may be full\r\n\r\nCopy aborted after 2 records\r\nError No: 0012"},
        {{0, 5, FileError::WrongIdentifier},
         MessageKind::Error,
         "The distination file is not a valid test file\r\nError No: 0012"},
        {{0, 5, FileError::OpenAbandoned},
         MessageKind::Error,
         "<<< Error while doing record copy >>>\r\n\r\nDrive may be write protected or not "
         "ready\r\nError No: 0012"},
    };
    for (const auto& c : cases) {
        CopyReport r = CopyReportOf(c.outcome, "/x/c.tnx");
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST_F(RecordCopyTest, CopyToFileMustBeAnotherTestFile) {
    EXPECT_EQ(CopyToFileProblem(files, copyFile, testFile), "");  // missing is fine
    const std::string refusedCurrent =
        "<<< Not a valid test file >>>\r\n\r\nCan't copy to the current\r\nTarnex test "
        "file.\r\nError No: 0010";
    EXPECT_EQ(CopyToFileProblem(files, testFile, testFile), refusedCurrent);
    // The same file under another name is still the current file.
    std::filesystem::create_symlink(testFile, dir.file("link.tnx"));
    EXPECT_EQ(CopyToFileProblem(files, dir.file("link.tnx"), testFile), refusedCurrent);
    writeBytes(copyFile, std::vector<unsigned char>(100, 0));
    EXPECT_EQ(CopyToFileProblem(files, copyFile, testFile),
              "<<< Not a valid test file >>>\r\n\r\nIf the \"copy to\" file exists, it\r\nmust be "
              "a valid Tarnex test file.\r\nError No: 0011");
}

TEST_F(RecordCopyTest, AFileLeftByACreationCutShortTakesTheCopy) {
    // What a first copy killed between making the file and writing its first record leaves.
    for (const auto& left :
         {std::vector<unsigned char>{0x05, 0x0A}, std::vector<unsigned char>{}}) {
        writeBytes(copyFile, left);
        EXPECT_EQ(CopyToFileProblem(files, copyFile, testFile), "");
        CopyOutcome o = CopyTestRecords(files, testFile, copyFile, {1});
        EXPECT_EQ(o.code, FileError::None);
        EXPECT_EQ(o.copied, 1);
        EXPECT_EQ(RecordFiles::FileSizeOf(copyFile), 40534);
    }
}

// The copy question as the Copy command asks it, then the copy and its report.
TEST_F(RecordCopyTest, TheQuestionTakesAnotherFileThenCopiesAndReports) {
    std::string setting = copyFile;
    // No: the current test file is refused, then a file in a folder that does not exist yet is
    // taken; Yes copies into it.
    const std::string elsewhere = dir.file("new/folder/Other.tnx");
    prompt.answers = {Answer::No, Answer::Ok, Answer::No, Answer::Yes};
    prompt.paths = {testFile, elsewhere};
    ASSERT_TRUE(AskCopyTo(files, testFile, setting, 1));
    const CopyReport report = CopyReportOf(CopyTestRecords(files, testFile, setting, {2}), setting);
    EXPECT_EQ(setting, elsewhere);
    ASSERT_EQ(prompt.shown.size(), 4u);
    EXPECT_EQ(prompt.shown[0].text,
              "Copy 1 test(s) to the file:\r\n\r\n" + copyFile +
                  "\r\n\r\nClick Yes if correct,  No to change file,  or Cancel");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::YesNoCancel);
    EXPECT_NE(prompt.shown[1].text.find("Error No: 0010"), std::string::npos);
    EXPECT_NE(prompt.shown[3].text.find(elsewhere), std::string::npos);
    EXPECT_EQ(report.text, "1 of 1 test records copied to:\r\n\r\n" + elsewhere);
    EXPECT_EQ(prompt.dialogs,
              (std::vector<std::string>{"Select File To Copy To", "Select File To Copy To"}));
    EXPECT_EQ(activeTests(elsewhere), (Tests{{"Alpha", 1}}));

    // Cancel ends the question without a copy.
    prompt.answers = {Answer::Cancel};
    EXPECT_FALSE(AskCopyTo(files, testFile, setting, 1));
    EXPECT_EQ(activeTests(elsewhere), (Tests{{"Alpha", 1}}));
}

}  // namespace
}  // namespace tnx::testing
