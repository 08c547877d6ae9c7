// Renaming tests: the four options, their conflict tests and the head rewrite.

#include "library/record_rename.h"

#include "library/library_fixture.h"

namespace tnx::testing {
namespace {

using Tests = std::vector<std::pair<std::string, int>>;

// After SetUp the records are numbered in order: 1 Alpha/0, 2 Alpha/1, 3 Beta/1, 4 ALPHA/2, 5
// Gamma/0, 6 Beta/2, 7 alpha/5. Later record numbers and activeTests indexes rely on this order.
class RecordRenameTest : public LibraryTest {
  protected:
    void SetUp() override {
        // "Alpha": template and groups 1, 2, 5; "Beta": groups 1, 2; "Gamma": template only.
        appendTests({{"Alpha", 0},
                     {"Alpha", 1},
                     {"Beta", 1},
                     {"ALPHA", 2},
                     {"Gamma", 0},
                     {"Beta", 2},
                     {"alpha", 5}});
    }
};

// The old name " alpha " matches "Alpha", "ALPHA" and "alpha" ignoring case and surrounding
// spaces, and "  Delta " is stored trimmed. SelectedGroup with group 2 renames only record 4.
// Template renames only group 0 (record 1). AllGroups renames every nonzero group (records 2, 4
// and 7). GroupsAndTemplate renames all four. Beta and Gamma are never touched.
TEST_F(RecordRenameTest, EachOptionRenamesItsRecords) {
    struct Case {
        RenameOption option;
        int group;
        Tests expected;
    } cases[] = {
        {RenameOption::SelectedGroup,
         2,
         {{"Alpha", 0},
          {"Alpha", 1},
          {"Beta", 1},
          {"Delta", 2},
          {"Gamma", 0},
          {"Beta", 2},
          {"alpha", 5}}},
        {RenameOption::Template,
         1,
         {{"Delta", 0},
          {"Alpha", 1},
          {"Beta", 1},
          {"ALPHA", 2},
          {"Gamma", 0},
          {"Beta", 2},
          {"alpha", 5}}},
        {RenameOption::AllGroups,
         1,
         {{"Alpha", 0},
          {"Delta", 1},
          {"Beta", 1},
          {"Delta", 2},
          {"Gamma", 0},
          {"Beta", 2},
          {"Delta", 5}}},
        {RenameOption::GroupsAndTemplate,
         1,
         {{"Delta", 0},
          {"Delta", 1},
          {"Beta", 1},
          {"Delta", 2},
          {"Gamma", 0},
          {"Beta", 2},
          {"Delta", 5}}},
    };
    // Every case starts from these bytes, so one option's renames cannot hide or cause another's.
    const auto original = fileBytes(testFile);
    for (const auto& c : cases) {
        writeBytes(testFile, original);
        EXPECT_TRUE(RenameTests(files, testFile, " alpha ", c.group, "  Delta ", c.option));
        EXPECT_EQ(activeTests(), c.expected) << RenameOptionText(c.option);
        EXPECT_TRUE(prompt.shown.empty());
        // Only the heads change.
        const auto after = fileBytes(testFile);
        ASSERT_EQ(after.size(), original.size());
        // Each record is 40534 bytes. Only its first 45 bytes, the head, may change, so the
        // comparison covers byte 45 to the record's end.
        for (size_t n = 0; n < after.size() / 40534; ++n)
            EXPECT_TRUE(std::equal(after.begin() + n * 40534 + 45, after.begin() + (n + 1) * 40534,
                                   original.begin() + n * 40534 + 45));
    }
}

// A new name that matches an existing record of an affected group, ignoring case, is refused. The
// refusal shows its message and leaves the file byte for byte unchanged. "Gamma" for group 1 is
// allowed because Gamma has only a template. Renaming Alpha to "ALPHA" or "alpha" still conflicts,
// because Alpha's own records match. With GroupsAndTemplate the template message comes first.
TEST_F(RecordRenameTest, ConflictsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* newName;
        RenameOption option;
        int group;
        const char* message;  // empty: allowed
    } cases[] = {
        {"Beta", RenameOption::SelectedGroup, 2,
         "Sorry, the new name for group number 2 already exists."},
        {"Gamma", RenameOption::SelectedGroup, 1, ""},  // only Gamma's template exists
        {"gamma", RenameOption::Template, 1,
         "Sorry, the new name for the template already exists."},
        {"Gamma", RenameOption::GroupsAndTemplate, 1,
         "Sorry, the new name for the template already exists."},
        {"Beta", RenameOption::AllGroups, 1,
         "Sorry, the new name for at least one group number already exists."},
        {"Beta", RenameOption::GroupsAndTemplate, 1,
         "Sorry, the new name for at least one group number already exists."},
        {"ALPHA", RenameOption::GroupsAndTemplate, 1,
         "Sorry, the new name for the template already exists."},
        {"alpha", RenameOption::AllGroups, 1,
         "Sorry, the new name for at least one group number already exists."},
    };
    const auto original = fileBytes(testFile);
    for (const auto& c : cases) {
        writeBytes(testFile, original);
        prompt.shown.clear();
        bool done = RenameTests(files, testFile, "Alpha", c.group, c.newName, c.option);
        // done must be true exactly when no message is expected.
        EXPECT_EQ(done, std::string(c.message).empty()) << c.newName;
        if (!done) {
            EXPECT_EQ(prompt.lastText(), c.message) << c.newName;
            EXPECT_EQ(fileBytes(testFile), original) << c.newName;
        }
    }
}

TEST_F(RecordRenameTest, EmptyNewNameAndFailures) {
    // An empty name is accepted: the record gets an empty name.
    EXPECT_TRUE(RenameTests(files, testFile, "Gamma", 0, "   ", RenameOption::Template));
    // Index 4 is record 5, Gamma's template. The name "   " was stored as an empty string.
    EXPECT_EQ(activeTests()[4], (std::pair<std::string, int>{"", 0}));

    // Nothing of the old name fits: nothing renamed, reported with the code.
    EXPECT_FALSE(RenameTests(files, testFile, "Beta", 0, "Zeta", RenameOption::Template));
    EXPECT_EQ(prompt.lastText(), "Error trying to rename.  Error Code: 0");

    // A missing file.
    EXPECT_FALSE(RenameTests(files, dir.file("none.tnx"), "A", 1, "B", RenameOption::AllGroups));
    // A missing file is reported with code 6.
    EXPECT_EQ(prompt.lastText(), "Error trying to rename.  Error Code: 6");
}

// The new name is cut to 30 characters before the conflict check. The first rename stores the
// 30-character prefix as Gamma's template name. The second new name differs only after character
// 30, so it collides with that stored name and nothing is written.
TEST_F(RecordRenameTest, ANameLongerThanTheFieldIsCheckedAsItWillBeStored) {
    const std::string stored = "A very long new test name that";  // 30 characters
    ASSERT_TRUE(
        RenameTests(files, testFile, "Gamma", 0, stored + " is long", RenameOption::Template));
    const auto before = fileBytes(testFile);
    EXPECT_FALSE(
        RenameTests(files, testFile, "Alpha", 0, stored + " was long", RenameOption::Template));
    EXPECT_EQ(prompt.lastText(), "Sorry, the new name for the template already exists.");
    EXPECT_EQ(fileBytes(testFile), before);
}

TEST_F(RecordRenameTest, NewNameIsCutToThirtyCharacters) {
    // Lowercase "beta" matches the Beta records. The 40-character name is stored cut to 30.
    EXPECT_TRUE(
        RenameTestRecords(files, testFile, "beta", std::string(40, 'x'), RenameAllGroups, 0));
    TestHead head;
    // Record 6 is Beta's group 2.
    ASSERT_TRUE(files.IsActiveTestRecord(testFile, 6, &head));
    EXPECT_EQ(head.TestName.str(), std::string(30, 'x'));
}

}  // namespace
}  // namespace tnx::testing

