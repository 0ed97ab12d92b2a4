// The program object: callback order, start-up results, exit statuses and
// their popups, signals, frame timing and the other main loops, driven by
// the test game.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::LogHas;
using testsupport::TempDir;

// Provided by the test game.
void MainExitAndDeleteMainProgram(char);

namespace {

std::vector<int> exit_statuses;
// Stands in for ending the process. Because it returns, a forced exit comes back to the test,
// which can then look at the status and the state left behind.
void RecordExit(int status) { exit_statuses.push_back(status); }

int Count(const std::vector<std::string>& v, const std::string& what) {
  return static_cast<int>(std::count(v.begin(), v.end(), what));
}

// Splits at newlines and drops text after the last one, so a line that a stopped process had not
// finished writing is not counted.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(text.substr(start, nl - start));
  }
  return lines;
}

int IndexOf(const std::vector<std::string>& v, const std::string& what) {
  auto it = std::find(v.begin(), v.end(), what);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// Runs the engine inside the test process with a fake clock, a fake sleep and a recorded exit. The
// engine keeps its program, window and device in globals, so every test has to begin and end
// without them.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLog();
    TestGameReset();
    TestClockInstall();
    exit_statuses.clear();
    EngMainSetProcessExitFunc(RecordExit);
    EngMainClearSignalForTests();
  }
  void TearDown() override {
    // Comes first, while the fake clock and the recording exit function are still installed, so a
    // program that a test left running is taken down under the same conditions it ran in.
    MainExitAndDeleteMainProgram(0);
    EngMainSetProcessExitFunc(nullptr);
    EngMainSetTimeSource(nullptr);
    EngMainSetSleepFunc(nullptr);
    EngMainClearSignalForTests();
  }
  // A fresh log, written into the test's own folder.
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
  }
  // Creates the program, its window and its device, as start-up does.
  void StartProgram() {
    // These three calls have to succeed in this order. A failed ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
    // Drops the start-up callbacks, so that a test can compare the trace with just what it causes
    // itself.
    test_trace.clear();
  }
  TempDir dir;
};

TEST_F(ProgramTest, WholeRunCallsTheCallbacksInTheirOrder) {
  // Two ticks but one render: the second tick asks to close, and that pass skips its render and
  // goes straight to the teardown.
  test_game.ticks_before_close = 2;
  EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), 0);
  const std::vector<std::string> expected = {
      "InitCB",
      "PreCreateWindowCB",
      "window:create",
      "PreDeviceInitCB",
      "device:create",
      "PreCreateGraphicsObjectsCB",
      "CreateGraphicsObjectsCB",
      "PostCreateGraphicsObjectsCB",
      "WindowResizedCB",
      "PostDeviceInitCB",
      "TickCB",
      "RenderCB",
      "TickCB",  // asks to close: this pass renders no more
      "PreDeviceExitCB",
      "PreDestroyGraphicsDeviceCB",
      "DestroyGraphicsObjectsCB",
      "device:destroy",
      "PostDestroyGraphicsObjectsCB",
      "device:delete",
      "PostDeviceExitCB",
      "window:destroy",
      "ExitCB",
  };
  EXPECT_EQ(test_trace, expected);
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(eng_main_window, nullptr);
  EXPECT_EQ(eng_main_device, nullptr);
  EXPECT_TRUE(test_popups.empty());
}

// One start-up variant: the results the test game returns from three steps, then the process
// status, whether the error popup appears and whether a window was created.
struct StartupCase {
  const char* name;
  char init;
  char pre_create_window;
  char device_create;
  int status;
  bool popup;
  bool window_made;
};

