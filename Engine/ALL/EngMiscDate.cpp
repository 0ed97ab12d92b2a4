// Dates and times. "Now" is the system clock in the system time zone (TZ is
// respected); the calendar arithmetic is the Gregorian calendar's.
#include "EngMiscDate.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "EngDebug.h"
#include "EngMisc.h"

// Turns wall-clock seconds into local dates and times, steps and compares calendar dates, and
// converts them to and from text. The "now" functions start from one replaceable clock source and
// localtime_r; on failure the record getters hand out zeroed records, whose month 0 the calendar
// functions then reject. Month lengths come from one table plus the leap-year rule, while weekdays
// and ISO week numbers of given dates are left to mktime. The functions that format a date or time
// share one global buffer, so a caller must use or copy one result before asking for the next.
const char eng_misc_month_names[13][10] = {
    "??",   "January", "February",  "March",   "April",    "May",      "June",
    "July", "August",  "September", "October", "November", "December",
};
const char* const eng_misc_month_short_names[13] = {
    "??", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};
const char* const eng_misc_month_short_names_caps[13] = {
    "??", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
};
const char* const eng_misc_day_names[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};
const char* const eng_misc_day_names_short[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed by month - 1, unlike the name tables above, which are indexed by the month itself.
// February's 28 is corrected in DaysInMonth, so read lengths through that function.
const EngInt8 eng_misc_days_in_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// One buffer for the whole process, with no lock: a second formatting call overwrites the text
// that an earlier returned pointer still refers to.
char eng_misc_date_and_time_string[ENG_MISC_DATE_AND_TIME_STRING_SIZE];

// Sized for a leap year, so that day 366 still sorts before the first day of the following year.
static const EngUInt32 EMD_MINUTES_PER_YEAR = 366u * 24u * 60u;  // 527040
static const EngUInt32 EMD_MINUTES_PER_DAY = 24u * 60u;

// ---- Local helpers ----------------------------------------------------------------

static bool IsLeapYear(EngInt64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table unchecked; the callers test it
// first.
static int DaysInMonth(int month, EngInt64 year) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return eng_misc_days_in_month[month - 1];
}

// ---- Wall clock ------------------------------------------------------------------

static EngInt64 SystemWallClock() { return static_cast<EngInt64>(time(nullptr)); }

// Atomic, so that swapping the source while another thread reads the clock is not a data race.
static std::atomic<EngMiscWallClockFunc> emd_wall_clock{SystemWallClock};

void EngMiscSetWallClockSource(EngMiscWallClockFunc source) { emd_wall_clock = source ? source : SystemWallClock; }

// Loads the pointer once and calls that copy, so a swap in between cannot mix two sources within
// one reading.
EngInt64 EngMiscGetWallClockSeconds() { return emd_wall_clock.load()(); }

// The local date and time of this moment; 0 when the clock cannot be read
// or converted (reported under the caller's signature).
static char LocalNow(struct tm* now, const char* func) {
  time_t seconds = static_cast<time_t>(EngMiscGetWallClockSeconds());
  // time() signals failure with -1, so that value is treated as an error and not as a moment.
  // localtime_r fills the caller's struct instead of a shared static one, which keeps concurrent
  // callers apart.
  if (seconds == static_cast<time_t>(-1) || !localtime_r(&seconds, now)) {
    DebugErrorAlt(func, "Could not read the local time.");
    return 0;
  }
  return 1;
}

// struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 2 becomes March
// 2024.
static void DateFromTm(const struct tm* t, EngMiscDate* date) {
  date->year = t->tm_year + 1900;
  date->month = static_cast<EngInt8>(t->tm_mon + 1);
  date->day = static_cast<EngInt8>(t->tm_mday);
}

static void TimeFromTm(const struct tm* t, EngMiscTime* time) {
  time->hours = t->tm_hour;
  time->minutes = static_cast<EngUInt8>(t->tm_min);
  // A leap second (60) counts as the last second of its minute.
  time->seconds = static_cast<EngUInt8>(t->tm_sec > 59 ? 59 : t->tm_sec);
}

// Lets the system's calendar complete a date at noon (away from any
// daylight-saving change): fills the weekday and the day of the year. 0 when
// the date cannot be represented.
static char NormaliseDate(const EngMiscDate* date, struct tm* t) {
  // Computed in 64 bits, since subtracting 1900 from a year near the 32-bit minimum would
  // overflow; the range test then guards the narrowing to int.
  EngInt64 year = static_cast<EngInt64>(date->year) - 1900;
  if (year < INT_MIN || year > INT_MAX) return 0;
  *t = tm{};
  t->tm_year = static_cast<int>(year);
  t->tm_mon = date->month - 1;
  t->tm_mday = date->day;
  t->tm_hour = 12;
  // A negative value asks mktime to work out for itself whether daylight-saving time applies.
  t->tm_isdst = -1;
  // A marker that a successful mktime replaces with 0 to 6. It is needed because -1 is also the
  // valid result for the second before 1970-01-01 00:00 UTC, so the return value alone does not
  // prove failure.
  t->tm_wday = -1;
  if (mktime(t) == static_cast<time_t>(-1) && t->tm_wday == -1) return 0;
  return 1;
}

// ---- Now ----------------------------------------------------------------------------

void EngMiscGetTodaysDate(EngMiscDate* date) {
  if (!date) return;
  struct tm now;
  // On failure the record is zeroed, not left unset, so the wrappers below can read its fields
  // without checking: year, month and day then come back as 0.
  if (!LocalNow(&now, ENG_FUNC)) {
    *date = EngMiscDate{};
    return;
  }
  DateFromTm(&now, date);
}

void EngMiscGetCurrentTime(EngMiscTime* time) {
  if (!time) return;
  struct tm now;
  if (!LocalNow(&now, ENG_FUNC)) {
    *time = EngMiscTime{};
    return;
  }
  TimeFromTm(&now, time);
}

void EngMiscGetCurrentTime(int* hours, int* minutes, int* seconds) {
  EngMiscTime now;
  // The local record is filled on both success and failure, so a clock failure yields 0:00:00
  // here.
  EngMiscGetCurrentTime(&now);
  if (hours) *hours = now.hours;
  if (minutes) *minutes = now.minutes;
  if (seconds) *seconds = now.seconds;
}

void EngMiscGetCurrentDateAndTime(EngMiscDateAndTime* date_and_time) {
  if (!date_and_time) return;
  // One clock reading serves both halves. Two separate calls around midnight could pair the old
  // date with 00:00:00 of the new day, an error of almost 24 hours.
  struct tm now;
  if (!LocalNow(&now, ENG_FUNC)) {
    *date_and_time = EngMiscDateAndTime{};
    return;
  }
  DateFromTm(&now, &date_and_time->date);
  TimeFromTm(&now, &date_and_time->time);
}

int EngMiscGetTodaysDayOfYear() {
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  // After a clock failure the date has month 0, so this call reports a second error and returns 0.
  return EngMiscGetDayOfYearForDate(&today);
}

int EngMiscGetCurrentYear() {
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  return today.year;
}

int EngMiscGetCurrentMonth() {
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  return today.month;
}

int EngMiscGetCurrentMonthDay() {
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  return today.day;
}

int EngMiscGetNumberOfDaysInThisMonth() {
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  return EngMiscGetNumberOfDaysInMonth(&today);
}

int EngMiscGetTodaysDayOfWeekNumber() {
  struct tm now;
  // Converts the clock itself instead of using EngMiscGetTodaysDate, because EngMiscDate carries
  // no weekday while struct tm does.
  time_t seconds = static_cast<time_t>(EngMiscGetWallClockSeconds());
  if (seconds == static_cast<time_t>(-1) || !localtime_r(&seconds, &now)) {
    DebugErrorAlt(ENG_FUNC, "Could not convert string.");
    return -1;
  }
  if (now.tm_wday < 0 || now.tm_wday > 6) {
    char number[16];
    snprintf(number, sizeof(number), "%d", now.tm_wday);
    DebugErrorAlt(ENG_FUNC, "Unknown week day [%s]", number);
    return -1;
  }
  return now.tm_wday;
}

const char* EngMiscGetTodaysDayOfWeek() {
  int day = EngMiscGetTodaysDayOfWeekNumber();
  // Catches the -1 of a failed lookup before it can index the name table; the failure is then
  // reported a second time, under this function's name.
  if (day < 0 || day > 6) {
    DebugErrorAlt(ENG_FUNC, "Bad day of week number %d.", day);
    return nullptr;
  }
  return eng_misc_day_names[day];
}

// ---- Calendar -----------------------------------------------------------------------

int EngMiscGetNumberOfDaysInMonth(char month, unsigned year) {
  // Must come before DaysInMonth, which would read outside the table for a month such as 0 or 13.
  if (month < 1 || month > 12) {
    DebugErrorAlt(ENG_FUNC, "Invalid month %d", month);
    return 0;
  }
  return DaysInMonth(month, year);
}

int EngMiscGetNumberOfDaysInMonth(const EngMiscDate* date) {
  if (!date) {
    DebugErrorAlt(ENG_FUNC, "No date.");
    return 0;
  }
  return EngMiscGetNumberOfDaysInMonth(date->month, static_cast<unsigned>(date->year));
}

int EngMiscGetDayOfYearForDate(const EngMiscDate* date) {
  if (!date) {
    DebugErrorAlt(ENG_FUNC, "No date.");
    return 0;
  }
  if (date->month < 1 || date->month > 12) {
    DebugErrorAlt(ENG_FUNC, "Invalid month %d.", date->month);
    return 0;
  }
  // Starts with the day and adds the lengths of the months before it: 1 March 2024 gives 1 + 31 +
  // 29 = 61. The day itself is not range-checked.
  int day_of_year = date->day;
  for (int month = 1; month < date->month; month++) day_of_year += DaysInMonth(month, date->year);
  return day_of_year;
}

// A date the day steps can work on: month 1 to 12, day 1 to 31, and a year
// that can move by one. Reported under the caller's signature.
static char CanStepDate(const EngMiscDate* date, const char* func) {
  if (!date) {
    DebugStandardError(func, 'BAPA');
    return 0;
  }
  // The two extreme years are refused because a step across New Year would overflow the signed
  // year.
  if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31 || date->year == INT32_MIN ||
      date->year == INT32_MAX) {
    DebugErrorAlt(func, "Invalid date %04d:%02d:%02d", date->year, date->month, date->day);
    return 0;
  }
  return 1;
}

