/*
 * Runs the setup wizard on the main screen: editing a new template, loading a template, modifying
 * a recorded test, and finishing, cancelling or moving between the parameter and measurement
 * pages. A restore copy of the current test record is taken when editing starts so that Cancel can
 * bring the description back. modify_ marks the modify flow for the Finish step and is cleared
 * when a new edit begins or the wizard closes. Finish hands the parameter page and the wizard's
 * close to the shared finish flow through the PageView adapter.
 */
#include "app/setup_wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/app_context.h"
#include "app/busy_cursor.h"
#include "app/main_screen.h"
#include "app/record_picks.h"
#include "app/setup_page.h"
#include "core/text_util.h"
#include "utilities/field_exit.h"

namespace tnx {

// restore_ starts as a copy of the current test, so Cancel has something to restore even before
// any edit begins.
SetupWizard::SetupWizard(AppContext& ctx, SetupScreen& screen)
    : ctx_(ctx), screen_(screen), restore_(std::make_unique<TestRecord>(*ctx.Test)) {}

SetupWizard::~SetupWizard() = default;

// The wizard counts as open while the tools page is either of its two pages.
bool SetupWizard::isOpen() const {
    return screen_.toolsPage() == MainPage::EnterParameters ||
           screen_.toolsPage() == MainPage::PickMeasurements;
}

void SetupWizard::takeRestoreCopy() {
    CopyTestRecord(*restore_, *ctx_.Test);
}

void SetupWizard::openWizard() {
    screen_.ShowToolsPage(MainPage::EnterParameters);
    screen_.ShowSetupPage(SetupNotebookPage::Parameters);
    screen_.SetFieldsEditable(true);
    screen_.RedrawEquipment();
}

// The shown fields go into the record before the restore copy is taken, so Cancel returns to what
// the page showed. Group 0 marks a template rather than a recorded group.
void SetupWizard::EditCurrentClick() {
    SetupPage& page = screen_.setupPage();
    page.TestRecordFromScreen(*ctx_.Test);
    takeRestoreCopy();
    modify_ = false;
    openWizard();
    screen_.UpdateTitle("Setup Testing Template");
    page.ShowGroup(0);
    page.focusField(Parameter::TestName);
}

// The fields are read-only while the picker runs. For any result other than Chosen, nothing new is
// shown and the fields stay read-only.
void SetupWizard::pmLoadTemplateClick() {
    SetupPage& page = screen_.setupPage();
    screen_.ShowSetupPage(SetupNotebookPage::Parameters);
    screen_.SetFieldsEditable(false);
    if (PickAndRead(ctx_, screen_.picker(), BrowseMode::LoadTemplate, true, *ctx_.Test) !=
        BrowseResult::Chosen)
        return;
    page.TestRecordToScreen(*ctx_.Test);
    screen_.SetFullConfiguration();
    screen_.SetFieldsEditable(false);
}

// The restore copy is taken twice. The first copy lets a cancelled pick undo the read. The second
// lets Cancel later return to the test as it was read, not to the earlier description.
void SetupWizard::Modifyatest1Click() {
    SetupPage& page = screen_.setupPage();
    page.TestRecordFromScreen(*ctx_.Test);
    takeRestoreCopy();
    screen_.ShowSetupPage(SetupNotebookPage::Parameters);
    screen_.SetFieldsEditable(false);
    if (PickAndRead(ctx_, screen_.picker(), BrowseMode::LoadTemplate, false, *ctx_.Test) !=
        BrowseResult::Chosen) {
        // Nothing was chosen: the description stays as it was.
        CopyTestRecord(*ctx_.Test, *restore_);
        return;
    }
    takeRestoreCopy();
    page.TestRecordToScreen(*ctx_.Test);
    // This flag tells SetupFinish that an existing test is being modified. LockGroupIdentity then
    // keeps the recorded group's identifying fields fixed.
    modify_ = true;
    screen_.ShowToolsPage(MainPage::EnterParameters);
    screen_.ShowSetupPage(SetupNotebookPage::Parameters);
    screen_.SetFullConfiguration();
    screen_.SetFieldsEditable(true);
    screen_.RedrawEquipment();
    page.LockGroupIdentity();
    screen_.UpdateTitle("Modify Existing Test");
    page.focusField(Parameter::Operator);
}

// Closing leaves the fields read-only and clears the modify flag and the title.
void SetupWizard::closeWizard() {
    screen_.ShowToolsPage(MainPage::MainScreen);
    screen_.ShowSetupPage(SetupNotebookPage::Parameters);
    modify_ = false;
    screen_.RedrawEquipment();
    screen_.SetFieldsEditable(false);
    screen_.UpdateTitle({});
}

// The parameter page and the wizard as the Finish flow sees them.
class SetupWizard::PageView : public SetupPageView {
  public:
    // The view holds only references and lives for a single Finish call.
    PageView(SetupWizard& wizard, SetupPage& page) : wizard_(wizard), page_(page) {}
    std::string testName() const override { return page_.fieldText(Parameter::TestName); }
    void showTemplateGroup() override { page_.ShowGroup(0); }
    void stampNow() override { page_.StampNow(); }
    void reformatParameters() override { page_.ReformatParameters(); }
    std::string loadLabel12() const override { return page_.LabelLoad12->text().toStdString(); }
    std::string loadLabel13() const override { return page_.LabelLoad13->text().toStdString(); }
    void setLoadLabels(const std::string& label12, const std::string& label13) override {
        page_.LabelLoad12->setText(QString::fromStdString(label12));
        page_.LabelLoad13->setText(QString::fromStdString(label13));
    }
    void recordFromScreen(TestRecord& rec) override { page_.TestRecordFromScreen(rec); }
    void showEdited() override { page_.LabelTestDate->setText(QStringLiteral("Test Edit:")); }
    void busy(bool on) override { BusyCursor::Switch(on); }
    void closeWizard() override { wizard_.closeWizard(); }

  private:
    SetupWizard& wizard_;
    SetupPage& page_;
};

void SetupWizard::bbnParamFinishClick() {
    // The field being edited is checked first, as leaving it would: a refused entry keeps the
    // wizard open with the focus back in the field, rather than being replaced by its default.
    if (!RunPendingFieldExit()) return;
    // The view lives on the stack and is used only during SetupFinish.
    PageView view(*this, screen_.setupPage());
    SetupFinish(ctx_.Files, ctx_.clock, ctx_.Settings, *ctx_.Test, modify_, view);
}

void SetupWizard::bbnParamCancelClick() {
    // Yes restores the record taken when editing began and shows it again. No closes the wizard
    // and keeps the edits. Any other answer leaves the wizard open.
    const Answer a =
        ctx_.prompt.message(MessageKind::Information, kRestoreQuestionText, Buttons::YesNo);
    if (a == Answer::Yes) {
        CopyTestRecord(*ctx_.Test, *restore_);
        screen_.setupPage().TestRecordToScreen(*ctx_.Test);
        screen_.SetFullConfiguration();
        closeWizard();
    } else if (a == Answer::No) {
        closeWizard();
    }
}

// Back shows the measurement page and redraws its sample heading. Next from there returns to the
// parameters.
void SetupWizard::bbnParamBackClick() {
    screen_.ShowToolsPage(MainPage::PickMeasurements);
    screen_.ShowSetupPage(SetupNotebookPage::Measurements);
    screen_.DrawSampleHeading();
}

void SetupWizard::bbnMeasurementsNextClick() {
    screen_.ShowToolsPage(MainPage::EnterParameters);
    screen_.ShowSetupPage(SetupNotebookPage::Parameters);
}

}  // namespace tnx
