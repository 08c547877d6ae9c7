/*
 * Builds an xls workbook for one group and writes it out. BuildGroupWorkbook always fills a "Test
 * Setup" sheet. For the standard kind it adds "Test Data" and "Test Summary" sheets over the
 * record's selected grid columns. It adds a "Raw Time Data" sheet for the raw kind or when
 * settings ask, and a dispersion sheet last. Numeric cells go through Number and Rounded, so
 * non-finite values become "----" and rounded values match the printed report. WriteGroupWorkbook
 * serialises the book and passes the bytes to WriteExportFile, which throws when the write fails.
 */
#include "reports/workbook_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "compute/column_layout.h"
#include "compute/group_statistics.h"
#include "compute/shot_computation.h"
#include "compute/shot_results.h"
#include "core/number_format.h"
#include "core/parameter_binding.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "core/unit_system.h"
#include "library/test_templates.h"
#include "reports/dispersion_sheet.h"
#include "reports/output_name.h"
#include "reports/report_text.h"
#include "xls/xls_error.h"

namespace tnx {

namespace {

// Text shown where a value is absent or cannot be stored.
constexpr const char* kMissing = "----";

void Text(xls::Sheet& sheet, int row, int column, const std::string& text, bool bold = false) {
    xls::Cell& c = sheet.cell(row, column);
    c.setValue(text);
    c.setBold(bold);
}

// A value the format cannot store (a NaN or infinite time in a damaged record) is shown as the
// report shows a value it cannot print, so one bad number does not cost the whole workbook.
void Number(xls::Sheet& sheet, int row, int column, double value) {
    if (std::isfinite(value))
        sheet.cell(row, column).setValue(value);
    else
        sheet.cell(row, column).setValue(std::string(kMissing));
}

void Label(xls::Sheet& sheet, int row, int column, const std::string& text) {
    Text(sheet, row, column, text, true);
}

// A value as the report prints it, stored as the number that text reads as.
void Rounded(xls::Sheet& sheet, int row, int column, double value, int decimals) {
    // Formatted 15 wide with the report's decimals, then parsed back, so the cell holds the number
    // the report's text reads as rather than the unrounded value.
    const std::string text = FormatFixed(value, 15, decimals);
    const auto number = ParseFloat(text);
    if (number)
        Number(sheet, row, column, *number);
    else
        Text(sheet, row, column, text);  // the exponent form of an absurd value reads as text
}

// --- "Test Setup" ---

// The numbers of the set-up page as the page shows them.
double FieldNumber(const ParameterTable& table, const TestRecord& rec, Parameter p) {
    return table.shownValue(p, StoredNumber(rec, p));
}

std::string FieldText(const TestRecord& rec, Parameter p) {
    return Trim(StoredText(rec, p));
}

void FillSetupSheet(xls::Sheet& s, const WorkbookInputs& in) {
    // Nine columns, A to I, three per block: label, value, unit.
    static constexpr double kWidths[] = {100, 150, 60, 120, 150, 60, 120, 150, 60};
    for (int c = 0; c < 9; ++c) s.setColumnWidth(c, kWidths[c]);

    const TestRecord& rec = in.rec;
    const ParameterTable& t = in.table;
    const UnitSystem& u = in.units;
    const LoadRecord& load = rec.Load;

    // Test block, columns A to C.
    Label(s, 1, 0, "Test:");
    Text(s, 1, 1, FieldText(rec, Parameter::TestName));
    // The group number sits beside the test name in column C.
    Number(s, 1, 2, rec.GroupNo.get());
    Label(s, 2, 0, "Operator:");
    Text(s, 2, 1, FieldText(rec, Parameter::Operator));
    Label(s, 3, 0, "Test Bay:");
    Text(s, 3, 1, FieldText(rec, Parameter::TestBay));
    struct Row {
        const char* label;
        Parameter parameter;
        std::string unit;
    };
    const Row rows[] = {
        {"Muzl to Scr1:", Parameter::MuzlToScr1, u.label(UnitKind::Distance)},
        {"Scr1 to Scr2:", Parameter::Scr1ToScr2, u.label(UnitKind::Distance)},
        {"Muzl to Trgt:", Parameter::MuzlToTrgt, u.label(UnitKind::Distance)},
        {"Target Size:", Parameter::TrgtSize, u.label(UnitKind::SmallLength)},
        {"Target Velocity:", Parameter::TrgtVel, u.label(UnitKind::Velocity)},
        {"Temperature:", Parameter::Temp, u.label(UnitKind::Temperature)},
        {"Humidity:", Parameter::Humid, "%"},
        {"Altitude:", Parameter::Alt, u.label(UnitKind::Distance)},
        {"Baro Press:", Parameter::Baro, u.label(UnitKind::Pressure)},
    };
    // The nine numeric rows take rows 4 to 12, each with its unit label in column C.
    int row = 4;
    for (const Row& r : rows) {
        Label(s, row, 0, r.label);
        Number(s, row, 1, FieldNumber(t, rec, r.parameter));
        Label(s, row, 2, r.unit);
        ++row;
    }
    const Stamp stamp = StampOf(rec.TestDate, in.settings.DateFormat);
    // The date label reads "Test Edit:" for an edited record.
    Label(s, 13, 0, rec.Edited ? "Test Edit:" : "Test Date:");
    Text(s, 13, 1, stamp.date);
    Label(s, 14, 0, "Test Time:");
    Text(s, 14, 1, stamp.time);
    Label(s, 15, 0, "File:");
    Text(s, 15, 1, in.testFile);
    // Folder rows follow the file row; when AutoGenerateReport is off, the export folder moves up
    // to row 16.
    int folderRow = 16;
    if (in.settings.AutoGenerateReport) {
        Label(s, folderRow, 0, "Report Folder:");
        Text(s, folderRow++, 1, in.settings.AutoReportFolder);
    }
    if (in.settings.AutoExportTest) {
        Label(s, folderRow, 0, "Export Folder:");
        Text(s, folderRow, 1, in.settings.AutoExportFolder);
    }

    // Gun block, columns D to F.
    Label(s, 1, 3, "Gun:");
    Text(s, 1, 4, FieldText(rec, Parameter::GunName));
    Label(s, 2, 3, "Mfg / Model:");
    Text(s, 2, 4, FieldText(rec, Parameter::MfgModel));
    Label(s, 3, 3, "Caliber:");
    Text(s, 3, 4, FieldText(rec, Parameter::Caliber));
    Label(s, 4, 3, "Serial #:");
    Text(s, 4, 4, FieldText(rec, Parameter::SerNo));
    Label(s, 5, 3, "Maximum ROF:");
    Number(s, 5, 4, FieldNumber(t, rec, Parameter::RateOfFire));
    Label(s, 5, 5, "RPM");

    // Load block, columns G to I.
    Label(s, 1, 6, "Load:");
    Text(s, 1, 7, FieldText(rec, Parameter::LoadName));
    Label(s, 2, 6, "Bullet Mfg:");
    Text(s, 2, 7, FieldText(rec, Parameter::BullMfg));
    Label(s, 3, 6, "Bullet Wgt:");
    Number(s, 3, 7, FieldNumber(t, rec, Parameter::BullWgt));
    Label(s, 3, 8, u.label(UnitKind::BulletWeight));
    Label(s, 4, 6, "Bullet Style:");
    Text(s, 4, 7, FieldText(rec, Parameter::BullStyle));
    Label(s, 5, 6, "G1 B.C.:");
    Number(s, 5, 7, FieldNumber(t, rec, Parameter::BC));
    Label(s, 6, 6, "Powder:");
    Text(s, 6, 7, FieldText(rec, Parameter::Powder));
    Label(s, 7, 6, "Powder Wgt:");
    Number(s, 7, 7, FieldNumber(t, rec, Parameter::PowderWgt));
    Label(s, 7, 8, u.label(UnitKind::Weight));
    Label(s, 8, 6, "Lot Number:");
    Text(s, 8, 7, FieldText(rec, Parameter::LotNumber));
    Label(s, 9, 6, "Primer:");
    Text(s, 9, 7, FieldText(rec, Parameter::Primer));
    Label(s, 10, 6, "Brass:");
    Text(s, 10, 7, FieldText(rec, Parameter::Brass));
    // The captions of load rows 12 and 13 come from the load and the settings rather than fixed
    // text.
    Label(s, 11, 6, LoadCaption12(load, in.settings));
    Text(s, 11, 7, FieldText(rec, Parameter::Load12));
    Label(s, 12, 6, LoadCaption13(load, in.settings));
    Text(s, 12, 7, FieldText(rec, Parameter::Load13));
    Label(s, 13, 6, "Note:");
    // The memo's lines each followed by a blank, trimmed, runs of blanks made one.
    Text(s, 13, 7, CleanNote(load.LoadNote.str()));
}

// --- "Test Data" and "Test Summary" ---

bool IsMuzzleColumn(ShotColumn c) {
    // The columns that take the "Muzzle" group heading; IsTargetColumn gives those under "Target".
    return c == ColMuzzleTime || c == ColMuzzleROF || c == ColVelocity;
}
bool IsTargetColumn(ShotColumn c) {
    return c == ColTargetTime || c == ColTargetROF || c == ColHorz || c == ColVert;
}

void GroupHeadings(xls::Sheet& s, int column, ShotColumn c) {
    if (IsMuzzleColumn(c)) Label(s, 1, column, "Muzzle");
    if (IsTargetColumn(c)) Label(s, 1, column, "Target");
    // Row 1 holds the group word, row 2 the trimmed column name; the round number gets only the
    // name.
    Label(s, 2, column, Trim(ShotColumnHeadings()[c]));
}

// One shot value as the report's shot row prints it.
void ShotCell(xls::Sheet& s, int row, int column, ShotColumn c, const ShotResult& r, int n,
              const UnitSystem& u, int positionDecimals) {
    auto rate = [&](double rof) {
        // Only a positive rate is stored as a number; shot 1 shows "xxx" and any other shot
        // "----".
        if (IsPositive(rof))
            Rounded(s, row, column, rof, 0);
        else
            Text(s, row, column, n == 1 ? "xxx" : kMissing);
    };
    auto position = [&](double v) {
        if (IsPresent(v))
            Rounded(s, row, column, u.toDisplay(UnitKind::SmallLength, v), positionDecimals);
        else
            Text(s, row, column, kMissing);
    };
    switch (c) {
        case ColRnd:
            Number(s, row, column, n);
            break;
        case ColMuzzleTime:
        case ColTargetTime: {
            const double time = c == ColMuzzleTime ? r.MuzzleTime : r.TargetTime;
            // A negative time means none; muzzle time keeps 6 decimals, target time 5.
            if (time >= 0)
                Rounded(s, row, column, time, c == ColMuzzleTime ? 6 : 5);
            else
                Text(s, row, column, kMissing);
            break;
        }
        case ColMuzzleROF:
            rate(r.MuzzleROF);
            break;
        case ColTargetROF:
            rate(r.TargetROF);
            break;
        case ColVelocity:
            if (IsPositive(r.Velocity))
                Rounded(s, row, column, u.toDisplay(UnitKind::Velocity, r.Velocity), 0);
            else
                Text(s, row, column, kMissing);
            break;
        case ColHorz:
            position(r.Horz);
            break;
        case ColVert:
            position(r.Vert);
            break;
        // The count value is not a column, so nothing is written.
        case kShotColumns:
            break;
    }
}

void FillDataSheet(xls::Sheet& s, const WorkbookInputs& in, const std::vector<ShotColumn>& grid,
                   int positionDecimals) {
    for (size_t k = 0; k < grid.size(); ++k) GroupHeadings(s, int(k), grid[k]);
    const int shots = ShotsOf(in.rec);
    for (int n = 1; n <= shots; ++n) {
        // Shot rows begin at row 3, below the two heading rows.
        const int row = 2 + n;
        for (size_t k = 0; k < grid.size(); ++k) {
            // An omitted shot keeps its round number and shows "----" in every other column.
            if (grid[k] != ColRnd && in.rec.omitted(n))
                Text(s, row, int(k), kMissing);
            else
                ShotCell(s, row, int(k), grid[k], in.results[n], n, in.units, positionDecimals);
        }
    }
}

void FillSummarySheet(xls::Sheet& s, const WorkbookInputs& in, const std::vector<ShotColumn>& grid,
                      int positionDecimals) {
    const GroupStats& st = in.stats;
    const UnitSystem& u = in.units;
    static constexpr std::array<const char*, 5> kRows = {"Avg", "SD", "HI", "LO", "ES"};
    for (int r = 0; r < 5; ++r) Label(s, 3 + r, 0, kRows[r]);
    auto fields = [](const StatBlock& b) {
        return std::array<double, 5>{b.Avg, b.SD, b.High, b.Low, b.ES};
    };
    // Statistic columns are packed from column 1, next to the row labels in column 0, so they need
    // not line up with the data sheet's columns.
    int column = 1;
    for (ShotColumn c : grid) {
        const StatBlock* block = nullptr;
        bool position = false;
        UnitKind kind = UnitKind::None;
        switch (c) {
            case ColMuzzleROF:
                block = &st.MuzzleROF;
                break;
            case ColVelocity:
                block = &st.Velocity;
                kind = UnitKind::Velocity;
                break;
            case ColTargetROF:
                block = &st.TargetROF;
                break;
            case ColHorz:
                block = &st.Horz;
                position = true;
                break;
            case ColVert:
                block = &st.Vert;
                position = true;
                break;
            default:
                continue;  // round number and the two times have no statistics
        }
        GroupHeadings(s, column, c);
        const auto values = fields(*block);
        for (int r = 0; r < 5; ++r) {
            const double v = values[r];
            if (position) {
                if (IsPresent(v))
                    Rounded(s, 3 + r, column, u.toDisplay(UnitKind::SmallLength, v),
                            positionDecimals);
                else
                    Text(s, 3 + r, column, kMissing);
            } else if (v >= 0) {
                Rounded(s, 3 + r, column, kind == UnitKind::None ? v : u.toDisplay(kind, v), 0);
            } else {
                Text(s, 3 + r, column, kMissing);
            }
        }
        ++column;
    }
    // Mean radius in the row below, placed by the grid number of the vertical column.
    const auto vert = std::find(grid.begin(), grid.end(), ColVert);
    if (vert != grid.end()) {
        // The label goes at the grid index of the vertical column, less 3. With a grid of eight
        // columns, Vert is index 7, so the label goes in column 4 and the value in column 5, below
        // the Horz and Vert statistics.
        const int at = int(vert - grid.begin()) + 1 - 4;
        Label(s, 8, at, "Mean Radius");
        if (IsPresent(st.MeanRadius))
            Rounded(s, 8, at + 1, u.toDisplay(UnitKind::SmallLength, st.MeanRadius),
                    positionDecimals);
        else
            Text(s, 8, at + 1, kMissing);
    }
}

// --- "Raw Time Data" ---

void FillRawSheet(xls::Sheet& s, const TestRecord& rec) {
    // Headings go in row 1 and shots from row 2.
    Label(s, 0, 1, "Times are in microseconds");
    static constexpr std::array<const char*, 7> kHeadings = {
        "Rnd", "Screen 1", "Screen 2", "Mic. A", "Mic. B", "Mic. C", "Mic. D"};
    for (int c = 0; c < 7; ++c) Label(s, 1, c, kHeadings[c]);
    const int shots = ShotsOf(rec);
    for (int n = 1; n <= shots; ++n) {
        // The round number goes in column 0, and channels 1 to 6 in columns 1 to 6, each time
        // multiplied by 10^6 to match the sheet's microsecond note.
        Number(s, 1 + n, 0, n);
        // Full precision, negative "no event" marks included, as the unit delivered them.
        for (int channel = 1; channel <= 6; ++channel)
            Number(s, 1 + n, channel, rec.time(channel, n) * 1000000.0);
    }
}

}  // namespace

xls::Workbook BuildGroupWorkbook(const WorkbookInputs& in) {
    xls::Workbook book;
    // Sheet 0 exists in a new workbook and becomes the set-up sheet.
    book.setSheetName(0, "Test Setup");
    FillSetupSheet(book.sheet(0), in);
    const bool standard = in.kind == ExportKind::Standard;
    if (standard) {
        // The grid comes from the record's measurement selection; the data and summary sheets
        // share it, so both list the same quantities.
        const std::vector<ShotColumn> grid = SelectedColumns(MeasureSelection::FromRecord(in.rec));
        const int decimals = in.table.entry(Parameter::Target).DPFormat;
        FillDataSheet(book.sheet(book.addSheet("Test Data")), in, grid, decimals);
        FillSummarySheet(book.sheet(book.addSheet("Test Summary")), in, grid, decimals);
    }
    // The raw kind always gets the raw sheet; the standard kind gets it only with AddRawToStdExcel
    // set.
    if (!standard || in.settings.AddRawToStdExcel)
        FillRawSheet(book.sheet(book.addSheet("Raw Time Data")), in.rec);
    // Last, so that the other sheets keep their places for whatever reads them by position.
    if (standard && in.settings.DispersionSheet)
        FillDispersionSheet(book.sheet(book.addSheet(kDispersionSheetName)), in.rec, in.results,
                            in.units, in.table);
    return book;
}

std::string GroupWorkbookName(const std::string& folder, const std::string& testName, int group,
                              ExportKind kind) {
    // The raw kind's file is told apart by " Raw" before the extension.
    return GroupFileName(folder, testName, group,
                         kind == ExportKind::RawData ? " Raw.xls" : ".xls");
}

std::string WriteGroupWorkbook(const WorkbookInputs& in, const std::string& file,
                               const OutputRules& rules) {
    // The whole book is built and serialised in memory before anything is written.
    return WriteExportFile(file, rules, BuildGroupWorkbook(in).fileImage(), "workbook");
}

std::string WriteExportFile(const std::string& file, const OutputRules& rules,
                            std::span<const std::uint8_t> bytes, const std::string& kind) {
    const WrittenFile written = WriteOutputFile(file, rules, bytes, kind);
    // An empty path means the write failed; the error text is carried in an XlsError, so callers
    // handle it like other workbook errors.
    if (written.path.empty()) throw xls::XlsError(xls::XlsErrorKind::WriteFailed, written.error);
    return written.path.string();
}

}  // namespace tnx
