// Start-up glue, the engine clock, signals, and the program-level helpers
// for popups, closing down and sleeping.
#include "EngMain.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMisc.h"
#include "EngWindow.h"

// Carries a run from creating the program, through its window, device and main loop, to its exit,
// and keeps the globals that these steps share. A failed start goes through EngMiscExitProgramNow,
// which takes the window and program down before the error popup is shown. Time, sleep and process
// end go through replaceable function pointers, so code here should call EngMainSleep and
// EngMainEndProcess and not the system directly. The clock counts from its first reading, and
// signals only set a flag that ordinary code acts on later.
EngProgram* eng_main_program = nullptr;
std::atomic<double> eng_main_current_time{0.0};
float eng_main_frames_per_second = 1.0f / 60.0f;
float eng_main_frame_rate = 60.0f;
EngDeviceType eng_main_device_type = ENG_DEVICE_TYPE_GL;
EngPlatformHooks eng_platform_hooks = {};

// ---- Main thread ---------------------------------------------------------

// Static initialisation runs on the thread that runs main.
static pthread_t eng_main_thread = pthread_self();

void EngMainSetMainThread() { eng_main_thread = pthread_self(); }

// A pthread_t need not be a plain number, so the two are compared with pthread_equal and not with
// ==.
char EngMainIsThisTheMainThread() { return pthread_equal(pthread_self(), eng_main_thread) ? 1 : 0; }

// ---- Seams ---------------------------------------------------------------

static void EngMainMonotonicTime(EngInt64* seconds, EngInt32* microseconds) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  *seconds = static_cast<EngInt64>(ts.tv_sec);
  *microseconds = static_cast<EngInt32>(ts.tv_nsec / 1000);
}

static void EngMainDefaultProcessExit(int status) { exit(status); }

// Atomic because several threads may read the clock while the source is replaced. The sleep and
// exit pointers below are plain, so replace those before other threads use them.
static std::atomic<EngMainTimeSourceFunc> eng_main_time_source{EngMainMonotonicTime};
static EngMainSleepFunc eng_main_sleep_func = EngMiscCallPlatformSleepFunc;
static EngMainProcessExitFunc eng_main_process_exit = EngMainDefaultProcessExit;

void EngMainSetTimeSource(EngMainTimeSourceFunc source) {
  eng_main_time_source = source ? source : EngMainMonotonicTime;
  // Another source may count from a different start. Without the reset, the first seconds
  // remembered from the old source would be subtracted from the new readings.
  EngMainResetClock();
}

void EngMainSetSleepFunc(EngMainSleepFunc sleep) {
  eng_main_sleep_func = sleep ? sleep : EngMiscCallPlatformSleepFunc;
}

void EngMainSetProcessExitFunc(EngMainProcessExitFunc process_exit) {
  eng_main_process_exit = process_exit ? process_exit : EngMainDefaultProcessExit;
}

// The sleep that the program's loops and waits use.
void EngMainSleep(double seconds) { eng_main_sleep_func(seconds); }

void EngMainEndProcess(int status) { eng_main_process_exit(status); }

void EngMainInstallPlatformHooks(const EngPlatformHooks* hooks) {
  // The table is copied, so the caller's struct need not outlive the call. Null clears every hook.
  if (hooks) {
    eng_platform_hooks = *hooks;
  } else {
    eng_platform_hooks = EngPlatformHooks{};
  }
}

// ---- Clock ---------------------------------------------------------------

// The whole seconds of the first reading. The clock is monotonic, so a step
// of the wall clock never makes a frame time negative or huge.
static const EngInt64 ENG_CLOCK_UNSET = INT64_MIN;
static std::atomic<EngInt64> eng_main_first_seconds{ENG_CLOCK_UNSET};

void EngMainResetClock() { eng_main_first_seconds = ENG_CLOCK_UNSET; }

// Only the whole seconds of the first reading are subtracted, so the clock starts somewhere from 0
// up to 1 and not at exactly 0. A first reading of 1000 s and 250000 us gives 0.25; a later one of
// 1002 s and 500000 us gives 2.5.
double EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() {
  EngInt64 seconds = 0;
  EngInt32 microseconds = 0;
  EngMainTimeSourceFunc source = eng_main_time_source;
  source(&seconds, &microseconds);
  EngInt64 first = eng_main_first_seconds.load();
  if (first == ENG_CLOCK_UNSET) {
    // Kept as a signed 32-bit number, as every later reading subtracts it.
    // When another thread remembered its reading first, `first` now holds it.
    EngInt64 remembered = static_cast<EngInt32>(seconds);
    if (eng_main_first_seconds.compare_exchange_strong(first, remembered)) first = remembered;
  }
  return static_cast<double>(seconds - first) + static_cast<double>(microseconds) / 1000000.0;
}

