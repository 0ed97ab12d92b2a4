// A test game for the program-object tests: a program whose callbacks record
// their names, a window back end and a graphics device that do nothing but
// record, and a fake clock whose sleeps advance it.
#ifndef TEST_GAME_H
#define TEST_GAME_H

#include <functional>
#include <string>
#include <vector>

#include "EngMain.h"

struct TestGameConfig {
  char init_result = 1;
  char pre_create_window_result = 1;
  char pre_device_init_result = 1;
  char post_device_init_result = 1;
  char pre_create_objects_result = 1;
  char create_objects_result = 1;
  char post_create_objects_result = 1;
  char window_create_result = 1;
  char device_create_result = 1;
  char device_ready = 1;
  // After this many ticks TickCB asks the program to close (-1: never).
  int ticks_before_close = -1;
  EngProgramMainLoopType loop_type = ENG_MAIN_LOOP_CONSTANT_FRAME_RATE;
  std::function<void()> on_tick;
  std::function<void()> on_render;
  std::function<void()> on_pump;
  std::function<void()> on_pre_device_exit;
  // When set, InitCB calls it (after recording itself) and passes on a
  // result below 1 at once, as the game does with its start-up dialog.
  std::function<char()> on_init;
  // When set, every trace entry is also appended to this file at once.
  std::string trace_file;
  // When set, InputCB also hands its input here and answers with its result
  // (unset: 0, the input not taken).
  std::function<char(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2)> on_input;
  // When set, receive the arguments of WindowActivatedCB and
  // WindowWasMinimized.
  std::function<void(char active)> on_window_activated;
  std::function<void(char minimised)> on_window_minimised;
};

extern TestGameConfig test_game;
extern std::vector<std::string> test_trace;
// Popups shown through the platform's alert: "title|message".
extern std::vector<std::string> test_popups;
extern int test_tick_count;

// Back to defaults: empty trace, the fake window back end, device and popup
// installed, the real clock and sleep.
void TestGameReset();

// The fake clock: a time source and a sleep that advances it.
void TestClockInstall();
void TestClockAdvance(double seconds);
double TestClockNow();
// Number of sleeps and their total.
extern int test_clock_sleeps;
extern double test_clock_slept;

void TestTrace(const std::string& entry);
// The trace entries without the platform's ("window:..." and "device:...").
std::vector<std::string> TestCallbacksOnly();

#endif
