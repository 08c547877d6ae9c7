/*
 * Checks reading and writing of the settings file in a temporary program folder. Missing, broken
 * or odd values fall back to defaults, and booleans, reals, paths, texts and report kinds are read
 * as the program needs them. The Range and Format section fills the parameter table. Writing keeps
 * hand edits and keys it does not own, refuses a read-only file, and what it writes reads back the
 * same. The fixture's read() writes the text and then calls ReadSettings on the fixture's
 * settings, table and scripted prompt, so each test inspects s, table and prompt.shown afterwards.
 */
#include "core/program_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/ini_file.h"
#include "core/parameter_table.h"
#include "core/prompt.h"
#include "core/temp_folder.h"
#include "core/text_util.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

using testing::TempFolder;

// A fixed day number passed as today, so defaults based on the date are predictable.
constexpr DateTime kToday = 45000;

class SettingsTest : public ::testing::Test {
  protected:
    // Reads the settings file given as text (nothing written when null).
    FileError read(const char* text, char decimal = '.') {
        // A null text leaves whatever file is already in the folder, so a test can reread what
        // WriteSettings wrote.
        if (text) dir.write(kSettingsFileName, text);
        return ReadSettings(s, table, dir.path(), prompt, decimal, kToday);
    }
    // What WriteSettings would write for the settings, as text: compares two settings objects
    // over every written key at once.
    static std::string written(const ProgramSettings& p) {
        // Only an in-memory ini is filled; no file is touched.
        IniFile ini;
        StoreSettings(p, ini);
        return ini.serialize();
    }
    // The settings expected after reading an empty or broken file: the four data files and both
    // automatic folders sit in the given folder, and both dates are today.
    ProgramSettings defaultsIn(const std::string& folder) const {
        ProgramSettings d;
        d.TestFile = folder + "TestData.tnx";
        d.CopyFile = folder + "TestCopy.tnx";
        d.GunFile = folder + "GunData.tnx";
        d.LoadFile = folder + "LoadData.tnx";
        d.AutoReportFolder = d.AutoExportFolder = folder;
        d.DataDirBgnDate = d.DataDirEndDate = kToday;
        d.RawDataReport = d.LargeSampleReport = false;  // one report kind is read
        return d;
    }

    TempFolder dir;
    ProgramSettings s;
    ParameterTable table;
    ScriptedPrompt prompt;
};

// A missing file returns FileMissing, fills only the paths, and shows no message. WriteSettings
// then returns false and creates no file.
TEST_F(SettingsTest, MissingFileIsStateTwoWithOnlyThePathsSet) {
    EXPECT_EQ(read(nullptr), FileError::FileMissing);
    EXPECT_EQ(s.TestFile, dir.file("TestData.tnx"));
    EXPECT_EQ(s.TempFilePath, dir.file("_tstdat_.tmp"));
    EXPECT_TRUE(prompt.shown.empty());
    // Nothing is created at close either.
    EXPECT_FALSE(WriteSettings(s, dir.path()));
    EXPECT_FALSE(dir.exists(kSettingsFileName));
}

TEST_F(SettingsTest, BrokenFilesReadAsDefaults) {
    std::string binary;
    // 300 bytes of arbitrary values, wrapping within char, as a file with no usable structure.
    for (int i = 0; i < 300; ++i) binary += static_cast<char>(i * 7);
    const std::string files[] = {
        "",
        "[Program Settings]\nTminMulti",
        "[Program Settings]\nno equals sign here\n[Program Behavior",
        binary,
    };
    // Each file (empty, key cut short, unclosed section header, binary) still returns None and
    // yields exactly the defaults. s is reset first so no value carries over from the previous
    // case.
    for (const auto& f : files) {
        ProgramSettings fresh;
        s = fresh;
        EXPECT_EQ(read(f.c_str()), FileError::None);
        EXPECT_EQ(written(s), written(defaultsIn(dir.path())));
        // Defaults that are not paths are checked directly, including the 999999 upper range that
        // the table keeps when the file gives none.
        EXPECT_EQ(s.TminReduction, 2);
        EXPECT_EQ(s.UnitLink, "usb");
        EXPECT_EQ(table.entry(Parameter::TrgtVel).MaxRange, 999999);
    }
}

