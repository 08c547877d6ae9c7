/*
 * Implements the in-memory workbook. Cells hold UTF-16 text or finite numbers, and each sheet
 * keeps its cells and pixel widths in ordered maps keyed for row-then-column iteration. The
 * workbook owns its sheets through unique_ptr, so references survive later additions. Names pass
 * checkedName for the format's limits and case-insensitive uniqueness before being stored. Saving
 * feeds buildWorkbookStream into buildCompoundFile and writes the result through
 * writeFileReplacing.
 */
#include "xls/workbook.h"

#include <algorithm>
#include <cmath>

#include "xls/compound_file.h"
#include "xls/file_output.h"
#include "xls/shared_strings.h"
#include "xls/unicode_text.h"
#include "xls/workbook_stream.h"
#include "xls/xls_error.h"

namespace tnx::xls {

namespace {

constexpr double kZeroDigitPixels = 7.0;             // "0" of Arial 10 at 96 dpi
constexpr std::uint16_t kMaxWidthUnits = 255 * 256;  // 255 characters
constexpr std::size_t kMaxSheetNameLength = 31;

// Letter case as sheet names compare: ASCII and the Latin-1 letters, which covers the names the
// program gives its sheets and what an operator types on a Western keyboard.
char16_t foldCase(char16_t c) {
    // Only ASCII capitals and 0xC0..0xDE except 0xD7 gain 0x20, so 0xC4 becomes 0xE4; every other
    // character compares as it is.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    // Lengths are compared in UTF-16 units first, so "Data" and "DATA" match but names of
    // different lengths never do.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

void checkAddress(int row, int column) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        throw XlsError(XlsErrorKind::CellOutOfRange,
                       "Cell row " + std::to_string(row) + ", column " + std::to_string(column) +
                           " is outside a worksheet (rows 0-65535, columns 0-255).");
    }
}

}  // namespace

std::uint16_t columnWidthToFileUnits(double pixels) {
    // 100 pixels gives round(100 * 256 / 7) = 3657. A negative result clamps to 0, and anything
    // above 255 characters clamps to 65280.
    const double units = std::round(pixels * 256.0 / kZeroDigitPixels);
    return std::uint16_t(std::clamp(units, 0.0, double(kMaxWidthUnits)));
}

void Cell::setValue(std::string_view utf8Text) {
    std::u16string text = utf8ToUtf16(utf8Text);
    // Truncating to the cut length keeps surrogate pairs whole, so a text can end one unit below
    // 32767.
    text.resize(cutUtf16(text, kMaxTextLength).size());
    text_ = std::move(text);
    number_ = 0;
    type_ = CellType::Text;
}

void Cell::setValue(double number) {
    // The check comes before any field changes, so a rejected value leaves the cell as it was.
    if (!std::isfinite(number))
        throw XlsError(XlsErrorKind::InvalidValue,
                       "A cell cannot hold a value that is not a number.");
    number_ = number;
    text_.clear();
    type_ = CellType::Number;
}

std::string Sheet::name() const {
    return utf16ToUtf8(name_);
}

Cell& Sheet::cell(int row, int column) {
    checkAddress(row, column);
    // operator[] creates an empty cell on first access; row 1, column 0 lands at key 256.
    return cells_[cellKey(row, column)];
}

const Cell* Sheet::findCell(int row, int column) const {
    // Unlike cell, an outside address yields nullptr instead of throwing, and nothing is created.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return nullptr;
    const auto it = cells_.find(cellKey(row, column));
    return it == cells_.end() ? nullptr : &it->second;
}

void Sheet::setColumnWidth(int column, double pixels) {
    checkAddress(0, column);
    if (!std::isfinite(pixels) || pixels < 0) {
        throw XlsError(XlsErrorKind::InvalidValue,
                       "Column width " + std::to_string(pixels) + " is not a width.");
    }
    widths_[column] = pixels;
}

std::optional<double> Sheet::columnWidth(int column) const {
    const auto it = widths_.find(column);
    if (it == widths_.end()) return std::nullopt;
    return it->second;
}

Workbook::Workbook() {
    sheets_.push_back(std::make_unique<Sheet>(u"Sheet1"));
}

std::u16string Workbook::checkedName(std::string_view utf8Name, int ignoreIndex) const {
    std::u16string name = utf8ToUtf16(utf8Name);
    const bool badLength = name.empty() || name.size() > kMaxSheetNameLength;
    const bool badChar = name.find_first_of(u"[]:*?/\\") != std::u16string::npos;
    // Excel refuses a name that begins or ends with an apostrophe: it quotes sheet names with it.
    const bool badQuote = !name.empty() && (name.front() == u'\'' || name.back() == u'\'');
    if (badLength || badChar || badQuote) {
        throw XlsError(XlsErrorKind::InvalidSheetName,
                       "\"" + std::string(utf8Name) +
                           "\" is not a valid sheet name: 1 to 31 characters, none of []:*?/\\, "
                           "and no apostrophe at either end.");
    }
    for (int i = 0; i < sheetCount(); ++i) {
        // ignoreIndex skips the sheet being renamed, so it may keep its own name in a different
        // case; addSheet passes -1 so every sheet is checked.
        if (i != ignoreIndex && sameName(sheets_[std::size_t(i)]->name_, name)) {
            throw XlsError(
                XlsErrorKind::DuplicateSheetName,
                "The workbook already has a sheet named \"" + std::string(utf8Name) + "\".");
        }
    }
    return name;
}

void Workbook::setSheetName(int index, std::string_view utf8Name) {
    // Looking the sheet up first makes a bad index throw NoSuchSheet before the name is examined.
    Sheet& target = sheet(index);
    target.name_ = checkedName(utf8Name, index);
}

int Workbook::addSheet(std::string_view utf8Name) {
    sheets_.push_back(std::make_unique<Sheet>(checkedName(utf8Name, -1)));
    return sheetCount() - 1;
}

Sheet& Workbook::sheet(int index) {
    // Reuses the const overload's range check on this non-const object.
    return const_cast<Sheet&>(static_cast<const Workbook&>(*this).sheet(index));
}

const Sheet& Workbook::sheet(int index) const {
    if (index < 0 || index >= sheetCount()) {
        throw XlsError(XlsErrorKind::NoSuchSheet,
                       "The workbook has no sheet " + std::to_string(index) + ".");
    }
    return *sheets_[std::size_t(index)];
}

std::vector<std::uint8_t> Workbook::fileImage() const {
    return buildCompoundFile(buildWorkbookStream(*this));
}

void Workbook::save(const std::filesystem::path& file) const {
    writeFileReplacing(file, fileImage());
}

}  // namespace tnx::xls
