// The export formats beside the .xls, read back by readers nobody here wrote: the CSV files with
// Python's csv module, the .xlsx with openpyxl (and LibreOffice) against the .xls of the group.

#include "reports/export_formats.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "core/parameter_binding.h"
#include "reports/csv_export.h"
#include "reports/group_workbook_fixture.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"
#include "xls/xls_error.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Runs the command through the shell with stderr folded into stdout and reads everything it prints
// in 64 KiB chunks. `status` receives the pclose wait status, which is 0 when the command exits
// with 0, or -1 when popen fails; in that case the output is empty.
std::string Shell(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

// Single quotes make a path with spaces, such as "M240_Lot_7 Group 12.csv", reach the script as
// one shell word.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";  // scratch paths hold no quote
}

// The file as Python's csv module reads it.
Rows ReadCsv(const std::string& file) {
    // A failing script only marks the test as failed here, and parsing still goes ahead on
    // whatever it printed.
    int status = 0;
    const std::string out =
        Shell("/usr/bin/python3 " + Quoted(tnx::test::SourceDir() + "/tests/reports/read_csv.py") +
                  " " + Quoted(file),
              status);
    EXPECT_EQ(status, 0) << out;
    Rows rows;
    // The script prints a JSON array of arrays of strings. Output that is not JSON gives a null
    // document whose array() is empty, so `rows` comes back empty and the callers' row-count
    // assertions fail.
    for (const auto& row : QJsonDocument::fromJson(QByteArray::fromStdString(out)).array()) {
        rows.emplace_back();
        for (const auto& field : row.toArray())
            rows.back().push_back(field.toString().toStdString());
    }
    return rows;
}

// A field that must read back as exactly `expected`, or be empty when nothing is expected.
void ExpectField(const std::string& field, std::optional<double> expected,
                 const std::string& where) {
    // No expected value means the writer must leave the field empty, not write 0 or a placeholder.
    if (!expected) {
        EXPECT_EQ(field, "") << where;
        return;
    }
    // ASSERT returns only from this helper, so the caller's loop still checks the remaining
    // fields.
    ASSERT_FALSE(field.empty()) << where;
    char* end = nullptr;
    // strtod must consume the whole field and give exactly the expected double. The writer
    // therefore has to print a form that reads back to the same value. strtod follows the current
    // locale, and every caller runs it under "C".
    const double read = std::strtod(field.c_str(), &end);
    EXPECT_EQ(*end, '\0') << where << ": '" << field << "'";
    EXPECT_EQ(read, *expected) << where << ": '" << field << "'";
}

using ExportFormatsTest = GroupWorkbook;