TEST_F(SettingsTest, BooleansAreTrueOnlyForYesAndTrue) {
    // Only YES, True and true read as true; "1" and "on" read as false, in both sections.
    for (auto [text, expected] :
         {std::pair{"YES", true}, {"True", true}, {"true", true}, {"1", false}, {"on", false}}) {
        read((std::string("[Program Behavior]\nAutoOpenSummary=") + text +
              "\n[Program Settings]\nDataDirShots=" + text + "\n")
                 .c_str());
        EXPECT_EQ(s.AutoOpenSummary, expected) << text;
        EXPECT_EQ(s.DataDirShots, expected) << text;
    }
}

// The file's report kinds -> the one the program uses: a job never sees two kinds at once.
TEST_F(SettingsTest, ExactlyOneReportKindIsRead) {
    struct Case {
        const char* keys;
        const char* expected;  // S standard, R raw data, M multi-report summary
    } cases[] = {
        {"StandardReport=True\nRawDataReport=True\nLargeSampleReport=True\n", "S"},
        {"", "S"},  // all three default to on
        {"StandardReport=False\nRawDataReport=True\nLargeSampleReport=True\n", "S"},
        {"StandardReport=False\nRawDataReport=False\nLargeSampleReport=False\n", "S"},
        {"StandardReport=False\nRawDataReport=True\nLargeSampleReport=False\n", "R"},
        {"StandardReport=False\nRawDataReport=False\nLargeSampleReport=True\n", "M"},
    };
    for (const Case& c : cases) {
        // got joins one letter per flag that is on, so two kinds at once would show as, say, "SR".
        // By the rows, the standard report wins whenever it is on or all are off, and raw data or
        // summary only when it alone is on.
        read((std::string("[Program Settings]\n") + c.keys).c_str());
        const std::string got = std::string(s.StandardReport ? "S" : "") +
                                (s.RawDataReport ? "R" : "") + (s.LargeSampleReport ? "M" : "");
        EXPECT_EQ(got, c.expected) << c.keys;
    }
    // No file at all: the defaults, all three on, give the standard report too.
    std::filesystem::remove(dir.file(kSettingsFileName));
    // Reset so the flags left by the last case cannot mask what the missing file gives.
    s = ProgramSettings{};
    EXPECT_EQ(read(nullptr), FileError::FileMissing);
    EXPECT_TRUE(s.StandardReport && !s.RawDataReport && !s.LargeSampleReport);
}

TEST_F(SettingsTest, RealsReadWithEitherSeparator) {
    struct Case {
        const char* text;
        char decimal;
        std::optional<double> value;  // nothing: the key's default
    };
    // '.' is accepted whatever decimal is passed, ',' only when passed. Text after a space is
    // ignored (" 0.75 factor" gives 0.75). Unreadable text gives the key's default: 1.0 for
    // TminMultiplier and 0.0 for BaroMinRange.
    for (auto c :
         {Case{"1.5", '.', 1.5}, Case{"1.5", ',', 1.5}, Case{"1,5", '.', std::nullopt},
          Case{"1,5", ',', 1.5}, Case{" 0.75 factor", '.', 0.75}, Case{"x", ',', std::nullopt}}) {
        read((std::string("[Program Settings]\nTminMultiplier=") + c.text +
              "\n[Range and Format]\nBaroMinRange=" + c.text + "\n")
                 .c_str(),
             c.decimal);
        EXPECT_EQ(s.TminMultiplier, c.value.value_or(1.0)) << c.text << " with " << c.decimal;
        EXPECT_EQ(table.entry(Parameter::Baro).MinRange, c.value.value_or(0.0)) << c.text;
    }
}

TEST_F(SettingsTest, FilePathsAreTakenInTheProgramFolderOrFallBack) {
    dir.write("Mine.tnx", "");
    TempFolder elsewhere;
    elsewhere.write("Guns.tnx", "");
    // A bare name found in the program folder is taken there, and an absent one falls back to the
    // default name. An absolute path to an existing file elsewhere is kept. A drive path not found
    // falls back to the default LoadData.tnx in the program folder.
    read(("[Program Settings]\nTestFile=Mine.tnx\nCopyFile=Absent.tnx\nGunFile=" +
          elsewhere.file("Guns.tnx") + "\nLoadFile=C:\\Tarnx\\LoadData.tnx\n")
             .c_str());
    EXPECT_EQ(s.TestFile, dir.file("Mine.tnx"));
    EXPECT_EQ(s.CopyFile, dir.file("TestCopy.tnx"));
    EXPECT_EQ(s.GunFile, elsewhere.file("Guns.tnx"));
    EXPECT_EQ(s.LoadFile, dir.file("LoadData.tnx"));
}

