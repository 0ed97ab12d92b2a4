// The program object: the one EngProgram, its callbacks to the game, the
// main loops with their frame timing, and every way of ending the program.
#ifndef ENG_PROGRAM_H
#define ENG_PROGRAM_H

#include "EngTypes.h"
#include "EngWindow.h"

// The private section declares one Run loop method for each of these values, and main_loop_type
// holds the chosen one, so a new value needs a loop of its own to go with it.
enum EngProgramMainLoopType {
  ENG_MAIN_LOOP_CONSTANT_FRAME_RATE = 0,
  ENG_MAIN_LOOP_FULL_RENDER = 1,
  ENG_MAIN_LOOP_EVENT_DRIVEN = 2,
  ENG_MAIN_LOOP_FULL = 3,
  ENG_MAIN_LOOP_RENDER_WHEN_NEEDED = 4,
};

enum EngDeviceType {
  ENG_DEVICE_TYPE_NONE = 0,
  ENG_DEVICE_TYPE_GL = 1,
};

// How many times the main loops have called the program's tick. The event
// pump holds a key's release back until the tick after its press, so that a
// quick tap is seen down once.
extern EngUInt32 eng_program_ticks;

// The game hooks in through the virtual methods. The others are non-virtual, so a call through an
// EngProgram pointer runs the version declared here even when a derived class declares the same
// name. Flags are plain char values rather than bool.
class EngProgram {
 public:
  EngProgram();
  // Not virtual: the object is deleted through its own type.
  ~EngProgram();

  // ---- Callbacks to the game, in slot order ----
  virtual char InitCB(int argc, char** argv);
  // The order of the virtual declarations fixes their places in the virtual table. Adding,
  // removing or moving one shifts those after it, so everything compiled against this header has
  // to be rebuilt together.
  virtual char PreCreateWindowCB(EngCreateWindowParms* parms);
  virtual char PostCreateWindowCB();
  virtual char PreDeviceInitCB();
  virtual char PostDeviceInitCB();
  virtual char PreCreateGraphicsObjectsCB();
  virtual char CreateGraphicsObjectsCB();
  virtual char PostCreateGraphicsObjectsCB();
  virtual void PreDestroyGraphicsDeviceCB();
  virtual void DestroyGraphicsObjectsCB();
  virtual void PostDestroyGraphicsObjectsCB();
  virtual char TickCB();
  virtual void RenderCB();
  virtual char InputCB(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2);
  virtual void OrientationChangedCB(EngOrientation orientation);
  virtual void ComputerSleepingCB(char sleeping);
  virtual void WindowActivatedCB(char active);
  virtual void WindowWasMinimized(char minimised);
  virtual void WindowResizedCB();
  virtual void PreDeviceExitCB();
  virtual void PostDeviceExitCB();
  virtual void ExitCB();

  // Notifications around the device's life (no game override).
  void DeviceJustBeenCreated() {}
  void DeviceAboutToBeDestroyed() {}

  // ---- Start-up, window and device ----
  char Init(void* param, int argc, char** argv);
  void SetMainLoopType(EngProgramMainLoopType type);
  EngProgramMainLoopType GetMainLoopType() const { return main_loop_type; }
  char SetMainDeviceType(EngDeviceType type);
  char CreateMainWindow(const char* title, const char* unused, EngCreateWindowParms* parms);
  EngWindow* DoCreateMainWindow(const char* title, EngCreateWindowParms* parms, char* status);
  char CreateMainGraphicsDevice();
  void DestroyMainWindowAndDevice();
  EngDevice* GetDevice();
  EngWindow* GetMainWindow() const { return main_window; }
  void MarkDeviceInitialised() { device_initialised = 1; }

  // ---- Main loops ----
  char RunMainLoop();
  void GetEvents();
  char DoConstantFrameRateTick();
  void DoTick();
  void DoRender();
  void DoRender2();
  void DoTickAndRender();
  void DoTickNoRender();
  char DoMinimizedSleep(char tick, char render);
  void FullLoopCalcFrameRate();

  void QuitMainLoop();
  // Raises the flag and does nothing else; code that should stop has to look at IsExiting itself.
  void SetExitingFlag() { exiting = 1; }
  char IsExiting() const { return exiting; }
  // Has an empty body, so unlike SetExitingFlag it leaves the program's state as it was.
  void CloseAppNow() {}
  char IsComputerSleeping() const { return computer_sleeping; }

