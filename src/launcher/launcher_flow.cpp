/*
 * Prepares the folder the main program runs in and starts it there, or explains why the link to
 * the unit is not ready and offers to install the udev rule. prepareWorkFolder fixes workFolder_
 * and settingsFile_ on its first call. Create then fills link_ from those settings and sets
 * activated_ only after a successful start. Activate acts once and relies on that link_, so Create
 * must run before it. Every start goes through startProgram, which beeps on failure. Messages go
 * through the Prompt, and the rule installer is the only process that is waited for.
 */
#include "launcher/launcher_flow.h"

#include <filesystem>

#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/prompt.h"

namespace tnx {

namespace {

// pkexec's own exit codes: the authentication dialog was dismissed, or authorization failed.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

}  // namespace

// Returns false only when the folder is missing after creation. Errors on single entries are
// collected in ec and ignored, so a partly linked folder still counts as prepared.
bool PrepareUserFolder(const std::string& programFolder, const std::string& userFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error is ignored on purpose: the existence check below decides, so an already existing
    // folder passes.
    fs::create_directories(userFolder, ec);
    if (!DirectoryExists(userFolder)) return false;
    // If the program folder cannot be listed, ec is set and the loop has no entries, yet true is
    // still returned.
    for (const auto& entry : fs::directory_iterator(programFolder, ec)) {
        // Only regular files are handled, so subfolders of the program folder get neither a link
        // nor a copy.
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        const fs::path target = fs::path(userFolder) / name;
        // For example, the settings file and any file ending in .tnx are copied, while each
        // program file becomes a symlink to the program folder.
        if (name == kSettingsFileName || entry.path().extension() == ".tnx") {
            // The user's settings and record files (the demo test file) are theirs to change:
            // copied once, never overwritten.
            if (!fs::exists(fs::symlink_status(target, ec))) {
                fs::copy_file(entry.path(), target, ec);
                // The shipped file may be read-only, so owner write is added to let the user
                // change the copy.
                fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
            }
            continue;
        }
        // A link of ours is renewed; a file the user put there under the same name stays.
        const auto status = fs::symlink_status(target, ec);
        // Only a symlink is removed, whatever it points to, so a stale link is replaced by one to
        // the current file. A regular file under that name is kept, and no link is made for it.
        if (fs::is_symlink(status)) fs::remove(target, ec);
        if (!fs::exists(fs::symlink_status(target, ec)))
            fs::create_symlink(entry.path(), target, ec);
    }
    return true;
}

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen). For example, it's becomes 'it'\''s', and empty text becomes ''.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// The program folder keeps a trailing separator, so file names are appended to it directly below.
LauncherFlow::LauncherFlow(LaunchSystem sys, std::string programFolder, ProcessStarter& processes,
                           Prompt& prompt, std::function<void()> beep)
    : sys_(std::move(sys)),
      programFolder_(IncludeTrailingSeparator(programFolder)),
      processes_(processes),
      prompt_(prompt),
      beep_(std::move(beep)) {}

void LauncherFlow::prepareWorkFolder() {
    // The first call's choice is kept for the object's life, even when the user folder could not
    // be made.
    if (prepared_) return;
    prepared_ = true;
    if (sys_.programFolderWritable) {
        workFolder_ = programFolder_;
    } else if (!sys_.home.empty()) {
        const std::string own =
            IncludeTrailingSeparator(IncludeTrailingSeparator(sys_.home) + kUserFolderName);
        // For example, HOME /home/u gives /home/u/Tarnx/ as the user folder.
        if (PrepareUserFolder(programFolder_, own)) workFolder_ = own;
    }
    // With no work folder the settings are still read from the program folder, so Create can check
    // the link even though nothing will start.
    settingsFile_ = (workFolder_.empty() ? programFolder_ : workFolder_) + kSettingsFileName;
}

bool LauncherFlow::startProgram(const std::string& name, const std::vector<std::string>& args) {
    prepareWorkFolder();
    const std::string path = programFolder_ + name;
    // home is empty when the program folder itself is the work folder, so TARNX_HOME is set only
    // for a user folder.
    const std::string home = workFolder_ == programFolder_ ? std::string() : workFolder_;
    // The program path always points into the program folder, while the working folder is the work
    // folder.
    if (!workFolder_.empty() && FileExists(path) &&
        processes_.startDetached(path, args, workFolder_, home))
        return true;
    // A missing work folder, a missing file and a failed start all end the same way: a beep and
    // false. The caller chooses any message.
    if (beep_) beep_();
    return false;
}

