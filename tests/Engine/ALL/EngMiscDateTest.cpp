// Dates and times: calendar steps, counts, validation, names, text forms and
// the local date and time under a set time zone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "EngDebug.h"
#include "EngMiscDate.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;

namespace {

// Nothing is checked here, because the tests also need impossible dates such as month 13 or day 0.
// Month and day narrow to 8 bits, so pass values from -128 to 127.
EngMiscDate D(int year, int month, int day) {
  EngMiscDate date;
  date.year = year;
  date.month = static_cast<EngInt8>(month);
  date.day = static_cast<EngInt8>(day);
  return date;
}

// Minutes and seconds narrow to unsigned 8 bits, so a negative argument would wrap: -1 becomes
// 255.
EngMiscDateAndTime DT(int year, int month, int day, int hours, int minutes, int seconds = 0) {
  EngMiscDateAndTime dt;
  dt.date = D(year, month, day);
  dt.time.hours = hours;
  dt.time.minutes = static_cast<EngUInt8>(minutes);
  dt.time.seconds = static_cast<EngUInt8>(seconds);
  return dt;
}

// Fields are printed without padding. The text labels failures and also serves as a comparison of
// whole values, as in the hour and clock tests.
std::string Text(const EngMiscDate& d) {
  char text[64];
  snprintf(text, sizeof(text), "%d-%d-%d", d.year, d.month, d.day);
  return text;
}

std::string Text(const EngMiscDateAndTime& dt) {
  char text[64];
  snprintf(text, sizeof(text), "%s %d:%d:%d", Text(dt.date).c_str(), dt.time.hours, dt.time.minutes,
           dt.time.seconds);
  return text;
}

// Gives each test its own log file and puts the TZ variable back afterwards. Both the log and the
// time zone are state of the whole process, so a test that changed them without this fixture would
// affect later ones.
class DateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
    const char* tz = getenv("TZ");
    // Whether TZ existed is kept apart from its text, because an unset variable and one set to an
    // empty text are different states to restore.
    had_tz_ = tz != nullptr;
    // The text is copied since the pointer from getenv may become invalid once setenv changes the
    // variable.
    if (tz) saved_tz_ = tz;
  }
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Changing the variable alone is not enough: tzset makes the C library take the zone from the
    // environment again.
    tzset();
  }
  // Sets the zone for the rest of the test; TearDown restores the earlier one, so tests may call
  // this repeatedly.
  static void SetTimeZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

  testsupport::TempDir dir_;
  bool had_tz_ = false;
  std::string saved_tz_;
};

// ---- Month lengths and days of the year --------------------------------------------------

TEST_F(DateTest, MonthLengthsFollowTheGregorianLeapRule) {
  struct Case {
    int month;
    unsigned year;
    int days;
  };
  // 1900 and 2100 divide by 100 but not by 400, so February has 28 days there; 2000 and 2400
  // divide by 400 and have 29.
  const Case cases[] = {
      {2, 2024, 29}, {2, 2023, 28}, {2, 2100, 28}, {2, 2000, 29}, {2, 1900, 28}, {2, 2400, 29},
      {1, 2023, 31}, {4, 2023, 30}, {6, 2024, 30}, {7, 2024, 31}, {11, 2024, 30}, {12, 2024, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
    EXPECT_EQ(c.days, EngMiscGetNumberOfDaysInMonth(static_cast<char>(c.month), c.year));
    EngMiscDate date = D(static_cast<int>(c.year), c.month, 1);
    EXPECT_EQ(c.days, EngMiscGetNumberOfDaysInMonth(&date));
  }
  // Checked before the bad months below, so a message logged for a valid month would be noticed.
  EXPECT_EQ(0, DebugGetNumMessages());

  // An impossible month counts as 0 days, so callers can tell it from a real length, and it leaves
  // a message with the month in it.
  EXPECT_EQ(0, EngMiscGetNumberOfDaysInMonth(0, 2024));
  EXPECT_EQ(0, EngMiscGetNumberOfDaysInMonth(13, 2024));
  EXPECT_TRUE(LogHas("Invalid month 0"));
  EXPECT_TRUE(LogHas("Invalid month 13"));
  EXPECT_EQ(0, EngMiscGetNumberOfDaysInMonth(nullptr));
  EXPECT_TRUE(LogHas("No date."));
}

TEST_F(DateTest, DayOfYearCountsTheEarlierMonths) {
  struct Case {
    EngMiscDate date;
    int day_of_year;
  };
  // 1 March is 31 + 29 + 1 = 61 in a leap year and 31 + 28 + 1 = 60 otherwise, which is why 2100
  // gives 60 and 2000 gives 61.
  const Case cases[] = {
      {D(2024, 1, 1), 1},    {D(2024, 2, 29), 60},  {D(2024, 3, 1), 61},  {D(2023, 3, 1), 60},
      {D(2100, 3, 1), 60},   {D(2000, 3, 1), 61},   {D(2024, 12, 31), 366}, {D(2023, 12, 31), 365},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.day_of_year, EngMiscGetDayOfYearForDate(&c.date)) << Text(c.date);
  }
  EXPECT_EQ(0, DebugGetNumMessages());

  EngMiscDate bad = D(2024, 13, 1);
  EXPECT_EQ(0, EngMiscGetDayOfYearForDate(&bad));
  EXPECT_TRUE(LogHas("Invalid month 13."));
  EXPECT_EQ(0, EngMiscGetDayOfYearForDate(nullptr));
  EXPECT_TRUE(LogHas("No date."));
}

