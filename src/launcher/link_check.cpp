/*
 * Decides whether the link named in the settings can open the unit, reading every path below
 * LaunchSystem::root. CheckLink classifies the link text and looks for the udev rule in each rule
 * folder. It then lets checkPort or checkUsb fill the node, its presence and its access.
 * accessible also records the owning group, resolved through the group file under that root. ready
 * and ruleHelps only read the filled LinkCheck. CurrentSystem gathers the running machine's facts
 * and has access() decide instead of the mode bits.
 */
#include "launcher/link_check.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text_util.h"

namespace tnx {

namespace fs = std::filesystem;

namespace {

// `path` is absolute ("/sys/module/..."); it is taken below the system's root.
fs::path under(const LaunchSystem& sys, const std::string& path) {
    // relative_path drops the leading '/', because joining an absolute path would replace the
    // root. For example, root /tmp/m with /etc/group gives /tmp/m/etc/group.
    return fs::path(sys.root) / fs::path(path).relative_path();
}

bool present(const fs::path& p) {
    std::error_code ec;
    // With the error_code overload an unreadable path counts as absent instead of throwing.
    return fs::exists(p, ec);
}

// Lines of a text file; none when it cannot be read.
std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first word of a one-line sysfs attribute; empty when it cannot be read.
std::string readAttribute(const fs::path& p) {
    std::ifstream in(p);
    std::string word;
    in >> word;
    // A failed read leaves the word empty, which checkUsb skips.
    return word;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "kernel/drivers/usb/serial/ftdi_sio.ko" and its compressed forms name the driver.
bool namesDriverModule(std::string path) {
    for (const char* ext : {".xz", ".zst", ".gz"}) {
        // At most one compression suffix is removed. For example, .../ftdi_sio.ko.zst becomes
        // .../ftdi_sio.ko and matches. The leading '/' in the test keeps a longer name such as
        // xftdi_sio.ko from matching.
        if (endsWith(path, ext)) {
            path.resize(path.size() - std::string(ext).size());
            break;
        }
    }
    return endsWith(path, std::string("/") + kSerialDriverModule + ".ko");
}

bool driverAvailable(const LaunchSystem& sys) {
    // Loaded now (or built in with a /sys entry).
    if (present(under(sys, std::string("/sys/module/") + kSerialDriverModule))) return true;
    // Without a kernel release no module list can be located, so the driver counts as missing.
    if (sys.kernelRelease.empty()) return false;
    // Both bases are read, since either may hold the modules; a list that cannot be read yields no
    // lines.
    for (const char* base : {"/lib/modules/", "/usr/lib/modules/"}) {
        const fs::path dir = under(sys, base + sys.kernelRelease);
        // Built in: modules.builtin lists it. A module: modules.dep has a line for it.
        for (const std::string& line : readLines(dir / "modules.builtin")) {
            if (namesDriverModule(line)) return true;
        }
        for (const std::string& line : readLines(dir / "modules.dep")) {
            // A modules.dep line is "module: dependencies". Only the part before ':' is tested, so
            // a module that merely depends on the driver does not count.
            if (namesDriverModule(line.substr(0, line.find(':')))) return true;
        }
    }
    return false;
}

std::string groupName(const LaunchSystem& sys, gid_t gid) {
    for (const std::string& line : readLines(under(sys, "/etc/group"))) {
        std::istringstream fields(line);
        std::string name, password, number;
        // Fields are name:password:number:..., and a line with fewer than three fields is skipped.
        if (!std::getline(fields, name, ':') || !std::getline(fields, password, ':') ||
            !std::getline(fields, number, ':'))
            continue;
        if (number == std::to_string(gid)) return name;
    }
    // With no match the decimal gid itself becomes the name, for example 985.
    return std::to_string(gid);
}

// Whether the user may open `node` for reading and writing; fills in its group.
bool accessible(const LaunchSystem& sys, const fs::path& node, LinkCheck& check) {
    struct stat st {};
    if (stat(node.c_str(), &st) != 0) return false;
    check.nodeGroup = groupName(sys, st.st_gid);
    // Only group read plus write counts, and never for gid 0; the owner and other bits play no
    // part here.
    check.groupGrants = st.st_gid != 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    // On the running machine access() decides for the real user. The mode-bit checks below serve
    // test machines.
    if (sys.kernelDecidesAccess) return access(node.c_str(), R_OK | W_OK) == 0;
    if (sys.uid == 0) return true;
    // Exactly one class of bits applies, checked in order: owner if the uid matches, else group if
    // any of the user's groups matches, else other.
    mode_t need = S_IROTH | S_IWOTH;
    if (st.st_uid == sys.uid) {
        need = S_IRUSR | S_IWUSR;
    } else {
        for (gid_t g : sys.groups) {
            if (g == st.st_gid) need = S_IRGRP | S_IWGRP;
        }
    }
    return (st.st_mode & need) == need;
}

// The unit's chip as libusb finds it: a USB device of the FTDI vendor in sysfs, and its node.
void checkUsb(const LaunchSystem& sys, LinkCheck& check) {
    std::error_code ec;
    const std::string vendor = UdevVendorId();
    for (const auto& entry : fs::directory_iterator(under(sys, "/sys/bus/usb/devices"), ec)) {
        if (readAttribute(entry.path() / "idVendor") != vendor) continue;
        const std::string bus = readAttribute(entry.path() / "busnum");
        const std::string dev = readAttribute(entry.path() / "devnum");
        if (bus.empty() || dev.empty()) continue;
        char node[64];
        // Bus and device numbers are zero-padded to three digits, so 1 and 7 give
        // /dev/bus/usb/001/007. atoi gives 0 for text that is not a number.
        std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", std::atoi(bus.c_str()),
                      std::atoi(dev.c_str()));
        // Each device is judged on a copy, so a worse device never overwrites the fields already
        // chosen.
        LinkCheck one = check;
        one.node = node;
        one.nodePresent = true;
        one.nodeAccessible = accessible(sys, under(sys, node), one);
        // Any unit this user may open will do (tarnx picks one by its serial number).
        if (check.node.empty() || (one.nodeAccessible && !check.nodeAccessible)) check = one;
    }
}

void checkPort(const LaunchSystem& sys, const std::string& path, LinkCheck& check) {
    check.node = path;
    const fs::path local = under(sys, path);
    std::error_code ec;
    check.nodePresent = present(local);
    // /dev/serial/by-id/... names resolve to the ttyUSBn they stand for.
    const fs::path real = check.nodePresent ? fs::canonical(local, ec) : local;
    check.usbSerialPort =
        real.filename().string().rfind("ttyUSB", 0) == 0 || path.rfind("/dev/serial/", 0) == 0;
    // driverAvailable keeps its default true for other ports, so only a USB serial port can fail
    // on it.
    if (check.usbSerialPort) check.driverAvailable = driverAvailable(sys);
    if (check.nodePresent) check.nodeAccessible = accessible(sys, ec ? local : real, check);
}

}  // namespace

bool LinkCheck::ready() const {
    switch (kind) {
        case UnitLinkKind::Simulator:
            return true;
        case UnitLinkKind::PortPath:
            return driverAvailable && nodePresent && nodeAccessible;
        default:
            // This covers usb and any other kind: a present node must be accessible, and an absent
            // one does not block.
            return !nodePresent || nodeAccessible;
    }
}

bool LinkCheck::ruleHelps() const {
    // For a port, the rule matters only when the port is a USB serial port. For usb, any present
    // but inaccessible node qualifies.
    return nodePresent && !nodeAccessible && (kind != UnitLinkKind::PortPath || usbSerialPort);
}

LaunchSystem CurrentSystem(const std::string& programFolder) {
    LaunchSystem sys;
    // This makes accessible() ask the kernel instead of judging the mode bits.
    sys.kernelDecidesAccess = true;
    if (const char* home = std::getenv("HOME")) sys.home = home;
    sys.programFolderWritable = access(programFolder.c_str(), W_OK) == 0;
    utsname u{};
    if (uname(&u) == 0) sys.kernelRelease = u.release;
    sys.uid = getuid();
    if (const passwd* pw = getpwuid(sys.uid)) sys.user = pw->pw_name;
    // The primary gid comes first. getgroups(0, nullptr) gives the count, and the second call may
    // return fewer, so only `got` entries are added; a failure adds none.
    sys.groups.push_back(getgid());
    const int n = getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> more(static_cast<size_t>(n));
        const int got = getgroups(n, more.data());
        if (got > 0) sys.groups.insert(sys.groups.end(), more.begin(), more.begin() + got);
    }
    return sys;
}

std::vector<std::string> UdevRuleFolders() {
    // The first folder is the one ManualInstallCommands installs into.
    return {"/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

LinkCheck CheckLink(const LaunchSystem& sys, const std::string& unitLink) {
    LinkCheck check;
    check.kind = ClassifyUnitLink(unitLink);
    // Only checkPort receives the trimmed text; ClassifyUnitLink gets the raw one.
    const std::string link = Trim(unitLink);
    if (check.kind == UnitLinkKind::Simulator) return check;
    for (const std::string& folder : UdevRuleFolders()) {
        // The rule counts as installed when it is in any of the rule folders.
        if (present(under(sys, folder + "/" + kUdevRuleName))) check.ruleInstalled = true;
    }
    if (check.kind == UnitLinkKind::PortPath)
        checkPort(sys, link, check);
    else
        checkUsb(sys, check);
    return check;
}

}  // namespace tnx
