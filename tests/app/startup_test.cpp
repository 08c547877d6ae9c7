// Start-up and close of the main window: the fatal error without settings, the description shown
// at start, the first activation with its splash and the recovery of the temporary group, the
// title, and what the buttons of the main screen hand over.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "app/setup_equipment_picture.h"
#include "app_fixture.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"
#include "support/find_control.h"
#include "support/placeholder_test_loop.h"

namespace tnx::testing {
namespace {

using StartUp = AppTest;

// With the settings file removed before start, the start must fail: one error message with Abort
// only, and the window is closed later by a 250 ms abort timer rather than at once.
TEST_F(StartUp, MissingSettingsFileIsFatalAndEndsThroughTheAbortTimer) {
    std::filesystem::remove(folder.file("tnxparam.ini"));
    MainWindow& w = start();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].text,
              "      <<< Fatal Error >>>\r\n\r\nCan't find the tnxparam.ini file\r\n\r\n"
              "The program will abort\r\nError No: 0001");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::Abort);
    EXPECT_TRUE(w.startupFailed());
    EXPECT_TRUE(w.TimerAbort->isActive());
    EXPECT_EQ(w.TimerAbort->interval(), 250);

    // No splash and no recovery while the program is aborting.
    w.FirstActivation();
    EXPECT_TRUE(splashes.empty());

    QSignalSpy closed(&w, &MainWindow::closed);
    // The timer slot is called directly instead of waiting the 250 ms. It must stop the timer and
    // close the window exactly once.
    w.TimerAbortTimer();
    EXPECT_FALSE(w.TimerAbort->isActive());
    EXPECT_EQ(closed.count(), 1);
    // Nothing was read, so nothing is written: no settings file appears.
    EXPECT_FALSE(folder.exists("tnxparam.ini"));
}

TEST_F(StartUp, WithoutATemplateThePageShowsTheDefaultDescription) {
    MainWindow& w = start();
    EXPECT_TRUE(prompt.shown.empty());
    // The group box holds "0", the group number the test record also gets when the page is copied
    // into it.
    EXPECT_EQ(text(Parameter::TestName), "Default Test");
    EXPECT_EQ(page().EditTestGroup->text(), "0");
    EXPECT_EQ(text(Parameter::GunName), "Default Gun");
    EXPECT_EQ(text(Parameter::LoadName), "Default Load");
    EXPECT_EQ(text(Parameter::Operator), "");
    // Every number starts from its default: "-1" is brought into range, and where -1 is in range
    // the default is taken instead of it.
    EXPECT_EQ(text(Parameter::MuzlToScr1), "10.00");  // muzzle to screen 1: 0.5..100, default 10
    EXPECT_EQ(text(Parameter::Temp), "59.0");         // temperature: -40..140, default 59
    EXPECT_EQ(text(Parameter::Alt), "0");             // altitude: -1500..15000, default 0
    EXPECT_EQ(text(Parameter::Baro), "29.53");        // pressure: 15..32, default 29.53
    // The page was copied into the record, stamped now.
    EXPECT_EQ(ctx->Test->TestName.str(), "Default Test");
    // The date comes from the fixture's clock, so this value follows whatever time that clock is
    // set to.
    EXPECT_DOUBLE_EQ(ctx->Test->TestDate, 45100.5);
    EXPECT_DOUBLE_EQ(ctx->Test->MuzlToScr1, 10.0);
    // The name field stays disabled until editing is started, as EditCurrentClick does in later
    // tests.
    EXPECT_FALSE(page().EditTestName->isEnabled());
    EXPECT_EQ(w.mainPage(), MainPage::MainScreen);
    EXPECT_EQ(w.windowTitle(), "Tarnex -- Main Display");
    EXPECT_EQ(page().LabelLoad12->text(), "Max Avg Press");
}

