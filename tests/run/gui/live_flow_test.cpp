// The whole flow in the main window, offscreen on virtual time with the simulated unit: Test,
// Begin Test, the unit armed, a click on GET BURST DATA, the shots in the grid, New Group and
// Main Display storing the groups; the cable pulled while armed and the unit-status button; a
// group kept through a restart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/app_context.h"
#include "app/live_test_loop.h"
#include "app/main_window.h"
#include "app/report_commands.h"
#include "app/setup_page.h"
#include "core/ini_file.h"
#include "core/program_settings.h"
#include "device/unit_link.h"
#include "display/read_burst_panel.h"
#include "display/shot_grid_model.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"
#include "run/run_fixture.h"
#include "support/find_control.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"
#include "xls/xls_test_support.h"

namespace tnx::testing {
namespace {

namespace fs = std::filesystem;

// The main program over a scratch program folder with the shipped settings, the simulated unit
// behind the real protocol, and the connection dialog answered by its logic with Begin Test.
struct Program {
    // sim and loop are raw pointers into objects that the main window owns after setTestLoop, so
    // they are valid only while win exists.
    const TempFolder& folder;
    VirtualClock& clock;
    ScriptedPrompt prompt;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<MainWindow> win;
    SimulatedUnit* sim = nullptr;
    LiveTestLoop* loop = nullptr;
    std::unique_ptr<HeadlessConnector> dialog;

    Program(const TempFolder& f, VirtualClock& c) : folder(f), clock(c) {
        ctx = std::make_unique<AppContext>(folder.path(), prompt, clock);
        win = std::make_unique<MainWindow>(*ctx);
        // Replaced by a no-op, so no About box is shown during the test.
        win->showAbout = [](const QString&) {};
        auto backend = std::make_unique<SimulatedUnit>(clock);
        sim = backend.get();
        auto live = std::make_unique<LiveTestLoop>(*win, *ctx, std::move(backend));
        loop = live.get();
        dialog = std::make_unique<HeadlessConnector>(loop->link(), ctx->Codes, prompt, clock);
        // Begin Test goes through the headless connector instead of the real dialog. The lambda
        // captures this, so the Program must outlive the loop.
        loop->readyUsbOverride = [this] { return dialog->showReadyUsb(); };
        win->setTestLoop(std::move(live));
        win->show();
        QCoreApplication::processEvents();  // the first activation: the temporary group
    }
    // win is reset first, so the window and its loop are destroyed while dialog, ctx and prompt
    // still exist. By default, dialog is declared later and would be destroyed before win.
    ~Program() { win.reset(); }

    TestingPage& page() { return win->testingPage(); }
    TestLoopController& controller() { return loop->controller(); }
    int rows() { return page().gridModel()->rowCount(); }
    QString cell(int row, int column) {
        return page()
            .gridModel()
            ->data(page().gridModel()->index(row, column), Qt::DisplayRole)
            .toString();
    }

