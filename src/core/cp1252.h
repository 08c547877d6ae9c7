#pragma once
// Stored text is 8-bit Windows-1252; the program works in UTF-8. The conversion happens at the
// record and settings-file boundary only.

#include <string>
#include <string_view>

namespace tnx {

std::string cp1252ToUtf8(std::string_view cp1252);
// The code point of one Windows-1252 byte (the five undefined bytes stay C1 controls).
char32_t cp1252ToUnicode(unsigned char b);
// Characters that Windows-1252 cannot hold become '?'. Invalid UTF-8 bytes are taken as
// Windows-1252 bytes, so text that is already 8-bit passes unchanged.
std::string utf8ToCp1252(std::string_view utf8);
// The first character (as UTF-8) that Windows-1252 cannot hold; empty when every character fits.
// Bytes that are not UTF-8 are taken as Windows-1252 and fit.
std::string FirstUnstorableChar(std::string_view utf8);
// The message that refuses such a character in `what` ("a test name"), naming the character;
// empty when the text can be stored as it is.
std::string UnstorableCharText(std::string_view utf8, std::string_view what);
// True when the text is well-formed UTF-8 (plain ASCII included).
bool isValidUtf8(std::string_view text);

}  // namespace tnx
