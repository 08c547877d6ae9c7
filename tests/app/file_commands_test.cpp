// The six file commands of the Setup menu.

#include "app/file_commands.h"

#include <cstring>

#include "app/template_commands.h"
#include "app_fixture.h"
#include "library/record_listing.h"

namespace tnx::testing {
namespace {

using FileMenus = AppTest;

// The dialog is scripted with one path. The new file is created at 205 bytes, lists no gun
// records, carries the gun identifier, and becomes the gun file setting without any message.
TEST_F(FileMenus, ANewGunFileHoldsOnlyThePlaceholderAndBecomesCurrent) {
    MainWindow& w = start();
    const std::string path = folder.file("guns/spring/new guns.tnx");
    prompt.paths = {path};
    w.fileCommands().Newgunfile1Click();
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0], "Enter a New Gun Data File Name");
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ctx->Settings.GunFile, path);
    EXPECT_EQ(sizeOf(path), 205);
    EXPECT_TRUE(ctx->Files.HasIdentifier(RecordKind::Gun, path));
    EXPECT_TRUE(ListGunRecords(ctx->Files, path).empty());

    // The first template saved into it goes over the placeholder as record 1.
    type(Parameter::GunName, "M2HB");
    w.templates().saveGun();
    EXPECT_EQ(prompt.lastText(), "Gun template saved.\r\n\r\nNo errors reported.");
    // The size is still 205 after the save because the template overwrites the placeholder rather
    // than being appended, which is why it comes back as record 1.
    EXPECT_EQ(sizeOf(path), 205);
    const std::vector<GunEntry> guns = ListGunRecords(ctx->Files, path);
    ASSERT_EQ(guns.size(), 1u);
    EXPECT_EQ(guns[0].RecordNo, 1);
    EXPECT_EQ(guns[0].Gun.GunName.str(), "M2HB");
}

// Writing "x" first makes the path exist. The refusal with error 0022 must leave both the prior
// setting and the file's contents untouched.
TEST_F(FileMenus, ANewFileThatExistsIsRefused) {
    MainWindow& w = start();
    folder.write("taken.tnx", "x");
    const std::string old = ctx->Settings.TestFile;
    prompt.paths = {folder.file("taken.tnx")};
    w.fileCommands().Newtestfile1Click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "<<< File Already Exists >>>\r\n\r\nThe prior file setting is still in use.\r\nUse "
              "the \"Current test file\" option to\r\nchange to an existing test file.\r\nError "
              "No: 0022");
    EXPECT_EQ(ctx->Settings.TestFile, old);
    EXPECT_EQ(folder.read("taken.tnx"), "x");
}

TEST_F(FileMenus, ANewTestFileLeavesTheCurrentDescriptionAsItWas) {
    MainWindow& w = start();
    // A full copy of the current test description is taken before the command so that memcmp can
    // later compare every byte of the record.
    const auto before = std::make_unique<TestRecord>(*ctx->Test);
    prompt.paths = {folder.file("new tests.tnx")};
    w.fileCommands().Newtestfile1Click();
    // The new test file is written to disk at once, yet the description on screen stays byte for
    // byte as it was.
    EXPECT_EQ(sizeOf(folder.file("new tests.tnx")), 40534);
    EXPECT_EQ(std::memcmp(before.get(), ctx->Test.get(), sizeof(TestRecord)), 0);
    EXPECT_EQ(ctx->Settings.TestFile, folder.file("new tests.tnx"));
}

// The picked path lies in a folder that does not exist yet. The command creates the folder "later"
// and takes the path, but it does not create the file.
TEST_F(FileMenus, ACurrentFileThatDoesNotExistYetIsTakenWithoutCreatingIt) {
    MainWindow& w = start();
    const std::string path = folder.file("later/tests.tnx");
    prompt.paths = {path};
    w.fileCommands().Currenttestfile1Click();
    EXPECT_EQ(prompt.dialogs.at(0), "Select Current Test Data File");
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(ctx->Settings.TestFile, path);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("later")));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The file holds only a test template, so as a gun file it fails the kind check with error 0017.
TEST_F(FileMenus, AFileOfAnotherKindIsNotTaken) {
    store(folder.file("tests.tnx"), *record("Lot 9", 0));
    MainWindow& w = start();
    const std::string old = ctx->Settings.GunFile;
    prompt.paths = {folder.file("tests.tnx")};
    w.fileCommands().Currentgunfile1Click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].text,
              "<<< Not a valid gun file >>>\r\n\r\nThe prior file setting is still in use.\r\n"
              "Error No: 0017");
    EXPECT_EQ(ctx->Settings.GunFile, old);

    // The same file is a valid test file.
    prompt.paths = {folder.file("tests.tnx")};
    // Taking that same file as the test file succeeds, so the refusal above comes from the file's
    // kind and not from the file being unreadable.
    w.fileCommands().Currenttestfile1Click();
    EXPECT_EQ(ctx->Settings.TestFile, folder.file("tests.tnx"));
}

// No paths are scripted, so each dialog returns as cancelled. Both captions are recorded, while
// the load file setting and the message list stay unchanged.
TEST_F(FileMenus, ACancelledDialogChangesNothing) {
    MainWindow& w = start();
    const std::string old = ctx->Settings.LoadFile;
    w.fileCommands().Newloadfile1Click();
    w.fileCommands().Crrentloadfile1Click();
    EXPECT_EQ(prompt.dialogs.size(), 2u);
    EXPECT_EQ(prompt.dialogs[0], "Enter a New Load Data File Name");
    EXPECT_EQ(prompt.dialogs[1], "Select Current Load Data File");
    EXPECT_EQ(ctx->Settings.LoadFile, old);
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
}  // namespace tnx::testing
