/*
 * Checks the path helpers, the search for the program folder and the choice of free output names,
 * all in temporary folders. The program folder follows the environment variable when it is set,
 * resolved through symlinks, and otherwise the folder of the running executable. Numbered names
 * delete an old file of that name when they can, and count past any candidate that stays.
 */
#include "core/program_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/temp_folder.h"

namespace tnx {
namespace {

using testing::TempFolder;

TEST(ProgramFolder, PathHelpers) {
    // A separator is added only when none ends the path, and the next lines show that either kind
    // of slash counts and an empty path stays empty.
    EXPECT_EQ(IncludeTrailingSeparator("/opt/tarnx"), "/opt/tarnx/");
    EXPECT_EQ(IncludeTrailingSeparator("/opt/tarnx/"), "/opt/tarnx/");
    EXPECT_EQ(IncludeTrailingSeparator("C:\\Tarnx\\"), "C:\\Tarnx\\");
    EXPECT_EQ(IncludeTrailingSeparator(""), "");
    for (const char* abs :
         {"/data/TestData.tnx", "C:\\Tarnx\\TestData.tnx", "d:/x.tnx", "\\\\server\\share\\x.tnx"})
        EXPECT_TRUE(IsAbsolutePath(abs)) << abs;
    // "C:TestData.tnx" names a drive but no root, so it counts as relative.
    for (const char* rel : {"", "TestData.tnx", "sub/TestData.tnx", "C:TestData.tnx"})
        EXPECT_FALSE(IsAbsolutePath(rel)) << rel;
}

TEST(ProgramFolder, FollowsTarnxHomeOrTheExecutable) {
    TempFolder dir;
    std::filesystem::create_symlink(dir.path(), dir.file("link"));
    // The variable is saved here and restored at the end, so later tests see the environment
    // unchanged.
    const char* saved = std::getenv("TARNX_HOME");
    std::string savedValue = saved ? saved : "";

    ::setenv("TARNX_HOME", dir.file("link").c_str(), 1);
    // The link is resolved to the canonical folder and a trailing '/' is appended.
    EXPECT_EQ(LocateProgramFolder(), std::filesystem::canonical(dir.path()).string() + "/");
    ::setenv("TARNX_HOME", "", 1);
    // On Linux, /proc/self/exe links to the running executable, so its parent is the expected
    // folder.
    EXPECT_EQ(LocateProgramFolder(),
              std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");

    if (saved)
        ::setenv("TARNX_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("TARNX_HOME");
}

TEST(ProgramFolder, FreeNumberedNameDeletesOldCandidatesAndSkipsWhatStays) {
    TempFolder dir;
    dir.write("Report_1.pdf", "old");
    // Numbering starts at 1; the old Report_1.pdf is deleted and its name returned.
    EXPECT_EQ(FreeNumberedFileName(dir.file("Report"), ".pdf"), dir.file("Report_1.pdf"));
    EXPECT_FALSE(dir.exists("Report_1.pdf"));

    // A candidate that cannot be deleted (here a folder of that name) is passed over.
    std::filesystem::create_directory(dir.file("Report_1.pdf"));
    // An extension given without the dot still produces ".pdf".
    EXPECT_EQ(FreeNumberedFileName(dir.file("Report"), "pdf"), dir.file("Report_2.pdf"));

    // The output name: a deletable file is simply replaced; one that stays gets a number.
    dir.write("Group.xls", "old");
    EXPECT_EQ(UniqueOutputFileName(dir.file("Group.xls")), dir.file("Group.xls"));
    EXPECT_FALSE(dir.exists("Group.xls"));
    std::filesystem::create_directory(dir.file("Group.xls"));
    EXPECT_EQ(UniqueOutputFileName(dir.file("Group.xls")), dir.file("Group_1.xls"));
}

}  // namespace
}  // namespace tnx