void EngMiscGetPreviousDay(EngMiscDate* date) {
  if (!CanStepDate(date, ENG_FUNC)) return;
  // From day 2 on, only the day changes. Day 1 moves to the last day of the month before, and from
  // January that is 31 December of the previous year.
  if (date->day >= 2) {
    date->day--;
  } else if (date->month == 1) {
    date->year--;
    date->month = 12;
    date->day = 31;
  } else {
    date->month--;
    // The month is lowered first, because the length wanted is that of the new month: 1 March 2024
    // becomes 29 February, 1 March 2023 becomes 28 February.
    date->day = static_cast<EngInt8>(DaysInMonth(date->month, date->year));
  }
}

void EngMiscGetNextDay(EngMiscDate* date) {
  if (!CanStepDate(date, ENG_FUNC)) return;
  // Tests with >= because CanStepDate lets any day up to 31 through: 31 April also moves on to 1
  // May instead of counting up further.
  if (date->day >= DaysInMonth(date->month, date->year)) {
    date->day = 1;
    if (date->month == 12) {
      date->month = 1;
      date->year++;
    } else {
      date->month++;
    }
  } else {
    date->day++;
  }
}

// An hour the hour steps can work on (reported under the caller's signature).
static char CanStepHour(const EngMiscDateAndTime* date_and_time, const char* func) {
  if (!date_and_time) {
    DebugStandardError(func, 'BAPA');
    return 0;
  }
  if (date_and_time->time.hours < 0 || date_and_time->time.hours > 23) {
    DebugErrorAlt(func, "Invalid hour %d.", date_and_time->time.hours);
    return 0;
  }
  return 1;
}

