// What the toolkit's tests share, headless (library mwin_test_kit, which
// works with any program object; mwin_test_support adds the recording test
// game's program and the fixture, MWinTestProgram.cpp):
// - the program and its main window from the recording test game, with a
//   window size, widescreen ratios and cursor the test sets, and a cursor
//   warp that reports the move through the program's InputCB, as the
//   platform's does;
// - a recording draw layer, with an inert graphics device standing in as
//   the engine's device (never the test game's fake device pointer);
// - a recording sound callback;
// - input functions over MWin::ProcessInput in virtual-screen units;
// - a fixture with a started toolkit and small builders.
#ifndef MWIN_TEST_SUPPORT_H
#define MWIN_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngFont.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinGroup.h"
#include "MWinTextures.h"
#include "MWinWindow.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace mwintest {

// ---- Program, window and cursor ----

// The fake cursor: installed into the window back end (warps report the
// move through the program's InputCB), at 0, 0, with no warps counted and
// nothing reached the game.
void InstallFakeCursor();
// (MWinTestProgram.cpp, with the recording test game:) creates the program
// object and its main window (no graphics device) with the given window
// size; the toolkit that ProcessInput reaches through the
// program's InputCB is `ToolkitForInput`.
void StartProgram(int width = 640, int height = 480);
// Deletes the program and its window.
void StopProgram();
// A new window size, with the ratios the engine derives from it.
void SetWindowSize(int width, int height);
// Sets the widescreen and narrow-screen ratios directly.
void SetRatios(float rx, float ry);
// The cursor position the fake window reports, in window pixels.
void SetCursorPixels(int x, int y);
int CursorX();
int CursorY();
// How many times the toolkit warped the cursor.
int WarpCount();
// The toolkit that the program's InputCB passes input to (null: none).
void SetToolkitForInput(MWin* mw);
// The input events that the toolkit did not consume, as the game saw them
// ("type:p1").
std::vector<std::string>& ReachedGame();

// ---- Fonts and language texts ----

// A font whose every character is `advance` units wide and `height` high,
// made without a font file or sheets: it is measured, and its scale and
// colour are read back, but it draws nothing.
class FakeFont {
 public:
  explicit FakeFont(float advance = 10, float height = 20);
  ~FakeFont();
  FakeFont(const FakeFont&) = delete;
  FakeFont& operator=(const FakeFont&) = delete;
  EngFont* Get() { return &font_; }

 private:
  EngFont font_;
};

// English language texts with the given token lines ("Token=text#second"),
// loaded from a temporary folder for the object's life.
class LanguageTexts {
 public:
  explicit LanguageTexts(const std::string& lines);
  ~LanguageTexts();

 private:
  testsupport::TempDir dir_;
};

// ---- Recording draw layer ----

// While installed, every drawing step of the toolkit is recorded as a line
// and `eng_main_device` is an inert device, so that drawing runs.
class DrawRecorder {
 public:
  DrawRecorder();
  ~DrawRecorder();
  void Install();
  void Uninstall();
  std::vector<std::string>& Log();
  // Only the lines of collections, windows and buttons drawn.
  std::vector<std::string> Objects() const;
  // Only the lines that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const;
  void Clear();

 private:
  bool installed_;
};

// Texture buttons "S0" to "S33" bound to the standard slots of the same
// numbers (texture-button number = slot number, so a recorded "texbut N"
// line names slot N), on one texture made from a small file in `folder`.
// Call before the buttons are made.
void BindStandardSlots(MWin* mw, const std::string& folder);

// ---- Fake clipboard ----

// While it lives, the toolkit's clipboard calls reach this text instead of
// the system's clipboard.
class FakeClipboard {
 public:
  FakeClipboard();
  ~FakeClipboard();
  std::string text;
  int copies = 0;
  int pastes = 0;
};

// ---- Recording sound callback ----

class SoundRecorder {
 public:
  void Attach(MWin* mw);
  std::vector<int> events;
  int Count(int event) const;
};

// ---- Input in virtual-screen units ----

class Input {
 public:
  explicit Input(MWin* mw) : mw_(mw) {}
  void SetToolkit(MWin* mw) { mw_ = mw; }
  // Moves the cursor (and the fake window's cursor) to a virtual position.
  char Move(float vx, float vy);
  char Press(int button = 0);
  char Release(int button = 0);
  // Move, press and release; the release's result.
  char Click(float vx, float vy);
  char DoubleClick(int button = 0);
  char Wheel(int amount);
  char Key(int key);
  char KeyUp(int key);
  char Char(int c);
  char Tick();
  char Send(int type, int p1, int p2);

 private:
  MWin* mw_;
};

// ---- Screens ----

// A create-info record with the defaults and the given area.
MWinWindowCreateInfo WindowInfo(float x, float y, float w, float h, char title_bar = 0, int type = 0);

// A screen controller that records the IDs of the buttons it hears of and
// answers with `answer`; `on_event` (when set) runs inside the callback.
class RecordingController : public MWinCollectionController {
 public:
  char CreateCollection(MWin*) override { return 1; }
  void RemoveVars() override {}
  void StartingCB(void*) override {}
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
  std::vector<std::string> events;
  char answer = 1;
  void (*on_event)() = nullptr;
};

// ---- Fixture ----

// A started toolkit on a 640 x 480 window with input routed to it and a
// recording sound callback; checks at the end that no button is left alive.
class MWinTest : public testsupport::OwnLogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builders over the toolkit's own adders.
  MWinCollection* AddCollection(const char* id);
  MWinWindow* AddWindow(MWinCollection* c, const char* id, float x, float y, float w, float h, char title_bar = 0,
                        int type = MWIN_WINDOW_NORMAL);
  MWinButton* AddPush(MWinWindow* w, const char* id, float x, float y, float width, float height,
                      MWIN_BUTTON_PLAIN_CB cb = nullptr);
  MWinButton* AddButton(MWinWindow* w, const char* id, MWinButtonType kind, float x, float y, float width,
                        float height);
  // The centre of a button's actual area.
  void MoveOnto(MWinButton* b);
  char ClickOn(MWinButton* b);
  // The fake font added as the user font "Main" (font number 0).
  int AddMainFont();

  MWin* mw = nullptr;
  FakeFont font;
  Input in{nullptr};
  SoundRecorder sounds;
};

// The fixture of the control kinds: standard slots bound (a recorded
// "texbut N" is slot N), the fake font as "Main", the recording draw layer
// installed, a layout with round sizes, and one full-screen window "W" in
// collection "C".
class MWinKindTest : public MWinTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A button of a kind with the default background and the font "Main".
  MWinButton* Add(const char* id, MWinButtonType kind, float x, float y, float w, float h, const char* text = "");
  // One drawn frame: the recorder's log holds only it.
  void Frame();
  // The recorded texture-button lines of slot `slot` ("texbut N state
  // x,y,w,h ...").
  std::vector<std::string> SlotLines(int slot);
  // The layout settings that the kinds read, and after changing them the
  // toolkit's working copy.
  MWinLayoutSettings* Layout() { return &mw->GetSettings()->design_layouts[0]; }
  void LayoutChanged() { mw->UpdateLayoutSettings(); }

  testsupport::TempDir dir;
  DrawRecorder draw;
  MWinCollection* collection = nullptr;
  MWinWindow* window = nullptr;
};

// A recording button callback: every call's record, kept.
struct CallbackLog {
  std::vector<MWinButtonCallbackInfo> calls;
  // Runs inside each call when set.
  void (*during)(MWin* mw) = nullptr;
  // Sets the button's callback to this log.
  void Attach(MWinButton* b);
};

}  // namespace mwintest

#endif
