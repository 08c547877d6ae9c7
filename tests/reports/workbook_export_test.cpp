// The workbook of a group read back with python3-xlrd, a reader nobody here wrote: sheet names
// and order, every cell's type and value, bold flags and column widths.

#include "reports/workbook_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/measure_flags.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/unit_system.h"
#include "reports/group_workbook_fixture.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"
#include "xls/xls_error.h"
#include "xls/xls_test_support.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;
using xls::test::kXlrdNumber;
using xls::test::kXlrdText;
using xls::test::ReadBook;
using xls::test::ReadCell;
using xls::test::ReadSheet;
using xls::test::ScratchDir;

// Turns an address such as "C13" into the zero-based key (12, 2): the letter minus 'A' gives the
// column and the digits minus one give the row, so only the single-letter columns A to Z can be
// named. A cell the reader did not report comes back as a default ReadCell, and the tests compare
// its type with 0 to check that a cell is absent.
const ReadCell& At(const ReadSheet& s, const char* address) {
    // Static, so the reference handed back for a missing cell stays valid after the function
    // returns.
    static const ReadCell empty{};
    const int column = address[0] - 'A';
    const int row = std::atoi(address + 1) - 1;
    const auto it = s.cells.find({row, column});
    return it == s.cells.end() ? empty : it->second;
}

// Every failure message names the sheet and the address, so a failing cell can still be found when
// the check runs inside a loop.
void ExpectText(const ReadSheet& s, const char* address, const std::string& text, bool bold) {
    const ReadCell& c = At(s, address);
    EXPECT_EQ(c.type, kXlrdText) << s.name << " " << address;
    EXPECT_EQ(c.text, text) << s.name << " " << address;
    EXPECT_EQ(c.bold, bold) << s.name << " " << address;
}

// On a type mismatch the cell's text is printed, which shows whether a value was written as a
// string such as "xxx" or "----". Numbers are compared exactly, so the workbook must hold the
// rounded value itself and not only a display format. Number cells are expected never to be bold.
void ExpectNumber(const ReadSheet& s, const char* address, double number) {
    const ReadCell& c = At(s, address);
    EXPECT_EQ(c.type, kXlrdNumber) << s.name << " " << address << " holds '" << c.text << "'";
    EXPECT_EQ(c.number, number) << s.name << " " << address;
    EXPECT_FALSE(c.bold) << s.name << " " << address;
}

// The report kind and AddRawToStdExcel together decide which sheets exist and in what order. The "
// Raw" suffix marks a RawData workbook. The file stem replaces the spaces of the test name with
// underscores.
TEST_F(GroupWorkbook, SheetsFollowTheReportKindAndTheRawSetting) {
    struct Case {
        ExportKind kind;
        bool addRaw;
        std::vector<std::string> sheets;
        const char* suffix;
    };
    const Case cases[] = {
        {ExportKind::Standard,
         true,
         {"Test Setup", "Test Data", "Test Summary", "Raw Time Data"},
         " Group 12.xls"},
        {ExportKind::Standard, false, {"Test Setup", "Test Data", "Test Summary"}, " Group 12.xls"},
        {ExportKind::RawData, false, {"Test Setup", "Raw Time Data"}, " Group 12 Raw.xls"},
    };
    for (const Case& c : cases) {
        // settings is fixture state that writeAndRead reads, so it must be set before each write;
        // each case overwrites it.
        settings.AddRawToStdExcel = c.addRaw;
        const ReadBook book = writeAndRead(c.kind);
        std::vector<std::string> names;
        for (const ReadSheet& s : book.sheets) names.push_back(s.name);
        EXPECT_EQ(names, c.sheets);
        EXPECT_TRUE(fs::exists(dir.path() / (std::string("M240_Lot_7") + c.suffix)));
    }
}

