#pragma once
// The Setup menu's test commands and the setup wizard: edit the current description as a
// template, load a template, modify the description stored with a recorded group, and the
// wizard's Finish, Cancel, Back and Next with their questions and messages.

#include <memory>
#include <string>

#include "library/setup_finish.h"

namespace tnx {

struct AppContext;
struct TestRecord;
class SetupScreen;

class SetupWizard {
  public:
    SetupWizard(AppContext& ctx, SetupScreen& screen);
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
    class PageView;

    void takeRestoreCopy();
    void openWizard();
    void closeWizard();

    AppContext& ctx_;
    SetupScreen& screen_;
    std::unique_ptr<TestRecord> restore_;
    bool modify_ = false;
};

}  // namespace tnx
