/*
 * Reads and writes the folder tool's option in the settings file. The mode selects a key pair
 * through enabledKey and folderKey, so the report and export options never share keys. Reading
 * falls back to the tool's own folder. Writing goes through UpdateSettingsFile, and
 * FolderOptionWriteError turns its result into the message the tool shows.
 */
#include "pickdir/folder_options.h"

#include "core/ini_file.h"
#include "core/program_settings.h"
#include "core/text_util.h"

namespace tnx {

namespace {

const char* enabledKey(FolderToolMode mode) {
    // Report uses the report keys; every other mode, which here means Export, uses the export
    // keys.
    return mode == FolderToolMode::Report ? kAutoGenerateReportKey : kAutoExportTestKey;
}
const char* folderKey(FolderToolMode mode) {
    return mode == FolderToolMode::Report ? kAutoReportFolderKey : kAutoExportFolderKey;
}

}  // namespace

std::optional<FolderToolMode> ParseFolderToolMode(const std::vector<std::string>& args) {
    if (args.size() != 1) return std::nullopt;
    // The comparison is case-sensitive, so "report" is no mode.
    if (args[0] == "REPORT") return FolderToolMode::Report;
    if (args[0] == "EXPORT") return FolderToolMode::Export;
    return std::nullopt;
}

FolderOption ReadFolderOption(const std::string& settingsPath, FolderToolMode mode,
                              const std::string& ownFolder) {
    IniFile ini;
    ini.load(settingsPath);
    FolderOption o;
    o.on = ini.readBool(kBehaviorSection, enabledKey(mode), false);
    // ownFolder is the default when the key is missing.
    o.folder = ini.readString(kBehaviorSection, folderKey(mode), ownFolder);
    // The settings file says so for an empty folder, as for a missing one.
    if (Trim(o.folder).empty()) o.folder = ownFolder;
    return o;
}

SettingsUpdate WriteFolderOption(const std::string& settingsPath, FolderToolMode mode,
                                 const FolderOption& option) {
    // The callback changes only the two keys of this mode, leaving every other entry as
    // UpdateSettingsFile read it.
    return UpdateSettingsFile(settingsPath, [&](IniFile& ini) {
        ini.writeBool(kBehaviorSection, enabledKey(mode), option.on);
        ini.writeString(kBehaviorSection, folderKey(mode), option.folder);
    });
}

std::string FolderOptionWriteError(SettingsUpdate result, const std::string& settingsPath) {
    switch (result) {
        case SettingsUpdate::Written:
            // An empty text means there is nothing to report.
            return {};
        case SettingsUpdate::Missing:
            return "Could not find the \"tnxparam.ini\" file.";
        case SettingsUpdate::ReadOnly:
            return "The settings file\r\n" + settingsPath +
                   "\r\nis write-protected, so the option was not changed.";
        // Failed falls through to the message after the switch, which also answers any value
        // outside the listed ones.
        case SettingsUpdate::Failed:
            break;
    }
    return "Could not write the settings file\r\n" + settingsPath +
           "\r\nThe option was not changed.";
}

}  // namespace tnx
