// Start-up glue, the engine clock and the program-wide globals.
#ifndef ENG_MAIN_H
#define ENG_MAIN_H

#include <atomic>

#include "EngProgram.h"
#include "EngTypes.h"

extern EngProgram* eng_main_program;
extern std::atomic<double> eng_main_current_time;
// Seconds per frame, despite the name.
extern float eng_main_frames_per_second;
// Frames per second.
extern float eng_main_frame_rate;
extern EngDeviceType eng_main_device_type;

// ---- Operations the game supplies ----
// Creates the game's program object and runs its Init; 1 when the program
// may go on, else 0 with the exit code set.
char MainCreateAndInitMainProgram(void* param, int argc, char** argv, int* exit_code);
const char* MainGetGameName();
EngCreateWindowParms* MainGetCreateWindowParms();
void MainExitAndDeleteMainProgram(char unused);

// ---- Start-up glue ----
int EngMainCreateMainProgram(void* param, int argc, char** argv);
void EngMainCheckInternals();
char EngMainCreateMainWindow();
char EngMainCreateMainGraphicsDevice();
char EngMainDestroyMainWindowAndDevice();
void EngMainExit(char unused);
// The error popup of a run that has to end: "Error Running Program", "The
// program had to terminate prematurely.", followed by the sentence about
// the file whose failed load ends the run, when there is one.
void EngMainShowErrorAndLogFilePopupOnExit();
#define ENG_MAIN_FILE_NOT_LOADED_SIZE 1100
// The file loaders note a file that could not be loaded (missing, or
// unreadable as what it should be); the last one noted is kept, with a
// relative path made whole from the current folder. That alone names it
// nowhere: many callers go on without their file.
void EngMainNoteFileNotLoaded(const char* file);
// A caller that cannot go on without `file`, whose load just failed, has
// the error popup name it when that load's failure was the file's (it is
// the last one noted): "The file <path> is missing." or "The file <path>
// could not be read.". A load that failed for another cause names nothing.
void EngMainNoteRequiredFileNotLoaded(const char* file);
// That sentence; empty when no required file was named (or after the
// clearing, which forgets the noted file too).
const char* EngMainGetFileNotLoadedText();
void EngMainClearFileNotLoaded();
void EngMainForceExitOfMainProgramNow(const char* title, const char* text);
// Whether the run is ending through a failure: noted, before anything is
// torn down, by the ends that come with an error popup (the window, the
// device or its graphics not made at the start, a popup asked for while the
// device is up, a forced exit that is not quiet); never by the main loop's
// own end nor by a received signal. The program's exit callbacks read it.
// Forgotten when a program object is made.
void EngMainNoteRunEndingThroughFailure();
char EngMainIsRunEndingThroughFailure();
void EngMainClearRunEndingThroughFailure();
char EngMainIsThisTheMainThread();
void EngMainCallExit(int status);
char EngMainIsCurrentDeviceTypeGL();
char EngMainIsCurrentDeviceTypeDX9();
char EngMainIsCurrentDeviceTypeDX11();

// The whole run after the platform has started: create the program, the
// window and the device, run the main loop and exit. Returns the process
// exit status (0 normal run, quiet stop or signal; 1 window or device
// creation stopped quietly; -1 failed start).
int EngMainRunProgram(void* param, int argc, char** argv);

// Records the calling thread as the main thread (done before main runs).
void EngMainSetMainThread();

// ---- Clock ----
double EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
double EngMainUpdateCurrentTime();

// ---- Signals ----
// Installs the SIGINT/SIGTERM handler, which only records the request.
void EngMainInstallSignalHandling();
// 1 once an interrupt or termination request has arrived.
char EngMainSignalReceived();
// Performs the orderly stop for a received signal and ends the process
// with status 0; returns only when no signal has arrived.
void EngMainHandleSignalIfReceived();

// ---- Seams for tests; production code leaves them at their defaults ----
// A monotonic time source in seconds and microseconds.
typedef void (*EngMainTimeSourceFunc)(EngInt64* seconds, EngInt32* microseconds);
void EngMainSetTimeSource(EngMainTimeSourceFunc source);
// Restarts the clock: the next reading remembers its whole seconds again.
void EngMainResetClock();
// The sleep used by the main loops' wait steps and by the engine's sleeps.
typedef void (*EngMainSleepFunc)(double seconds);
void EngMainSetSleepFunc(EngMainSleepFunc sleep);
// Ends the process (default: exit()). Tests replace it to observe the status.
typedef void (*EngMainProcessExitFunc)(int status);
void EngMainSetProcessExitFunc(EngMainProcessExitFunc process_exit);
// Forgets a received signal (tests that raise one).
void EngMainClearSignalForTests();

// The sleep and the process end that the engine uses (through the seams).
void EngMainSleep(double seconds);
void EngMainEndProcess(int status);

// ---- What the engine core needs of the platform layer ----
// Installed by the platform layer at start-up; each may be null.
struct EngPlatformHooks {
  // Shows a native popup of EngMiscPopupType and returns its answer.
  int (*show_native_popup)(int type, const char* title, const char* message);
  void (*register_power_notifications)();
  void (*deregister_power_notifications)();
  // Runs once the main window exists and before the graphics device is
  // made (shows the window and gives it the focus); 1 ok, 0 failed.
  char (*main_window_created)();
};
extern EngPlatformHooks eng_platform_hooks;
void EngMainInstallPlatformHooks(const EngPlatformHooks* hooks);

#endif
