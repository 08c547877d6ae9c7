/*
 * Reads, rereads and writes the settings file from one table of key definitions. Each KeyDef names
 * a section, a key, a kind and flags, and points at the ProgramSettings member that holds the
 * value. Reading (readKey), writing (StoreSettings) and listing (SettingsKeys) all walk that table
 * in the same order. ReadSettings sets path defaults, fills the parameter table's range entries,
 * reads every key, and then repairs and derives values: the serial number, the report kind, the
 * auto-folder flags and the heading colour. ReadAutoOptions rereads only the Auto keys, and
 * WriteSettings merges the Written keys into the file under a lock.
 */
#include "core/program_settings.h"

#include "core/ini_file.h"
#include "core/load_record.h"
#include "core/number_format.h"
#include "core/parameter_table.h"
#include "core/program_folder.h"
#include "core/prompt.h"
#include "core/settings_file_lock.h"
#include "core/text_util.h"

namespace tnx {

namespace {

using PS = ProgramSettings;

// The kind decides how readKey reads a key, how StoreSettings writes it and which type letter
// SettingsKeys gives it.
enum class Kind { Bool, Int, Real, Date, Text, Path, Folder, Grid };

// What happens to a key besides being read at start-up.
enum Flag : unsigned {
    Written = 1,         // written back at close
    Auto = 2,            // reread before each test and replay
    TitleOnly = 4,       // written only while AllowReportTitle is on
    TrimWritten = 8,     // written trimmed
    Cut13 = 16,          // cut to 13 characters when read
    EmptyIsDefault = 32  // an empty value means the default
};

// Each helper below fills these fields in order and sets only the member pointer its kind uses: b
// for Bool, i for Int, d for Real and Date, s for Text, Path and Folder. Grid uses none and goes
// to GridSetting directly.
struct KeyDef {
    const char* section;
    const char* key;
    Kind kind;
    unsigned flags = 0;
    bool PS::*b = nullptr;
    int PS::*i = nullptr;
    double PS::*d = nullptr;
    std::string PS::*s = nullptr;
    const char* fileName = nullptr;  // default file of a Path key
};

constexpr const char* B = kBehaviorSection;
constexpr const char* S = kSettingsSection;

KeyDef boolKey(const char* sec, const char* key, bool PS::*m, unsigned f = 0) {
    return {sec, key, Kind::Bool, f, m};
}
KeyDef intKey(const char* key, int PS::*m, unsigned f = 0) {
    return {S, key, Kind::Int, f, nullptr, m};
}
KeyDef realKey(const char* key, double PS::*m, unsigned f = 0) {
    return {S, key, Kind::Real, f, nullptr, nullptr, m};
}
// Date keys are always written back; path keys too, with their default file; folder keys are Auto
// only and so are never written.
KeyDef dateKey(const char* key, double PS::*m) {
    return {S, key, Kind::Date, Written, nullptr, nullptr, m};
}
KeyDef textKey(const char* sec, const char* key, std::string PS::*m, unsigned f = 0) {
    return {sec, key, Kind::Text, f, nullptr, nullptr, nullptr, m};
}
KeyDef pathKey(const char* key, std::string PS::*m, const char* file) {
    return {S, key, Kind::Path, Written, nullptr, nullptr, nullptr, m, file};
}
KeyDef folderKey(const char* key, std::string PS::*m) {
    return {B, key, Kind::Folder, Auto, nullptr, nullptr, nullptr, m};
}

// Every key of the file in the order of the file; the written ones are written in this order.
const std::vector<KeyDef>& keyTable() {
    // Keys without Written, such as AllowReportTitle or TminReduction, are only read, so the value
    // in the file is never changed by a save.
    static const std::vector<KeyDef> table = {
        boolKey(B, "AllowReportTitle", &PS::AllowReportTitle),
        boolKey(B, "AllowTestEdit", &PS::AllowTestEdit),
        boolKey(B, "AutoOpenSummary", &PS::AutoOpenSummary, Written),
        boolKey(B, "AutoOpenTarget", &PS::AutoOpenTarget, Written),
        boolKey(B, "Enable Export On Replay", &PS::EnableExportOnReplay, Written),
        boolKey(B, "AddRawToStdExcel", &PS::AddRawToStdExcel),
        boolKey(B, "RecordRawTNXData", &PS::RecordRawTNXData),
        boolKey(B, "ShowTestParams", &PS::ShowTestParams),
        boolKey(B, kAutoGenerateReportKey, &PS::AutoGenerateReport, Auto),
        folderKey(kAutoReportFolderKey, &PS::AutoReportFolder),
        boolKey(B, kAutoExportTestKey, &PS::AutoExportTest, Auto),
        folderKey(kAutoExportFolderKey, &PS::AutoExportFolder),
        textKey(B, "ExportFormats", &PS::ExportFormats, Written | EmptyIsDefault),

        intKey("TminReduction", &PS::TminReduction),
        realKey("TminMultiplier", &PS::TminMultiplier),
        boolKey(S, "DataDirShots", &PS::DataDirShots, Written),
        boolKey(S, "DataDirEquip", &PS::DataDirEquip, Written),
        boolKey(S, "DataDirDate", &PS::DataDirDate, Written),
        boolKey(S, "DataDirGun", &PS::DataDirGun, Written),
        boolKey(S, "DataDirLoad", &PS::DataDirLoad, Written),
        boolKey(S, "DataDirOperator", &PS::DataDirOperator, Written),
        boolKey(S, "DataDirTestBay", &PS::DataDirTestBay, Written),
        boolKey(S, "DataDirSort", &PS::DataDirSort, Written),
        boolKey(S, "DataDirSortDate", &PS::DataDirSortDate, Written),
        boolKey(S, "DataDirBgnChk", &PS::DataDirBgnChk, Written),
        dateKey("DataDirBgnDate", &PS::DataDirBgnDate),
        boolKey(S, "DataDirEndChk", &PS::DataDirEndChk, Written),
        dateKey("DataDirEndDate", &PS::DataDirEndDate),
        boolKey(S, "DataDirGunChk", &PS::DataDirGunChk, Written),
        textKey(S, "DataDirGunName", &PS::DataDirGunName, Written),
        boolKey(S, "DataDirLoadChk", &PS::DataDirLoadChk, Written),
        textKey(S, "DataDirLoadName", &PS::DataDirLoadName, Written),
        boolKey(S, "DataDirGunSort", &PS::DataDirGunSort, Written),
        boolKey(S, "DataDirLoadSort", &PS::DataDirLoadSort, Written),
        pathKey("TestFile", &PS::TestFile, "TestData.tnx"),
        pathKey("CopyFile", &PS::CopyFile, "TestCopy.tnx"),
        pathKey("GunFile", &PS::GunFile, "GunData.tnx"),
        pathKey("LoadFile", &PS::LoadFile, "LoadData.tnx"),
        // An empty format would show no date at all; it stands for the system's format.
        textKey(S, "DateFormat", &PS::DateFormat, EmptyIsDefault),
        {S, "GridSetting", Kind::Grid, Written},
        intKey("TargetHoleSize", &PS::TargetHoleSize),
        textKey(S, "DefaultTestTemplate", &PS::DefaultTestTemplate, Written | TrimWritten),
        intKey("ColorHeading", &PS::ColorHeading, Written),
        boolKey(S, "ColorPrint", &PS::ColorPrint, Written),
        boolKey(S, "PreviewMaximized", &PS::PreviewMaximized, Written),
        boolKey(S, "UseAltFont", &PS::UseAltFont, Written),
        boolKey(S, "PreviewAll", &PS::PreviewAll, Written),
        boolKey(S, "FillBulletHoles", &PS::FillBulletHoles, Written),
        boolKey(S, "ShowGroupCenter", &PS::ShowGroupCenter, Written),
        boolKey(S, "ShowDispersion", &PS::ShowDispersion, Written),
        boolKey(S, "ShowCepCircles", &PS::ShowCepCircles, Written),
        boolKey(S, "DispersionReport", &PS::DispersionReport, Written),
        boolKey(S, "DispersionSheet", &PS::DispersionSheet, Written),
        boolKey(S, "StandardReport", &PS::StandardReport, Written),
        boolKey(S, "LargeSampleReport", &PS::LargeSampleReport, Written),
        boolKey(S, "RawDataReport", &PS::RawDataReport, Written),
        intKey("ColorShade", &PS::ColorShade),
        textKey(S, "TitleReport", &PS::TitleReport, Written | TitleOnly),
        realKey("BurstMaxExpRate", &PS::BurstMaxExpRate, Written),
        realKey("BurstMinExpVel", &PS::BurstMinExpVel, Written),
        textKey(S, "LoadLabel12", &PS::LoadLabel12, Written | Cut13),
        textKey(S, "LoadLabel13", &PS::LoadLabel13, Written | Cut13),
        intKey("MainFrmLeft", &PS::MainFrmLeft, Written),
        intKey("MainFrmTop", &PS::MainFrmTop, Written),
        intKey("SummaryFrmLeft", &PS::SummaryFrmLeft, Written),
        intKey("SummaryFrmTop", &PS::SummaryFrmTop, Written),
        intKey("TargetFrmLeft", &PS::TargetFrmLeft, Written),
        intKey("TargetFrmTop", &PS::TargetFrmTop, Written),
        intKey("TargetDisplaySize", &PS::TargetDisplaySize, Written),
        intKey("ReadTimeoutLong", &PS::ReadTimeoutLong),
        intKey("ReadTimeoutShort", &PS::ReadTimeoutShort),
        textKey(S, "TNKDeviceSN", &PS::TNKDeviceSN),
        boolKey(S, "UseEnglishUnits", &PS::UseEnglishUnits, Written),
        textKey(S, "UnitLink", &PS::UnitLink, EmptyIsDefault),
        textKey(S, "PaperSize", &PS::PaperSize),
    };
    return table;
}

// SettingsKeys lists the two suffixes containing "Format" as integers and the other three as
// reals.
constexpr const char* kRangeSuffixes[] = {"MinRange", "MaxRange", "Default", "DPFormat",
                                          "WidthFormat"};

// gridKey(1) is "GridSetting1"; ReadSettings, StoreSettings and SettingsKeys all use 1 to 17.
std::string gridKey(int n) {
    return "GridSetting" + std::to_string(n);
}

// A path as the file names it: relative ones are taken in the program folder.
std::string namedPath(const std::string& value, const std::string& folder) {
    return IsAbsolutePath(value) ? value : folder + value;
}

void setPathDefaults(ProgramSettings& s, const std::string& folder) {
    // Clearing the notes keeps a second ReadSettings from carrying fallbacks of an earlier read.
    // The defaults set here stay in force when the file is missing.
    s.PathFallbacks.clear();
    for (const auto& k : keyTable())
        if (k.kind == Kind::Path) s.*k.s = folder + k.fileName;
    s.TempFilePath = folder + kTempFileName;
}

void readKey(const KeyDef& k, const IniFile& ini, ProgramSettings& s, const std::string& folder,
             char decimal, DateTime today) {
    // Built once from the member initialisers, so a missing key takes ProgramSettings' initial
    // value, not whatever s held before. A missing date takes the whole-day part of `today`.
    static const ProgramSettings defaults;
    switch (k.kind) {
        case Kind::Bool:
            s.*k.b = ini.readBool(k.section, k.key, defaults.*k.b);
            break;
        case Kind::Int:
            s.*k.i = ini.readInt(k.section, k.key, defaults.*k.i);
            break;
        case Kind::Real:
            s.*k.d = ini.readReal(k.section, k.key, defaults.*k.d, decimal);
            break;
        case Kind::Date:
            s.*k.d = ini.readInt(k.section, k.key, static_cast<int32_t>(Truncate(today)));
            break;
        case Kind::Text: {
            std::string v = ini.readString(k.section, k.key, defaults.*k.s);
            // Only keys flagged EmptyIsDefault use this; a value of spaces counts as empty.
            if ((k.flags & EmptyIsDefault) && Trim(v).empty()) v = defaults.*k.s;
            // A 20-character label keeps its first 13 characters.
            if (k.flags & Cut13) v = LeftStr(v, 13);
            s.*k.s = v;
            break;
        }
        case Kind::Path: {
            // The key's default is the bare file name, so a missing key resolves to folder +
            // fileName. That is also the fallback, so it is never noted as one, even when that
            // file is missing too.
            const std::string configured = ini.readString(k.section, k.key, k.fileName);
            // A file that does not exist gives way to the key's default file, and is noted.
            const std::string named = namedPath(configured, folder);
            s.*k.s = FileExists(named) ? named : folder + k.fileName;
            if (s.*k.s != named) s.PathFallbacks.push_back({k.key, configured, s.*k.s});
            break;
        }
        case Kind::Folder: {
            // An empty folder would be the root of the file system; it stands for the default.
            std::string v = Trim(ini.readString(k.section, k.key, ""));
            s.*k.s = IncludeTrailingSeparator(v.empty() ? folder : v);
            break;
        }
        case Kind::Grid:
            // Each of the 17 values has its own default from gridSetting(n).
            for (int n = 1; n <= 17; ++n)
                s.GridSetting[n - 1] = ini.readInt(k.section, gridKey(n), defaults.gridSetting(n));
            break;
    }
}

// Exactly one report kind: when the file (or the defaults, all three on) sets none or several, the
// standard report alone, so that no job prints a kind nobody chose.
void KeepOneReportKind(ProgramSettings& s) {
    // Counts the report flags that are on; a count of zero, two or three turns on the standard
    // report alone.
    if (int(s.StandardReport) + int(s.RawDataReport) + int(s.LargeSampleReport) == 1) return;
    s.StandardReport = true;
    s.RawDataReport = s.LargeSampleReport = false;
}

void deriveAutoFlags(ProgramSettings& s) {
    // Each flag needs both the option and an existing folder, checked again on every call.
    s.AutoReportFolderOk = s.AutoGenerateReport && DirectoryExists(s.AutoReportFolder);
    s.AutoExportFolderOk = s.AutoExportTest && DirectoryExists(s.AutoExportFolder);
}

}  // namespace

uint32_t PaletteColor(int index) {
    static constexpr uint32_t kPalette[15] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                              0x800080, 0x008080, 0x808080, 0xC0C0C0, 0xFF0000,
                                              0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF};
    // Indices 0 to 14 pick a table entry; any other index, negative ones included, gives 0xFFFFFF.
    return index >= 0 && index <= 14 ? kPalette[index] : 0xFFFFFF;
}