// The sets read as {xls, xlsx, csv}. The lenient parse ignores case, blanks, empty items and
// unknown names, and falls back to xls alone when nothing valid remains: "pdf" gives xls, and
// "xlsx pdf" keeps only xlsx. The strict parse rejects an empty text, an empty item or an unknown
// name with nullopt.
TEST(ExportFormatList, SettingIsLenientCommandLineIsStrict) {
    struct Case {
        const char* text;
        ExportFormatSet lenient;
        std::optional<ExportFormatSet> strict;
    };
    const Case cases[] = {
        {"", {true, false, false}, std::nullopt},
        {"xls", {true, false, false}, ExportFormatSet{true, false, false}},
        {"csv", {false, false, true}, ExportFormatSet{false, false, true}},
        {"XLSX, csv", {false, true, true}, ExportFormatSet{false, true, true}},
        {"xls,,csv", {true, false, true}, std::nullopt},
        {"pdf", {true, false, false}, std::nullopt},
        {"xlsx pdf", {false, true, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseExportFormats(c.text), c.lenient) << c.text;
        std::string bad;
        // The strict parse's complaint in `bad` is not checked here, only its result.
        EXPECT_EQ(ParseExportFormatsStrict(c.text, bad), c.strict) << c.text;
    }
    // The text form lists the formats in the fixed order xls, xlsx, csv, and it survives a round
    // trip through the lenient parse.
    EXPECT_EQ(ExportFormatsText({true, true, true}), "xls,xlsx,csv");
    EXPECT_EQ(ExportFormatsText(ParseExportFormats(ExportFormatsText({false, true, true}))),
              "xlsx,csv");
}

// Spaces in the test name become underscores in the file name. A setup file is written beside the
// shot file, and the shot file holds a header row plus one row per shot, four here.
TEST_F(ExportFormatsTest, ShotFileHoldsEveryComputedDouble) {
    const std::string file = WriteGroupExport(
        inputs(), GroupCsvName(dir.path().string() + "/", "M240 Lot 7", 12), ExportFormat::Csv);
    EXPECT_EQ(fs::path(file).filename(), "M240_Lot_7 Group 12.csv");
    EXPECT_TRUE(fs::exists(dir.path() / "M240_Lot_7 Group 12 setup.csv"));
    const Rows rows = ReadCsv(file);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], std::vector<std::string>(kShotCsvColumns.begin(), kShotCsvColumns.end()));

    for (int n = 1; n <= 4; ++n) {
        const std::vector<std::string>& row = rows[n];
        ASSERT_EQ(row.size(), kShotCsvColumns.size());
        const ShotResult& r = results[n];
        // Shot 3 is the one the fixture omits.
        const bool omitted = n == 3;
        // These helpers mirror the writer's rule for when a field is left empty: missing values,
        // rates that are not positive, and negative times. For example, shot 4's target time of -1
        // gives an empty field.
        auto present = [](double v) { return IsPresent(v) ? std::optional(v) : std::nullopt; };
        auto positive = [](double v) { return IsPositive(v) ? std::optional(v) : std::nullopt; };
        auto time = [](double v) { return v >= 0 ? std::optional(v) : std::nullopt; };
        // The located columns need an unomitted shot with both coordinates. Shot 3 keeps its raw
        // 0.5 / 0.5 in columns 6 and 7 but leaves columns 12 and 13 empty, while shot 4 has no
        // impact and leaves all four empty.
        const bool located = !omitted && IsPresent(r.Horz) && IsPresent(r.Vert);
        const std::optional<double> expected[] = {
            n,
            omitted ? 1 : 0,
            time(r.MuzzleTime),
            positive(r.MuzzleROF),
            time(r.TargetTime),
            positive(r.TargetROF),
            present(r.Horz),
            present(r.Vert),
            12,
            300,
            0,
            0,
            located ? std::optional(r.Horz) : std::nullopt,
            located ? std::optional(r.Vert) : std::nullopt,
            positive(r.Velocity),
        };
        for (size_t k = 0; k < kShotCsvColumns.size(); ++k)
            ExpectField(row[k], expected[k],
                        "shot " + std::to_string(n) + " " + kShotCsvColumns[k]);
    }
    // Shot 1's muzzle time is 0.0.
    EXPECT_EQ(rows[1][2], "0");  // no "0.000000", no exponent: the shortest form
    EXPECT_EQ(rows[2][6], "-0.255");
}

TEST_F(ExportFormatsTest, SetupFileQuotesNamesAndKeepsUnits) {
    // The name carries quotes and a comma to force CSV quoting, and a Windows-1252 é that must
    // come back as UTF-8.
    rec->TestName = "Lot \"7\", caf\xe9";  // stored as Windows-1252
    // The CRLF line breaks become single spaces and the trailing one is dropped, giving "line one
    // line, two".
    rec->Load.LoadNote = "line one\r\nline, two\r\n";
    rec->Baro = 29.53f;  // as the setup page reads a typed number, in single precision
    const std::string file = WriteGroupCsv(inputs(), (dir.path() / "g.csv").string());
    const Rows rows = ReadCsv(SetupCsvName(file));
    // Keyed by name; the header row lands under "name" as well.
    std::map<std::string, std::pair<std::string, std::string>> byName;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        byName[row[0]] = {row[1], row[2]};
    }
    EXPECT_EQ(rows.at(0), (std::vector<std::string>{"name", "value", "unit"}));
    EXPECT_EQ(byName["TestName"].first, "Lot \"7\", café");
    EXPECT_EQ(byName["Note"].first, "line one line, two");
    EXPECT_EQ(byName["GroupNo"].first, "12");
    // Each setup row carries its unit label from the UnitSystem: LabelDist1 for the range and
    // LabelDist3 for group spreads.
    EXPECT_EQ(byName["MuzlToTrgt"], std::make_pair(std::string("300"), units.LabelDist1));
    // Typed values as the setup shows them, not 29.530000686645508.
    EXPECT_EQ(byName["Baro"].first, "29.53");
    ExpectField(byName["Velocity.Avg"].first, 2800.45, "Velocity.Avg");
    ExpectField(byName["Horz.Avg"].first, 0.48975, "Horz.Avg");
    // TargetROF statistics are all NoValue in the fixture, so this field must stay empty.
    ExpectField(byName["TargetROF.SD"].first, std::nullopt, "TargetROF.SD");
    ExpectField(byName["MeanRadius"].first, 2.875, "MeanRadius");
    EXPECT_EQ(byName["Horz.SD"].second, units.LabelDist3);
}

