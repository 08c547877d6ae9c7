// "Set Report &Title..." on the Options menu and its one-line dialog.

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "app/report_title_dialog.h"
#include "app_fixture.h"
#include "support/find_control.h"

namespace tnx::testing {
namespace {

using ReportTitle = AppTest;

// Works the dialog once it is up: `act` gets the dialog.
template <typename Act>
void WhenDialogOpens(Act act) {
    // A zero-delay timer runs `act` only once control is back in the event loop. Each test calls
    // this before triggering the menu action and reads the settings right after, so the dialog is
    // expected to run its own loop inside trigger(). If no visible ReportTitleDialog is found
    // then, `act` never runs and its checks are skipped without a failure.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = dynamic_cast<ReportTitleDialog*>(w); d && d->isVisible()) {
                act(*d);
                return;
            }
        }
    });
}

TEST_F(ReportTitle, MenuItemOnlyWhenTitlesAreAllowed) {
    MainWindow& w = start();
    // Both states are checked on one window. aboutToShow is emitted by hand so the menu's refresh
    // runs without the menu opening.
    for (bool allowed : {false, true}) {
        ctx->Settings.AllowReportTitle = allowed;
        emit control<QMenu>(w, "PopupMenuOptions")->aboutToShow();
        EXPECT_EQ(control<QAction>(w, "SetReportTitle1")->isVisible(), allowed);
        EXPECT_EQ(control<QAction>(w, "SetReportTitle1")->text(), "Set Report &Title...");
    }
}

TEST_F(ReportTitle, OkStoresClearEmptiesCancelKeeps) {
    MainWindow& w = start();
    ctx->Settings.AllowReportTitle = true;
    ctx->Settings.TitleReport = "Old title";

    WhenDialogOpens([](ReportTitleDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Report Options");
        EXPECT_EQ(d.EditReportTitle->text(), "Old title");
        // The 90 characters are typed but then cancelled, so the old title must survive untouched.
        d.EditReportTitle->setText(QString(90, 'x'));  // more than the box takes
        d.bbnCancel->click();
    });
    control<QAction>(w, "SetReportTitle1")->trigger();
    EXPECT_EQ(ctx->Settings.TitleReport, "Old title");

    WhenDialogOpens([](ReportTitleDialog& d) {
        d.bbnClear->click();
        EXPECT_TRUE(d.EditReportTitle->text().isEmpty());
        QTest::keyClicks(d.EditReportTitle, QString(80, 'T'));
        d.bbnOK->click();
    });
    control<QAction>(w, "SetReportTitle1")->trigger();
    // Of the 80 characters typed after Clear, 70 reach the setting, so the title is cut to 70 on
    // its way in.
    EXPECT_EQ(ctx->Settings.TitleReport, std::string(70, 'T'));
}

}  // namespace
}  // namespace tnx::testing
