#pragma once
// The main window's own test loop when none is plugged in (main() plugs in the live one; tests of
// the window alone keep this): the Test button shows the testing page for the test on the
// parameter page without any unit; Main Display returns. Nothing is recorded.

#include "app/test_loop.h"

namespace tnx {

class MainWindow;

class PlaceholderTestLoop : public TestLoop {
  public:
    explicit PlaceholderTestLoop(MainWindow& window) : win_(window) {}

    void StartTest() override;
    void EndTest() override {}
    void CloseUnit() override {}
    void CloseWindows(ProgramSettings&) override {}

  private:
    MainWindow& win_;
};

}  // namespace tnx