void LauncherFlow::reportMissing(const std::string& name) {
    prompt_.message(
        MessageKind::Error,
        "Unable to launch the Tarnex program due to missing file: \r\n" + programFolder_ + name,
        Buttons::Ok);
}

bool LauncherFlow::Create() {
    // Resetting activated_ lets Activate, after a failed Create, explain the link or try the start
    // again.
    activated_ = false;
    prepareWorkFolder();
    // The link tarnx will use: the settings it will read, with its own default when the file or
    // the key is missing.
    IniFile settings;
    settings.load(settingsFile_);
    // A missing file or key falls back to kUnitLinkUsb, and CheckLink classifies and checks the
    // text.
    link_ = CheckLink(sys_, settings.readString(kSettingsSection, "UnitLink", kUnitLinkUsb));
    // The start is tried only when the link is ready. Any failure leaves activated_ false, so
    // Activate handles it.
    if (link_.ready() && startProgram(kMainProgramName)) {
        activated_ = true;
        return true;
    }
    return false;
}

bool LauncherFlow::StartFolderTool(const std::string& mode) {
    // No link is checked here, and any failed start is reported as a missing file.
    if (startProgram(kFolderToolName, {mode})) return true;
    reportMissing(kFolderToolName);
    return false;
}

// Builds the text for a present node this user cannot open. It names the node, then gives either
// the replug hint, when the installed rule would cover the node, or the reason its group gives no
// access.
std::string LauncherFlow::accessText() const {
    const bool port = link_.kind == UnitLinkKind::PortPath;
    std::string text =
        port ? "This user may not open the port " + link_.node + " that UnitLink names in " +
                   settingsFile_ + "."
             : "The Korvel unit is plugged in, but this user may not open its USB device " +
                   link_.node + ".";
    // An installed rule applies only when the device is added again, so replugging is the advice.
    if (link_.ruleInstalled && link_.ruleHelps()) {
        text +=
            "  The Tarnx udev rule is installed: unplug the Korvel USB cable and plug it in "
            "again.";
    } else {
        const std::string what = port ? "port" : "device";
        // groupGrants means the mode already gives the group read and write, so membership is what
        // is missing. Otherwise the group's mode itself is the obstacle.
        const std::string owner =
            link_.groupGrants
                ? "user is not in the group \"" + link_.nodeGroup + "\" that owns the " + what + "."
                : what + "'s group \"" + link_.nodeGroup + "\" gives no access to it.";
        // The rule is mentioned only when it would help this node; otherwise the sentence starts
        // with the owner reason alone.
        text += std::string(link_.ruleHelps() ? "  The Tarnx udev rule is not installed, and the "
                                              : "  The ") +
                owner;
    }
    return text;
}

// Joins four commands with CRLF for the message box: install the rule file from the program folder
// into the first rule folder, reload the rules, and trigger the unit's USB vendor and tty devices.
std::string LauncherFlow::ManualInstallCommands() const {
    const std::string rule = programFolder_ + kUdevRuleName;
    const std::string unitMatch = "--subsystem-match=usb --attr-match=idVendor=" + UdevVendorId();
    // Only the program-folder path is quoted; the rule folder and rule name are fixed texts.
    return "install -m 0644 " + ShellQuote(rule) + " " + UdevRuleFolders().front() + "/" +
           kUdevRuleName + "\r\nudevadm control --reload-rules\r\nudevadm trigger " + unitMatch +
           "\r\nudevadm trigger --subsystem-match=tty";
}

