// The launcher's decisions over a machine built in a temporary folder: which programs start,
// what runs through pkexec and what the user is told.

#include "launcher/launcher_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scripted_prompt.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRelease = "6.1.0-test-amd64";
constexpr gid_t kDialout = 20;

class FakeStarter : public ProcessStarter {
  public:
    std::vector<std::string> started;  // detached starts, in order
    std::vector<std::string> ran;      // "program arg ..." of the waited runs
    bool startsSucceed = true;
    int runExitCode = 0;
    std::string pkexec = "/usr/bin/pkexec";

    std::string lastHome;
    bool startDetached(const std::string& program, const std::string&,
                       const std::string& home) override {
        started.push_back(program);
        lastHome = home;
        return startsSucceed;
    }
    int run(const std::string& program, const std::vector<std::string>& args) override {
        std::string line = program;
        for (const auto& a : args) line += " " + a;
        ran.push_back(line);
        return runExitCode;
    }
    std::string findProgram(const std::string& name) override {
        return name == "pkexec" ? pkexec : std::string();
    }
};

void touch(const fs::path& p, const std::string& content = {}) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << content;
}

// How the machine is set up.
enum Driver { NoDriver, Loaded, Module, CompressedModule, BuiltIn };
enum Access { NoAccess, RuleInEtc, RuleInUsrLib, GroupMember, RootUser };

struct Machine {
    fs::path dir;
    LaunchSystem sys;
    std::string programFolder;

    Machine(Driver driver, Access access, bool tarnx = true, bool installer = true) {
        dir = fs::temp_directory_path() /
              ("tarnx-launcher-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        sys.root = (dir / "root").string();
        sys.kernelRelease = kRelease;
        sys.uid = access == RootUser ? 0 : 1000;
        sys.groups = {1000};
        if (access == GroupMember) sys.groups.push_back(kDialout);
        const fs::path root = dir / "root";
        const fs::path mods = root / "lib/modules" / kRelease;
        touch(root / "etc/group", "root:x:0:\ndialout:x:20:operator\nbroken line\nusers:x:100:\n");
        fs::create_directories(root / "dev");
        switch (driver) {
            case NoDriver:
                touch(mods / "modules.dep", "kernel/drivers/usb/serial/pl2303.ko.xz:\n");
                break;
            case Loaded:
                fs::create_directories(root / "sys/module/ftdi_sio");
                break;
            case Module:
                touch(mods / "modules.dep",
                      "kernel/drivers/usb/serial/ftdi_sio.ko: "
                      "kernel/drivers/usb/serial/usbserial.ko\n");
                break;
            case CompressedModule:
                touch(root / "usr/lib/modules" / kRelease / "modules.dep",
                      "kernel/drivers/usb/serial/ftdi_sio.ko.zst:\n");
                break;
            case BuiltIn:
                touch(mods / "modules.builtin", "kernel/drivers/usb/serial/ftdi_sio.ko\n");
                break;
        }
        if (access == RuleInEtc) touch(root / "etc/udev/rules.d" / kUdevRuleName);
        if (access == RuleInUsrLib) touch(root / "usr/lib/udev/rules.d" / kUdevRuleName);
        programFolder = (dir / "opt").string() + "/";
        fs::create_directories(dir / "opt");
        if (tarnx) touch(dir / "opt" / kMainProgramName);
        if (installer) touch(dir / "opt" / kRuleInstallerName);
    }
    ~Machine() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const char* name) const { return programFolder + name; }

    static inline int counter = 0;
};

TEST(UsbLinkCheck, DriverAndPermissionFromTheFileSystem) {
    struct Case {
        Driver driver;
        Access access;
        bool driverAvailable;
        bool permitted;
    } cases[] = {
        {Loaded, RuleInEtc, true, true},
        {Module, RuleInUsrLib, true, true},
        {CompressedModule, GroupMember, true, true},
        {BuiltIn, RootUser, true, true},
        {NoDriver, RuleInEtc, false, true},
        {Module, NoAccess, true, false},
    };
    for (const Case& c : cases) {
        Machine m(c.driver, c.access);
        const UsbLinkState s = CheckUsbLink(m.sys);
        EXPECT_EQ(s.driverAvailable, c.driverAvailable) << c.driver << "/" << c.access;
        EXPECT_EQ(s.portPermitted(), c.permitted) << c.driver << "/" << c.access;
        EXPECT_EQ(s.portGroup, "dialout");
    }
}

TEST(UsbLinkCheck, TheGroupOfAnAttachedPortCounts) {
    Machine m(Module, NoAccess);
    const fs::path port = fs::path(m.sys.root) / "dev/ttyUSB0";
    touch(port);
    // The fake port belongs to our own group: a member of it may open it.
    struct stat st {};
    ASSERT_EQ(stat(port.c_str(), &st), 0);
    m.sys.groups = {st.st_gid};
    EXPECT_TRUE(CheckUsbLink(m.sys).inPortGroup);
    m.sys.groups = {st.st_gid + 1};
    EXPECT_FALSE(CheckUsbLink(m.sys).inPortGroup);
}

