#pragma once
// The setup wizard's Finish without its window: the name check, the search for the group being
// modified or for a template of the same name with its questions, the stamp, the optional load
// labels, the write and the messages. The parameter page sits behind SetupPageView, so that the
// flow runs in tests on a scripted prompt and a plain record.

#include <string>

namespace tnx {

class Clock;
class RecordFiles;
struct ProgramSettings;
struct TestRecord;

// What Finish needs of the parameter page and the wizard around it.
class SetupPageView {
  public:
    virtual ~SetupPageView() = default;
    virtual std::string testName() const = 0;  // EditTestName as typed
    virtual void showTemplateGroup() = 0;      // EditTestGroup := "0"
    virtual void stampNow() = 0;               // the stamp to store, shown in EditDate/EditTime
    virtual void reformatParameters() = 0;     // the numeric fields through the range rule
    virtual std::string loadLabel12() const = 0;
    virtual std::string loadLabel13() const = 0;
    virtual void setLoadLabels(const std::string& label12, const std::string& label13) = 0;
    virtual void recordFromScreen(TestRecord& rec) = 0;
    virtual void showEdited() = 0;  // the date label reads "Test Edit:"
    virtual void busy(bool on) = 0;
    // Back to the Main Display: the page read-only, the modify flag cleared.
    virtual void closeWizard() = 0;
};

// Finish of the wizard on `current`, the description being edited; `modify` when it is a recorded
// group. Returns false when the wizard stays open (name too short, or an existing template
// neither used nor overwritten), true when it was closed.
bool SetupFinish(RecordFiles& files, Clock& clock, const ProgramSettings& settings,
                 TestRecord& current, bool modify, SetupPageView& page);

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
