/*
 * Runs the time check against two fake clocks, moving the engine's time and the wall time by
 * chosen spans and checking the verdict after each run.
 */
#include <gtest/gtest.h>

#include "EngDebug.h"
#include "EngMain.h"
#include "TimeCheck.h"

static long long engine_us = 0;
static double wall_seconds = 1000.0;

static void EngineClock(EngInt64* s, EngInt32* us) {
  *s = engine_us / 1000000;
  *us = static_cast<EngInt32>(engine_us % 1000000);
}
static double WallClock() { return wall_seconds; }

TEST(TimeCheck, ReportsClocksThatDifferByFifteenPercentOrMore) {
  // The error is measured against the wall span: 4.5 is off by 0.5 / 4.5 = 11 percent and passes,
  // 4.3 by 0.7 / 4.3 = 16 percent and fails.
  struct Case {
    double engine_span, wall_span;
    char ok;
  } cases[] = {{5.0, 5.0, 1}, {5.0, 4.5, 1}, {5.0, 4.3, 0}, {5.0, 6.0, 0}, {5.0, 0.0, 0}};
  EngMainSetTimeSource(EngineClock);
  TimeCheckSetWallClockForTests(WallClock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall_span);
    TimeCheckSetup2(5.0);
    EXPECT_TRUE(TimeCheckIsActive());
    // Stops one microsecond short of the five seconds, so the first tick must not end the check.
    engine_us += static_cast<long long>(c.engine_span * 1e6) - 1;
    TimeCheckTick();  // not yet over
    EXPECT_TRUE(TimeCheckIsActive());
    engine_us += 1;
    wall_seconds += c.wall_span;
    TimeCheckTick();
    EXPECT_FALSE(TimeCheckIsActive());
    EXPECT_EQ(TimeCheckIsSystemOk(), c.ok);
  }
  TimeCheckSetup2(1.0);
  TimeCheckCancel();
  EXPECT_FALSE(TimeCheckIsActive());
  EngMainSetTimeSource(nullptr);
  TimeCheckSetWallClockForTests(nullptr);
}