// ---- Day and hour steps -------------------------------------------------------------------

TEST_F(DateTest, DayStepsCrossMonthAndYearEnds) {
  struct Case {
    EngMiscDate from, previous, next;
  };
  const Case cases[] = {
      {D(2024, 3, 1), D(2024, 2, 29), D(2024, 3, 2)},   {D(2023, 3, 1), D(2023, 2, 28), D(2023, 3, 2)},
      {D(2100, 3, 1), D(2100, 2, 28), D(2100, 3, 2)},   {D(2000, 3, 1), D(2000, 2, 29), D(2000, 3, 2)},
      {D(2024, 1, 1), D(2023, 12, 31), D(2024, 1, 2)},  {D(2023, 12, 31), D(2023, 12, 30), D(2024, 1, 1)},
      {D(2023, 2, 28), D(2023, 2, 27), D(2023, 3, 1)},  {D(2024, 2, 28), D(2024, 2, 27), D(2024, 2, 29)},
      {D(2024, 2, 29), D(2024, 2, 28), D(2024, 3, 1)},  {D(2100, 2, 28), D(2100, 2, 27), D(2100, 3, 1)},
      {D(2024, 5, 1), D(2024, 4, 30), D(2024, 5, 2)},   {D(2024, 4, 30), D(2024, 4, 29), D(2024, 5, 1)},
      {D(2024, 6, 15), D(2024, 6, 14), D(2024, 6, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.from));
    // The step functions change their argument in place, so each direction starts from a fresh
    // copy of the table's date.
    EngMiscDate date = c.from;
    EngMiscGetPreviousDay(&date);
    EXPECT_TRUE(EngMiscDateAreDatesTheSame(c.previous, date)) << Text(date);
    date = c.from;
    EngMiscGetNextDay(&date);
    EXPECT_TRUE(EngMiscDateAreDatesTheSame(c.next, date)) << Text(date);
  }
  EXPECT_EQ(0, DebugGetNumMessages());
}

// Every day from 1 January 1899 to the end of 2101 (1900, 2000 and 2100 on
// the way), against the C library's own calendar.
TEST_F(DateTest, DayStepsAndDaysOfYearAgreeWithTheSystemCalendarOverTwoCenturies) {
  struct tm t = {};
  // tm_year counts from 1900, so 1899 is -1.
  t.tm_year = 1899 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = 12;
  // timegm reads the fields as UTC, where no clock change occurs, so adding 86400 seconds moves
  // exactly one calendar day. Starting at noon keeps the time far from both ends of the day.
  time_t when = timegm(&t);
  EngMiscDate date = D(1899, 1, 1);
  int days = 0;
  while (date.year < 2102) {
    struct tm expected;
    gmtime_r(&when, &expected);
    // These are ASSERTs because date drives the loop: if a step failed to advance, carrying on
    // would repeat the same day without end.
    ASSERT_EQ(expected.tm_year + 1900, date.year);
    ASSERT_EQ(expected.tm_mon + 1, date.month);
    ASSERT_EQ(expected.tm_mday, date.day);
    ASSERT_EQ(expected.tm_yday + 1, EngMiscGetDayOfYearForDate(&date)) << Text(date);

    EngMiscDate next = date;
    EngMiscGetNextDay(&next);
    // Going forward and back must return to the same day, so the two steps are checked against
    // each other as well as against the C library.
    EngMiscDate back = next;
    EngMiscGetPreviousDay(&back);
    ASSERT_TRUE(EngMiscDateAreDatesTheSame(date, back)) << Text(date);
    ASSERT_TRUE(EngMiscDateIsDateLaterThanDate(next, date)) << Text(date);
    date = next;
    when += 86400;
    days++;
  }
  // 203 * 365 + 49 = 74144. The leap years run from 1904 to 2096 in steps of four.
  EXPECT_EQ(74144, days);  // 203 years, 49 of them leap years
  EXPECT_EQ(0, DebugGetNumMessages());
}

