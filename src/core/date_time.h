#pragma once
// Date-time values are doubles counting days since 30 December 1899, the fraction being the time
// of day: the form stored in the records and the settings file.

#include <cstdint>
#include <string>
#include <string_view>

namespace tnx {

using DateTime = double;

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 7;  // 1 = Sunday .. 7 = Saturday
};

DateTime EncodeDate(int year, int month, int day);
DateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
DateTime EncodeDateTime(const DateTimeParts& p);
// Rounds to whole milliseconds (halves to even) before splitting, so 0.99999999999 is the next
// day at 00:00; a negative value takes its time from the absolute fraction.
DateTimeParts DecodeDateTime(DateTime value);

// Formats with the platform's tokens (case-insensitive): yyyy, yy, m, mm, mmm, mmmm (minutes when
// right after an hour token), d, dd, ddd, dddd, h, hh (00..23 unless am/pm, a/p or ampm appears),
// n, nn, s, ss, z, zzz, am/pm, a/p; "/" and ":" are the date and time separators; quoted text is
// copied as it stands.
std::string FormatDateTime(std::string_view format, DateTime value);

// The system's short date format in the tokens above (from LC_TIME), e.g. "mm/dd/yy".
std::string SystemShortDateFormat();

// Local date-time now, with millisecond resolution; today without a fraction.
DateTime NowLocal();
DateTime TodayLocal();

// ISO 8601 local date-time "YYYY-MM-DDTHH:MM:SS" (for machine-readable output).
std::string IsoDateTime(DateTime value);

}  // namespace tnx
