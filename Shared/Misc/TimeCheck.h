// A self-check of the engine clock: over a set length it compares the span
// the engine clock measured with the span of the system's wall clock, logs
// both, and reports a difference of 15 percent or more.
#ifndef TIME_CHECK_H
#define TIME_CHECK_H

// Starts a check over `seconds` of engine time (0 or less: 5 seconds).
void TimeCheckSetup2(double seconds);
// Called once per frame: ends the check once its length has passed.
void TimeCheckTick();
void TimeCheckCancel();
// 0 once a finished check found the two clocks apart; 1 otherwise.
char TimeCheckIsSystemOk();
char TimeCheckIsActive();

// Test seam: the wall clock in seconds (null restores the system's).
void TimeCheckSetWallClockForTests(double (*wall_clock)());

#endif
