// The folder tool driven through its window: start checks, Close, the folder page and OK, with
// the settings file read back as bytes so that every key it does not own is seen to survive.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest/QTest>
#include <filesystem>

#include "core/ini_file.h"
#include "core/temp_folder.h"
#include "pickdir/folder_tool_window.h"
#include "support/mnemonics.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

using testing::TempFolder;

// The settings keys the tool must keep, written with CRLF line endings so that byte comparisons
// also check that endings and key order survive.
const std::string kOthers =
    "[Program Behavior]\r\n"
    "AutoOpenSummary=True\r\n"
    "Auto Generate Report=True\r\n"
    "Auto Report Folder=/kept/reports/\r\n"
    "Auto Export Test=False\r\n"
    "[Program Settings]\r\n"
    "TestFile=/data/TestData.tnx\r\n";

// The fixture writes kOthers into a fresh temporary folder before each test. start() opens the
// window with one mode argument, using that folder as the tool's home. value() reads a Program
// Behavior key back and returns "<absent>" when the key is missing.
class FolderTool : public ::testing::Test {
  protected:
    FolderTool() { dir.write("tnxparam.ini", kOthers); }
    std::unique_ptr<FolderToolWindow> start(const char* mode) {
        return FolderToolWindow::Start({mode}, dir.path(), prompt);
    }
    std::string value(const char* key) {
        IniFile ini;
        ini.load(dir.file("tnxparam.ini"));
        return ini.value("Program Behavior", key).value_or("<absent>");
    }
    TempFolder dir;
    ScriptedPrompt prompt;
};

// Any argument list other than exactly "REPORT" or "EXPORT" is refused with one Cancel-only prompt
// and no window. That covers no arguments, lower or mixed case, two modes, an unknown word and an
// empty string. A folder without tnxparam.ini gets its own message, and the file is not created
// there.
TEST_F(FolderTool, StartNeedsExactlyOneUpperCaseModeAndTheSettingsFile) {
    const std::vector<std::vector<std::string>> bad = {
        {}, {"report"}, {"Export"}, {"REPORT", "EXPORT"}, {"FOLDER"}, {""}};
    for (const auto& args : bad) {
        prompt.shown.clear();
        EXPECT_EQ(FolderToolWindow::Start(args, dir.path(), prompt), nullptr);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.lastText(), "This dialog can't be launched directly");
        EXPECT_EQ(prompt.shown[0].buttons, Buttons::Cancel);
    }
    TempFolder empty;
    prompt.shown.clear();
    EXPECT_EQ(FolderToolWindow::Start({"EXPORT"}, empty.path(), prompt), nullptr);
    EXPECT_EQ(prompt.lastText(), "Could not find the \"tnxparam.ini\" file.");
    EXPECT_EQ(dir.read("tnxparam.ini"), kOthers);
    EXPECT_FALSE(empty.exists("tnxparam.ini"));
}

// REPORT opens on page 0 and EXPORT on page 1. Each page's box starts from the stored option,
// which is True for report and False for export. An option that is on enables Next and disables
// Close, and an option that is off does the reverse. Clicking the box switches the hint text.
TEST_F(FolderTool, PagesFollowTheModeAndTheStoredOption) {
    auto w = start("REPORT");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Auto Generate Report Option");
    EXPECT_EQ(w->Notebook1->currentIndex(), 0);
    EXPECT_TRUE(w->cboxAutoReport->isChecked());
    EXPECT_EQ(w->LabelReportHint->text(),
              "Click the Next button below to select the folder where report files will be "
              "saved, or click the Auto Report Option box to disable this option.");
    EXPECT_TRUE(w->bbnReportNext->isEnabled());
    EXPECT_FALSE(w->bbnReportClose->isEnabled());
    EXPECT_EQ(w->size(), QSize(421, 376));

    auto e = start("EXPORT");
    EXPECT_EQ(e->windowTitle(), "Auto Export Test Option");
    EXPECT_EQ(e->Notebook1->currentIndex(), 1);
    EXPECT_FALSE(e->cboxAutoExport->isChecked());
    EXPECT_EQ(e->LabelExportHint->text(),
              "Click the Close button below to disable this option, or click the Auto Export "
              "Option box to enable it.");
    EXPECT_FALSE(e->bbnExportNext->isEnabled());
    EXPECT_TRUE(e->bbnExportClose->isEnabled());
    e->cboxAutoExport->click();
    EXPECT_EQ(e->LabelExportHint->text(),
              "Click the Next button below to select the folder where exported data files will "
              "be saved, or click the Auto Export Option box to disable this option.");
}

// A value counts as on only for "YES", "true " or "True". "1" and "on" count as off, and a
// trailing space is tolerated. A missing key reads as off, and the folder falls back to the tool's
// own folder.
TEST_F(FolderTool, BooleansReadAsTheMainProgramReadsThem) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"YES", true}, {"true ", true}, {"True", true}, {"1", false}, {"on", false}};
    for (const auto& [text, on] : cases) {
        dir.write("tnxparam.ini", "[Program Behavior]\nAuto Export Test=" + text + "\n");
        EXPECT_EQ(ReadFolderOption(dir.file("tnxparam.ini"), FolderToolMode::Export, dir.path()).on,
                  on)
            << text;
    }
    dir.write("tnxparam.ini", "[Program Behavior]\n");
    const FolderOption absent =
        ReadFolderOption(dir.file("tnxparam.ini"), FolderToolMode::Export, dir.path());
    EXPECT_FALSE(absent.on);
    EXPECT_EQ(absent.folder, dir.path());
}

