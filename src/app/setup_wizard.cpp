#include "app/setup_wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/app_context.h"
#include "app/busy_cursor.h"
#include "app/main_window.h"
#include "app/setup_page.h"
#include "core/text_util.h"
#include "utilities/field_exit.h"

namespace tnx {

SetupWizard::SetupWizard(AppContext& ctx, MainWindow& window)
    : ctx_(ctx), win_(window), restore_(std::make_unique<TestRecord>(*ctx.Test)) {}

SetupWizard::~SetupWizard() = default;

bool SetupWizard::isOpen() const {
    return win_.toolsPage() == PageEnterParameters || win_.toolsPage() == PagePickMeasurements;
}

void SetupWizard::takeRestoreCopy() {
    CopyTestRecord(*restore_, *ctx_.Test);
}

void SetupWizard::openWizard() {
    win_.ShowToolsPage(PageEnterParameters);
    win_.ShowSetupPage(SetupParameters);
    win_.SetFieldsEditable(true);
    win_.RedrawEquipment();
}

void SetupWizard::EditCurrentClick() {
    SetupPage& page = win_.setupPage();
    page.TestRecordFromScreen(*ctx_.Test);
    takeRestoreCopy();
    modify_ = false;
    openWizard();
    win_.UpdateTitle("Setup Testing Template");
    page.EditTestGroup->setText(QStringLiteral("0"));
    page.EditTestName->setFocus();
}

void SetupWizard::pmLoadTemplateClick() {
    SetupPage& page = win_.setupPage();
    win_.ShowSetupPage(SetupParameters);
    win_.SetFieldsEditable(false);
    if (win_.picker().pickTest(true, *ctx_.Test) != BrowseResult::Chosen) return;
    page.TestRecordToScreen(*ctx_.Test);
    win_.SetFullConfiguration();
    win_.SetFieldsEditable(false);
}

void SetupWizard::Modifyatest1Click() {
    SetupPage& page = win_.setupPage();
    page.TestRecordFromScreen(*ctx_.Test);
    takeRestoreCopy();
    win_.ShowSetupPage(SetupParameters);
    win_.SetFieldsEditable(false);
    if (win_.picker().pickTest(false, *ctx_.Test) != BrowseResult::Chosen) {
        // Nothing was chosen: the description stays as it was.
        CopyTestRecord(*ctx_.Test, *restore_);
        return;
    }
    takeRestoreCopy();
    page.TestRecordToScreen(*ctx_.Test);
    modify_ = true;
    win_.ShowToolsPage(PageEnterParameters);
    win_.ShowSetupPage(SetupParameters);
    win_.SetFullConfiguration();
    win_.SetFieldsEditable(true);
    win_.RedrawEquipment();
    page.LockGroupIdentity();
    win_.UpdateTitle("Modify Existing Test");
    page.EditOperator->setFocus();
}

void SetupWizard::closeWizard() {
    win_.ShowToolsPage(PageMainScreen);
    win_.ShowSetupPage(SetupParameters);
    modify_ = false;
    win_.RedrawEquipment();
    win_.SetFieldsEditable(false);
    win_.UpdateTitle();
}

// The parameter page and the wizard as the Finish flow sees them.
class SetupWizard::PageView : public SetupPageView {
  public:
    PageView(SetupWizard& wizard, SetupPage& page) : wizard_(wizard), page_(page) {}
    std::string testName() const override { return page_.fieldText(Parameter::TestName); }
    void showTemplateGroup() override { page_.EditTestGroup->setText(QStringLiteral("0")); }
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
    PageView view(*this, win_.setupPage());
    SetupFinish(ctx_.Files, ctx_.clock, ctx_.Settings, *ctx_.Test, modify_, view);
}

void SetupWizard::bbnParamCancelClick() {
    const Answer a =
        ctx_.prompt.message(MessageKind::Information, kRestoreQuestionText, Buttons::YesNo);
    if (a == Answer::Yes) {
        CopyTestRecord(*ctx_.Test, *restore_);
        win_.setupPage().TestRecordToScreen(*ctx_.Test);
        win_.SetFullConfiguration();
        closeWizard();
    } else if (a == Answer::No) {
        closeWizard();
    }
}

void SetupWizard::bbnParamBackClick() {
    win_.ShowToolsPage(PagePickMeasurements);
    win_.ShowSetupPage(SetupMeasurements);
    win_.DrawSampleHeading();
}

void SetupWizard::bbnMeasurementsNextClick() {
    win_.ShowToolsPage(PageEnterParameters);
    win_.ShowSetupPage(SetupParameters);
}

}  // namespace tnx
