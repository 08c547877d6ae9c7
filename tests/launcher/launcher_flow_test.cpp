// The launcher's decisions over a machine built in a temporary folder: which link is checked and
// how, which programs start, what runs through pkexec and what the user is told.

#include "launcher/launcher_flow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/program_settings.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

// The running kernel's release as the launcher is told it. Machine puts modules.dep under
// lib/modules/<release>, and TheKernelDriverCountsForUsbSerialPortsOnly spells the same release
// out in its paths, so the two must change together.
constexpr const char* kRelease = "6.1.0-test-amd64";
// A user that owns none of the files the test makes: only group and other bits let it in.
constexpr uid_t kUser = 4242;
// Must agree with the unit's busnum 1 and devnum 4 that Machine writes into
// sys/bus/usb/devices/1-1: this is the node the launcher is expected to derive from them.
constexpr const char* kUsbNode = "/dev/bus/usb/001/004";

// Records what the launcher would start instead of starting it. Every detached start succeeds,
// every waited run returns runExitCode, and findProgram resolves only "pkexec".
class FakeStarter : public ProcessStarter {
  public:
    std::vector<std::string> started;  // "program arg ..." of the detached starts, in order
    std::vector<std::string> ran;      // "program arg ..." of the waited runs
    // Stands for pkexec's exit code in DecisionTable: 0 means installed, 126 means refused, 1
    // means failed.
    int runExitCode = 0;
    // Tests that need a machine without pkexec clear this, so findProgram finds nothing.
    std::string pkexec = "/usr/bin/pkexec";
    // The home folder passed to the last detached start. The read-only-folder tests expect the
    // user's own Tarnx folder here.
    std::string lastHome;

    bool startDetached(const std::string& program, const std::vector<std::string>& args,
                       const std::string&, const std::string& home) override {
        started.push_back(line(program, args));
        lastHome = home;
        return true;
    }
    int run(const std::string& program, const std::vector<std::string>& args) override {
        ran.push_back(line(program, args));
        return runExitCode;
    }
    std::string findProgram(const std::string& name) override {
        return name == "pkexec" ? pkexec : std::string();
    }
    // Joins with single spaces and no quoting, so ("tarnx", {"REPORT"}) becomes "tarnx REPORT".
    static std::string line(std::string text, const std::vector<std::string>& args) {
        for (const auto& a : args) text += " " + a;
        return text;
    }
};

// Creates the missing parent folders, then writes the content, replacing any file already there.
// With no content the file is empty.
void touch(const fs::path& p, const std::string& content = {}) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << content;
}

// The group of the fake nodes: the test's own, or one of no one's when the test runs as root,
// whose group is never offered to join.
gid_t nodeGroup() {
    // 4243 differs from kUser (4242), the only group Machine gives the user, so the user stays
    // outside the nodes' group unless Layout::member adds it.
    return geteuid() == 0 ? 4243 : getgid();
}

// A device node (or port) with the given mode, owned by the test's user and the nodes' group.
void node(const fs::path& p, fs::perms mode) {
    touch(p);
    // The mode is set explicitly because a newly created file's mode depends on the process umask.
    fs::permissions(p, mode);
    if (geteuid() == 0) {
        // A uid of -1 leaves the owner as it is. Only root needs the chown; otherwise a new file
        // already carries the test's group.
        EXPECT_EQ(chown(p.c_str(), static_cast<uid_t>(-1), nodeGroup()), 0);
    }
}

// How the unit's node looks to the user: not there, open to everyone (what uaccess amounts to),
// or open to its group only.
enum Node { Absent, Open, GroupOnly };

// The defaults are a usb link with no unit, ftdi_sio present and both programs shipped. Tests use
// designated initializers, which must follow this declaration order, so reordering the fields
// breaks the tables.
struct Layout {
    const char* link = "usb";  // UnitLink in the settings
    Node unit = Absent;        // the FTDI chip on the USB bus / the port UnitLink names
    bool member = false;       // the user is in the node's group
    bool rule = false;         // our udev rule is installed
    bool driver = true;        // the kernel has ftdi_sio
    // The main program is shipped in the program folder.
    bool tarnx = true;
    // The rule installer that pkexec runs is shipped.
    bool installer = true;
};

// A fake root and program folder under a temporary folder. sys describes the user and the kernel
// to the launcher; the destructor removes everything.
struct Machine {
    fs::path dir;
    LaunchSystem sys;
    std::string programFolder;

