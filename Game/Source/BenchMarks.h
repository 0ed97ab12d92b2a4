// Time stamps for the benchmark build (CMake option QUOBE_BENCH_MARKS).
//
// Built with the option, the program writes lines beginning "MARK " to its
// standard error stream, each with a CLOCK_MONOTONIC time in seconds:
//   MARK main <t> start=<t>        main entered; the process's start, read
//                                  from /proc/self/stat (10 ms steps)
//   MARK <step> <t>                the start-up's steps, in the order
//                                  the engine calls them: init, (dialog_shown,
//                                  dialog_closed: the start-up dialog's wait
//                                  for the player,) init_done, window,
//                                  device_made, graphics, play_graphics,
//                                  play_graphics_done, graphics_done,
//                                  post_device, puzzles_loaded,
//                                  screens_set_up, sounds_loaded,
//                                  post_device_done (each where that
//                                  step begins)
//   MARK first_frame <t> cpu=<s>   the first frame presented, and the
//                                  process's CPU time then (every thread)
//   MARK splash_done <t>           the splash has ended
//   MARK first_menu_frame <t> screen=<id>
//                                  the first frame presented with the menus
//                                  on (after the splash), and their screen
//   MARK screen <t> id=<id>        a presented frame shows another menu
//                                  screen than the one before, or play
//                                  ("play": the toolkit off, as in the
//                                  splash or a game)
//   MARK second <t> frames=<n> cpu=<s> menus=<0|1> ticks=<n>
//        tick_mean_us=<us> tick_worst_us=<us>
//        tick_cpu_mean_us=<us> tick_cpu_worst_us=<us>
//                                  about once a second, on a presented
//                                  frame: frames presented so far, the
//                                  process's CPU time so far, whether the
//                                  menus show, and the play ticks so far
//                                  with their mean and worst time (wall and
//                                  thread CPU)
//   MARK game_over <t>             the first frame after a game has ended
//   MARK slow_tick <t> n=<n> us=<us> cpu_us=<us>
//                                  a play tick of over 1 ms: its start, its
//                                  number (from 1), its wall and thread CPU
//                                  time
//   MARK game_over_tick <t> n=<n> us=<us> cpu_us=<us>
//                                  as slow_tick, for the play tick in which
//                                  a game ended
//   MARK exit <t> ...              as "second", once, at exit
// Without the option every call below is an empty inline function.
#ifndef BENCH_MARKS_H
#define BENCH_MARKS_H

#if QUOBE_BENCH_MARKS

// At the very top of main.
void BenchMarksMain();
// At the game's set-up, once the device hooks are installed: follows the
// presented frames from then on.
void BenchMarksInstall();
// A named stamp.
void BenchMarksNote(const char* what);
// Around the play tick.
void BenchMarksTickBegin();
void BenchMarksTickEnd();
// At exit.
void BenchMarksExit();

#else

inline void BenchMarksMain() {}
inline void BenchMarksInstall() {}
inline void BenchMarksNote(const char*) {}
inline void BenchMarksTickBegin() {}
inline void BenchMarksTickEnd() {}
inline void BenchMarksExit() {}

#endif

#endif
