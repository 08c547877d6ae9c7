/*
 * Shows a library message on the error stream, counts it for messages(), and answers with the
 * choice that declines.
 */
#include "cli/console_prompt.h"

#include <ostream>

#include "core/text_util.h"

namespace tnx::cli {

Answer ConsolePrompt::message(MessageKind, const std::string& text, Buttons buttons,
                              const std::string&) {
    ++messages_;
    err_ << "tarnx-cli: " << CrLfToLf(text) << "\n";
    // Ok and Close give Ok, Abort and AbortRetry give Abort, YesNo gives No, and each set that
    // offers Cancel gives Cancel. The return after the switch covers a value outside the
    // enumeration.
    switch (buttons) {
        case Buttons::Ok:
        case Buttons::Close:
            return Answer::Ok;
        case Buttons::Cancel:
        case Buttons::OkCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::Abort:
        case Buttons::AbortRetry:
            return Answer::Abort;
    }
    return Answer::Cancel;
}

}  // namespace tnx::cli
