#pragma once
// The automatic report and export options as the main program uses them. The folder tool owns
// the four keys in the settings file and may change them while tarnx runs, so they are read again
// at every command that depends on them; the folders are checked at the same moment, so that a
// folder deleted since is noticed before anything is written into it.

#include <string>

namespace tnx {

struct ProgramSettings;
class Prompt;

class AutoOptions {
  public:
    AutoOptions(ProgramSettings& settings, const std::string& programFolder, Prompt& prompt)
        : s_(settings), folder_(programFolder), prompt_(prompt) {}

    // Reads the four keys again (nothing when the file is missing) and the folder flags.
    void Reread();

    // Auto Generate Report / Auto Export Test on with an existing folder: the Setup menu's
    // check marks.
    bool ReportUsable() const;
    bool ExportUsable() const;

    // "&Export reports / data": rereads, then the first message that applies (a chosen option
    // whose folder is missing, or no option at all). True when the browser may open.
    bool CheckExportCommand();

    // "&Enable report/data export on replay": as its check mark shows it, on switches off; off
    // switches on when an option is usable, else says why not (and a stored on goes off).
    void EnableExportOnReplayClick();
    // Its check mark: on, and an option usable.
    bool EnableExportOnReplayChecked() const;

    static const char* const kReportFolderMissing;
    static const char* const kExportFolderMissing;
    static const char* const kNoOption;

  private:
    ProgramSettings& s_;
    std::string folder_;
    Prompt& prompt_;
};

}  // namespace tnx
