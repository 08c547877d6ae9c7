#pragma once
// Whether this computer is ready to talk to the unit over its USB link: the kernel's FTDI
// USB-serial driver is there for the running kernel, and the user may open the unit's port
// (our udev rule is installed, or the user is in the group that owns the port). Everything is
// looked up under a file system root, so that tests can build a machine in a temporary folder.

#include <sys/types.h>

#include <string>
#include <vector>

#include "device/ftdi_library.h"

namespace tnx {

inline constexpr const char* kSerialDriverModule = "ftdi_sio";
// The group that owns USB-serial ports on Debian and its relatives, used when no port is attached
// to look at.
inline constexpr const char* kDefaultPortGroup = "dialout";

// The machine as the launcher sees it.
struct LaunchSystem {
    std::string root = "/";     // file system root of every path looked at
    std::string kernelRelease;  // as uname -r gives it
    uid_t uid = 0;
    std::vector<gid_t> groups;  // the process's group and supplementary groups
    std::string home;           // the user's home folder
    // The user may write in the program folder (a build tree or an own copy, not a package).
    bool programFolderWritable = true;
};

// The running machine: root "/", uname, the process's user, groups and home, and whether
// `programFolder` may be written.
LaunchSystem CurrentSystem(const std::string& programFolder);

struct UsbLinkState {
    bool driverAvailable = false;  // built in, loaded, or a module of the running kernel
    bool ruleInstalled = false;    // our udev rule in one of udev's rule folders
    bool inPortGroup = false;      // root, or a member of the group owning the port
    std::string portGroup;         // name of that group (or its number when it has no name)

    bool portPermitted() const { return ruleInstalled || inPortGroup; }
    bool ready() const { return driverAvailable && portPermitted(); }
};

UsbLinkState CheckUsbLink(const LaunchSystem& sys);

// The folders udev reads rules from, the administrator's first; the launcher installs into it.
std::vector<std::string> UdevRuleFolders();

}  // namespace tnx
