#pragma once
// The Setup menu's test commands and the setup wizard: edit the current description as a
// template, load a template, modify the description stored with a recorded group, and the
// wizard's Finish, Cancel, Back and Next with their questions and messages.

#include <memory>
#include <string>

namespace tnx {

struct AppContext;
struct TestRecord;
class MainWindow;

class SetupWizard {
  public:
    SetupWizard(AppContext& ctx, MainWindow& window);
    ~SetupWizard();

    void EditCurrentClick();
    void pmLoadTemplateClick();
    void Modifyatest1Click();
    void bbnParamFinishClick();
    void bbnParamCancelClick();
    void bbnParamBackClick();
    void bbnMeasurementsNextClick();

    // True while the wizard edits a recorded group.
    bool modifying() const { return modify_; }
    void clearModify() { modify_ = false; }
    bool isOpen() const;

  private:
    void takeRestoreCopy();
    void openWizard();
    void closeWizard();

    AppContext& ctx_;
    MainWindow& win_;
    std::unique_ptr<TestRecord> restore_;
    bool modify_ = false;
};

// The messages of the wizard.
inline constexpr const char* kNameTooShortText =
    "The test template must have a unique name\r\nof at least two characters in length.";
inline constexpr const char* kEditedGroupMissingText =
    "Couldn't locate the test you are editing.\r\nError No: 0013";
inline constexpr const char* kUseWithoutSavingText =
    "This test template name already exists!\r\n\r\nDo you want to use your changes for testing "
    "without saving them to the existing test template?";
inline constexpr const char* kOverwriteTemplateText =
    "This test template name already exists!\r\n\r\nIf authorized to do so, do you want to "
    "overwrite the existing test template?";
inline constexpr const char* kRecordSavedText = "Test record saved.\r\n\r\nNo errors reported.";
inline constexpr const char* kSaveErrorText =
    "Error reported while saving record.\r\n\r\nError Code: ";
inline constexpr const char* kRestoreQuestionText =
    "Do you want to restore prior settings and values?";

}  // namespace tnx