double EngMainUpdateCurrentTime() {
  double now = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  eng_main_current_time = now;
  return now;
}

// ---- Signals -------------------------------------------------------------

static volatile sig_atomic_t eng_main_signal_flag = 0;

// Runs in signal context, where little may be called, so it only writes a volatile sig_atomic_t.
// The teardown waits for EngMainHandleSignalIfReceived.
static void EngMainSignalHandler(int) { eng_main_signal_flag = 1; }

void EngMainInstallSignalHandling() {
  struct sigaction sa = {};
  sa.sa_handler = EngMainSignalHandler;
  sigemptyset(&sa.sa_mask);
  // Lets calls such as read resume after the handler and not fail with EINTR. clock_nanosleep is
  // not restarted this way, so the platform sleep has its own loop.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

char EngMainSignalReceived() { return eng_main_signal_flag ? 1 : 0; }

void EngMainClearSignalForTests() { eng_main_signal_flag = 0; }

void EngMainHandleSignalIfReceived() {
  if (!eng_main_signal_flag) return;
  // Cleared before the teardown, so a nested call made during ForceExitNow returns at once and
  // does not start a second stop.
  eng_main_signal_flag = 0;
  if (eng_main_program) eng_main_program->ForceExitNow(nullptr, nullptr, 1);
  EngMainEndProcess(0);
}

// ---- Start-up glue -------------------------------------------------------

int EngMainCreateMainProgram(void* param, int argc, char** argv) {
  int exit_code = 0;
  char result = MainCreateAndInitMainProgram(param, argc, argv, &exit_code);
  if (result != 1) {
    // An exit code of 0 is a quiet stop: no report and no popup, and the 0 makes EngMainRunProgram
    // return straight away.
    if (exit_code != 0) {
      DebugErrorAlt(ENG_FUNC, "Init returned %d,  Exit %d.", result, exit_code);
      // Has to come before the program is deleted, because the teardown for the popup still calls
      // Exit on eng_main_program.
      EngMainShowErrorAndLogFilePopupOnExit();
    }
    MainExitAndDeleteMainProgram(0);
    return exit_code;
  }
  // Init can report success without setting the global that the later steps work through, so this
  // is checked here and counts as a failed start.
  if (!eng_main_program) {
    DebugErrorAlt(ENG_FUNC, "eng_main_program was not created.");
    EngMainShowErrorAndLogFilePopupOnExit();
    MainExitAndDeleteMainProgram(0);
    return -1;
  }
  EngMainCheckInternals();
  return 1;
}

void EngMainCheckInternals() {
  DebugAssertAlt(sizeof(EngInt8) == 1, ENG_FUNC, "sizeof(EngInt8) == 1");
  DebugAssertAlt(sizeof(EngUInt8) == 1, ENG_FUNC, "sizeof(EngUInt8) == 1");
  DebugAssertAlt(sizeof(EngInt16) == 2, ENG_FUNC, "sizeof(EngInt16) == 2");
  DebugAssertAlt(sizeof(EngUInt16) == 2, ENG_FUNC, "sizeof(EngUInt16) == 2");
  DebugAssertAlt(sizeof(EngInt32) == 4, ENG_FUNC, "sizeof(EngInt32) == 4");
  DebugAssertAlt(sizeof(EngUInt32) == 4, ENG_FUNC, "sizeof(EngUInt32) == 4");
  // Functions here return negative results as char, and EngMainRunProgram tests for them with
  // result < 0. With an unsigned char, -1 would read as 255 and pass for success.
  char c = static_cast<char>(-1);
  DebugAssertAlt(c < 0, ENG_FUNC, "char is not signed.");
}

char EngMainCreateMainWindow() {
  if (!eng_main_program) {
    DebugErrorAlt(ENG_FUNC, "No main program");
    return 0;
  }
  return eng_main_program->CreateMainWindow(MainGetGameName(), nullptr, MainGetCreateWindowParms());
}

char EngMainCreateMainGraphicsDevice() {
  if (!eng_main_program) {
    DebugErrorAlt(ENG_FUNC, "No main program");
    return 0;
  }
  return eng_main_program->CreateMainGraphicsDevice();
}

char EngMainDestroyMainWindowAndDevice() {
  if (!eng_main_program) {
    DebugErrorAlt(ENG_FUNC, "No main program");
    return 0;
  }
  if (!eng_main_program->GetMainWindow()) {
    DebugErrorAlt(ENG_FUNC, "No main window");
    return 0;
  }
  eng_main_program->DestroyMainWindowAndDevice();
  // EngMiscSleep and EngMiscExitProgramNow test this pointer before using the window, so it must
  // not keep pointing at the old one.
  eng_main_window = nullptr;
  return 1;
}

void EngMainExit(char) { MainExitAndDeleteMainProgram(1); }

// The file, made whole, of the last load that failed for the file's sake;
// and the sentence about the file whose failed load ends the run.
static char eng_main_file_failed[ENG_MAIN_FILE_NOT_LOADED_SIZE] = "";
static char eng_main_file_not_loaded[ENG_MAIN_FILE_NOT_LOADED_SIZE] = "";

// A relative name made whole from the current folder.
static std::string EngMainWholeFileName(const char* file) {
  char cwd[1024];
  // In the folder /opt/game, "data/a.txt" becomes "/opt/game/data/a.txt". An absolute name, or any
  // name when getcwd fails, is kept as given.
  if (file[0] != '/' && getcwd(cwd, sizeof(cwd))) return std::string(cwd) + "/" + file;
  return file;
}

void EngMainNoteFileNotLoaded(const char* file) {
  if (!file || !file[0]) return;
  EngSafeStrcpy(eng_main_file_failed, EngMainWholeFileName(file).c_str(), sizeof(eng_main_file_failed));
}

void EngMainNoteRequiredFileNotLoaded(const char* file) {
  if (!file || !file[0] || !eng_main_file_failed[0]) return;
  std::string path = EngMainWholeFileName(file);
  // The comparison is by text: "a.txt" and "./a.txt" do not match, nor does a relative name if the
  // current folder changed between the two notes. Pass the same spelling that the loader was
  // given.
  if (path != eng_main_file_failed) return;
  // Looks at the disk now, not at the time of the load. A file that exists must have failed in its
  // reading or its content.
  const char* what = access(path.c_str(), F_OK) == 0 ? "could not be read" : "is missing";
  snprintf(eng_main_file_not_loaded, sizeof(eng_main_file_not_loaded), "The file %s %s.", path.c_str(), what);
}

const char* EngMainGetFileNotLoadedText() { return eng_main_file_not_loaded; }

void EngMainClearFileNotLoaded() {
  eng_main_file_failed[0] = 0;
  eng_main_file_not_loaded[0] = 0;
}

static char eng_main_run_ending_through_failure = 0;

void EngMainNoteRunEndingThroughFailure() { eng_main_run_ending_through_failure = 1; }

char EngMainIsRunEndingThroughFailure() { return eng_main_run_ending_through_failure; }

void EngMainClearRunEndingThroughFailure() { eng_main_run_ending_through_failure = 0; }

void EngMainShowErrorAndLogFilePopupOnExit() {
  EngMainNoteRunEndingThroughFailure();
  std::string text = "The program had to terminate prematurely.";
  if (eng_main_file_not_loaded[0]) text += std::string("\n\n") + eng_main_file_not_loaded;
  // The argument 1 says that a popup follows, so the teardown returns here and does not end the
  // process. On 0 the popup is left out.
  if (EngMiscExitProgramNow(1)) EngMiscShowPopupMessage(ENG_POPUP_ERROR, "Error Running Program", text.c_str());
}

void EngMainForceExitOfMainProgramNow(const char* title, const char* text) {
  if (eng_main_program) eng_main_program->ForceExitNow(title, text, 0);
}

// On the main thread this ends the process with the status. On another thread only that thread
// ends, and the status is not used.
void EngMainCallExit(int status) {
  DebugInfo("Exiting.");
  if (EngMainIsThisTheMainThread()) {
    EngMainEndProcess(status);
    return;
  }
  DebugErrorAlt(ENG_FUNC, "Exiting thread...");
  // pthread_exit does not unlock mutexes that the thread holds, so without this another thread
  // could wait for one of them forever.
  DebugReleaseLocksHeldByThisThread();
  pthread_exit(nullptr);
}

char EngMainIsCurrentDeviceTypeGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL ? 1 : 0; }
char EngMainIsCurrentDeviceTypeDX9() { return 0; }
char EngMainIsCurrentDeviceTypeDX11() { return 0; }