    explicit Machine(const Layout& s) {
        // The pid and a per-process counter keep separate test processes, and successive Machines
        // in one table loop, out of each other's folders.
        dir = fs::temp_directory_path() /
              ("tarnx-launcher-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears whatever an earlier run with the same pid left behind.
        fs::remove_all(dir);
        const fs::path root = dir / "root";
        sys.root = root.string();
        sys.kernelRelease = kRelease;
        sys.uid = kUser;
        sys.user = "operator";
        // The user's own group only. member adds the nodes' group.
        sys.groups = {kUser};
        if (s.member) sys.groups.push_back(nodeGroup());
        // The nodes' group (the test's own) is named dialout, whatever its number.
        touch(root / "etc/group", "broken line\ndialout:x:" + std::to_string(nodeGroup()) +
                                      ":operator\nroot:x:0:\nusers:x:100:\n");
        const fs::path mods = root / "lib/modules" / kRelease;
        // Without the driver, modules.dep still exists but lists only another serial module, so
        // finding the file is not enough.
        touch(mods / "modules.dep", s.driver ? "kernel/drivers/usb/serial/ftdi_sio.ko.xz: "
                                               "kernel/drivers/usb/serial/usbserial.ko.xz\n"
                                             : "kernel/drivers/usb/serial/pl2303.ko.xz:\n");
        // A root hub that is no unit, always there.
        touch(root / "sys/bus/usb/devices/usb1/idVendor", "1d6b\n");
        touch(root / "sys/bus/usb/devices/usb1/busnum", "1\n");
        touch(root / "sys/bus/usb/devices/usb1/devnum", "1\n");
        // The hub's node is never the unit: the case "usb without a unit" expects no node at all.
        node(root / "dev/bus/usb/001/001", fs::perms(0664));
        if (s.unit != Absent) {
            // Open is 0666 and GroupOnly is 0660. The USB node and both ports share the mode.
            const fs::perms mode = s.unit == Open ? fs::perms(0666) : fs::perms(0660);
            touch(root / "sys/bus/usb/devices/1-1/idVendor", "0403\n");
            touch(root / "sys/bus/usb/devices/1-1/busnum", "1\n");
            touch(root / "sys/bus/usb/devices/1-1/devnum", "4\n");
            // relative_path drops the leading '/'. Joining an absolute path would replace root,
            // and the node would land outside the fake machine.
            node(root / fs::path(kUsbNode).relative_path(), mode);
            // The kernel's port of it, and ttyS0 that is always there.
            node(root / "dev/ttyUSB0", mode);
            // ttyS0 is made only when a unit is present. "port missing" relies on ttyUSB0 being
            // absent when unit is Absent.
            node(root / "dev/ttyS0", mode);
            fs::create_directories(root / "dev/serial/by-id");
            // The relative target resolves from dev/serial/by-id to dev/ttyUSB0 inside whatever
            // root the Machine has.
            fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/tarnx-FT1");
        }
        // Left empty: only the rule file's presence is tested.
        if (s.rule) touch(root / "usr/lib/udev/rules.d" / kUdevRuleName);
        programFolder = (dir / "opt").string() + "/";
        // The shipped settings hold UnitLink alone, so every other setting takes the launcher's
        // default.
        touch(dir / "opt" / kSettingsFileName,
              std::string("[Program Settings]\nUnitLink=") + s.link + "\n");
        if (s.tarnx) touch(dir / "opt" / kMainProgramName);
        if (s.installer) touch(dir / "opt" / kRuleInstallerName);
        // Always shipped. TheFolderToolRunsInTheSameFolderAsTarnx removes it to test its absence.
        touch(dir / "opt" / kFolderToolName);
    }
    ~Machine() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const char* name) const { return programFolder + name; }

    // Inline static, so one counter serves all Machines in the process and increases at each
    // construction.
    static inline int counter = 0;
};

