#pragma once
// The prompt of tarnx-cli: what the libraries would show in a message box goes to the error
// stream (CR LF shown as line breaks); a question gets the answer that gives up (Abort, No,
// Cancel), since nobody is there to answer it, and a file dialog chooses nothing.

#include <iosfwd>

#include "core/prompt.h"

namespace tnx::cli {

class ConsolePrompt : public Prompt {
  public:
    explicit ConsolePrompt(std::ostream& err) : err_(err) {}
    Answer message(MessageKind kind, const std::string& text, Buttons buttons,
                   const std::string& title = {}) override;
    std::string openFile(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::string saveFile(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::string chooseFolder(const std::string&, const std::string&) override { return {}; }
    // How many messages were shown: a command that went on past one exits with an error.
    int messages() const { return messages_; }

  private:
    std::ostream& err_;
    int messages_ = 0;
};

}  // namespace tnx::cli