FileError ReadSettings(ProgramSettings& s, ParameterTable& table, const std::string& programFolder,
                       Prompt& prompt, char decimal, DateTime today) {
    setPathDefaults(s, programFolder);
    IniFile ini;
    const std::string path = programFolder + kSettingsFileName;
    // On a missing or unreadable file the parameter entries keep their values, and only the report
    // kind is repaired. The auto-folder flags and HeadingColor are not derived on this path.
    if (!FileExists(path) || !ini.load(path)) {
        KeepOneReportKind(s);
        return FileError::FileMissing;
    }

    for (int n = 1; n <= ParameterTable::kCount; ++n) {
        ParameterEntry& e = table.entry(ParameterAt(n));
        // Keys are cut to 10 characters here and in SettingsKeys alike, so both name the same
        // settings.
        const std::string k = LeftStr(ParameterTable::keyName(ParameterAt(n)), 10);
        // A missing range value falls back to ParameterEntry's initialisers, not to the entry's
        // previous contents; Active is left as it is.
        const ParameterEntry defaults;
        e.KeyName = k;
        e.MinRange = ini.readReal(kRangeSection, k + "MinRange", defaults.MinRange, decimal);
        e.MaxRange = ini.readReal(kRangeSection, k + "MaxRange", defaults.MaxRange, decimal);
        e.Default = ini.readReal(kRangeSection, k + "Default", defaults.Default, decimal);
        e.DPFormat = ini.readInt(kRangeSection, k + "DPFormat", defaults.DPFormat);
        e.WidthFormat = ini.readInt(kRangeSection, k + "WidthFormat", defaults.WidthFormat);
    }

    for (const auto& k : keyTable()) readKey(k, ini, s, programFolder, decimal, today);

    // Only a serial number of exactly two characters is rejected; it is cleared after the notice,
    // so no serial is used.
    if (CharCount(s.TNKDeviceSN) == 2) {
        prompt.information("The serial number \"" + s.TNKDeviceSN +
                           "\" given as the \"TNKDeviceSN\" in the tnxparam.ini\r\n"
                           "file is not a valid Tarnex serial number.  The setting will be "
                           "ignored, and\r\n"
                           "the program will connect to the first Tarnex it finds.");
        s.TNKDeviceSN.clear();
    }
    // One notice for each fallback, shown after all keys have been read.
    for (const auto& f : s.PathFallbacks)
        prompt.information("The file named as the \"" + f.key +
                           "\" in the tnxparam.ini file was not found:\r\n\r\n" + f.configured +
                           "\r\n\r\nThis session uses\r\n\r\n" + f.used +
                           "\r\n\r\ninstead. The setting is kept unless you choose another "
                           "file.");
    // These steps come after all reads, because they need all three report flags, both folders and
    // ColorHeading.
    KeepOneReportKind(s);
    deriveAutoFlags(s);
    s.HeadingColor = PaletteColor(s.ColorHeading);
    return FileError::None;
}

