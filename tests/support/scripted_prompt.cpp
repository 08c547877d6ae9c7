/*
 * Records every message and file or folder dialog it is asked to show, then answers each from the
 * front of its scripted queue. When the matching queue is empty it gives a default instead: the
 * first button of the offered set for a message, or an empty path for a dialog. Save and folder
 * dialogs go through openFile, so all three kinds of dialog share one queue of paths and one
 * record of titles and start folders.
 */
#include "support/scripted_prompt.h"

namespace tnx {

namespace {
// Gives the answer of the leftmost button of each set: Ok for OkCancel and Close, Yes for YesNo
// and YesNoCancel, Abort for AbortRetry.
Answer firstButton(Buttons b) {
    switch (b) {
        case Buttons::Ok:
        case Buttons::OkCancel:
        case Buttons::Close:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::Cancel:
            return Answer::Cancel;
        case Buttons::Abort:
        case Buttons::AbortRetry:
            return Answer::Abort;
    }
    // Reached only by a Buttons value the switch does not list.
    return Answer::Ok;
}
}  // namespace

Answer ScriptedPrompt::message(MessageKind kind, const std::string& text, Buttons buttons,
                               const std::string& title) {
    shown.push_back({kind, text, buttons, title});
    // The message is recorded before this check, so an unscripted prompt still shows up in shown.
    if (answers.empty()) return firstButton(buttons);
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::string ScriptedPrompt::openFile(const std::string& title, const std::string&,
                                     const std::string& folder) {
    dialogs.push_back(title);
    starts.push_back(folder);
    // The title and start folder are recorded even when no path is queued; the filter is dropped.
    if (paths.empty()) return {};
    std::string p = paths.front();
    paths.pop_front();
    return p;
}

std::string ScriptedPrompt::saveFile(const std::string& title, const std::string& filter,
                                     const std::string& folder) {
    return openFile(title, filter, folder);
}

std::string ScriptedPrompt::chooseFolder(const std::string& title, const std::string& folder) {
    // An empty filter is passed, so a folder dialog is recorded just like a file dialog.
    return openFile(title, {}, folder);
}

}  // namespace tnx
