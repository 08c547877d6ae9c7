// The setup wizard: editing the current description as a template, Finish with every answer,
// Cancel with and without restore, loading a template, modifying a recorded group, and the exit
// checks of the fields.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/setup_equipment_picture.h"
#include "app_fixture.h"
#include "core/parameter_binding.h"
#include "support/find_control.h"
#include "support/test_paths.h"
#include "utilities/field_exit.h"

namespace tnx::testing {
namespace {

// Adds two helpers to the app fixture: a raw byte read of a file, used to prove that a Finish left
// the test file untouched, and a check of which tools page the window is showing.
class Wizard : public AppTest {
  protected:
    // Reads the whole file in binary mode. A file that cannot be opened gives an empty vector,
    // because the stream fails before the first character.
    std::vector<unsigned char> bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The wizard counts as open only while the parameters step is shown. The measurements step
    // (PickMeasurements) does not count as open.
    bool wizardOpen() { return window->toolsPage() == MainPage::EnterParameters; }
};

// Edit Current turns the read-only description into an editable template. The group field reads
// "0", the group number a template is stored under.
TEST_F(Wizard, EditOpensTheFieldsForATemplate) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    EXPECT_TRUE(wizardOpen());
    EXPECT_TRUE(page().EditTestName->isEnabled());
    EXPECT_TRUE(page().sbnCalcHumidity->isEnabled());
    EXPECT_TRUE(page().sbnGunName->isEnabled());
    EXPECT_EQ(page().EditTestGroup->text(), "0");
    EXPECT_EQ(w.windowTitle(), "Tarnex:  Setup Testing Template");
}

// Two records named "Other" (group 0 and group 1) are stored first, so a new name must be appended
// as record 3 rather than overwrite either of them.
TEST_F(Wizard, FinishWithANewNameAppendsTheTemplate) {
    store(testFile(), *record("Other", 0));
    store(testFile(), *record("Other", 1, 4));
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "Lot 12 Acceptance");
    type(Parameter::Operator, "J. Smith");
    type(Parameter::Temp, "71.5");
    // The clock is moved after editing starts, so the date check below shows that the save stamps
    // the date at Finish and not when the wizard opened.
    clock.advance(60000);
    w.wizard().bbnParamFinishClick();

    ASSERT_EQ(records(testFile()), 3);
    auto saved = read(testFile(), 3);
    EXPECT_EQ(saved->TestName.str(), "Lot 12 Acceptance");
    // A template is saved as group 0 with no shots and no edit mark, whatever the file held
    // before.
    EXPECT_EQ(saved->GroupNo, 0);
    EXPECT_EQ(saved->ShotCount, 0);
    EXPECT_EQ(saved->Edited, 0);
    EXPECT_EQ(saved->Operator.str(), "J. Smith");
    EXPECT_DOUBLE_EQ(saved->Temp, 71.5);
    EXPECT_NEAR(saved->TestDate, clock.now(), 1e-9);
    // The gun and load fields were not typed, so they keep the defaults of the description that
    // was being edited.
    EXPECT_EQ(saved->Gun.GunName.str(), "Default Gun");
    EXPECT_EQ(saved->Load.Load12Label.str(), "Max Avg Press");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(prompt.shown[0].text, "Test record saved.\r\n\r\nNo errors reported.");
    EXPECT_FALSE(wizardOpen());
    EXPECT_FALSE(page().EditTestName->isEnabled());
    EXPECT_EQ(w.windowTitle(), "Tarnex -- Main Display");
}

// The name is compared without regard to case: "lot 9" matches the stored "Lot 9". Answering Yes
// to the first question takes the edits into the current test and writes nothing.
TEST_F(Wizard, ExistingNameUsedWithoutSaving) {
    store(testFile(), *record("Lot 9", 0));
    const auto before = bytes(testFile());
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "lot 9");
    type(Parameter::Temp, "80.0");
    prompt.answers = {Answer::Yes};
    w.wizard().bbnParamFinishClick();
    // The byte comparison proves the file was not rewritten at all.
    EXPECT_EQ(bytes(testFile()), before);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompt.shown[0].text,
              "This test template name already exists!\r\n\r\nDo you want to use your changes for "
              "testing without saving them to the existing test template?");
    EXPECT_FALSE(wizardOpen());
    // The next test uses the edited values.
    EXPECT_DOUBLE_EQ(ctx->Test->Temp, 80.0);
    // The name is kept as it was typed, not as it is stored.
    EXPECT_EQ(ctx->Test->TestName.str(), "lot 9");
}