std::string LoadCaption12(const LoadRecord& load, const ProgramSettings& s) {
    // The load's own label, trimmed, wins; an empty one gives the label from the settings.
    const std::string own = Trim(load.Load12Label.str());
    return own.empty() ? s.LoadLabel12 : own;
}

std::string LoadCaption13(const LoadRecord& load, const ProgramSettings& s) {
    const std::string own = Trim(load.Load13Label.str());
    return own.empty() ? s.LoadLabel13 : own;
}

void ReadAutoOptions(ProgramSettings& s, const std::string& programFolder) {
    IniFile ini;
    // On an unreadable file the Auto keys keep their values, but the flags are derived again. The
    // '.' separator and a zero date go unused, since the Auto keys are only Bool and Folder kinds.
    if (ini.load(programFolder + kSettingsFileName)) {
        for (const auto& k : keyTable())
            if (k.flags & Auto) readKey(k, ini, s, programFolder, '.', 0);
    }
    deriveAutoFlags(s);
}

void StoreSettings(const ProgramSettings& s, IniFile& ini) {
    for (const auto& k : keyTable()) {
        // Unwritten keys keep whatever the file, reread under the lock, already holds.
        if (!(k.flags & Written)) continue;
        // While AllowReportTitle is off, TitleReport is left in the file as it is.
        if ((k.flags & TitleOnly) && !s.AllowReportTitle) continue;
        switch (k.kind) {
            case Kind::Bool:
                ini.writeBool(k.section, k.key, s.*k.b);
                break;
            case Kind::Int:
                ini.writeInt(k.section, k.key, s.*k.i);
                break;
            case Kind::Real:
                ini.writeReal(k.section, k.key, s.*k.d);
                break;
            case Kind::Date:
                // The date is written as its whole-day part, the same form readKey reads.
                ini.writeInt(k.section, k.key, Truncate(s.*k.d));
                break;
            case Kind::Path: {
                // A file that could not be reached at start (a share not mounted) stays the
                // setting: the default used meanwhile is not the operator's choice.
                std::string value = s.*k.s;
                // When the path in use is still the default that replaced a missing file, the
                // configured name is written back instead.
                for (const auto& f : s.PathFallbacks)
                    if (f.key == k.key && f.used == value) value = f.configured;
                ini.writeString(k.section, k.key, value);
                break;
            }
            case Kind::Text:
            case Kind::Folder:
                // No folder key carries Written, so in practice only Text keys reach this branch.
                ini.writeString(k.section, k.key, (k.flags & TrimWritten) ? Trim(s.*k.s) : s.*k.s);
                break;
            case Kind::Grid:
                for (int n = 1; n <= 17; ++n) ini.writeInt(k.section, gridKey(n), s.gridSetting(n));
                break;
        }
    }
}