TEST_F(GroupWorkbook, SetupSheetHoldsTheThreeBlocks) {
    const ReadSheet s = writeAndRead().sheets.at(0);
    // Nine columns in three blocks of label, value and unit. They are compared after
    // xls::columnWidthToFileUnits, so the test checks the conversion the writer uses, not raw file
    // numbers.
    const double widths[] = {100, 150, 60, 120, 150, 60, 120, 150, 60};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(s.widths.at(c), xls::columnWidthToFileUnits(widths[c])) << "column " << c;

    // First block, columns A to C: labels are bold, values plain, and unit labels in column C
    // bold; the group number 12 in C2 is a number cell.
    ExpectText(s, "A2", "Test:", true);
    ExpectText(s, "B2", "M240 Lot 7", false);
    ExpectNumber(s, "C2", 12);
    ExpectText(s, "A3", "Operator:", true);
    ExpectText(s, "B3", "J. Smith", false);
    ExpectText(s, "A5", "Muzl to Scr1:", true);
    ExpectNumber(s, "B5", 10);
    ExpectText(s, "C5", "feet", true);
    ExpectText(s, "C8", "inches", true);
    ExpectText(s, "A9", "Target Velocity:", true);
    ExpectText(s, "C9", "fps", true);
    ExpectText(s, "C10",
               "\xC2\xB0"
               "F",
               true);
    ExpectText(s, "C11", "%", true);
    // The barometer reading stays a number with its two decimals.
    ExpectNumber(s, "B13", 29.92);
    ExpectText(s, "C13", "in Hg", true);
    ExpectText(s, "A14", "Test Date:", true);
    // Date and time are written as text, not as spreadsheet date serials.
    ExpectText(s, "B14", "3/15/2023", false);
    ExpectText(s, "A15", "Test Time:", true);
    ExpectText(s, "B15", "12:00", false);
    ExpectText(s, "B16", "/data/TestData.tnx", false);
    // Only the export folder, in the row the report folder would have taken.
    ExpectText(s, "A17", "Export Folder:", true);
    ExpectText(s, "B17", "/exports/", false);
    // Type 0 means no cell at all, so the block ends with the export folder row.
    EXPECT_EQ(At(s, "A18").type, 0);

    // Second block, columns D to F, with the same bold pattern as the first.
    ExpectText(s, "D2", "Gun:", true);
    ExpectText(s, "E2", "M240", false);
    ExpectText(s, "D3", "Mfg / Model:", true);
    ExpectText(s, "E5", "A123", false);
    ExpectNumber(s, "E6", 950);
    ExpectText(s, "F6", "RPM", true);

    // Third block, columns G to I.
    ExpectText(s, "G2", "Load:", true);
    ExpectText(s, "H2", "M80", false);
    ExpectNumber(s, "H4", 147);
    ExpectText(s, "I4", "grains", true);
    ExpectText(s, "G6", "G1 B.C.:", true);
    ExpectNumber(s, "H6", 0.4);  // as the set-up page shows it, with two decimals
    ExpectNumber(s, "H8", 46.5);
    ExpectText(s, "G12", "Max Avg Press", true);  // the settings' label: the record has none
    ExpectText(s, "G13", "Avg Velocity", true);
    ExpectText(s, "G14", "Note:", true);
    // The note is expected as one line of plain text.
    ExpectText(s, "H14", "first line second line", false);
}

// Row 2 holds group titles over the columns, row 3 the column names, and the rounds start in row
// 4.
TEST_F(GroupWorkbook, DataSheetShowsTheReportRoundingAsNumbers) {
    const ReadSheet s = writeAndRead().sheets.at(1);
    const char* names[] = {"Rnd",        "Epoch Time", "ROF",  "Vel12",
                           "Epoch Time", "ROF",        "Horz", "Vert"};
    const char* groups[] = {"",       "Muzzle", "Muzzle", "Muzzle",
                            "Target", "Target", "Target", "Target"};
    for (int c = 0; c < 8; ++c) {
        const std::string col(1, char('A' + c));
        ExpectText(s, (col + "3").c_str(), names[c], true);
        // The round column has an empty group entry, so nothing is checked above it; A2 is then
        // checked to be truly empty.
        if (*groups[c]) ExpectText(s, (col + "2").c_str(), groups[c], true);
    }
    EXPECT_EQ(At(s, "A2").type, 0);

    ExpectNumber(s, "A4", 1);
    // The first shot's epoch time is 0. A value the shot lacks is the text "xxx", not a blank or a
    // zero.
    ExpectNumber(s, "B4", 0);
    ExpectText(s, "C4", "xxx", false);  // shot 1 has no rate of fire
    ExpectNumber(s, "D4", 2801);
    ExpectNumber(s, "E4", 0.12346);  // target time with 5 decimals
    ExpectText(s, "F4", "xxx", false);
    ExpectNumber(s, "G4", 1.23);
    ExpectNumber(s, "H4", -2.5);

    // Muzzle epoch times keep six decimals here, while target times keep five (E4).
    ExpectNumber(s, "B5", 0.063158);
    ExpectNumber(s, "C5", 950);
    ExpectNumber(s, "D5", 2800);  // 2799.5 rounds half up, as the report prints it
    ExpectNumber(s, "G5", -0.26);
    ExpectNumber(s, "H5", 3.14);

    ExpectNumber(s, "A6", 3);  // omitted: everything but the round number struck out
    for (const char* a : {"B6", "C6", "D6", "E6", "F6", "G6", "H6"})
        ExpectText(s, a, "----", false);

    // Round four keeps its rate of fire, but its later columns are struck out with "----".
    ExpectNumber(s, "C7", 951);
    for (const char* a : {"D7", "E7", "F7", "G7", "H7"}) ExpectText(s, a, "----", false);
    // Four rounds only: nothing follows row 7.
    EXPECT_EQ(At(s, "A8").type, 0);
}