TEST_F(Wizard, ExistingNameNotUsedAndNotOverwrittenKeepsTheWizardOpen) {
    store(testFile(), *record("Lot 9", 0));
    const auto before = bytes(testFile());
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "Lot 9");
    // The fixture's answers are used in order: No to "use without saving", then No to "overwrite".
    prompt.answers = {Answer::No, Answer::No};
    w.wizard().bbnParamFinishClick();
    EXPECT_EQ(bytes(testFile()), before);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text,
              "This test template name already exists!\r\n\r\nIf authorized to do so, do you want "
              "to overwrite the existing test template?");
    // Refusing both choices keeps every field editable, so the operator can pick another name.
    EXPECT_TRUE(wizardOpen());
    EXPECT_TRUE(page().EditTestName->isEnabled());
}

// Record 1 is the group-0 template named "Lot 9"; record 2 is group 1 of the same name with 3
// shots.
TEST_F(Wizard, ExistingNameOverwritten) {
    store(testFile(), *record("Lot 9", 0));
    store(testFile(), *record("Lot 9", 1, 3));
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "LOT 9");
    type(Parameter::Temp, "80.0");
    prompt.answers = {Answer::No, Answer::Yes};
    w.wizard().bbnParamFinishClick();
    // Overwriting replaces record 1 in place, so the count stays at 2 and the group-1 record
    // behind it keeps its shots.
    ASSERT_EQ(records(testFile()), 2);
    auto saved = read(testFile(), 1);
    EXPECT_EQ(saved->TestName.str(), "LOT 9");
    EXPECT_EQ(saved->GroupNo, 0);
    EXPECT_DOUBLE_EQ(saved->Temp, 80.0);
    EXPECT_EQ(read(testFile(), 2)->ShotCount, 3);
    EXPECT_EQ(prompt.lastText(), "Test record saved.\r\n\r\nNo errors reported.");
}

// The trailing space is trimmed before the length is checked, so "A " counts as one character.
TEST_F(Wizard, OneCharacterNameIsRefused) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "A ");
    w.wizard().bbnParamFinishClick();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompt.shown[0].text,
              "The test template must have a unique name\r\nof at least two characters in length.");
    EXPECT_TRUE(wizardOpen());
    // A refused name creates no test file.
    EXPECT_FALSE(folder.exists("TestData.tnx"));
}

// Even when the write fails, the wizard closes after the error message.
TEST_F(Wizard, AWriteFailureIsReportedWithItsCode) {
    // The test file is not a test file: the template cannot be appended to it.
    writeForeignTestFile(testFile());
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "New Test");
    w.wizard().bbnParamFinishClick();
    EXPECT_EQ(prompt.lastText(), "Error reported while saving record.\r\n\r\nError Code: 7");
    EXPECT_FALSE(wizardOpen());
}

// The load labels are changed only on the page, so the labels the wizard sees differ from the
// current ones.
TEST_F(Wizard, DifferentLoadLabelsCanBeChangedToTheCurrentOnes) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "New Test");
    page().LabelLoad12->setText(QStringLiteral("Case Length"));
    prompt.answers = {Answer::Yes};
    w.wizard().bbnParamFinishClick();
    // The label question comes first, and after the Yes the save message is shown as the second
    // prompt.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text,
              "The optional load labels are different than the current labels.\r\nDo you want to "
              "change to \"Max Avg Press\" and \"Avg Velocity\"?");
    EXPECT_EQ(page().LabelLoad12->text(), "Max Avg Press");
    EXPECT_EQ(read(testFile(), 1)->Load.Load12Label.str(), "Max Avg Press");
}