bool WriteSettings(const ProgramSettings& s, const std::string& programFolder) {
    // The file is read again under the lock right before writing, so what the folder tool wrote
    // meanwhile stays, and a save of the tool at the same moment waits for this one.
    return UpdateSettingsFile(programFolder + kSettingsFileName, [&](IniFile& ini) {
               StoreSettings(s, ini);
           }) == SettingsUpdate::Written;
}

std::vector<SettingsKey> SettingsKeys() {
    std::vector<SettingsKey> out;
    // Each parameter with a key gives five keys; parameters without a key are skipped.
    for (int n = 1; n <= ParameterTable::kCount; ++n) {
        const std::string k = LeftStr(ParameterTable::keyName(ParameterAt(n)), 10);
        if (k.empty()) continue;
        for (const char* suffix : kRangeSuffixes)
            out.push_back({kRangeSection, k + suffix,
                           std::string(suffix).find("Format") != std::string::npos ? 'i' : 'r'});
    }
    for (const auto& k : keyTable()) {
        switch (k.kind) {
            case Kind::Bool:
                out.push_back({k.section, k.key, 'b'});
                break;
            case Kind::Int:
                out.push_back({k.section, k.key, 'i'});
                break;
            case Kind::Real:
                out.push_back({k.section, k.key, 'r'});
                break;
            case Kind::Date:
                out.push_back({k.section, k.key, 'd'});
                break;
            case Kind::Text:
            case Kind::Path:
            case Kind::Folder:
                out.push_back({k.section, k.key, 't'});
                break;
            case Kind::Grid:
                // The grid is listed as its 17 numbered integer keys, not under "GridSetting"
                // itself.
                for (int n = 1; n <= 17; ++n) out.push_back({k.section, gridKey(n), 'i'});
                break;
        }
    }
    return out;
}

}  // namespace tnx