TEST_F(SettingsTest, AFileThatCannotBeReachedIsToldAndKeptAsTheSetting) {
    const std::string share = "/no/such/share/Tests.tnx";
    // GunFile names a file that is not there but equals the default, so only the unreachable test
    // file produces a message.
    read(("[Program Settings]\r\nTestFile=" + share + "\r\nGunFile=GunData.tnx\r\n").c_str());
    EXPECT_EQ(s.TestFile, dir.file("TestData.tnx"));
    ASSERT_EQ(prompt.shown.size(), 1u);  // the missing default gun file is no fallback
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);
    // The one message names both the setting and the file this session uses instead.
    EXPECT_NE(prompt.shown[0].text.find(share + "\r\n\r\nThis session uses\r\n\r\n" +
                                        dir.file("TestData.tnx")),
              std::string::npos)
        << prompt.shown[0].text;

    // Closing keeps the setting; choosing another file replaces it.
    ASSERT_TRUE(WriteSettings(s, dir.path()));
    // The setting written back is the unreachable path, not the fallback used this session.
    EXPECT_NE(dir.read(kSettingsFileName).find("TestFile=" + share + "\r\n"), std::string::npos);
    s.TestFile = dir.file("Other.tnx");
    ASSERT_TRUE(WriteSettings(s, dir.path()));
    EXPECT_NE(dir.read(kSettingsFileName).find("TestFile=" + dir.file("Other.tnx") + "\r\n"),
              std::string::npos);
}

TEST_F(SettingsTest, AReadOnlySettingsFileIsNotReplaced) {
    const std::string text = "[Program Behavior]\r\nAutoOpenSummary=False\r\n";
    read(text.c_str());
    const std::string path = dir.file(kSettingsFileName);
    // Read-only for everyone: WriteSettings must fail, leave the text as it was, and not restore
    // write permission.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    s.AutoOpenSummary = true;
    EXPECT_FALSE(WriteSettings(s, dir.path()));
    EXPECT_EQ(dir.read(kSettingsFileName), text);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
}

TEST_F(SettingsTest, TextsAreCutAndCheckedAsTheProgramNeedsThem) {
    read(
        "[Program Settings]\nLoadLabel12=Chamber Pressure Max\nLoadLabel13=Short\n"
        "TNKDeviceSN=AB\nDateFormat=\nUnitLink=/dev/pts/7\nColorHeading=3\n");
    // The label is cut to 13 characters, while a shorter one is kept whole.
    EXPECT_EQ(s.LoadLabel12, "Chamber Press");
    EXPECT_EQ(s.LoadLabel13, "Short");
    // A two-character serial is dropped with one information message, while the next loop shows
    // that empty, one-character and eight-character serials are kept silently.
    EXPECT_EQ(s.TNKDeviceSN, "");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(prompt.lastText(),
              "The serial number \"AB\" given as the \"TNKDeviceSN\" in the tnxparam.ini\r\n"
              "file is not a valid Tarnex serial number.  The setting will be ignored, and\r\n"
              "the program will connect to the first Tarnex it finds.");
    // An empty DateFormat takes the system's short date format.
    EXPECT_EQ(s.DateFormat, SystemShortDateFormat());
    EXPECT_EQ(s.UnitLink, "/dev/pts/7");
    // Palette index 3 becomes the HeadingColor value.
    EXPECT_EQ(s.HeadingColor, 0x808000u);

    for (const char* sn : {"", "A", "FT4XK2B1"}) {
        prompt.shown.clear();
        read((std::string("[Program Settings]\nTNKDeviceSN=") + sn + "\n").c_str());
        EXPECT_EQ(s.TNKDeviceSN, sn);
        EXPECT_TRUE(prompt.shown.empty());
    }
}

TEST_F(SettingsTest, RangeAndFormatFillsTheParameterTable) {
    read(
        "[Range and Format]\nTrgtVelMinRange=1150\nTrgtVelMaxRange=5000.5\nTrgtVelDefault=2500\n"
        "TrgtVelDPFormat=0\nTrgtVelWidthFormat=5\n"
        "MinRange=3\nDPFormat=1\n");
    const ParameterEntry& v = table.entry(Parameter::TrgtVel);
    EXPECT_EQ(v.KeyName, "TrgtVel");
    EXPECT_EQ(v.MinRange, 1150);
    EXPECT_EQ(v.MaxRange, 5000.5);
    EXPECT_EQ(v.Default, 2500);
    EXPECT_EQ(v.DPFormat, 0);
    EXPECT_EQ(v.WidthFormat, 5);
    // Parameters without a key name read the bare keys; named ones without keys the defaults.
    EXPECT_EQ(table.entry(ParameterAt(11)).MinRange, 3);
    EXPECT_EQ(table.entry(ParameterAt(11)).DPFormat, 1);
    // Named parameters whose keys are absent keep the defaults: 0 to 999999, 2 decimals, width 7.
    EXPECT_EQ(table.entry(Parameter::MuzlToScr1).MinRange, 0);
    EXPECT_EQ(table.entry(Parameter::MuzlToScr1).MaxRange, 999999);
    EXPECT_EQ(table.entry(Parameter::MuzlToScr1).DPFormat, 2);
    EXPECT_EQ(table.entry(Parameter::MuzlToScr1).WidthFormat, 7);
}