void EngMiscGetPreviousHour(EngMiscDateAndTime* date_and_time) {
  if (!CanStepHour(date_and_time, ENG_FUNC)) return;
  // Within a day only the hour changes, and the date is not examined; minutes and seconds are kept
  // in every case.
  if (date_and_time->time.hours > 0) {
    date_and_time->time.hours--;
    return;
  }
  // Steps a copy and checks it here first. EngMiscGetPreviousDay returns nothing, so without this
  // check a rejected date would stay put while the hour still jumped to 23.
  EngMiscDate day = date_and_time->date;
  if (!CanStepDate(&day, ENG_FUNC)) return;
  EngMiscGetPreviousDay(&day);
  date_and_time->date = day;
  date_and_time->time.hours = 23;
}

void EngMiscGetNextHour(EngMiscDateAndTime* date_and_time) {
  if (!CanStepHour(date_and_time, ENG_FUNC)) return;
  if (date_and_time->time.hours < 23) {
    date_and_time->time.hours++;
    return;
  }
  // Same order as in the previous-hour step: a rejected date leaves both the date and hour 23
  // unchanged.
  EngMiscDate day = date_and_time->date;
  if (!CanStepDate(&day, ENG_FUNC)) return;
  EngMiscGetNextDay(&day);
  date_and_time->date = day;
  date_and_time->time.hours = 0;
}