TEST_F(ProgramTest, StartupResultsGiveTheirExitStatusesAndPopups) {
  // Zero from a step is a failure, with status -1 and a popup, while a negative result stops
  // without one. The quiet stops differ in status: 0 from Init, but 1 from the step before the
  // window.
  const StartupCase cases[] = {
      {"normal run", 1, 1, 1, 0, false, true},
      {"Init fails", 0, 1, 1, -1, true, false},
      {"Init stops quietly", -1, 1, 1, 0, false, false},
      {"window creation stops quietly", 1, -1, 1, 1, false, false},
      {"window creation fails", 1, 0, 1, -1, true, false},
      {"device creation fails", 1, 1, 0, -1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameReset();
    TestClockInstall();
    ResetLog();
    test_game.init_result = c.init;
    test_game.pre_create_window_result = c.pre_create_window;
    test_game.device_create_result = c.device_create;
    test_game.ticks_before_close = 1;
    EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), c.status);
    if (c.popup) {
      ASSERT_EQ(test_popups.size(), 1u);
      EXPECT_EQ(test_popups[0], "Error Running Program|The program had to terminate prematurely.");
    } else {
      EXPECT_TRUE(test_popups.empty());
    }
    EXPECT_EQ(IndexOf(test_trace, "window:create") >= 0, c.window_made);
    // Status 0 alone does not prove that the loop ran, since a quiet stop in Init also ends with
    // 0. The extra test on init expects no tick in that case.
    EXPECT_EQ(Count(test_trace, "TickCB"), c.status == 0 && c.init > 0 ? 1 : 0);
    MainExitAndDeleteMainProgram(0);
  }
}

// The error popup of a run that has to end names the file whose failed load
// ends it: missing, or there but not readable as what it should be, with a
// relative name made whole from the folder it was looked for in. A load
// that failed for a caller that goes on without the file is not named, nor
// is a file whose load failed for another cause than the file.
TEST_F(ProgramTest, TheErrorPopupNamesOnlyTheFileWhoseLoadEndsTheRun) {
  char real[PATH_MAX];
  // Resolves symbolic links in the temporary folder's path. The expected sentences are compared in
  // full, and relative names are completed from the working directory, which is spelled in
  // resolved form.
  ASSERT_NE(realpath(dir.Path().c_str(), real), nullptr);
  const std::string folder = real;
  testsupport::WriteFile(folder + "/Broken.png", "not a picture");
  // Each case changes the working directory of the whole test process, so the old one is kept here
  // and put back at the end.
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  struct Case {
    const char* name;
    // The files whose loads failed, in turn.
    std::vector<std::string> failed;
    // The file of the load that the run cannot go on without, when one
    // failed: the run ends for it.
    const char* required;
    std::string sentence;
  };
  // A sentence appears only when the required file is also the most recent failed load. With
  // Broken.png and then Gone.png failing, requiring Broken.png gives nothing, as the last failure
  // was another file. An absolute failed name and a relative required one match when they lead to
  // the same path.
  const Case cases[] = {
      {"nothing failed", {}, nullptr, ""},
      {"required, missing, by a relative name",
       {"Gone.png"},
       "Gone.png",
       "The file " + folder + "/Gone.png is missing."},
      {"required, there but unreadable",
       {folder + "/Broken.png"},
       "Broken.png",
       "The file " + folder + "/Broken.png could not be read."},
      {"optional, then the end for another cause", {"Gone.png"}, nullptr, ""},
      {"optional, then required",
       {"Gone.png", "Broken.png"},
       "Broken.png",
       "The file " + folder + "/Broken.png could not be read."},
      {"optional, then a required load failing for another cause", {"Gone.png"}, "Broken.png", ""},
      {"required, failing for another cause, its file having failed before another load",
       {"Broken.png", "Gone.png"},
       "Broken.png",
       ""},
      {"nothing named", {""}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameReset();
    TestClockInstall();
    // Makes the run end with -1 and a popup in every case, so that the cases differ only in the
    // sentence added to it.
    test_game.device_create_result = 0;
    // Names are looked for here (the program's start moves to its
    // resources folder).
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EngMainClearFileNotLoaded();
    for (const std::string& file : c.failed) EngMainNoteFileNotLoaded(file.c_str());
    if (c.required) EngMainNoteRequiredFileNotLoaded(c.required);
    // Checked before the run and again in its popup. The run changes the working directory, so the
    // popup can still show this folder only if the name was made whole beforehand.
    EXPECT_EQ(EngMainGetFileNotLoadedText(), c.sentence);
    EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), -1);
    ASSERT_EQ(test_popups.size(), 1u);
    EXPECT_EQ(test_popups[0], "Error Running Program|The program had to terminate prematurely." +
                                  (c.sentence.empty() ? "" : "\n\n" + c.sentence));
    MainExitAndDeleteMainProgram(0);
  }
  // Cleared, nothing is named again.
  EngMainNoteFileNotLoaded("Gone.png");
  EngMainNoteRequiredFileNotLoaded("Gone.png");
  EngMainClearFileNotLoaded();
  EXPECT_EQ(EngMainGetFileNotLoadedText(), std::string());
  // A required file with no failed load noted since the clearing names nothing: the failure and
  // the requirement are both needed.
  EngMainNoteRequiredFileNotLoaded("Gone.png");
  EXPECT_EQ(EngMainGetFileNotLoadedText(), std::string());
  ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(ProgramTest, InitResultMapping) {
  struct Case {
    char init;
    int created;
    bool logged;
  } cases[] = {{1, 1, false}, {5, 1, false}, {0, -1, true}, {-1, 0, false}, {-7, 0, false}};
  // Any positive result creates the program, 0 gives -1 with a log line and a popup, and any
  // negative result gives 0 with neither. 5 and -7 show that the sign decides, not the exact
  // value.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.init));
    ResetLog();
    test_popups.clear();
    test_game.init_result = c.init;
    EXPECT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), c.created);
    EXPECT_EQ(LogHas("Init returned 0,  Exit -1."), c.logged);
    EXPECT_EQ(test_popups.size(), c.logged ? 1u : 0u);
    if (c.created == 1) {
      EXPECT_NE(eng_main_program, nullptr);
    } else {
      EXPECT_EQ(eng_main_program, nullptr);
    }
    MainExitAndDeleteMainProgram(0);
  }
}