// ruleHelps holds only for the USB device or the ttyUSB port when the user is outside its group.
// For example, ttyS0 of the same group gives false, and an absent ttyUSB0 gives false.
TEST(LinkCheck, EachLinkLooksAtWhatItOpens) {
    struct Case {
        const char* name;
        Layout setup;
        bool ready;
        const char* node;
        bool ruleHelps;
    } cases[] = {
        {"usb without a unit", {.unit = Absent}, true, "", false},
        {"usb, unit open", {.unit = Open, .driver = false}, true, kUsbNode, false},
        {"usb, unit of the group, member",
         {.unit = GroupOnly, .member = true},
         true,
         kUsbNode,
         false},
        {"usb, unit of the group", {.unit = GroupOnly}, false, kUsbNode, true},
        {"invalid text is usb", {.link = "COM3", .unit = GroupOnly}, false, kUsbNode, true},
        {"simulator", {.link = " Simulator ", .unit = GroupOnly, .driver = false}, true, "", false},
        {"port open",
         {.link = "/dev/ttyUSB0", .unit = GroupOnly, .member = true},
         true,
         "/dev/ttyUSB0",
         false},
        {"port by id",
         {.link = "/dev/serial/by-id/tarnx-FT1", .unit = Open},
         true,
         "/dev/serial/by-id/tarnx-FT1",
         false},
        {"usb port of the group",
         {.link = "/dev/ttyUSB0", .unit = GroupOnly},
         false,
         "/dev/ttyUSB0",
         true},
        {"other port of the group",
         {.link = "/dev/ttyS0", .unit = GroupOnly},
         false,
         "/dev/ttyS0",
         false},
        {"port missing", {.link = "/dev/ttyUSB0"}, false, "/dev/ttyUSB0", false},
    };
    // Each row gets a fresh Machine, and SCOPED_TRACE names the row in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.setup);
        // Text that is not a port path, such as "COM3", is checked as usb. " Simulator " with
        // spaces and capitals is the simulator, which opens no node.
        const LinkCheck check = CheckLink(m.sys, c.setup.link);
        EXPECT_EQ(check.ready(), c.ready);
        EXPECT_EQ(check.node, c.node);
        EXPECT_EQ(check.ruleHelps(), c.ruleHelps);
        // The group is read from the fake etc/group, so it is "dialout" whatever number nodeGroup
        // gives.
        if (check.nodePresent) {
            EXPECT_EQ(check.nodeGroup, "dialout");
        }
    }
}

TEST(LinkCheck, TheKernelDriverCountsForUsbSerialPortsOnly) {
    Machine noDriver({.link = "/dev/ttyUSB0", .driver = false});
    // Only a USB serial port needs ftdi_sio: the same machine gives true for ttyS0 and for the usb
    // link.
    EXPECT_FALSE(CheckLink(noDriver.sys, "/dev/ttyUSB0").driverAvailable);
    EXPECT_TRUE(CheckLink(noDriver.sys, "/dev/ttyS0").driverAvailable);
    EXPECT_TRUE(CheckLink(noDriver.sys, "usb").driverAvailable);
    // Loaded, built in, or a module of the running kernel in /usr/lib.
    for (const char* where :
         {"sys/module/ftdi_sio/", "lib/modules/6.1.0-test-amd64/modules.builtin",
          "usr/lib/modules/6.1.0-test-amd64/modules.dep"}) {
        // The trailing slash of the first place makes touch create only the folder, because
        // opening a path ending in '/' for writing fails. The folder alone is how a loaded module
        // shows.
        SCOPED_TRACE(where);
        Machine m({.link = "/dev/ttyUSB0", .driver = false});
        // The .zst suffix differs from the .xz of Machine's modules.dep, so the match is on the
        // module's name.
        touch(fs::path(m.sys.root) / where, "kernel/drivers/usb/serial/ftdi_sio.ko.zst\n");
        EXPECT_TRUE(CheckLink(m.sys, "/dev/ttyUSB0").driverAvailable);
    }
}

