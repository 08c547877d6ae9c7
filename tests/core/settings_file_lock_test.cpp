// The settings file is rewritten by two programs; each save must keep the other's keys.

#include "core/settings_file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/ini_file.h"
#include "core/temp_folder.h"

namespace tnx {
namespace {

using testing::TempFolder;

// Two processes each add 60 keys of their own, one locked read-change-write per key. If saves were
// not kept apart, one save could write over a file the other had just changed, and the check for
// all 120 keys plus Kept would fail.
TEST(SettingsFileLock, TwoProcessesSavingAtOnceLoseNoKey) {
    TempFolder dir;
    const std::string path = dir.file("tnxparam.ini");
    dir.write("tnxparam.ini", "[Program Behavior]\r\nKept=1\r\n");
    constexpr int kRounds = 60;
    // Each process adds keys of its own, one read-change-write per key, as tarnx and the folder
    // tool each write only what they own.
    auto writer = [&](const char* prefix) {
        for (int i = 0; i < kRounds; ++i)
            if (UpdateSettingsFile(path, [&](IniFile& ini) {
                    ini.writeInt("Program Behavior", prefix + std::to_string(i), i);
                }) != SettingsUpdate::Written)
                return 1;
        return 0;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit does not unwind the stack, so the child never runs its copy of TempFolder's
    // destructor, which would remove the folder under the parent. Its result becomes the exit
    // status.
    if (child == 0) ::_exit(writer("Tool"));
    const int mine = writer("Main");
    int status = 0;
    // Waiting for the child first ensures both writers are done before the file is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(mine, 0);

    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.value("Program Behavior", "Kept"), "1");
    int missing = 0;
    for (int i = 0; i < kRounds; ++i)
        for (const char* prefix : {"Main", "Tool"})
            missing += !ini.hasKey("Program Behavior", prefix + std::to_string(i));
    EXPECT_EQ(missing, 0);
    // The original file used CRLF endings, and every save must keep them.
    EXPECT_TRUE(ini.crlf());
    int entries = 0;  // no temporary file left behind
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    // Only the settings file itself may remain in the folder.
    EXPECT_EQ(entries, 1);
}

// A missing file is not created, and a write-protected file is neither changed nor handed to the
// change function. Once it is writable, the change is saved with the file's LF endings and
// permission bits unchanged.
TEST(SettingsFileLock, MissingAndWriteProtectedFilesAreLeftAlone) {
    TempFolder dir;
    const std::string path = dir.file("tnxparam.ini");
    int calls = 0;
    auto change = [&](IniFile& ini) {
        ++calls;
        ini.writeBool("Program Behavior", "Auto Export Test", true);
    };
    // No file to update gives Missing instead of a new file.
    EXPECT_EQ(UpdateSettingsFile(path, change), SettingsUpdate::Missing);
    EXPECT_FALSE(dir.exists("tnxparam.ini"));

    dir.write("tnxparam.ini", "[Program Behavior]\nAuto Export Test=False\n");
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(UpdateSettingsFile(path, change), SettingsUpdate::ReadOnly);
    EXPECT_EQ(dir.read("tnxparam.ini"), "[Program Behavior]\nAuto Export Test=False\n");
    // The change function was never called, neither for the missing file nor for the read-only
    // one.
    EXPECT_EQ(calls, 0);

    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(UpdateSettingsFile(path, change), SettingsUpdate::Written);
    // The original used LF endings, and the saved file keeps them.
    EXPECT_EQ(dir.read("tnxparam.ini"), "[Program Behavior]\nAuto Export Test=True\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the user's permissions survive the replacement
}

}  // namespace
}  // namespace tnx
