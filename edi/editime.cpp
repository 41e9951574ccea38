// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/editime.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "text/ascii.h"

namespace qrb::edi {

namespace {

// Turns a date and a time into one signed count of minutes from 2000-01-01, and such a count back
// into text. On the way in, digits are checked before they are parsed and calendar limits before
// days are computed; on the way out, a minute is split into its day and the minute of that day.
// Both directions go through a day number counted from 1970-01-01 and shifted by that of
// 2000-01-01, so the two calendar functions must stay exact inverses. The parser gives 0 for text
// without a leading number, so callers must check first.
int number(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long days_from_civil(long year, int month, int day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    // Days since 1 March, the start of the year here, which puts the leap day last: 1 March gives
    // 2 / 5 + 0 = 0, 1 January (153 * 10 + 2) / 5 + 0 = 306.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The date of a day counted from 1970-01-01, the inverse of the above.
void civil_from_days(long days, long& year, int& month, int& day) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

int days_in_month(long year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<long> edi_minute(std::string_view date, std::string_view time) {
    if ((date.size() != 6 && date.size() != 8) || time.size() != 4 || !text::all_digits(date) ||
        !text::all_digits(time))
        return std::nullopt;
    // Loggers write the year with two digits or with four.
    const std::size_t century = date.size() - 6;
    const long year = century ? number(date.substr(0, 4)) : 2000 + number(date.substr(0, 2));
    const int month = number(date.substr(2 + century, 2)), day = number(date.substr(4 + century, 2));
    const int hour = number(time.substr(0, 2)), minute = number(time.substr(2, 2));
    // The month must be tested before the day, since days_in_month() indexes its table with month
    // - 1 and a month of 00 or 13 would read outside it.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59)
        return std::nullopt;
    return (days_from_civil(year, month, day) - days_from_civil(2000, 1, 1)) * 1440 + hour * 60L + minute;
}

namespace {

// "20260502 1400", or with `dashes` "2026-05-02 14:00".
std::string when_text(long minute, bool dashes) {
    const long epoch = days_from_civil(2000, 1, 1);
    // Rounds down, not towards zero, so that of_day stays within 0 to 1439: minute -1 gives day
    // -(1440 / 1440) = -1 and of_day 1439, which is 1999-12-31 23:59.
    const long day = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
    const int of_day = static_cast<int>(minute - day * 1440);
    long year = 0;
    int month = 0, date = 0;
    civil_from_days(epoch + day, year, month, date);
    char text[64];
    std::snprintf(text, sizeof text, dashes ? "%04ld-%02d-%02d %02d:%02d" : "%04ld%02d%02d %02d%02d", year, month,
                  date, of_day / 60 % 24, of_day % 60);
    return text;
}

}  // namespace

std::string edi_when(long minute) { return when_text(minute, false); }

std::string utc_when(long minute) { return when_text(minute, true); }

std::string utc_period(long begin, long end) { return utc_when(begin) + " to " + utc_when(end) + " UTC"; }

}  // namespace qrb::edi