TEST_F(ExportFormatsTest, MetricAndADecimalCommaLocaleStillWriteThePoint) {
    bool english = false;
    ScriptedPrompt prompt;
    // Loading the units file from the data folder here puts metric units in effect, which the next
    // assertion confirms.
    LoadUnits(units, english, (tnx::test::DataDir() + "/"), prompt, '.');
    ASSERT_FALSE(units.EnglishInEffect);
    // 91.44 m as stored after a single-precision entry, then converted to feet.
    rec->MuzlToTrgt = static_cast<double>(91.44f) / 0.3048;  // 91.44 m typed
    // A German locale, built from the system's sources into the scratch folder and found through
    // LOCPATH; printf itself then writes a decimal comma.
    const std::string locales = dir.path().string();
    int status = 0;
    // The localedef status is ignored; whether the locale works is judged by setlocale below.
    Shell("localedef -i de_DE -f UTF-8 " + Quoted(locales + "/de_DE.UTF-8"), status);
    ::setenv("LOCPATH", locales.c_str(), 1);
    // The probe is formatted before the file is written, to show that printf really writes a
    // decimal comma while the CSV is produced.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 1.5);
    const std::string file = WriteGroupCsv(inputs(), (dir.path() / "m.csv").string());
    // The locale and LOCPATH are restored before any skip or assertion can return early. Otherwise
    // later tests would run in the German locale, and ExpectField's strtod would misread points.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    if (!german) GTEST_SKIP() << "needs localedef and the de_DE locale source (package locales)";
    EXPECT_STREQ(probe, "1,5");

    const Rows rows = ReadCsv(file);
    ASSERT_EQ(rows.size(), 5u);
    // The expected values are converted to cm and m/s the same way the writer converts them.
    ExpectField(rows[1][6], units.toDisplay(UnitKind::SmallLength, 1.2345), "Horz in cm");
    ExpectField(rows[1][14], units.toDisplay(UnitKind::Velocity, 2801.4), "velocity in m/s");
    EXPECT_EQ(rows[1][9], "91.44");  // as the setup shows it, not 91.44000244140625
    // No field of the shot file may contain a comma, so a decimal comma written under the locale
    // would fail here.
    for (const auto& row : rows)
        for (const auto& field : row) EXPECT_EQ(field.find(','), std::string::npos) << field;
}

// Writes the same group as .xls and .xlsx into the scratch folder and compares the two with
// compare_xlsx.py. With `libreoffice` set, the comparison also goes through LibreOffice. The
// script's combined output is returned, and the tests expect exactly "same\n"; the exit status is
// not checked.
class XlsxExport : public GroupWorkbook {
  protected:
    std::string compare(bool libreoffice) {
        const std::string folder = dir.path().string() + "/";
        const std::string xls = WriteGroupExport(
            inputs(),
            GroupExportName(folder, "M240 Lot 7", 12, ExportKind::Standard, ExportFormat::Xls),
            ExportFormat::Xls);
        const std::string xlsx = WriteGroupExport(
            inputs(),
            GroupExportName(folder, "M240 Lot 7", 12, ExportKind::Standard, ExportFormat::Xlsx),
            ExportFormat::Xlsx);
        EXPECT_EQ(fs::path(xlsx).filename(), "M240_Lot_7 Group 12.xlsx");
        int status = 0;
        return Shell("/usr/bin/python3 " +
                         Quoted(tnx::test::SourceDir() + "/tests/reports/compare_xlsx.py") + " " +
                         Quoted(xls) + " " + Quoted(xlsx) + (libreoffice ? " --libreoffice" : ""),
                     status);
    }
};

TEST_F(XlsxExport, SameSheetsCellsBoldAndWidthsAsTheXls) {
    rec->TestName = "Lot \"7\", caf\xe9";
    // The quoted, comma-bearing Windows-1252 name and the extra raw-data sheet widen what the
    // comparison must match.
    settings.AddRawToStdExcel = true;
    EXPECT_EQ(compare(false), "same\n");
}

TEST_F(XlsxExport, LibreOfficeReadsTheSameValues) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup.sh installs "
                        "libreoffice-calc-nogui";
    EXPECT_EQ(compare(true), "same\n");
}

// A target inside a missing folder throws XlsError for both .xlsx and CSV. The scratch folder
// stays empty afterwards, so neither a partial file nor the folder is created.
TEST_F(XlsxExport, AFolderThatIsGoneFailsWithoutAFile) {
    const std::string file = (dir.path() / "gone" / "x.xlsx").string();
    EXPECT_THROW(WriteGroupExport(inputs(), file, ExportFormat::Xlsx), xls::XlsError);
    EXPECT_THROW(
        WriteGroupExport(inputs(), (dir.path() / "gone" / "x.csv").string(), ExportFormat::Csv),
        xls::XlsError);
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace tnx
