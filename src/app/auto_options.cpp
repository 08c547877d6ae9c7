/*
 * Answers the Setup menu's automatic report and export items from the settings, rereading the four
 * keys and the folder flags before each command acts. When an item cannot act, it tells the
 * operator why through the prompt.
 */
#include "app/auto_options.h"

#include "core/program_settings.h"
#include "core/prompt.h"

namespace tnx {

const char* const AutoOptions::kReportFolderMissing =
    "Auto save report is selected but the specified folder does not exist.\r\n"
    "Fix using Auto save report option in the Setup menu.";
const char* const AutoOptions::kExportFolderMissing =
    "Auto export data is selected but the specified folder does not exist.\r\n"
    "Fix using Auto export data option in the Setup menu.";
const char* const AutoOptions::kNoOption =
    "First select the Auto save report and/or the Auto export data options in the Setup menu";

void AutoOptions::Reread() {
    ReadAutoOptions(s_, folder_);
}

bool AutoOptions::ReportUsable() const {
    return s_.AutoGenerateReport && s_.AutoReportFolderOk;
}

bool AutoOptions::ExportUsable() const {
    return s_.AutoExportTest && s_.AutoExportFolderOk;
}

bool AutoOptions::CheckExportCommand() {
    Reread();
    const char* text = nullptr;
    // The checks run in a fixed order: a chosen report option with a missing folder is named
    // first, then a chosen export option with a missing folder, and the no-option text only when
    // neither option is on. When a chosen option has its folder, no text is set and the command
    // may go on.
    if (s_.AutoGenerateReport && !s_.AutoReportFolderOk)
        text = kReportFolderMissing;
    else if (s_.AutoExportTest && !s_.AutoExportFolderOk)
        text = kExportFolderMissing;
    else if (!s_.AutoGenerateReport && !s_.AutoExportTest)
        text = kNoOption;
    if (!text) return true;
    prompt_.information(text);
    return false;
}

void AutoOptions::EnableExportOnReplayClick() {
    Reread();
    const bool usable = ReportUsable() || ExportUsable();
    // The item shows on only while an option is usable: that is the state the operator clicks.
    const bool shownOn = s_.EnableExportOnReplay && usable;
    // Worked cases: stored on and usable shows on, so it becomes off and returns. Stored off and
    // usable becomes on and returns. With nothing usable the flag is stored off whatever it was,
    // and the reason is given below.
    s_.EnableExportOnReplay = !shownOn && usable;
    if (shownOn || usable) return;
    // Stored on or not, it cannot be on now; say why, or a stored on would go off unexplained.
    if (s_.AutoGenerateReport && !s_.AutoReportFolderOk)
        prompt_.information(kReportFolderMissing);
    else if (s_.AutoExportTest && !s_.AutoExportFolderOk)
        prompt_.information(kExportFolderMissing);
    else
        prompt_.information(kNoOption);
}

bool AutoOptions::EnableExportOnReplayChecked() const {
    return s_.EnableExportOnReplay && (ReportUsable() || ExportUsable());
}

}  // namespace tnx