void LauncherFlow::offerRuleInstall() {
    const std::string installer = programFolder_ + kRuleInstallerName;
    if (!FileExists(installer)) {
        prompt_.message(
            MessageKind::Error,
            "Unable to launch USB driver installation due to missing file: \r\n" + installer,
            Buttons::Ok);
        return;
    }
    // Without pkexec nothing is run; the commands are shown for an administrator to type instead.
    const std::string pkexec = processes_.findProgram("pkexec");
    if (pkexec.empty()) {
        prompt_.message(MessageKind::Information,
                        "The USB permission can not be installed from here because pkexec is "
                        "not available on this computer.  Ask an administrator to run these "
                        "commands as root:\r\n\r\n" +
                            ManualInstallCommands() +
                            "\r\n\r\nThen plug in the Korvel USB cable and run the Korvel "
                            "program.",
                        Buttons::Ok);
        return;
    }
    // The installer takes no arguments: what runs as root is fixed by the files of the program
    // folder, never by anything the user types here.
    const int code = processes_.run(pkexec, {installer});
    // Exit code 0 is success, and pkexec's 126 or 127 mean the password was not given. Any other
    // code, including -1 when the installer could not start, gets the manual commands.
    if (code == 0) {
        prompt_.message(MessageKind::Information,
                        "The USB permission for the Korvel unit is installed.\r\n\r\nPlug in "
                        "the Korvel USB cable (unplug it first if it is attached) and run the "
                        "Korvel program again.",
                        Buttons::Ok);
    } else if (code == kPkexecDismissed || code == kPkexecNotAuthorized) {
        prompt_.message(MessageKind::Warning,
                        "The USB permission was not installed: the administrator password was "
                        "not given.  Nothing was changed.",
                        Buttons::Ok);
    } else {
        prompt_.message(MessageKind::Error,
                        "The USB permission could not be installed (the installation ended "
                        "with code " +
                            std::to_string(code) + ").  Ask an administrator to run:\r\n\r\n" +
                            ManualInstallCommands(),
                        Buttons::Ok);
    }
}

// Says what stands between tarnx and the unit, and offers what fixes it.
void LauncherFlow::explainLink() {
    // The cases are tested in order. A missing driver comes first, as neither the rule nor a group
    // can make a port without it. Then comes a missing node, then a node the rule would open, and
    // last the group or mode advice.
    const std::string heading =
        "The USB driver must be installed before the Korvel program can run.";
    if (!link_.driverAvailable) {
        // No rule helps a kernel without the driver: say what does.
        std::string text = heading + "\r\n\r\nThe kernel's FTDI USB serial driver (" +
                           kSerialDriverModule + ") is not available for the running kernel";
        // The kernel release is added only when uname gave one.
        if (!sys_.kernelRelease.empty()) text += " " + sys_.kernelRelease;
        text += ".  Install the kernel modules package of your Linux distribution for it.";
        prompt_.message(MessageKind::Error, text, Buttons::Ok);
    } else if (!link_.nodePresent) {
        // A port that is not there is most often a unit that is not plugged in: the stored
        // tests can still be worked on.
        const Answer a = prompt_.message(
            MessageKind::Warning,
            "The port " + link_.node + " that UnitLink names in " + settingsFile_ +
                " does not exist: the Korvel unit is not plugged in, or UnitLink names another "
                "port.\r\n\r\nClick \"OK\" to start the Korvel program anyway, or \"Cancel\" to "
                "exit",
            Buttons::OkCancel);
        // Any answer but Ok starts nothing. A failed start after Ok gets the missing-file message.
        if (a == Answer::Ok && !startProgram(kMainProgramName)) reportMissing(kMainProgramName);
    } else if (link_.ruleHelps()) {
        const Answer a = prompt_.message(
            MessageKind::Confirmation,
            heading + "\r\n\r\n" + accessText() +
                "\r\n\r\nClick \"OK\" to run the USB driver installation, or \"Cancel\" to "
                "exit\r\n\r\nWait for the USB driver installation to complete and then plug "
                "in the Korvel USB cable.  Linux will complete setting up the hardware.  You "
                "can then run the Korvel program.",
            Buttons::OkCancel);
        // Only Ok runs the installer, and whatever its result, the main program is not started in
        // this step.
        if (a == Answer::Ok) offerRuleInstall();
    } else {
        // Without a login name the adduser advice shows USER as a placeholder.
        const std::string user = sys_.user.empty() ? std::string("USER") : sys_.user;
        const std::string advice =
            link_.groupGrants
                ? "Ask an administrator to add this user to the group (adduser " + user + " " +
                      link_.nodeGroup + "); it takes effect at the next login."
                : "Ask an administrator to give this user read and write access "
                  "to the port.";
        prompt_.message(MessageKind::Error, accessText() + "\r\n\r\n" + advice, Buttons::Ok);
    }
}

void LauncherFlow::Activate() {
    // activated_ is already true when Create started the program, so a later activation then does
    // nothing. It also keeps this step to a single run.
    if (activated_) return;
    activated_ = true;
    if (!link_.ready()) {
        explainLink();
        return;
    }
    // Reaching here with a ready link means Create's start failed, so the start is tried once
    // more.
    if (!startProgram(kMainProgramName)) reportMissing(kMainProgramName);
}

}  // namespace tnx