// The first round answers Yes, which restores the values the wizard opened with. The second round
// answers No, which leaves the edited text on the page.
TEST_F(Wizard, CancelRestoresOrKeepsTheEdits) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "Changed");
    type(Parameter::Temp, "88.0");
    prompt.answers = {Answer::Yes};
    w.wizard().bbnParamCancelClick();
    EXPECT_EQ(prompt.shown.back().text, "Do you want to restore prior settings and values?");
    EXPECT_EQ(text(Parameter::TestName), "Default Test");
    EXPECT_EQ(text(Parameter::Temp), "59.0");
    EXPECT_FALSE(wizardOpen());

    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "Changed");
    prompt.answers = {Answer::No};
    w.wizard().bbnParamCancelClick();
    EXPECT_EQ(text(Parameter::TestName), "Changed");
    EXPECT_EQ(ctx->Test->TestName.str(), "Default Test");  // taken over at the next copy only
    EXPECT_FALSE(wizardOpen());
    // Neither answer writes a test file.
    EXPECT_FALSE(folder.exists("TestData.tnx"));

    // Cancel from the measurements step asks the same.
    w.wizard().EditCurrentClick();
    // Back moves the window and the setup notebook to the measurements step, and Next returns both
    // to the parameters step.
    w.wizard().bbnParamBackClick();
    EXPECT_EQ(w.toolsPage(), MainPage::PickMeasurements);
    EXPECT_EQ(w.setupPageIndex(), SetupNotebookPage::Measurements);
    w.wizard().bbnMeasurementsNextClick();
    EXPECT_EQ(w.toolsPage(), MainPage::EnterParameters);
    EXPECT_EQ(w.setupPageIndex(), SetupNotebookPage::Parameters);
}

// Record 1 is a template carrying an operator name, so the load can be seen in a field other than
// the name.
TEST_F(Wizard, LoadingATemplateShowsItReadOnly) {
    auto tmpl = record("Range 7", 0);
    tmpl->Operator = "R. Jones";
    store(testFile(), *tmpl);
    MainWindow& w = start();
    // The picker double returns the 1-based record number to choose; 0 stands for no choice.
    picker->test = 1;
    w.wizard().pmLoadTemplateClick();
    // The picker was asked to list templates for this command.
    EXPECT_TRUE(picker->lastTemplates);
    EXPECT_EQ(text(Parameter::TestName), "Range 7");
    EXPECT_EQ(text(Parameter::Operator), "R. Jones");
    EXPECT_FALSE(page().EditTestName->isEnabled());
    EXPECT_FALSE(wizardOpen());
    // Nothing chosen: the page stays as it is.
    picker->test = 0;
    type(Parameter::Operator, "kept");
    w.wizard().pmLoadTemplateClick();
    EXPECT_EQ(text(Parameter::Operator), "kept");
}

// The setting enables test editing. Record 2 holds group 2 with 5 shots, the group being modified.
TEST_F(Wizard, ModifyingAGroupKeepsItsShotsAndMarksItEdited) {
    setting("AllowTestEdit", "True");
    store(testFile(), *record("Lot 9", 0));
    store(testFile(), *record("Lot 9", 2, 5));
    MainWindow& w = start();
    picker->test = 2;
    w.wizard().Modifyatest1Click();
    // Modify asks the picker for recorded tests, not for templates.
    EXPECT_FALSE(picker->lastTemplates);
    EXPECT_TRUE(wizardOpen());
    EXPECT_EQ(w.windowTitle(), "Tarnex:  Modify Existing Test");
    EXPECT_EQ(page().EditTestGroup->text(), "2");
    // Every field that identifies the group or its equipment is locked, so only the descriptive
    // fields such as Operator can change.
    for (QWidget* locked : std::initializer_list<QWidget*>{
             page().EditTestName, page().EditTestGroup, page().EditGunName, page().sbnGunName,
             page().EditLoadName, page().sbnLoadName, page().EditDate, page().EditTime,
             page().EditGunMaxROF})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(page().EditOperator->isEnabled());

    type(Parameter::Operator, "Corrected");
    // The clock is advanced so the re-stamped date can be told apart from the stored one.
    clock.advance(3600000);
    w.wizard().bbnParamFinishClick();
    EXPECT_EQ(prompt.lastText(), "Test record saved.\r\n\r\nNo errors reported.");
    ASSERT_EQ(records(testFile()), 2);
    auto saved = read(testFile(), 2);
    EXPECT_EQ(saved->GroupNo, 2);
    // The record is rewritten in place, keeping its group number, its shot count and its shot
    // times; the time of shot 5 on screen 1 still reads 0.5.
    EXPECT_EQ(saved->ShotCount, 5);
    EXPECT_DOUBLE_EQ(saved->time(ChScreen1, 5), 0.5);
    // The edit mark is set to 1, and the date label changes from the test date to "Test Edit:".
    EXPECT_EQ(saved->Edited, 1);
    EXPECT_EQ(saved->Operator.str(), "Corrected");
    EXPECT_NEAR(saved->TestDate, clock.now(), 1e-9);
    EXPECT_EQ(page().LabelTestDate->text(), "Test Edit:");
    EXPECT_FALSE(page().EditOperator->isEnabled());

    // Loading it again shows the edit label.
    picker->test = 2;
    w.wizard().pmLoadTemplateClick();
    EXPECT_EQ(page().LabelTestDate->text(), "Test Edit:");
}

