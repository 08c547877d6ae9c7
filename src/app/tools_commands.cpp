/*
 * Builds the Tools menu and runs its copy, delete and rename items. Each item works in a loop: the
 * operator picks records in the data browser, and the change is made through RecordGate under a
 * busy cursor. AnnounceChange then reports the outcome. A FileChanged result shows
 * kFileChangedText and reopens the pick so the listing is fresh, while any other result ends the
 * command. Exportreports1 is created here but gets no handler in this code.
 */
#include "app/tools_commands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <optional>

#include "app/busy_cursor.h"
#include "app/main_screen.h"
#include "app/record_picks.h"
#include "app/rename_dialog.h"
#include "app/setup_page.h"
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
    // Each lambda is connected with the menu as its context object, so Qt drops the connection
    // when the menu is destroyed.
    QObject::connect(Copytests1, &QAction::triggered, menu, [this] { Copytests1Click(); });
    QObject::connect(DelGun, &QAction::triggered, menu, [this] { DelGunClick(); });
    QObject::connect(DelLoad, &QAction::triggered, menu, [this] { DelLoadClick(); });
    QObject::connect(DelTest, &QAction::triggered, menu, [this] { DelTestClick(); });
    QObject::connect(DelTemplates, &QAction::triggered, menu, [this] { DelTemplatesClick(); });
    QObject::connect(RenameTests, &QAction::triggered, menu, [this] { RenameTestsClick(); });
}

void ToolsCommands::Copytests1Click() {
    for (;;) {
        std::optional<BrowsePick> pick =
            PickListedTests(ctx_, win_.picker(), BrowseMode::CopyTests, kNothingToCopyText);
        if (!pick) return;
        const int total = static_cast<int>(pick->records.size());
        if (!AskCopyTo(ctx_.Files, pick->path, ctx_.Settings.CopyFile, total)) return;
        // Once the operator has said Yes, the current description is taken from the page and
        // kept, and put back whatever happens; a copy cancelled at the question leaves the
        // current record alone.
        win_.setupPage().TestRecordFromScreen(*ctx_.Test);
        const auto kept = std::make_unique<TestRecord>(*ctx_.Test);
        // Input stays held from before the copy until after processEvents has run the events
        // queued while the gate worked.
        win_.holdInput(true);
        GateOutcome o;
        {
            BusyCursor busy;
            o = RecordGate(ctx_.Files).Copy(pick->path, ctx_.Settings.CopyFile, pick->records);
        }
        // The kept description is restored before the outcome is examined, so a FileChanged retry
        // also starts from the record taken from the page.
        CopyTestRecord(*ctx_.Test, *kept);
        QApplication::processEvents();
        win_.holdInput(false);
        AnnounceChange(ctx_, o);
        if (o.result == GateResult::FileChanged) {
            // Another station changed the picked records after the question: list them again.
            ctx_.prompt.error(kFileChangedText);
            continue;
        }
        // The report compares the gate's count of copied records against total, the number picked,
        // and names the copy-to file.
        const CopyReport report = CopyReportOf({o.count, total, o.code}, ctx_.Settings.CopyFile);
        ctx_.prompt.message(report.kind, report.text, Buttons::Ok);
        return;
    }
}

void ToolsCommands::deletePicked(BrowseMode mode, bool templates) {
    for (;;) {
        const BrowsePick pick = win_.picker().pick(mode, templates);
        // A pick with no records counts as a cancel, and nothing is deleted.
        if (!pick.chosen() || pick.records.empty()) return;
        GateOutcome o;
        {
            BusyCursor busy;
            o = RecordGate(ctx_.Files).Delete(pick.kind, pick.path, pick.records);
        }
        AnnounceChange(ctx_, o);
        if (o.result != GateResult::FileChanged) return;
        // Another station changed the file since it was listed: nothing was deleted.
        ctx_.prompt.error(kFileChangedText);
    }
}

void ToolsCommands::DelGunClick() {
    deletePicked(BrowseMode::DeleteGuns, false);
}

void ToolsCommands::DelLoadClick() {
    deletePicked(BrowseMode::DeleteLoads, false);
}

void ToolsCommands::DelTestClick() {
    deletePicked(BrowseMode::DeleteTests, false);
}

void ToolsCommands::DelTemplatesClick() {
    // Test templates use the same DeleteTests mode as groups, with templates set to true.
    deletePicked(BrowseMode::DeleteTests, true);
}

void ToolsCommands::RenameTestsClick() {
    // Fields are made read-only once, before the rename loop starts.
    win_.SetFieldsEditable(false);
    for (;;) {
        const BrowsePick pick = win_.picker().pick(BrowseMode::RenameTests, false);
        if (!pick.chosen() || pick.records.empty()) return;
        RenameDialog dlg(ctx_, pick.path, pick.records.front(), win_.dialogParent());
        // When FormActivate returns false the dialog is not run and the loop falls through to the
        // error and a fresh listing. After a modal run, only a changed file keeps the loop going.
        if (dlg.FormActivate()) {
            win_.runModal(dlg);
            if (!dlg.fileChanged()) return;
        }
        // The picked record moved or changed since the listing: say so and list again.
        ctx_.prompt.error(kFileChangedText);
    }
}

}  // namespace tnx
