#pragma once
// Text enters the writer as UTF-8 and the file stores UTF-16 (or its 8-bit Latin-1 subset).

#include <string>
#include <string_view>

namespace tnx::xls {

// Decodes UTF-8. A byte that does not start a well-formed sequence (an overlong form, a surrogate,
// a truncated sequence) is taken as one Windows-1252 character, so 8-bit text from a record that
// slipped through unconverted still reads as the operator typed it instead of being lost.
std::u16string utf8ToUtf16(std::string_view utf8);

std::string utf16ToUtf8(std::u16string_view utf16);

// True when every code unit fits in one byte, so the file may store the text 8-bit.
bool fitsLatin1(std::u16string_view text);

// Keeps at most `maxUnits` UTF-16 code units without splitting a surrogate pair.
std::u16string_view cutUtf16(std::u16string_view text, std::size_t maxUnits);

}  // namespace tnx::xls