// One row per situation: what the user answers and what must happen.
TEST(LauncherFlow, DecisionTable) {
    // Create and both Activate calls run on one Machine per row. starts counts detached starts
    // over all three calls. For example, "port missing, start anyway" has created false but starts
    // 1: tarnx starts after the Ok answer.
    struct Case {
        const char* name;
        Layout setup;
        bool havePkexec;
        Answer answer;        // to the first question
        int pkexecCode;       // exit code of pkexec
        bool created;         // tarnx started at creation
        int starts;           // detached starts in all
        bool ranPkexec;       // the installer ran through pkexec
        const char* message;  // start of the last message, or "" for none
        int beeps;
    } cases[] = {
        {"usb, no unit plugged in", {}, true, Answer::Ok, 0, true, 1, false, "", 0},
        {"usb, unit open", {.unit = Open}, true, Answer::Ok, 0, true, 1, false, "", 0},
        {"usb needs no kernel driver",
         {.unit = Open, .driver = false},
         true,
         Answer::Ok,
         0,
         true,
         1,
         false,
         "",
         0},
        {"usb through the group",
         {.unit = GroupOnly, .member = true},
         true,
         Answer::Ok,
         0,
         true,
         1,
         false,
         "",
         0},
        {"simulator",
         {.link = "simulator", .unit = GroupOnly, .driver = false},
         true,
         Answer::Ok,
         0,
         true,
         1,
         false,
         "",
         0},
        {"tarnx missing",
         {.tarnx = false},
         true,
         Answer::Ok,
         0,
         false,
         0,
         false,
         "Unable to launch the Tarnex program due to missing file: \r\n",
         2},
        {"unit closed, cancel",
         {.unit = GroupOnly},
         true,
         Answer::Cancel,
         0,
         false,
         0,
         false,
         "The USB driver must be installed",
         0},
        {"unit closed, install",
         {.unit = GroupOnly},
         true,
         Answer::Ok,
         0,
         false,
         0,
         true,
         "The USB permission for the Korvel unit is installed.",
         0},
        {"pkexec refused",
         {.unit = GroupOnly},
         true,
         Answer::Ok,
         126,
         false,
         0,
         true,
         "The USB permission was not installed",
         0},
        {"pkexec failed",
         {.unit = GroupOnly},
         true,
         Answer::Ok,
         1,
         false,
         0,
         true,
         "The USB permission could not be installed",
         0},
        {"installer missing",
         {.unit = GroupOnly, .installer = false},
         true,
         Answer::Ok,
         0,
         false,
         0,
         false,
         "Unable to launch USB driver installation due to missing file: \r\n",
         0},
        {"no pkexec",
         {.unit = GroupOnly},
         false,
         Answer::Ok,
         0,
         false,
         0,
         false,
         "The USB permission can not be installed from here",
         0},
        {"port ready",
         {.link = "/dev/serial/by-id/tarnx-FT1", .unit = GroupOnly, .member = true},
         true,
         Answer::Ok,
         0,
         true,
         1,
         false,
         "",
         0},
        {"usb port closed, install",
         {.link = "/dev/ttyUSB0", .unit = GroupOnly},
         true,
         Answer::Ok,
         0,
         false,
         0,
         true,
         "The USB permission for the Korvel unit is installed.",
         0},
        {"other port closed",
         {.link = "/dev/ttyS0", .unit = GroupOnly},
         true,
         Answer::Ok,
         0,
         false,
         0,
         false,
         "This user may not open the port /dev/ttyS0",
         0},
        {"port missing, start anyway",
         {.link = "/dev/ttyUSB0"},
         true,
         Answer::Ok,
         0,
         false,
         1,
         false,
         "The port /dev/ttyUSB0 that UnitLink names in ",
         0},
        {"port missing, cancel",
         {.link = "/dev/ttyUSB0"},
         true,
         Answer::Cancel,
         0,
         false,
         0,
         false,
         "The port /dev/ttyUSB0 that UnitLink names in ",
         0},
        {"port missing, no kernel driver",
         {.link = "/dev/ttyUSB0", .driver = false},
         true,
         Answer::Ok,
         0,
         false,
         0,
         false,
         "The USB driver must be installed",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.setup);
        FakeStarter starter;
        starter.runExitCode = c.pkexecCode;
        // No pkexec found: the user is told the permission cannot be installed from here, and
        // nothing runs.
        if (!c.havePkexec) starter.pkexec.clear();
        ScriptedPrompt prompt;
        // Only the first question is scripted.
        prompt.answers = {c.answer};
        int beeps = 0;
        // The callback counts beeps; "tarnx missing" expects two over the three calls.
        LauncherFlow flow(m.sys, m.programFolder, starter, prompt, [&beeps] { ++beeps; });
        EXPECT_EQ(flow.Create(), c.created);
        flow.Activate();
        flow.Activate();  // a second activation does nothing
        EXPECT_EQ(static_cast<int>(starter.started.size()), c.starts);
        // Every detached start is the main program, with no arguments.
        for (const auto& s : starter.started) EXPECT_EQ(s, m.path(kMainProgramName));
        if (c.ranPkexec) {
            ASSERT_EQ(starter.ran.size(), 1u);
            // The installer is pkexec's only argument, given as the program folder path plus its
            // name.
            EXPECT_EQ(starter.ran[0], "/usr/bin/pkexec " + m.path(kRuleInstallerName));
        } else {
            EXPECT_TRUE(starter.ran.empty());
        }
        if (*c.message) {
            // rfind with position 0 is a starts-with test, so a row's message is a prefix of the
            // last text.
            EXPECT_EQ(prompt.lastText().rfind(c.message, 0), 0u) << prompt.lastText();
        } else {
            // A row with an empty message expects no prompt at all.
            EXPECT_TRUE(prompt.shown.empty());
        }
        EXPECT_EQ(beeps, c.beeps);
    }
}

