#pragma once
// The in-memory workbook that the export fills and saves once: sheets with names, cells addressed
// by 0-based row and column holding a text or a number, a bold flag per cell, and column widths.
// Saved as an Excel 97-2003 file (BIFF8 records in a compound document).
//
// Errors: every failure throws tnx::xls::XlsError (see xls_error.h). Text is passed in UTF-8.
//
//   tnx::xls::Workbook book;                       // one empty sheet at index 0
//   book.setSheetName(0, "Test Setup");
//   int data = book.addSheet("Test Data");
//   tnx::xls::Cell& c = book.sheet(data).cell(1, 0);
//   c.setValue("Muzzle");
//   c.setBold(true);
//   book.sheet(0).setColumnWidth(0, 100);
//   book.save("/path/Test Group 1.xls");

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tnx::xls {

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

// Column widths are given in screen pixels, as the program lays its sheets out; the file keeps
// them in 1/256 of the width of the digit "0" of the default font (Arial 10, 7 pixels at 96 dpi).
// So units = pixels * 256 / 7, rounded, capped at 255 characters, the most a column can be. This
// is the one place where that conversion is made.
std::uint16_t columnWidthToFileUnits(double pixels);

enum class CellType { Empty, Text, Number };

class Cell {
  public:
    // Stores a text. The format holds at most 32767 UTF-16 characters in a cell; longer texts are
    // cut to that length (never inside a surrogate pair) rather than refused, so a long note
    // cannot stop an export.
    void setValue(std::string_view utf8Text);
    void setValue(const char* utf8Text) {
        setValue(utf8Text == nullptr ? std::string_view() : std::string_view(utf8Text));
    }
    void setValue(const std::string& utf8Text) { setValue(std::string_view(utf8Text)); }
    // Stores a number with full double precision. NaN and infinities have no form in the file and
    // throw XlsError InvalidValue.
    void setValue(double number);
    // Whole numbers are stored as numbers too (and a literal 0 is not taken for a null text).
    template <std::integral T>
    void setValue(T number) {
        setValue(double(number));
    }
    void setBold(bool on) { bold_ = on; }

    CellType type() const { return type_; }
    bool bold() const { return bold_; }
    double number() const { return number_; }             // 0 unless a number
    const std::u16string& text() const { return text_; }  // empty unless a text

  private:
    CellType type_ = CellType::Empty;
    bool bold_ = false;
    double number_ = 0;
    std::u16string text_;
};

class Sheet {
  public:
    explicit Sheet(std::u16string name) : name_(std::move(name)) {}

    std::string name() const;
    const std::u16string& name16() const { return name_; }

    // The cell at 0-based row and column, created empty when absent. The reference stays valid
    // as long as the workbook lives. Throws XlsError CellOutOfRange beyond 65535 / 255.
    Cell& cell(int row, int column);
    const Cell* findCell(int row, int column) const;

    // Width in pixels, kept as passed (see columnWidthToFileUnits). Throws XlsError
    // CellOutOfRange for a bad column and InvalidValue for a negative or non-finite width.
    void setColumnWidth(int column, double pixels);
    std::optional<double> columnWidth(int column) const;

    // For the file writer: cells ordered by row, then column, keyed by cellKey.
    static std::uint32_t cellKey(int row, int column) {
        return std::uint32_t(row) << 8 | std::uint32_t(column);
    }
    static int rowOf(std::uint32_t key) { return int(key >> 8); }
    static int columnOf(std::uint32_t key) { return int(key & 0xFF); }
    const std::map<std::uint32_t, Cell>& cells() const { return cells_; }
    const std::map<int, double>& columnWidths() const { return widths_; }

  private:
    friend class Workbook;
    std::u16string name_;
    std::map<std::uint32_t, Cell> cells_;
    std::map<int, double> widths_;
};

class Workbook {
  public:
    // A workbook with one empty sheet, "Sheet1", at index 0.
    Workbook();

    int sheetCount() const { return int(sheets_.size()); }

    // Sheet names are 1 to 31 characters, hold none of []:*?/\ , do not begin or end with an
    // apostrophe, and differ from every other sheet's name without regard to letter case.
    // Throws XlsError InvalidSheetName, DuplicateSheetName or NoSuchSheet.
    void setSheetName(int index, std::string_view utf8Name);
    // Appends a sheet and returns its index.
    int addSheet(std::string_view utf8Name);

    // Throws XlsError NoSuchSheet. References stay valid as sheets are added.
    Sheet& sheet(int index);
    const Sheet& sheet(int index) const;

    // The complete file image that save writes.
    std::vector<std::uint8_t> fileImage() const;

    // Writes the workbook to `file`, replacing a file of that name. The bytes go to a temporary
    // file in the same folder that is renamed over the final name only when complete, so a failure
    // never leaves a partial workbook under that name. Throws XlsError WriteFailed or TooLarge.
    void save(const std::filesystem::path& file) const;

  private:
    std::u16string checkedName(std::string_view utf8Name, int ignoreIndex) const;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace tnx::xls
