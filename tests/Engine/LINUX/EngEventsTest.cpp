// The event pump without a display: the key table and the key-character
// sources, and the pump itself fed through SDL's event queue (SDL's event
// subsystem only) with the recording test game and its window back end.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/keysym.h>
#include <glib.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngEvents_LINUX.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "TestGame.h"
#include "TestSupport.h"

namespace {

// ---- The key table --------------------------------------------------------------

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  unsigned long keysym;  // the X key event's keysym (its character source)
  // The code ConvertKey must return; 0 stands for a key that has none.
  int code;
  // Each state is 0 when its modifier is absent and 2 when it is held.
  int shift, control, option, command;  // states 228, 229, 230, 231 after
};

// Runs each row the way a real key press goes: the X keysym is first turned into a character, then
// key code, modifiers and character are converted together. The character decides for typing keys:
// the key SDLK_1 with the keysym for an exclamation mark gives '!', not '1'. Caps Lock alone also
// sets the Shift state, because the letter becomes a capital.
TEST(KeyTable, EngineCodesOfKeys) {
  // A tilde (227) is the last letter that keeps its own value as a code. E acute is 233, which is
  // also the code of F2, so its row expects 0.
  const KeyCase cases[] = {
      {"a", SDLK_a, KMOD_NONE, XK_a, 'a', 0, 0, 0, 0},
      {"shift a", SDLK_a, KMOD_LSHIFT, XK_A, 'A', 2, 0, 0, 0},
      {"caps lock a", SDLK_a, KMOD_CAPS, XK_A, 'A', 2, 0, 0, 0},
      {"z", SDLK_z, KMOD_NONE, XK_z, 'z', 0, 0, 0, 0},
      {"1", SDLK_1, KMOD_NONE, XK_1, '1', 0, 0, 0, 0},
      {"0", SDLK_0, KMOD_NONE, XK_0, '0', 0, 0, 0, 0},
      {"shift 1 is the layout's !", SDLK_1, KMOD_RSHIFT, XK_exclam, '!', 2, 0, 0, 0},
      {"space", SDLK_SPACE, KMOD_NONE, XK_space, ' ', 0, 0, 0, 0},
      {"a tilde", 0xE3, KMOD_NONE, XK_atilde, 0xE3, 0, 0, 0, 0},
      {"e acute: a key character only", 0xE9, KMOD_NONE, XK_eacute, 0, 0, 0, 0, 0},
      {"F1", SDLK_F1, KMOD_NONE, XK_F1, 232, 0, 0, 0, 0},
      {"F2", SDLK_F2, KMOD_NONE, XK_F2, 233, 0, 0, 0, 0},
      {"F6", SDLK_F6, KMOD_NONE, XK_F6, 237, 0, 0, 0, 0},
      {"F11", SDLK_F11, KMOD_NONE, XK_F11, 242, 0, 0, 0, 0},
      {"F12", SDLK_F12, KMOD_NONE, XK_F12, 243, 0, 0, 0, 0},
      {"left", SDLK_LEFT, KMOD_NONE, XK_Left, 244, 0, 0, 0, 0},
      {"right", SDLK_RIGHT, KMOD_NONE, XK_Right, 245, 0, 0, 0, 0},
      {"up", SDLK_UP, KMOD_NONE, XK_Up, 246, 0, 0, 0, 0},
      {"down", SDLK_DOWN, KMOD_NONE, XK_Down, 247, 0, 0, 0, 0},
      {"page up", SDLK_PAGEUP, KMOD_NONE, XK_Prior, 248, 0, 0, 0, 0},
      {"page down", SDLK_PAGEDOWN, KMOD_NONE, XK_Next, 249, 0, 0, 0, 0},
      {"home", SDLK_HOME, KMOD_NONE, XK_Home, 250, 0, 0, 0, 0},
      {"end", SDLK_END, KMOD_NONE, XK_End, 251, 0, 0, 0, 0},
      {"insert", SDLK_INSERT, KMOD_NONE, XK_Insert, 252, 0, 0, 0, 0},
      {"help", SDLK_HELP, KMOD_NONE, XK_Help, 252, 0, 0, 0, 0},
      {"forward delete", SDLK_DELETE, KMOD_NONE, XK_Delete, 8, 0, 0, 0, 0},
      {"backspace", SDLK_BACKSPACE, KMOD_NONE, XK_BackSpace, 127, 0, 0, 0, 0},
      {"escape", SDLK_ESCAPE, KMOD_NONE, XK_Escape, 27, 0, 0, 0, 0},
      {"return", SDLK_RETURN, KMOD_NONE, XK_Return, 13, 0, 0, 0, 0},
      {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, XK_KP_Enter, 13, 0, 0, 0, 0},
      {"tab", SDLK_TAB, KMOD_NONE, XK_Tab, 9, 0, 0, 0, 0},
      {"shift tab", SDLK_TAB, KMOD_LSHIFT, XK_ISO_Left_Tab, 9, 2, 0, 0, 0},
      {"keypad 5 with num lock", SDLK_KP_5, KMOD_NUM, XK_KP_5, '5', 0, 0, 0, 0},
      {"keypad minus", SDLK_KP_MINUS, KMOD_NONE, XK_KP_Subtract, '-', 0, 0, 0, 0},
      // Ctrl (Command), Alt (Option) and Super (Control) leave the
      // character as it is and set their states.
      {"ctrl q", SDLK_q, KMOD_LCTRL, XK_q, 'q', 0, 0, 0, 2},
      {"alt x", SDLK_x, KMOD_RALT, XK_x, 'x', 0, 0, 2, 0},
      {"super s", SDLK_s, KMOD_LGUI, XK_s, 's', 0, 2, 0, 0},
      {"ctrl shift f", SDLK_f, KMOD_LCTRL | KMOD_LSHIFT, XK_F, 'F', 2, 0, 0, 2},
      // Characters above U+00FF: no code, so no key character either.
      {"euro sign", 0x20AC, KMOD_NONE, XK_EuroSign, 0, 0, 0, 0, 0},
      {"unicode keysym", 0x0153, KMOD_NONE, 0x01000153, 0, 0, 0, 0, 0},
      {"cyrillic", 0x0434, KMOD_NONE, XK_Cyrillic_de, 0, 0, 0, 0, 0},
      // Keys without a character.
      {"print screen", SDLK_PRINTSCREEN, KMOD_NONE, XK_Print, 0, 0, 0, 0, 0},
      {"dead key", SDLK_UNKNOWN, KMOD_NONE, XK_dead_acute, 0, 0, 0, 0, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills the table with a value that is neither 0 nor 2, so a row passes only if the conversion
    // writes all four modifier entries, the released ones included.
    memset(eng_key_down, 7, sizeof(eng_key_down));
    EngKeyEvent_LINUX key = {c.sym, c.mod, EngEvents_CharacterOfKeySym_LINUX(c.keysym)};
    EXPECT_EQ(EngWindow_ConvertKey_LINUX(&key), c.code);
    EXPECT_EQ(eng_key_down[ENG_KEY_SHIFT], c.shift);
    EXPECT_EQ(eng_key_down[ENG_KEY_CONTROL], c.control);
    EXPECT_EQ(eng_key_down[ENG_KEY_OPTION], c.option);
    EXPECT_EQ(eng_key_down[ENG_KEY_COMMAND], c.command);
  }
}

// The character rules for characters that no key table entry catches.
TEST(KeyTable, ControlCharactersAndControlLetters) {
  // One character given without a usable key code, the modifiers with it, and the code and Control
  // state expected.
  struct CharCase {
    Uint32 character;
    Uint16 mod;
    int code;
    int control;
  };
  // The same character can mean two things: 1 without modifiers is Home (250), while 1 with Super
  // is 'A' (65) with the Control state at 2. That rule ends at 26, so 27 with Super stays 27.
  const CharCase cases[] = {
      {1, KMOD_NONE, 250, 0},  {3, KMOD_NONE, 13, 0},   {10, KMOD_NONE, 13, 0},  {4, KMOD_NONE, 8, 0},
      {8, KMOD_NONE, 127, 0},  {25, KMOD_NONE, 9, 0},   {11, KMOD_NONE, 248, 0}, {12, KMOD_NONE, 249, 0},
      {28, KMOD_NONE, 244, 0}, {29, KMOD_NONE, 245, 0}, {30, KMOD_NONE, 246, 0}, {31, KMOD_NONE, 247, 0},
      {127, KMOD_NONE, 8, 0},  {0xE3, KMOD_NONE, 0xE3, 0}, {0xFF, KMOD_NONE, 0, 0},
      // Control (Super) with 1 to 26 is the capital letter.
      {1, KMOD_RGUI, 'A', 2},  {26, KMOD_LGUI, 'Z', 2}, {27, KMOD_LGUI, 27, 2},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.character);
    // Cleared for each row, so that a Control state of 2 from one row can't carry over into the
    // next.
    memset(eng_key_down, 0, sizeof(eng_key_down));
    // SDLK_UNKNOWN matches no named key, which leaves the character as the only source of the
    // code.
    EngKeyEvent_LINUX key = {SDLK_UNKNOWN, c.mod, c.character};
    EXPECT_EQ(EngWindow_ConvertKey_LINUX(&key), c.code);
    EXPECT_EQ(eng_key_down[ENG_KEY_CONTROL], c.control);
  }
}

