// The Tools menu: copy tests with its question, file choice and errors; the delete items' modes;
// renaming with its options, conflicts and the update of the current description; and the picks
// another station changed before the copy or rename acted on them.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <deque>

#include "app/data_browser.h"
#include "app/record_picks.h"
#include "app/rename_dialog.h"
#include "app/tools_commands.h"
#include "app_fixture.h"
#include "library/picked_records.h"
#include "library/record_delete.h"
#include "support/find_control.h"

namespace tnx::testing {
namespace {

class Tools : public AppTest {
  protected:
    MainWindow& begin() {
        store(testFile(), *record("Lot 9", 0));
        store(testFile(), *record("Lot 9", 1, 3));
        store(testFile(), *record("Lot 9", 2, 5));
        store(testFile(), *record("Other", 1));
        ctx = std::make_unique<AppContext>(folder.path(), prompt, clock);
        browsing = std::make_unique<BrowsingPicker>(*ctx);
        window = std::make_unique<MainWindow>(*ctx, browsing.get());
        window->showAbout = [](const QString&) {};
        return *window;
    }
    void otherStationDeletes(int n) {
        StatusCodes codes;
        RecordFiles other(codes, prompt, clock);
        ASSERT_TRUE(DeleteTestRecords(other, testFile(), {n}));
    }
    std::unique_ptr<BrowsingPicker> browsing;
};

TEST_F(Tools, TheMenuHoldsEveryItem) {
    MainWindow& w = begin();
    QStringList items;
    for (QAction* a : control<QMenu>(w, "PopupMenuTools")->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"&Copy test(s)...", "&Delete", "&Export reports / data",
                                  "&Rename tests..."}));
    QStringList deletes;
    for (QAction* a : w.tools().Delete1->actions()) deletes << a->text();
    EXPECT_EQ(deletes, (QStringList{"Delete &Gun(s)...", "Delete &Load(s)...", "Delete &Test(s)...",
                                    "Delete Test T&emplate(s)..."}));
    EXPECT_TRUE(control<QPushButton>(w, "bbnTools1")->isEnabled());

    w.tools().DelGunClick();
    w.tools().DelLoadClick();
    w.tools().DelTestClick();
    w.tools().DelTemplatesClick();
    EXPECT_EQ(browsing->opened,
              (std::vector<std::pair<BrowseMode, bool>>{{BrowseMode::DeleteGuns, false},
                                                        {BrowseMode::DeleteLoads, false},
                                                        {BrowseMode::DeleteTests, false},
                                                        {BrowseMode::DeleteTests, true}}));
}

TEST_F(Tools, CopyAsksForTheFileAndRefusesTheCurrentOrAForeignOne) {
    MainWindow& w = begin();
    const std::string copyTo = ctx->Settings.CopyFile;
    const std::string foreign = folder.file("foreign.tnx");
    writeForeignTestFile(foreign);
    page().EditTestName->setText("On the page");

    browsing->scripts = {markRows({0, 2})};
    prompt.answers = {Answer::No, Answer::Ok, Answer::No, Answer::Ok, Answer::Yes};
    prompt.paths = {foreign, testFile()};
    w.tools().Copytests1Click();
    ASSERT_GE(prompt.shown.size(), 5u);
    EXPECT_EQ(prompt.shown[0].text,
              "Copy 2 test(s) to the file:\r\n\r\n" + copyTo +
                  "\r\n\r\nClick Yes if correct,  No to change file,  or Cancel");
    EXPECT_EQ(prompt.shown[1].text,
              "<<< Not a valid test file >>>\r\n\r\nIf the \"copy to\" file exists, it\r\nmust be "
              "a valid Tarnex test file.\r\nError No: 0011");
    EXPECT_EQ(prompt.shown[3].text,
              "<<< Not a valid test file >>>\r\n\r\nCan't copy to the current\r\nTarnex test "
              "file.\r\nError No: 0010");
    EXPECT_EQ(prompt.lastText(), "2 of 2 test records copied to:\r\n\r\n" + copyTo);
    EXPECT_EQ(records(copyTo), 2);
    EXPECT_EQ(read(copyTo, 2)->TestName.str(), "Other");
    // The current description is the page's, as before.
    EXPECT_EQ(ctx->Test->TestName.str(), "On the page");
    EXPECT_TRUE(w.isEnabled());

    browsing->scripts = {markRows({})};
    w.tools().Copytests1Click();
    EXPECT_EQ(prompt.lastText(), "No tests were selected to copy");
}

