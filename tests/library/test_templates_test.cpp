// Group numbers, the start-up template and the stamps.

#include "library/test_templates.h"

#include "library/library_fixture.h"

namespace tnx::testing {
namespace {

using TestTemplatesTest = LibraryTest;

TEST_F(TestTemplatesTest, NextGroupNumberTakesTheHighestActiveGroupOfTheWholeName) {
    EXPECT_EQ(NextGroupNumber(files, testFile, "Anything"), 1);  // no file yet

    // A template in mixed case, group 2 in upper case with a trailing space, group 1 deleted,
    // group 9 deleted, and groups of "RunAB" and "RunA".
    appendTests({{"RunA", 0}, {"RUNA ", 2}, {"runa", 1}, {"runa", 9}, {"RunAB", 7}, {"Other", 0}});
    setDeleted(testFile, 3, 7, 40534);
    setDeleted(testFile, 4, 7, 40534);
    EXPECT_EQ(NextGroupNumber(files, testFile, " runa"), 3);
    EXPECT_EQ(NextGroupNumber(files, testFile, "Other"), 1);  // only its template
    EXPECT_EQ(NextGroupNumber(files, testFile, "new"), 1);
    EXPECT_EQ(codes.FileErrorState, FileError::None);

    // Group 32767 is the last one a record can hold.
    appendTests({{"Full", 32767}});
    EXPECT_EQ(NextGroupNumber(files, testFile, "Full"), 0);
}

TEST_F(TestTemplatesTest, NextGroupNumberFailsWithZeroWhenTheOpenIsAbandoned) {
    appendTests({{"A", 1}});
    int err = 0;
    LockedFile holder = LockedFile::tryOpen(testFile, OpenMode::Write, err);
    prompt.answers = {Answer::Abort};
    EXPECT_EQ(NextGroupNumber(files, testFile, "A"), 0);
    EXPECT_EQ(codes.FileErrorState, FileError::OpenAbandoned);
    EXPECT_EQ(std::string(kNextGroupErrorText),
              "Could not calculate next group number\r\nError No: 0026");
}

TEST_F(TestTemplatesTest, StartupTemplateIsReadOnlyWhenItsTemplateExists) {
    appendTests({{"Groups Only", 1}, {"Range 3", 2}, {"range 3", 0}});
    auto rec = makeTest("untouched", 5);
    struct Case {
        const char* setting;
        bool found;
    } cases[] = {{"RANGE 3 ", true}, {"Groups Only", false}, {"", false}, {"nobody", false}};
    for (const auto& c : cases) {
        codes.FileErrorState = FileError::FaultAndCloseFailed;  // cleared by the choice
        EXPECT_EQ(ReadStartupTemplate(files, testFile, c.setting, *rec), c.found) << c.setting;
        EXPECT_EQ(codes.FileErrorState, FileError::None);
    }
    EXPECT_EQ(rec->TestName.str(), "range 3");
    EXPECT_EQ(rec->GroupNo, 0);

    // A foreign file is no error shown to anybody: the defaults are used.
    writeBytes(testFile, std::vector<unsigned char>(50000, 0x41));
    EXPECT_FALSE(ReadStartupTemplate(files, testFile, "Range 3", *rec));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TestTemplatesTest, StampShowsDateAndTimeOfOneClockReading) {
    VirtualClock at(0, EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 59, 999));
    Stamp s = StampNow(at, "yyyy-mm-dd");
    EXPECT_EQ(s.value, at.now());
    EXPECT_EQ(s.date, "2024-03-07");
    EXPECT_EQ(s.time, "09:05");
}

TEST_F(TestTemplatesTest, GroupLabel) {
    EXPECT_EQ(GroupLabel("Range 3", 12), "Range 3  |12");
    EXPECT_EQ(GroupLabel("Range 3", 0), "Range 3");
}

}  // namespace
}  // namespace tnx::testing