// Key down codes and key characters never meet on the reserved entries: the
// named keys (function keys included) type nothing, and every character of
// ISO-8859-1 is typed, the ones from 228 up (a-umlaut to y-umlaut, whose
// values are the modifiers, function keys, arrows, ...) with key code 0.
TEST(KeyTable, TypedCharactersAndNamedKeysAreTold) {
  // Separates the key down code from the character typed; a typed value of 0 means that no key
  // character follows. The two can differ: o-umlaut has code 0 and types 246, while the up arrow
  // has code 246 and types 0.
  struct Case {
    const char* name;
    SDL_Keycode sym;
    Uint32 character;
    int code;
    int typed;
  };
  std::vector<Case> cases = {
      {"a", SDLK_a, 'a', 'a', 'a'},
      {"space", SDLK_SPACE, ' ', ' ', ' '},
      {"backspace", SDLK_BACKSPACE, 8, 127, 127},
      {"delete", SDLK_DELETE, 127, 8, 0},
      {"return", SDLK_RETURN, 13, 13, 0},
      {"escape", SDLK_ESCAPE, 27, 27, 0},
      {"tab", SDLK_TAB, 9, 9, 0},
      {"inverted question mark", 0xBF, 0xBF, 0xBF, 0xBF},
      {"a tilde", 0xE3, 0xE3, 0xE3, 0xE3},
      {"insert", SDLK_INSERT, 0, 252, 0},
      {"help", SDLK_HELP, 0, 252, 0},
      {"home", SDLK_HOME, 0, 250, 0},
      {"end", SDLK_END, 0, 251, 0},
      {"page up", SDLK_PAGEUP, 0, 248, 0},
      {"page down", SDLK_PAGEDOWN, 0, 249, 0},
      {"left", SDLK_LEFT, 0, 244, 0},
      {"right", SDLK_RIGHT, 0, 245, 0},
      {"up", SDLK_UP, 0, 246, 0},
      {"down", SDLK_DOWN, 0, 247, 0},
      {"control character 30 (up)", SDLK_UNKNOWN, 30, 246, 0},
      {"control character 1 (home)", SDLK_UNKNOWN, 1, 250, 0},
  };
  // SDL numbers F1 to F12 in sequence, so f = 0 gives code 232 and f = 11 gives 243.
  for (int f = 0; f < 12; f++) cases.push_back({"function key", SDLK_F1 + f, 0, 232 + f, 0});
  // For these letters SDL's key code equals the character's value, so one counter fills both
  // fields: c = 246 expects code 0 and typed character 246.
  for (Uint32 c = 228; c <= 255; c++) cases.push_back({"top of ISO-8859-1", static_cast<SDL_Keycode>(c), c, 0, int(c)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.sym) + "/" + std::to_string(c.character));
    memset(eng_key_down, 0, sizeof(eng_key_down));
    EngKeyEvent_LINUX key = {c.sym, KMOD_NONE, c.character};
    // No row expects 99, so a conversion that leaves the output unwritten fails the check.
    EngUInt8 typed = 99;
    EXPECT_EQ(EngWindow_ConvertKey_LINUX(&key, &typed), c.code);
    EXPECT_EQ(typed, c.typed);
    // Entries 228 to 231 hold the modifier states, and they are also the values of the first four
    // letters added above. With no modifier held they must stay 0, whichever character was typed.
    for (int entry = ENG_KEY_SHIFT; entry <= ENG_KEY_COMMAND; entry++) EXPECT_EQ(eng_key_down[entry], 0) << entry;
  }
}

