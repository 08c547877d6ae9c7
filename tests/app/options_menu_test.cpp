// The Options and Help menus and the test note button of the main window, through their actions
// with the scripted prompt.

#include "app/options_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include "app/app_fixture.h"
#include "display/colors.h"
#include "display/testing_page.h"
#include "support/find_control.h"
#include "support/test_paths.h"
#include "utilities/test_note_dialog.h"

namespace tnx::testing {
namespace {

class OptionsMenuTest : public AppTest {
  protected:
    OptionsMenu& open() {
        window->optionsMenu().PrepareOptionsMenu();
        return window->optionsMenu();
    }
    void click(QAction* a) { a->trigger(); }
};

TEST_F(OptionsMenuTest, ExportFormatsAreCheckMarksAndOneAlwaysStays) {
    setting("ExportFormats", "csv, XLSX");
    start();
    OptionsMenu& m = open();
    EXPECT_FALSE(m.ExportFormats[0]->isChecked());
    EXPECT_TRUE(m.ExportFormats[1]->isChecked());
    EXPECT_TRUE(m.ExportFormats[2]->isChecked());

    click(m.ExportFormats[0]);  // .xls on
    click(m.ExportFormats[1]);  // .xlsx off
    click(m.ExportFormats[2]);  // CSV off
    EXPECT_EQ(ctx->Settings.ExportFormats, "xls");
    click(m.ExportFormats[0]);  // the last one stays
    EXPECT_TRUE(m.ExportFormats[0]->isChecked());
    EXPECT_EQ(ctx->Settings.ExportFormats, "xls");
    click(m.ExportFormats[2]);
    window->close();
    EXPECT_NE(folder.read("tnxparam.ini").find("ExportFormats=xls,csv"), std::string::npos);
}

TEST_F(OptionsMenuTest, CheckMarksFollowTheSettingsFile) {
    setting("AutoOpenTarget", "yes");
    setting("ColorPrint", "True");
    setting("FillBulletHoles", "false");
    setting("UseEnglishUnits", "False");
    setting("AllowReportTitle", "True");
    std::filesystem::copy_file(tnx::test::DataDir() + "/tnxsysunits.ini",
                               folder.file("tnxsysunits.ini"));
    start();
    OptionsMenu& m = open();
    EXPECT_FALSE(m.AutoOpenSummary1->isChecked());
    EXPECT_TRUE(m.AutoOpenTarget1->isChecked());
    EXPECT_TRUE(m.ColorPrinter1->isChecked());
    EXPECT_FALSE(m.SolidBulletHoles1->isChecked());
    EXPECT_TRUE(m.MetricUnits1->isChecked());
    EXPECT_FALSE(m.EnglishUnits1->isChecked());
    EXPECT_TRUE(m.SetReportTitle1->isVisible());
    EXPECT_EQ(m.ColorPrinter1->toolTip(), "Check if using a color printer");

    // A toggle changes its setting, which is written with the others at close.
    click(m.AutoOpenSummary1);
    click(m.ColorPrinter1);
    EXPECT_TRUE(ctx->Settings.AutoOpenSummary);
    EXPECT_FALSE(ctx->Settings.ColorPrint);
    window->close();
    const std::string saved = folder.read("tnxparam.ini");
    EXPECT_NE(saved.find("AutoOpenSummary=True"), std::string::npos);
    EXPECT_NE(saved.find("ColorPrint=False"), std::string::npos);
}

TEST_F(OptionsMenuTest, ReportTitleHiddenUnlessAllowed) {
    start();
    EXPECT_FALSE(open().SetReportTitle1->isVisible());
}

// Settings of the three kinds -> the one checked when the menu opens: when they disagree, the
// standard report (the settings are read that way).
TEST_F(OptionsMenuTest, OneReportKindWhenTheMenuOpens) {
    struct Case {
        const char *standard, *raw, *large;
        bool expStandard, expRaw, expLarge;
    } cases[] = {
        {"True", "True", "True", true, false, false},
        {"False", "True", "True", true, false, false},
        {"False", "True", "False", false, true, false},
        {"False", "False", "True", false, false, true},
        {"False", "False", "False", true, false, false},
    };
    for (const Case& c : cases) {
        setting("StandardReport", c.standard);
        setting("RawDataReport", c.raw);
        setting("LargeSampleReport", c.large);
        start();
        OptionsMenu& m = open();
        EXPECT_EQ(m.StandardReport1->isChecked(), c.expStandard) << c.standard << c.raw << c.large;
        EXPECT_EQ(m.RawDataReport1->isChecked(), c.expRaw);
        EXPECT_EQ(m.MultiReportSummary1->isChecked(), c.expLarge);
        EXPECT_EQ(ctx->Settings.StandardReport, c.expStandard);
        EXPECT_EQ(ctx->Settings.RawDataReport, c.expRaw);
        EXPECT_EQ(ctx->Settings.LargeSampleReport, c.expLarge);
        window.reset();
    }
}

TEST_F(OptionsMenuTest, ReportKindClickRule) {
    start();
    OptionsMenu& m = open();  // standard selected
    auto kinds = [&] {
        return std::string(m.RawDataReport1->isChecked() ? "R" : "") +
               (m.StandardReport1->isChecked() ? "S" : "") +
               (m.MultiReportSummary1->isChecked() ? "M" : "");
    };
    // One of three, shown with radio marks as the heading colours are: a menu draws them for
    // the items of an exclusive group.
    for (QAction* a :
         {m.RawDataReport1, m.StandardReport1, m.MultiReportSummary1, m.HeadingColor[0]})
        EXPECT_TRUE(a->actionGroup() && a->actionGroup()->isExclusive()) << a->text().toStdString();
    click(m.StandardReport1);  // the selected one gives way to the summary
    EXPECT_EQ(kinds(), "M");
    EXPECT_TRUE(ctx->Settings.LargeSampleReport);
    EXPECT_FALSE(ctx->Settings.StandardReport);
    click(m.MultiReportSummary1);  // ... and the summary to the raw data report
    EXPECT_EQ(kinds(), "R");
    click(m.RawDataReport1);
    EXPECT_EQ(kinds(), "M");
    click(m.StandardReport1);  // one not selected is selected alone
    EXPECT_EQ(kinds(), "S");
    EXPECT_TRUE(ctx->Settings.StandardReport);
    EXPECT_FALSE(ctx->Settings.RawDataReport);
    EXPECT_FALSE(ctx->Settings.LargeSampleReport);
}

TEST_F(OptionsMenuTest, HeadingColourTakesEffectAtOnceAndUnknownIndexesBecomeGray) {
    setting("ColorHeading", "42");
    start();
    OptionsMenu& m = open();
    EXPECT_TRUE(m.HeadingColor[0]->isChecked());
    EXPECT_EQ(ctx->Settings.ColorHeading, 8);

    click(m.HeadingColor[3]);  // Teal
    EXPECT_EQ(ctx->Settings.ColorHeading, 6);
    EXPECT_EQ(ctx->Settings.HeadingColor, PaletteColor(6));
    // The testing grid's headings are drawn in it now.
    auto* grid = window->testingPage().findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->horizontalHeader()->styleSheet().contains(PaletteQColor(6).name(),
                                                                Qt::CaseInsensitive))
        << grid->horizontalHeader()->styleSheet().toStdString();
    m.PrepareOptionsMenu();
    EXPECT_TRUE(m.HeadingColor[3]->isChecked());
    EXPECT_FALSE(m.HeadingColor[0]->isChecked());

