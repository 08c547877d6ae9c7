// The data browser: what each mode picks and does, marking and the selection order, the texts of
// files that list nothing, the searches and view with their restore rule and settings, goto, the
// file button and the large-file warning.

#include "app/data_browser.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <algorithm>

#include "app_fixture.h"
#include "library/picked_records.h"
#include "library/record_gate.h"

namespace tnx::testing {
namespace {

// Adds to the app fixture the browser helpers: fill writes the files before the window starts, and
// open needs the context that start() creates.
class Browser : public AppTest {
  protected:
    // Record 1 the template of "Lot 9", 2 and 3 its groups 1 and 2, 4 group 1 of "Aaa", 5 the
    // template of "Aaa"; one gun and one load template.
    void fill() {
        // Each store with record number 0 appends, so the order of these calls fixes the record
        // numbers listed above.
        store(testFile(), *record("Lot 9", 0));
        auto g1 = record("Lot 9", 1, 4);
        // Only this group carries the gun name "M2"; the gun-name search in
        // SearchesViewAndTheirSettings narrows the tests down to its record, 2.
        g1->Gun.GunName = "M2";
        store(testFile(), *g1);
        store(testFile(), *record("Lot 9", 2, 6));
        store(testFile(), *record("Aaa", 1));
        store(testFile(), *record("Aaa", 0));
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        GunRecord gun;
        ClearGunRecord(gun);
        gun.RecordId.setRaw(kGunRecordId);
        gun.GunName = "Browning";
        gun.MfgModel = "M2 HB";
        // Written as record 1 of the gun file, the single row the LoadGun case expects; the load
        // below is likewise record 1 of its file.
        ASSERT_TRUE(files.WriteGunRecord(folder.file("GunData.tnx"), 0, gun));
        LoadRecord load;
        ClearLoadRecord(load, "a", "b");
        load.RecordId.setRaw(kLoadRecordId);
        load.LoadName = "Ball";
        ASSERT_TRUE(files.WriteLoadRecord(folder.file("LoadData.tnx"), 0, load));
    }