// A key event without its X event takes its character from SDL's key code.
TEST(KeyTable, CharacterFromSDLKeyCode) {
  struct SymCase {
    SDL_Keycode sym;
    Uint16 mod;
    Uint32 character;
  };
  // Caps Lock and Shift cancel each other out, so both together give 'a'. Keypad 7 is a digit only
  // with Num Lock, while keypad plus needs no lock.
  const SymCase cases[] = {
      {SDLK_a, KMOD_NONE, 'a'},
      {SDLK_a, KMOD_LSHIFT, 'A'},
      {SDLK_a, KMOD_CAPS, 'A'},
      {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a'},
      {SDLK_q, KMOD_LCTRL, 'q'},
      {SDLK_1, KMOD_LSHIFT, '1'},  // no layout here: unshifted
      {SDLK_RETURN, KMOD_NONE, 13},
      {SDLK_ESCAPE, KMOD_NONE, 27},
      {0xE9, KMOD_NONE, 0xE9},
      {SDLK_KP_ENTER, KMOD_NONE, 13},
      {SDLK_KP_7, KMOD_NUM, '7'},
      {SDLK_KP_7, KMOD_NONE, 0},
      {SDLK_KP_PLUS, KMOD_NONE, '+'},
      {SDLK_F1, KMOD_NONE, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, 0},
  };
  // The result is the character alone; no engine code is worked out here and no key state is
  // checked.
  for (const SymCase& c : cases) {
    SCOPED_TRACE(c.sym);
    EXPECT_EQ(EngEvents_CharacterOfSDLKey_LINUX(c.sym, c.mod), c.character);
  }
}

// ---- The pump through SDL's event queue --------------------------------------------

struct Input {
  // One input as the program receives it. In the lists below, type 2 is a mouse button, 3 a double
  // click, 4 the wheel, 5 key down, 6 key up and 7 a key character. For buttons p1 is 0 for left,
  // 1 for right and 2 for the others, and p2 is 1 for a press and 0 for a release.
  int type, p1, p2;
  bool operator==(const Input& o) const { return type == o.type && p1 == o.p1 && p2 == o.p2; }
};
// Lets the test framework print the expected and actual lists when they differ. It has to stay in
// the namespace of Input to be found.
std::ostream& operator<<(std::ostream& os, const Input& i) {
  return os << "(" << i.type << ", " << i.p1 << ", " << i.p2 << ")";
}
using Inputs = std::vector<Input>;

// Reports success and leaves the values behind the four pointers as they are, so no display is
// needed to choose a mode.
static char FakeAdjustMode(EngWindow*, char, int*, int*, int*, int*) { return 1; }
// Takes the place of making the window again: it leaves a trace line and copies the requested mode
// to the global flag. The full-screen test reads both to tell whether a toggle happened.
static char FakeRecreate(EngWindow*, EngCreateWindowParms* parms) {
  TestTrace("window:recreate");
  eng_main_window_windowed = parms->windowed;
  return 1;
}

// Feeds made-up events into SDL's queue, lets the engine's pump handle them and records what
// reaches the program. A test calls Start, pushes events, runs one or more passes, then compares
// the recorded lists, the key states and the trace. The engine's state is global, so SetUp and
// TearDown bring it back to a known start around each test.
class Pump : public ::testing::Test {
 protected:
  // The fakes are assigned after EngEvents_Install_LINUX, so that they are the functions in place
  // when Start makes the window. A failed assertion here skips the test body, but TearDown still
  // runs.
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    events_up = true;
    EngEvents_Install_LINUX();
    eng_window_backend.adjust_mode = FakeAdjustMode;
    eng_window_backend.recreate = FakeRecreate;
    // Mouse button events carry no modifiers of their own, so the pump's view of them depends on
    // this global SDL state, which has to start empty.
    SDL_SetModState(KMOD_NONE);
    // The hook holds a pointer to the fixture, so it is valid only while the test object lives. It
    // records the input before deciding on the answer, so inputs the program takes appear in the
    // list as well.
    test_game.on_input = [this](EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) -> char {
      // Mouse moves carry their position as floating point numbers; the other inputs use the
      // integer members.
      if (type == ENG_INPUT_MOUSE_MOVE) {
        inputs.push_back({type, static_cast<int>(p1.f), static_cast<int>(p2.f)});
      } else {
        inputs.push_back({type, p1.i, p2.i});
      }
      // Returning 1 tells the engine that the program took the input. With take_type set to key
      // down and take_code to 'Q', only the press with code 81 is taken; a take_code of -1 accepts
      // every first parameter of that type.
      return take_type == type && (take_code < 0 || take_code == p1.i) ? 1 : 0;
    };
    test_game.on_window_activated = [this](char a) { activated.push_back(a); };
    test_game.on_window_minimised = [this](char m) { minimised.push_back(m); };
  }
  void TearDown() override {
    // Ends the program while SDL's event subsystem is still up. It also runs after tests in which
    // the program has already ended itself.
    MainExitAndDeleteMainProgram(0);
    if (events_up) {
      // Some tests leave events behind on purpose, such as the press of b after Ctrl+Q; they must
      // not reach the next test.
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    SDL_SetModState(KMOD_NONE);
  }

  // The program, its window and its device, as start-up makes them.
  void Start(char double_clicks = 0) {
    // Set before the window is made, since it is one of the parameters for creating it.
    MainGetCreateWindowParms()->double_clicks = double_clicks;
    // A failed assertion in this helper returns from Start only, not from the test that called it.
    ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
    ASSERT_NE(eng_main_window, nullptr);
    // Drops the lines written during start-up, so that Traced finds only what the test itself
    // caused.
    test_trace.clear();
  }

  // One pump pass as the main loop runs it, and the program's tick after it.
  static void PumpOnce() {
    // Handling an event can end the program and clear this pointer. A later pass then has no
    // window to call through and runs the event loop directly.
    if (eng_main_window) {
      eng_main_window->GetWindowEvents();
    } else {
      EngWindow_EventsRunLoop_LINUX();
    }
    // The tick comes after the pass, so a key's press and release pushed together need two passes:
    // the first delivers the press, the second the release.
    eng_program_ticks++;
  }

  // Passes (each with its tick) until no key release waits: a release is
  // held back until the program has ticked after the press.
  static void PumpPasses() {
    // The limit keeps a release that never gets delivered from hanging the test; the comparison of
    // inputs then fails instead.
    for (int i = 0; i < 16; i++) {
      PumpOnce();
      // Without an array to fill, SDL only counts the matching events and leaves them in the
      // queue.
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYUP, SDL_KEYUP) == 0) break;
    }
  }

  // SDL copies the event into its queue, so a local one will do. A result of 1 means it was added;
  // 0 would mean that a filter dropped it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // The modifiers travel inside the event and SDL's global modifier state stays as it was, so each
  // call has to name all modifiers held at that moment. There is no X event behind it, so the
  // character comes from SDL's key code.
  static void Key(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    Push(e);
  }
  // The click count is what SDL would report for quick clicks in a row: 2 marks the second click
  // of a double click, on its press and its release alike.
  static void Button(bool down, Uint8 button, Uint8 clicks = 1) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    Push(e);
  }
  // Takes the whole steps and the exact movement separately, so a test can send a movement of 0.4
  // that amounts to 0 steps.
  static void Wheel(Sint32 y, float precise, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.preciseY = precise;
    e.wheel.direction = direction;
    Push(e);
  }
  // A window event; with no SDL window the main window's id is 0.
  static void Window(Uint8 event, Uint32 id = 0) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = id;
    Push(e);
  }
  // Counts everything still queued without removing it or gathering new events.
  static int Pending() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }
  // Compares whole trace lines, not parts of them.
  static bool Traced(const std::string& what) {
    for (const auto& t : test_trace) {
      if (t == what) return true;
    }
    return false;
  }

  testsupport::TempDir dir;
  // True only once SDL's event subsystem has started, so TearDown doesn't shut down something that
  // never came up.
  bool events_up = false;
  Inputs inputs;
  // One entry for each call of the hook, in order: 0 for focus lost, 1 for focus gained.
  std::vector<int> activated;
  // One entry for each call of the hook, in order: 1 for minimised, 0 for restored.
  std::vector<int> minimised;
  int take_type = 0;   // the program takes input of this type ...
  int take_code = -1;  // ... with this first parameter (-1: any)
};

