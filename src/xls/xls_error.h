#pragma once
// Every failure of the workbook writer is reported by throwing XlsError. The export builds a
// workbook and saves it in one go and has nothing sensible to do half-way, so an exception that
// the report job catches at its boundary is the natural shape; `kind()` tells the cases apart.

#include <stdexcept>
#include <string>

namespace tnx::xls {

enum class XlsErrorKind {
    InvalidSheetName,    // empty, longer than 31 characters, or holding one of []:*?/\ .
    DuplicateSheetName,  // equal to another sheet's name without regard to letter case
    NoSuchSheet,         // sheet index out of range
    CellOutOfRange,      // row beyond 65535 or column beyond 255 (the format's limits)
    InvalidValue,        // a number the format cannot store (NaN, infinity) or a bad column width
    TooLarge,            // the file would need more FAT sectors than the header can list
    WriteFailed,         // the file could not be written; nothing is left under its name
};

class XlsError : public std::runtime_error {
  public:
    XlsError(XlsErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    XlsErrorKind kind() const noexcept { return kind_; }

  private:
    XlsErrorKind kind_;
};

}  // namespace tnx::xls
