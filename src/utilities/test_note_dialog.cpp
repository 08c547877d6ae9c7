/*
 * Edits the test note of one group in a memo and hands back the note in the record's form through
 * note(). While typing, limitTyping compares each edit against lastText_, the last accepted text,
 * and undoes edits that grow past the limit. OK joins the lines with CR LF, refuses characters
 * that Windows-1252 cannot hold, and accepts. Cancel and Escape go through reject, which asks
 * first once changed_ is set.
 */
#include "utilities/test_note_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include "core/cp1252.h"
#include "core/prompt.h"

namespace tnx {

TestNoteDialog::TestNoteDialog(const std::string& testName, int groupNumber,
                               const std::string& note, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      prompt_(prompt),
      note_(note) {
    setObjectName(QStringLiteral("TFormTestNote"));
    setWindowTitle(QStringLiteral("Test Note of:  ") + QString::fromStdString(testName) +
                   QStringLiteral("    Group:  ") + QString::number(groupNumber));
    setFixedSize(500, 175);

    MemoTest = new QPlainTextEdit(this);
    MemoTest->setObjectName(QStringLiteral("MemoTest"));
    MemoTest->setGeometry(8, 8, 484, 120);
    // Tab moves on to the buttons, as in every other box of the program.
    MemoTest->setTabChangesFocus(true);
    MemoTest->setPlainText(MemoText(note));
    QTextCursor c = MemoTest->textCursor();
    c.setPosition(0);
    // Selects the first character; an empty memo has no position 1, so only the cursor is placed.
    if (!MemoTest->document()->isEmpty()) c.setPosition(1, QTextCursor::KeepAnchor);
    MemoTest->setTextCursor(c);
    lastText_ = MemoTest->toPlainText();
    changed_ = false;
    // Connected after the text is set, so the initial text never marks the note as changed.
    connect(MemoTest, &QPlainTextEdit::textChanged, this, [this] {
        limitTyping();
        changed_ = true;
    });

    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setGeometry(160, 138, 80, 28);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setGeometry(260, 138, 80, 28);
    connect(okButton, &QPushButton::clicked, this, [this] {
        const std::string note = JoinLines(MemoTest->toPlainText());
        // The note is stored in Windows-1252, as the load note: what it cannot hold is refused
        // here rather than stored as "?".
        if (const std::string bad = UnstorableCharText(note, "the test note"); !bad.empty()) {
            prompt_.error(bad);
            MemoTest->setFocus();
            return;
        }
        note_ = note;
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &TestNoteDialog::reject);
    MemoTest->setFocus();
}

void TestNoteDialog::limitTyping() {
    const QString text = MemoTest->toPlainText();
    // A line break counts two characters, as the record keeps it. A stored note may be longer
    // than the typing limit; it is shown whole and may shrink, but not grow.
    auto length = [](const QString& t) { return t.size() + t.count(QLatin1Char('\n')); };
    // A stored note longer than 250 raises the limit to its own length. For example, a
    // 300-character note may shrink to 280, after which 280 is the limit.
    const qsizetype limit = std::max<qsizetype>(kTestNoteTypedLength, length(lastText_));
    if (length(text) > limit) {
        // The cursor stands after the inserted text. Subtracting the growth puts it back where the
        // insertion began; for example, a paste of 5 characters at 40 leaves the cursor at 45, and
        // 45 - 5 = 40.
        const int pos =
            MemoTest->textCursor().position() - static_cast<int>(text.size() - lastText_.size());
        // Blocks signals so restoring the text does not call limitTyping again.
        const QSignalBlocker block(MemoTest);
        MemoTest->setPlainText(lastText_);
        QTextCursor c = MemoTest->textCursor();
        c.setPosition(std::clamp(pos, 0, static_cast<int>(lastText_.size())));
        MemoTest->setTextCursor(c);
        return;
    }
    lastText_ = text;
}

void TestNoteDialog::reject() {
    // Only a changed note asks. Any answer but Yes keeps the dialog open, including Escape on the
    // question, which answers Cancel.
    if (changed_ &&
        prompt_.message(MessageKind::Confirmation, "Do you want to cancel your changes?",
                        Buttons::YesNo) != Answer::Yes)
        return;
    QDialog::reject();
}

std::string TestNoteDialog::JoinLines(const QString& memoText) {
    QString joined;
    // An empty memo gives an empty note, not a lone CR LF; "a\nb" gives "a\r\nb\r\n".
    if (!memoText.isEmpty()) {
        for (const QString& line : memoText.split(QLatin1Char('\n'))) {
            joined += line + QStringLiteral("\r\n");
        }
    }
    // The cut counts QString units, so a CR LF near the end can be cut in half.
    return joined.left(kTestNoteLength).toStdString();
}

QString TestNoteDialog::MemoText(const std::string& note) {
    QString text = QString::fromStdString(note);
    // "a\r\nb\r\n" becomes "a\nb": CR LF and a lone CR both become a line break, and only one
    // trailing break is dropped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

}  // namespace tnx
