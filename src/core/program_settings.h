#pragma once
// The options of the main program, kept in "tnxparam.ini" in the program folder. The file is read
// once at start-up, the automatic-output keys again before every test and replay, and the keys
// the program changes are written back when the main window closes. Keys the program only reads
// are never written, so values put there by hand or by the folder tool survive.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/file_error.h"

namespace tnx {

class Prompt;
class ParameterTable;
class IniFile;

inline constexpr const char* kSettingsFileName = "tnxparam.ini";
inline constexpr const char* kTempFileName = "_tstdat_.tmp";
inline constexpr const char* kBehaviorSection = "Program Behavior";
inline constexpr const char* kSettingsSection = "Program Settings";
inline constexpr const char* kRangeSection = "Range and Format";

// Keys of the automatic options, also written by the folder tool.
inline constexpr const char* kAutoGenerateReportKey = "Auto Generate Report";
inline constexpr const char* kAutoReportFolderKey = "Auto Report Folder";
inline constexpr const char* kAutoExportTestKey = "Auto Export Test";
inline constexpr const char* kAutoExportFolderKey = "Auto Export Folder";

// Values of UnitLink.
inline constexpr const char* kUnitLinkUsb = "usb";
inline constexpr const char* kUnitLinkSimulator = "simulator";

struct ProgramSettings {
    // --- "Program Behavior" ---
    bool AllowReportTitle = false;
    bool AllowTestEdit = false;
    bool AutoOpenSummary = false;
    bool AutoOpenTarget = false;
    bool EnableExportOnReplay = false;  // key "Enable Export On Replay"
    bool AddRawToStdExcel = true;
    bool RecordRawTNXData = false;
    bool ShowTestParams = false;
    bool AutoGenerateReport = false;  // key "Auto Generate Report"
    std::string AutoReportFolder;     // key "Auto Report Folder"; ends with a separator
    bool AutoExportTest = false;      // key "Auto Export Test"
    std::string AutoExportFolder;     // key "Auto Export Folder"; ends with a separator
    // The formats of the export, a list of xls, xlsx and csv (read by the reports layer).
    std::string ExportFormats = "xls";

    // --- "Program Settings" ---
    int TminReduction = 2;
    double TminMultiplier = 1.0;
    bool DataDirShots = true;
    bool DataDirEquip = true;
    bool DataDirDate = true;
    bool DataDirGun = false;
    bool DataDirLoad = false;
    bool DataDirOperator = false;
    bool DataDirTestBay = false;
    bool DataDirSort = false;
    bool DataDirSortDate = false;
    bool DataDirBgnChk = false;
    DateTime DataDirBgnDate = 0;  // whole days; today when not set
    bool DataDirEndChk = false;
    DateTime DataDirEndDate = 0;
    bool DataDirGunChk = false;
    std::string DataDirGunName;
    bool DataDirLoadChk = false;
    std::string DataDirLoadName;
    bool DataDirGunSort = false;
    bool DataDirLoadSort = false;
    std::string TestFile;  // full paths
    std::string CopyFile;
    std::string GunFile;
    std::string LoadFile;
    std::string DateFormat = SystemShortDateFormat();
    // GridSetting[n - 1] holds key "GridSetting<n>", n = 1..17: column widths of the data
    // browser's test grid (1-7, 16, 17), gun grid (8-11) and load grid (12-15).
    std::array<int, 17> GridSetting = {45,  180, 260, 45,  95,  165, 165, 45, 160,
                                       145, 145, 45,  160, 145, 145, 150, 100};
    int TargetHoleSize = 1;
    std::string DefaultTestTemplate;
    int ColorHeading = 8;
    bool ColorPrint = false;
    bool PreviewMaximized = false;
    bool UseAltFont = false;
    bool PreviewAll = false;
    bool FillBulletHoles = true;
    bool ShowGroupCenter = false;
    // The dispersion figures, each output on its own; all off by default, so that every window,
    // page and sheet stays as it was until the operator asks for them.
    bool ShowDispersion = false;    // the summary window's "Dispersion" panel
    bool ShowCepCircles = false;    // CEP circles on the target window and the report's target
    bool DispersionReport = false;  // a page of the figures after the report's summary
    bool DispersionSheet = false;   // a "Dispersion" sheet in the workbook
    bool StandardReport = true;
    bool LargeSampleReport = true;
    bool RawDataReport = true;
    int ColorShade = 11;
    std::string TitleReport;
    double BurstMaxExpRate = 2000;
    double BurstMinExpVel = 750;
    std::string LoadLabel12 = "Max Avg Press";  // at most 13 characters
    std::string LoadLabel13 = "Avg Velocity";
    int MainFrmLeft = -99;
    int MainFrmTop = -99;
    int SummaryFrmLeft = -99;
    int SummaryFrmTop = -99;
    int TargetFrmLeft = -99;
    int TargetFrmTop = -99;
    int TargetDisplaySize = 0;
    int ReadTimeoutLong = 200;
    int ReadTimeoutShort = 60;
    std::string TNKDeviceSN;  // preferred unit serial number; empty = the first unit found
    bool UseEnglishUnits = true;
    // How the unit is reached (read only): "usb" the unit on its USB-serial link; "simulator"
    // the simulated unit inside the program (set up by the "Simulator" section); a device path
    // such as /dev/ttyUSB0 or a pseudo-terminal: a serial port named by its path.
    std::string UnitLink = kUnitLinkUsb;
    // Paper of PDF reports, and of printouts when no printer exists (read only): "Letter" or
    // "A4"; empty or anything else: the system locale's paper.
    std::string PaperSize;