// Unchecking the box and pressing Close accepts the dialog. It writes Auto Generate Report=False
// and rewrites Auto Report Folder to the tool's own folder. Every other byte, including line
// endings and key order, stays as it was, and no prompt is shown.
TEST_F(FolderTool, CloseSwitchesTheOptionOffAndWritesOnlyItsTwoKeys) {
    auto w = start("REPORT");
    w->cboxAutoReport->click();
    ASSERT_TRUE(w->bbnReportClose->isEnabled());
    w->bbnReportClose->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    std::string expected = kOthers;
    // 11 is the length of "Report=True", and 14 is the length of "/kept/reports/".
    expected.replace(expected.find("Report=True"), 11, "Report=False");
    expected.replace(expected.find("/kept/reports/"), 14, dir.path());
    EXPECT_EQ(dir.read("tnxparam.ini"), expected);
    EXPECT_TRUE(prompt.shown.empty());
}

// A hidden folder can be chosen in the tree. OK stores it with a trailing slash and sets Auto
// Export Test=True, leaving the report folder alone.
TEST_F(FolderTool, OkTakesTheFolderChosenInTheTree) {
    TempFolder target;
    std::filesystem::create_directory(target.file(".hidden"));
    auto w = start("EXPORT");
    w->cboxAutoExport->click();
    w->bbnExportNext->click();
    EXPECT_EQ(w->Notebook1->currentIndex(), 2);
    EXPECT_EQ(w->LabelFolderHeading->text(), "Select a folder for exported data files");
    // Nothing stored: the tool's own folder, as the option reads by default.
    EXPECT_EQ(w->EditPath->text().toStdString() + "/", dir.path());
    EXPECT_TRUE(w->EditPath->isReadOnly());

    w->selectFolder(target.file(".hidden"));
    EXPECT_EQ(w->EditPath->text().toStdString(), target.file(".hidden"));
    w->bbnOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(value("Auto Export Test"), "True");
    EXPECT_EQ(value("Auto Export Folder"), target.file(".hidden/"));
    EXPECT_EQ(value("Auto Report Folder"), "/kept/reports/");

    // Next time the folder page opens at the stored folder.
    auto again = start("EXPORT");
    again->bbnExportNext->click();
    EXPECT_EQ(again->EditPath->text().toStdString(), target.file(".hidden"));
    again->bbnBack->click();
    EXPECT_EQ(again->Notebook1->currentIndex(), 1);
}

// A chosen folder that has since been removed is refused with a Cancel-only prompt. The window
// stays on the folder page with result 0 and the file unchanged.
TEST_F(FolderTool, AFolderGoneOrASettingsFileThatCannotBeWrittenChangesNothing) {
    TempFolder target;
    const std::string gone = target.file("gone");
    std::filesystem::create_directory(gone);
    auto w = start("REPORT");
    w->bbnReportNext->click();
    w->selectFolder(gone);
    std::filesystem::remove(gone);
    w->bbnOK->click();
    EXPECT_EQ(prompt.lastText(), "The folder doesn't exit");
    EXPECT_EQ(prompt.shown.back().buttons, Buttons::Cancel);
    EXPECT_EQ(w->Notebook1->currentIndex(), 2);
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(dir.read("tnxparam.ini"), kOthers);

    ::chmod(dir.file("tnxparam.ini").c_str(), 0444);
    w->selectFolder(target.path());
    w->bbnOK->click();
    EXPECT_EQ(prompt.lastText(), "The settings file\r\n" + dir.file("tnxparam.ini") +
                                     "\r\nis write-protected, so the option was not changed.");
    EXPECT_EQ(dir.read("tnxparam.ini"), kOthers);
    EXPECT_EQ(w->Notebook1->currentIndex(), 2);  // still there to try again or go back
}

// The folder page and the path field agree however the operator comes to it: Next, Back, Next
// shows the stored folder in both; Escape there is Back, not the end of the tool; an empty
// stored folder is the tool's own, as the settings file says.
TEST_F(FolderTool, FolderPageKeepsThePathWithTheTree) {
    dir.write("tnxparam.ini",
              "[Program Behavior]\r\nAuto Export Test=True\r\nAuto Export Folder=\r\n");
    auto w = start("EXPORT");
    // The window is shown so that isVisible can tell whether Escape closed it.
    w->show();
    // The tool's own folder without its trailing slash, the form the path field shows when the
    // stored folder is empty.
    const std::string own = dir.path().substr(0, dir.path().size() - 1);
    for (int visit = 0; visit < 2; ++visit) {
        w->bbnExportNext->click();
        ASSERT_EQ(w->Notebook1->currentIndex(), 2);
        EXPECT_EQ(w->EditPath->text().toStdString(), own) << visit;
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_EQ(w->Notebook1->currentIndex(), 1) << visit;
        EXPECT_TRUE(w->isVisible());
    }
    // Escape on the option page ends the tool, writing nothing.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Ending with Escape leaves the empty folder value as it was.
    EXPECT_EQ(value("Auto Export Folder"), "");
}

// SharedMnemonics lists the accelerator letters used more than once, and the list must be empty on
// each mode's first page and again after Next. Next is enabled by hand so that bbnNextClick leaves
// the first page whatever the stored option is.
TEST_F(FolderTool, EachPageUsesItsMnemonicsOnce) {
    for (const char* mode : {"REPORT", "EXPORT"}) {
        auto w = start(mode);
        EXPECT_EQ(testing::SharedMnemonics(*w), std::vector<std::string>{}) << mode;
        (std::string(mode) == "REPORT" ? w->bbnReportNext : w->bbnExportNext)->setEnabled(true);
        w->bbnNextClick();
        EXPECT_EQ(testing::SharedMnemonics(*w), std::vector<std::string>{}) << mode;
    }
}

}  // namespace
}  // namespace tnx
