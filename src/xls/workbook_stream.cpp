#include "xls/workbook_stream.h"

#include <string_view>

#include "xls/biff_stream.h"
#include "xls/shared_strings.h"
#include "xls/unicode_text.h"
#include "xls/workbook.h"

namespace tnx::xls {

namespace {

// Record ids.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodepage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kWindow2 = 0x023E;

constexpr std::uint16_t kBofGlobals = 0x0005;
constexpr std::uint16_t kBofWorksheet = 0x0010;
constexpr std::uint16_t kCodepageUtf16 = 1200;

void writeBof(BiffStream& out, std::uint16_t type) {
    const auto r = out.beginRecord(kBof);
    out.put16(0x0600);  // BIFF8
    out.put16(type);
    out.put16(0x0DBB);  // build
    out.put16(0x07CC);  // year
    out.put32(0);       // file history flags
    out.put32(6);       // lowest BIFF version that can read it
    out.endRecord(r);
}

void writeEof(BiffStream& out) {
    out.endRecord(out.beginRecord(kEof));
}

// Short Unicode string with a 1-byte length, as FONT and BOUNDSHEET carry their names.
void putShortString(BiffStream& out, std::u16string_view text) {
    const bool wide = !fitsLatin1(text);
    out.put8(std::uint8_t(text.size()));
    out.put8(wide ? 0x01 : 0x00);
    for (char16_t c : text) {
        if (wide)
            out.put16(c);
        else
            out.put8(std::uint8_t(c));
    }
}

void writeFont(BiffStream& out, bool bold) {
    const auto r = out.beginRecord(kFont);
    out.put16(200);           // height in twentieths of a point: 10 pt
    out.put16(bold ? 1 : 0);  // attributes; bit 0 repeats "bold" for older readers
    out.put16(0x7FFF);        // colour: automatic
    out.put16(bold ? 700 : 400);
    out.put16(0);  // no super- or subscript
    out.put8(0);   // no underline
    out.put8(0);   // family
    out.put8(0);   // character set: ANSI
    out.put8(0);
    putShortString(out, u"Arial");
    out.endRecord(r);
}

enum class XfKind { Style, Cell };

void writeXf(BiffStream& out, std::uint16_t font, XfKind kind, std::uint8_t usedAttributes) {
    const auto r = out.beginRecord(kXf);
    out.put16(font);
    out.put16(0);  // number format: General
    // Locked; a style format has the style bit and parent 0xFFF, a cell format has parent 0
    // (the Normal style).
    out.put16(kind == XfKind::Style ? 0xFFF5 : 0x0001);
    out.put8(0x20);  // aligned at the bottom, general horizontal alignment
    out.put8(0);     // no rotation
    out.put8(0);     // no indent
    out.put8(usedAttributes);
    out.putZeros(8);    // no borders
    out.put16(0x20C0);  // pattern colours: system foreground and background
    out.endRecord(r);
}

void writeGlobalFormats(BiffStream& out) {
    for (int i = 0; i < 4; ++i) writeFont(out, false);
    writeFont(out, true);  // becomes font index 5

    // The 16 built-in formats: Normal, 14 outline styles, the default cell format.
    writeXf(out, 0, XfKind::Style, 0x00);
    for (int i = 1; i <= 14; ++i) writeXf(out, i <= 2 ? 1 : i <= 4 ? 2 : 0, XfKind::Style, 0xF4);
    writeXf(out, 0, XfKind::Cell, 0x00);
    writeXf(out, kBoldFontIndex, XfKind::Cell, 0x08);  // XF 16: bold, its font differs from Normal

    const auto r = out.beginRecord(kStyle);
    out.put16(0x8000);  // built-in style on XF 0
    out.put8(0x00);     // "Normal"
    out.put8(0xFF);
    out.endRecord(r);
}

std::uint16_t xfOf(const Cell& cell) {
    return cell.bold() ? kBoldXf : kRegularXf;
}

// An empty cell is written only when it carries bold, so the format shows once text is typed.
bool isWritten(const Cell& cell) {
    return cell.type() != CellType::Empty || cell.bold();
}

void writeSheet(BiffStream& out, const Sheet& sheet, bool active,
                const std::vector<std::uint32_t>& stringIndexes) {
    writeBof(out, kBofWorksheet);

    for (const auto& [column, pixels] : sheet.columnWidths()) {
        const auto r = out.beginRecord(kColInfo);
        out.put16(std::uint16_t(column));
        out.put16(std::uint16_t(column));
        out.put16(columnWidthToFileUnits(pixels));
        out.put16(kRegularXf);
        out.put16(0);  // visible, no outline
        out.put16(0);
        out.endRecord(r);
    }

    int firstRow = kMaxRows, lastRow = -1, firstColumn = kMaxColumns, lastColumn = -1;
    for (const auto& [key, cell] : sheet.cells()) {
        if (!isWritten(cell)) continue;
        firstRow = std::min(firstRow, Sheet::rowOf(key));
        lastRow = std::max(lastRow, Sheet::rowOf(key));
        firstColumn = std::min(firstColumn, Sheet::columnOf(key));
        lastColumn = std::max(lastColumn, Sheet::columnOf(key));
    }
    auto r = out.beginRecord(kDimensions);
    if (lastRow < 0) {
        out.putZeros(14);
    } else {
        out.put32(std::uint32_t(firstRow));
        out.put32(std::uint32_t(lastRow + 1));
        out.put16(std::uint16_t(firstColumn));
        out.put16(std::uint16_t(lastColumn + 1));
        out.put16(0);
    }
    out.endRecord(r);

    std::size_t nextString = 0;
    for (const auto& [key, cell] : sheet.cells()) {
        if (!isWritten(cell)) continue;
        const std::uint16_t id = cell.type() == CellType::Number ? kNumber
                                 : cell.type() == CellType::Text ? kLabelSst
                                                                 : kBlank;
        r = out.beginRecord(id);
        out.put16(std::uint16_t(Sheet::rowOf(key)));
        out.put16(std::uint16_t(Sheet::columnOf(key)));
        out.put16(xfOf(cell));
        if (id == kNumber) out.putDouble(cell.number());
        if (id == kLabelSst) out.put32(stringIndexes[nextString++]);
        out.endRecord(r);
    }

    r = out.beginRecord(kWindow2);
    // Grid lines, headers, zeros, automatic grid colour, outline symbols; the active sheet is
    // also selected and shown.
    out.put16(active ? 0x06B6 : 0x00B6);
    out.put16(0);     // top row
    out.put16(0);     // left column
    out.put16(0x40);  // grid line colour: automatic
    out.putZeros(10);
    out.endRecord(r);

    writeEof(out);
}

}  // namespace

std::vector<std::uint8_t> buildWorkbookStream(const Workbook& book) {
    // The shared strings first: the sheets refer to them by index, in cell order.
    SharedStrings strings;
    std::vector<std::vector<std::uint32_t>> stringIndexes(std::size_t(book.sheetCount()));
    std::size_t cellCount = 0;
    for (int s = 0; s < book.sheetCount(); ++s) {
        for (const auto& [key, cell] : book.sheet(s).cells()) {
            ++cellCount;
            if (cell.type() == CellType::Text)
                stringIndexes[std::size_t(s)].push_back(strings.add(cell.text()));
        }
    }

    BiffStream out;
    out.reserve(1024 + cellCount * 18);
    writeBof(out, kBofGlobals);
    auto r = out.beginRecord(kCodepage);
    out.put16(kCodepageUtf16);
    out.endRecord(r);

    r = out.beginRecord(kWindow1);
    out.put16(0);  // window position and size in twips
    out.put16(0);
    out.put16(0x3A98);
    out.put16(0x2328);
    out.put16(0x0038);  // scroll bars and sheet tabs shown
    out.put16(0);       // active sheet
    out.put16(0);       // first visible tab
    out.put16(1);       // selected sheets
    out.put16(600);     // tab bar width ratio
    out.endRecord(r);

    writeGlobalFormats(out);

    // The sheet list carries each sheet's stream offset, known only once the sheets are laid
    // out: remember where each offset goes.
    std::vector<std::size_t> offsetFields;
    for (int s = 0; s < book.sheetCount(); ++s) {
        r = out.beginRecord(kBoundSheet);
        offsetFields.push_back(out.size());
        out.put32(0);
        out.put8(0);  // visible
        out.put8(0);  // worksheet
        putShortString(out, book.sheet(s).name16());
        out.endRecord(r);
    }

    strings.write(out);
    writeEof(out);

    for (int s = 0; s < book.sheetCount(); ++s) {
        out.patch32(offsetFields[std::size_t(s)], std::uint32_t(out.size()));
        writeSheet(out, book.sheet(s), s == 0, stringIndexes[std::size_t(s)]);
    }
    return out.take();
}

}  // namespace tnx::xls
