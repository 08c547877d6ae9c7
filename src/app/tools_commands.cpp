#include "app/tools_commands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <optional>

#include "app/busy_cursor.h"
#include "app/main_screen.h"
#include "app/rename_dialog.h"
#include "app/setup_page.h"
#include "library/picked_records.h"
#include "library/record_copy.h"

namespace tnx {

ToolsCommands::ToolsCommands(AppContext& ctx, SetupScreen& win) : ctx_(ctx), win_(win) {}

void ToolsCommands::build(QMenu* menu) {
    Copytests1 = menu->addAction(QStringLiteral("&Copy test(s)..."));
    Delete1 = menu->addMenu(QStringLiteral("&Delete"));
    DelGun = Delete1->addAction(QStringLiteral("Delete &Gun(s)..."));
    DelLoad = Delete1->addAction(QStringLiteral("Delete &Load(s)..."));
    DelTest = Delete1->addAction(QStringLiteral("Delete &Test(s)..."));
    DelTemplates = Delete1->addAction(QStringLiteral("Delete Test T&emplate(s)..."));
    Exportreports1 = menu->addAction(QStringLiteral("&Export reports / data"));
    RenameTests = menu->addAction(QStringLiteral("&Rename tests..."));
    QObject::connect(Copytests1, &QAction::triggered, menu, [this] { Copytests1Click(); });
    QObject::connect(DelGun, &QAction::triggered, menu, [this] { DelGunClick(); });
    QObject::connect(DelLoad, &QAction::triggered, menu, [this] { DelLoadClick(); });
    QObject::connect(DelTest, &QAction::triggered, menu, [this] { DelTestClick(); });
    QObject::connect(DelTemplates, &QAction::triggered, menu, [this] { DelTemplatesClick(); });
    QObject::connect(RenameTests, &QAction::triggered, menu, [this] { RenameTestsClick(); });
}

void ToolsCommands::Copytests1Click() {
    SelectedPicks chosen;
    for (;;) {
        if (win_.picker().browse(BrowseMode::CopyTests, false) != BrowseResult::Chosen) return;
        if (ctx_.SelectedTests.empty()) {
            ctx_.prompt.information(kNothingToCopyText);
            return;
        }
        chosen = SplitSelectedTests(ctx_.SelectedTests);
        ctx_.Codes.FileErrorState = FileError::None;
        if (CheckPicks(ctx_.Files, RecordKind::Test, ctx_.Settings.TestFile, chosen.picks) ||
            ctx_.Codes.FileErrorState != FileError::FileChanged)
            break;
        ctx_.prompt.error(kFileChangedText);
    }
    // The copy works on a record of its own. Once the operator has said Yes, the current
    // description is taken from the page and kept, and put back whatever happens; a copy
    // cancelled at the question leaves the current record alone.
    std::unique_ptr<TestRecord> kept;
    std::optional<BusyCursor> busy;
    RunCopyTests(ctx_.Files, ctx_.Settings.TestFile, ctx_.Settings.CopyFile, chosen.numbers, [&] {
        win_.setupPage().TestRecordFromScreen(*ctx_.Test);
        kept = std::make_unique<TestRecord>(*ctx_.Test);
        win_.holdInput(true);
        busy.emplace();
    });
    busy.reset();
    if (!kept) return;
    CopyTestRecord(*ctx_.Test, *kept);
    QApplication::processEvents();
    win_.holdInput(false);
}

void ToolsCommands::DelGunClick() {
    win_.picker().browse(BrowseMode::DeleteGuns, false);
}

void ToolsCommands::DelLoadClick() {
    win_.picker().browse(BrowseMode::DeleteLoads, false);
}

void ToolsCommands::DelTestClick() {
    win_.picker().browse(BrowseMode::DeleteTests, false);
}

void ToolsCommands::DelTemplatesClick() {
    win_.picker().browse(BrowseMode::DeleteTests, true);
}

void ToolsCommands::RenameTestsClick() {
    win_.SetFieldsEditable(false);
    for (;;) {
        if (win_.picker().browse(BrowseMode::RenameTests, false) != BrowseResult::Chosen) return;
        RenameDialog dlg(ctx_, win_.dialogParent());
        if (dlg.FormActivate()) {
            win_.runModal(dlg);
            if (!dlg.fileChanged()) return;
        }
        // The picked record moved or changed since the listing: say so and list again.
        ctx_.prompt.error(kFileChangedText);
    }
}

}  // namespace tnx