    // --- derived ---
    // A record file named in the file that could not be found, and the file used instead this
    // session. The setting itself is written back as it was unless the file was changed.
    struct PathFallback {
        std::string key;         // "TestFile", "CopyFile", "GunFile" or "LoadFile"
        std::string configured;  // the text of the settings file
        std::string used;        // the program folder's default file
    };
    std::vector<PathFallback> PathFallbacks;
    std::string TempFilePath;          // program folder + "_tstdat_.tmp"
    bool AutoReportFolderOk = false;   // Auto Generate Report on and its folder exists
    bool AutoExportFolderOk = false;   // Auto Export Test on and its folder exists
    uint32_t HeadingColor = 0xC0C0C0;  // RGB of ColorHeading

    int gridSetting(int n) const { return GridSetting.at(n - 1); }
};

// The standard 16-colour palette as 0xRRGGBB: 0 black, 1 maroon, 2 green, 3 olive, 4 navy,
// 5 purple, 6 teal, 7 gray, 8 silver, 9 red, 10 lime, 11 yellow, 12 blue, 13 fuchsia, 14 aqua;
// every other index is white.
uint32_t PaletteColor(int index);

// Reads the settings file of the program folder into `s` and the parameter ranges and formats
// into `table`. Returns the file error state: None, or FileMissing when the file is missing or
// unreadable (then nothing is read; only the file paths and the temporary file path are set). A
// TNKDeviceSN of exactly two characters is rejected with a message through `prompt`. `decimal` is
// the locale's decimal separator; `today` the default of the date filters.
FileError ReadSettings(ProgramSettings& s, ParameterTable& table, const std::string& programFolder,
                       Prompt& prompt, char decimal, DateTime today);

struct LoadRecord;

// The captions of the load's two free fields, as the set-up page, the report and the workbook
// show them: the record's own label, else the settings' default.
std::string LoadCaption12(const LoadRecord& load, const ProgramSettings& s);
std::string LoadCaption13(const LoadRecord& load, const ProgramSettings& s);

// Rereads the four automatic-output keys (nothing when the file is missing) and sets the two
// folder flags.
void ReadAutoOptions(ProgramSettings& s, const std::string& programFolder);

// Puts every key the program writes back into `ini`, in their order.
void StoreSettings(const ProgramSettings& s, IniFile& ini);
// Writes the settings back into the file of the program folder, keeping everything else in it.
// A missing file is not created and a write-protected one is left as it is. Returns false when
// nothing was written; the program goes on either way.
bool WriteSettings(const ProgramSettings& s, const std::string& programFolder);

// Every key ReadSettings reads, with its kind ('b' boolean, 'i' integer, 'r' real, 'd' date,
// 't' text), the "Range and Format" keys of the named parameters included.
struct SettingsKey {
    std::string section;
    std::string key;
    char kind;
};
std::vector<SettingsKey> SettingsKeys();

}  // namespace tnx
