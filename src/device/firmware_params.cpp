/*
 * Parses the arm command's two timing fields and gathers one CR LF line for each broken rule; an
 * empty result means both values may be used.
 */
#include "device/firmware_params.h"

#include "core/number_format.h"

namespace tnx {

int FirmwareParamFromText(std::string_view text) { return ParseIntDef(text, 0); }

std::string FirmwareParamsMessages(int tmin, int tmaxTrg) {
    std::string m;
    if (tmin < kTminLow)
        m += "Tmin must be at least 3\r\n";
    else if (tmin > kTminHigh)
        m += "Tmin must be less than 128\r\n";
    if (tmaxTrg < kTmaxTrgLow)
        m += "TmaxTrg must be at least 5\r\n";
    else if (tmaxTrg > kTmaxTrgHigh)
        m += "TmaxTrg must be less than 61\r\n";
    // This check runs whatever the range checks found, so Tmin 2 with TmaxTrg 10 gives two lines.
    if (tmaxTrg > tmin) m += "TmaxTrg must be less than or equal to Tmin\r\n";
    return m;
}

std::string FirmwareParamsErrorText(int tmin, int tmaxTrg) {
    std::string m = FirmwareParamsMessages(tmin, tmaxTrg);
    return m.empty() ? m : m + "\r\nCorrect values and try again.";
}

}  // namespace tnx