int EngMainRunProgram(void* param, int argc, char** argv) {
  int created = EngMainCreateMainProgram(param, argc, argv);
  // Only a value of 1 or more goes on; 0 and below become the result of the whole run.
  if (created < 1) return created;

  // From here result has three meanings: above 0 goes on, 0 is a failure shown in a popup, and
  // below 0 is a quiet stop that returns 1. The order is fixed, as the platform hook needs the
  // window and must run before the device is made.
  char result = EngMainCreateMainWindow();
  if (result > 0 && eng_platform_hooks.main_window_created) {
    result = eng_platform_hooks.main_window_created();
  }
  // A negative device result is turned into 0, so it ends with the error popup. Only the window
  // step and the platform hook can lead to the quiet stop.
  if (result > 0) result = EngMainCreateMainGraphicsDevice() > 0 ? 1 : 0;

  if (result < 0) return 1;
  if (result == 0) {
    EngMainShowErrorAndLogFilePopupOnExit();
    EngMainExit(0);
    return -1;
  }
  if (eng_main_program) eng_main_program->RunMainLoop();
  EngMainExit(1);
  return 0;
}

// ---- Popups --------------------------------------------------------------

static EngMiscPopupType eng_misc_popup_type = ENG_POPUP_NONE;
// Room for a title that names a file or a folder.
static char eng_misc_popup_title[400];
// Room for 400 characters of text plus the sentence about the file that
// EngMainShowErrorAndLogFilePopupOnExit appends.
static char eng_misc_popup_message[400 + ENG_MAIN_FILE_NOT_LOADED_SIZE];
// Set while the program is being torn down for a popup, so that a popup
// asked for from inside the device's own destruction callbacks never starts
// a second teardown.
static char eng_misc_popup_teardown = 0;

