/*
 * Stands in for the live test loop. StartTest only switches to the testing page and fills its
 * heading, test name, group and a zero shot count from the setup page; every other override does
 * nothing.
 */
#include "app/placeholder_test_loop.h"

#include <QLineEdit>

#include "app/main_window.h"
#include "app/setup_page.h"
#include "core/text_util.h"
#include "display/summary_window.h"
#include "display/target_window.h"
#include "display/testing_page.h"

namespace tnx {

void PlaceholderTestLoop::StartTest() {
    SetupPage& page = win_.setupPage();
    TestingPage& testing = win_.testingPage();
    win_.ShowPage(PageTesting);
    testing.PrepareTestingPage(win_.measureSelection());
    testing.ShowTestName(Trim(page.fieldText(Parameter::TestName)));
    // toInt gives 0 for an empty or non-numeric group field.
    testing.ShowGroupNumber(page.EditTestGroup->text().toInt());
    testing.ShowShotCount(0);
}

}  // namespace tnx