// Key down and key up carry the capital whatever the modifiers are; only the key character tells
// 'a' from 'A'. The held state is therefore kept under 65 and never under 97. The second press has
// no release, so its entry is still 2 at the end.
TEST_F(Pump, LettersGiveCapitalKeyAndTypedCharacter) {
  Start();
  Key(true, SDLK_a);
  Key(false, SDLK_a);
  Key(true, SDLK_a, KMOD_LSHIFT);
  PumpPasses();
  EXPECT_EQ(inputs, (Inputs{{5, 'A', 0}, {7, 'a', 0}, {6, 'A', 0}, {5, 'A', 0}, {7, 'A', 0}}));
  EXPECT_EQ(eng_key_down['A'], 2);
  EXPECT_EQ(eng_key_down['a'], 0);
  EXPECT_EQ(eng_key_down[ENG_KEY_SHIFT], 2);
  EXPECT_EQ(Pending(), 0);
}

// Key characters go with typed characters only: arrows, Escape and the
// function keys have none.
TEST_F(Pump, KeyCharactersOfNamedKeysAndWideCharactersGiveCodeZero) {
  Start();
  Key(true, SDLK_LEFT);
  Key(true, SDLK_F12);
  Key(true, SDLK_ESCAPE);
  Key(true, 0x20AC);  // a layout's euro key: no character above U+00FF
  Key(false, 0x20AC);
  PumpPasses();
  // The euro key still gives its down and up with code 0, but no input of type 7 lies between
  // them.
  EXPECT_EQ(inputs, (Inputs{{5, 244, 0}, {5, 243, 0}, {5, 27, 0}, {5, 0, 0}, {6, 0, 0}}));
  EXPECT_EQ(eng_key_down[244], 2);
  EXPECT_EQ(eng_key_down[243], 2);
}

