/*
 * Converts between the stored day-count doubles and calendar parts, and renders them as text.
 * EncodeDate and DecodeDateTime share a Gregorian day count whose day zero is 0000-03-01, offset
 * by kEpoch so that 1899-12-30 is 0. FormatDateTime decodes the value once and then walks the
 * format's tokens. SystemShortDateFormat turns the locale's strftime date form into those same
 * tokens, once per process. NowLocal, TodayLocal and IsoDateTime are built on the encode and
 * decode pair.
 */
#include "core/date_time.h"

#include <langinfo.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/number_format.h"

namespace tnx {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 0000-03-01. Counting years from March puts the leap day last, so month starts follow a
// fixed pattern and every 400-year era is 146097 days long; 0000-03-01 gives 0 and 0000-03-02
// gives 1.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    // The era is floored rather than truncated, so negative years fall in the era before: y = -1
    // gives era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe);
}

// Inverse of daysFromCivil: splits the count into 400-year eras, then the year of the era, then
// the March-based day of year and the month.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year in the March-based count.
    y = static_cast<int>(yy + (m <= 2));
}

// Day number of the stored zero date, so EncodeDate(1899, 12, 30) is 0.0 and EncodeDate(1900, 1,
// 1) is 2.0.
const int64_t kEpoch = daysFromCivil(1899, 12, 30);

const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Pads with zeros and never cuts: pad(7, 2) is "07" and pad(2024, 2) stays "2024".
std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only s is lowered, so token must be given in lower case.
bool startsWithNoCase(std::string_view s, size_t i, std::string_view token) {
    if (i + token.size() > s.size()) return false;
    for (size_t k = 0; k < token.size(); ++k)
        if (lower(s[i + k]) != token[k]) return false;
    return true;
}

// c must be lower case; "MMm" at 0 with 'm' gives 3.
size_t runLength(std::string_view s, size_t i, char c) {
    size_t n = 0;
    while (i + n < s.size() && lower(s[i + n]) == c) ++n;
    return n;
}

}  // namespace

DateTime EncodeDate(int year, int month, int day) {
    return static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch);
}

DateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    // Fraction of a day: 12:00 gives 43200000 / 86400000 = 0.5.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / kMsPerDay;
}

DateTime EncodeDateTime(const DateTimeParts& p) {
    DateTime d = EncodeDate(p.year, p.month, p.day);
    DateTime t = EncodeTime(p.hour, p.minute, p.second, p.millisecond);
    // A negative date carries its time away from zero, to match DecodeDateTime: 1899-12-29 at
    // 06:00 is -1 - 0.25 = -1.25.
    return d < 0 ? d - t : d + t;
}

