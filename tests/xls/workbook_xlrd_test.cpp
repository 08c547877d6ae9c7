// Round trips through python3-xlrd, a reader nobody here wrote: what the writer saves must come
// back with the same sheets, cell types, values, bold and column widths.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "xls/workbook.h"
#include "xls_test_support.h"

namespace tnx::xls {
namespace {

using test::kXlrdBlank;
using test::kXlrdNumber;
using test::kXlrdText;
using test::ReadBook;
using test::ReadCell;
using test::readWithXlrd;
using test::ScratchDir;

// Saves the book under dir/name and reads it back. If xlrd fails, the first 2000 characters of its
// output go into the failure message. The ReadBook is returned anyway, so the later checks still
// show what differs.
ReadBook saveAndRead(const Workbook& book, const ScratchDir& dir, const std::string& name) {
    const auto file = dir.path() / name;
    book.save(file);
    ReadBook read = readWithXlrd(file);
    EXPECT_TRUE(read.ok) << "xlrd said:\n" << read.output.substr(0, 2000);
    return read;
}

// For a cell xlrd did not report, this returns a default ReadCell (type 0, not bold), so checks on
// it fail on the type instead of reading past end(). The object is static, so the returned
// reference stays valid.
const ReadCell& cellAt(const test::ReadSheet& sheet, int row, int column) {
    static const ReadCell missing{};
    const auto it = sheet.cells.find({row, column});
    return it == sheet.cells.end() ? missing : it->second;
}

// Every check names the sheet, row and column, since the loops below check many cells with the
// same helper.
void expectText(const test::ReadSheet& sheet, int row, int column, const std::string& text,
                bool bold) {
    const ReadCell& cell = cellAt(sheet, row, column);
    EXPECT_EQ(cell.type, kXlrdText) << sheet.name << " row " << row << " column " << column;
    EXPECT_EQ(cell.text, text) << sheet.name << " row " << row << " column " << column;
    EXPECT_EQ(cell.bold, bold) << sheet.name << " row " << row << " column " << column;
}

// Checks type, exact value and bold of one number cell.
void expectNumber(const test::ReadSheet& sheet, int row, int column, double number, bool bold) {
    const ReadCell& cell = cellAt(sheet, row, column);
    EXPECT_EQ(cell.type, kXlrdNumber) << sheet.name << " row " << row << " column " << column;
    // Bit for bit: the file keeps the whole double.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(cell.number), std::bit_cast<std::uint64_t>(number))
        << sheet.name << " row " << row << " column " << column << ": " << cell.number
        << " != " << number;
    // Bold is checked separately from the value, so a formatted cell must carry the same double as
    // a plain one.
    EXPECT_EQ(cell.bold, bold) << sheet.name << " row " << row << " column " << column;
}

TEST(XlsXlrdRoundTrip, SheetsInOrderWithValuesBoldAndWidths) {
    Workbook book;
    book.setSheetName(0, "Test Setup");
    EXPECT_EQ(book.addSheet("Test Data"), 1);
    EXPECT_EQ(book.addSheet("Empty"), 2);
    EXPECT_EQ(book.addSheet("Raw Time Data"), 3);

    Sheet& setup = book.sheet(0);
    const double widths[] = {100, 150, 60, 120, 150, 60, 120, 150, 60};
    for (int c = 0; c < 9; ++c) setup.setColumnWidth(c, widths[c]);
    setup.cell(1, 0).setValue("Test:");
    setup.cell(1, 0).setBold(true);
    setup.cell(1, 1).setValue("M240 lot 7");
    setup.cell(1, 2).setValue(12);
    setup.cell(4, 1).setValue(15.5);
    setup.cell(4, 2).setValue("ft");
    setup.cell(4, 2).setBold(true);
    setup.cell(9, 2).setValue("°C");
    setup.cell(9, 2).setBold(true);
    setup.cell(2, 5).setBold(true);  // bold but empty: kept as a formatted blank
    setup.cell(3, 5);                // created, never set: not written

    // Covers a repeating fraction, large and tiny magnitudes, the smallest denormal, zero, and
    // values that need all 17 significant digits. The bit-for-bit check in expectNumber fails if
    // any of them lose precision in the file.
    const double numbers[] = {3.141592653589793,
                              1.0 / 3.0,
                              -99999.0,
                              -0.000123456789012345,
                              1e300,
                              -1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              0.0,
                              -2851.0000000000005,
                              9007199254740993.0};
    Sheet& data = book.sheet(1);
    data.cell(2, 0).setValue("Rnd");
    data.cell(2, 0).setBold(true);
    // Each row holds its index in column 0 and the number twice, plain and bold.
    for (int i = 0; i < int(std::size(numbers)); ++i) {
        data.cell(3 + i, 0).setValue(double(i + 1));
        data.cell(3 + i, 1).setValue(numbers[i]);
        data.cell(3 + i, 2).setValue(numbers[i]);
        data.cell(3 + i, 2).setBold(true);
    }
    // Sheet 2 ("Empty") gets no cells and must still be written in its place.
    Sheet& raw = book.sheet(3);
    raw.cell(0, 1).setValue("Times are in microseconds");
    raw.cell(0, 1).setBold(true);
    raw.cell(2, 1).setValue(-1000000.0);

    // The temporary ScratchDir lives to the end of this full expression. That is after
    // readWithXlrd has read the file, and the ReadBook is returned by value.
    const ReadBook read = saveAndRead(book, ScratchDir(), "Test Group 12.xls");
    ASSERT_EQ(read.sheets.size(), 4u);
    EXPECT_EQ(read.sheets[0].name, "Test Setup");
    EXPECT_EQ(read.sheets[1].name, "Test Data");
    EXPECT_EQ(read.sheets[2].name, "Empty");
    EXPECT_EQ(read.sheets[3].name, "Raw Time Data");

    const auto& s0 = read.sheets[0];
    ASSERT_EQ(s0.widths.size(), 9u);
    // xlrd reports widths in 1/256 characters: 100 / 7 × 256 = 3657.14, kept as 3657.
    EXPECT_EQ(s0.widths.at(0), 3657);  // 100 px = 100 / 7 characters of Arial 10
    for (int c = 0; c < 9; ++c) EXPECT_EQ(s0.widths.at(c), columnWidthToFileUnits(widths[c]));
    expectText(s0, 1, 0, "Test:", true);
    expectText(s0, 1, 1, "M240 lot 7", false);
    expectNumber(s0, 1, 2, 12.0, false);
    expectNumber(s0, 4, 1, 15.5, false);
    expectText(s0, 4, 2, "ft", true);
    expectText(s0, 9, 2, "°C", true);
    // Seven cells come back: the six with values plus the bold blank. Cell (3,5) was only created,
    // so it is absent.
    EXPECT_EQ(cellAt(s0, 2, 5).type, kXlrdBlank);
    EXPECT_TRUE(cellAt(s0, 2, 5).bold);
    EXPECT_EQ(s0.cells.size(), 7u);

    const auto& s1 = read.sheets[1];
    EXPECT_TRUE(s1.widths.empty());
    expectText(s1, 2, 0, "Rnd", true);
    for (int i = 0; i < int(std::size(numbers)); ++i) {
        expectNumber(s1, 3 + i, 0, double(i + 1), false);
        expectNumber(s1, 3 + i, 1, numbers[i], false);
        expectNumber(s1, 3 + i, 2, numbers[i], true);
    }

    EXPECT_TRUE(read.sheets[2].cells.empty());
    expectText(read.sheets[3], 0, 1, "Times are in microseconds", true);
    expectNumber(read.sheets[3], 2, 1, -1000000.0, false);
}

TEST(XlsXlrdRoundTrip, LongAndNonLatinTextsSurvive) {
    const std::string latin(10000, 'a');
    std::string wide;
    // Every other character is an 'Ω', so the text cannot be stored 8-bit. Its 10000 UTF-16
    // characters take 20000 bytes, more than one record holds.
    for (int i = 0; i < 10000; ++i) wide += (i % 2) ? "Ω" : "x";  // forces UTF-16
    std::string tooLong;
    // 40000 characters is more than the 32767 that come back; only the first 32767 are expected.
    for (int i = 0; i < 40000; ++i) tooLong += char('A' + i % 26);

    Workbook book;
    book.setSheetName(0, "Überblick Ω");  // a UTF-16 sheet name
    Sheet& sheet = book.sheet(0);
    // The same long texts twice: the shared string table holds each once.
    sheet.cell(0, 0).setValue(latin);
    sheet.cell(0, 1).setValue(wide);
    sheet.cell(1, 0).setValue(latin);
    sheet.cell(1, 1).setValue(wide);
    sheet.cell(2, 0).setValue("µSec.");
    sheet.cell(2, 1).setValue("°C");
    sheet.cell(2, 2).setValue("Mündung 25 m – Ziel ✓ 🎯");
    sheet.cell(2, 3).setValue(tooLong);
    sheet.cell(2, 4).setValue("");
    // The lone 0xB5 byte is not valid UTF-8 and reads as Windows-1252 µ, so it must come back
    // equal to the UTF-8 "µSec." in row 2.
    sheet.cell(3, 0).setValue("\xB5Sec.");  // Windows-1252 text that was never converted

    const ReadBook read = saveAndRead(book, ScratchDir(), "texts.xls");
    ASSERT_EQ(read.sheets.size(), 1u);
    const auto& s = read.sheets[0];
    EXPECT_EQ(s.name, "Überblick Ω");
    expectText(s, 0, 0, latin, false);
    expectText(s, 0, 1, wide, false);
    expectText(s, 1, 0, latin, false);
    expectText(s, 1, 1, wide, false);
    expectText(s, 2, 0, "µSec.", false);
    expectText(s, 2, 1, "°C", false);
    expectText(s, 2, 2, "Mündung 25 m – Ziel ✓ 🎯", false);
    expectText(s, 2, 3, tooLong.substr(0, 32767), false);
    expectText(s, 2, 4, "", false);
    expectText(s, 3, 0, "µSec.", false);
}

TEST(XlsXlrdRoundTrip, ThousandRowsByEightColumns) {
    Workbook book;
    book.setSheetName(0, "Grid");
    Sheet& sheet = book.sheet(0);
    // For example r = 1, c = 2 gives 10 × 1.000001 − 4000.25 = −3990.24999.
    auto numberAt = [](int r, int c) { return (r * 8 + c) * 1.000001 - 4000.25; };
    auto textAt = [](int r, int c) {
        // r % 50 repeats each text every 50 rows, so many cells share one string.
        return "shot " + std::to_string(r % 50) + "/" + std::to_string(c);
    };
    for (int r = 0; r < 1000; ++r) {
        for (int c = 0; c < 8; ++c) {
            Cell& cell = sheet.cell(r, c);
            // A third of the cells hold text, chosen by (r + c) % 3, and every seventh row is
            // bold.
            if ((r + c) % 3 == 0)
                cell.setValue(textAt(r, c));
            else
                cell.setValue(numberAt(r, c));
            cell.setBold(r % 7 == 0);
        }
    }
    const ReadBook read = saveAndRead(book, ScratchDir(), "grid.xls");
    ASSERT_EQ(read.sheets.size(), 1u);
    const auto& s = read.sheets[0];
    // Every cell was given a value, so all 8000 must come back.
    ASSERT_EQ(s.cells.size(), 8000u);
    for (int r = 0; r < 1000; ++r) {
        for (int c = 0; c < 8; ++c) {
            if ((r + c) % 3 == 0)
                expectText(s, r, c, textAt(r, c), r % 7 == 0);
            else
                expectNumber(s, r, c, numberAt(r, c), r % 7 == 0);
        }
    }
}

}  // namespace
}  // namespace tnx::xls