// The only record is a group with shots. It is opened for modification, and the file is then
// deleted before Finish.
TEST_F(Wizard, AModifiedGroupThatIsGoneIsReported) {
    store(testFile(), *record("Lot 9", 2, 5));
    MainWindow& w = start();
    picker->test = 1;
    w.wizard().Modifyatest1Click();
    std::filesystem::remove(testFile());
    type(Parameter::Operator, "Corrected");
    w.wizard().bbnParamFinishClick();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    // The wizard closes after the error, the typed value stays on the page and no new file is
    // created.
    EXPECT_EQ(prompt.shown[0].text, "Couldn't locate the test you are editing.\r\nError No: 0013");
    EXPECT_FALSE(wizardOpen());
    EXPECT_EQ(text(Parameter::Operator), "Corrected");
    EXPECT_FALSE(folder.exists("TestData.tnx"));
}

TEST_F(Wizard, ModifyLeftWithoutAChoiceChangesNothing) {
    MainWindow& w = start();
    // A copy of the current test is taken before anything changes, so the name can be compared
    // after the picker is left with no choice.
    const auto before = std::make_unique<TestRecord>(*ctx->Test);
    type(Parameter::Operator, "typed");
    picker->test = 0;
    w.wizard().Modifyatest1Click();
    EXPECT_FALSE(wizardOpen());
    EXPECT_EQ(text(Parameter::Operator), "typed");
    EXPECT_EQ(ctx->Test->Operator.str(), "typed");  // the page was taken into the record first
    EXPECT_EQ(ctx->Test->TestName.str(), before->TestName.str());
}

// fieldExit returns whether the entry was accepted. An accepted entry is formatted and the rest of
// the page is updated.
TEST_F(Wizard, ExitChecksFormatRefuseAndRedraw) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    page().EditTestGroup->setText(QStringLiteral("4"));
    type(Parameter::TestName, "Lot 12");
    EXPECT_TRUE(page().fieldExit(Parameter::TestName));
    // Leaving the name field puts the group back to "0", although "4" had been typed into it.
    EXPECT_EQ(page().EditTestGroup->text(), "0");

    type(Parameter::MuzlToScr1, "12");
    EXPECT_TRUE(page().fieldExit(Parameter::MuzlToScr1));
    // A distance of "12" is formatted to two decimals, and the equipment picture label is redrawn
    // with the unit added.
    EXPECT_EQ(text(Parameter::MuzlToScr1), "12.00");
    EXPECT_EQ(w.equipmentPicture().label(SetupEquipmentPicture::MuzToScr1), " 12.00 ft ");

    type(Parameter::MuzlToScr1, "101");
    // 101 lies above the 100-foot maximum, so the entry is refused and left exactly as typed.
    EXPECT_FALSE(page().fieldExit(Parameter::MuzlToScr1));
    EXPECT_EQ(text(Parameter::MuzlToScr1), "101");
    EXPECT_EQ(prompt.lastText(),
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  0.50 feet\r\nMaximum Value:  100.00 "
              "feet\r\nError No: 0024");
    // " X " trims to one character, which is below the two-character minimum.
    type(Parameter::TestName, " X ");
    EXPECT_FALSE(page().fieldExit(Parameter::TestName));
    EXPECT_EQ(prompt.lastText(),
              "  <<< Length Error >>>\r\n\r\nThe minimum length for this\r\nparameter is 2 "
              "characters.\r\nError No: 0024");
    // A text field is only trimmed.
    type(Parameter::Operator, "  Smith  ");
    EXPECT_TRUE(page().fieldExit(Parameter::Operator));
    EXPECT_EQ(text(Parameter::Operator), "Smith");
}

