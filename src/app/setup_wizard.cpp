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

void SetupWizard::bbnParamFinishClick() {
    // The field being edited is checked first, as leaving it would: a refused entry keeps the
    // wizard open with the focus back in the field, rather than being replaced by its default.
    if (!RunPendingFieldExit()) return;
    SetupPage& page = win_.setupPage();
    ProgramSettings& s = ctx_.Settings;
    if (CharCount(Trim(page.fieldText(Parameter::TestName))) < 2) {
        ctx_.prompt.warning(kNameTooShortText);
        return;
    }
    auto busy = std::make_unique<BusyCursor>();
    if (!modify_) page.EditTestGroup->setText(QStringLiteral("0"));
    ctx_.Codes.FileErrorState = 0;

    int target = 0;
    bool save = true;
    if (modify_) {
        // The group as it was read: its name and number cannot be edited.
        if (!ctx_.Files.FindTestRecord(s.TestFile, ctx_.Test->TestName.str(), ctx_.Test->GroupNo)) {
            busy.reset();
            ctx_.prompt.error(kEditedGroupMissingText);
            closeWizard();
            return;
        }
        target = ctx_.Codes.LastRecordNo;
    } else if (ctx_.Files.FindTestRecord(s.TestFile, page.fieldText(Parameter::TestName), 0)) {
        target = ctx_.Codes.LastRecordNo;
        busy.reset();
        if (ctx_.prompt.message(MessageKind::Warning, kUseWithoutSavingText, Buttons::YesNo) ==
            Answer::Yes) {
            save = false;
        } else if (ctx_.prompt.message(MessageKind::Warning, kOverwriteTemplateText,
                                       Buttons::YesNo) != Answer::Yes) {
            return;  // the wizard stays open, nothing done
        }
        busy = std::make_unique<BusyCursor>();
    }

    page.StampNow();
    page.ReformatParameters();
    if (!modify_) {
        ClearTestRecord(*ctx_.Test, ctx_.clock.now(), s.LoadLabel12, s.LoadLabel13);
        if (page.LabelLoad12->text().toStdString() != s.LoadLabel12 ||
            page.LabelLoad13->text().toStdString() != s.LoadLabel13) {
            const std::string question =
                "The optional load labels are different than the current labels.\r\n"
                "Do you want to change to \"" +
                s.LoadLabel12 + "\" and \"" + s.LoadLabel13 + "\"?";
            busy.reset();
            if (ctx_.prompt.message(MessageKind::Information, question, Buttons::YesNo) ==
                Answer::Yes) {
                page.LabelLoad12->setText(QString::fromStdString(s.LoadLabel12));
                page.LabelLoad13->setText(QString::fromStdString(s.LoadLabel13));
            }
            busy = std::make_unique<BusyCursor>();
        }
    }
    page.TestRecordFromScreen(*ctx_.Test);
    ctx_.Test->Edited = modify_ ? 1 : 0;
    if (modify_) page.LabelTestDate->setText(QStringLiteral("Test Edit:"));

    ctx_.Codes.FileErrorState = 0;
    if (save) ctx_.Files.WriteTestRecord(s.TestFile, target, *ctx_.Test);
    busy.reset();
    closeWizard();
    if (!save) return;
    if (ctx_.Codes.FileErrorState != 0)
        ctx_.prompt.warning(kSaveErrorText + std::to_string(ctx_.Codes.FileErrorState));
    else
        ctx_.prompt.information(kRecordSavedText);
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