// A typed o-umlaut (246) arrives as key character 246 with key code 0; the
// up arrow as key down and up 246. Only the arrow holds entry 246.
TEST_F(Pump, TypedOUmlautIsACharacterAndTheUpArrowAKey) {
  Start();
  Key(true, 0xF6);
  PumpOnce();
  // Looked at between the passes, while o-umlaut is still down: its value 246 must not have marked
  // the up arrow as held.
  EXPECT_EQ(eng_key_down[ENG_KEY_UP], 0);
  Key(false, 0xF6);
  Key(true, SDLK_UP);
  PumpOnce();
  EXPECT_EQ(eng_key_down[ENG_KEY_UP], 2);
  Key(false, SDLK_UP);
  Key(true, 0xE4);  // a-umlaut: 228, the Shift entry
  PumpOnce();
  EXPECT_EQ(eng_key_down[ENG_KEY_SHIFT], 0);
  EXPECT_EQ(inputs,
            (Inputs{{5, 0, 0}, {7, 246, 0}, {6, 0, 0}, {5, 246, 0}, {6, 246, 0}, {5, 0, 0}, {7, 228, 0}}));
}

// The states follow the modifiers named in each event, and no modifier key gives an input of its
// own.
TEST_F(Pump, ModifierKeysSetStatesWithoutInput) {
  Start();
  Key(true, SDLK_LCTRL, KMOD_LCTRL);
  Key(true, SDLK_LALT, KMOD_LCTRL | KMOD_LALT);
  Key(true, SDLK_RGUI, KMOD_LCTRL | KMOD_LALT | KMOD_RGUI);
  Key(true, SDLK_LSHIFT, KMOD_LCTRL | KMOD_LALT | KMOD_RGUI | KMOD_LSHIFT);
  PumpOnce();
  EXPECT_TRUE(inputs.empty());
  EXPECT_EQ(eng_key_down[ENG_KEY_COMMAND], 2);
  EXPECT_EQ(eng_key_down[ENG_KEY_OPTION], 2);
  EXPECT_EQ(eng_key_down[ENG_KEY_CONTROL], 2);
  EXPECT_EQ(eng_key_down[ENG_KEY_SHIFT], 2);
  // A release names the modifiers left after it. Ctrl is missing from this mask, so Command falls
  // to 0, while Shift is still in it and stays 2.
  Key(false, SDLK_LCTRL, KMOD_LALT | KMOD_RGUI | KMOD_LSHIFT);
  PumpOnce();
  EXPECT_EQ(eng_key_down[ENG_KEY_COMMAND], 0);
  EXPECT_EQ(eng_key_down[ENG_KEY_SHIFT], 2);
}