// The page is read into the current record only once the operator has said Yes: Cancel at the
// question, or No with the file dialog cancelled and then Cancel, copies nothing and leaves the
// current record as it was.
TEST_F(Tools, ACancelledCopyLeavesTheCurrentRecordAlone) {
    MainWindow& w = begin();
    ctx->Test->TestName = "Before";
    page().EditTestName->setText("On the page");
    const struct {
        std::deque<Answer> answers;
        size_t questions;
    } cases[] = {
        {{Answer::Cancel}, 1},
        // No opens the file dialog; cancelled, the question comes back and is cancelled.
        {{Answer::No, Answer::Cancel}, 2},
    };
    for (const auto& c : cases) {
        browsing->scripts = {markRows({0})};
        prompt.shown.clear();
        prompt.answers = c.answers;
        prompt.paths = {""};
        w.tools().Copytests1Click();
        EXPECT_TRUE(prompt.answers.empty());
        EXPECT_EQ(prompt.shown.size(), c.questions);
        for (const auto& m : prompt.shown)
            EXPECT_EQ(m.text.rfind("Copy 1 test(s) to the file:", 0), 0u) << m.text;
        EXPECT_EQ(ctx->Test->TestName.str(), "Before");
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(records(ctx->Settings.CopyFile), 0);
    }
}

// The browser only picks; the delete items delete through the gate and tell the windows. Records
// another station moved after the listing are not deleted: the list is shown again.
TEST_F(Tools, DeletesGoThroughTheGateAndListAgainWhenTheFileChanged) {
    MainWindow& w = begin();
    std::vector<RecordFileChange> changes;
    QObject::connect(&ctx->FileEvents, &RecordFileEvents::recordFileChanged,
                     [&](const RecordFileChange& c) { changes.push_back(c); });
    // Listed: 0 Lot 9|1 (record 2), 1 Lot 9|2 (3), 2 Other|1 (4).
    browsing->scripts = {[&](DataBrowser& d) {
                             d.GridDoubleClick(0);
                             otherStationDeletes(2);  // "Other" moves into record 2
                             d.bbnOKClick();
                         },
                         markRows({1})};  // listed again: 0 Other|1 (2), 1 Lot 9|2 (3)
    w.tools().DelTestClick();
    EXPECT_EQ(prompt.shown.at(0).text, kFileChangedText);
    EXPECT_EQ(browsing->opened.size(), 2u);
    EXPECT_EQ(records(testFile()), 2);
    EXPECT_EQ(read(testFile(), 2)->TestName.str(), "Other");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].path, testFile());
    EXPECT_FALSE(changes[0].switched);

    // The templates: the groups stay.
    browsing->scripts = {[](DataBrowser& d) {
        d.SelectAllClick();
        d.bbnOKClick();
    }};
    w.tools().DelTemplatesClick();
    EXPECT_EQ(browsing->opened.back(),
              (std::pair<BrowseMode, bool>{BrowseMode::DeleteTests, true}));
    EXPECT_EQ(records(testFile()), 1);
    EXPECT_EQ(read(testFile(), 1)->TestName.str(), "Other");
    EXPECT_EQ(changes.size(), 2u);
}

// A record another station changed between the listing and the read (replay, load, modify) is
// not read: the operator is told and the list is shown again.
TEST_F(Tools, AOneRecordPickAnotherStationChangedIsNotRead) {
    begin();
    struct StalePicker : RecordPicker {
        std::vector<BrowsePick> picks;
        BrowsePick pick(BrowseMode, bool) override {
            if (picks.empty()) return {};
            BrowsePick p = picks.front();
            picks.erase(picks.begin());
            return p;
        }
    } stale;
    auto listed = [&](int n) {
        auto rec = read(testFile(), n);
        return BrowsePick{BrowseResult::Chosen,
                          RecordKind::Test,
                          testFile(),
                          {{n, rec->TestName.raw(), rec->GroupNo, rec->TestDate}}};
    };
    stale.picks = {listed(2), listed(4)};
    otherStationDeletes(2);  // "Other" moves into record 2
    ctx->Test->TestName = "Before";
    EXPECT_EQ(PickAndRead(*ctx, stale, BrowseMode::Replay, false, *ctx->Test),
              BrowseResult::Cancelled);
    EXPECT_EQ(prompt.shown.size(), 2u);  // once for each stale pick
    EXPECT_EQ(prompt.lastText(), kFileChangedText);
    EXPECT_EQ(ctx->Test->TestName.str(), "Before");

    prompt.shown.clear();
    stale.picks = {listed(3)};
    EXPECT_EQ(PickAndRead(*ctx, stale, BrowseMode::Replay, false, *ctx->Test),
              BrowseResult::Chosen);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(int(ctx->Test->GroupNo), 2);
}