// The window must be shown and active, or Qt delivers no focus events and leaving the field would
// run no check.
TEST_F(Wizard, LeavingARefusedFieldPutsTheFocusBack) {
    MainWindow& w = start();
    w.show();
    QApplication::setActiveWindow(&w);
    w.wizard().EditCurrentClick();
    page().EditMuzlToScr1->setFocus();
    type(Parameter::MuzlToScr1, "500");
    // Moving the focus to the next field is what triggers the exit check on the field being left.
    page().EditScr1ToScr3->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(page().EditMuzlToScr1->hasFocus());
    // The field that took the focus meanwhile is not checked in turn.
    QApplication::processEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
    // A good entry is then taken and formatted when the field is left.
    type(Parameter::MuzlToScr1, "20");
    page().EditScr1ToScr3->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(text(Parameter::MuzlToScr1), "20.00");
}

// Return acts like leaving the field: it checks the field and then moves the focus to the next
// one.
TEST_F(Wizard, EnterRunsDownThePageCheckingEachField) {
    MainWindow& w = start();
    w.show();
    QApplication::setActiveWindow(&w);
    w.wizard().EditCurrentClick();
    page().EditTestName->setFocus();
    QTest::keyClick(page().EditTestName, Qt::Key_Return);
    EXPECT_TRUE(page().EditOperator->hasFocus());
    page().EditMuzlToScr1->setFocus();
    type(Parameter::MuzlToScr1, "12");
    // The Return on the distance field formats "12" to "12.00" before the focus moves on.
    QTest::keyClick(page().EditMuzlToScr1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(page().EditScr1ToScr3->hasFocus());
    EXPECT_EQ(text(Parameter::MuzlToScr1), "12.00");
}

// A units file is copied into the test folder and English units are turned off, so the page shows
// metric values while the record stores its own units.
TEST_F(Wizard, SavingInMetricUnitsKeepsEveryValueNobodyEdited) {
    std::filesystem::copy_file(tnx::test::DataDir() + "/tnxsysunits.ini",
                               folder.file("tnxsysunits.ini"));
    setting("UseEnglishUnits", "False");
    auto tmpl = record("Range 7", 0);
    // The template holds nonzero distances and weights, so any conversion drift on saving would
    // show in these values.
    tmpl->MuzlToTrgt = 300;
    tmpl->Scr1ToScr2 = 4;
    tmpl->Load.BullWgt = 150;
    tmpl->Load.PowderWgt = 50;
    store(testFile(), *tmpl);
    MainWindow& w = start();
    picker->test = 1;
    w.wizard().pmLoadTemplateClick();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "Range 8");
    type(Parameter::Temp, "21.5");  // degrees C
    w.wizard().bbnParamFinishClick();
    ASSERT_EQ(prompt.lastText(), "Test record saved.\r\n\r\nNo errors reported.");

    const auto saved = read(testFile(), 2);
    // Every numeric binding except the temperature must store exactly the template's value,
    // proving that untouched fields are not converted back from their displayed text.
    for (const ParameterBinding& b : ParameterBindings()) {
        if (b.number && b.parameter != Parameter::Temp) {
            EXPECT_EQ(StoredNumber(*saved, b.parameter), StoredNumber(*tmpl, b.parameter))
                << b.recordField;
        }
    }
    // The typed value, within half a step of the stored unit's format (0.1 degree F).
    EXPECT_NEAR(saved->Temp, 21.5 / 0.555555 + 32, 0.05);
    // And shown again as it was typed.
    picker->test = 2;
    w.wizard().pmLoadTemplateClick();
    EXPECT_EQ(text(Parameter::Temp), "21.50");
    // The 150 stored for BullWgt is shown in metric as 9.720.
    EXPECT_EQ(text(Parameter::BullWgt), "9.720");
}

TEST_F(Wizard, CancelLeftWithoutAnAnswerKeepsTheWizardOpen) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "Changed");
    // A Cancel answer to the restore question changes nothing: the wizard stays open and the edit
    // stays on the page.
    prompt.answers = {Answer::Cancel};  // what Escape or the close box answers
    w.wizard().bbnParamCancelClick();
    EXPECT_TRUE(wizardOpen());
    EXPECT_EQ(text(Parameter::TestName), "Changed");
}