  // ---- Ending ----
  void Exit(char unused);
  void ForceExitNow(const char* title, const char* text, char quiet);
  void ShowPopupAfterExiting();
  void SetAfterExitCB(void (*cb)());

  // ---- Notifications from the platform ----
  void WindowActivated(char active);
  void WindowResized();
  void ComputerSleeping(char sleeping);
  char ClearInput();

  // ---- Loop settings ----
  void ConstantFrameRateLoopSetConstantFrameRate(float rate);
  float GetConstantFrameRate() const { return constant_frame_rate; }
  // The amount is a count of steps, whereas the sleep setters of the full and event-driven loops
  // take milliseconds.
  void ConstantFrameRateLoopSetMinimumSleepAmount(int steps);
  void ConstantFrameRateLoopSleepLonger(char on);
  void ConstantFrameRateLoopImmediateResponseToInput(char on);
  void ConstantFrameRateLoopAdjustFrameRateForHighPerformanceWithoutHogging();
  void FullLoopSetTickSleepAmount(int ms);
  void FullLoopDoSleep();
  void EventDrivenLoopSetTickSleepAmount(int ms);
  void EventDrivenLoopSetFullFrameRate(float rate);
  void EventDrivenLoopSetupDoingActionsOnKeyAndMouseEvents(char do_tick, char do_render,
                                                           char act_on_mouse_moves);
  // A plain function pointer carries no user argument, so a callback that needs data has to reach
  // it through a global or static variable. The same holds for the other callback setters.
  void EventDrivenLoopSetupCallbackToCallWhenSleeping(void (*cb)());
  void EventDrivenLoopDoTimerActionOnNextTick();
  void EventDrivenLoopDoTimerActionsForAWhile();
  void EventDrivenLoopDoTimerActionNow(char mouse_move);
  void EventDrivenLoopDoSleep();
  void SleepWhenMinimized(char on);
  void RenderWhenNeededLoopSetTickSleepAmounts(int after_render_ms, int not_rendering_ms);
  void RenderWhenNeededLoopCallTickCBWhenNotRendering(char on);
  void RenderWhenNeededLoopSetupCallbackToCallWhenNotRendering(void (*cb)());
  void RenderWhenNeededLoopDoSleep(char rendered);
  void RenderNeeded();

  // Points into the object's own buffer: the caller must not free it, and it is valid only while
  // the program object exists.
  const char* GetResourcesPath() const { return resources_path; }

 private:
  char RunConstantFrameRateLoop();
  char RunFullRenderLoop();
  char RunEventDrivenLoop();
  char RunFullLoop();
  char RunRenderWhenNeededLoop();
  char CheckSignalAndExit();
  char ExitingAsNoProgram(const char* text);

  char exiting;
  char computer_sleeping;
  char popup_after_exiting;
  EngWindow* main_window;
  char sleep_when_minimised;
  void (*after_exit_cb)();
  float constant_frame_rate;
  EngInt32 minimum_sleep_steps;
  char sleep_longer;
  char immediate_response_to_input;
  char adjust_frame_rate;
  char act_now;
  // The name says microseconds while FullLoopSetTickSleepAmount takes milliseconds, so a value
  // passing from one to the other needs a factor of 1000: 5 ms is 5000 here.
  EngUInt32 full_loop_sleep_us;
  EngUInt32 event_driven_tick_sleep_us;
  // An 8-bit count, which tops out at 255; one more would wrap it to 0.
  EngUInt8 pending_timer_actions;
  double act_until_time;
  char tick_on_action;
  char render_on_action;
  char act_on_mouse_moves;
  float event_driven_full_frame_rate;
  float keep_alive_seconds;
  void (*callback_when_sleeping)();
  float render_when_needed_frame_rate;
  EngUInt32 sleep_after_render_us;
  EngUInt32 sleep_when_not_rendering_us;
  char tick_when_not_rendering;
  char render_needed;
  void (*callback_when_not_rendering)();
  // Room for 511 characters and the closing null.
  char resources_path[512];
  EngProgramMainLoopType main_loop_type;

  // Loop bookkeeping.
  double keep_alive_until;
  double full_loop_last_time;
  char full_loop_time_set;
  char device_initialised;
};

#endif
