// The small dialogs: the name list, the About window, and how the prompt's file filters reach Qt.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>

#include "support/test_paths.h"
#include "utilities/about_dialog.h"
#include "utilities/name_list_dialog.h"
#include "utilities/qt_prompt.h"

namespace tnx {
namespace {

TEST(NameList, OkTakesTheSelectedNameAndNothingWithoutSelection) {
    const std::vector<std::string> names = {"AK 47", "m240", "M249"};
    NameListDialog none(NameListMode::GunNames, names);
    EXPECT_EQ(none.windowTitle(), "Gun Names");
    EXPECT_EQ(none.ListBoxNames()->count(), 3);
    QTest::mouseClick(none.okButton(), Qt::LeftButton);
    EXPECT_FALSE(none.chosen().has_value());

    NameListDialog pick(NameListMode::LoadNames, names);
    EXPECT_EQ(pick.windowTitle(), "Load Names");
    pick.ListBoxNames()->setCurrentRow(1);
    QTest::mouseClick(pick.okButton(), Qt::LeftButton);
    ASSERT_TRUE(pick.chosen().has_value());
    EXPECT_EQ(*pick.chosen(), "m240");
    EXPECT_EQ(pick.result(), QDialog::Accepted);

    NameListDialog cancel(NameListMode::LoadNames, names);
    cancel.ListBoxNames()->setCurrentRow(0);
    QTest::mouseClick(cancel.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(cancel.chosen().has_value());
}

TEST(NameList, DoubleClickChooses) {
    NameListDialog dlg(NameListMode::GunNames, {"M2", "M60"});
    QListWidgetItem* item = dlg.ListBoxNames()->item(1);
    dlg.ListBoxNames()->setCurrentItem(item);
    emit dlg.ListBoxNames()->itemDoubleClicked(item);
    ASSERT_TRUE(dlg.chosen().has_value());
    EXPECT_EQ(*dlg.chosen(), "M60");
}

TEST(About, ShowsTheProductAndVersionUnderTheOpenersCaption) {
    AboutDialog splash(QStringLiteral("Machine Gun Chronograph and Target"),
                       QString::fromStdString(tnx::test::DataDir() + "/"));
    EXPECT_EQ(splash.windowTitle(), "Machine Gun Chronograph and Target");
    EXPECT_EQ(splash.size(), QSize(426, 327));
    EXPECT_EQ(splash.lines().value(0), "Tarnex");
    EXPECT_EQ(splash.lines().value(1), "Version 1.0.3");
    EXPECT_TRUE(splash.okButton()->isDefault());
    // Painting with the logo and without it (a folder without the bitmap) both work.
    EXPECT_FALSE(splash.grab().isNull());
    AboutDialog about(QStringLiteral("About"), QStringLiteral("/nonexistent/"));
    EXPECT_FALSE(about.grab().isNull());
    QTest::mouseClick(about.okButton(), Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// Answers the message box the prompt is about to show with `act`.
Answer answered(Buttons buttons, const std::function<void(QMessageBox&)>& act) {
    QtPrompt prompt;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) act(*box);
    });
    return prompt.message(MessageKind::Information, "Restore?", buttons);
}

TEST(QtPromptAnswers, AYesNoQuestionLeftWithoutAChoiceIsNeitherYesNorNo) {
    auto escape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    auto closeBox = [](QMessageBox& box) { box.close(); };
    EXPECT_EQ(answered(Buttons::YesNo, escape), Answer::Cancel);
    EXPECT_EQ(answered(Buttons::YesNo, closeBox), Answer::Cancel);
    EXPECT_EQ(
        answered(Buttons::YesNo, [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }),
        Answer::No);
    EXPECT_EQ(answered(Buttons::YesNoCancel, escape), Answer::Cancel);
    EXPECT_EQ(answered(Buttons::AbortRetry, closeBox), Answer::Abort);
}

// A Close box ("Renaming completed") has that one button, and every way out of it acknowledges.
TEST(QtPromptAnswers, ACloseBoxHasOneCloseButton) {
    QStringList texts;
    auto click = [&](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->isVisible()) texts << b->text().remove('&');
        box.button(QMessageBox::Close)->click();
    };
    EXPECT_EQ(answered(Buttons::Close, click), Answer::Ok);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(
        answered(Buttons::Close, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
        Answer::Ok);
}

// A box opens over the window it belongs to: never over a window that is no longer shown (the
// one that just closed may still be the active one), and centred on it by the program rather
// than wherever the window manager puts a box whose window it does not know.
TEST(QtPromptPlace, ABoxOpensCentredOverAShownWindow) {
    QWidget owner;
    owner.setGeometry(420, 260, 500, 360);
    owner.show();
    QWidget closing;
    closing.setGeometry(0, 0, 200, 100);
    closing.show();
    QApplication::setActiveWindow(&closing);
    closing.hide();
    QtPrompt prompt(&owner);
    EXPECT_EQ(prompt.parentWidget(), &owner);

    QRect box;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            box = w->geometry();
            w->close();
        }
    });
    prompt.message(MessageKind::Information, "Auto save report is selected", Buttons::Ok);
    ASSERT_TRUE(box.isValid());
    const QPoint centre = owner.frameGeometry().center();
    EXPECT_LE(std::abs(box.center().x() - centre.x()), 10) << box.x() << "," << box.y();
    EXPECT_LE(std::abs(box.center().y() - centre.y()), 10) << box.x() << "," << box.y();
}

TEST(QtPromptFilter, ProgramFiltersBecomeQtFilters) {
    EXPECT_EQ(QtFileFilter("Tarnex files (*.tnx)|*.tnx|all files (*.*)|*.*"),
              "Tarnex files (*.tnx);;all files (*)");
    EXPECT_EQ(QtFileFilter("Test files (*.tnx);;All files (*)"),
              "Test files (*.tnx);;All files (*)");
    EXPECT_EQ(QtFileFilter("CSV|*.csv"), "CSV (*.csv)");
}

}  // namespace
}  // namespace tnx
