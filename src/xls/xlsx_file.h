#pragma once
// The same in-memory workbook saved as an Office Open XML workbook (.xlsx), for the office
// programs that open the 97-2003 format only in a compatibility mode. libxlsxwriter writes the
// package; the sheets, cells, bold labels and column widths are those of the .xls, every number
// in the General format as there.
//
// Errors: every failure throws tnx::xls::XlsError, WriteFailed when the file cannot be written
// (nothing is then left under its name) and InvalidValue for what the format cannot hold.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "xls/workbook.h"

namespace tnx::xls {

// The complete .xlsx file image of `book`.
std::vector<std::uint8_t> xlsxFileImage(const Workbook& book);

// Writes the .xlsx image to `file` through a temporary file renamed over it when complete.
void saveXlsx(const Workbook& book, const std::filesystem::path& file);

}  // namespace tnx::xls