// Statistic rows 4 to 8 run Avg, SD, HI, LO, ES; the target epoch-time column D shows "----" on
// each of them. The mean radius sits in row 9 under the last two columns, with the label one
// column left of its value.
TEST_F(GroupWorkbook, SummarySheetAndMeanRadius) {
    const ReadSheet s = writeAndRead().sheets.at(2);
    ExpectText(s, "B2", "Muzzle", true);
    ExpectText(s, "C2", "Muzzle", true);
    ExpectText(s, "D2", "Target", true);
    ExpectText(s, "F2", "Target", true);
    ExpectText(s, "B3", "ROF", true);
    ExpectText(s, "C3", "Vel12", true);
    ExpectText(s, "F3", "Vert", true);
    const char* rows[] = {"Avg", "SD", "HI", "LO", "ES"};
    for (int r = 0; r < 5; ++r) {
        ExpectText(s, ("A" + std::to_string(4 + r)).c_str(), rows[r], true);
        ExpectText(s, ("D" + std::to_string(4 + r)).c_str(), "----", false);
    }
    ExpectNumber(s, "B4", 951);
    ExpectNumber(s, "B5", 1);
    ExpectNumber(s, "C4", 2800);
    ExpectNumber(s, "E4", 0.49);
    ExpectNumber(s, "E5", 1.05);
    ExpectNumber(s, "F8", 5.64);
    ExpectText(s, "E9", "Mean Radius", true);
    ExpectNumber(s, "F9", 2.88);

    // Without the muzzle time the vertical column is grid column 7: the label moves left with it.
    MeasureFlag(*rec, Measure::MuzzleTime) = 0;
    // NoValue turns the mean radius into the text "----" instead of a number.
    stats.MeanRadius = NoValue;
    const ReadSheet fewer = writeAndRead().sheets.at(2);
    ExpectText(fewer, "D9", "Mean Radius", true);
    ExpectText(fewer, "E9", "----", false);
}

TEST_F(GroupWorkbook, RawSheetKeepsEveryDigit) {
    // The raw sheet exists in a Standard workbook only with this setting on; without it,
    // sheets.at(3) would throw.
    settings.AddRawToStdExcel = true;
    const ReadSheet s = writeAndRead().sheets.at(3);
    ExpectText(s, "B1", "Times are in microseconds", true);
    const char* headings[] = {"Rnd",    "Screen 1", "Screen 2", "Mic. A",
                              "Mic. B", "Mic. C",   "Mic. D"};
    for (int c = 0; c < 7; ++c)
        ExpectText(s, (std::string(1, char('A' + c)) + "2").c_str(), headings[c], true);
    // Four rounds, with channels 1 to 6 in columns B to G. Each value is the record's time times
    // 1000000, compared exactly, so nothing is rounded on this sheet.
    for (int n = 1; n <= 4; ++n) {
        ExpectNumber(s, ("A" + std::to_string(2 + n)).c_str(), n);
        for (int ch = 1; ch <= 6; ++ch)
            ExpectNumber(s, (std::string(1, char('A' + ch)) + std::to_string(2 + n)).c_str(),
                         rec->time(ch, n) * 1000000.0);
    }
    // This channel's time in round 1 becomes -1000000 after scaling and is kept unchanged rather
    // than replaced by a dash.
    ExpectNumber(s, "E4", -1000000.0);  // no event, written as it is
}