// A group record is stored before the template, and the setting names the test in lower case. The
// template must still be found, so the lookup skips group records and ignores letter case.
TEST_F(StartUp, TheDefaultTemplateOfTheTestFileIsShown) {
    auto tmpl = record("Range 7", 0);
    tmpl->Edited = 1;
    tmpl->Load.LoadNote = "line one\r\nline two\r\n";
    store(testFile(), *record("Range 7", 1, 3));
    store(testFile(), *tmpl);
    setting("DefaultTestTemplate", "range 7");
    start();
    EXPECT_EQ(text(Parameter::TestName), "Range 7");
    EXPECT_EQ(text(Parameter::MuzlToScr1), "12.50");
    EXPECT_EQ(text(Parameter::Scr1ToScr2), "4.000");
    EXPECT_EQ(text(Parameter::GunName), "M240");
    EXPECT_EQ(text(Parameter::RateOfFire), "650");
    // The record's Edited flag of 1 turns the date label into the edit label.
    EXPECT_EQ(page().LabelTestDate->text(), "Test Edit:");
    // The note shows with plain line breaks and without its last break, while the record keeps the
    // stored CRLF text unchanged.
    EXPECT_EQ(page().MemoLoadNote->toPlainText(), "line one\nline two");
    EXPECT_EQ(ctx->Test->GroupNo, 0);
    EXPECT_EQ(ctx->Test->Load.LoadNote.str(), "line one\r\nline two\r\n");
}

// A test that has only group records, with no group 0 template, falls back to the default
// description.
TEST_F(StartUp, ATestStoredOnlyAsGroupsGivesTheDefaults) {
    store(testFile(), *record("Lot 9", 1, 2));
    setting("DefaultTestTemplate", "Lot 9");
    start();
    EXPECT_EQ(text(Parameter::TestName), "Default Test");
}

TEST_F(StartUp, FirstActivationShowsTheSplashOnce) {
    MainWindow& w = start();
    w.FirstActivation();
    // The second activation must do nothing, so the splash is counted once.
    w.FirstActivation();
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0], "Machine Gun Chronograph and Target");
    EXPECT_EQ(ctx->ProgramSubtitle, "Machine Gun Chronograph and Target");
}

TEST_F(StartUp, AWindowNeverPlacedIsCentredAndASavedOneKeptOnTheDesktop) {
    MainWindow& w = start();
    w.show();
    w.FirstActivation();
    const QRect desk = w.screen()->availableGeometry();
    // Centring splits the spare room evenly. For example, a 1920-wide desktop and an 800-wide
    // frame give left = desk.left() + 560.
    EXPECT_EQ(w.pos(), QPoint(desk.left() + (desk.width() - w.frameGeometry().width()) / 2,
                              desk.top() + (desk.height() - w.frameGeometry().height()) / 2));
    window.reset();
    // A saved left of 5000 and top of -40 both lie off the desktop. The window is pulled back so
    // its right edge meets the desktop's right edge and its top meets the desktop's top.
    setting("MainFrmLeft", "5000");
    setting("MainFrmTop", "-40");
    MainWindow& again = start();
    again.show();
    again.FirstActivation();
    EXPECT_EQ(again.frameGeometry().right(), desk.right());
    EXPECT_EQ(again.pos().y(), desk.top());
}

TEST_F(StartUp, LeftoverGroupIsAppendedOnceAndTheTemporaryFileDeleted) {
    // A group left in the temporary file is recovered on first activation. It becomes record 1 of
    // the test file, and the temporary file is removed without a message.
    store(folder.file("_tstdat_.tmp"), *record("Lot 9", 3, 5), 1);
    start().FirstActivation();
    ASSERT_EQ(records(testFile()), 1);
    EXPECT_EQ(read(testFile(), 1)->GroupNo, 3);
    EXPECT_EQ(read(testFile(), 1)->ShotCount, 5);
    EXPECT_FALSE(folder.exists("_tstdat_.tmp"));
    EXPECT_TRUE(prompt.shown.empty());

    // The same group left behind again (the program ended after the append): not stored twice.
    window.reset();
    // The name differs only in letter case and a trailing space, and the group number matches. The
    // append is therefore skipped, and the temporary file is still deleted.
    store(folder.file("_tstdat_.tmp"), *record("LOT 9 ", 3, 5), 1);
    start().FirstActivation();
    EXPECT_EQ(records(testFile()), 1);
    EXPECT_FALSE(folder.exists("_tstdat_.tmp"));
}