TEST_F(DateTest, DayStepsRefuseImpossibleMonthsAndDays) {
  struct Case {
    EngMiscDate date;
    const char* message;
  };
  // The message pads the year to four digits and month and day to two, so 987 appears as 0987,
  // while -1 already fills its two places.
  const Case cases[] = {
      {D(2023, 13, 1), "Invalid date 2023:13:01"},
      {D(2023, 0, 5), "Invalid date 2023:00:05"},
      {D(2023, 5, 0), "Invalid date 2023:05:00"},
      {D(2023, 5, 32), "Invalid date 2023:05:32"},
      {D(987, -1, 3), "Invalid date 0987:-1:03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Both steps have the same signature and must refuse in the same way, so one body runs them
    // through a function pointer.
    for (void (*step)(EngMiscDate*) : {EngMiscGetPreviousDay, EngMiscGetNextDay}) {
      // Without clearing, the message from the first step would still be in the log and satisfy
      // the check for the second.
      DebugClearLog(0);
      EngMiscDate date = c.date;
      step(&date);
      EXPECT_TRUE(EngMiscDateAreDatesTheSame(c.date, date)) << Text(date);
      EXPECT_TRUE(LogHas(c.message));
    }
  }
  // The check is of 1 to 31 only: a day past the month's end steps on.
  EngMiscDate date = D(2023, 2, 31);
  EngMiscGetNextDay(&date);
  EXPECT_TRUE(EngMiscDateAreDatesTheSame(D(2023, 3, 1), date)) << Text(date);
}

TEST_F(DateTest, HourStepsCrossDayEnds) {
  struct Case {
    EngMiscDateAndTime from, previous, next;
  };
  const Case cases[] = {
      {DT(2024, 1, 1, 0, 30), DT(2023, 12, 31, 23, 30), DT(2024, 1, 1, 1, 30)},
      {DT(2023, 12, 31, 23, 5), DT(2023, 12, 31, 22, 5), DT(2024, 1, 1, 0, 5)},
      {DT(2024, 3, 1, 0, 0), DT(2024, 2, 29, 23, 0), DT(2024, 3, 1, 1, 0)},
      {DT(2024, 6, 15, 12, 59), DT(2024, 6, 15, 11, 59), DT(2024, 6, 15, 13, 59)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.from));
    EngMiscDateAndTime dt = c.from;
    EngMiscGetPreviousHour(&dt);
    // Comparing the texts covers the six fields at once, so a step that disturbed minutes or
    // seconds would fail too.
    EXPECT_EQ(Text(c.previous), Text(dt));
    dt = c.from;
    EngMiscGetNextHour(&dt);
    EXPECT_EQ(Text(c.next), Text(dt));
  }
  EXPECT_EQ(0, DebugGetNumMessages());

  EngMiscDateAndTime bad = DT(2024, 1, 1, 24, 0);
  EngMiscGetNextHour(&bad);
  EXPECT_EQ(Text(DT(2024, 1, 1, 24, 0)), Text(bad));
  EXPECT_TRUE(LogHas("Invalid hour 24."));
  // Going back from hour 0 needs the previous day, which month 13 does not have. The hour must
  // then stay 0 and not end up at 23 on an unchanged date.
  bad = DT(2024, 13, 1, 0, 0);
  EngMiscGetPreviousHour(&bad);
  EXPECT_EQ(Text(DT(2024, 13, 1, 0, 0)), Text(bad));
  EXPECT_TRUE(LogHas("Invalid date 2024:13:01"));
}

// ---- Comparisons and counts ---------------------------------------------------------------