    for (const char* bad : {"-1", "7", "999999999999"}) {
        setting("ColorHeading", bad);
        window.reset();
        start();
        open();
        EXPECT_EQ(ctx->Settings.ColorHeading, 8) << bad;
    }
}

TEST_F(OptionsMenuTest, UnitsChangeAtTheNextStartAndSaySo) {
    start();
    OptionsMenu& m = open();
    click(m.EnglishUnits1);  // the units in effect: nothing to say
    EXPECT_TRUE(prompt.shown.empty());
    click(m.MetricUnits1);
    EXPECT_FALSE(ctx->Settings.UseEnglishUnits);
    EXPECT_EQ(prompt.lastText(),
              "The change from English to Metric units occurs only after you close and restart "
              "the Tarnex program.");
    EXPECT_TRUE(ctx->Units.EnglishInEffect);
}

TEST_F(OptionsMenuTest, LoadLabelsCutToThirteenAndStoredTrimmedOnOk) {
    setting("LoadLabel12", "Chamber pressure peak");
    start();
    EXPECT_EQ(ctx->Settings.LoadLabel12, "Chamber press");
    int shown = 0;
    window->runDialog = [&](QDialog& dlg) {
        ++shown;
        EXPECT_EQ(dlg.objectName(), "TFormLoadOptions");
        auto* l12 = dlg.findChild<QLineEdit*>("EditLoadLabel12");
        auto* l13 = dlg.findChild<QLineEdit*>("EditLoadLabel13");
        EXPECT_EQ(l12->text(), shown == 1 ? "Chamber press" : "Port press");
        EXPECT_EQ(l12->maxLength(), 13);
        l12->setText("  Port press ");
        l13->setText("");
        for (auto* b : dlg.findChildren<QPushButton*>())
            if (b->text() == (shown == 1 ? "OK" : "Cancel")) b->click();
        return dlg.result();
    };
    click(open().SetLoadLabels1);
    EXPECT_EQ(ctx->Settings.LoadLabel12, "Port press");
    EXPECT_EQ(ctx->Settings.LoadLabel13, "");
    click(open().SetLoadLabels1);  // Cancel keeps what is there
    EXPECT_EQ(ctx->Settings.LoadLabel12, "Port press");
}

TEST_F(OptionsMenuTest, TestNoteGoesIntoTheCurrentRecordOnlyOnOk) {
    start();
    ctx->Test->TestName = "M240 lot 7";
    ctx->Test->GroupNo = 3;
    ctx->Test->TestNote = "old";
    std::string caption;
    bool ok = true;
    window->runDialog = [&](QDialog& dlg) {
        caption = dlg.windowTitle().toStdString();
        auto* memo = dlg.findChild<QPlainTextEdit*>("MemoTest");
        memo->setPlainText("first line\nsecond");
        if (ok) {
            static_cast<TestNoteDialog&>(dlg).okButton->click();
        } else {
            dlg.reject();
        }
        return dlg.result();
    };
    control<QToolButton>(*window, "sbnTestNote")->click();
    EXPECT_EQ(caption, "Test Note of:  M240 lot 7    Group:  3");
    EXPECT_EQ(ctx->Test->TestNote.str(), "first line\r\nsecond\r\n");

    ok = false;
    prompt.answers = {Answer::Yes};
    control<QToolButton>(*window, "sbnTestNote")->click();
    EXPECT_EQ(prompt.lastText(), "Do you want to cancel your changes?");
    EXPECT_EQ(ctx->Test->TestNote.str(), "first line\r\nsecond\r\n");
}

// The safety timer can enable the window while a burst still comes in: a modal window opened
// then would hold the transfer, so the note and the About window wait for the burst.
TEST_F(OptionsMenuTest, TestNoteAndAboutWaitForTheBurst) {
    start();
    int dialogs = 0;
    window->runDialog = [&](QDialog& dlg) {
        ++dialogs;
        dlg.reject();
        return dlg.result();
    };
    splashes.clear();
    loop.takingBurst = true;
    control<QToolButton>(*window, "sbnTestNote")->click();
    window->AboutClick();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(splashes.empty());

    loop.takingBurst = false;
    control<QToolButton>(*window, "sbnTestNote")->click();
    window->AboutClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(splashes.size(), 1u);
}

// A group kept in the temporary file until it is stored keeps its note there too, so that a
// failed save followed by a restart recovers the note with the group.
TEST_F(OptionsMenuTest, TestNoteReachesTheGroupKeptInTheTemporaryFile) {
    start();
    const std::string temp = folder.file("_tstdat_.tmp");
    auto onScreen = record("Lot 9", 4, 3);
    *ctx->Test = *onScreen;
    store(temp, *onScreen);
    window->runDialog = [](QDialog& dlg) {
        dlg.findChild<QPlainTextEdit*>("MemoTest")->setPlainText("barrel hot");
        static_cast<TestNoteDialog&>(dlg).okButton->click();
        return dlg.result();
    };
    window->sbnTestNoteClick();
    EXPECT_EQ(read(temp, 1)->TestNote.str(), "barrel hot\r\n");

    // Another group in the file (an older one not yet stored) is not touched.
    ctx->Test->GroupNo = 5;
    window->sbnTestNoteClick();
    EXPECT_EQ(read(temp, 1)->GroupNo, 4);
    EXPECT_EQ(read(temp, 1)->TestNote.str(), "barrel hot\r\n");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(OptionsMenuTest, MissingOrUnreadableManualBeepsAndSaysSo) {
    start();
    window->UsersManualClick();
    const std::string noViewer =
        "Could not open the User's Manual.  Be sure you have\r\na PDF viewer installed on this "
        "computer and chosen\r\nfor PDF files (xdg-open found none).";
    EXPECT_EQ(prompt.lastText(), noViewer);
    EXPECT_EQ(prompt.shown.back().kind, MessageKind::Error);
    // A folder of the manual's name is no manual either.
    std::filesystem::create_directory(folder.file("TarnxUserManual.pdf"));
    prompt.shown.clear();
    window->UsersManualClick();
    EXPECT_EQ(prompt.shown.size(), 1u);
}

// The opener starts, finds no viewer and ends with an error: that is a failure too, said once
// the opener has ended; a missing opener likewise.
TEST_F(OptionsMenuTest, ManualWithoutAViewerSaysToInstallOne) {
    start();
    folder.write("TarnxUserManual.pdf", "%PDF-1.4\n");
    for (const char* opener : {"false", "no-such-opener-of-tarnx"}) {
        SCOPED_TRACE(opener);
        prompt.shown.clear();
        window->manualOpener = QString::fromLatin1(opener);
        window->UsersManualClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.shown.empty(); }, 10000));
        EXPECT_EQ(prompt.shown.size(), 1u);
        EXPECT_NE(prompt.lastText().find("a PDF viewer installed"), std::string::npos);
    }
    prompt.shown.clear();
    window->manualOpener = QStringLiteral("true");
    window->UsersManualClick();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->findChildren<QProcess*>().isEmpty(); }, 10000));
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
}  // namespace tnx::testing
