// Dates and times: today's local date and time (system time zone), calendar
// steps and comparisons, validation and text forms.
#ifndef ENG_MISC_DATE_H
#define ENG_MISC_DATE_H

#include "EngTypes.h"

struct EngMiscDate {
  EngInt32 year;  // 1900 or later for a valid date
  EngInt8 month;  // 1 to 12
  EngInt8 day;    // 1 to the month's length
};

struct EngMiscTime {
  EngInt32 hours;     // 0 to 23
  EngUInt8 minutes;   // 0 to 59
  EngUInt8 seconds;   // 0 to 59
};

struct EngMiscDateAndTime {
  EngMiscDate date;
  EngMiscTime time;
};

#define ENG_MISC_DATE_AND_TIME_STRING_SIZE 64

// Month names, "??" at index 0 so that month m is entry m.
extern const char eng_misc_month_names[13][10];
extern const char* const eng_misc_month_short_names[13];
extern const char* const eng_misc_month_short_names_caps[13];
// Day names, Sunday first.
extern const char* const eng_misc_day_names[7];
extern const char* const eng_misc_day_names_short[7];
// Days of the months of a common year, January first.
extern const EngInt8 eng_misc_days_in_month[12];
// The text results of the date-to-text functions; valid until the next call.
extern char eng_misc_date_and_time_string[ENG_MISC_DATE_AND_TIME_STRING_SIZE];

// ---- Now ----------------------------------------------------------------------
// "Now" is read from the wall clock: seconds since 1970-01-01 00:00 UTC,
// turned into the local date and time of the system time zone.
typedef EngInt64 (*EngMiscWallClockFunc)();
// Test seam: replaces the wall clock (null puts the system clock back).
// May be called while other threads read the date.
void EngMiscSetWallClockSource(EngMiscWallClockFunc source);
// The wall clock's current reading.
EngInt64 EngMiscGetWallClockSeconds();

// Null outputs are skipped; seconds are truncated.
void EngMiscGetTodaysDate(EngMiscDate* date);
void EngMiscGetCurrentTime(EngMiscTime* time);
void EngMiscGetCurrentTime(int* hours, int* minutes, int* seconds);
// Date and time of one and the same moment.
void EngMiscGetCurrentDateAndTime(EngMiscDateAndTime* date_and_time);

int EngMiscGetTodaysDayOfYear();
int EngMiscGetCurrentYear();
int EngMiscGetCurrentMonth();
int EngMiscGetCurrentMonthDay();
int EngMiscGetNumberOfDaysInThisMonth();
// 0 (Sunday) to 6; -1 (reported) on failure.
int EngMiscGetTodaysDayOfWeekNumber();
// "Sunday" to "Saturday"; null (reported) on failure.
const char* EngMiscGetTodaysDayOfWeek();

// ---- Calendar -----------------------------------------------------------------
// 29 for February of a leap year (Gregorian: divisible by 4 and not by 100,
// or divisible by 400), else the table value; 0 (reported) for a
// month outside 1 to 12.
int EngMiscGetNumberOfDaysInMonth(char month, unsigned year);
int EngMiscGetNumberOfDaysInMonth(const EngMiscDate* date);
// 1 for 1 January; 0 (reported) for a bad month or no date.
int EngMiscGetDayOfYearForDate(const EngMiscDate* date);
// One day back or forward across months and years. A month outside 1 to 12
// or a day outside 1 to 31 is reported and the date left as it is.
void EngMiscGetPreviousDay(EngMiscDate* date);
void EngMiscGetNextDay(EngMiscDate* date);
// One hour back or forward; hour 0 goes to 23 of the previous day and hour
// 23 to 0 of the next.
void EngMiscGetPreviousHour(EngMiscDateAndTime* date_and_time);
void EngMiscGetNextHour(EngMiscDateAndTime* date_and_time);

// Comparisons by year, then month, then day.
char EngMiscDateIsDateLaterThanDate(EngMiscDate a, EngMiscDate b);
char EngMiscDateIsDateEarlierThanDate(EngMiscDate a, EngMiscDate b);
char EngMiscDateAreDatesTheSame(EngMiscDate a, EngMiscDate b);
void EngMiscCopyDate(EngMiscDate* dst, const EngMiscDate* src);

// Counts that keep the order of dates; every year counts as 366 days
// (527040 minutes). 0 (reported) for null.
EngUInt32 EngMiscGetMinutesFromDateAndTime(const EngMiscDateAndTime* date_and_time);
EngUInt32 EngMiscGetDaysFromDate(const EngMiscDate* date);

// 1 for a year of 1900 or later, a month 1 to 12 and a day 1 to the month's
// length; with `report` the failure is logged.
char EngMiscIsDateValid(const EngMiscDate* date, char report);

// 0 (Sunday) to 6, by the system's calendar (an out-of-range day rolls
// over into the next month); -1 (reported) on failure.
int EngMiscGetDayOfWeekNumberForDate(const EngMiscDate* date);
// The ISO 8601 week number; 0 (reported) on failure.
int EngMiscGetWeekNumberForDateISO(const EngMiscDate* date);

// ---- Texts --------------------------------------------------------------------
// Names of month 1 to 12; "?" for any other value.
const char* EngMiscGetMonthString(char month);
const char* EngMiscGetMonthShortString(char month);
const char* EngMiscGetMonthShortStringCaps(char month);

// Into eng_misc_date_and_time_string: "day/month/year hours:mm:ss" (or
// without the seconds), "day/month/year", "hours:mm:ss" (or "hours:mm").
const char* EngMiscGetCurrentDateAndTimeAsString(char seconds);
const char* EngMiscGetCurrentDateAsString();
const char* EngMiscGetDateAsString(const EngMiscDate* date);
const char* EngMiscGetCurrentTimeAsString(char seconds);

// Reads "year-month-day hours:minutes:seconds". A text that is not a real
// date and time is reported and gives 0, with the record left as it was.
char EngMiscSetDateAndTimeStructFromString(const char* text, EngMiscDateAndTime* date_and_time);

#endif