TEST_F(DateTest, DatesCompareByYearThenMonthThenDay) {
  struct Case {
    EngMiscDate a, b;
    int later, earlier, same;
  };
  // 31 December 2023 has the larger month and day but is still earlier than 1 January 2024, so the
  // year has to decide first, and the month before the day.
  const Case cases[] = {
      {D(2024, 1, 1), D(2023, 12, 31), 1, 0, 0}, {D(2023, 12, 31), D(2024, 1, 1), 0, 1, 0},
      {D(2024, 3, 1), D(2024, 2, 29), 1, 0, 0},  {D(2024, 2, 29), D(2024, 3, 1), 0, 1, 0},
      {D(2024, 3, 2), D(2024, 3, 1), 1, 0, 0},   {D(2024, 3, 1), D(2024, 3, 1), 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.a) + " vs " + Text(c.b));
    EXPECT_EQ(c.later, EngMiscDateIsDateLaterThanDate(c.a, c.b));
    EXPECT_EQ(c.earlier, EngMiscDateIsDateEarlierThanDate(c.a, c.b));
    EXPECT_EQ(c.same, EngMiscDateAreDatesTheSame(c.a, c.b));
  }

  EngMiscDate copy = D(1, 1, 1);
  const EngMiscDate source = D(2024, 2, 29);
  EngMiscCopyDate(&copy, &source);
  EXPECT_TRUE(EngMiscDateAreDatesTheSame(source, copy));
  EXPECT_EQ(0, DebugGetNumMessages());
  EngMiscCopyDate(nullptr, &source);
  EXPECT_TRUE(LogHas("Bad parameters."));
}

TEST_F(DateTest, MinutesAndDaysCountEveryYearAs366Days) {
  struct Case {
    EngMiscDateAndTime dt;
    EngUInt32 minutes, days;
  };
  // Days are year * 366 plus the day of the year, and minutes are days * 1440 plus the time, so a
  // year spans 366 * 1440 = 527040 minutes. Seconds are ignored, as the 23:59:59 case shows. The
  // unsigned 32-bit result has no room for years above 8149.
  const Case cases[] = {
      {DT(2024, 1, 1, 0, 0), 2024u * 527040u + 1440u, 2024u * 366u + 1u},
      {DT(2023, 12, 31, 23, 59), 2023u * 527040u + 365u * 1440u + 23u * 60u + 59u, 2023u * 366u + 365u},
      {DT(2024, 12, 31, 23, 59, 59), 2024u * 527040u + 366u * 1440u + 23u * 60u + 59u, 2024u * 366u + 366u},
      {DT(2025, 1, 1, 0, 0), 2025u * 527040u + 1440u, 2025u * 366u + 1u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.dt));
    EXPECT_EQ(c.minutes, EngMiscGetMinutesFromDateAndTime(&c.dt));
    EXPECT_EQ(c.days, EngMiscGetDaysFromDate(&c.dt.date));
  }
  // The order of dates is kept; a minute across the end of a year of 365
  // days counts one day more, across the end of a leap year it is exact.
  EXPECT_EQ(1441u, cases[0].minutes - cases[1].minutes);
  // In 2024 the last day is number 366, so its end meets the start of 2025 with no gap: 527040 +
  // 1440 - 527040 - 1439 = 1.
  EXPECT_EQ(1u, cases[3].minutes - cases[2].minutes);
  EXPECT_EQ(0, DebugGetNumMessages());

  EXPECT_EQ(0u, EngMiscGetMinutesFromDateAndTime(nullptr));
  EXPECT_EQ(0u, EngMiscGetDaysFromDate(nullptr));
  EXPECT_EQ(2, DebugGetNumMessages());
  EXPECT_TRUE(LogHas("Bad parameters."));
}

// ---- Validation ---------------------------------------------------------------------------

TEST_F(DateTest, ValidationNamesWhatIsWrong) {
  struct Case {
    EngMiscDate date;
    // The number in brackets in a day message is the length of that month, so 29 February 2023
    // reports 29 (28).
    const char* message;  // null: valid
  };
  const Case cases[] = {
      {D(2024, 2, 29), nullptr},
      {D(2000, 2, 29), nullptr},
      {D(1900, 1, 1), nullptr},
      {D(2023, 12, 31), nullptr},
      {D(2023, 2, 29), "Invalid day 29 (28)."},
      {D(2100, 2, 29), "Invalid day 29 (28)."},
      {D(2024, 4, 31), "Invalid day 31 (30)."},
      {D(2024, 1, 0), "Invalid day 0 (31)."},
      {D(1899, 1, 1), "Invalid year 1899."},
      {D(2024, 0, 1), "Invalid month 0."},
      {D(2024, 13, 1), "Invalid month 13."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.date));
    DebugClearLog(0);
    // The second argument decides whether a failure is logged. The verdict must be the same with 0
    // and 1, and 0 must leave the log empty.
    EXPECT_EQ(c.message ? 0 : 1, EngMiscIsDateValid(&c.date, 0));
    EXPECT_EQ(0, DebugGetNumMessages());
    EXPECT_EQ(c.message ? 0 : 1, EngMiscIsDateValid(&c.date, 1));
    if (c.message) {
      // Message 0 is read next, so the test stops here if nothing was logged.
      ASSERT_EQ(1, DebugGetNumMessages());
      EXPECT_TRUE(Has(DebugGetMessage(0), "( EngMiscIsDateValid )")) << DebugGetMessage(0);
      EXPECT_TRUE(Has(DebugGetMessage(0), c.message)) << DebugGetMessage(0);
    } else {
      EXPECT_EQ(0, DebugGetNumMessages());
    }
  }
  DebugClearLog(0);
  EXPECT_EQ(0, EngMiscIsDateValid(nullptr, 0));
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_EQ(0, EngMiscIsDateValid(nullptr, 1));
  EXPECT_TRUE(LogHas("Bad parameters."));
}

