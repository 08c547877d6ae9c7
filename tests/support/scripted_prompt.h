#pragma once
// The prompt seam's test double.

#include <deque>
#include <string>
#include <vector>

#include "core/prompt.h"

namespace tnx {

// A test double: records every prompt and answers from a script. With the script empty it
// answers the first button (Ok, Yes, Abort) and an empty path.
class ScriptedPrompt : public Prompt {
  public:
    struct Shown {
        MessageKind kind;
        std::string text;
        Buttons buttons;
        std::string title;
    };

    std::vector<Shown> shown;          // every message, in order
    std::deque<Answer> answers;        // answers to give, in order
    std::deque<std::string> paths;     // paths for the file and folder dialogs, in order
    std::vector<std::string> dialogs;  // titles of the file and folder dialogs shown
    std::vector<std::string> starts;   // the folder or file each of them started at

    Answer message(MessageKind kind, const std::string& text, Buttons buttons,
                   const std::string& title = {}) override;
    std::string openFile(const std::string& title, const std::string& filter,
                         const std::string& folder) override;
    std::string saveFile(const std::string& title, const std::string& filter,
                         const std::string& folder) override;
    std::string chooseFolder(const std::string& title, const std::string& folder) override;

    // The text of the last message, or empty.
    std::string lastText() const { return shown.empty() ? std::string() : shown.back().text; }
};

}  // namespace tnx