TEST_F(SettingsTest, WriteKeepsHandEditsAndReadsBackTheSame) {
    const std::string original =
        "; hand-written\r\n"
        "[Program Behavior]\r\n"
        "AutoOpenSummary=False\r\n"
        "Auto Report Folder=/elsewhere/\r\n"
        "[Simulator]\r\n"
        "Shots=10\r\n"
        "[Program Settings]\r\n"
        "TminReduction=5\r\n"
        "TitleReport=Kept\r\n"
        "LoadLabel12=Druck \xB0"
        "C\r\n";
    read(original.c_str());
    // A single non-ASCII byte in the file reads as a two-byte UTF-8 sequence, yet the file's own
    // byte is kept when written back.
    EXPECT_EQ(s.LoadLabel12,
              "Druck \xC2\xB0"
              "C");

    s.AutoOpenSummary = true;
    s.TminReduction = 9;  // read only: never written
    // Surrounding spaces are trimmed when written.
    s.DefaultTestTemplate = "  M240 Test  ";
    s.TitleReport = "Not written";
    // Written to four decimals: 1234.56789 becomes 1234.5679.
    s.BurstMaxExpRate = 1234.56789;
    // Written as a whole day: 45123.75 becomes 45123.
    s.DataDirBgnDate = 45123.75;
    // Index 16 is written as GridSetting17, since the keys count from 1.
    s.GridSetting[16] = 77;
    s.UseEnglishUnits = false;
    ASSERT_TRUE(WriteSettings(s, dir.path()));

    const std::string text = dir.read(kSettingsFileName);
    for (const char* kept :
         {"; hand-written\r\n", "[Simulator]\r\nShots=10\r\n", "Auto Report Folder=/elsewhere/\r\n",
          "TminReduction=5\r\n", "TitleReport=Kept\r\n",
          "LoadLabel12=Druck \xB0"
          "C\r\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    for (const char* put : {"AutoOpenSummary=True\r\n", "DefaultTestTemplate=M240 Test\r\n",
                            "BurstMaxExpRate=1234.5679\r\n", "DataDirBgnDate=45123\r\n",
                            "GridSetting17=77\r\n", "UseEnglishUnits=False\r\n"})
        EXPECT_NE(text.find(put), std::string::npos) << put;
    EXPECT_EQ(text.find("\n\n"), std::string::npos);  // CR LF throughout
    // Without AllowReportTitle the title is not written, so the file keeps TitleReport=Kept.
    EXPECT_EQ(text.find("Not written"), std::string::npos);

    // With AllowReportTitle the title is written too; everything written reads back.
    s.AllowReportTitle = true;
    ASSERT_TRUE(WriteSettings(s, dir.path()));
    // before is set to what a reread yields: AllowReportTitle is not read back, TminReduction
    // comes from the file, and the template, real and date take their written forms.
    ProgramSettings before = s;
    before.AllowReportTitle = false;  // read only: the file still says nothing
    before.TminReduction = 5;
    before.DefaultTestTemplate = "M240 Test";
    before.BurstMaxExpRate = 1234.5679;
    before.DataDirBgnDate = 45123;
    s = ProgramSettings();
    EXPECT_EQ(read(nullptr), FileError::None);
    EXPECT_EQ(s.TitleReport, "Not written");
    EXPECT_EQ(written(s), written(before));
}