void EngMiscSetPopupMessageTexts(EngMiscPopupType type, const char* title, const char* message) {
  eng_misc_popup_type = type;
  EngSafeStrcpy(eng_misc_popup_title, title, sizeof(eng_misc_popup_title));
  EngSafeStrcpy(eng_misc_popup_message, message, sizeof(eng_misc_popup_message));
}

char EngMiscArePopupMessageTextsSet() { return eng_misc_popup_type != ENG_POPUP_NONE ? 1 : 0; }

static int EngMiscShowNativePopup(EngMiscPopupType type, const char* title, const char* message) {
  if (eng_platform_hooks.show_native_popup) return eng_platform_hooks.show_native_popup(type, title, message);
  // No platform alert installed: the standard error stream is all there is.
  fprintf(stderr, "%s: %s\n", title, message);
  // Nobody can answer a line on the error stream, so a fixed 1 stands in for the popup's answer.
  return 1;
}

// With a device up, the program is torn down before the popup appears; otherwise it is shown
// directly. A popup asked for during that teardown is shown at once and bypasses the stored texts.
int EngMiscShowPopupMessage(EngMiscPopupType type, const char* title, const char* message) {
  char device_up = (eng_main_device && EngDeviceHooksIsCreated(eng_main_device)) ? 1 : 0;
  if (device_up && eng_misc_popup_teardown) {
    // Asked for from inside the teardown that an earlier popup started (a
    // failed save in the device's exit callbacks): the device is already
    // going, so show this one as it is and leave the stored popup alone.
    if (type == ENG_POPUP_NONE && !title && !message) return 0;
    return EngMiscShowNativePopup(type, title ? title : "", message ? message : "");
  }

  // A call with ENG_POPUP_NONE and two nulls stores nothing and so shows the popup that was stored
  // earlier.
  if (type != ENG_POPUP_NONE || title || message) EngMiscSetPopupMessageTexts(type, title, message);

  if (device_up) {
    DebugErrorAlt(ENG_FUNC, "POPUP: No device <%s> <%s>", eng_misc_popup_title, eng_misc_popup_message);
    // The running program is torn down for it: the run ends here.
    EngMainNoteRunEndingThroughFailure();
    eng_misc_popup_teardown = 1;
    char can_show = EngMiscExitProgramNow(1);
    eng_misc_popup_teardown = 0;
    // Leaves the stored popup set, so EngMiscArePopupMessageTextsSet still gives 1 and a later
    // call without texts can show it.
    if (!can_show) return 0;
  }
  int answer = EngMiscShowNativePopup(eng_misc_popup_type, eng_misc_popup_title, eng_misc_popup_message);
  eng_misc_popup_type = ENG_POPUP_NONE;
  return answer;
}

