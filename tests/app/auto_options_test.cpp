// The automatic options as the main program reads them: reread at each command, folders checked
// then, and the three messages in their order.

#include "app/auto_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program_settings.h"
#include "core/temp_folder.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

using testing::TempFolder;

class AutoOptionsTest : public ::testing::Test {
  protected:
    AutoOptionsTest() {
        std::filesystem::create_directory(dir.file("reports"));
        dir.write("afile", "x");
    }
    void settingsFile(const std::string& report, const std::string& reportFolder,
                      const std::string& exportOn, const std::string& exportFolder) {
        std::string text = "[Program Behavior]\r\n";
        if (!report.empty()) text += "Auto Generate Report=" + report + "\r\n";
        if (!reportFolder.empty()) text += "Auto Report Folder=" + reportFolder + "\r\n";
        if (!exportOn.empty()) text += "Auto Export Test=" + exportOn + "\r\n";
        if (!exportFolder.empty()) text += "Auto Export Folder=" + exportFolder + "\r\n";
        dir.write("tnxparam.ini", text);
    }
    TempFolder dir;
    ProgramSettings s;
    ScriptedPrompt prompt;
    AutoOptions options{s, dir.path(), prompt};
};

TEST_F(AutoOptionsTest, ExportCommandAndReplayOptionSayWhatIsMissing) {
    const std::string good = dir.file("reports");  // no trailing separator: one is added
    const std::string gone = dir.file("gone");
    const std::string file = dir.file("afile");
    struct Case {
        const char *report, *exportOn;
        std::string reportFolder, exportFolder;
        const char* exportMessage;  // of "&Export reports / data"; null: the browser opens
        const char* replayMessage;  // of the replay option; null: it switches on
    };
    const Case cases[] = {
        {"YES", "", good, "", nullptr, nullptr},
        {"true ", "False", gone, good, AutoOptions::kReportFolderMissing,
         AutoOptions::kReportFolderMissing},
        // A usable export does not hide the missing report folder from the export command, but
        // is enough for the replay option.
        {"True", "true", file, good, AutoOptions::kReportFolderMissing, nullptr},
        {"1", "TRUE", good, gone, AutoOptions::kExportFolderMissing,
         AutoOptions::kExportFolderMissing},
        {"1", "no", good, good, AutoOptions::kNoOption, AutoOptions::kNoOption},
        {"", "", "", "", AutoOptions::kNoOption, AutoOptions::kNoOption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " / " + c.exportOn);
        settingsFile(c.report, c.reportFolder, c.exportOn, c.exportFolder);
        prompt.shown.clear();
        EXPECT_EQ(options.CheckExportCommand(), c.exportMessage == nullptr);
        EXPECT_EQ(prompt.lastText(), c.exportMessage ? c.exportMessage : "");

        prompt.shown.clear();
        s.EnableExportOnReplay = false;
        options.EnableExportOnReplayClick();
        EXPECT_EQ(s.EnableExportOnReplay, c.replayMessage == nullptr);
        EXPECT_EQ(options.EnableExportOnReplayChecked(), c.replayMessage == nullptr);
        EXPECT_EQ(prompt.lastText(), c.replayMessage ? c.replayMessage : "");
        if (!prompt.shown.empty()) {
            EXPECT_EQ(prompt.shown.back().kind, MessageKind::Information);
        }

        // Stored on: with an option usable the item is checked and a click switches it off
        // without a word; without one it showed unchecked, and the click says why it is off.
        prompt.shown.clear();
        s.EnableExportOnReplay = true;
        options.EnableExportOnReplayClick();
        EXPECT_FALSE(s.EnableExportOnReplay);
        EXPECT_EQ(prompt.lastText(), c.replayMessage ? c.replayMessage : "");
    }
    settingsFile("True", good, "", "");
    options.Reread();
    EXPECT_EQ(s.AutoReportFolder, good + "/");
}

TEST_F(AutoOptionsTest, ChangesOfTheFolderToolCountAtTheNextCommand) {
    settingsFile("True", dir.file("reports/"), "", "");
    options.Reread();
    EXPECT_TRUE(options.ReportUsable());
    options.EnableExportOnReplayClick();
    ASSERT_TRUE(s.EnableExportOnReplay);

    // The folder tool switches the option off: the mark goes at once, the setting stays on and
    // comes back with the option.
    settingsFile("False", dir.file("reports/"), "", "");
    options.Reread();
    EXPECT_FALSE(options.ReportUsable());
    EXPECT_FALSE(options.EnableExportOnReplayChecked());
    EXPECT_TRUE(s.EnableExportOnReplay);
    settingsFile("True", dir.file("reports/"), "", "");
    options.Reread();
    EXPECT_TRUE(options.EnableExportOnReplayChecked());

    // The report folder deleted behind the program's back.
    settingsFile("True", dir.file("reports/"), "", "");
    std::filesystem::remove(dir.file("reports"));
    EXPECT_FALSE(options.CheckExportCommand());
    EXPECT_EQ(prompt.lastText(), AutoOptions::kReportFolderMissing);
}

}  // namespace
}  // namespace tnx