TEST_F(DateTest, DateAndTimeFromTextAcceptsOnlyRealDatesAndTimes) {
  struct Case {
    const char* text;
    int ok;
  };
  const Case cases[] = {
      {"2024-02-29 13:05:09", 1},
      {"1900-01-01 00:00:00", 1},
      {"2023-12-31 23:59:59", 1},
      {"2023-02-29 10:00:00", 0},  // not a leap year
      {"2024-02-31 10:00:00", 0},  // 31 February
      {"2024-04-31 10:00:00", 0},
      {"2024-01-32 10:00:00", 0},
      {"2024-01-00 10:00:00", 0},
      {"1899-12-31 10:00:00", 0},
      {"2024-13-01 10:00:00", 0},
      {"2024-00-01 10:00:00", 0},
      {"2024-01-01 24:00:00", 0},
      {"2024-01-01 23:60:00", 0},
      {"2024-01-01 23:59:60", 0},
      {"2024-01-01 -1:00:00", 0},
      {"2024-01-01 10:-5:00", 0},
      {"2024-01-01 10:00:-1", 0},
      {"2024-01-01", 0},
      {"2024-01-01 10:00", 0},
      {"", 0},
      {"yesterday", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DebugClearLog(0);
    // The target starts with values that occur in no case, so a parser that stored some fields
    // before rejecting the text would be noticed.
    EngMiscDateAndTime dt = DT(1999, 9, 9, 9, 9, 9);
    EXPECT_EQ(c.ok, EngMiscSetDateAndTimeStructFromString(c.text, &dt));
    if (c.ok) {
      int year, month, day, hours, minutes, seconds;
      // The expected fields are read from the same text by sscanf, which keeps the table to text
      // and verdict. This is done just for accepted texts, where the six numbers are known to be
      // present.
      ASSERT_EQ(6, sscanf(c.text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hours, &minutes, &seconds));
      EXPECT_EQ(Text(DT(year, month, day, hours, minutes, seconds)), Text(dt));
      EXPECT_EQ(0, DebugGetNumMessages());
    } else {
      EXPECT_EQ(Text(DT(1999, 9, 9, 9, 9, 9)), Text(dt));  // left as it was
      ASSERT_EQ(1, DebugGetNumMessages());
      EXPECT_TRUE(Has(DebugGetMessage(0), std::string("Invalid date in string: ") + c.text + "."))
          << DebugGetMessage(0);
    }
  }
  DebugClearLog(0);
  EngMiscDateAndTime dt;
  // A null on either side is refused with its own message, without reading the text or writing a
  // result.
  EXPECT_EQ(0, EngMiscSetDateAndTimeStructFromString(nullptr, &dt));
  EXPECT_EQ(0, EngMiscSetDateAndTimeStructFromString("2024-01-01 10:00:00", nullptr));
  EXPECT_EQ(2, DebugGetNumMessages());
  EXPECT_TRUE(LogHas("Bad parameters."));
}

// ---- Names and text forms -----------------------------------------------------------------

TEST_F(DateTest, MonthNamesForMonthsOneToTwelveAndAQuestionMarkOtherwise) {
  const char* longs[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  const char* shorts[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* caps[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 1; m <= 12; m++) {
    // The expected lists start at index 0 while the functions take months from 1, hence m - 1.
    EXPECT_STREQ(longs[m - 1], EngMiscGetMonthString(static_cast<char>(m)));
    EXPECT_STREQ(shorts[m - 1], EngMiscGetMonthShortString(static_cast<char>(m)));
    EXPECT_STREQ(caps[m - 1], EngMiscGetMonthShortStringCaps(static_cast<char>(m)));
  }
  // These are the values just outside 1 to 12 plus the ends of the char range. Where char is
  // unsigned, -1 arrives as 255 and is still out of range.
  for (int m : {0, 13, -1, 127}) {
    SCOPED_TRACE(m);
    EXPECT_STREQ("?", EngMiscGetMonthString(static_cast<char>(m)));
    EXPECT_STREQ("?", EngMiscGetMonthShortString(static_cast<char>(m)));
    EXPECT_STREQ("?", EngMiscGetMonthShortStringCaps(static_cast<char>(m)));
  }
  // Month m is entry m.
  EXPECT_STREQ("??", eng_misc_month_names[0]);
  EXPECT_STREQ("September", eng_misc_month_names[9]);
  EXPECT_STREQ("DEC", eng_misc_month_short_names_caps[12]);
  // Day names start with Sunday at 0, the numbering of tm_wday, so unlike the month tables they
  // have no placeholder in front.
  EXPECT_STREQ("Sunday", eng_misc_day_names[0]);
  EXPECT_STREQ("Sat", eng_misc_day_names_short[6]);
}

TEST_F(DateTest, DateTextsShareOneBuffer) {
  EngMiscDate first = D(2024, 2, 3);
  EngMiscDate second = D(987, 11, 25);
  const char* a = EngMiscGetDateAsString(&first);
  // The returned pointer is the global buffer itself, so a caller that wants to keep a text must
  // copy it before asking for another one.
  EXPECT_EQ(eng_misc_date_and_time_string, a);
  // The order is day, month, year; day and month are not padded, but the year has at least four
  // digits, so 987 is written 0987.
  EXPECT_STREQ("3/2/2024", a);
  const char* b = EngMiscGetDateAsString(&second);
  EXPECT_EQ(a, b);
  EXPECT_STREQ("25/11/0987", a);  // the first text is gone

  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_STREQ("00/00/00", EngMiscGetDateAsString(nullptr));
  EXPECT_TRUE(LogHas("Bad parameters."));

  // The longest date text still fits the buffer with its terminator.
  EngMiscDate widest = D(INT32_MIN, -128, -128);
  const char* text = EngMiscGetDateAsString(&widest);
  EXPECT_STREQ("-128/-128/-2147483648", text);
  EXPECT_LT(strlen(text), sizeof(eng_misc_date_and_time_string));
}

// ---- Weekdays and weeks -------------------------------------------------------------------

TEST_F(DateTest, WeekdaysOfDatesEvenOnDaylightSavingChanges) {
  struct Case {
    EngMiscDate date;
    int weekday;
  };
  // Weekdays run from 0 for Sunday to 6 for Saturday. The Sundays in March and October 2024 and
  // February 2025 are days on which one of the zones below changes its clocks.
  const Case cases[] = {
      {D(2000, 1, 1), 6},   {D(2024, 2, 29), 4}, {D(2023, 12, 31), 0}, {D(1900, 1, 1), 1},
      {D(1976, 7, 4), 0},   {D(2100, 3, 1), 1},  {D(2024, 3, 31), 0},  {D(2024, 10, 27), 0},
      {D(2024, 10, 20), 0}, {D(2025, 2, 16), 0},
      {D(2023, 2, 31), 5},  // rolls over to Friday 3 March
  };
  // UTC, a zone that changes at 01:00, and one that changes at midnight.
  for (const char* tz : {"UTC0", "GMT0BST,M3.5.0/1,M10.5.0", "BRT3BRST,M10.3.0/0,M2.3.0/0"}) {
    SCOPED_TRACE(tz);
    SetTimeZone(tz);
    for (const Case& c : cases) {
      EXPECT_EQ(c.weekday, EngMiscGetDayOfWeekNumberForDate(&c.date)) << Text(c.date);
    }
  }
  EXPECT_EQ(0, DebugGetNumMessages());
  // Null gives -1, because 0 would read as Sunday.
  EXPECT_EQ(-1, EngMiscGetDayOfWeekNumberForDate(nullptr));
  EXPECT_TRUE(LogHas("No date."));
}

TEST_F(DateTest, IsoWeekNumbers) {
  struct Case {
    EngMiscDate date;
    int week;
  };
  // A week belongs to the year that holds its Thursday. 1 January 2021 is a Friday, so it still
  // falls in week 53 of 2020, while Monday 30 December 2024 shares its week with Thursday 2
  // January 2025 and is in week 1.
  const Case cases[] = {
      {D(2021, 1, 1), 53},  {D(2021, 1, 3), 53},   {D(2021, 1, 4), 1},   {D(2020, 12, 28), 53},
      {D(2024, 12, 30), 1}, {D(2024, 12, 31), 1},  {D(2025, 12, 29), 1}, {D(2023, 1, 1), 52},
      {D(2023, 1, 2), 1},   {D(2024, 6, 15), 24},  {D(2026, 12, 31), 53},
  };
  for (const char* tz : {"UTC0", "BRT3BRST,M10.3.0/0,M2.3.0/0"}) {
    SCOPED_TRACE(tz);
    SetTimeZone(tz);
    for (const Case& c : cases) {
      EXPECT_EQ(c.week, EngMiscGetWeekNumberForDateISO(&c.date)) << Text(c.date);
    }
  }
  EXPECT_EQ(0, DebugGetNumMessages());
  // Null gives 0, which no real week uses.
  EXPECT_EQ(0, EngMiscGetWeekNumberForDateISO(nullptr));
  EXPECT_TRUE(LogHas("No date."));
}

// ---- Now ----------------------------------------------------------------------------------

// Runs `read` within one second of the clock and gives that second.
template <typename F>
time_t WithinOneSecond(F read) {
  // If the clock ticks during the call, the results may mix two seconds, so the whole call is
  // repeated. The callback can therefore run more than once and should simply overwrite its
  // results; one that regularly took a second or longer would keep the loop going.
  for (;;) {
    time_t before = time(nullptr);
    read();
    if (time(nullptr) == before) return before;
  }
}

TEST_F(DateTest, NowIsTheLocalTimeOfTheSystemTimeZone) {
  // Fixed offsets 25 hours apart: the local date always differs from UTC in
  // one of them.
  struct Zone {
    const char* tz;
    int offset_seconds;
  };
  // The sign in a TZ text is reversed: AAA-14 lies 14 hours ahead of UTC. The offsets beside it
  // are what must be added to UTC. The third zone adds a half hour, so minutes are shifted as
  // well.
  const Zone zones[] = {{"AAA-14", 14 * 3600}, {"BBB+11", -11 * 3600}, {"CCC-5:30", 5 * 3600 + 1800}};
  for (const Zone& zone : zones) {
    SCOPED_TRACE(zone.tz);
    SetTimeZone(zone.tz);

    EngMiscDateAndTime now;
    EngMiscDate today;
    EngMiscTime time_now;
    // The outputs start at values that no clock or calendar gives, so one that is left unwritten
    // shows up in the comparisons.
    int hours = -1, minutes = -1, seconds = -1;
    int year = 0, month = 0, day = 0, day_of_year = 0, days_in_month = 0, weekday = -1;
    const char* weekday_name = nullptr;
    // All the functions are read inside one second, so a single expected time is valid for every
    // result, even at the turn of a minute or a day.
    time_t when = WithinOneSecond([&] {
      EngMiscGetCurrentDateAndTime(&now);
      EngMiscGetTodaysDate(&today);
      EngMiscGetCurrentTime(&time_now);
      EngMiscGetCurrentTime(&hours, &minutes, &seconds);
      year = EngMiscGetCurrentYear();
      month = EngMiscGetCurrentMonth();
      day = EngMiscGetCurrentMonthDay();
      day_of_year = EngMiscGetTodaysDayOfYear();
      days_in_month = EngMiscGetNumberOfDaysInThisMonth();
      weekday = EngMiscGetTodaysDayOfWeekNumber();
      weekday_name = EngMiscGetTodaysDayOfWeek();
    });
    // Adding the offset and splitting the sum as UTC gives the local fields without the C
    // library's zone conversion, so the expectation does not depend on the TZ setting being
    // tested.
    time_t local = when + zone.offset_seconds;
    struct tm expected;
    gmtime_r(&local, &expected);
    EngMiscDateAndTime want = DT(expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday,
                                 expected.tm_hour, expected.tm_min, expected.tm_sec);
    EXPECT_EQ(Text(want), Text(now));
    EXPECT_EQ(Text(want.date), Text(today));
    EXPECT_EQ(want.time.hours, time_now.hours);
    EXPECT_EQ(want.time.minutes, time_now.minutes);
    EXPECT_EQ(want.time.seconds, time_now.seconds);
    EXPECT_EQ(want.time.hours, hours);
    EXPECT_EQ(want.time.minutes, minutes);
    EXPECT_EQ(want.time.seconds, seconds);
    EXPECT_EQ(want.date.year, year);
    EXPECT_EQ(want.date.month, month);
    EXPECT_EQ(want.date.day, day);
    // tm_yday counts from 0 on 1 January, while the function counts from 1.
    EXPECT_EQ(expected.tm_yday + 1, day_of_year);
    EXPECT_EQ(EngMiscGetNumberOfDaysInMonth(&want.date), days_in_month);
    EXPECT_EQ(expected.tm_wday, weekday);
    ASSERT_NE(nullptr, weekday_name);
    EXPECT_STREQ(eng_misc_day_names[expected.tm_wday], weekday_name);
  }
  EXPECT_EQ(0, DebugGetNumMessages());

  // Null outputs are skipped.
  EngMiscGetCurrentDateAndTime(nullptr);
  EngMiscGetTodaysDate(nullptr);
  EngMiscGetCurrentTime(nullptr);
  int only_minutes = -1;
  // Each output is optional on its own: the nulls around it must not stop the minutes from being
  // written.
  EngMiscGetCurrentTime(nullptr, &only_minutes, nullptr);
  EXPECT_GE(only_minutes, 0);
  EXPECT_LE(only_minutes, 59);
}

EngInt64 FixedWallClock() { return 951825599; }  // 2000-02-29 11:59:59 UTC

TEST_F(DateTest, AReplacedWallClockGivesEveryNow) {
  SetTimeZone("AAA-14");
  // The source applies to the whole process, so it is put back with null before the checks;
  // otherwise later tests would read the fixed time.
  EngMiscSetWallClockSource(FixedWallClock);
  EngMiscDateAndTime now;
  EngMiscGetCurrentDateAndTime(&now);
  int weekday = EngMiscGetTodaysDayOfWeekNumber();
  // Held in a std::string because the date texts share a buffer that a later text may overwrite.
  std::string text = EngMiscGetCurrentDateAndTimeAsString(1);
  EngInt64 reading = EngMiscGetWallClockSeconds();
  EngMiscSetWallClockSource(nullptr);
  // 11:59:59 UTC plus 14 hours is 25:59:59, which is 1:59:59 on the next day. Since 2000 is a leap
  // year, the day after 29 February is 1 March.
  EXPECT_EQ(Text(now), "2000-3-1 1:59:59");
  EXPECT_EQ(weekday, 3);  // a Wednesday
  EXPECT_EQ(text, "1/3/2000 1:59:59");
  EXPECT_EQ(reading, 951825599);
  // The system clock is back.
  EXPECT_NEAR(static_cast<double>(EngMiscGetWallClockSeconds()), static_cast<double>(time(nullptr)), 2.0);
}

TEST_F(DateTest, CurrentTextsUseTheLocalDateAndTime) {
  SetTimeZone("AAA-14");
  // These are strings and not pointers: the texts come from one shared buffer, so kept pointers
  // would all show the last one.
  std::string with_seconds, without_seconds, date_only, time_with, time_without;
  time_t when = WithinOneSecond([&] {
    with_seconds = EngMiscGetCurrentDateAndTimeAsString(1);
    without_seconds = EngMiscGetCurrentDateAndTimeAsString(0);
    date_only = EngMiscGetCurrentDateAsString();
    time_with = EngMiscGetCurrentTimeAsString(1);
    time_without = EngMiscGetCurrentTimeAsString(0);
  });
  time_t local = when + 14 * 3600;
  struct tm t;
  gmtime_r(&local, &t);
  char date[64], hm[64], hms[64];
  // Expected forms: day and month unpadded, the year with four digits, the hour unpadded, minutes
  // and seconds with two digits, as in 1/3/2000 1:59:59.
  snprintf(date, sizeof(date), "%d/%d/%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  snprintf(hm, sizeof(hm), "%d:%02d", t.tm_hour, t.tm_min);
  snprintf(hms, sizeof(hms), "%d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  EXPECT_EQ(std::string(date) + " " + hms, with_seconds);
  EXPECT_EQ(std::string(date) + " " + hm, without_seconds);
  EXPECT_EQ(date, date_only);
  EXPECT_EQ(hms, time_with);
  EXPECT_EQ(hm, time_without);
  // The time without seconds was requested last, so its text is the one still in the shared
  // buffer. Adding another call to the callback after it would break this check.
  EXPECT_STREQ(time_without.c_str(), eng_misc_date_and_time_string);
}

}  // namespace
