#pragma once
// The BIFF8 "Workbook" stream of a workbook: the globals (fonts, cell formats, sheet list, shared
// strings) followed by one substream per sheet.

#include <cstdint>
#include <vector>

namespace tnx::xls {

class Workbook;

// Font index 5 (the fifth FONT record: index 4 does not exist) is the bold font; cell format
// (XF) 15 is the regular cell format and XF 16 the bold one, after the 16 built-in formats.
inline constexpr std::uint16_t kBoldFontIndex = 5;
inline constexpr std::uint16_t kRegularXf = 15;
inline constexpr std::uint16_t kBoldXf = 16;

std::vector<std::uint8_t> buildWorkbookStream(const Workbook& book);

}  // namespace tnx::xls
