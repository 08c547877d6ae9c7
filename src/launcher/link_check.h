#pragma once
// Whether this computer is ready for the link that the settings choose (UnitLink), looked at the
// way that link opens the unit:
//   usb        libftdi1 opens the chip's USB device node (/dev/bus/usb/BBB/DDD) itself and
//              detaches the kernel's driver, so only write access to that node counts; with no
//              unit plugged in there is nothing to check (tarnx says so itself at Test);
//   a port     the tty must be readable and writable by this user, and when it is a USB serial
//              port the kernel's FTDI driver must be there to make it;
//   simulator  nothing to check.
// Everything is looked up under a file system root, so that tests build a machine in a
// temporary folder.

#include <sys/types.h>

#include <string>
#include <vector>

#include "device/ftdi_library.h"
#include "device/unit_link.h"

namespace tnx {

inline constexpr const char* kSerialDriverModule = "ftdi_sio";

// The machine as the launcher sees it.
struct LaunchSystem {
    std::string root = "/";     // file system root of every path looked at
    std::string kernelRelease;  // as uname -r gives it
    uid_t uid = 0;
    std::string user;           // the user's login name (for the advice to an administrator)
    std::vector<gid_t> groups;  // the process's group and supplementary groups
    std::string home;           // the user's home folder
    // The user may write in the program folder (a build tree or an own copy, not a package).
    bool programFolderWritable = true;
    // On the running machine the kernel decides whether a node may be opened: it knows the access
    // lists that udev's uaccess tag gives the user at the console, which the mode bits do not
    // show. A machine of a test is judged by the mode bits, owner and group.
    bool kernelDecidesAccess = false;
};

// The running machine: root "/", uname, the process's user, groups and home, and whether
// `programFolder` may be written.
LaunchSystem CurrentSystem(const std::string& programFolder);

struct LinkCheck {
    UnitLinkKind kind = UnitLinkKind::Usb;
    std::string node;             // the device node or port looked at; empty when none
    bool nodePresent = false;     // the port exists (usb: a unit is plugged in)
    bool nodeAccessible = false;  // this user may read and write it
    std::string nodeGroup;        // the group owning it, by name (its number when it has none)
    // Members of that group may read and write it, so joining the group is a fix to offer (never
    // for root's group, and not where the mode leaves the group out).
    bool groupGrants = false;
    bool usbSerialPort = false;   // a port made by the kernel's USB serial driver (ttyUSBn)
    bool driverAvailable = true;  // the kernel's FTDI driver, looked for only for such ports
    bool ruleInstalled = false;   // our udev rule in one of udev's rule folders

    // Nothing stands between tarnx and the unit (a missing unit is tarnx's to report).
    bool ready() const;
    // Our rule would give this user the node: the unit's USB device, or its USB serial port.
    bool ruleHelps() const;
};

// What the link named by `unitLink` needs on `sys` (an invalid text is checked as "usb", the
// backend tarnx then uses).
LinkCheck CheckLink(const LaunchSystem& sys, const std::string& unitLink);

// The folders udev reads rules from, the administrator's first; the launcher installs into it.
std::vector<std::string> UdevRuleFolders();

}  // namespace tnx
