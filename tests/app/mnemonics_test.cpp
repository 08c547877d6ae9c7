// Every window's mnemonics are its own: the controls shown together, and the items of each menu,
// underline different letters, so that Alt and a letter always reaches the one control it names.

#include "support/mnemonics.h"

#include <QMenu>

#include "app/data_browser.h"
#include "app/rename_dialog.h"
#include "app/report_title_dialog.h"
#include "app/setup_wizard.h"
#include "app_fixture.h"
#include "display/diagnosis_window.h"
#include "utilities/about_dialog.h"
#include "utilities/load_labels_dialog.h"
#include "utilities/test_note_dialog.h"

namespace tnx::testing {
namespace {

using Shared = std::vector<std::string>;

class Mnemonics : public AppTest {};

TEST_F(Mnemonics, MainWindowButtonBarsAndPagesUseEachLetterOnce) {
    MainWindow& w = start();
    // Each tool-bar page with the main area shown under it.
    EXPECT_EQ(SharedMnemonics(w), Shared{}) << "Main Display";
    w.ShowPage(MainPage::Testing);
    EXPECT_EQ(SharedMnemonics(w), Shared{}) << "Testing";
    w.ShowPage(MainPage::MainScreen);
    w.wizard().EditCurrentClick();
    EXPECT_EQ(SharedMnemonics(w), Shared{}) << "Enter Parameters";
    w.wizard().bbnParamBackClick();
    EXPECT_EQ(SharedMnemonics(w), Shared{}) << "Pick Measurements";
}

TEST_F(Mnemonics, EveryMenuOfTheMainWindowUsesEachLetterOnce) {
    MainWindow& w = start();
    const QList<QMenu*> menus = w.findChildren<QMenu*>();
    EXPECT_GE(menus.size(), 10);  // setup, tools, delete, options and its submenus, help, load/save
    for (QMenu* m : menus)
        EXPECT_EQ(SharedMnemonics(*m), Shared{})
            << m->objectName().toStdString() << " " << m->title().toStdString();
}

TEST_F(Mnemonics, DialogsUseEachLetterOnce) {
    start();
    for (BrowseMode mode : {BrowseMode::PrintOut, BrowseMode::LoadGun, BrowseMode::DeleteLoads,
                            BrowseMode::RenameTests}) {
        DataBrowser d(*ctx, mode, false, {});
        d.OpenBrowser();
        EXPECT_EQ(SharedMnemonics(d), Shared{}) << static_cast<int>(mode);
        for (QMenu* m : d.findChildren<QMenu*>()) EXPECT_EQ(SharedMnemonics(*m), Shared{});
    }
    RenameDialog rename(*ctx, ctx->Settings.TestFile, PickedRecord{});
    TestNoteDialog note("Lot 7", 2, "", prompt);
    LoadLabelsDialog labels(ctx->Settings);
    AboutDialog about(QStringLiteral("About"), QString::fromStdString(ctx->ProgramFolder));
    ReportTitleDialog title("A title");
    auto rec = record("Lot 7", 2, 3);
    DiagnosisWindow diagnosis(*rec, ctx->Units, 1);
    for (QWidget* dlg :
         std::initializer_list<QWidget*>{&rename, &note, &labels, &about, &title, &diagnosis})
        EXPECT_EQ(SharedMnemonics(*dlg), Shared{}) << dlg->metaObject()->className();
}

// The checker itself: "&&" is no mnemonic, letters compare without case.
TEST(MnemonicOf, ReadsTheLetterAfterASingleAmpersand) {
    EXPECT_EQ(MnemonicOf(QStringLiteral("Too&ls")), QLatin1Char('l'));
    EXPECT_EQ(MnemonicOf(QStringLiteral("R&&D &Notes")), QLatin1Char('n'));
    EXPECT_TRUE(MnemonicOf(QStringLiteral("Cancel")).isNull());
    EXPECT_EQ(SharedLetters({QStringLiteral("&Options"), QStringLiteral("T&ools")}),
              Shared{"o: &Options, T&ools"});
}

}  // namespace
}  // namespace tnx::testing
