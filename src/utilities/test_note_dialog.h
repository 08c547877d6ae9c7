#pragma once
// The test note dialog (TFormTestNote), opened by the testing page's "Test Note" button: the note
// of the current group in a memo of at most 250 typed characters. OK puts the memo's lines, each
// followed by CR LF and cut to 255 characters, into the current record's note; the record reaches
// the file through the usual save paths. Cancel after a change asks first.

#include <QDialog>
#include <string>

#include "core/test_record.h"

class QPlainTextEdit;
class QPushButton;

namespace tnx {

class Prompt;

inline constexpr int kTestNoteTypedLength = 250;
inline constexpr int kTestNoteLength = decltype(TestRecord::TestNote)::MaxLength;

class TestNoteDialog : public QDialog {
  public:
    TestNoteDialog(const std::string& testName, int groupNumber, const std::string& note,
                   Prompt& prompt, QWidget* parent = nullptr);

    // The note as OK stores it (valid after OK).
    const std::string& note() const { return note_; }

    // The memo's text as the record keeps it: each line followed by CR LF, cut to 255 characters.
    static std::string JoinLines(const QString& memoText);
    // The record's note as the memo shows it: the line breaks of the memo, the last one (which
    // JoinLines adds) left out so that OK without a change gives the note back as it was.
    static QString MemoText(const std::string& note);

    QPlainTextEdit* MemoTest;
    QPushButton* okButton;
    QPushButton* cancelButton;

  protected:
    void reject() override;  // Escape and the Cancel button ask the same question

  private:
    void limitTyping();

    Prompt& prompt_;
    std::string note_;
    QString lastText_;
    bool changed_ = false;
};

}  // namespace tnx
