// The writer's errors: what is refused, with which kind, and that a refused save leaves no file.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "xls/compound_file.h"
#include "xls/workbook.h"
#include "xls/xls_error.h"
#include "xls_test_support.h"

namespace tnx::xls {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Returns the kind of the XlsError that the action throws, and also checks that its message is not
// empty. If nothing is thrown, a failure is recorded and WriteFailed is returned only so that the
// caller's comparison has a value; a test that expects WriteFailed still fails through
// ADD_FAILURE. Exceptions of other types are not caught and reach gtest.
template <typename F>
XlsErrorKind kindThrown(F&& action) {
    try {
        action();
    } catch (const XlsError& e) {
        EXPECT_NE(std::string(e.what()), "");
        return e.kind();
    }
    ADD_FAILURE() << "no XlsError thrown";
    return XlsErrorKind::WriteFailed;
}

TEST(XlsErrors, BadSheetNamesAreRefusedAndChangeNothing) {
    const std::string bad[] = {
        "",     std::string(32, 'n'), "a[b", "a]b", "a:b", "a*b", "a?b", "a/b", "a\\b", "'Data",
        "Data'"};
    for (const std::string& name : bad) {
        Workbook book;
        EXPECT_EQ(kindThrown([&] { book.setSheetName(0, name); }), XlsErrorKind::InvalidSheetName)
            << name;
        EXPECT_EQ(kindThrown([&] { book.addSheet(name); }), XlsErrorKind::InvalidSheetName) << name;
        EXPECT_EQ(book.sheetCount(), 1);
        EXPECT_EQ(book.sheet(0).name(), "Sheet1");
    }
    Workbook book;
    // The length limit counts characters, not UTF-8 bytes, and an apostrophe inside a name is
    // allowed.
    EXPECT_NO_THROW(book.addSheet(std::string(31, 'n')));               // the longest name
    EXPECT_NO_THROW(book.addSheet("ΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩ"));  // 31 characters, 62 bytes
    EXPECT_NO_THROW(book.addSheet("O'Brien"));
}

// Names are compared without regard to letter case, and this holds beyond ASCII: "ärger" collides
// with "Ärger".
TEST(XlsErrors, DuplicateNamesIgnoreLetterCase) {
    Workbook book;
    book.setSheetName(0, "Test Setup");
    book.addSheet("Ärger");
    EXPECT_EQ(kindThrown([&] { book.addSheet("TEST setup"); }), XlsErrorKind::DuplicateSheetName);
    EXPECT_EQ(kindThrown([&] { book.addSheet("ärger"); }), XlsErrorKind::DuplicateSheetName);
    EXPECT_EQ(kindThrown([&] { book.setSheetName(1, "test setup"); }),
              XlsErrorKind::DuplicateSheetName);
    EXPECT_EQ(book.sheetCount(), 2);
    // A sheet renamed to a case variant of its own name does not collide with itself.
    EXPECT_NO_THROW(book.setSheetName(0, "TEST SETUP"));  // its own name in other letters
    EXPECT_EQ(book.sheet(0).name(), "TEST SETUP");
}

// Rows run 0..65535 and columns 0..255. A width for column 256 is CellOutOfRange, while a negative
// width, NaN or an infinite value is InvalidValue. A new book has only sheet 0, so sheet(1) and
// index -1 throw NoSuchSheet.
TEST(XlsErrors, AddressesValuesAndSheetIndexesOutOfRange) {
    Workbook book;
    Sheet& sheet = book.sheet(0);
    EXPECT_NO_THROW(sheet.cell(65535, 255));
    EXPECT_EQ(kindThrown([&] { sheet.cell(65536, 0); }), XlsErrorKind::CellOutOfRange);
    EXPECT_EQ(kindThrown([&] { sheet.cell(0, 256); }), XlsErrorKind::CellOutOfRange);
    EXPECT_EQ(kindThrown([&] { sheet.cell(-1, 0); }), XlsErrorKind::CellOutOfRange);
    EXPECT_EQ(kindThrown([&] { sheet.setColumnWidth(256, 10); }), XlsErrorKind::CellOutOfRange);
    EXPECT_EQ(kindThrown([&] { sheet.setColumnWidth(0, -1); }), XlsErrorKind::InvalidValue);
    EXPECT_EQ(kindThrown([&] { sheet.cell(0, 0).setValue(std::nan("")); }),
              XlsErrorKind::InvalidValue);
    EXPECT_EQ(kindThrown([&] { sheet.cell(0, 0).setValue(-HUGE_VAL); }),
              XlsErrorKind::InvalidValue);
    EXPECT_EQ(kindThrown([&] { book.sheet(1); }), XlsErrorKind::NoSuchSheet);
    EXPECT_EQ(kindThrown([&] { book.setSheetName(-1, "x"); }), XlsErrorKind::NoSuchSheet);
}

TEST(XlsErrors, UnwritablePathsLeaveNoFile) {
    ScratchDir dir;
    std::ofstream(dir.path() / "plain file") << "x";
    fs::create_directory(dir.path() / "a folder");
    Workbook book;
    book.sheet(0).cell(0, 0).setValue("data");

    const fs::path targets[] = {
        dir.path() / "missing folder" / "book.xls",  // the folder does not exist
        dir.path() / "plain file" / "book.xls",      // a file where the folder should be
        dir.path() / "a folder",                     // the name is taken by a folder
    };
    // After all three failures the folder must still hold just its two prepared entries, and "a
    // folder" must stay empty. This shows that save neither created the target nor left a
    // temporary file anywhere.
    for (const auto& target : targets) {
        EXPECT_EQ(kindThrown([&] { book.save(target); }), XlsErrorKind::WriteFailed) << target;
    }
    // No temporary file left behind either.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a folder", "plain file"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "a folder"));
}

TEST(XlsErrors, SaveReplacesAnExistingFileWhole) {
    ScratchDir dir;
    const auto file = dir.path() / "book.xls";
    std::ofstream(file) << std::string(100000, 'z');
    Workbook book;
    book.sheet(0).cell(0, 0).setValue(1.0);
    book.save(file);
    // The old 100000-byte file is longer than the new image, so equal sizes show that it was
    // replaced whole and not overwritten in place.
    EXPECT_EQ(fs::file_size(file), book.fileImage().size());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
}

TEST(XlsErrors, WorkbookBeyondTheHeaderFatSlotsIsRefused) {
    // 110 different texts of 32767 UTF-16 characters: about 7.2 MB of shared strings.
    Workbook book;
    std::string wide;
    for (int i = 0; i < 32767; ++i) wide += "Ω";
    for (int r = 0; r < 110; ++r) book.sheet(0).cell(r, 0).setValue(std::to_string(r) + wide);
    // Both fileImage and save refuse with TooLarge, and the refused save creates nothing in the
    // folder.
    EXPECT_EQ(kindThrown([&] { book.fileImage(); }), XlsErrorKind::TooLarge);
    ScratchDir dir;
    EXPECT_EQ(kindThrown([&] { book.save(dir.path() / "big.xls"); }), XlsErrorKind::TooLarge);
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace tnx::xls
