#pragma once
// Numbers to text and back, exactly as the original platform's run-time library does it: the
// rounding of the decimal expansion, the switch to exponent notation, and the strict reading of
// number texts. The C library differs in several places (it rounds exact halves to even and prints
// "-0.00"), so every number shown to the user goes through these functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tnx {

// The separators used for numbers shown to the user.
struct NumberSeparators {
    char decimal = '.';
    char thousands = ',';
};

// The separators of the user's locale (LC_NUMERIC), read once.
const NumberSeparators& SystemSeparators();

// Fixed notation with `decimals` decimals and at most `precision` significant digits (2..18);
// falls back to the d.dddE<exp> form when the value has more integer digits than `precision`.
std::string FormatFixed(double value, int precision, int decimals, NumberSeparators sep = {});
// The same with a thousands separator every three integer digits.
std::string FormatNumber(double value, int precision, int decimals, NumberSeparators sep = {});
// A picture format of the form "0", "0.00", "#,##0", "#,##0.0##": digits after the point are
// counted ('0' always shown, '#' only when not a trailing zero); a ',' in the integer part asks
// for thousands separators. Rounds like FormatFixed with precision 18.
std::string FormatPicture(std::string_view picture, double value, NumberSeparators sep = {});

// Reads a number text: blanks around it ignored, optional sign, digits with the decimal
// separator, optional exponent; nothing else may follow. Empty text, thousands separators,
// INF and NAN fail.
std::optional<double> ParseFloat(std::string_view text, char decimal = '.');
inline double ParseFloatDef(std::string_view text, double fallback, char decimal = '.') {
    auto v = ParseFloat(text, decimal);
    return v ? *v : fallback;
}

// Reads a 32-bit integer: leading blanks skipped, optional sign, decimal digits or hexadecimal
// with "$", "0x" or "x". Anything else, a trailing blank included, or a value outside 32 bits
// gives `fallback`.
std::optional<int32_t> ParseInt(std::string_view text);
inline int32_t ParseIntDef(std::string_view text, int32_t fallback) {
    auto v = ParseInt(text);
    return v ? *v : fallback;
}

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
int64_t RoundHalfEven(double value);
// Toward zero (-2.7 -> -2).
int64_t Truncate(double value);

// A value brought to n decimals by formatting it with n fixed decimals (precision 15) and reading
// it back.
double RoundToDecimals(double value, int decimals);

// A number read from the start of a text up to the first space; `fallback` when it is no number.
double NumberFromTextStart(std::string_view text, double fallback, char decimal = '.');

// A number text with its first "." replaced by the given decimal separator.
std::string LocalizeDecimal(std::string_view text, char decimal);

}  // namespace tnx
