// The test note dialog: how the memo becomes the record's note, the typing limit and the cancel
// question.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "support/scripted_prompt.h"
#include "utilities/test_note_dialog.h"

namespace tnx {
namespace {

TEST(TestNote, LinesJoinedWithCrLfAndCutTo255) {
    struct Case {
        const char* memo;
        std::string note;
    } cases[] = {
        {"", ""},
        {"one", "one\r\n"},
        {"one\n\ntwo\tand tab", "one\r\n\r\ntwo\tand tab\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestNoteDialog::JoinLines(QString::fromUtf8(c.memo)), c.note) << c.memo;
        // What the memo shows of a stored note comes back unchanged.
        EXPECT_EQ(TestNoteDialog::JoinLines(TestNoteDialog::MemoText(c.note)), c.note);
    }
    // 300 characters in several lines with tabs: the first 255 of the joined text, breaks
    // included.
    QString memo;
    for (int i = 0; i < 6; ++i) memo += QString(48, QLatin1Char('a' + i)) + "\t\n";
    memo.chop(1);
    QString joined = memo;
    joined.replace("\n", "\r\n");
    joined += "\r\n";
    ASSERT_GT(joined.size(), 300);
    const std::string note = TestNoteDialog::JoinLines(memo);
    EXPECT_EQ(note.size(), 255u);
    EXPECT_EQ(note, joined.left(255).toStdString());
}

TEST(TestNote, TypingStopsAt250ButALongerStoredNoteIsShownWhole) {
    ScriptedPrompt prompt;
    TestNoteDialog dlg("T", 1, "", prompt);
    dlg.MemoTest->setPlainText(QString(249, 'x'));
    QTest::keyClicks(dlg.MemoTest, "yz");
    EXPECT_EQ(dlg.MemoTest->toPlainText().size(), 250);

    const std::string stored = std::string(253, 'n') + "\r\n";
    TestNoteDialog longer("T", 1, stored, prompt);
    EXPECT_EQ(longer.MemoTest->toPlainText().size(), 253);
    longer.okButton->click();
    EXPECT_EQ(longer.note(), stored);
    // Shown whole is no change: Cancel asks nothing.
    TestNoteDialog untouched("T", 1, stored, prompt);
    untouched.cancelButton->click();
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(TestNote, CancelAsksOnlyAfterAChange) {
    ScriptedPrompt prompt;
    {
        TestNoteDialog dlg("T", 1, "note\r\n", prompt);
        dlg.show();
        dlg.cancelButton->click();
        EXPECT_TRUE(prompt.shown.empty());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.isVisible());
    }
    TestNoteDialog dlg("T", 1, "note\r\n", prompt);
    dlg.show();
    QTest::keyClicks(dlg.MemoTest, "x");
    prompt.answers = {Answer::No};
    dlg.cancelButton->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Do you want to cancel your changes?");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(dlg.isVisible());  // No keeps the dialog open
    prompt.answers = {Answer::Yes};
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.note(), "note\r\n");  // nothing stored
}

// A character the record cannot hold is refused by name, and the dialog stays open with the
// text; once it is gone, OK stores the note.
TEST(TestNote, ACharacterTheRecordCannotHoldIsRefused) {
    ScriptedPrompt prompt;
    TestNoteDialog dlg("T", 1, "", prompt);
    dlg.show();
    dlg.MemoTest->setPlainText(QString::fromUtf8("Gruppe \u2713 ok"));
    dlg.okButton->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_NE(prompt.shown[0].text.find("\u2713"), std::string::npos) << prompt.shown[0].text;
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.note(), "");
    dlg.MemoTest->setPlainText(QString::fromUtf8("Gruppe \u00e9 ok"));
    dlg.okButton->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.note(), "Gruppe \u00e9 ok\r\n");
}

}  // namespace
}  // namespace tnx