TEST_F(StartUp, AGroupThatCannotBeAppendedStaysInTheTemporaryFile) {
    // A test file of the wrong kind refuses the append.
    writeForeignTestFile(testFile());
    store(folder.file("_tstdat_.tmp"), *record("Lot 9", 3, 5), 1);
    start().FirstActivation();
    EXPECT_TRUE(folder.exists("_tstdat_.tmp"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "Could not save test to file: " + testFile() + "\r\nError No: 0003");
}

// A temporary file that holds no record is deleted without creating a test file.
TEST_F(StartUp, ATemporaryFileWithoutARecordIsDeleted) {
    folder.write("_tstdat_.tmp", "not a record");
    start().FirstActivation();
    EXPECT_FALSE(folder.exists("_tstdat_.tmp"));
    EXPECT_FALSE(folder.exists("TestData.tnx"));
}

TEST_F(StartUp, TitleNamesThePreferredSerialNumberUnlessThereIsAMessage) {
    setting("TNKDeviceSN", "TX1234");
    MainWindow& w = start();
    // The serial number is added to the title on the main and testing displays. While the template
    // is being edited, the title shows that instead.
    EXPECT_EQ(w.windowTitle(), "Tarnex -- Main Display |  Preferred Device S/N:  TX1234");
    w.wizard().EditCurrentClick();
    EXPECT_EQ(w.windowTitle(), "Tarnex:  Setup Testing Template");
    w.ShowPage(MainPage::Testing);
    EXPECT_EQ(w.windowTitle(), "Tarnex -- Testing Display |  Preferred Device S/N:  TX1234");
}

// A two-character serial number is not taken. One Information message is shown, and the title
// carries no serial number.
TEST_F(StartUp, ATwoCharacterSerialNumberIsNotPreferred) {
    setting("TNKDeviceSN", "AB");
    MainWindow& w = start();
    EXPECT_EQ(w.windowTitle(), "Tarnex -- Main Display");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);
}

TEST_F(StartUp, ClosingSavesTheTestOnThePageAsTheDefaultTemplate) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    // The leading and trailing spaces are trimmed before the name is saved as the default
    // template.
    type(Parameter::TestName, "  Bay 3 Acceptance ");
    w.close();
    EXPECT_EQ(loop.windowsClosed, 1);
    const std::string ini = folder.read("tnxparam.ini");
    EXPECT_NE(ini.find("DefaultTestTemplate=Bay 3 Acceptance"), std::string::npos);
    // A window never shown keeps its saved position.
    EXPECT_NE(ini.find("MainFrmLeft=-99"), std::string::npos);
}