TEST_F(GroupWorkbook, MetricUnitsFollowTheUnitsFile) {
    bool english = false;
    ScriptedPrompt prompt;
    // The units file in the test data folder switches to metric. The assert makes sure the
    // following writes really use metric units.
    LoadUnits(units, english, (tnx::test::DataDir() + "/"), prompt, '.');
    ASSERT_FALSE(units.EnglishInEffect);
    const ReadBook book = writeAndRead();
    const ReadSheet& setup = book.sheets.at(0);
    ExpectText(setup, "C5", units.LabelDist1, true);
    ExpectText(setup, "C8", units.LabelDist3, true);
    ExpectText(setup, "C9", units.LabelVel, true);
    // The expected numbers are built the way the report builds them: B5 through FormatParameter,
    // and D4 as the converted velocity rounded to a whole number.
    ExpectNumber(setup, "B5", std::stod(table.FormatParameter(Parameter::MuzlToScr1, 10)));
    ExpectNumber(book.sheets.at(1), "D4", std::round(units.toDisplay(UnitKind::Velocity, 2801.4)));
}

// The folder is prefixed as given, so it must end with '/'. Surrounding spaces are trimmed, inner
// spaces become '_', and '.', '/' and ':' become 'D', 'S' and 'C'; for example "../x:y" gives
// "DDSxCy". Non-ASCII letters stay as they are.
TEST_F(GroupWorkbook, FileNamesAreSafeAndNeverOverwriteALockedFile) {
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(GroupWorkbookName(folder, " A.B/C ", 2, ExportKind::Standard),
              folder + "ADBSC Group 2.xls");
    EXPECT_EQ(GroupWorkbookName(folder, "../x:y", 1, ExportKind::RawData),
              folder + "DDSxCy Group 1 Raw.xls");
    EXPECT_EQ(GroupWorkbookName(folder, "Тест 1", 3, ExportKind::Standard),
              folder + "Тест_1 Group 3.xls");

    // A name that cannot be removed (here a folder stands in for a file open elsewhere) leads
    // to the first free numbered name; the old one is untouched.
    const std::string name = GroupWorkbookName(folder, "M240 Lot 7", 12, ExportKind::Standard);
    fs::create_directories(name + "/inside");
    // The return value is the path actually written, which can differ from the requested name;
    // callers must use it.
    const std::string written = WriteGroupWorkbook(inputs(), name);
    EXPECT_EQ(written, folder + "M240_Lot_7 Group 12_1.xls");
    EXPECT_TRUE(xls::test::readWithXlrd(written).ok);
    EXPECT_TRUE(fs::is_directory(name + "/inside"));
}

// A missing folder raises XlsError of kind WriteFailed, and the message names the path.
TEST_F(GroupWorkbook, AFolderThatIsGoneFailsWithoutLeavingAFile) {
    const std::string folder = dir.path().string() + "/gone/";
    try {
        WriteGroupWorkbook(inputs(), GroupWorkbookName(folder, "M240", 1, ExportKind::Standard));
        FAIL() << "no error";
    } catch (const xls::XlsError& e) {
        EXPECT_EQ(e.kind(), xls::XlsErrorKind::WriteFailed);
        EXPECT_NE(std::string(e.what()).find("gone"), std::string::npos) << e.what();
    }
    // An empty scratch folder shows that neither a partial file nor the missing folder was
    // created.
    EXPECT_TRUE(dir.entries().empty());
}

// LibreOffice opens the workbook too: the data sheet as CSV shows the rounded values.
TEST_F(GroupWorkbook, LibreOfficeReadsIt) {
    // `command -v` exits non-zero when soffice is not on the PATH.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs "
                        "libreoffice-calc-nogui";
    const std::string file = WriteGroupWorkbook(
        inputs(), GroupWorkbookName(dir.path().string() + "/", "LO", 1, ExportKind::Standard));
    const std::string out = (dir.path() / "csv").string();
    // HOME points at the scratch folder, so LibreOffice creates its user profile there; all output
    // is discarded, and only the exit status is checked.
    const std::string command = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
                                "' soffice --headless --convert-to csv --outdir '" + out + "' '" +
                                file + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The CSV takes the workbook's stem, "LO Group 1".
    std::ifstream in(out + "/LO Group 1.csv");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first sheet is what the CSV filter writes.
    EXPECT_NE(text.find("Test:,M240 Lot 7,12,Gun:,M240"), std::string::npos) << text;
    EXPECT_NE(text.find("Muzl to Scr1:,10,feet"), std::string::npos) << text;
}

}  // namespace
}  // namespace tnx
