/*
 * Converts text between Windows-1252 bytes and UTF-8, and checks whether UTF-8 text is valid.
 * Bytes 0x80..0x9F go through the kHigh table, and every other byte maps to the code point of the
 * same value. The reverse path decodes each UTF-8 sequence with decodeUtf8 and looks up its byte
 * with the same rules in toCp1252. Invalid UTF-8 bytes are kept as they are when converting,
 * skipped when searching for unstorable characters, and make isValidUtf8 fail.
 */
#include "core/cp1252.h"

#include <array>
#include <cstdint>

namespace tnx {

namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined (they map to
// the C1 control of the same value, as Windows does).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    // Encodes one code point as 1 to 4 bytes; U+00E9 gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid UTF-8.
size_t decodeUtf8(std::string_view text, size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t len;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (a two-byte sequence below 0x80), values beyond U+10FFFF and
    // surrogates; kMin is indexed by length, so its first two entries are unused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char b) {
    // Only 0x80..0x9F with a non-zero entry are remapped; undefined slots and all other bytes keep
    // their value.
    return b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    // The reserve is only a lower bound, since multi-byte output grows past it.
    out.reserve(cp1252.size());
    for (char c : cp1252) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// The Windows-1252 byte of a code point; false when the code page has none.
bool toCp1252(char32_t cp, char& byte) {
    // ASCII and 0xA0..0xFF have the same values in both encodings, so they map directly.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<char>(cp);
        return true;
    }
    for (size_t k = 0; k < kHigh.size(); ++k) {
        // Also accepts the C1 code point of an undefined slot, so those bytes round-trip through
        // cp1252ToUtf8 and back.
        if ((kHigh[k] == cp) || (kHigh[k] == 0 && cp == 0x80 + k)) {
            byte = static_cast<char>(0x80 + k);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        size_t len = decodeUtf8(utf8, i, cp);
        if (len == 0) {  // not UTF-8: keep the byte as it is
            out += utf8[i];
            ++i;
            continue;
        }
        i += len;
        // A code point with no Windows-1252 byte becomes '?', because toCp1252 leaves byte
        // unchanged when it fails.
        char byte = '?';
        toCp1252(cp, byte);
        out += byte;
    }
    return out;
}

std::string FirstUnstorableChar(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        size_t len = decodeUtf8(utf8, i, cp);
        // Invalid bytes are skipped and not reported; only a valid code point that cannot be
        // stored counts.
        if (len == 0) {
            ++i;
            continue;
        }
        char byte;
        // Returns the character's UTF-8 bytes so the message can quote it.
        if (!toCp1252(cp, byte)) return std::string(utf8.substr(i, len));
        i += len;
    }
    return {};
}

std::string UnstorableCharText(std::string_view utf8, std::string_view what) {
    const std::string c = FirstUnstorableChar(utf8);
    // An empty result means every valid character can be stored.
    if (c.empty()) return {};
    return "The character \"" + c + "\" cannot be stored in " + std::string(what) +
           ".\r\nUse letters, digits and signs of Western European languages only.";
}

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t len = decodeUtf8(text, i, cp);
        // Any invalid sequence, including a truncated final one, makes the whole text invalid.
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace tnx