TEST_F(StartUp, CloseButtonClosesTheUnitThenTheWindow) {
    MainWindow& w = start();
    QSignalSpy closed(&w, &MainWindow::closed);
    // One click closes the unit first and then the window, each exactly once.
    QTest::mouseClick(control<QPushButton>(w, "bbnClose1"), Qt::LeftButton);
    EXPECT_EQ(loop.unitClosed, 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(StartUp, TestButtonChecksEveryParameterBeforeTheTestLoopStarts) {
    MainWindow& w = start();
    // 250 lies above the 100 ft limit. The check blocks the start, shows error 0023 and leaves the
    // out-of-range state in the status codes.
    type(Parameter::MuzlToScr1, "250");  // muzzle to screen 1 above its 100 feet
    w.bbnBeginTest1Click();
    EXPECT_EQ(loop.started, 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(
        prompt.shown[0].text,
        "Parameter Error:  Muzl to Scr1 out of range\r\n\r\nPlease correct\r\nError No: 0023");
    EXPECT_EQ(ctx->Codes.FileErrorState, FileError::OutOfRange);

    type(Parameter::MuzlToScr1, "12");
    // The start is made from the Measurements page to show that a successful start returns the
    // setup notebook to Parameters.
    w.ShowSetupPage(SetupNotebookPage::Measurements);
    w.bbnBeginTest1Click();
    EXPECT_EQ(loop.started, 1);
    EXPECT_EQ(w.setupPageIndex(), SetupNotebookPage::Parameters);
    EXPECT_FALSE(page().EditTestName->isEnabled());
}

TEST_F(StartUp, MainDisplayEndsTheTestAndReturns) {
    MainWindow& w = start();
    w.ShowPage(MainPage::Testing);
    // The loop timer is running when the operator leaves, to check that returning to the main
    // display stops it after ending the test.
    w.TimerTestLoop.start();
    w.bbnToMainScrn2Click();
    EXPECT_EQ(loop.ended, 1);
    EXPECT_FALSE(w.TimerTestLoop.active());
    EXPECT_EQ(w.mainPage(), MainPage::MainScreen);
    EXPECT_EQ(w.toolsPage(), MainPage::MainScreen);
}

TEST_F(StartUp, WithoutTheLiveLoopTheTestButtonShowsTheTestingPage) {
    // Here the window is built by hand with a placeholder loop instead of through start().
    // showAbout is stubbed so that no about box opens during the test.
    ctx = std::make_unique<AppContext>(folder.path(), prompt, clock);
    MainWindow w(*ctx, nullptr);
    w.showAbout = [](const QString&) {};
    w.setTestLoop(std::make_unique<PlaceholderTestLoop>(w));
    w.bbnBeginTest1Click();
    EXPECT_EQ(w.mainPage(), MainPage::Testing);
    EXPECT_EQ(w.testingPage().testNameLabel()->text().contains("Default Test"), true);
    w.bbnToMainScrn2Click();
    EXPECT_EQ(w.mainPage(), MainPage::MainScreen);
}

TEST_F(StartUp, EquipmentPictureShowsTheDistancesOfThePage) {
    MainWindow& w = start();
    EXPECT_EQ(w.equipmentPicture().page(), EquipmentPage::Gun2MuzzleTarget);
    EXPECT_EQ(w.equipmentPicture().label(SetupEquipmentPicture::MuzToScr1), " 10.00 ft ");
    // Each label has its own format: two decimals for the muzzle distance, three for the screen
    // spacing, one for the target distance.
    EXPECT_EQ(w.equipmentPicture().label(SetupEquipmentPicture::Scr1ToScr3), " 4.000 ft ");
    // Screen-pair centre to the target: 300 - 10 - 4 / 2.
    EXPECT_EQ(w.equipmentPicture().label(SetupEquipmentPicture::Scr2ToTrgt), " 288.0 ft ");
    EXPECT_EQ(w.equipmentPicture().label(SetupEquipmentPicture::TrgtSize), " 48.00 in ");
    EXPECT_EQ(w.columnLayout().count(), 8);
    // View Printout shows the sample heading; View Equipment returns.
    EXPECT_TRUE(control<QToolButton>(w, "sbnViewPrintout0")->isVisibleTo(&w));
    w.sbnViewPrintout0Click();
    EXPECT_EQ(w.equipmentPicture().page(), EquipmentPage::PrintoutHeading);
    EXPECT_TRUE(control<QToolButton>(w, "sbnViewEquipment4")->isVisibleTo(&w));
    w.sbnViewEquipment4Click();
    EXPECT_EQ(w.equipmentPicture().page(), EquipmentPage::Gun2MuzzleTarget);
    // Neither is offered while the fields are being edited.
    w.wizard().EditCurrentClick();
    EXPECT_FALSE(control<QToolButton>(w, "sbnViewPrintout0")->isVisibleTo(&w));
    EXPECT_FALSE(control<QToolButton>(w, "sbnViewEquipment4")->isVisibleTo(&w));
}

TEST_F(StartUp, SetupMenuOffersModifyOnlyWhenAllowed) {
    MainWindow& w = start();
    w.PrepareSetupMenu();
    // Modify stays hidden under the default settings, where editing tests is not allowed.
    EXPECT_FALSE(control<QAction>(w, "Modifyatest1")->isVisible());
    window.reset();
    setting("AllowTestEdit", "True");
    setting("Auto Generate Report", "True");
    setting("Auto Report Folder", folder.path());
    MainWindow& allowed = start();
    allowed.PrepareSetupMenu();
    EXPECT_TRUE(control<QAction>(allowed, "Modifyatest1")->isVisible());
    // Auto report with a folder set checks the save item, while the export item, which no setting
    // turns on, stays unchecked.
    EXPECT_TRUE(control<QAction>(allowed, "AutoSaveReport1")->isChecked());
    EXPECT_FALSE(control<QAction>(allowed, "AutoExportData1")->isChecked());
}

TEST_F(StartUp, BusyDisablesTheWindow) {
    MainWindow& w = start();
    // Busy disables the whole window, and clearing it enables the window again.
    w.setBusy(true);
    EXPECT_FALSE(w.isEnabled());
    w.setBusy(false);
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
}  // namespace tnx::testing