// One row per situation: what the user answers and what must happen.
TEST(LauncherFlow, DecisionTable) {
    struct Case {
        const char* name;
        Driver driver;
        Access access;
        bool tarnx;
        bool installer;
        bool havePkexec;
        Answer answer;        // to the first question
        int pkexecCode;       // exit code of pkexec
        bool created;         // tarnx started at creation
        int starts;           // detached starts in all
        bool ranPkexec;       // the installer ran through pkexec
        const char* message;  // start of the last message, or "" for none
        int beeps;
    } cases[] = {
        {"ready", Module, RuleInEtc, true, true, true, Answer::Ok, 0, true, 1, false, "", 0},
        {"ready through the group", Loaded, GroupMember, true, true, true, Answer::Ok, 0, true, 1,
         false, "", 0},
        {"tarnx missing", Module, RuleInEtc, false, true, true, Answer::Ok, 0, false, 0, false,
         "Unable to launch the Tarnex program due to missing file: \r\n", 2},
        {"no permission, cancel", Module, NoAccess, true, true, true, Answer::Cancel, 0, false, 0,
         false, "The USB driver must be installed", 0},
        {"no permission, install", Module, NoAccess, true, true, true, Answer::Ok, 0, false, 0,
         true, "The USB permission for the Korvel unit is installed.", 0},
        {"pkexec refused", Module, NoAccess, true, true, true, Answer::Ok, 126, false, 0, true,
         "The USB permission was not installed", 0},
        {"pkexec failed", Module, NoAccess, true, true, true, Answer::Ok, 1, false, 0, true,
         "The USB permission could not be installed", 0},
        {"installer missing", Module, NoAccess, true, false, true, Answer::Ok, 0, false, 0, false,
         "Unable to launch USB driver installation due to missing file: \r\n", 0},
        {"no pkexec", Module, NoAccess, true, true, false, Answer::Ok, 0, false, 0, false,
         "The USB permission can not be installed from here", 0},
        {"no kernel driver", NoDriver, RuleInEtc, true, true, true, Answer::Ok, 0, false, 0, false,
         "The USB driver must be installed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.driver, c.access, c.tarnx, c.installer);
        FakeStarter starter;
        starter.runExitCode = c.pkexecCode;
        if (!c.havePkexec) starter.pkexec.clear();
        ScriptedPrompt prompt;
        prompt.answers = {c.answer};
        int beeps = 0;
        LauncherFlow flow(m.sys, m.programFolder, starter, prompt, [&beeps] { ++beeps; });
        EXPECT_EQ(flow.Create(), c.created);
        flow.Activate();
        flow.Activate();  // a second activation does nothing
        EXPECT_EQ(static_cast<int>(starter.started.size()), c.starts);
        for (const auto& s : starter.started) EXPECT_EQ(s, m.path(kMainProgramName));
        if (c.ranPkexec) {
            ASSERT_EQ(starter.ran.size(), 1u);
            EXPECT_EQ(starter.ran[0], "/usr/bin/pkexec " + m.path(kRuleInstallerName));
        } else {
            EXPECT_TRUE(starter.ran.empty());
        }
        if (*c.message) {
            EXPECT_EQ(prompt.lastText().rfind(c.message, 0), 0u) << prompt.lastText();
        } else {
            EXPECT_TRUE(prompt.shown.empty());
        }
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST(LauncherFlow, TheMessagesNameWhatIsMissingAndTheExactCommands) {
    Machine m(NoDriver, NoAccess);
    FakeStarter starter;
    starter.pkexec.clear();
    ScriptedPrompt prompt;
    LauncherFlow flow(m.sys, m.programFolder, starter, prompt, {});
    flow.Create();
    flow.Activate();
    ASSERT_EQ(prompt.shown.size(), 2u);
    const std::string& question = prompt.shown[0].text;
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
    EXPECT_NE(question.find("(ftdi_sio) is not available for the running kernel " +
                            std::string(kRelease)),
              std::string::npos);
    EXPECT_NE(question.find("not in the group \"dialout\""), std::string::npos);
    EXPECT_NE(question.find("Click \"OK\" to run the USB driver installation, or \"Cancel\" "
                            "to exit"),
              std::string::npos);
    EXPECT_NE(prompt.shown[1].text.find("install -m 0644 '" + m.programFolder +
                                        "70-tarnx.rules' /etc/udev/rules.d/70-tarnx.rules\r\n"
                                        "udevadm control --reload-rules"),
              std::string::npos);
}

TEST(LauncherFlow, AReadOnlyProgramFolderRunsInTheUsersOwnFolder) {
    Machine m(Module, RuleInEtc);
    touch(fs::path(m.programFolder) / "tnxparam.ini", "[Program Settings]\n");
    touch(fs::path(m.programFolder) / "TarnxUserManual.pdf");
    touch(fs::path(m.programFolder) / "TarnxDemo.tnx", "demo");
    m.sys.programFolderWritable = false;
    m.sys.home = (m.dir / "home").string();
    const fs::path own = m.dir / "home/Tarnx";
    fs::create_directories(own);
    touch(own / "TestData.tnx", "records");  // the user's data stays as it is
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
    EXPECT_FALSE(fs::is_symlink(own / "tnxparam.ini"));
    EXPECT_FALSE(fs::is_symlink(own / "TarnxDemo.tnx"));  // the operator may add groups to it
    // The user's settings are kept on the next start; links are renewed.
    touch(own / "tnxparam.ini", "mine");
    LauncherFlow again(m.sys, m.programFolder, starter, prompt, {});
    ASSERT_TRUE(again.Create());
    std::ifstream in(own / "tnxparam.ini");
    std::string settings((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(settings, "mine");
    std::ifstream data(own / "TestData.tnx");
    std::string records((std::istreambuf_iterator<char>(data)), {});
    EXPECT_EQ(records, "records");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(LauncherFlow, ShellQuoteKeepsAFolderAsOneWord) {
    EXPECT_EQ(ShellQuote("/opt/tarnx/"), "'/opt/tarnx/'");
    EXPECT_EQ(ShellQuote("/home/o'neil/x y/"), "'/home/o'\\''neil/x y/'");
}

}  // namespace
}  // namespace tnx
