/*
 * Builds and runs the fixed-size main window. A tool-bar notebook and a main notebook are switched
 * together by one page index. Inside the main screen sit the setup notebook, the equipment picture
 * and its printout heading. The popup menus hand their actions to the wizard, file, tools,
 * template, report and auto-option command objects. Creation reads the settings and units and
 * shows the startup template; a settings failure shows a fatal error and starts TimerAbort, which
 * closes the window. The first show schedules the about box and recovery of a group left in the
 * temporary file. The test loop is plugged in later, and each call into it first checks that one
 * is present. Closing stores the position and settings, with each step guarded.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "app/auto_options.h"
#include "app/busy_cursor.h"
#include "app/data_browser.h"
#include "app/file_commands.h"
#include "app/measurements_page.h"
#include "app/options_menu.h"
#include "app/printout_heading.h"
#include "app/report_commands.h"
#include "app/report_title_dialog.h"
#include "app/setup_equipment_picture.h"
#include "app/setup_page.h"
#include "app/setup_wizard.h"
#include "app/template_commands.h"
#include "app/tools_commands.h"
#include "core/measure_flags.h"
#include "core/number_format.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/equipment_picture.h"
#include "display/place_on_screen.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"
#include "run/temp_group.h"
#include "utilities/about_dialog.h"
#include "utilities/load_labels_dialog.h"
#include "utilities/test_note_dialog.h"

namespace tnx {

namespace {

constexpr int kClientWidth = 787;
constexpr int kClientHeight = 563;
// The main notebook starts below this height and fills the rest of the fixed client area (563 - 29
// = 534 px).
constexpr int kToolBarHeight = 29;
constexpr const char* kManualFileName = "TarnxUserManual.pdf";
constexpr const char* kFolderToolName = "pickdir";

// Buttons sit at y 2 with height 25 in the 29 px bar, leaving 2 px above and below; x comes from
// the caller and width defaults to 90.
QPushButton* toolButton(QWidget* bar, const char* name, const QString& text, int x, int w = 90) {
    auto* b = new QPushButton(text, bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 2, w, 25);
    return b;
}

// Speed buttons never take keyboard focus.
QToolButton* speedButton(QWidget* bar, const char* name, const QString& text, int x, int w = 90) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setGeometry(x, 2, w, 25);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// A picker may be passed in (for example by a test); otherwise the window owns a data browser
// whose proposed name comes from gotoName. scratch_ is a working record shared by measureSelection
// and ShowEquipmentLabels.
MainWindow::MainWindow(AppContext& ctx, RecordPicker* picker, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ctx_(ctx),
      scratch_(std::make_unique<TestRecord>()) {
    setObjectName(QStringLiteral("PrjMainForm"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);

    if (!picker) {
        ownPicker_ = std::make_unique<DataBrowserPicker>(
            ctx_, this,
            [this](BrowseMode mode, bool templates) { return gotoName(mode, templates); });
        picker = ownPicker_.get();
    }
    picker_ = picker;
    wizard_ = std::make_unique<SetupWizard>(ctx_, *this);
    files_ = std::make_unique<FileCommands>(ctx_);
    tools_ = std::make_unique<ToolsCommands>(ctx_, *this);
    autoOptions_ = std::make_unique<AutoOptions>(ctx_.Settings, ctx_.ProgramFolder, ctx_.prompt);
    // The report commands take the auto options and the picker by reference, so they are made
    // after both.
    reports_ = std::make_unique<ReportCommands>(ctx_, *autoOptions_, *picker_, this);
    // A printout or export job shows each group it loads, as opening a test does.
    reports_->showRecord = [this](const TestRecord& rec) {
        // The loaded group is copied into the current record before it is shown, so the page and
        // ctx_.Test stay the same.
        CopyTestRecord(*ctx_.Test, rec);
        setupPage_->TestRecordToScreen(*ctx_.Test);
        SetFullConfiguration();
    };
    // showAbout and runDialog are replaceable hooks; by default they run their dialog modally over
    // the window.
    showAbout = [this](const QString& caption) {
        AboutDialog dlg(caption, Qs(ctx_.ProgramFolder), this);
        dlg.exec();
    };
    runDialog = [](QDialog& dlg) { return dlg.exec(); };

    // The abort timer is a child of the window; FatalError starts it and TimerAbortTimer closes
    // the window.
    TimerAbort = new QTimer(this);
    TimerAbort->setInterval(kAbortIntervalMs);
    connect(TimerAbort, &QTimer::timeout, this, &MainWindow::TimerAbortTimer);

    // build() creates setupPage_ and PopupMenuTools, so the template and tools commands that use
    // them are set up only afterwards.
    build();
    templates_ = std::make_unique<TemplateCommands>(ctx_, *setupPage_, *picker_);
    tools_->build(PopupMenuTools);
    // The tools button, disabled by buildToolBar, is usable only once its menu has been filled.
    bbnTools1->setEnabled(true);
    connect(tools_->Exportreports1, &QAction::triggered, this,
            [this] { reports_->ExportReportsDataClick(); });
    connect(bbnPrintout1, &QPushButton::clicked, this, [this] { reports_->PrintoutClick(); });
    bbnPrintout1->setEnabled(true);
    // createWindow runs last, when every widget and command object exists.
    createWindow();
}

MainWindow::~MainWindow() {
    // setBusy pushes one override cursor per busy period, so a window destroyed while busy pops it
    // here.
    if (busy_) QApplication::restoreOverrideCursor();
}

void MainWindow::setTestLoop(std::unique_ptr<TestLoop> loop) {
    // A null loop is ignored and any loop already plugged in stays.
    if (!loop) return;
    testLoop_ = std::move(loop);
    // The Replay button is enabled only if the plugged-in loop says it replays.
    bbnReplayTest1->setEnabled(testLoop_->replays());
}

// --- Building the window ---

void MainWindow::build() {
    NotebookTools_ = new QStackedWidget(this);
    NotebookTools_->setObjectName(QStringLiteral("NotebookTools"));
    NotebookTools_->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    buildToolBar();

    // The main notebook's pages are added in the same order as the tool notebook's first three
    // (title, main screen, testing), so one MainPage index selects the matching pair.
    NotebookMain_ = new QStackedWidget(this);
    NotebookMain_->setObjectName(QStringLiteral("NotebookMain"));
    NotebookMain_->setGeometry(0, kToolBarHeight, kClientWidth, kClientHeight - kToolBarHeight);

    auto* title = new QLabel(QStringLiteral("Tarnex\nMachine Gun Chronograph and Target"));
    title->setObjectName(QStringLiteral("Title Page"));
    title->setAlignment(Qt::AlignCenter);
    NotebookMain_->addWidget(title);
    NotebookMain_->addWidget(buildMainScreen());
    // The testing page has no parent until addWidget, which reparents it to the notebook and so
    // gives it an owner.
    testingPage_ = new TestingPage(ctx_.Display);
    NotebookMain_->addWidget(testingPage_);

    // Menus.
    PopupMenuSetup = new QMenu(this);
    PopupMenuSetup->setObjectName(QStringLiteral("PopupMenuSetup"));
    EditCurrent = PopupMenuSetup->addAction(QStringLiteral("New/&Edit current test template"));
    pmLoadTemplate = PopupMenuSetup->addAction(QStringLiteral("L&oad a test template..."));
    Modifyatest1 = PopupMenuSetup->addAction(QStringLiteral("&Modify an existing test..."));
    PopupMenuSetup->addSeparator();
    Currentgunfile1 = PopupMenuSetup->addAction(QStringLiteral("&Current gun file..."));
    Crrentloadfile1 = PopupMenuSetup->addAction(QStringLiteral("C&urrent load file..."));
    Currenttestfile1 = PopupMenuSetup->addAction(QStringLiteral("Cu&rrent test file..."));
    PopupMenuSetup->addSeparator();
    Newgunfile1 = PopupMenuSetup->addAction(QStringLiteral("New &gun file..."));
    Newloadfile1 = PopupMenuSetup->addAction(QStringLiteral("New &load file..."));
    Newtestfile1 = PopupMenuSetup->addAction(QStringLiteral("New &test file..."));
    PopupMenuSetup->addSeparator();
    AutoSaveReport1 = PopupMenuSetup->addAction(QStringLiteral("Auto &save report option..."));
    // "New/&Edit current test template" has the E.
    AutoExportData1 = PopupMenuSetup->addAction(QStringLiteral("Auto e&xport data option..."));
    AutoSaveReport1->setCheckable(true);
    AutoExportData1->setCheckable(true);
    const std::pair<QAction*, const char*> setupNames[] = {
        {EditCurrent, "EditCurrent"},         {pmLoadTemplate, "pmLoadTemplate"},
        {Modifyatest1, "Modifyatest1"},       {Currentgunfile1, "Currentgunfile1"},
        {Crrentloadfile1, "Crrentloadfile1"}, {Currenttestfile1, "Currenttestfile1"},
        {Newgunfile1, "Newgunfile1"},         {Newloadfile1, "Newloadfile1"},
        {Newtestfile1, "Newtestfile1"},       {AutoSaveReport1, "AutoSaveReport1"},
        {AutoExportData1, "AutoExportData1"}};
    // Each action gets its member's name as its object name.
    for (const auto& [action, name] : setupNames) action->setObjectName(QString::fromLatin1(name));
    connect(EditCurrent, &QAction::triggered, this, [this] { wizard_->EditCurrentClick(); });
    connect(pmLoadTemplate, &QAction::triggered, this, [this] { wizard_->pmLoadTemplateClick(); });
    connect(Modifyatest1, &QAction::triggered, this, [this] { wizard_->Modifyatest1Click(); });
    connect(Currentgunfile1, &QAction::triggered, this, [this] { files_->Currentgunfile1Click(); });
    connect(Crrentloadfile1, &QAction::triggered, this, [this] { files_->Crrentloadfile1Click(); });
    connect(Currenttestfile1, &QAction::triggered, this,
            [this] { files_->Currenttestfile1Click(); });
    connect(Newgunfile1, &QAction::triggered, this, [this] { files_->Newgunfile1Click(); });
    connect(Newloadfile1, &QAction::triggered, this, [this] { files_->Newloadfile1Click(); });
    connect(Newtestfile1, &QAction::triggered, this, [this] { files_->Newtestfile1Click(); });
    connect(AutoSaveReport1, &QAction::triggered, this, &MainWindow::AutoReportOptionClick);
    connect(AutoExportData1, &QAction::triggered, this, &MainWindow::AutoExportOptionClick);

    PopupMenuHelp = new QMenu(this);
    PopupMenuHelp->setObjectName(QStringLiteral("PopupMenuHelp"));
    connect(PopupMenuHelp->addAction(QStringLiteral("&Tarnex User's Manual")), &QAction::triggered,
            this, &MainWindow::UsersManualClick);
    connect(PopupMenuHelp->addAction(QStringLiteral("&About")), &QAction::triggered, this,
            &MainWindow::AboutClick);
    PopupMenuOptions = new QMenu(this);
    PopupMenuOptions->setObjectName(QStringLiteral("PopupMenuOptions"));
    options_ = new OptionsMenu(PopupMenuOptions, ctx_);
    // A new heading colour repaints both the sample heading and the testing page's heading.
    options_->headingColorChanged = [this] {
        DrawSampleHeading();
        testingPage_->RefreshHeadingColor();
    };
    options_->dispersionOptionsChanged = [this] {
        testingPage_->ShowSummaryValues();
        // Targets are refreshed only while the target window exists.
        if (testingPage_->targetWindow()) testingPage_->RefreshTargets();
    };
    options_->showLoadLabels = [this] {
        LoadLabelsDialog dlg(ctx_.Settings, this);
        runDialog(dlg);
    };
    options_->reportTitleClick = [this] { SetReportTitle1Click(); };
    options_->enableExportOnReplayClick = [this] { autoOptions_->EnableExportOnReplayClick(); };
    options_->enableExportOnReplayChecked = [this] {
        return autoOptions_->EnableExportOnReplayChecked();
    };
    // The report title action belongs to the options menu; this member is another pointer to it.
    SetReportTitle1 = options_->SetReportTitle1;
    // Check marks and the title item's visibility follow the settings each time the menu opens.
    connect(PopupMenuOptions, &QMenu::aboutToShow, this,
            [this] { options_->PrepareOptionsMenu(); });
    PopupMenuTools = new QMenu(this);
    PopupMenuTools->setObjectName(QStringLiteral("PopupMenuTools"));

    // These connections need the buttons made by buildToolBar and the setup page made in
    // buildMainScreen, both called earlier in build().
    connect(bbnSetup1, &QPushButton::clicked, this, &MainWindow::bbnSetup1Click);
    connect(bbnBeginTest1, &QPushButton::clicked, this, &MainWindow::bbnBeginTest1Click);
    connect(bbnClose1, &QPushButton::clicked, this, &MainWindow::bbnClose1Click);
    connect(bbnToMainScrn2, &QPushButton::clicked, this, &MainWindow::bbnToMainScrn2Click);
    // The testing page's own tool bar: omit/restore and its two windows.
    connect(bbnOmitRestore, &QPushButton::clicked, testingPage_, &TestingPage::OmitRestore);
    connect(sbnSummary, &QToolButton::clicked, testingPage_, &TestingPage::ToggleSummary);
    connect(sbnTarget, &QToolButton::clicked, testingPage_, &TestingPage::ToggleTarget);
    // The check marks follow the testing page's signals, so closing the summary or target window
    // by other means unchecks its button.
    connect(testingPage_, &TestingPage::summaryOpenChanged, sbnSummary, &QToolButton::setChecked);
    connect(testingPage_, &TestingPage::targetOpenChanged, sbnTarget, &QToolButton::setChecked);
    connect(testingPage_, &TestingPage::targetAvailableChanged, sbnTarget,
            &QToolButton::setEnabled);
    // popMenu does nothing for an empty menu.
    connect(bbnHelp1, &QPushButton::clicked, this, [this] { popMenu(PopupMenuHelp, bbnHelp1); });
    connect(bbnHelp2, &QPushButton::clicked, this, [this] { popMenu(PopupMenuHelp, bbnHelp2); });
    connect(bbnOptions1, &QPushButton::clicked, this,
            [this] { popMenu(PopupMenuOptions, bbnOptions1); });
    connect(sbnTestNote, &QToolButton::clicked, this, &MainWindow::sbnTestNoteClick);
    // The loop's own buttons go to the loop plugged in at the moment of the click.
    connect(sbnNewGroup, &QToolButton::clicked, this, [this] {
        if (testLoop_) testLoop_->sbnNewGroupClick();
    });
    connect(sbnBoxOn2, &QToolButton::clicked, this, [this] {
        if (testLoop_) testLoop_->sbnBoxOn2Click();
    });
    connect(sbnBoxOff2, &QToolButton::clicked, this, [this] {
        if (testLoop_) testLoop_->sbnBoxOff2Click();
    });
    connect(bbnReplayTest1, &QPushButton::clicked, this, [this] {
        if (testLoop_) testLoop_->bbnReplayTest1Click();
    });
    connect(bbnTools1, &QPushButton::clicked, this, [this] { popMenu(PopupMenuTools, bbnTools1); });
    connect(bbnParamFinish, &QPushButton::clicked, this,
            [this] { wizard_->bbnParamFinishClick(); });
    connect(bbnParamCancel, &QPushButton::clicked, this,
            [this] { wizard_->bbnParamCancelClick(); });
    connect(bbnParamBack, &QPushButton::clicked, this, [this] { wizard_->bbnParamBackClick(); });
    // Both wizard bars' Cancel buttons end in the same wizard handler.
    connect(bbnMeasurementsCancel, &QPushButton::clicked, this,
            [this] { wizard_->bbnParamCancelClick(); });
    connect(bbnMeasurementsNext, &QPushButton::clicked, this,
            [this] { wizard_->bbnMeasurementsNextClick(); });
    connect(setupPage_->pmLoad, &QAction::triggered, this, [this] { templates_->pmLoadClick(); });
    connect(setupPage_->pmSave, &QAction::triggered, this, [this] { templates_->pmSaveClick(); });
    // Any change of the setup page's distances redraws the equipment picture and its labels.
    setupPage_->onDistancesChanged = [this] { RedrawEquipment(); };
}

QWidget* MainWindow::buildToolBar() {
    // Each call appends one page to the tool notebook, so the order of the calls below fixes the
    // page indices; the title page is left empty.
    auto page = [this](const char* name) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        NotebookTools_->addWidget(w);
        return w;
    };
    page("Title");

    QWidget* main = page("Main Screen");
    // Buttons step by 96 px from x 4 to 580; Close at 693 with width 90 ends at 783, 4 px inside
    // the 787 px window.
    bbnSetup1 = toolButton(main, "bbnSetup1", QStringLiteral("&Setup"), 4);
    bbnBeginTest1 = toolButton(main, "bbnBeginTest1", QStringLiteral("&Test"), 100);
    bbnPrintout1 = toolButton(main, "bbnPrintout1", QStringLiteral("&Printout"), 196);
    bbnReplayTest1 = toolButton(main, "bbnReplayTest1", QStringLiteral("&Replay"), 292);
    bbnOptions1 = toolButton(main, "bbnOptions1", QStringLiteral("&Options"), 388);
    bbnTools1 = toolButton(main, "bbnTools1", QStringLiteral("Too&ls"), 484);
    bbnHelp1 = toolButton(main, "bbnHelp1", QStringLiteral("&Help"), 580);
    bbnClose1 = toolButton(main, "bbnClose1", QStringLiteral("&Close"), 693);
    bbnSetup1->setToolTip(QStringLiteral("Edit or load the test template, choose the data files"));
    bbnBeginTest1->setToolTip(QStringLiteral("Start testing with the parameters shown"));
    // The commands of the report, replay and tools menus plug in here; until then their
    // buttons are shown but not usable.
    for (QPushButton* b : {bbnPrintout1, bbnReplayTest1, bbnTools1}) {
        b->setEnabled(false);
    }

    QWidget* testing = page("Testing");
    bbnToMainScrn2 = toolButton(testing, "bbnToMainScrn2", QStringLiteral("&Main Display"), 4, 100);
    bbnOmitRestore =
        toolButton(testing, "bbnOmitRestore", QStringLiteral("&Omit/Restore"), 108, 100);
    sbnSummary = speedButton(testing, "sbnSummary", QStringLiteral("S&ummary"), 212, 84);
    sbnTarget = speedButton(testing, "sbnTarget", QStringLiteral("T&arget"), 300, 84);
    sbnNewGroup = speedButton(testing, "sbnNewGroup", QStringLiteral("&New Group"), 388, 90);
    // "&Omit/Restore" has the O.
    sbnTestNote = speedButton(testing, "sbnTestNote", QStringLiteral("T&est Note"), 482, 84);
    // The two unit-status buttons share one place; showUnitConnected shows exactly one of them,
    // and createWindow starts with the disconnected one.
    sbnBoxOn2 = speedButton(testing, "sbnBoxOn2", QStringLiteral("&TNX Status"), 570, 100);
    sbnBoxOff2 = speedButton(testing, "sbnBoxOff2", QStringLiteral("TNX Status"), 570, 100);
    bbnHelp2 = toolButton(testing, "bbnHelp2", QStringLiteral("&Help"), 693);
    sbnSummary->setCheckable(true);
    sbnTarget->setCheckable(true);
    sbnBoxOn2->setToolTip(QStringLiteral("Run diagnostic"));
    sbnBoxOff2->setToolTip(QStringLiteral("Initialize TNV"));

    auto wizardHint = [](QWidget* bar, const QString& text) {
        auto* l = new QLabel(text, bar);
        l->setGeometry(10, 2, 480, 25);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    };
    // The two wizard bars place Back, Next or Finish, and Cancel at 501, 597 and 693.
    QWidget* pick = page("Pick Measurements");
    wizardHint(pick, QStringLiteral("Setup: measurements recorded"));
    bbnMeasurementsBack = toolButton(pick, "bbnMeasurementsBack", QStringLiteral("&Back"), 501);
    bbnMeasurementsNext = toolButton(pick, "bbnMeasurementsNext", QStringLiteral("&Next"), 597);
    bbnMeasurementsCancel =
        toolButton(pick, "bbnMeasurementsCancel", QStringLiteral("Cancel"), 693);
    bbnMeasurementsCancel->setFocusPolicy(Qt::NoFocus);
    // The first step of the wizard: there is nothing before it.
    bbnMeasurementsBack->setEnabled(false);

    QWidget* enter = page("Enter Parameters");
    wizardHint(enter, QStringLiteral("Setup: enter the test parameters, then Finish"));
    bbnParamBack = toolButton(enter, "bbnParamBack", QStringLiteral("&Back"), 501);
    bbnParamFinish = toolButton(enter, "bbnParamFinish", QStringLiteral("&Finish"), 597);
    bbnParamCancel = toolButton(enter, "bbnParamCancel", QStringLiteral("Cancel"), 693);
    // Cancel leaves the field being edited as it is: taking the focus would run the field's
    // check first, and a refused entry would then answer every click on Cancel with its error.
    bbnParamCancel->setFocusPolicy(Qt::NoFocus);
    return NotebookTools_;
}

QWidget* MainWindow::buildMainScreen() {
    auto* screen = new QWidget;
    screen->setObjectName(QStringLiteral("Main Screen"));
    NotebookSetup_ = new QStackedWidget(screen);
    NotebookSetup_->setObjectName(QStringLiteral("NotebookSetup"));
    // The setup notebook takes the top 366 px; the equipment picture below runs from 368 to 532,
    // inside the 534 px main page.
    NotebookSetup_->setGeometry(0, 0, kClientWidth, 366);
    setupPage_ = new SetupPage(ctx_);
    NotebookSetup_->addWidget(setupPage_);
    measurements_ = new MeasurementsPage;
    NotebookSetup_->addWidget(measurements_);

    equipmentHeading_ = new PrintoutHeading;
    equipment_ = new SetupEquipmentPicture(equipmentHeading_, screen);
    equipment_->setObjectName(QStringLiteral("NotebookEquipment1"));
    equipment_->setGeometry(4, 368, 779, 164);
    // Both view buttons occupy the same spot; updateViewButtons shows at most one of them.
    sbnViewPrintout0 = new QToolButton(equipment_);
    sbnViewPrintout0->setObjectName(QStringLiteral("sbnViewPrintout0"));
    sbnViewPrintout0->setText(QStringLiteral("View Printout"));
    sbnViewPrintout0->setGeometry(8, 136, 106, 22);
    sbnViewEquipment4 = new QToolButton(equipment_);
    sbnViewEquipment4->setObjectName(QStringLiteral("sbnViewEquipment4"));
    sbnViewEquipment4->setText(QStringLiteral("View Equipment"));
    sbnViewEquipment4->setGeometry(8, 136, 106, 22);
    for (QToolButton* b : {sbnViewPrintout0, sbnViewEquipment4}) b->setFocusPolicy(Qt::NoFocus);
    connect(sbnViewPrintout0, &QToolButton::clicked, this, &MainWindow::sbnViewPrintout0Click);
    connect(sbnViewEquipment4, &QToolButton::clicked, this, &MainWindow::sbnViewEquipment4Click);
    return screen;
}

// --- Creation ---

void MainWindow::createWindow() {
    // The abort timer is stopped and the first-activation flag cleared, so the next show schedules
    // FirstActivation again.
    TimerAbort->stop();
    ctx_.FirstActivationDone = false;
    ShowPage(MainPage::MainScreen);
    ShowSetupPage(SetupNotebookPage::Parameters);
    sbnBoxOn2->hide();
    sbnBoxOff2->show();

    ctx_.Codes.FileErrorState = FileError::None;
    // The system separators are stored in the context and the table before the settings are read,
    // and the settings reader gets the same decimal separator.
    const NumberSeparators& sep = SystemSeparators();
    ctx_.DecimalSeparator = sep.decimal;
    ctx_.Table.setSeparators(sep);

    // The clock's current time is passed truncated to its whole part.
    const FileError code = ReadSettings(ctx_.Settings, ctx_.Table, ctx_.ProgramFolder, ctx_.prompt,
                                        sep.decimal, std::floor(ctx_.clock.now()));
    if (code != FileError::None) {
        ctx_.Codes.FileErrorState = code;
        // The return leaves SettingsRead false, so closeEvent does not write back settings that
        // were never read.
        FatalError(std::string("Can't find the ") + kSettingsFileName + " file");
        return;
    }
    ctx_.SettingsRead = true;

    // Units are loaded after the settings, since the choice of English units comes from them.
    LoadUnits(ctx_.Units, ctx_.Settings.UseEnglishUnits, ctx_.ProgramFolder, ctx_.prompt,
              sep.decimal);
    setupPage_->ShowUnitLabels();
    setupPage_->LabelLoad12->setText(Qs(ctx_.Settings.LoadLabel12));
    setupPage_->LabelLoad13->setText(Qs(ctx_.Settings.LoadLabel13));
    setupPage_->ShowCurrentFiles();

    SetFieldsEditable(false);
    SelectStartupTemplate();
    SetFullConfiguration();
    SetFieldsEditable(false);
    UpdateTitle();
}

void MainWindow::SelectStartupTemplate() {
    // A startup template that is read is shown on the page; otherwise the page gets defaults and a
    // fresh stamp, and the record is read back from it so ctx_.Test matches the screen.
    if (ReadStartupTemplate(ctx_.Files, ctx_.Settings.TestFile, ctx_.Settings.DefaultTestTemplate,
                            *ctx_.Test)) {
        setupPage_->TestRecordToScreen(*ctx_.Test);
    } else {
        setupPage_->SetDefaultDescription();
        setupPage_->StampNow();
        setupPage_->ReformatParameters();
        setupPage_->TestRecordFromScreen(*ctx_.Test);
    }
    SetFullConfiguration();
    SetFieldsEditable(false);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The zero-time single shot runs FirstActivation from the event loop after the show completes;
    // nothing is scheduled while an abort is pending.
    if (!ctx_.FirstActivationDone && !TimerAbort->isActive())
        QTimer::singleShot(0, this, &MainWindow::FirstActivation);
}

void MainWindow::FirstActivation() {
    // Several show events can queue several calls; the flag lets only the first one do the work,
    // and a pending abort skips it.
    if (ctx_.FirstActivationDone || TimerAbort->isActive()) return;
    ctx_.FirstActivationDone = true;
    ctx_.ProgramSubtitle = kProgramSubtitle;
    // The window is placed before the about box opens over it.
    placeAtSavedPosition();
    if (showAbout) showAbout(Qs(ctx_.ProgramSubtitle));
    {
        // The busy cursor lasts only for the scope of the recovery and is gone before the title is
        // updated.
        BusyCursor busy;
        recoverTemporaryGroup();
    }
    UpdateTitle();
}

void MainWindow::placeAtSavedPosition() {
    // The frame (title bar and borders) is kept on the desktop with the content.
    PlaceOnScreen(*this, QPoint(ctx_.Settings.MainFrmLeft, ctx_.Settings.MainFrmTop));
}

void MainWindow::recoverTemporaryGroup() {
    // Only the kept-unsaved outcome is reported; every other outcome passes without a message.
    const TempGroupOutcome r = StoreGroupLeftInTempFile(ctx_.Files, ctx_.Settings.TempFilePath,
                                                        ctx_.Settings.TestFile, *ctx_.Test);
    // The group stays in the temporary file and is offered again at the next start; the operator
    // learns now that it is not in the test file yet.
    if (r == TempGroupOutcome::KeptUnsaved)
        ctx_.prompt.error("Could not save test to file: " + ctx_.Settings.TestFile + "\r\n" +
                          "Error No: 0003");
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once a close has started, any later close event is accepted at once without repeating the
    // steps.
    if (closing_) {
        event->accept();
        return;
    }
    // The transfer runs below this event on the stack; the window goes once the burst is in.
    if (takingBurst()) {
        // An ignored close leaves closing_ false, so a later close runs the whole sequence.
        event->ignore();
        return;
    }
    closing_ = true;
    // Each step on its own: a failure of one does not stop the next.
    if (ctx_.FirstActivationDone) {
        // The position of the window's content: window managers differ in when they report the
        // frame, and a frame position read back before the frame is known makes the window creep
        // by its title bar from one start to the next.
        ctx_.Settings.MainFrmLeft = geometry().x();
        ctx_.Settings.MainFrmTop = geometry().y();
    }
    try {
        // Errors from the loop's window closing are swallowed so the settings are still written.
        if (testLoop_) testLoop_->CloseWindows(ctx_.Settings);
    } catch (...) {
    }
    if (ctx_.SettingsRead) {
        // The trimmed test name on the page becomes the template offered at the next start.
        ctx_.Settings.DefaultTestTemplate = Trim(setupPage_->fieldText(Parameter::TestName));
        try {
            WriteSettings(ctx_.Settings, ctx_.ProgramFolder);
        } catch (...) {
        }
    }
    event->accept();
    // main connects this signal to quit through a queued connection, so the application leaves
    // after this handler returns.
    emit closed();
}

// --- Pages, title, errors ---

void MainWindow::ShowPage(MainPage page) {
    // Every full page switch stops the test loop timer; the title follows because UpdateTitle
    // reads the tool notebook's page.
    TimerTestLoop.stop();
    NotebookMain_->setCurrentIndex(static_cast<int>(page));
    NotebookTools_->setCurrentIndex(static_cast<int>(page));
    UpdateTitle();
}

void MainWindow::ShowToolsPage(MainPage page) {
    // Only the tool bar changes here: the timer keeps running and the title is not updated.
    NotebookTools_->setCurrentIndex(static_cast<int>(page));
}
MainPage MainWindow::mainPage() const {
    return static_cast<MainPage>(NotebookMain_->currentIndex());
}
MainPage MainWindow::toolsPage() const {
    return static_cast<MainPage>(NotebookTools_->currentIndex());
}
void MainWindow::ShowSetupPage(SetupNotebookPage page) {
    NotebookSetup_->setCurrentIndex(static_cast<int>(page));
}
SetupNotebookPage MainWindow::setupPageIndex() const {
    return static_cast<SetupNotebookPage>(NotebookSetup_->currentIndex());
}

void MainWindow::UpdateTitle(const std::string& message) {
    std::string title;
    // The title goes by the tool bar's page, so the wizard bars fall to the default and show
    // kProgramTitle.
    switch (toolsPage()) {
        case MainPage::Title:
            title = "Tarnex -- Initialize";
            break;
        case MainPage::MainScreen:
            title = "Tarnex -- Main Display";
            break;
        case MainPage::Testing:
            title = "Tarnex -- Testing Display";
            break;
        default:
            title = kProgramTitle;
            break;
    }
    // A message takes the place of the serial number; with no message, a serial such as "ABC123"
    // (more than two characters by CharCount) gives "Tarnex -- Main Display |  Preferred Device
    // S/N:  ABC123", while "AB" adds nothing.
    if (!message.empty())
        title += ":  " + message;
    else if (CharCount(ctx_.Settings.TNKDeviceSN) > 2)
        title += " |  Preferred Device S/N:  " + ctx_.Settings.TNKDeviceSN;
    setWindowTitle(Qs(title));
}

void MainWindow::FatalError(const std::string& text) {
    ctx_.prompt.message(MessageKind::Error,
                        "      <<< Fatal Error >>>\r\n\r\n" + text +
                            "\r\n\r\nThe program will abort\r\nError No: 0001",
                        Buttons::Abort);
    // The timer is started after the message box returns, so the window closes one interval later.
    TimerAbort->start();
}

void MainWindow::TimerAbortTimer() {
    // Stopping first makes the timer fire only once.
    TimerAbort->stop();
    close();
}

void MainWindow::SetFieldsEditable(bool on) {
    setupPage_->SetFieldsEditable(on);
    updateViewButtons();
}

void MainWindow::updateViewButtons() {
    // The view buttons appear only while the fields are read-only: "View Printout" over the
    // equipment, "View Equipment" over the heading; with editable fields both are hidden.
    const bool view = !setupPage_->fieldsEditable();
    const bool onHeading = equipment_->page() == EquipmentPage::PrintoutHeading;
    sbnViewPrintout0->setVisible(view && !onHeading);
    sbnViewEquipment4->setVisible(view && onHeading);
}

void MainWindow::holdInput(bool on) {
    // The whole window is disabled, children included, while input is held.
    setEnabled(!on);
}

void MainWindow::enableNewGroup(bool on) {
    sbnNewGroup->setEnabled(on);
}

void MainWindow::showUnitConnected(bool connected) {
    sbnBoxOn2->setVisible(connected);
    sbnBoxOff2->setVisible(!connected);
}

void MainWindow::enableUnitButtons(bool on) {
    sbnBoxOn2->setEnabled(on);
    sbnBoxOff2->setEnabled(on);
}

bool MainWindow::takingBurst() const {
    return testLoop_ && testLoop_->TakingBurst();
}

void MainWindow::setBusy(bool busy) {
    // A repeated value does nothing, which keeps exactly one override cursor pushed per busy
    // period and popped once after it.
    if (busy == busy_) return;
    busy_ = busy;
    setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// --- Equipment picture and heading ---

void MainWindow::SetFullConfiguration() {
    // All five measurement selections are set to 1 and the full gun-to-target picture shown, with
    // every parameter in the table active.
    ctx_.EquipmentConfig = EquipmentPage::Gun2MuzzleTarget;
    ctx_.MeasureSel = {1, 1, 1, 1, 1};
    equipment_->setPage(ctx_.EquipmentConfig);
    DrawSampleHeading();
    ShowEquipmentLabels();
    ctx_.Table.activateAll();
    updateViewButtons();
}

void MainWindow::RedrawEquipment() {
    ctx_.Table.activateAll();
    equipment_->setPage(ctx_.EquipmentConfig);
    ShowEquipmentLabels();
    updateViewButtons();
}

MeasureSelection MainWindow::measureSelection() const {
    // The five page selections are written into the scratch record's flags and the selection is
    // built from it; scratch_ is reached through a pointer, so this const method can change it.
    for (int i = 0; i < 5; ++i) MeasureFlag(*scratch_, kMeasures[i]) = ctx_.MeasureSel[i];
    return MeasureSelection::FromRecord(*scratch_);
}

void MainWindow::ShowEquipmentLabels() {
    // The distances as the page shows them, each field rewritten in its parameter's format.
    for (Parameter p :
         {Parameter::MuzlToScr1, Parameter::Scr1ToScr2, Parameter::MuzlToTrgt, Parameter::TrgtSize})
        SetStoredNumber(*scratch_, p, setupPage_->reformatField(p));
    const EquipmentLabelTexts t = EquipmentLabelsFor(*scratch_, ctx_.Table, ctx_.Units);
    equipment_->setLabel(SetupEquipmentPicture::MuzToScr1, Qs(t.MuzToScr1));
    equipment_->setLabel(SetupEquipmentPicture::Scr1ToScr3, Qs(t.Scr1ToScr3));
    equipment_->setLabel(SetupEquipmentPicture::Scr2ToTrgt, Qs(t.Scr2ToTrgt));
    equipment_->setLabel(SetupEquipmentPicture::TrgtSize, Qs(t.TrgtSize));
}

void MainWindow::DrawSampleHeading() {
    // LayOut works on a copy; the result replaces columns_ only when it fits, otherwise the
    // previous layout is kept for next time while this one is shown marked as not fitting.
    ColumnLayout layout = columns_;
    const bool fits = PrintoutHeading::LayOut(measureSelection(), layout);
    if (fits) columns_ = layout;
    const QColor colour = HeadingColor(ctx_.Settings);
    measurements_->heading()->showLayout(layout, fits, colour);
    measurements_->showSelection(ctx_.MeasureSel);
    equipmentHeading_->showLayout(layout, fits, colour);
}

void MainWindow::sbnViewPrintout0Click() {
    equipment_->setPage(EquipmentPage::PrintoutHeading);
    updateViewButtons();
}

void MainWindow::sbnViewEquipment4Click() {
    equipment_->setPage(ctx_.EquipmentConfig);
    updateViewButtons();
}

// --- Buttons ---

std::string MainWindow::gotoName(BrowseMode mode, bool templates) const {
    const SetupPage& page = *setupPage_;
    // Gun and load modes propose the trimmed name field; test modes fall through to the test name
    // below.
    switch (ModeInfo(mode).page) {
        case BrowserPage::Gun:
            return Trim(page.EditGunName->text().toStdString());
        case BrowserPage::Load:
            return Trim(page.EditLoadName->text().toStdString());
        case BrowserPage::Test:
            break;
    }
    std::string name = Trim(page.EditTestName->text().toStdString());
    bool isNumber = false;
    const int group = page.EditTestGroup->text().trimmed().toInt(&isNumber);
    // For example, test "Test A" with group field "3" gives "Test A  |3"; a group of 0, a
    // non-number, or a template browse gives the name alone.
    if (isNumber && group > 0 && !templates) name += "  |" + std::to_string(group);
    return name;
}

void MainWindow::popMenu(QMenu* menu, QWidget* button) {
    if (menu->isEmpty()) return;
    // The menu opens 22 px below the button's top-left corner.
    menu->popup(button->mapToGlobal(QPoint(0, 22)));
}

void MainWindow::PrepareSetupMenu() {
    // The wizard's modify state is cleared, the Modify item shown only when settings allow test
    // edits, and the auto options reread from file so the check marks show what is stored.
    wizard_->clearModify();
    Modifyatest1->setVisible(ctx_.Settings.AllowTestEdit);
    autoOptions_->Reread();
    AutoSaveReport1->setChecked(autoOptions_->ReportUsable());
    AutoExportData1->setChecked(autoOptions_->ExportUsable());
}

void MainWindow::bbnSetup1Click() {
    PrepareSetupMenu();
    popMenu(PopupMenuSetup, bbnSetup1);
}

void MainWindow::bbnBeginTest1Click() {
    // The check goes by the selections on the page.
    auto check = std::make_unique<TestRecord>(*ctx_.Test);
    for (int i = 0; i < 5; ++i) MeasureFlag(*check, kMeasures[i]) = ctx_.MeasureSel[i];
    const std::string error =
        ctx_.Table.CheckAllParameters(*check, setupPage_->fieldTexts(), ctx_.Codes.FileErrorState);
    if (!error.empty()) {
        ctx_.prompt.error("Parameter Error:  " + error +
                          "\r\n\r\nPlease correct\r\nError No: 0023");
        return;
    }
    ReadAutoOptions(ctx_.Settings, ctx_.ProgramFolder);
    ShowSetupPage(SetupNotebookPage::Parameters);
    SetFieldsEditable(false);
    // On a passed check, the auto options are reread and the fields locked before the loop starts.
    if (testLoop_) testLoop_->StartTest();
}

void MainWindow::bbnToMainScrn2Click() {
    // Leaving the testing page is refused while a burst is being taken; otherwise the loop timer
    // is stopped before the loop ends the test.
    if (takingBurst()) return;
    TimerTestLoop.stop();
    if (testLoop_) testLoop_->EndTest();
    ShowPage(MainPage::MainScreen);
}

void MainWindow::bbnClose1Click() {
    if (takingBurst()) return;
    try {
        // A failure while closing the unit is swallowed so the window still closes.
        if (testLoop_) testLoop_->CloseUnit();
    } catch (...) {
    }
    close();
}

void MainWindow::startFolderTool(const char* mode) {
    const QString folder = Qs(ctx_.ProgramFolder);
    // The folder tool starts detached in the program folder with the mode as its only argument;
    // the window does not wait for it, and only a failure to start is signalled, by a beep.
    if (!QProcess::startDetached(folder + QString::fromLatin1(kFolderToolName),
                                 {QString::fromLatin1(mode)}, folder))
        QApplication::beep();
}

void MainWindow::AutoReportOptionClick() {
    PrepareSetupMenu();  // the check mark shows the option as stored, not as clicked
    startFolderTool("REPORT");
}

void MainWindow::AutoExportOptionClick() {
    PrepareSetupMenu();
    // Same as the report option, with the tool started in export mode.
    startFolderTool("EXPORT");
}

void MainWindow::UsersManualClick() {
    const QString path = Qs(ctx_.ProgramFolder) + QString::fromLatin1(kManualFileName);
    // A manual that is there but cannot be read would only make the viewer fail later, silently.
    const QFileInfo manual(path);
    if (!manual.isFile() || !manual.isReadable()) {
        manualNotOpened();
        return;
    }
    // The desktop's opener finds the PDF viewer; it tells only by its exit code that there is
    // none, so the window listens for it instead of taking a started process as success.
    auto* opener = new QProcess(this);
    // Both a crash and a non-zero exit count as the manual not being opened; the process object
    // deletes itself once finished.
    connect(opener, &QProcess::finished, this,
            [this, opener](int code, QProcess::ExitStatus status) {
                opener->deleteLater();
                if (status != QProcess::NormalExit || code != 0) manualNotOpened();
            });
    connect(opener, &QProcess::errorOccurred, this, [this, opener](QProcess::ProcessError e) {
        // Other errors are followed by finished, which handles them; a process that failed to
        // start emits no finished signal, so it is cleaned up and reported here.
        if (e != QProcess::FailedToStart) return;
        opener->deleteLater();
        manualNotOpened();
    });
    opener->start(manualOpener, {path});
}

void MainWindow::manualNotOpened() {
    QApplication::beep();
    ctx_.prompt.error(kManualNotOpenedText);
}

void MainWindow::SetReportTitle1Click() {
    // Stored with the other settings when the window closes (only while titles are allowed).
    AskReportTitle(this, ctx_.Settings.TitleReport);
}

// The note goes into the current record: the record, note included, reaches the test file by the
// usual save paths. Until one succeeds the group is also kept in the temporary file, which takes
// the note too, so that a group recovered from there after a failed save still has it.
void MainWindow::sbnTestNoteClick() {
    // The safety timer may have enabled the window in the middle of a transfer; a modal dialog
    // then would hold the transfer until it closes.
    if (takingBurst()) {
        QApplication::beep();
        return;
    }
    TestRecord& t = *ctx_.Test;
    TestNoteDialog dlg(t.TestName.str(), t.GroupNo.get(), t.TestNote.str(), ctx_.prompt, this);
    // The note changes only when the dialog is accepted.
    if (runDialog(dlg) != QDialog::Accepted) return;
    t.TestNote = dlg.note();
    const std::string& temp = ctx_.Settings.TempFilePath;
    // The record keeps the new note even when the temporary file could not be updated; only the
    // error is shown.
    if (!UpdateTempGroup(ctx_.Files, temp, t)) ctx_.prompt.error(TempFileError(temp));
}

void MainWindow::AboutClick() {
    // A modal window opened while a burst is taken would hold the transfer until it closes.
    if (takingBurst()) {
        QApplication::beep();
        return;
    }
    if (showAbout) showAbout(QStringLiteral("About"));
}

}  // namespace tnx