TEST_F(SettingsTest, AutoOptionsAreRereadWithTheirFolders) {
    TempFolder reports;
    read(
        "[Program Behavior]\nAuto Generate Report=True\nAuto Export Test=true\n"
        "Auto Export Folder=/no/such/folder\n");
    // A missing report folder becomes the program folder and counts as usable. A missing export
    // folder is kept with a separator added and is marked unusable.
    EXPECT_EQ(s.AutoReportFolder, dir.path());  // missing: the program folder
    EXPECT_TRUE(s.AutoReportFolderOk);
    EXPECT_EQ(s.AutoExportFolder, "/no/such/folder/");
    EXPECT_FALSE(s.AutoExportFolderOk);
    EXPECT_TRUE(s.AutoExportTest);

    // The folder tool changes the file while the program runs.
    std::string folder = reports.path();
    // The trailing separator is dropped so the reread must add it back.
    folder.pop_back();
    dir.write(kSettingsFileName,
              "[Program Behavior]\nAuto Generate Report=False\n"
              "Auto Export Test=True\nAuto Export Folder=" +
                  folder +
                  "\n"
                  "AutoOpenSummary=True\n");
    // Only the automatic options and their folders are reread. With Auto Generate Report now
    // False, AutoReportFolderOk comes out false.
    ReadAutoOptions(s, dir.path());
    EXPECT_FALSE(s.AutoGenerateReport);
    EXPECT_FALSE(s.AutoReportFolderOk);
    EXPECT_EQ(s.AutoExportFolder, reports.path());
    EXPECT_TRUE(s.AutoExportFolderOk);
    EXPECT_FALSE(s.AutoOpenSummary);  // not an automatic option: not reread

    // And WriteSettings at close leaves what the tool wrote.
    ASSERT_TRUE(WriteSettings(s, dir.path()));
    IniFile ini;
    ini.load(dir.file(kSettingsFileName));
    // The folder as the tool wrote it, without the separator added in memory.
    EXPECT_EQ(ini.value(kBehaviorSection, "Auto Export Folder"), folder);
}

// The shipped file must hold every key listed by SettingsKeys, each in the form its kind letter
// calls for.
TEST_F(SettingsTest, ShippedFileHoldsEveryKeyAtItsDefault) {
    IniFile shipped;
    ASSERT_TRUE(shipped.load(tnx::test::DataDir() + "/" + kSettingsFileName));
    for (const auto& k : SettingsKeys()) {
        auto v = shipped.value(k.section, k.key);
        ASSERT_TRUE(v.has_value()) << k.section << " / " << k.key;
        switch (k.kind) {
            case 'b':
                EXPECT_TRUE(*v == "True" || *v == "False") << k.key;
                break;
            case 'i':
                EXPECT_TRUE(ParseInt(*v).has_value()) << k.key;
                break;
            case 'r':
                EXPECT_TRUE(SettingReal(*v, '.').has_value()) << k.key;
                break;
            case 'd':
                EXPECT_EQ(*v, "") << k.key;
                break;  // empty: today
            default:
                break;
        }
    }
    ASSERT_TRUE(std::filesystem::copy_file(tnx::test::DataDir() + "/" + kSettingsFileName,
                                           dir.file(kSettingsFileName)));
    // Read with ',' as the decimal, the shipped reals still parse and no message shows.
    EXPECT_EQ(read(nullptr, ','), FileError::None);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(written(s), written(defaultsIn(dir.path())));
    EXPECT_EQ(s.DateFormat, SystemShortDateFormat());
    EXPECT_EQ(s.TminMultiplier, 1.0);
    EXPECT_EQ(s.UnitLink, "usb");
    // Ranges in English units as shipped.
    struct Range {
        Parameter p;
        double min, max;
        int decimals;
    };
    using P = Parameter;
    // Ranges as shipped; Target, with no key of its own, keeps the open 0 to 999999 range.
    for (auto r :
         {Range{P::TestName, 2, 30, 0}, Range{P::TrgtVel, 1150, 5000, 0},
          Range{P::Humid, 0, 100, 0}, Range{P::Baro, 15, 32, 2}, Range{P::Target, 0, 999999, 2}}) {
        EXPECT_EQ(table.entry(r.p).MinRange, r.min) << NumberOf(r.p);
        EXPECT_EQ(table.entry(r.p).MaxRange, r.max) << NumberOf(r.p);
        EXPECT_EQ(table.entry(r.p).DPFormat, r.decimals) << NumberOf(r.p);
    }
}

// Indices 0 to 14 map to the palette; 15 and above, and negative ones, give white.
TEST(Palette, IndexesAboveFourteenAreWhite) {
    EXPECT_EQ(PaletteColor(0), 0x000000u);
    EXPECT_EQ(PaletteColor(8), 0xC0C0C0u);
    EXPECT_EQ(PaletteColor(14), 0x00FFFFu);
    EXPECT_EQ(PaletteColor(15), 0xFFFFFFu);
    EXPECT_EQ(PaletteColor(-1), 0xFFFFFFu);
}

}  // namespace
}  // namespace tnx
