/*
 * Decides whether the machine described by a LaunchSystem can use the unit's USB-serial link,
 * reading only files below that system's root so the same checks work on the live machine or a
 * copy built elsewhere. CurrentSystem fills a LaunchSystem from the running process and uname.
 * CheckUsbLink looks for the driver in /sys/module and in the running kernel's modules.builtin and
 * modules.dep, for the udev rule in each rule folder, and for the group owning a ttyUSB port in
 * /dev, named through /etc/group. Its answers go into a UsbLinkState.
 */
#include "launcher/usb_link_check.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tnx {

namespace fs = std::filesystem;

namespace {

// `path` is absolute ("/sys/module/..."); it is taken below the system's root.
fs::path under(const LaunchSystem& sys, const std::string& path) {
    // relative_path drops the leading slash, because appending an absolute path would replace the
    // root: with root "/tmp/m", "/sys/module/x" becomes "/tmp/m/sys/module/x".
    return fs::path(sys.root) / fs::path(path).relative_path();
}

bool present(const fs::path& p) {
    std::error_code ec;
    // The error_code overload turns permission or I/O failures into false instead of throwing.
    return fs::exists(p, ec);
}

// Lines of a text file; none when it cannot be read.
std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    // A missing or unreadable file leaves the stream failed, so the loop adds nothing.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "kernel/drivers/usb/serial/ftdi_sio.ko" and its compressed forms name the driver.
bool namesDriverModule(std::string path) {
    // Only the first matching compression suffix is stripped, so "ftdi_sio.ko.xz" becomes
    // "ftdi_sio.ko" before the name test.
    for (const char* ext : {".xz", ".zst", ".gz"}) {
        const std::string e(ext);
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) {
            path.resize(path.size() - e.size());
            break;
        }
    }
    // The leading slash makes this a whole-name match: ".../ftdi_sio.ko" passes, while
    // "xftdi_sio.ko" and a bare "ftdi_sio.ko" with no folder fail.
    const std::string name = std::string("/") + kSerialDriverModule + ".ko";
    return path.size() >= name.size() &&
           path.compare(path.size() - name.size(), name.size(), name) == 0;
}

bool driverAvailable(const LaunchSystem& sys) {
    // Loaded now (or built in with a /sys entry).
    if (present(under(sys, std::string("/sys/module/") + kSerialDriverModule))) return true;
    // Without a release the module folders cannot be named, so only the /sys check counts.
    if (sys.kernelRelease.empty()) return false;
    for (const char* base : {"/lib/modules/", "/usr/lib/modules/"}) {
        const fs::path dir = under(sys, base + sys.kernelRelease);
        // Built in: modules.builtin lists it. A module: modules.dep has a line for it.
        for (const std::string& line : readLines(dir / "modules.builtin")) {
            if (namesDriverModule(line)) return true;
        }
        for (const std::string& line : readLines(dir / "modules.dep")) {
            // A modules.dep line reads "path: dependencies", so the module's own path is the part
            // before the first colon; a line without a colon is taken whole, since find gives
            // npos.
            if (namesDriverModule(line.substr(0, line.find(':')))) return true;
        }
    }
    return false;
}

struct GroupEntry {
    std::string name;
    gid_t gid = 0;
};

std::vector<GroupEntry> readGroups(const LaunchSystem& sys) {
    std::vector<GroupEntry> groups;
    for (const std::string& line : readLines(under(sys, "/etc/group"))) {
        std::istringstream fields(line);
        std::string name, password, gid;
        // A line with fewer than three colon-separated fields is skipped; the member list is never
        // read.
        if (!std::getline(fields, name, ':') || !std::getline(fields, password, ':') ||
            !std::getline(fields, gid, ':'))
            continue;
        try {
            // stoul throws on a gid field that does not start with a number, and the catch drops
            // that line.
            groups.push_back({name, static_cast<gid_t>(std::stoul(gid))});
        } catch (...) {
            // A line that is no group entry is skipped.
        }
    }
    return groups;
}

}  // namespace

LaunchSystem CurrentSystem(const std::string& programFolder) {
    LaunchSystem sys;
    if (const char* home = std::getenv("HOME")) sys.home = home;
    // access checks with the real user and group ids, and it answers false for a folder that does
    // not exist.
    sys.programFolderWritable = access(programFolder.c_str(), W_OK) == 0;
    utsname u{};
    if (uname(&u) == 0) sys.kernelRelease = u.release;
    sys.uid = getuid();
    sys.groups.push_back(getgid());
    // The first call only counts the supplementary groups. The second call may return fewer, so
    // only `got` entries are kept. The primary gid may appear twice.
    const int n = getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> more(static_cast<size_t>(n));
        const int got = getgroups(n, more.data());
        if (got > 0) sys.groups.insert(sys.groups.end(), more.begin(), more.begin() + got);
    }
    return sys;
}

std::vector<std::string> UdevRuleFolders() {
    return {"/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

UsbLinkState CheckUsbLink(const LaunchSystem& sys) {
    UsbLinkState state;
    state.driverAvailable = driverAvailable(sys);
    for (const std::string& folder : UdevRuleFolders()) {
        // Every folder is checked, so a rule in any one of them sets the flag.
        if (present(under(sys, folder + "/" + kUdevRuleName))) state.ruleInstalled = true;
    }

    // The owner of an attached USB-serial port; with none attached, the usual owner.
    const std::vector<GroupEntry> groups = readGroups(sys);
    bool known = false;
    gid_t portGid = 0;
    std::error_code ec;
    // If /dev cannot be read, ec is set and the loop runs zero times, which leads to the
    // default-group branch below.
    for (const auto& entry : fs::directory_iterator(under(sys, "/dev"), ec)) {
        // rfind at position 0 is a prefix test: "ttyUSB0" matches, "ttyS0" does not.
        if (entry.path().filename().string().rfind("ttyUSB", 0) != 0) continue;
        struct stat st {};
        // The first port whose stat succeeds decides, and directory order is unsorted. stat
        // follows links to the device node.
        if (stat(entry.path().c_str(), &st) == 0) {
            portGid = st.st_gid;
            known = true;
            break;
        }
    }
    if (known) {
        // The number stands in as the name when /etc/group has no entry for it. If two entries
        // share the gid, the later name wins.
        state.portGroup = std::to_string(portGid);
        for (const GroupEntry& g : groups) {
            if (g.gid == portGid) state.portGroup = g.name;
        }
    } else {
        state.portGroup = kDefaultPortGroup;
        for (const GroupEntry& g : groups) {
            // If the default group is not listed, known stays false, and only root counts as a
            // member.
            if (g.name == kDefaultPortGroup) {
                portGid = g.gid;
                known = true;
            }
        }
    }
    if (sys.uid == 0) {
        state.inPortGroup = true;
    } else if (known) {
        for (gid_t g : sys.groups) {
            if (g == portGid) state.inPortGroup = true;
        }
    }
    return state;
}

}  // namespace tnx
