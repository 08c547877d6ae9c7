#pragma once
// What the folder tool reads and writes: its mode from the command line and the two keys of
// that mode in "tnxparam.ini". The main program owns every other key of the file; the tool never
// touches them.

#include <optional>
#include <string>
#include <vector>

#include "core/settings_file_lock.h"

namespace tnx {

enum class FolderToolMode { Report, Export };

// Exactly one argument, "REPORT" or "EXPORT", compared exactly; anything else is no mode.
std::optional<FolderToolMode> ParseFolderToolMode(const std::vector<std::string>& args);

struct FolderOption {
    bool on = false;
    std::string folder;  // as stored; the tool's own folder when absent or empty
};

// The option of `mode` as the settings file holds it (booleans true for "yes"/"true" in any
// case, anything else false).
FolderOption ReadFolderOption(const std::string& settingsPath, FolderToolMode mode,
                              const std::string& ownFolder);

// Writes the two keys of `mode` ("True"/"False" and the folder) under the settings lock.
SettingsUpdate WriteFolderOption(const std::string& settingsPath, FolderToolMode mode,
                                 const FolderOption& option);

// The message for a write that did not happen, naming the file.
std::string FolderOptionWriteError(SettingsUpdate result, const std::string& settingsPath);

}  // namespace tnx