// ---- Closing down --------------------------------------------------------

char EngMiscExitProgramNow(char popup_follows) {
  // The window goes first and the program's Exit runs after it. With popup_follows set, the result
  // tells whether the popup may be shown; otherwise the process is ended below.
  if (eng_main_device) {
    if (eng_main_window) {
      EngWindow* window = eng_main_window;
      window->Destroy();
    } else {
      DebugErrorAlt(ENG_FUNC, "Device created but no window created");
    }
  } else {
    DebugInfoAlt(ENG_FUNC, "Exiting main program.");
  }
  if (eng_main_program) eng_main_program->Exit(1);

  if (popup_follows) {
    // A device that is still there with a window that is not windowed rules the popup out.
    if (eng_main_device && !eng_main_window_windowed) return 0;
    return 1;
  }
  // Let the platform finish what it was doing, then end.
  for (int i = 0; i < 400; i++) {
    // Events are handled between short sleeps: 400 rounds of 0.01 s make about 4 seconds before
    // the process ends.
    if (eng_window_events_process_any_existing) eng_window_events_process_any_existing(0);
    EngMainSleep(0.01);
  }
  EngMainEndProcess(0);
  return 1;
}

void EngMiscCloseProgram() {
  // Only raises the flag; unlike EngMiscExitProgramNow, nothing is torn down in this function.
  if (eng_main_program) eng_main_program->SetExitingFlag();
}

// ---- Sleeping ------------------------------------------------------------

void EngMiscCallPlatformSleepFunc(double seconds) {
  // Written as a negated test so that a NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return;
  // Fractions of a millisecond are dropped: 0.0105 s sleeps 10 ms, and anything under 0.001 s
  // gives 0 and returns practically at once.
  EngUInt32 ms = static_cast<EngUInt32>(seconds * 1000.0);
  // The end is a fixed point in time and not a length, so a sleep resumed after a signal waits
  // only for what is left.
  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += ms / 1000;
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  // tv_nsec has to stay below one billion or clock_nanosleep rejects the deadline. Sleeping 1.7 s
  // from 600000000 ns adds 1 s and 700000000 ns, giving 1300000000; the carry leaves 300000000 ns
  // and a second more.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  // A plain sleep: a signal handled meanwhile does not cut it short.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void EngMiscRenderAndSwapBuffers(char render, char calc_frame_rate, char do_not_swap) {
  if (render && eng_main_program) {
    eng_main_program->RenderCB();
    // Buffers are swapped only after a render in the same call. The frame rate step below does not
    // depend on either.
    if (!do_not_swap) EngDeviceHooksSwapBuffers(eng_main_device);
  }
  if (calc_frame_rate && eng_main_program) eng_main_program->FullLoopCalcFrameRate();
}

// Waits in steps of about 10 ms and handles window messages between them, so the window keeps
// responding. Gives 0 as soon as ProcessMessages returns a negative value, else 1 when the time is
// up.
char EngMiscSleep(double seconds) {
  if (!(seconds > 0)) return 1;
  // Reads the clock without updating eng_main_current_time, so waiting does not move the time that
  // other code sees. If a test replaces both the sleep and the time source, the source must
  // advance or the loop never ends.
  double end = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() + seconds;
  while (EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() <= end) {
    if (eng_main_window) {
      if (eng_main_window->ProcessMessages() < 0) return 0;
    }
    EngMainSleep(0.01);
  }
  return 1;
}

// Handles no window messages while it waits, so the window does not respond until the time is up;
// EngMiscSleep is the one that keeps it alive.
void EngMiscSleepWithHang(double seconds) {
  if (!(seconds > 0)) return;
  double end = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() + seconds;
  while (EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() <= end) EngMainSleep(0.01);
}