TEST_F(ProgramTest, TerminationSignalDuringTheLoopSavesAndExitsWithZero) {
  test_game.on_tick = [] {
    // raise returns after the signal's handler has run, so the signal has arrived before the third
    // tick ends and the loop can stop without a fourth.
    if (test_tick_count == 3) raise(SIGTERM);
  };
  EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), 0);
  // The status reaches the exit function exactly once. As the recorder returns instead of ending
  // the process, EngMainRunProgram also gets to return its 0.
  ASSERT_EQ(exit_statuses.size(), 1u);
  EXPECT_EQ(exit_statuses[0], 0);
  // The device goes with its callbacks, so the game saves; no popup, and no
  // fourth tick.
  EXPECT_EQ(Count(test_trace, "PreDeviceExitCB"), 1);
  EXPECT_EQ(Count(test_trace, "TickCB"), 3);
  EXPECT_TRUE(test_popups.empty());
  EXPECT_EQ(eng_main_program, nullptr);
}

TEST_F(ProgramTest, RealProcessesEndWithTheEngineStatus) {
  struct Case {
    const char* mode;
    int status;
    int signal;
  } cases[] = {
      {"ticks:3", 0, 0},        {"init:0", 255, 0},   {"init:-1", 0, 0}, {"prewindow:-1", 1, 0},
      {"device:0", 255, 0},     {"run", 0, SIGTERM},  {"run", 0, SIGINT},
  };
  const std::string demo = testsupport::ThisProgramDir() + "/eng_program_demo";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " signal " + std::to_string(c.signal));
    // The signal number is part of the name because "run" occurs twice, once with SIGTERM and once
    // with SIGINT; the two must not share a trace.
    const std::string trace = dir.File(std::string("trace-") + c.mode + std::to_string(c.signal));
    std::string output;
    int status = testsupport::RunProgram(demo, trace + " " + c.mode, c.signal, 0.5, &output, trace, "TickCB");
    EXPECT_EQ(status, c.status) << output;
    std::vector<std::string> lines = Lines(testsupport::ReadFile(trace));
    EXPECT_EQ(Count(lines, "demo:started"), 1);
    if (c.signal) {
      // The game saved (its device went with the callbacks) and the exit
      // took the forced path, which has no ExitCB.
      EXPECT_GT(Count(lines, "TickCB"), 0);
      EXPECT_EQ(Count(lines, "PreDeviceExitCB"), 1);
      EXPECT_EQ(Count(lines, "ExitCB"), 0);
    }
  }
}

