#pragma once
// Text helpers shared by every layer. Texts are UTF-8 in memory; widths count characters as the
// 8-bit stored form counts them, so a "°" is one character.

#include <string>
#include <string_view>

namespace tnx {

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s);  // ASCII letters only
// Names of tests, guns and loads are compared trimmed and without regard to case.
bool SameName(std::string_view a, std::string_view b);

// Number of characters (UTF-8 code points) of a text.
int CharCount(std::string_view s);
// Pads on the right with spaces to width n, or cuts to n characters.
std::string PadRight(std::string_view s, int n);
// Pads on the left with spaces to width n (right-justifies), or cuts to n characters; a width of
// 256 or more returns the text unchanged.
std::string PadLeft(std::string_view s, int n);
// The first / last n characters.
std::string LeftStr(std::string_view s, int n);
std::string RightStr(std::string_view s, int n);
// The part before the first occurrence of sep (the whole text when sep does not occur).
std::string BeforeFirst(std::string_view s, std::string_view sep);

// A text made safe for a file name: space to "_", "." to "D", "*" to "A", "\" to "B", ":" to "C",
// "?" to "Q", "<" to "L", ">" to "G", "/" to "S", "|" to "P".
std::string FileNameForm(std::string_view name);

// Replaces every "\r\n" by "\n" (texts are kept with CR LF and converted for display only).
std::string CrLfToLf(std::string_view s);

}  // namespace tnx