// With pkexec missing, the flow asks first and then shows the commands to run by hand. The program
// folder in the install command is single-quoted.
TEST(LauncherFlow, TheMessagesNameTheNodeTheGroupAndTheExactCommands) {
    {
        Machine m({.unit = GroupOnly});
        FakeStarter starter;
        starter.pkexec.clear();
        ScriptedPrompt prompt;
        LauncherFlow flow(m.sys, m.programFolder, starter, prompt, {});
        flow.Create();
        flow.Activate();
        ASSERT_EQ(prompt.shown.size(), 2u);
        const std::string& question = prompt.shown[0].text;
        EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
        EXPECT_NE(question.find("The Korvel unit is plugged in, but this user may not open its "
                                "USB device /dev/bus/usb/001/004.  The Tarnx udev rule is not "
                                "installed, and the user is not in the group \"dialout\" that "
                                "owns the device."),
                  std::string::npos)
            << question;
        EXPECT_NE(question.find("Click \"OK\" to run the USB driver installation, or \"Cancel\" "
                                "to exit"),
                  std::string::npos);
        EXPECT_NE(prompt.shown[1].text.find("install -m 0644 '" + m.programFolder +
                                            "70-tarnx.rules' /etc/udev/rules.d/70-tarnx.rules\r\n"
                                            "udevadm control --reload-rules"),
                  std::string::npos);
    }
    // The cases the launcher cannot mend itself: what it tells the user. `{folder}` stands for the
    // program folder.
    struct Case {
        const char* name;
        Layout setup;
        // node() gives every port one mode, so this flag lowers ttyS0 alone after the Machine is
        // built.
        bool ownerOnly;  // the port's mode is 0600: only its owner may open it
        std::string text;
        bool whole;  // the text is the whole message, not a part of it
    } cases[] = {
        {"the rule is there but the unit was plugged in before it",
         {.unit = GroupOnly, .rule = true},
         false,
         "The Tarnx udev rule is installed: unplug the Korvel USB cable and plug it in again.",
         false},
        {"a port of a group the user is not in",
         {.link = "/dev/ttyS0", .unit = GroupOnly},
         false,
         "This user may not open the port /dev/ttyS0 that UnitLink names in {folder}tnxparam.ini."
         "  The user is not in the group \"dialout\" that owns the port.\r\n\r\nAsk an "
         "administrator to add this user to the group (adduser operator dialout); it takes effect "
         "at the next login.",
         true},
        {"a port only its owner may open: joining its group would not help",
         {.link = "/dev/ttyS0", .unit = Open},
         true,
         "This user may not open the port /dev/ttyS0 that UnitLink names in {folder}tnxparam.ini."
         "  The port's group \"dialout\" gives no access to it.\r\n\r\nAsk an administrator to "
         "give this user read and write access to the port.",
         true},
        {"no kernel driver for a USB serial port",
         {.link = "/dev/ttyUSB0", .driver = false},
         false,
         "(ftdi_sio) is not available for the running kernel " + std::string(kRelease),
         false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.setup);
        if (c.ownerOnly) fs::permissions(fs::path(m.sys.root) / "dev/ttyS0", fs::perms(0600));
        const auto at = c.text.find("{folder}");
        // 8 is the length of "{folder}".
        if (at != std::string::npos) c.text.replace(at, 8, m.programFolder);
        FakeStarter starter;
        ScriptedPrompt prompt;
        // Cancel answers any question, so the flow stops at its first message.
        prompt.answers = {Answer::Cancel};
        LauncherFlow flow(m.sys, m.programFolder, starter, prompt, {});
        flow.Create();
        flow.Activate();
        if (c.whole)
            EXPECT_EQ(prompt.lastText(), c.text);
        else
            EXPECT_NE(prompt.lastText().find(c.text), std::string::npos) << prompt.lastText();
    }
}