struct TimingCase {
  const char* name;
  double tick_seconds;
  int minimum_steps;
  char sleep_longer;
  int expected_steps;
  float expected_frame_time;
};

TEST_F(ProgramTest, ConstantFrameRatePassTiming) {
  // At 60 frames a second a pass lasts 16.67 ms. An empty tick therefore waits 17 steps of 1 ms,
  // and a tick of 16 ms waits one more step to 17 ms. A 30 ms tick is already late and waits only
  // for the minimum steps: 5 make 35 ms. The longer steps last 10 ms, so two of them reach 20 ms.
  const TimingCase cases[] = {
      {"short frame waits in 1 ms steps", 0.0, 0, 0, 17, 0.017f},
      {"long frame gets no wait", 0.030, 0, 0, 0, 0.030f},
      {"minimum wait steps", 0.030, 5, 0, 5, 0.035f},
      {"longer wait steps", 0.0, 0, 1, 2, 0.020f},
      {"frame just under the deadline", 0.016, 0, 0, 1, 0.017f},
  };
  StartProgram();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one program object, so both settings are written every time; otherwise the
    // minimum of 5 steps would carry over into the next case.
    eng_main_program->ConstantFrameRateLoopSetMinimumSleepAmount(c.minimum_steps);
    eng_main_program->ConstantFrameRateLoopSleepLonger(c.sleep_longer);
    double tick = c.tick_seconds;
    test_game.on_tick = [tick] { TestClockAdvance(tick); };
    test_clock_sleeps = 0;
    EXPECT_EQ(eng_main_program->DoConstantFrameRateTick(), 1);
    EXPECT_EQ(test_clock_sleeps, c.expected_steps);
    // Despite its name, eng_main_frames_per_second holds the length of the last frame in seconds,
    // such as 0.017. eng_main_frame_rate is its inverse, about 58.8.
    EXPECT_NEAR(eng_main_frames_per_second, c.expected_frame_time, 1e-5);
    EXPECT_NEAR(eng_main_frame_rate, 1.0f / c.expected_frame_time, 1e-2);
  }
}

TEST_F(ProgramTest, ZeroFrameTimeKeepsTheOldRate) {
  StartProgram();
  // A rate that no calculation here would give, so finding it again shows that a frame of length 0
  // skipped the division and left the rate alone.
  eng_main_frame_rate = 42.0f;
  // The program asks to close during the tick: no wait, no time passes.
  test_game.on_tick = [] { EngMiscCloseProgram(); };
  eng_main_program->DoConstantFrameRateTick();
  EXPECT_EQ(eng_main_frames_per_second, 0.0f);
  EXPECT_EQ(eng_main_frame_rate, 42.0f);
}

TEST_F(ProgramTest, InputDuringTheWaitEndsItAtOnce) {
  StartProgram();
  for (char immediate : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(immediate));
    eng_main_program->ConstantFrameRateLoopImmediateResponseToInput(immediate);
    double start = TestClockNow();
    bool sent = false;
    // Input arrives 5 ms into the pass.
    test_game.on_pump = [&] {
      // The flag sends the input once. With 1 ms steps, the condition first holds after the fifth
      // sleep, which is why the wait ends at 5 steps instead of 17.
      if (!sent && TestClockNow() - start >= 0.005) {
        sent = true;
        eng_main_program->EventDrivenLoopDoTimerActionNow(0);
      }
    };
    test_clock_sleeps = 0;
    eng_main_program->DoConstantFrameRateTick();
    if (immediate) {
      EXPECT_TRUE(sent);
      EXPECT_EQ(test_clock_sleeps, 5);
    } else {
      // Without immediate response nothing is pumped during the wait.
      EXPECT_FALSE(sent);
      EXPECT_EQ(test_clock_sleeps, 17);
    }
  }
}