TEST_F(Tools, PicksAnotherStationChangedAreListedAgainBeforeACopyOrRename) {
    MainWindow& w = begin();
    // Copy: record 2 ("Lot 9" group 1) is marked, then deleted elsewhere ("Other" moves in).
    browsing->scripts = {[&](DataBrowser& d) {
                             d.GridDoubleClick(0);
                             d.bbnOKClick();
                             otherStationDeletes(2);
                         },
                         markRows({0})};
    prompt.answers = {Answer::Ok, Answer::Yes};
    w.tools().Copytests1Click();
    EXPECT_EQ(prompt.shown.at(0).text, kFileChangedText);
    EXPECT_EQ(browsing->opened.size(), 2u);
    // Listed again, the first group is now "Other" group 1 in record 2; that one is copied.
    EXPECT_EQ(read(ctx->Settings.CopyFile, 1)->TestName.str(), "Other");
    EXPECT_EQ(records(ctx->Settings.CopyFile), 1);

    // Rename: the pick changes before the dialog opens; nothing is renamed, the list comes back.
    prompt.shown.clear();
    browsing->opened.clear();
    browsing->scripts = {[&](DataBrowser& d) {
        d.selectRow(1);  // "Lot 9" group 2, record 3
        d.bbnOKClick();
        otherStationDeletes(1);
    }};
    int dialogs = 0;
    w.runDialog = [&](QDialog&) { return ++dialogs; };
    w.tools().RenameTestsClick();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(prompt.shown.at(0).text, kFileChangedText);
    EXPECT_EQ(browsing->opened.size(), 2u);  // the second time the user cancelled
}

TEST_F(Tools, RenameOptionsConflictsAndTheCurrentDescription) {
    MainWindow& w = begin();
    page().EditTestName->setText("lot 9");
    page().EditTestGroup->setText("2");
    struct Step {
        int row;  // of the groups list: 0 Lot 9|1, 1 Lot 9|2, 2 Other|1
        int option;
        const char* newName;
        const char* newGroupText;
        std::string message;
    } steps[] = {
        {0, 0, "Other", "1", "Sorry, the new name for group number 1 already exists."},
        {0, 1, "Other", "0", "Renaming completed"},  // "Other" has no template
        // Only the letter case differs: the new name already exists.
        {0, 0, "LOT 9", "1", "Sorry, the new name for group number 1 already exists."},
        {2, 2, "Lot 9", "> 0", "Sorry, the new name for at least one group number already exists."},
        {1, 3, " New ", "=> 0", "Renaming completed"},
    };
    for (const Step& s : steps) {
        browsing->scripts = {pickRow(s.row)};
        w.runDialog = [&](QDialog& dlg) {
            auto& d = static_cast<RenameDialog&>(dlg);
            EXPECT_EQ(d.objectName(), "TFormRename");
            EXPECT_EQ(d.EditNewGroup->text(), d.EditCurrGroup->text());
            d.Options[s.option]->click();
            EXPECT_EQ(d.EditNewGroup->text().toStdString(), s.newGroupText);
            d.EditNewName->setText(QString::fromLatin1(s.newName));
            d.bbnRenameClick();
            EXPECT_EQ(d.TimerClose->isActive(), s.message == "Renaming completed");
            EXPECT_EQ(d.TimerClose->interval(), 100);
            return 0;
        };
        prompt.shown.clear();
        w.tools().RenameTestsClick();
        EXPECT_EQ(prompt.lastText(), s.message) << s.newName;
        if (s.message == "Renaming completed") {
            EXPECT_EQ(prompt.shown.back().buttons, Buttons::Close);
        }
    }
    // Option 1 renamed only the template of "Lot 9"; option 3 then renamed the rest of "Lot 9"
    // and the page, whose group 2 was among them.
    std::vector<std::pair<std::string, int>> names;
    for (int n = 1; n <= 4; ++n)
        names.emplace_back(read(testFile(), n)->TestName.str(), read(testFile(), n)->GroupNo);
    EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{
                         {"Other", 0}, {"New", 1}, {"New", 2}, {"Other", 1}}));
    EXPECT_EQ(page().EditTestName->text(), "New");
}

// The operator comes to type a new name: the caret is in its field when the dialog opens and
// Enter renames (it used to start in the read-only name, with Enter on Cancel).
TEST_F(Tools, RenameStartsInTheNewNameAndEnterRenames) {
    MainWindow& w = begin();
    browsing->scripts = {pickRow(2)};  // Other|1
    QWidget* focus = nullptr;
    w.runDialog = [&](QDialog& dlg) {
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        focus = QApplication::focusWidget();
        EXPECT_EQ(focus, static_cast<RenameDialog&>(dlg).EditNewName);
        if (focus) {
            QTest::keyClicks(focus, "Fresh");
            QTest::keyClick(focus, Qt::Key_Return);
        }
        dlg.hide();
        return dlg.result();
    };
    w.tools().RenameTestsClick();
    EXPECT_EQ(prompt.lastText(), "Renaming completed");
    EXPECT_EQ(read(testFile(), 4)->TestName.str(), "Fresh");
}

}  // namespace
}  // namespace tnx::testing
