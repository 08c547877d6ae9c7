/*
 * Checks the two firmware timing fields the operator typed and stores them in the timing windows
 * only when both pass. FieldAsInteger turns each field into an integer, FirmwareValueMessages
 * collects one CR LF-ended line per broken rule, and UseFirmwareValues turns any lines into the
 * text of the error box.
 */
#include "run/firmware_params.h"

#include <cctype>
#include <limits>

#include "compute/timing_windows.h"

namespace tnx {

int FieldAsInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        // A trailing blank also makes the field 0, since a blank is not a digit.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
        value = value * 10 + (text[i] - '0');
        // The magnitude is capped at INT_MAX, so "-2147483648" also reads as 0.
        if (value > std::numeric_limits<int>::max()) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string FirmwareValueMessages(int tmin, int tmaxTrg) {
    std::string text;
    if (tmin < kTminLow)
        text += "Tmin must be at least 3\r\n";
    else if (tmin > kTminHigh)
        text += "Tmin must be less than 128\r\n";
    if (tmaxTrg < kTmaxTrgLow)
        text += "TmaxTrg must be at least 5\r\n";
    else if (tmaxTrg > kTmaxTrgHigh)
        text += "TmaxTrg must be less than 61\r\n";
    // This rule is checked even after a range message: Tmin 2 and TmaxTrg 10 give "Tmin must be at
    // least 3" and then this line.
    if (tmaxTrg > tmin) text += "TmaxTrg must be less than or equal to Tmin\r\n";
    return text;
}

std::string UseFirmwareValues(const std::string& tminText, const std::string& tmaxTrgText,
                              TimingWindows& windows) {
    const int tmin = FieldAsInteger(tminText);
    const int tmaxTrg = FieldAsInteger(tmaxTrgText);
    const std::string messages = FirmwareValueMessages(tmin, tmaxTrg);
    if (!messages.empty()) return messages + "\r\nCorrect values and try again.";
    windows.Tmin = tmin;
    windows.TmaxTrg = tmaxTrg;
    return {};
}

}  // namespace tnx
