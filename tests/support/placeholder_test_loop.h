#pragma once
// A test loop without any unit, for tests of the main window alone: the Test button shows the
// testing page for the test on the parameter page; Main Display returns. Nothing is recorded.
// (Header only: it stands on the app layer, which the support library does not link.)

#include <QLineEdit>

#include "app/main_screen.h"
#include "app/setup_page.h"
#include "app/test_loop.h"
#include "compute/column_layout.h"
#include "core/text_util.h"
#include "display/testing_page.h"

namespace tnx::testing {

class PlaceholderTestLoop : public TestLoop {
  public:
    explicit PlaceholderTestLoop(LoopScreen& screen) : screen_(screen) {}

    void StartTest() override {
        SetupPage& page = screen_.setupPage();
        TestingPage& testing = screen_.testingPage();
        screen_.ShowPage(MainPage::Testing);
        testing.PrepareTestingPage(screen_.measureSelection());
        testing.ShowTestName(Trim(page.fieldText(Parameter::TestName)));
        testing.ShowGroupNumber(page.EditTestGroup->text().toInt());
        testing.ShowShotCount(0);
    }
    void EndTest() override {}
    void CloseUnit() override {}
    void CloseWindows(ProgramSettings&) override {}

  private:
    LoopScreen& screen_;
};

}  // namespace tnx::testing
