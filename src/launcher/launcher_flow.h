#pragma once
// What the launcher does, without its window: at creation it prepares the folder tarnx runs in,
// reads the link the settings there choose and starts tarnx when that link is ready; at the first
// activation it says what stands in the way and offers what fixes it (our udev rule through
// pkexec), or starts tarnx once more and reports a missing program. The window only closes
// itself 50 ms after either step. The menu's folder-tool entries come through here too, so that
// the folder tool edits the settings tarnx reads.

#include <functional>
#include <string>
#include <vector>

#include "launcher/link_check.h"

namespace tnx {

class Prompt;

inline constexpr const char* kMainProgramName = "tarnx";
inline constexpr const char* kFolderToolName = "pickdir";
// The installer of the udev rule, beside the programs; run as root through pkexec.
inline constexpr const char* kRuleInstallerName = "tarnx-install-udev-rule";
// The folder of the user's own settings and records when the program folder is not writable.
inline constexpr const char* kUserFolderName = "Tarnx";

// Starting other programs; the launcher never waits for tarnx, only for the installer.
class ProcessStarter {
  public:
    virtual ~ProcessStarter() = default;
    // Starts `program` with `args` without waiting, in `workingFolder`; false when it could not
    // be started. A `home` that is not empty is handed to the program as its TARNX_HOME.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workingFolder, const std::string& home) = 0;
    // Runs `program` to its end and returns its exit code; -1 when it could not be started.
    virtual int run(const std::string& program, const std::vector<std::string>& args) = 0;
    // The full path of a program on the PATH, or empty.
    virtual std::string findProgram(const std::string& name) = 0;
};

class LauncherFlow {
  public:
    LauncherFlow(LaunchSystem sys, std::string programFolder, ProcessStarter& processes,
                 Prompt& prompt, std::function<void()> beep);

    // The creation step. True when tarnx was started (the window closes without showing more).
    bool Create();
    // The first activation; does nothing once the program has been started or activated.
    void Activate();
    // `tarnx-launcher --pickdir MODE`: the folder tool started in the folder tarnx runs in, with
    // the same TARNX_HOME. No link is checked: the tool never talks to the unit. False, after a
    // message, when it could not be started.
    bool StartFolderTool(const std::string& mode);

    bool activated() const { return activated_; }
    // The folder tarnx runs in: the program folder when it can be written, else the user's own
    // (prepared by PrepareUserFolder); empty when that could not be made.
    const std::string& workFolder() const { return workFolder_; }
    // What the link chosen in that folder's settings needs, as Create found it.
    const LinkCheck& link() const { return link_; }

    // The commands an administrator runs to install the rule by hand (shown without pkexec).
    std::string ManualInstallCommands() const;

  private:
    void prepareWorkFolder();
    bool startProgram(const std::string& name, const std::vector<std::string>& args = {});
    void reportMissing(const std::string& name);
    void offerRuleInstall();
    void explainLink();
    std::string accessText() const;

    LaunchSystem sys_;
    std::string programFolder_;
    ProcessStarter& processes_;
    Prompt& prompt_;
    std::function<void()> beep_;
    LinkCheck link_;
    std::string settingsFile_;
    std::string workFolder_;
    bool prepared_ = false;
    bool activated_ = false;
};

// Makes `userFolder` a program folder of the user's own: links to the programs and the shipped
// read-only files of `programFolder`, and copies of the settings and record files made once, so
// that the user's settings, records and outputs are kept there and a new package version is picked
// up by the links. Returns false when the folder cannot be made; files the user has there stay.
bool PrepareUserFolder(const std::string& programFolder, const std::string& userFolder);

// `text` quoted for a POSIX shell, so that a folder with spaces or quotes is copied as it is.
std::string ShellQuote(const std::string& text);

}  // namespace tnx