TEST_F(Pump, ControlClickIsTheRightButton) {
  Start();
  // Super plays Control.
  SDL_SetModState(KMOD_LGUI);
  Button(true, SDL_BUTTON_LEFT);
  PumpOnce();
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_RIGHT], 2);
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_LEFT], 0);
  // The release has to be turned into the right button as well, or entry ENG_KEY_MOUSE_RIGHT would
  // stay at 2.
  Button(false, SDL_BUTTON_LEFT);
  PumpOnce();
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_RIGHT], 0);
  SDL_SetModState(KMOD_NONE);
  // Button releases don't wait for a tick as key releases do, so this press and its release both
  // arrive in a single pass.
  Button(true, SDL_BUTTON_LEFT);
  Button(false, SDL_BUTTON_LEFT);
  Button(true, SDL_BUTTON_RIGHT);
  Button(true, SDL_BUTTON_MIDDLE);
  Button(true, SDL_BUTTON_X1);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{2, 1, 1}, {2, 1, 0}, {2, 0, 1}, {2, 0, 0}, {2, 1, 1}, {2, 2, 1}, {2, 2, 1}}));
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_RIGHT], 2);
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_OTHER], 2);
}

// With double clicks on, a click count of 2 or more turns the press into type 3, and the release
// that belongs to it gives no input. The six events therefore give four inputs.
TEST_F(Pump, DoubleClickGivesPressReleaseDoubleAndNoSecondRelease) {
  Start(1);
  Button(true, SDL_BUTTON_LEFT, 1);
  Button(false, SDL_BUTTON_LEFT, 1);
  Button(true, SDL_BUTTON_LEFT, 2);
  Button(false, SDL_BUTTON_LEFT, 2);
  Button(true, SDL_BUTTON_LEFT, 3);  // a third click is a double click too
  Button(false, SDL_BUTTON_LEFT, 3);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{2, 0, 1}, {2, 0, 0}, {3, 0, 1}, {3, 0, 1}}));
  // The state follows every press and release.
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_LEFT], 0);
}

// With the setting off the click count has no effect: the second press arrives as type 2 and its
// release is reported too.
TEST_F(Pump, WithoutDoubleClicksEveryClickIsPressAndRelease) {
  Start(0);
  Button(true, SDL_BUTTON_LEFT, 1);
  Button(false, SDL_BUTTON_LEFT, 1);
  Button(true, SDL_BUTTON_LEFT, 2);
  Button(false, SDL_BUTTON_LEFT, 2);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{2, 0, 1}, {2, 0, 0}, {2, 0, 1}, {2, 0, 0}}));
}

TEST_F(Pump, WheelStepsBothWaysFlippedAndZero) {
  Start();
  Wheel(1, 1.0f);
  Wheel(-3, -3.0f);
  Wheel(2, 2.0f, SDL_MOUSEWHEEL_FLIPPED);  // the user's inverted scrolling undone
  Wheel(0, 0.4f);                          // less than a step
  PumpOnce();
  // A movement of less than a step still reaches the program, as an input with 0 steps.
  EXPECT_EQ(inputs, (Inputs{{4, 1, 0}, {4, -3, 0}, {4, -2, 0}, {4, 0, 0}}));
}