TEST_F(ProgramTest, AdaptiveRateRisesWhileFramesLeaveTimeOver) {
  StartProgram();
  eng_main_program->ConstantFrameRateLoopAdjustFrameRateForHighPerformanceWithoutHogging();
  for (int i = 0; i < 40; i++) eng_main_program->DoConstantFrameRateTick();
  float raised = eng_main_program->GetConstantFrameRate();
  EXPECT_GT(raised, 60.0f);
  EXPECT_LE(raised, 240.0f);
  // The rate climbs from 60 in steps of 3, so the distance from 60 has to divide evenly.
  EXPECT_EQ(std::fmod(raised - 60.0f, 3.0f), 0.0f);
  // Frames that use all their time bring it back down, never below 60.
  test_game.on_tick = [] { TestClockAdvance(0.05); };
  for (int i = 0; i < 400; i++) eng_main_program->DoConstantFrameRateTick();
  EXPECT_EQ(eng_main_program->GetConstantFrameRate(), 60.0f);
}

TEST_F(ProgramTest, ClosingTheWindowDuringAPassEndsTheLoop) {
  int pumps = 0;
  test_game.on_tick = [] {
    // Events are then pumped only at the start of each pass.
    if (test_tick_count == 1) eng_main_program->ConstantFrameRateLoopImmediateResponseToInput(0);
  };
  test_game.on_pump = [&] {
    // The window is closed while the third pass pumps its events.
    if (++pumps == 3 && eng_main_program) eng_main_program->Exit(0);
  };
  EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), 0);
  EXPECT_TRUE(LogHas("Exiting as no eng_main_program."));
  EXPECT_EQ(Count(test_trace, "TickCB"), 2);
  // The later EngMainExit does not run Exit a second time.
  EXPECT_EQ(Count(test_trace, "ExitCB"), 1);
  EXPECT_EQ(Count(test_trace, "PreDeviceExitCB"), 1);
}

TEST_F(ProgramTest, ForcedExitFromAWorkerThreadLeavesTheWindowAlone) {
  test_game.on_tick = [] {
    if (test_tick_count != 2) return;
    std::thread worker([] { eng_main_program->ForceExitNow("Title", "Text", 0); });
    // Joined inside the tick, so the checks below see the state after the worker's request but
    // before the main loop has reacted to it.
    worker.join();
    // Still there: only the main thread may take the window down.
    EXPECT_NE(eng_main_program, nullptr);
    EXPECT_NE(eng_main_window, nullptr);
    EXPECT_EQ(Count(test_trace, "PreDeviceExitCB"), 0);
  };
  EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), 0);
  EXPECT_TRUE(LogHas("Not closing down as not the main thread"));
  // The request is carried out by the main thread once the second tick is over. It goes through
  // the ordinary exit, so ExitCB runs here, unlike in a forced exit on the main thread.
  EXPECT_EQ(Count(test_trace, "TickCB"), 2);
  // The popup is shown once the program has exited.
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "Title|Text");
  EXPECT_LT(IndexOf(test_trace, "ExitCB"), IndexOf(test_trace, "platform:popup"));
}

TEST_F(ProgramTest, ForcedExitOnTheMainThreadSkipsExitCB) {
  StartProgram();
  // ForceExitNow clears the global pointer but does not delete the object, so this copy is still
  // valid for the IsExiting check at the end.
  EngProgram* program = eng_main_program;
  program->ForceExitNow(nullptr, nullptr, 1);
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(eng_main_window, nullptr);
  EXPECT_EQ(Count(test_trace, "PreDeviceExitCB"), 1);
  EXPECT_EQ(Count(test_trace, "ExitCB"), 0);
  EXPECT_TRUE(test_popups.empty());
  EXPECT_TRUE(program->IsExiting());
}