    // The fields are filled as an operator would type them, as text with two decimals.
    void fillSetupPage(const std::string& name) {
        SetupPage& s = win->setupPage();
        using P = Parameter;
        const std::pair<Parameter, const char*> fields[] = {
            {P::MuzlToScr1, "10.00"},  {P::Scr1ToScr2, "2.00"}, {P::TrgtVel, "2600.00"},
            {P::MuzlToTrgt, "100.00"}, {P::TrgtSize, "36.00"},  {P::Temp, "59.00"},
            {P::Humid, "78.00"},       {P::Alt, "0.00"},        {P::Baro, "29.53"},
            {P::RateOfFire, "600.00"}, {P::BullWgt, "150.00"},  {P::BC, "0.40"},
            {P::PowderWgt, "45.00"}};
        s.setFieldText(Parameter::TestName, name);
        for (const auto& [n, text] : fields) s.setFieldText(n, text);
    }
    // Lets virtual time pass; the loop timer ticks as the window's timer would.
    void pass(uint64_t ms) {
        // Time moves in whole kLoopIntervalMs steps, rounding up; with an interval of 4, pass(10)
        // advances 12 ms. On each step, an active loop timer is stopped and its tick is called
        // directly, acting like a single-shot timer. When the timer is inactive, time passes
        // without a tick.
        for (uint64_t t = 0; t < ms; t += kLoopIntervalMs) {
            clock.advance(kLoopIntervalMs, kLoopIntervalMs);
            if (win->TimerTestLoop.active()) {
                win->TimerTestLoop.stop();
                controller().TimerTestLoopTimer();
            }
        }
    }
    void clickReadBurst() {
        // A failed ASSERT returns only from this helper; the calling test goes on.
        ASSERT_TRUE(loop->PanelReadBurst->isVisible());
        QTest::mouseClick(loop->PanelReadBurst, Qt::LeftButton);
    }
    // Counts whole TestRecord entries by dividing the test file's size by the record size.
    size_t groupsStored() const {
        return static_cast<size_t>(RecordFiles::FileSizeOf(ctx->Settings.TestFile) /
                                   sizeof(TestRecord));
    }
};

struct LiveFlow : ::testing::Test {
    TempFolder folder;
    VirtualClock clock;
    // The shipped settings must be in place before Program builds AppContext, which reads them.
    void SetUp() override {
        fs::copy_file(fs::path(tnx::test::DataDir()) / kSettingsFileName,
                      folder.file(kSettingsFileName));
    }
};

TEST_F(LiveFlow, GetBurstDataFromTheKeyboard) {
    struct Case {
        const char* how;
        std::function<void(Program&)> press;
    } cases[] = {
        {"Enter on the panel",
         [](Program&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Space on the panel",
         [](Program&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
        {"F9 on the grid",
         [](Program& p) {
             p.page().grid()->setFocus();
             QTest::keyClick(p.page().grid(), Qt::Key_F9);
         }},
    };
    // Each case starts a fresh program in the same folder with the same clock, so virtual time
    // keeps running across cases. Each case ends with Main Display.
    for (const auto& c : cases) {
        Program p(folder, clock);
        p.win->activateWindow();
        // Key clicks need an active window to reach the focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.win.get()));
        p.fillSetupPage("Lot 7");
        control<QPushButton>(*p.win, "bbnBeginTest1")->click();
        ASSERT_TRUE(p.controller().UnitConnected) << p.prompt.lastText();
        p.pass(4500);
        ASSERT_TRUE(p.loop->PanelReadBurst->isVisible()) << c.how;
        // The panel takes the focus when it appears, which is what lets Enter and Space reach it.
        EXPECT_EQ(QApplication::focusWidget(), p.loop->PanelReadBurst) << c.how;
        c.press(p);
        // The simulated unit's burst holds ten shots.
        EXPECT_EQ(p.rows(), 10) << c.how;
        EXPECT_FALSE(p.loop->PanelReadBurst->isVisible()) << c.how;
        // F9 with the panel gone does nothing.
        QTest::keyClick(p.page().grid(), Qt::Key_F9);
        EXPECT_EQ(p.rows(), 10) << c.how;
        control<QPushButton>(*p.win, "bbnToMainScrn2")->click();
    }
}

TEST_F(LiveFlow, TestBeginTestGetBurstDataNewGroupAndMainDisplay) {
    Program p(folder, clock);
    p.fillSetupPage("Lot 7");
    control<QPushButton>(*p.win, "bbnBeginTest1")->click();
    ASSERT_TRUE(p.controller().UnitConnected) << p.prompt.lastText();
    EXPECT_EQ(p.win->mainPage(), MainPage::Testing);
    EXPECT_EQ(p.page().groupLabel()->text(), "Group:  1");
    EXPECT_TRUE(p.loop->PanelReadBurst->isVisible());
    EXPECT_FALSE(control<QToolButton>(*p.win, "sbnNewGroup")->isEnabled());
    // sbnBoxOn2 is the unit-connected indicator; sbnBoxOff2 replaces it when the link is lost.
    EXPECT_TRUE(control<QToolButton>(*p.win, "sbnBoxOn2")->isVisible());
    EXPECT_FALSE(control<QToolButton>(*p.win, "sbnBoxOff2")->isVisible());

    // Half a second after Begin Test the unit is armed, and the window stays usable while it
    // waits.
    p.pass(500);
    EXPECT_EQ(p.controller().LoopState, LoopState::Armed);
    EXPECT_EQ(p.page().statusIndicator(), IndicatorState::Ready);
    EXPECT_TRUE(p.win->isEnabled());
    p.pass(4000);
    p.clickReadBurst();
    EXPECT_EQ(p.rows(), 10);
    EXPECT_EQ(p.cell(9, 0), " 10");
    EXPECT_EQ(p.page().shotCountLabel()->text(), "Shots:  10");
    EXPECT_FALSE(p.loop->PanelReadBurst->isVisible());
    EXPECT_TRUE(control<QToolButton>(*p.win, "sbnNewGroup")->isEnabled());
    EXPECT_TRUE(p.win->isEnabled());
    // The temporary file holds the shots before the group is stored.
    EXPECT_TRUE(folder.exists(kTempFileName));

    // Yes answers New Group's question. The group goes into the test file, the group number moves
    // to 2 on both pages, and the grid is cleared.
    p.prompt.answers = {Answer::Yes};
    control<QToolButton>(*p.win, "sbnNewGroup")->click();
    EXPECT_EQ(p.groupsStored(), 1u);
    EXPECT_EQ(p.page().groupLabel()->text(), "Group:  2");
    EXPECT_EQ(p.win->setupPage().EditTestGroup->text(), "2");
    EXPECT_EQ(p.rows(), 0);
    p.pass(500);
    p.pass(4000);
    p.clickReadBurst();
    EXPECT_EQ(p.rows(), 10);

    control<QPushButton>(*p.win, "bbnToMainScrn2")->click();
    EXPECT_EQ(p.win->mainPage(), MainPage::MainScreen);
    // Main Display stores the second group and removes the temporary file. The only prompt of the
    // whole run was New Group's question.
    EXPECT_EQ(p.groupsStored(), 2u);
    EXPECT_FALSE(folder.exists(kTempFileName));
    EXPECT_EQ(p.prompt.shown.size(), 1u) << p.prompt.lastText();
}

TEST_F(LiveFlow, PulledCableReportsTheLostLinkAndTheStatusButtonReconnects) {
    Program p(folder, clock);
    p.fillSetupPage("Lot 7");
    control<QPushButton>(*p.win, "bbnBeginTest1")->click();
    p.pass(4500);
    p.sim->faults().Unplugged = true;
    // The next loop tick finds the link gone and reports error 0007. The indicator turns to Off
    // and the panel is hidden, while the window stays enabled.
    p.pass(250);
    EXPECT_EQ(p.prompt.lastText(), "Error reading USB status\r\nError No: 0007");
    EXPECT_TRUE(control<QToolButton>(*p.win, "sbnBoxOff2")->isVisible());
    EXPECT_FALSE(control<QToolButton>(*p.win, "sbnBoxOn2")->isVisible());
    EXPECT_FALSE(p.loop->PanelReadBurst->isVisible());
    EXPECT_EQ(p.page().statusIndicator(), IndicatorState::Hidden);
    EXPECT_TRUE(p.win->isEnabled());

    p.sim->faults().Unplugged = false;
    // The Off button reconnects and reads the burst the unit still held.
    control<QToolButton>(*p.win, "sbnBoxOff2")->click();
    EXPECT_TRUE(control<QToolButton>(*p.win, "sbnBoxOn2")->isVisible());
    EXPECT_EQ(p.rows(), 10);  // the burst the unit held
    EXPECT_TRUE(folder.exists(kTempFileName));
}

TEST_F(LiveFlow, WhileABurstIsTakenTheWindowWaitsAndTheProgressWindowAborts) {
    Program p(folder, clock);
    p.fillSetupPage("Lot 7");
    control<QPushButton>(*p.win, "bbnBeginTest1")->click();
    p.pass(4500);
    bool done = false;
    // Runs on each clock advance during the transfer. It acts once, when a QProgressDialog has
    // appeared among the top-level windows.
    clock.onAdvance([&](uint64_t) {
        if (done) return;
        QProgressDialog* progress = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w)) progress = d;
        if (!progress) return;
        done = true;
        // The safety timer gives the window back mid-transfer; Main Display and closing the
        // window wait, and the progress window's Abort ends the transfer.
        p.controller().TimerSafetyTimer();
        ASSERT_TRUE(p.win->isEnabled());
        control<QPushButton>(*p.win, "bbnToMainScrn2")->click();
        p.win->close();
        // The progress dialog's first push button is taken as its Abort button.
        QPushButton* abort = progress->findChild<QPushButton*>();
        ASSERT_NE(abort, nullptr);
        EXPECT_EQ(abort->text(), "Abort");
        abort->click();
    });
    p.clickReadBurst();
    ASSERT_TRUE(done);
    // The window is still shown and still on the Testing page, so the Main Display and close
    // requests made mid-transfer were not applied.
    EXPECT_TRUE(p.win->isVisible());
    EXPECT_EQ(p.win->mainPage(), MainPage::Testing);
    EXPECT_EQ(p.prompt.lastText(), std::string("User Aborted\r\n") + kAbortedTakeHint);
    EXPECT_EQ(p.rows(), 0);
    // The unit kept the burst: the status button takes it.
    control<QToolButton>(*p.win, "sbnBoxOff2")->click();
    EXPECT_EQ(p.rows(), 10);
}

TEST_F(LiveFlow, GroupOfAKilledProgramIsInTheTestFileOnceAfterTheNextStart) {
    std::string testFile;
    {
        Program p(folder, clock);
        testFile = p.ctx->Settings.TestFile;
        p.fillSetupPage("Lot 7");
        control<QPushButton>(*p.win, "bbnBeginTest1")->click();
        p.pass(4500);
        p.clickReadBurst();
        ASSERT_TRUE(folder.exists(kTempFileName));
        // The program dies here: nothing of the window's closing runs.
    }
    // The first start moves the left-over group into the test file and deletes the temporary file.
    // The second start finds nothing to move, so the count stays at one and no prompt appears.
    for (int start = 0; start < 2; ++start) {
        Program p(folder, clock);
        EXPECT_FALSE(folder.exists(kTempFileName));
        EXPECT_EQ(p.groupsStored(), 1u);
        EXPECT_TRUE(p.prompt.shown.empty()) << p.prompt.lastText();
    }
}

// With both automatic options on, the group that Main Display stores is saved as a PDF report
// and a workbook in the folders the folder tool chose, with no click; New Group does the same for
// the group it closes. The test name holds characters a file name cannot.
TEST_F(LiveFlow, AStoredGroupIsSavedAsReportAndWorkbookByItself) {
    // The logo is copied into the program folder for the PDF report.
    fs::copy_file(fs::path(tnx::test::DataDir()) / "BWLogo.bmp", folder.file("BWLogo.bmp"));
    fs::create_directory(folder.file("pdf"));
    fs::create_directory(folder.file("xls"));
    // The settings are edited before Program starts, because AppContext reads them at
    // construction. The export folder needs its trailing '/'.
    IniFile ini;
    ASSERT_TRUE(ini.load(folder.file(kSettingsFileName)));
    ini.writeString(kBehaviorSection, kAutoGenerateReportKey, "True");
    ini.writeString(kBehaviorSection, kAutoReportFolderKey, folder.file("pdf"));
    ini.writeString(kBehaviorSection, kAutoExportTestKey, "True");
    ini.writeString(kBehaviorSection, kAutoExportFolderKey, folder.file("xls") + "/");
    ASSERT_TRUE(ini.save(folder.file(kSettingsFileName)));

    Program p(folder, clock);
    p.fillSetupPage("Lot 7/A: 1.5");
    control<QPushButton>(*p.win, "bbnBeginTest1")->click();
    ASSERT_TRUE(p.controller().UnitConnected) << p.prompt.lastText();
    p.pass(4500);
    p.clickReadBurst();
    p.prompt.answers = {Answer::Yes};
    control<QToolButton>(*p.win, "sbnNewGroup")->click();
    p.pass(4500);
    p.clickReadBurst();
    control<QPushButton>(*p.win, "bbnToMainScrn2")->click();
    EXPECT_EQ(p.groupsStored(), 2u);
    EXPECT_EQ(p.prompt.shown.size(), 1u) << p.prompt.lastText();  // New Group's question

    // "Lot 7/A: 1.5" becomes "Lot_7SAC_1D5" by the file-name rules: space to '_', '/' to 'S', ':'
    // to 'C', '.' to 'D'.
    const std::string stem = "Lot_7SAC_1D5 Group ";
    for (const char* group : {"1", "2"}) {
        const std::string pdf = folder.file("pdf/" + stem + group + ".pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        QProcess text;
        // pdftotext writes the page text to standard output ("-"), and the test waits up to 20
        // seconds of real time.
        text.start("pdftotext", {QString::fromStdString(pdf), "-"});
        ASSERT_TRUE(text.waitForFinished(20000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(page.contains("Lot 7/A: 1.5")) << page.toStdString();
        // Either form of the group line is accepted.
        EXPECT_TRUE(page.contains(QString("Group: ") + group) ||
                    page.contains(QString("Group ") + group))
            << page.toStdString();

        const auto book = xls::test::readWithXlrd(folder.file("xls/" + stem + group + ".xls"));
        ASSERT_TRUE(book.ok) << book.output;
        ASSERT_EQ(book.sheets.size(), 4u);
        // Cell (1, 1) is B2 of the setup sheet. It holds the test name as typed, with none of the
        // file-name replacements.
        EXPECT_EQ(book.sheets[0].cells.at({1, 1}).text, "Lot 7/A: 1.5");
    }
    // Nothing else: no temporary or numbered files.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("pdf")), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.file("xls")), {}), 2);
}

}  // namespace
}  // namespace tnx::testing