char EngMiscDateIsDateLaterThanDate(EngMiscDate a, EngMiscDate b) {
  // The first field that differs decides, so a larger month cannot outweigh an earlier year. Equal
  // dates give 0, here and in the swapped call below.
  if (a.year != b.year) return a.year > b.year ? 1 : 0;
  if (a.month != b.month) return a.month > b.month ? 1 : 0;
  return a.day > b.day ? 1 : 0;
}

char EngMiscDateIsDateEarlierThanDate(EngMiscDate a, EngMiscDate b) { return EngMiscDateIsDateLaterThanDate(b, a); }

char EngMiscDateAreDatesTheSame(EngMiscDate a, EngMiscDate b) {
  return (a.year == b.year && a.month == b.month && a.day == b.day) ? 1 : 0;
}

void EngMiscCopyDate(EngMiscDate* dst, const EngMiscDate* src) {
  if (!dst || !src) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  *dst = *src;
}

EngUInt32 EngMiscGetMinutesFromDateAndTime(const EngMiscDateAndTime* date_and_time) {
  if (!date_and_time) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Unsigned 32-bit arithmetic, as stored and compared by the callers.
  EngUInt32 day_of_year = static_cast<EngUInt32>(EngMiscGetDayOfYearForDate(&date_and_time->date));
  // A sort key and not an elapsed time. 31 December 2024 23:59 gives 2025 * 527040 + 1439, and one
  // minute later, on day 1 of 2025, the key is 2025 * 527040 + 1440. After a common year the
  // unused day 366 leaves a gap of one extra day. Seconds are left out, so moments within one
  // minute compare equal.
  return static_cast<EngUInt32>(date_and_time->date.year) * EMD_MINUTES_PER_YEAR +
         day_of_year * EMD_MINUTES_PER_DAY + static_cast<EngUInt32>(date_and_time->time.hours) * 60u +
         date_and_time->time.minutes;
}

EngUInt32 EngMiscGetDaysFromDate(const EngMiscDate* date) {
  if (!date) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Differences across a year's end are not day counts: 31 December 2023 gives 740783 and 1
  // January 2024 gives 740785.
  return static_cast<EngUInt32>(date->year) * 366u + static_cast<EngUInt32>(EngMiscGetDayOfYearForDate(date));
}