    // gotoName fills the Goto button; an empty name leaves it hidden, as the last check of the
    // goto test shows.
    std::unique_ptr<DataBrowser> open(BrowseMode mode, bool templates = false,
                                      const std::string& gotoName = {}) {
        auto d = std::make_unique<DataBrowser>(*ctx, mode, templates, gotoName);
        d->OpenBrowser();
        return d;
    }
    // Record numbers row by row in display order on the current page, so sorting and filtering can
    // be compared as plain vectors.
    static std::vector<int> shown(DataBrowser& d) {
        std::vector<int> out;
        BrowserModel& m = d.model(d.page());
        for (int r = 0; r < m.rows(); ++r) out.push_back(m.recordNo(r));
        return out;
    }
    // Record numbers in the order picked() hands them back, which differs between printout and
    // delete modes.
    static std::vector<int> selected(const DataBrowser& d) {
        std::vector<int> out;
        for (const PickedRecord& p : d.picked().records) out.push_back(p.RecordNo);
        return out;
    }
    // Marks with the X key on the grid instead of a double click; like the double click, a second
    // press on the same row toggles the mark off.
    void markByKey(DataBrowser& d, int row) {
        d.selectRow(row);
        QTest::keyClick(d.grid(d.page()), Qt::Key_X);
    }
};

using V = std::vector<int>;

// The browser only picks: the record comes back as listed, and reading it through the gate gives
// the stored record.
TEST_F(Browser, OneRecordModesPickTheRecordTheirCallerReads) {
    fill();
    start();
    struct Case {
        BrowseMode mode;
        bool templates;
        const char* ok;
        const char* prompt;
        V rows;
        int pick;  // row
    } cases[] = {
        {BrowseMode::LoadTemplate, true, "&Load", "Click to select a template", {1, 5}, 1},
        {BrowseMode::LoadTemplate, false, "&Load", "Click to select a test", {2, 3, 4}, 1},
        {BrowseMode::Replay, false, "&Replay", "Click to select a test", {2, 3, 4}, 2},
        {BrowseMode::LoadGun, false, "&Load", "Click to select a gun", {1}, 0},
        {BrowseMode::LoadLoad, false, "&Load", "Click to select a load", {1}, 0},
        {BrowseMode::RenameTests, false, "&Rename", "Click to select a test", {2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        // Set before each pick so the check after OK can show that the browser itself read nothing
        // into the current test.
        ctx->Test->TestName = "before";
        auto d = open(c.mode, c.templates);
        EXPECT_EQ(d->bbnOK[d->page()]->text().toStdString(), c.ok);
        EXPECT_EQ(d->statusPrompt().toStdString(), c.prompt);
        EXPECT_EQ(d->objectName(), "TDataDirForm");
        // Templates are the group-0 records 1 and 5; tests are records 2, 3 and 4, in stored order
        // since DataDirSort is not set here.
        ASSERT_EQ(shown(*d), c.rows) << c.ok;
        // The one-record modes have no Mark column, so columnOf gives a negative index.
        EXPECT_FALSE(d->model(d->page()).columnOf(BrowserColumn::Mark) >= 0);
        d->selectRow(c.pick);
        d->bbnOKClick();
        EXPECT_EQ(d->result(), BrowseResult::Chosen);
        // The row maps back to a record number, e.g. Replay picks row 2 of {2, 3, 4}, record 4
        // ("Aaa" group 1).
        const int n = c.rows[c.pick];
        ASSERT_EQ(selected(*d), V{n});
        EXPECT_EQ(ctx->Test->TestName.str(), "before");  // nothing read by the browser
        const BrowsePick& p = d->picked();
        // The gate does the reading the browser leaves to its caller; each kind is checked against
        // what fill stored.
        RecordGate gate(ctx->Files);
        if (c.mode == BrowseMode::LoadGun) {
            EXPECT_EQ(p.path, folder.file("GunData.tnx"));
            EXPECT_EQ(gate.ReadGun(p.path, p.records[0], ctx->Gun).result, GateResult::Done);
            EXPECT_EQ(ctx->Gun.GunName.str(), "Browning");
        } else if (c.mode == BrowseMode::LoadLoad) {
            EXPECT_EQ(p.kind, RecordKind::Load);
            EXPECT_EQ(gate.ReadLoad(p.path, p.records[0], ctx->Load).result, GateResult::Done);
            EXPECT_EQ(ctx->Load.LoadName.str(), "Ball");
        } else {
            EXPECT_EQ(p.path, testFile());
            EXPECT_EQ(gate.ReadTest(p.path, p.records[0], *ctx->Test).result, GateResult::Done);
            auto stored = read(testFile(), n);
            EXPECT_EQ(int(ctx->Test->GroupNo), int(stored->GroupNo));
            EXPECT_EQ(ctx->Test->TestName.str(), stored->TestName.str());
        }
    }
}

// Marking rows 4, 2 and 3 (screen order by name: Aaa 1, Lot 9 1, Lot 9 2) gives the screen order
// in a printout mode and ascending record numbers in a delete mode.
TEST_F(Browser, ManyRecordModesCollectTheMarkedRows) {
    fill();
    start();
    // Sorting by name lists Aaa 1 (record 4) before Lot 9 1 and Lot 9 2 (records 2 and 3).
    ctx->Settings.DataDirSort = true;
    auto print = open(BrowseMode::PrintOut);
    ASSERT_EQ(shown(*print), (V{4, 2, 3}));
    EXPECT_EQ(print->statusPrompt().toStdString(), "Double click to select tests");
    EXPECT_EQ(print->model(BrowserPage::Test).columnOf(BrowserColumn::Mark), 0);
    // Traced: row 2 (record 3) is marked, then row 0 (record 4), then row 1 (record 2) by double
    // click; the X key unmarks row 1 and the second double click marks it again.
    markByKey(*print, 2);
    markByKey(*print, 0);
    print->GridDoubleClick(1);
    markByKey(*print, 1);  // toggles back off
    print->GridDoubleClick(1);
    EXPECT_EQ(print->model(BrowserPage::Test).cellText(1, BrowserColumn::Mark), "X");
    print->bbnOKClick();
    EXPECT_EQ(print->result(), BrowseResult::Chosen);
    // Marked in the order 3, 4, 2 but returned in screen order 4, 2, 3.
    EXPECT_EQ(selected(*print), (V{4, 2, 3}));
    EXPECT_EQ(print->picked().records[0].StoredName, "Aaa");
    EXPECT_EQ(print->picked().records[0].GroupNo, 1);

    // With the template flag only records 1 and 5 are listed, so Select All marks two rows.
    auto del = open(BrowseMode::DeleteTests, true);
    EXPECT_EQ(del->statusPrompt().toStdString(), "Double click to select templates");
    del->SelectAllClick();
    EXPECT_EQ(del->model(BrowserPage::Test).markedCount(), 2);
    del->DeselectAllClick();
    del->bbnOKClick();
    // OK with no marks shows the message and leaves the dialog undecided; the file still holds all
    // five records.
    EXPECT_EQ(prompt.lastText(), "Nothing was selected for deletion");
    EXPECT_EQ(records(testFile()), 5);
    del->SelectAllClick();
    del->bbnOKClick();
    // The delete mode returns ascending record numbers whatever the screen order.
    EXPECT_EQ(selected(*del), (V{1, 5}));
    EXPECT_EQ(del->result(), BrowseResult::Chosen);
    // The browser only picks; the Tools menu deletes through the gate.
    EXPECT_EQ(records(testFile()), 5);
}

TEST_F(Browser, FilesThatListNothingShowTheirTextAndHaveNothingToLoad) {
    // Without fill the test file does not exist, which gives the first case's text.
    start();
    const std::string foreign = folder.file("foreign.tnx");
    writeForeignTestFile(foreign);
    const std::string onlyTemplate = folder.file("template.tnx");
    // A file holding only a group-0 record has nothing to list as a test.
    store(onlyTemplate, *record("T", 0));
    struct Case {
        std::string file;
        std::string text;
    } cases[] = {
        {testFile(), "Test file empty or missing:  " + testFile()},
        {foreign, "Test file fails ID check:  " + foreign},
        {onlyTemplate, "Test file empty or no tests to view"},
    };
    for (const Case& c : cases) {
        ctx->Settings.TestFile = c.file;
        auto d = open(BrowseMode::Replay);
        BrowserModel& m = d->model(BrowserPage::Test);
        ASSERT_TRUE(m.showsMessage());
        EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString().toStdString(), c.text);
        // The message row gets a fixed width of 535 for column 0 in every case.
        EXPECT_EQ(d->grid(BrowserPage::Test)->columnWidth(0), 535);
        d->bbnOKClick();
        EXPECT_EQ(prompt.lastText(), "Nothing to load");
        EXPECT_EQ(d->result(), BrowseResult::NothingToLoad);
    }
    auto gun = open(BrowseMode::LoadGun);
    EXPECT_EQ(gun->model(BrowserPage::Gun)
                  .data(gun->model(BrowserPage::Gun).index(0, 0), Qt::DisplayRole)
                  .toString(),
              QString::fromStdString("Gun file empty or missing:  " + folder.file("GunData.tnx")));
}

TEST_F(Browser, SearchesViewAndTheirSettings) {
    fill();
    start();
    ProgramSettings& s = ctx->Settings;
    s.DataDirGunChk = true;
    s.DataDirGunName = " m2";
    s.DataDirBgnChk = true;
    s.DataDirBgnDate = 45000;
    s.DataDirShots = true;
    // Search settings already on make the browser ask whether to reset them; the scripted No keeps
    // them in force.
    prompt.answers = {Answer::No};
    auto d = open(BrowseMode::Replay);
    EXPECT_EQ(prompt.lastText(), "A search condition is set.\r\n\r\nReset (clear) the search?");
    // The date and gun-name conditions together leave only record 2.
    EXPECT_EQ(shown(*d), (V{2}));
    EXPECT_EQ(d->statusSearch().toStdString(), "Search:  Date, Gun name");

    // A sub-page's Cancel puts its values back; the gun page's OK needs a name while searching.
    d->GunNameClick();
    EXPECT_EQ(d->infoPage(), InfoPage::Gun);
    EXPECT_EQ(d->NotebookInfo->height(), 70);
    // A blank name with the gun search still ticked disables the sub-page OK; unticking re-enables
    // it and disables the edit box.
    d->EditSearchGun->setText("  ");
    EXPECT_FALSE(d->bbnSubOK[InfoPage::Gun]->isEnabled());
    d->cboxSearchByGun->setChecked(false);
    EXPECT_TRUE(d->bbnSubOK[InfoPage::Gun]->isEnabled());
    EXPECT_FALSE(d->EditSearchGun->isEnabled());
    // Cancel restores the tick and the name and returns to the prompt page, so the filtered list
    // is unchanged.
    d->SubPageCancelClick();
    EXPECT_EQ(d->infoPage(), InfoPage::Prompt);
    EXPECT_TRUE(d->cboxSearchByGun->isChecked());
    EXPECT_EQ(d->EditSearchGun->text(), " m2");
    EXPECT_EQ(shown(*d), (V{2}));

    // Resetting clears the conditions and the status text and lists all three tests again.
    d->ResetSearchesClick();
    EXPECT_EQ(d->statusSearch(), "");
    EXPECT_EQ(shown(*d), (V{2, 3, 4}));

    d->bbnViewClick();
    d->cboxTestShots->setChecked(false);
    d->cboxTestOperator->setChecked(true);
    d->rbnSortTestName->setChecked(true);
    // OK applies the view: shots off, operator on, sort by name, giving the column set and order
    // checked below.
    d->SubPageOKClick();
    BrowserModel& m = d->model(BrowserPage::Test);
    EXPECT_EQ(m.columns(),
              (std::vector<BrowserColumn>{BrowserColumn::RecordNo, BrowserColumn::TestName,
                                          BrowserColumn::Date, BrowserColumn::Operator}));
    EXPECT_EQ(shown(*d), (V{4, 2, 3}));
    // The Date column holds 10 November 1998 in the date format.
    const int dateWidth = QFontMetrics(d->grid(BrowserPage::Test)->font())
                              .horizontalAdvance(QString::fromStdString(
                                  FormatDateTime(s.DateFormat, EncodeDate(1998, 11, 10))));
    // The Date column must fit a formatted date plus a margin of more than 5 pixels.
    EXPECT_GT(d->grid(BrowserPage::Test)->columnWidth(2), dateWidth + 5);
    d->grid(BrowserPage::Test)->setColumnWidth(1, 222);
    // Cancel on the browser still writes the view, the reset search flag and the grid width back
    // to the settings; the gun name text stays " m2".
    d->bbnCancelClick();
    EXPECT_EQ(d->result(), BrowseResult::Cancelled);
    EXPECT_FALSE(s.DataDirShots);
    EXPECT_TRUE(s.DataDirOperator);
    EXPECT_TRUE(s.DataDirSort);
    EXPECT_FALSE(s.DataDirGunChk);
    EXPECT_EQ(s.DataDirGunName, " m2");
    EXPECT_EQ(s.gridSetting(3), 222);

    // With the template flag the Shots choice cannot be used.
    auto t = open(BrowseMode::LoadTemplate, true);
    EXPECT_FALSE(t->cboxTestShots->isEnabled());
}

TEST_F(Browser, GotoSearchesOnAndWrapsToTheTop) {
    fill();
    start();
    // The goto name is matched without regard to case against the listed name.
    auto d = open(BrowseMode::PrintOut, false, "lot 9  |1");
    EXPECT_EQ(d->Goto1->text(), "Goto: lot 9  |1");
    EXPECT_TRUE(d->Goto1->isVisible());
    // Starting from row 2 ("Aaa"), the only rows matching "lot 9  |1" lie above, so the search
    // wraps to row 0 (record 2, Lot 9 group 1).
    d->selectRow(2);
    d->GotoClick();
    EXPECT_EQ(d->selectedRow(), 0);  // wrapped to the top
    // Matched by name alone, "AAA" finds the "Aaa" test on row 2.
    auto byName = open(BrowseMode::Replay, false, "AAA");
    byName->selectRow(2);
    byName->GotoClick();
    EXPECT_EQ(byName->selectedRow(), 2);  // the part before "|" of "Aaa  |1"
    auto none = open(BrowseMode::LoadGun, false, "Brown");
    none->GotoClick();
    EXPECT_EQ(prompt.lastText(), "No match for: Brown");
    EXPECT_FALSE(open(BrowseMode::LoadGun)->Goto1->isVisible());
}

TEST_F(Browser, TheFileButtonTakesOnlyAFileOfItsKind) {
    fill();
    start();
    const std::string other = folder.file("Other.tnx");
    store(other, *record("Other", 3));
    const std::string foreign = folder.file("foreign.tnx");
    writeForeignTestFile(foreign);
    auto d = open(BrowseMode::Replay);
    // The scripted prompt answers the file dialog with these paths in turn: first the foreign
    // file, then the valid one.
    prompt.paths = {foreign, other};
    d->bbnFileClick();
    EXPECT_EQ(prompt.lastText(),
              "<<< Not a valid test file >>>\r\n\r\n" + foreign + "\r\nError No: 0031");
    // A rejected file changes neither the setting nor the window title.
    EXPECT_EQ(ctx->Settings.TestFile, testFile());
    EXPECT_EQ(d->windowTitle().toStdString(), "Test File: " + testFile());
    d->bbnFileClick();
    EXPECT_EQ(ctx->Settings.TestFile, other);
    // Record 1 of the new file is a group-3 test, so Replay lists it.
    EXPECT_EQ(shown(*d), (V{1}));
    EXPECT_EQ(d->windowTitle().toStdString(), "Test File: " + other);

    // A valid test file is refused by a gun mode with that kind's message and error number.
    auto g = open(BrowseMode::DeleteGuns);
    prompt.paths = {other};
    g->bbnFileClick();
    EXPECT_EQ(prompt.lastText(),
              "<<< Not a valid gun file >>>\r\n\r\n" + other + "\r\nError No: 0032");
}

TEST_F(Browser, ALargeFileIsWarnedOfOncePerRun) {
    start();
    // A sparse test file of 4000 groups: only the listed bytes of each record are written.
    auto rec = record("Big", 1);
    // Only the first 1000 bytes of each record are written; ftruncate then sets the full length,
    // so the record count comes from the file size: 4000.
    const int fd = ::open(testFile().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    for (int n = 1; n <= 4000; ++n)
        ASSERT_EQ(::pwrite(fd, rec.get(), 1000, static_cast<off_t>(n - 1) * sizeof(TestRecord)),
                  1000);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(4000) * sizeof(TestRecord)), 0);
    ::close(fd);
    const std::string warning =
        "This test file is getting too large.\r\nStart a new test file soon.";
    auto count = [&] {
        return std::count_if(prompt.shown.begin(), prompt.shown.end(),
                             [&](const auto& s) { return s.text == warning; });
    };
    // The delete mode lists the large file without the warning.
    open(BrowseMode::DeleteTests);
    EXPECT_EQ(count(), 0);
    auto d = open(BrowseMode::Replay);
    EXPECT_EQ(d->model(BrowserPage::Test).rows(), 4000);
    EXPECT_EQ(count(), 1);
    // After Replay has warned once, opening another listing mode does not warn again.
    open(BrowseMode::PrintOut);
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace tnx::testing
