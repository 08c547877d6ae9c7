/*
 * Produces an .xlsx image of the same Workbook through libxlsxwriter, which writes to a named
 * file. A ScratchFolder gives a private temporary folder, and the library builds and closes its
 * package there. The bytes are then read back into memory, and the folder is deleted when
 * xlsxFileImage returns. saveXlsx places the image with writeFileReplacing as the .xls save does.
 * Failures become XlsError WriteFailed through fail or check.
 */
#include "xls/xlsx_file.h"

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <fstream>
#include <iterator>
#include <string>

#include "xls/file_output.h"
#include "xls/unicode_text.h"
#include "xls/xls_error.h"

namespace tnx::xls {

namespace {

// The .xls is laid out in Arial 10; the .xlsx keeps it so that the same column widths fit.
constexpr const char* kFontName = "Arial";
constexpr double kFontSize = 10;

[[noreturn]] void fail(const std::string& reason) {
    throw XlsError(XlsErrorKind::WriteFailed, "The .xlsx workbook could not be written: " + reason);
}

// A private folder for libxlsxwriter's own file and its temporary parts, removed with all it
// holds when the image has been read back.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* base = ::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the trailing XXXXXX in
        // place, which is why a mutable buffer is passed.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnx-xlsx-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) fail("no temporary folder could be made.");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // remove_all with an error_code reports failure instead of throwing, so a folder that
        // cannot be removed is left behind rather than raising from the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) fail(std::string(what) + ": " + lxw_strerror(error) + ".");
}

void fillSheet(lxw_worksheet* ws, const Sheet& sheet, lxw_format* regular, lxw_format* bold) {
    for (const auto& [column, pixels] : sheet.columnWidths())
        check(worksheet_set_column_pixels(ws, lxw_col_t(column), lxw_col_t(column),
                                          std::uint32_t(pixels + 0.5), nullptr),
              "column width");
    for (const auto& [key, cell] : sheet.cells()) {
        const auto row = lxw_row_t(Sheet::rowOf(key));
        const auto col = lxw_col_t(Sheet::columnOf(key));
        lxw_format* format = cell.bold() ? bold : regular;
        switch (cell.type()) {
            case CellType::Number:
                check(worksheet_write_number(ws, row, col, cell.number(), format), "number");
                break;
            case CellType::Text:
                check(
                    worksheet_write_string(ws, row, col, utf16ToUtf8(cell.text()).c_str(), format),
                    "text");
                break;
            case CellType::Empty:
                // As in the .xls: an empty cell is kept only for its bold.
                if (cell.bold()) check(worksheet_write_blank(ws, row, col, bold), "blank");
                break;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> xlsxFileImage(const Workbook& book) {
    ScratchFolder scratch;
    const std::string file = (scratch.path() / "book.xlsx").string();
    // Kept as a named, non-const string because options.tmpdir points into it and must stay valid
    // while the workbook is open.
    std::string tmpdir = scratch.path().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
    if (wb == nullptr) fail("the library could not start a workbook.");

    // Formats belong to the workbook and are freed with it; fill throws only after they are made,
    // so the workbook is closed on every path.
    lxw_format* regular = workbook_add_format(wb);
    format_set_font_name(regular, kFontName);
    format_set_font_size(regular, kFontSize);
    lxw_format* bold = workbook_add_format(wb);
    format_set_font_name(bold, kFontName);
    format_set_font_size(bold, kFontSize);
    format_set_bold(bold);
    try {
        for (int i = 0; i < book.sheetCount(); ++i) {
            const Sheet& sheet = book.sheet(i);
            lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name().c_str());
            if (ws == nullptr) fail("the sheet \"" + sheet.name() + "\" could not be added.");
            fillSheet(ws, sheet, regular, bold);
        }
    } catch (...) {
        // Closing on failure releases the workbook before the error propagates; the scratch folder
        // is then removed by its destructor.
        workbook_close(wb);
        throw;
    }
    // workbook_close writes the package and frees the workbook, so errors from the final write
    // surface here.
    check(workbook_close(wb), "closing the package");

    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A successful read ends at end of file; any other failed state means the read itself went
    // wrong.
    if (!in.good() && !in.eof()) fail("the finished package could not be read back.");
    if (image.empty()) fail("the library wrote an empty package.");
    return image;
}

void saveXlsx(const Workbook& book, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> image = xlsxFileImage(book);
    // Writes through the same temporary-file-and-rename path as the .xls save.
    writeFileReplacing(file, image);
}

}  // namespace tnx::xls