// A read-only program folder makes home/Tarnx the work folder. The shipped manual and main program
// are linked into it, the demo file is copied, and the user's settings and data are left as they
// are.
TEST(LauncherFlow, AReadOnlyProgramFolderRunsInTheUsersOwnFolder) {
    // The shipped settings choose a unit this user may not open; the user's own choose the
    // simulator, and the user's own are what tarnx will read.
    Machine m({.unit = GroupOnly});
    touch(fs::path(m.programFolder) / "TarnxUserManual.pdf");
    touch(fs::path(m.programFolder) / "TarnxDemo.tnx", "demo");
    m.sys.programFolderWritable = false;
    m.sys.home = (m.dir / "home").string();
    const fs::path own = m.dir / "home/Tarnx";
    touch(own / "TestData.tnx", "records");  // the user's data stays as it is
    touch(own / kSettingsFileName, "[Program Settings]\r\nUnitLink=simulator\r\n");
    FakeStarter starter;
    ScriptedPrompt prompt;
    {
        LauncherFlow flow(m.sys, m.programFolder, starter, prompt, {});
        ASSERT_TRUE(flow.Create());
        EXPECT_EQ(flow.workFolder(), own.string() + "/");
    }
    EXPECT_EQ(starter.lastHome, own.string() + "/");
    EXPECT_TRUE(fs::is_symlink(own / "TarnxUserManual.pdf"));
    EXPECT_TRUE(fs::is_symlink(own / kMainProgramName));
    EXPECT_FALSE(fs::is_symlink(own / "TarnxDemo.tnx"));  // the operator may add groups to it
    std::ifstream in(own / kSettingsFileName);
    std::string settings((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(settings, "[Program Settings]\r\nUnitLink=simulator\r\n");
    std::ifstream data(own / "TestData.tnx");
    std::string records((std::istreambuf_iterator<char>(data)), {});
    EXPECT_EQ(records, "records");
    EXPECT_TRUE(prompt.shown.empty());

    // Without settings of its own the user gets a copy of the shipped ones, which now decide.
    fs::remove(own / kSettingsFileName);
    LauncherFlow again(m.sys, m.programFolder, starter, prompt, {});
    EXPECT_FALSE(again.Create());
    EXPECT_FALSE(fs::is_symlink(own / kSettingsFileName));
    EXPECT_EQ(again.link().node, kUsbNode);
}

// Even with a unit the user may not open, the folder tool starts with its argument, in home/Tarnx,
// and without a prompt.
TEST(LauncherFlow, TheFolderToolRunsInTheSameFolderAsTarnx) {
    Machine m({.unit = GroupOnly});  // the link is not the folder tool's concern
    m.sys.programFolderWritable = false;
    m.sys.home = (m.dir / "home").string();
    FakeStarter starter;
    ScriptedPrompt prompt;
    LauncherFlow flow(m.sys, m.programFolder, starter, prompt, {});
    ASSERT_TRUE(flow.StartFolderTool("REPORT"));
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0], m.path(kFolderToolName) + " REPORT");
    const fs::path own = m.dir / "home/Tarnx";
    EXPECT_EQ(starter.lastHome, own.string() + "/");
    EXPECT_TRUE(fs::exists(own / kSettingsFileName));  // prepared when missing
    EXPECT_TRUE(prompt.shown.empty());

    // A missing tool gives the same missing-file message as tarnx, ending with the tool's path,
    // and one beep.
    fs::remove(m.path(kFolderToolName));
    int beeps = 0;
    LauncherFlow missing(m.sys, m.programFolder, starter, prompt, [&beeps] { ++beeps; });
    EXPECT_FALSE(missing.StartFolderTool("EXPORT"));
    EXPECT_EQ(prompt.lastText(), "Unable to launch the Tarnex program due to missing file: \r\n" +
                                     m.path(kFolderToolName));
    EXPECT_EQ(beeps, 1);
}

TEST(LauncherFlow, ShellQuoteKeepsAFolderAsOneWord) {
    EXPECT_EQ(ShellQuote("/opt/tarnx/"), "'/opt/tarnx/'");
    // An embedded quote becomes '\'': the quoted word is closed, the quote is escaped, and the
    // word is reopened, so the shell sees one word.
    EXPECT_EQ(ShellQuote("/home/o'neil/x y/"), "'/home/o'\\''neil/x y/'");
}

}  // namespace
}  // namespace tnx