TEST_F(Pump, MouseMoveWithoutAPlatformWindowGivesNothing) {
  Start();
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 20;
  Push(e);
  PumpOnce();
  EXPECT_TRUE(inputs.empty());
}

TEST_F(Pump, FullScreenKeyPressIsConsumedAndReleaseToggles) {
  Start();
  // The toggle is seen as a change of this flag from 1 to 0, so the test needs to begin in a
  // window.
  ASSERT_EQ(eng_main_window_windowed, 1);
  const Uint16 mod = KMOD_LCTRL | KMOD_LSHIFT;
  // The press reaches the program but not the system.
  EngKeyEvent_LINUX f = {SDLK_f, mod, 'F'};
  // The result is 1 although the program takes nothing; other keys with Ctrl give 0 in that case.
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &f, 1), 1);
  EXPECT_EQ(inputs, (Inputs{{5, 'F', 0}, {7, 'F', 0}}));
  inputs.clear();
  EXPECT_EQ(eng_main_window_windowed, 1);

  // The press alone changes nothing. The release toggles, and it is delivered only after a tick,
  // hence PumpPasses.
  Key(true, SDLK_f, mod);
  Key(false, SDLK_f, mod);
  PumpPasses();
  EXPECT_EQ(inputs, (Inputs{{5, 'F', 0}, {7, 'F', 0}, {6, 'F', 0}}));
  EXPECT_TRUE(Traced("window:recreate"));
  EXPECT_EQ(eng_main_window_windowed, 0);
  ASSERT_NE(eng_main_window, nullptr);

  // A release the program takes does not toggle.
  test_trace.clear();
  take_type = ENG_INPUT_KEY_UP;
  Key(true, SDLK_f, mod);
  Key(false, SDLK_f, mod);
  PumpPasses();
  EXPECT_FALSE(Traced("window:recreate"));
  // Still 0 from the first toggle; another one would have set it back to 1.
  EXPECT_EQ(eng_main_window_windowed, 0);
  // Without Shift it is no full-screen key.
  take_type = 0;
  Key(true, SDLK_f, KMOD_LCTRL);
  Key(false, SDLK_f, KMOD_LCTRL);
  PumpPasses();
  EXPECT_FALSE(Traced("window:recreate"));
}

// The last argument is 1 for a press and 0 for a release, and a result of 1 keeps the event from
// the system. Plain keys and Super are kept even when the program ignores them; Ctrl and Alt are
// kept only when it takes the input.
TEST_F(Pump, KeysWithCtrlOrAltGoToTheSystemUnlessTaken) {
  Start();
  EngKeyEvent_LINUX plain = {SDLK_x, KMOD_NONE, 'x'};
  EngKeyEvent_LINUX ctrl = {SDLK_x, KMOD_LCTRL, 'x'};
  EngKeyEvent_LINUX alt = {SDLK_x, KMOD_LALT, 'x'};
  EngKeyEvent_LINUX super = {SDLK_x, KMOD_LGUI, 'x'};
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &plain, 1), 1);
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &super, 1), 1);
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &ctrl, 1), 0);
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &alt, 0), 0);
  // A press is offered twice, as key down and as key character. Taking just the second is enough
  // to keep it.
  take_type = ENG_INPUT_KEY_CHARACTER;
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &ctrl, 1), 1);
  take_type = ENG_INPUT_KEY_UP;
  EXPECT_EQ(EngWindow_HandleKeyEvent_LINUX(eng_main_window, &alt, 0), 1);
}

TEST_F(Pump, CtrlQNotTakenQuits) {
  Start();
  // Taken by the program, or with Shift as well: the game goes on.
  take_type = ENG_INPUT_KEY_DOWN;
  take_code = 'Q';
  Key(true, SDLK_q, KMOD_LCTRL);
  PumpOnce();
  ASSERT_NE(eng_main_program, nullptr);
  take_type = 0;
  Key(true, SDLK_q, KMOD_LCTRL | KMOD_LSHIFT);
  Key(true, SDLK_q, KMOD_NONE);
  PumpOnce();
  ASSERT_NE(eng_main_program, nullptr);
  EXPECT_FALSE(Traced("PreDeviceExitCB"));

  // The right Ctrl key counts like the left one.
  Key(true, SDLK_q, KMOD_RCTRL);
  Key(true, SDLK_b);  // stays queued: the pass ends with the program
  PumpOnce();
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(eng_main_window, nullptr);
  EXPECT_TRUE(Traced("PreDeviceExitCB"));
  EXPECT_TRUE(Traced("ExitCB"));
  // Both the key down and the character were offered before the program ended, so quitting is the
  // last resort for an untaken key.
  EXPECT_EQ(inputs.back(), (Input{7, 'q', 0}));
  EXPECT_EQ(Pending(), 1);
}