char EngMiscIsDateValid(const EngMiscDate* date, char report) {
  if (!date) {
    if (report) DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (date->year < 1900) {
    if (report) DebugErrorAlt(ENG_FUNC, "Invalid year %d.", date->year);
    return 0;
  }
  if (date->month < 1 || date->month > 12) {
    if (report) DebugErrorAlt(ENG_FUNC, "Invalid month %d.", date->month);
    return 0;
  }
  // Safe to look up only after the month test above, since the month indexes the table.
  int length = DaysInMonth(date->month, date->year);
  if (date->day < 1 || date->day > length) {
    if (report) DebugErrorAlt(ENG_FUNC, "Invalid day %d (%d).", date->day, length);
    return 0;
  }
  return 1;
}

int EngMiscGetDayOfWeekNumberForDate(const EngMiscDate* date) {
  if (!date) {
    DebugErrorAlt(ENG_FUNC, "No date.");
    return -1;
  }
  struct tm t;
  int weekday = -1;
  // If the date cannot be converted, weekday stays -1 and falls into the error branch. An overlong
  // day is carried over by mktime: 30 February 2023 gives the weekday of 2 March, Thursday, 4.
  if (NormaliseDate(date, &t)) weekday = t.tm_wday;
  if (weekday < 0 || weekday > 6) {
    DebugErrorAlt(ENG_FUNC, "Bad weekday %d.", weekday);
    return -1;
  }
  return weekday;
}

int EngMiscGetWeekNumberForDateISO(const EngMiscDate* date) {
  if (!date) {
    DebugErrorAlt(ENG_FUNC, "No date.");
    return 0;
  }
  struct tm t;
  char text[8];
  int week = 0;
  // %V depends on the weekday and day of the year that NormaliseDate has filled in. ISO weeks
  // belong to the year that holds their Thursday, so 1 January 2021 gives 53 and 30 December 2024
  // gives 1.
  if (NormaliseDate(date, &t) && strftime(text, sizeof(text), "%V", &t) > 0) week = atoi(text);
  if (week < 1 || week > 53) {
    DebugErrorAlt(ENG_FUNC, "Could not get the week num.");
    return 0;
  }
  return week;
}

// ---- Texts --------------------------------------------------------------------------

const char* EngMiscGetMonthString(char month) {
  // Any month outside the range returns before the lookup, so entry 0 of the table is not handed
  // out here.
  if (month < 1 || month > 12) return "?";
  return eng_misc_month_names[static_cast<int>(month)];
}

const char* EngMiscGetMonthShortString(char month) {
  if (month < 1 || month > 12) return "?";
  return eng_misc_month_short_names[static_cast<int>(month)];
}

const char* EngMiscGetMonthShortStringCaps(char month) {
  if (month < 1 || month > 12) return "?";
  return eng_misc_month_short_names_caps[static_cast<int>(month)];
}

const char* EngMiscGetCurrentDateAndTimeAsString(char seconds) {
  EngMiscDateAndTime now;
  EngMiscGetCurrentDateAndTime(&now);
  if (seconds) {
    // Day and hour are not padded, the other time fields are: 5 March 2024 gives "5/3/2024
    // 9:07:02". A clock failure shows as "0/0/0000 0:00:00".
    snprintf(eng_misc_date_and_time_string, sizeof(eng_misc_date_and_time_string), "%d/%d/%04d %d:%02d:%02d",
             now.date.day, now.date.month, now.date.year, now.time.hours, now.time.minutes, now.time.seconds);
  } else {
    snprintf(eng_misc_date_and_time_string, sizeof(eng_misc_date_and_time_string), "%d/%d/%04d %d:%02d",
             now.date.day, now.date.month, now.date.year, now.time.hours, now.time.minutes);
  }
  return eng_misc_date_and_time_string;
}

const char* EngMiscGetCurrentDateAsString() {
  EngMiscDate today;
  EngMiscGetTodaysDate(&today);
  return EngMiscGetDateAsString(&today);
}

const char* EngMiscGetDateAsString(const EngMiscDate* date) {
  if (!date) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    // Null still yields a printable text, so callers can pass the result straight on to formatting
    // code.
    EngSafeStrcpy(eng_misc_date_and_time_string, "00/00/00", sizeof(eng_misc_date_and_time_string));
    return eng_misc_date_and_time_string;
  }
  snprintf(eng_misc_date_and_time_string, sizeof(eng_misc_date_and_time_string), "%d/%d/%04d", date->day,
           date->month, date->year);
  return eng_misc_date_and_time_string;
}

const char* EngMiscGetCurrentTimeAsString(char seconds) {
  EngMiscTime now;
  EngMiscGetCurrentTime(&now);
  if (seconds) {
    snprintf(eng_misc_date_and_time_string, sizeof(eng_misc_date_and_time_string), "%d:%02d:%02d", now.hours,
             now.minutes, now.seconds);
  } else {
    snprintf(eng_misc_date_and_time_string, sizeof(eng_misc_date_and_time_string), "%d:%02d", now.hours,
             now.minutes);
  }
  return eng_misc_date_and_time_string;
}

char EngMiscSetDateAndTimeStructFromString(const char* text, EngMiscDateAndTime* date_and_time) {
  if (!text || !date_and_time) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Fields that the text does not supply stay -1 and fail the checks.
  int year = -1, month = -1, day = -1, hours = -1, minutes = -1, seconds = -1;
  sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hours, &minutes, &seconds);
  // The ranges are tested on the full ints, before the casts below narrow them: a day of 257 would
  // otherwise become 1 in an 8-bit field.
  bool ok = seconds >= 0 && seconds < 60 && minutes >= 0 && minutes < 60 && hours >= 0 && hours < 24 &&
            day >= 1 && day <= 31 && year >= 1900 && month >= 1 && month <= 12;
  // Filled separately and copied out only at the end, so a rejected text leaves the caller's
  // record alone. "2023-2-29 10:00:00" passes the range tests but then fails on February's 28
  // days.
  EngMiscDateAndTime read = {};
  if (ok) {
    read.date.year = year;
    read.date.month = static_cast<EngInt8>(month);
    read.date.day = static_cast<EngInt8>(day);
    read.time.hours = hours;
    read.time.minutes = static_cast<EngUInt8>(minutes);
    read.time.seconds = static_cast<EngUInt8>(seconds);
    // The day must exist in its month: 31 February is not a date.
    ok = EngMiscIsDateValid(&read.date, 0) != 0;
  }
  if (!ok) {
    DebugErrorAlt(ENG_FUNC, "Invalid date in string: %s.", text);
    return 0;
  }
  *date_and_time = read;
  return 1;
}