TEST_F(ProgramTest, AfterExitCallbackReplacesTheStoredPopup) {
  // Static, so that the callback can count in it without capturing anything.
  static int after_exit_calls;
  after_exit_calls = 0;
  for (bool with_callback : {true, false}) {
    SCOPED_TRACE(with_callback);
    TestGameReset();
    StartProgram();
    EngMiscSetPopupMessageTexts(ENG_POPUP_WARNING, "Later", "After exit");
    eng_main_program->ShowPopupAfterExiting();
    if (with_callback) eng_main_program->SetAfterExitCB([] { after_exit_calls++; });
    eng_main_program->Exit(0);
    // Holds in both rounds: the first raises the count to 1, and the second, without a callback,
    // has to leave it there and show the stored popup instead.
    EXPECT_EQ(after_exit_calls, 1);
    EXPECT_EQ(test_popups.size(), with_callback ? 0u : 1u);
    if (!with_callback) {
      EXPECT_EQ(test_popups[0], "Later|After exit");
    }
    MainExitAndDeleteMainProgram(0);
  }
}

TEST_F(ProgramTest, PopupWhileTheDeviceExistsTearsTheProgramDown) {
  StartProgram();
  // The popup takes the whole program down before it is shown, by the ordinary exit with ExitCB,
  // and the stored texts are cleared afterwards.
  EXPECT_EQ(EngMiscShowPopupMessage(ENG_POPUP_ERROR, "Oops", "Broken"), 1);
  EXPECT_TRUE(LogHas("POPUP: No device <Oops> <Broken>"));
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(Count(test_trace, "PreDeviceExitCB"), 1);
  EXPECT_EQ(Count(test_trace, "ExitCB"), 1);
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "Oops|Broken");
  EXPECT_FALSE(EngMiscArePopupMessageTextsSet());
}

TEST_F(ProgramTest, PopupFromInsideTheTeardownDoesNotStartASecondOne) {
  StartProgram();
  // A failed save at exit asks for a popup from inside the device's own
  // destruction callbacks.
  test_game.on_pre_device_exit = [] { EngMiscShowPopupMessage(ENG_POPUP_ERROR, "Save", "Could not save"); };
  EngMiscShowPopupMessage(ENG_POPUP_ERROR, "First", "Problem");
  EXPECT_EQ(Count(test_trace, "PreDeviceExitCB"), 1);
  EXPECT_EQ(Count(test_trace, "device:destroy"), 1);
  EXPECT_EQ(Count(test_trace, "ExitCB"), 1);
  // Both are shown, the first one's texts intact.
  const std::vector<std::string> expected = {"Save|Could not save", "First|Problem"};
  EXPECT_EQ(test_popups, expected);
}

TEST_F(ProgramTest, SetMainLoopTypeAfterTheWindowStillChangesTheKind) {
  StartProgram();
  ResetLog();
  eng_main_program->SetMainLoopType(ENG_MAIN_LOOP_FULL);
  // The call is reported as too late but still takes effect, so callers cannot treat the message
  // as a refusal.
  EXPECT_TRUE(LogHas("Call this before creating a window or device"));
  EXPECT_EQ(eng_main_program->GetMainLoopType(), ENG_MAIN_LOOP_FULL);
}

TEST_F(ProgramTest, FullRenderLoopCatchesUpAtMostTenTicksPerRender) {
  test_game.loop_type = ENG_MAIN_LOOP_FULL_RENDER;
  std::vector<int> ticks_at_render;
  test_game.on_tick = [] {
    // Leaves many more ticks owed than one render may catch up, so the limit is reached.
    if (test_tick_count == 1) TestClockAdvance(1.0);  // one long stall
  };
  test_game.on_render = [&] {
    ticks_at_render.push_back(test_tick_count);
    TestClockAdvance(1.0 / 60.0);
    if (ticks_at_render.size() == 6) EngMiscCloseProgram();
  };
  EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), 0);
  int largest = 0;
  for (size_t i = 1; i < ticks_at_render.size(); i++) {
    largest = std::max(largest, ticks_at_render[i] - ticks_at_render[i - 1]);
  }
  // Equality shows both that the limit is used and that it is not exceeded. The loop above
  // compares neighbouring renders, so ticks before the first render are left out.
  EXPECT_EQ(largest, 10);
}

