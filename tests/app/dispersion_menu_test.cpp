// Options > Dispersion figures: each item switches its setting, which is saved at close, and the
// open summary and target windows follow the two screen items at once.

#include <QAction>

#include "app/app_fixture.h"
#include "app/options_menu.h"
#include "display/dispersion_panel.h"
#include "display/summary_window.h"
#include "display/testing_page.h"

namespace tnx::testing {
namespace {

using DispersionMenu = AppTest;

TEST_F(DispersionMenu, ItemsSwitchTheirSettingsAndTheOpenSummaryFollows) {
    setting("ShowDispersion", "True");
    start();
    OptionsMenu& m = window->optionsMenu();
    m.PrepareOptionsMenu();
    EXPECT_TRUE(m.ShowDispersion1->isChecked());
    for (QAction* off : {m.ShowCepCircles1, m.DispersionReport1, m.DispersionSheet1})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();

    TestingPage& page = window->testingPage();
    page.ToggleSummary();
    ASSERT_NE(page.summaryWindow(), nullptr);
    EXPECT_FALSE(page.summaryWindow()->dispersionPanel()->isHidden());

    m.ShowDispersion1->trigger();
    EXPECT_FALSE(ctx->Settings.ShowDispersion);
    EXPECT_TRUE(page.summaryWindow()->dispersionPanel()->isHidden());
    m.DispersionSheet1->trigger();
    m.ShowCepCircles1->trigger();
    page.CloseWindows();
    window->close();
    const std::string saved = folder.read("tnxparam.ini");
    for (const char* line : {"ShowDispersion=False", "ShowCepCircles=True",
                             "DispersionReport=False", "DispersionSheet=True"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace tnx::testing