TEST_F(Pump, CloseInTheMiddleOfAPassEndsTheProgramCleanly) {
  Start();
  Key(true, SDLK_a);
  Window(SDL_WINDOWEVENT_CLOSE);
  Key(true, SDLK_b);
  Button(true, SDL_BUTTON_LEFT);
  Wheel(1, 1.0f);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{5, 'A', 0}, {7, 'a', 0}}));
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(eng_main_window, nullptr);
  EXPECT_TRUE(Traced("PreDeviceExitCB"));
  EXPECT_TRUE(Traced("window:destroy"));
  // The b press, the button and the wheel came after the close and were left alone by the pass
  // that ended the program.
  EXPECT_EQ(Pending(), 3);
  // Later passes without a window handle no input.
  PumpOnce();
  // With the window gone the queue is still emptied, but nothing more is recorded: the two inputs
  // from before the close remain the only ones.
  EngEvents_ProcessAnyExisting_LINUX(0);
  EXPECT_EQ(inputs.size(), 2u);
  EXPECT_EQ(Pending(), 0);
}

// SDL's quit event ends the program as closing the window does, with the device's exit callback
// run on the way.
TEST_F(Pump, QuitEventEndsTheProgram) {
  Start();
  SDL_Event e = {};
  e.type = SDL_QUIT;
  Push(e);
  PumpOnce();
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_TRUE(Traced("PreDeviceExitCB"));
}

TEST_F(Pump, FocusAndMinimiseReachTheProgram) {
  Start();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Window(SDL_WINDOWEVENT_RESTORED);  // after un-maximising: nothing
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_LOST, 77);  // another window's
  Window(SDL_WINDOWEVENT_CLOSE, 77);
  PumpOnce();
  // The loss of focus sent to window 77 is missing here, and its close event left the program
  // running.
  EXPECT_EQ(activated, (std::vector<int>{0, 1}));
  EXPECT_EQ(minimised, (std::vector<int>{1, 0}));
  EXPECT_NE(eng_main_program, nullptr);
  EXPECT_TRUE(inputs.empty());
}

TEST_F(Pump, DiscardingInputKeepsWindowEventsAndKeyStates) {
  Start();
  EXPECT_EQ(eng_main_program->ClearInput(), 0);  // nothing pending
  // Marks both as held by hand. The releases pushed next are thrown away unhandled, so these
  // entries must still be 2 at the end.
  eng_key_down['X'] = 2;
  eng_key_down[ENG_KEY_MOUSE_LEFT] = 2;
  Key(false, SDLK_x);
  Button(false, SDL_BUTTON_LEFT);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Wheel(1, 1.0f);
  SDL_Event text = {};
  text.type = SDL_TEXTINPUT;
  Push(text);
  SDL_Event motion = {};
  motion.type = SDL_MOUSEMOTION;
  Push(motion);
  // The result is 1 when something was discarded. Of the six events pushed only the loss of focus
  // survives, and the next pass delivers it.
  EXPECT_EQ(eng_main_program->ClearInput(), 1);
  EXPECT_EQ(Pending(), 1);
  PumpOnce();
  EXPECT_TRUE(inputs.empty());
  EXPECT_EQ(activated, (std::vector<int>{0}));
  EXPECT_EQ(eng_key_down['X'], 2);
  EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_LEFT], 2);
}

// GLib's notifications (power events) are delivered on the main thread while
// the program pumps its events.
TEST_F(Pump, GLibSourcesRunDuringThePass) {
  Start();
  int once = 0;
  g_idle_add(
      [](gpointer p) -> gboolean {
        ++*static_cast<int*>(p);
        return G_SOURCE_REMOVE;
      },
      &once);
  PumpOnce();
  EXPECT_EQ(once, 1);
  // A source that is always ready does not hold the pass.
  int always = 0;
  // The id is kept because this source never removes itself.
  guint id = g_idle_add(
      [](gpointer p) -> gboolean {
        ++*static_cast<int*>(p);
        return G_SOURCE_CONTINUE;
      },
      &always);
  PumpOnce();
  // Must come before the counter goes out of scope, since the source holds its address.
  g_source_remove(id);
  EXPECT_GE(always, 1);
  // A single pass may run ready sources more than once, but no more than 64 times.
  EXPECT_LE(always, 64);
}

// Events that arrive before start-up are removed at once instead of being kept, so the first pass
// with a window has nothing old to deliver.
TEST_F(Pump, InputBeforeTheWindowExistsIsDropped) {
  Key(true, SDLK_a);
  Button(true, SDL_BUTTON_LEFT);
  EngEvents_ProcessAnyExisting_LINUX(0);
  EXPECT_EQ(Pending(), 0);
  Start();
  PumpOnce();
  EXPECT_TRUE(inputs.empty());
}

}  // namespace