namespace tnx::testing {
namespace {

// Names match without regard to letter case, so "Beta" and "beta" may both hold group 2: the
// record the operator picked is the one renamed, and a pick that no longer holds the old name
// and group renames nothing.
TEST_F(RecordRenameTest, TheSelectedGroupOptionRenamesThePickedRecord) {
    // Record 8 makes two records, 6 and 8, match "beta" group 2 ignoring case.
    appendTests({{"beta", 2}});  // record 8; "Beta" group 2 is record 6
    struct Case {
        const char* what;
        int recordNo;
        bool done;
        FileError code;
        Tests changed;  // records 6 and 8 afterwards
    } cases[] = {
        {"the second", 8, true, FileError::None, {{"Beta", 2}, {"Zeta", 2}}},
        {"the first", 6, true, FileError::None, {{"Zeta", 2}, {"beta", 2}}},
        {"moved away", 5, false, FileError::FileChanged, {{"Beta", 2}, {"beta", 2}}},
        {"past the end", 9, false, FileError::FileChanged, {{"Beta", 2}, {"beta", 2}}},
    };
    const auto original = fileBytes(testFile);
    for (const auto& c : cases) {
        writeBytes(testFile, original);
        prompt.shown.clear();
        // The trailing argument is the record number the operator picked. Only that record is
        // renamed.
        EXPECT_EQ(RenameTests(files, testFile, "beta", 2, "Zeta", RenameOption::SelectedGroup,
                              c.recordNo),
                  c.done)
            << c.what;
        EXPECT_EQ(codes.FileErrorState, c.code) << c.what;
        const auto after = activeTests();
        // Indexes 5 and 7 are records 6 and 8.
        EXPECT_EQ((Tests{after[5], after[7]}), c.changed) << c.what;
        if (!c.done) {
            EXPECT_TRUE(prompt.shown.empty()) << c.what;  // the caller says so
        }
    }
}

}  // namespace
}  // namespace tnx::testing