TEST_F(ProgramTest, SleepAndWakeKeepTheDevice) {
  StartProgram();
  eng_main_program->ComputerSleeping(1);
  // Going to sleep destroys the graphics objects but not the device: no device:destroy or
  // device:delete is in the list. Until the wake call recreates the objects, ticks and renders do
  // nothing.
  const std::vector<std::string> sleeping = {"PreDestroyGraphicsDeviceCB", "DestroyGraphicsObjectsCB",
                                             "PostDestroyGraphicsObjectsCB", "ComputerSleepingCB(1)"};
  EXPECT_EQ(test_trace, sleeping);
  // Time on the fake clock: going to sleep waits at least 3 seconds, which takes no real time
  // here.
  EXPECT_GE(test_clock_slept, 3.0);
  EXPECT_NE(eng_main_device, nullptr);
  test_trace.clear();
  eng_main_program->DoTick();
  eng_main_program->DoRender2();
  EXPECT_TRUE(test_trace.empty());

  eng_main_program->ComputerSleeping(0);
  const std::vector<std::string> waking = {"PreCreateGraphicsObjectsCB", "CreateGraphicsObjectsCB",
                                           "PostCreateGraphicsObjectsCB", "WindowResizedCB",
                                           "ComputerSleepingCB(0)"};
  EXPECT_EQ(test_trace, waking);
  test_trace.clear();
  eng_main_program->DoTick();
  EXPECT_EQ(test_trace, std::vector<std::string>{"TickCB"});
}

TEST_F(ProgramTest, MinimisedWindowSleepsInsteadOfTickingAndRendering) {
  StartProgram();
  eng_main_window->GotMinimizedMsg(1);
  EXPECT_EQ(test_trace, std::vector<std::string>{"WindowWasMinimized"});
  test_trace.clear();
  test_clock_slept = 0;
  eng_main_program->DoTick();
  eng_main_program->DoRender2();
  EXPECT_TRUE(test_trace.empty());
  // The skipped tick and render together sleep 0.1 s, so a minimised program does not spin.
  // Switching this off lets ticks through although the window is still minimised.
  EXPECT_NEAR(test_clock_slept, 0.1, 1e-9);
  eng_main_program->SleepWhenMinimized(0);
  eng_main_program->DoTick();
  EXPECT_EQ(test_trace, std::vector<std::string>{"TickCB"});
}

TEST_F(ProgramTest, NothingTicksWithoutAReadyDevice) {
  StartProgram();
  test_game.device_ready = 0;
  eng_main_program->DoTick();
  eng_main_program->DoRender2();
  EXPECT_TRUE(test_trace.empty());
}

TEST(EngClock, StartsWithinTheFirstSecondAndCountsFromThere) {
  TestClockInstall();
  // Time counts from the whole second below the first reading: 5.25 reads as 0.25, and 2.5 s later
  // as 2.75.
  TestClockAdvance(0.25);  // the fake clock then reads 5.25 s
  EXPECT_NEAR(TestClockNow(), 0.25, 1e-9);
  TestClockAdvance(2.5);
  EXPECT_NEAR(EngMainUpdateCurrentTime(), 2.75, 1e-9);
  EXPECT_NEAR(eng_main_current_time.load(), 2.75, 1e-9);
  EngMainSetTimeSource(nullptr);
  EngMainSetSleepFunc(nullptr);
  // Back on the real clock the count starts afresh, so the first reading is just the fraction of a
  // second and lies between 0 and 1.
  double real = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  EXPECT_GE(real, 0.0);
  EXPECT_LT(real, 1.0);
}

TEST(EngSleep, TruncatesToWholeMillisecondsAndWaitsOtherwise) {
  using clock = std::chrono::steady_clock;
  auto elapsed = [](double seconds) {
    auto t0 = clock::now();
    EngMiscCallPlatformSleepFunc(seconds);
    return std::chrono::duration<double>(clock::now() - t0).count();
  };
  // Negative times, zero and 0.5 ms, which is cut to 0 ms, must come back at once. The limit of
  // 0.1 s is generous to allow for a busy machine. For a real wait just the lower bound is
  // checked, as a sleep may run long.
  EXPECT_LT(elapsed(-1.0), 0.1);
  EXPECT_LT(elapsed(0.0), 0.1);
  EXPECT_LT(elapsed(0.0005), 0.1);
  EXPECT_GE(elapsed(0.03), 0.03);
}

}  // namespace
