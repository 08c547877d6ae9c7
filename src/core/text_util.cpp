/*
 * Trims, upper-cases, pads, cuts and converts UTF-8 text. Widths and cuts count code points:
 * byteOffset steps over continuation bytes, so PadRight, PadLeft, LeftStr and RightStr never split
 * a multi-byte character. SameName builds on Trim and UpperCase.
 */
#include "core/text_util.h"

namespace tnx {

namespace {
// Every byte up to 0x20 counts as blank, so tabs and other control characters are trimmed too.
// After the unsigned cast, UTF-8 bytes are 0x80 or above and never count as blank.
bool isSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Byte offset of the n-th character (or the size when the text is shorter).
size_t byteOffset(std::string_view s, int n) {
    // Each step passes one lead byte and then any 10xxxxxx continuation bytes. For "°C" with n = 1
    // the result is 2, the two bytes of "°".
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
}  // namespace

// Trimming removes blanks and control characters at both ends, as the platform's Trim does.
std::string Trim(std::string_view s) {
    return TrimRight(TrimLeft(s));
}

std::string TrimLeft(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && isSpace(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && isSpace(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return UpperCase(Trim(a)) == UpperCase(Trim(b));
}

// Counts every byte that is not a continuation byte, so the three-byte "°C" counts 2.
int CharCount(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string PadRight(std::string_view s, int n) {
    if (n < 0) n = 0;
    int len = CharCount(s);
    // Longer text is cut at the n-th character, not padded: PadRight("abcdef", 4) gives "abcd".
    if (len >= n) return std::string(s.substr(0, byteOffset(s, n)));
    return std::string(s) + std::string(n - len, ' ');
}

std::string PadLeft(std::string_view s, int n) {
    if (n >= 256) return std::string(s);
    if (n < 0) n = 0;
    int len = CharCount(s);
    if (len >= n) return std::string(s.substr(0, byteOffset(s, n)));
    return std::string(n - len, ' ') + std::string(s);
}

std::string LeftStr(std::string_view s, int n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, byteOffset(s, n)));
}

std::string RightStr(std::string_view s, int n) {
    int len = CharCount(s);
    if (n <= 0) return {};
    if (n >= len) return std::string(s);
    // For RightStr("°C12", 2), len is 4, the cut starts at character 2, and the result is "12".
    return std::string(s.substr(byteOffset(s, len - n)));
}

std::string BeforeFirst(std::string_view s, std::string_view sep) {
    size_t p = s.find(sep);
    return std::string(p == std::string_view::npos ? s : s.substr(0, p));
}

std::string FileNameForm(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Only the listed characters change. Every other byte passes through, non-ASCII included, so
    // the output has as many bytes as the input.
    for (char c : name) {
        switch (c) {
            case ' ':
                out += '_';
                break;
            case '.':
                out += 'D';
                break;
            case '*':
                out += 'A';
                break;
            case '\\':
                out += 'B';
                break;
            case ':':
                out += 'C';
                break;
            case '?':
                out += 'Q';
                break;
            case '<':
                out += 'L';
                break;
            case '>':
                out += 'G';
                break;
            case '/':
                out += 'S';
                break;
            case '|':
                out += 'P';
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string CrLfToLf(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A CR is dropped only when an LF follows it; a lone or trailing CR stays.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += s[i];
    }
    return out;
}

}  // namespace tnx