DateTimeParts DecodeDateTime(DateTime value) {
    DateTimeParts p;
    // Such values return the default parts, 1899-12-30 00:00, a Saturday.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return p;  // outside years 1..9999
    // Whole milliseconds first (halves to even), then the date and the time of day.
    int64_t ms = RoundHalfEven(value * kMsPerDay);
    // Division truncates toward zero, so -1.25 days (-108000000 ms) gives days -1 and frac
    // -21600000, which becomes 06:00.
    int64_t days = ms / kMsPerDay;
    int64_t frac = ms % kMsPerDay;
    if (frac < 0) frac = -frac;  // negative values take the time from the absolute fraction
    civilFromDays(days + kEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(frac / 3600000);
    p.minute = static_cast<int>(frac / 60000 % 60);
    p.second = static_cast<int>(frac / 1000 % 60);
    p.millisecond = static_cast<int>(frac % 1000);
    // Day 0 plus 3 gives Wednesday 3 and Sunday 0; the +1 maps this to 1 = Sunday .. 7 = Saturday.
    int64_t dow = (days + kEpoch + 3) % 7;  // 0000-03-01 was a Wednesday
    if (dow < 0) dow += 7;
    p.dayOfWeek = static_cast<int>(dow) + 1;
    return p;
}

std::string FormatDateTime(std::string_view f, DateTime value) {
    DateTimeParts p = DecodeDateTime(value);
    // The whole format is scanned first, quoted text included, so a marker after the hour still
    // switches h to the 12-hour clock.
    bool ampm = false;
    for (size_t i = 0; i < f.size(); ++i)
        if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p") ||
            startsWithNoCase(f, i, "ampm"))
            ampm = true;
    std::string out;
    char lastToken = 0;
    for (size_t i = 0; i < f.size();) {
        char c = lower(f[i]);
        // An unclosed quote takes the rest of the format, and i then passes the end, which ends
        // the loop.
        if (c == '"' || c == '\'') {
            size_t end = f.find(f[i], i + 1);
            if (end == std::string_view::npos) end = f.size();
            out.append(f.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // The marker keeps its own case: "AM/PM" gives "AM" or "PM", and "am/pm" gives "am" or
        // "pm".
        if (c == 'a' && startsWithNoCase(f, i, "am/pm")) {
            out += p.hour < 12 ? std::string(f.substr(i, 2)) : std::string(f.substr(i + 3, 2));
            i += 5;
            continue;
        }
        if (c == 'a' && startsWithNoCase(f, i, "a/p")) {
            out += p.hour < 12 ? f[i] : f[i + 2];
            i += 3;
            continue;
        }
        if (c == 'a' && startsWithNoCase(f, i, "ampm")) {
            out += p.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            size_t n = runLength(f, i, c);
            char token = c;
            // Separators and literals do not reset lastToken, so "hh:mm" gives minutes while "hh
            // dd mm" gives the month.
            if (token == 'm' && lastToken == 'h') token = 'n';
            switch (token) {
                case 'y':
                    // Two or fewer y give "24" for 2024; three or more give "2024".
                    out += n <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
                    break;
                // DecodeDateTime always gives a month of 1..12 and a dayOfWeek of 1..7, so the
                // name tables index from 1.
                case 'm':
                    if (n == 1)
                        out += std::to_string(p.month);
                    else if (n == 2)
                        out += pad(p.month, 2);
                    else if (n == 3)
                        out += kShortMonths[p.month - 1];
                    else
                        out += kLongMonths[p.month - 1];
                    break;
                case 'd':
                    if (n == 1)
                        out += std::to_string(p.day);
                    else if (n == 2)
                        out += pad(p.day, 2);
                    else if (n == 3)
                        out += kShortDays[p.dayOfWeek - 1];
                    else
                        out += kLongDays[p.dayOfWeek - 1];
                    break;
                case 'h': {
                    int h = p.hour;
                    if (ampm) {
                        // Hour 0 becomes 12 and hour 13 becomes 1.
                        h %= 12;
                        if (h == 0) h = 12;
                    }
                    out += n == 1 ? std::to_string(h) : pad(h, 2);
                    break;
                }
                case 'n':
                    out += n == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
                    break;
                case 's':
                    out += n == 1 ? std::to_string(p.second) : pad(p.second, 2);
                    break;
                case 'z':
                    // For 5 ms, z and zz give "5" and zzz gives "005".
                    out += n < 3 ? std::to_string(p.millisecond) : pad(p.millisecond, 3);
                    break;
                default:
                    // Letters without a meaning, such as t, are copied unchanged.
                    out.append(f.substr(i, n));
            }
            lastToken = token == 'n' ? 'n' : c;
            i += n;
            continue;
        }
        out += f[i];
        ++i;
    }
    return out;
}

std::string SystemShortDateFormat() {
    // Computed once on the first call, so later changes to the environment's locale are not seen.
    static const std::string format = [] {
        std::string out;
        // The empty name takes LC_TIME from the environment; without a locale, the fallback
        // "%m/%d/%y" is converted instead.
        locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        const char* d = loc ? nl_langinfo_l(D_FMT, loc) : "%m/%d/%y";
        for (const char* p = d; *p; ++p) {
            if (*p != '%') {
                out += *p;
                continue;
            }
            ++p;
            if (*p == 0) break;
            // Other conversions are dropped and plain characters are kept, so "%d.%m.%Y" becomes
            // "dd.mm.yyyy".
            switch (*p) {
                case 'd':
                    out += "dd";
                    break;
                case 'e':
                    out += "d";
                    break;
                case 'm':
                    out += "mm";
                    break;
                case 'y':
                    out += "yy";
                    break;
                case 'Y':
                    out += "yyyy";
                    break;
                case 'b':
                case 'h':
                    out += "mmm";
                    break;
                case 'B':
                    out += "mmmm";
                    break;
                default:
                    break;
            }
        }
        // Freed only after the loop, because d points into the locale's data.
        if (loc) freelocale(loc);
        if (out.empty()) out = "mm/dd/yy";
        return out;
    }();
    return format;
}

DateTime NowLocal() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The milliseconds come from the same clock reading as t; the final 0 is the dayOfWeek, which
    // EncodeDateTime does not read.
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDateTime(
        {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms, 0});
}

DateTime TodayLocal() {
    return std::floor(NowLocal());
}

std::string IsoDateTime(DateTime value) {
    // Milliseconds are dropped, not rounded into the seconds: 12:00:00.999 prints as 12:00:00.
    DateTimeParts p = DecodeDateTime(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return buf;
}

}  // namespace tnx