// A refused entry does not hold the operator in the wizard: a click on Cancel asks only its own
// question and closes, whatever the field being left holds. The check used to run between the
// press and the release, so its message took the click every time.
TEST_F(Wizard, CancelCancelsWhileAFieldHoldsARefusedEntry) {
    // The temperature entry is out of range, and the name entry cannot be stored.
    const std::pair<Parameter, const char*> refused[] = {
        {Parameter::Temp, "200"},
        {Parameter::TestName, "\xd0\xa2\xd0\xb5\xd1\x81\xd1\x82"},  // Cyrillic: not storable
    };
    for (const auto& [parameter, entry] : refused) {
        // Each entry gets a fresh window from start(), and window.reset() at the end of the loop
        // destroys it so the next round starts clean.
        SCOPED_TRACE(entry);
        MainWindow& w = start();
        w.show();
        QApplication::setActiveWindow(&w);
        w.wizard().EditCurrentClick();
        const std::string before = text(parameter);
        page().fieldOf(parameter)->setFocus();
        type(parameter, entry);
        // Clearing the prompts leaves only what the Cancel click itself shows.
        prompt.shown.clear();
        prompt.answers = {Answer::Yes};
        QPushButton* cancel = control<QPushButton>(w, "bbnParamCancel");
        // Press and release are sent as separate events, with events processed in between, so the
        // focus leaves the field before the click completes.
        QTest::mousePress(cancel, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseRelease(cancel, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].text, kRestoreQuestionText);
        EXPECT_FALSE(wizardOpen());
        // The restore answer puts back the value the field held before the refused entry was
        // typed.
        EXPECT_EQ(text(parameter), before);
        window.reset();
    }
}

// A refused entry in the focused field must stop Finish before anything is saved.
TEST_F(Wizard, FinishChecksTheFieldBeingEditedFirst) {
    MainWindow& w = start();
    w.show();
    QApplication::setActiveWindow(&w);
    w.wizard().EditCurrentClick();
    type(Parameter::TestName, "New Test");
    page().EditTemperature->setFocus();
    type(Parameter::Temp, "200");
    // Finish by its shortcut (the focus stays in the field) and by a click on the button.
    for (int click = 0; click < 2; ++click) {
        prompt.shown.clear();
        // Round 0 calls the handler directly, which leaves the focus in the field. Round 1 clicks
        // the button with the mouse, which takes the focus away from the field.
        if (click)
            QTest::mouseClick(control<QPushButton>(w, "bbnParamFinish"), Qt::LeftButton);
        else
            w.wizard().bbnParamFinishClick();
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1u) << click;
        EXPECT_NE(prompt.shown[0].text.find("Range Error"), std::string::npos);
        EXPECT_TRUE(wizardOpen());
        // After the range message, the focus is returned to the temperature field.
        EXPECT_TRUE(page().EditTemperature->hasFocus());
        EXPECT_EQ(text(Parameter::Temp), "200");
        EXPECT_FALSE(folder.exists("TestData.tnx"));
    }
    // Corrected, the same Finish saves it.
    type(Parameter::Temp, "65");
    prompt.shown.clear();
    w.wizard().bbnParamFinishClick();
    EXPECT_EQ(prompt.lastText(), "Test record saved.\r\n\r\nNo errors reported.");
    EXPECT_DOUBLE_EQ(read(testFile(), 1)->Temp, 65);
}

// Copying the page into the record turns each newline into CR LF and ends the last line with CR LF
// as well.
TEST_F(Wizard, LoadNoteLinesAreStoredWithCrLfAndCut) {
    MainWindow& w = start();
    w.wizard().EditCurrentClick();
    page().MemoLoadNote->setPlainText(QStringLiteral("first\nsecond"));
    page().TestRecordFromScreen(*ctx->Test);
    EXPECT_EQ(ctx->Test->Load.LoadNote.str(), "first\r\nsecond\r\n");
    // The box takes no more than the 128 stored characters.
    page().MemoLoadNote->setPlainText(QString(200, QChar('x')));
    EXPECT_EQ(page().MemoLoadNote->toPlainText().size(), 128);
}

}  // namespace
}  // namespace tnx::testing
