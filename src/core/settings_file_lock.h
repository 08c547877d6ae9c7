#pragma once
// Read-change-write of the settings file under an exclusive lock. tarnx and the folder tool both
// rewrite "tnxparam.ini", each keeping the keys it does not own; without a lock, two saves at the
// same moment would each write back the file as it was before the other's change, and one of
// the changes would be lost. Every writer of the file goes through UpdateSettingsFile.

#include <functional>
#include <string>

namespace tnx {

class IniFile;

enum class SettingsUpdate {
    Written,   // the change is in the file
    Missing,   // no such file: it is not created
    ReadOnly,  // the file is write-protected: it is left as it is
    Failed,    // it could not be read, locked or written; the file is as it was
};

// Locks `path`, reads it, lets `change` edit the document and writes it back atomically (a
// temporary file renamed over the old one). The lock is an flock on the file itself; since the
// write replaces the file, a waiter that wakes up on the replaced file takes the lock again on
// the new one, so every change is applied to the latest content.
SettingsUpdate UpdateSettingsFile(const std::string& path,
                                  const std::function<void(IniFile&)>& change);

}  // namespace tnx
