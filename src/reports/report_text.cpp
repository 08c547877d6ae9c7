/*
 * Fits report text to measured widths. ShortenToFit removes whole UTF-8 characters from the end
 * and appends "...". BreakNote cleans a note with CleanNote and lays it into three lines through
 * TryBreak, which steps by character with FittingPrefix and CharLen. Every width is compared
 * through the caller's measure function, so the units are whatever it returns. BreakNote widens
 * the caller's widths array in place on each retry.
 */
#include "reports/report_text.h"

#include "core/text_util.h"

namespace tnx {

namespace {

// Byte length of the UTF-8 character that starts at s[i].
size_t CharLen(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four. The result is capped at what is left, so a sequence cut short at the end
    // never reads past s.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}

// Start of the last character of s.
size_t LastCharStart(std::string_view s) {
    // Steps back over continuation bytes (10xxxxxx); s must not be empty.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The longest prefix of s (whole characters) that fits width.
size_t FittingPrefix(std::string_view s, double width, const MeasureText& measure) {
    size_t end = 0;
    while (end < s.size()) {
        const size_t next = end + CharLen(s, end);
        // Measures the whole prefix at each step rather than adding up single characters, so the
        // font's own spacing counts; stops at the first character that overflows.
        if (measure(s.substr(0, next)) > width) break;
        end = next;
    }
    return end;
}

struct Broken {
    std::array<std::string, 3> lines;
    bool complete = false;
};

Broken TryBreak(std::string_view text, const std::array<double, 3>& widths,
                const MeasureText& measure) {
    Broken out;
    std::string_view rest = text;
    for (int i = 0; i < 3 && !rest.empty(); ++i) {
        // Whatever remains fits this line whole, so it is placed and the break is complete.
        if (measure(rest) <= widths[i]) {
            out.lines[i] = std::string(rest);
            rest = {};
            break;
        }
        size_t cut = FittingPrefix(rest, widths[i], measure);
        if (i < 2) {
            // Back to the last blank that fits; a word longer than the line is cut where it ends.
            const size_t blank = rest.substr(0, cut + 1).rfind(' ');
            if (blank != std::string_view::npos && blank > 0) cut = blank;
        }
        out.lines[i] = TrimRight(rest.substr(0, cut));
        rest = rest.substr(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // Nothing fits this width, so the loop stops and the break stays incomplete.
        if (cut == 0) break;
    }
    out.complete = rest.empty();
    return out;
}

}  // namespace

std::string ShortenToFit(std::string_view text, double width, const MeasureText& measure) {
    std::string s(text);
    if (measure(s) <= width) return s;
    while (CharCount(s) > 1) {
        s.erase(LastCharStart(s));
        // Also stops at one character, so a text whose ellipsis alone overflows still ends as one
        // character plus "...".
        if (measure(s + "...") <= width || CharCount(s) <= 1) return s + "...";
    }
    return s;
}

std::string CleanNote(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Control characters and spaces are folded alike; a blank is added only after a non-blank,
        // so leading blanks and runs vanish, and Trim removes a single trailing blank.
        const bool blank = static_cast<unsigned char>(c) < 0x20 || c == ' ';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return Trim(out);
}

std::array<std::string, 3> BreakNote(std::string_view text, std::array<double, 3>& widths,
                                     const MeasureText& measure) {
    const std::string clean = CleanNote(text);
    Broken b = TryBreak(clean, widths, measure);
    // At most two retries, each widening every width by 0.5; the widened widths stay in the
    // caller's array.
    for (int attempt = 0; attempt < 2 && !b.complete; ++attempt) {
        for (double& w : widths) w += 0.5;
        b = TryBreak(clean, widths, measure);
    }
    return b.lines;
}

}  // namespace tnx
