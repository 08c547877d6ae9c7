#pragma once
// Every message box, question and file or folder dialog goes through this interface. The GUI
// implements it with Qt dialogs; tests use a scripted fake that records every text and returns
// preset answers. Texts are kept exactly as the program shows them (CR LF included); an
// implementation converts them for display only.

#include <string>

namespace tnx {

enum class MessageKind { Error, Warning, Information, Confirmation };
// Close is a single button that acknowledges, as Ok does, and answers Ok.
enum class Buttons { Ok, Abort, Cancel, OkCancel, YesNo, YesNoCancel, AbortRetry, Close };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry };

class Prompt {
  public:
    virtual ~Prompt() = default;
    // Shows a modal message and returns the button chosen. A window closed without a choice
    // answers Cancel (also a Yes/No question, which has no Cancel button), or Abort for an
    // Abort or Abort/Retry box.
    virtual Answer message(MessageKind kind, const std::string& text, Buttons buttons,
                           const std::string& title = {}) = 0;
    // File dialogs: return the chosen path, or empty when cancelled. `filter` is in the form
    // "Test files (*.tnx);;All files (*)".
    virtual std::string openFile(const std::string& title, const std::string& filter,
                                 const std::string& folder) = 0;
    virtual std::string saveFile(const std::string& title, const std::string& filter,
                                 const std::string& folder) = 0;
    virtual std::string chooseFolder(const std::string& title, const std::string& folder) = 0;

    // Shorthands.
    void error(const std::string& text) { message(MessageKind::Error, text, Buttons::Ok); }
    void warning(const std::string& text) { message(MessageKind::Warning, text, Buttons::Ok); }
    void information(const std::string& text) {
        message(MessageKind::Information, text, Buttons::Ok);
    }
};

}  // namespace tnx
