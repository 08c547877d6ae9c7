#pragma once
// Text fitting for the report: a value cut with "..." to its cell, and a note cleaned and broken
// into at most three lines of given widths.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tnx {

using MeasureText = std::function<double(std::string_view)>;

// Characters are removed from the end and "..." appended until the text fits `width` or one
// character remains.
std::string ShortenToFit(std::string_view text, double width, const MeasureText& measure);

// Control characters to blanks, trimmed, runs of blanks reduced to one.
std::string CleanNote(std::string_view text);

// The cleaned note in at most three lines: the first two cut at the last blank that fits their
// width, the third at the character that fits. When the text does not fit, all three widths are
// widened by 0.5 in and the break is tried again, at most twice; the last try keeps what fits.
// `widths` returns the widths used.
std::array<std::string, 3> BreakNote(std::string_view text, std::array<double, 3>& widths,
                                     const MeasureText& measure);

}  // namespace tnx
