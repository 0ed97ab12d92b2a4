// The event pump with a real window on the test display: key characters from
// the X key event behind SDL's key event (the layout's Shift level, Control
// and Alt ignored), the pairing of the two events in the pump, Control +
// click with the modifier changing within one pass, and the window's own
// notifications (focus, close) in the middle of a pass.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <ostream>
#include <utility>
#include <vector>

#include "EngEvents_LINUX.h"
#include "EngMain_LINUX.h"
#include "GLTestFixture.h"

namespace {

struct Input {
  int type, p1;
  bool operator==(const Input& o) const { return type == o.type && p1 == o.p1; }
};
std::ostream& operator<<(std::ostream& os, const Input& i) { return os << "(" << i.type << ", " << i.p1 << ")"; }
using Inputs = std::vector<Input>;
// A mouse button input: the button and 1 pressed / 0 released.
using Buttons = std::vector<std::pair<int, int>>;

class EventsX : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // Mouse moves of the real pointer are not what these tests look at.
    test_game.on_input = [this](EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) -> char {
      if (type != ENG_INPUT_MOUSE_MOVE) inputs.push_back({type, p1.i});
      if (type == ENG_INPUT_MOUSE_BUTTON) buttons.push_back({p1.i, p2.i});
      return 0;
    };
    test_game.on_window_activated = [this](char a) { activated.push_back(a); };
  }

  void StartWindow() {
    Start(320, 240);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(EngWindow_GetSDLWindow_LINUX(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    // Whatever the display sent so far is done with.
    Pump(0.05);
    inputs.clear();
    activated.clear();
  }

  XEvent XKey(int type, KeySym keysym, unsigned state) {
    XEvent e = {};
    e.xkey.type = type;
    e.xkey.display = display;
    e.xkey.window = xwindow;
    e.xkey.keycode = XKeysymToKeycode(display, keysym);
    e.xkey.state = state;
    e.xkey.same_screen = True;
    return e;
  }

  static void PushX(const XEvent& x) {
    SDL_SysWMmsg msg;
    SDL_VERSION(&msg.version);
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event = x;
    SDL_Event e = {};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &msg;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushKey(bool down, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushButton(bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(EngWindow_GetSDLWindow_LINUX());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushWindow(Uint8 event, Uint32 id) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PumpOnce() {
    if (eng_main_window) eng_main_window->GetWindowEvents();
  }
  // The program's tick after a pass.
  static void Tick() { eng_program_ticks++; }

  Display* display = nullptr;
  Window xwindow = 0;
  Inputs inputs;
  Buttons buttons;
  std::vector<int> activated;
};

TEST_F(EventsX, XKeyEventGivesTheLayoutsCharacterIgnoringControlAndAlt) {
  StartWindow();
  struct Case {
    const char* name;
    KeySym key;
    unsigned state;
    KeySym expect;
  };
  const Case cases[] = {
      {"a", XK_a, 0, XK_a},
      {"shift a", XK_a, ShiftMask, XK_A},
      {"caps lock a", XK_a, LockMask, XK_A},
      {"ctrl a", XK_a, ControlMask, XK_a},
      {"ctrl alt super shift a", XK_a, ControlMask | Mod1Mask | Mod4Mask | ShiftMask, XK_A},
      {"shift 1", XK_1, ShiftMask, XK_exclam},
      {"shift minus", XK_minus, ShiftMask, XK_underscore},
      {"shift tab", XK_Tab, ShiftMask, XK_ISO_Left_Tab},
      {"return", XK_Return, 0, XK_Return},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XEvent e = XKey(KeyPress, c.key, c.state);
    ASSERT_NE(e.xkey.keycode, 0u);
    EXPECT_EQ(EngEvents_KeySymOfXKeyEvent_LINUX(&e), c.expect);
  }
  // With the Shift level: "shift a" is 'A', "shift 1" is '!'.
  XEvent shift_1 = XKey(KeyPress, XK_1, ShiftMask);
  EXPECT_EQ(EngEvents_CharacterOfKeySym_LINUX(EngEvents_KeySymOfXKeyEvent_LINUX(&shift_1)), static_cast<Uint32>('!'));
  XEvent motion = {};
  motion.type = MotionNotify;
  EXPECT_EQ(EngEvents_KeySymOfXKeyEvent_LINUX(&motion), static_cast<unsigned long>(NoSymbol));
}

TEST_F(EventsX, KeyEventTakesItsCharacterFromTheXEventJustBeforeIt) {
  StartWindow();
  // Shift + 1 on this layout is '!': with its X event the key is '!'.
  PushX(XKey(KeyPress, XK_1, ShiftMask));
  PushKey(true, SDLK_1, KMOD_LSHIFT);
  PushX(XKey(KeyRelease, XK_1, ShiftMask));
  PushKey(false, SDLK_1, KMOD_LSHIFT);
  PumpOnce();
  // The release waits for the next pass (the key was pressed in this one)
  // and keeps its X event.
  EXPECT_EQ(inputs, (Inputs{{5, '!'}, {7, '!'}}));
  Tick();
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{5, '!'}, {7, '!'}, {6, '!'}}));
  inputs.clear();

  // Without one (or with one that is not its own) SDL's key code is used.
  PushKey(true, SDLK_1, KMOD_LSHIFT);
  PushX(XKey(KeyRelease, XK_2, ShiftMask));  // a release: not this press's
  PushKey(true, SDLK_1, KMOD_LSHIFT);
  PushX(XKey(KeyPress, XK_2, ShiftMask));
  PushWindow(SDL_WINDOWEVENT_EXPOSED, SDL_GetWindowID(EngWindow_GetSDLWindow_LINUX()));
  PushKey(true, SDLK_1, KMOD_LSHIFT);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{5, '1'}, {7, '1'}, {5, '1'}, {7, '1'}, {5, '1'}, {7, '1'}}));
  inputs.clear();

  // Control does not change the character; a wide one gives code 0.
  PushX(XKey(KeyPress, XK_a, ControlMask | ShiftMask));
  PushKey(true, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{5, 'A'}, {7, 'A'}}));
}

// A key pressed and released between two ticks of the program is still
// down at the first (the game reads Space and Escape as held when it ticks);
// its release comes with the pass after that tick, or after a tenth of a
// second when the program does not tick. A key held over a tick is released
// at once, and modifier keys do not hold back the releases after them.
TEST_F(EventsX, AQuickTapIsSeenDownByOneTick) {
  StartWindow();
  struct Case {
    const char* name;
    SDL_Keycode sym;
    int code;
  };
  const Case cases[] = {{"Escape", SDLK_ESCAPE, 27}, {"Space", SDLK_SPACE, ' '}, {"a letter", SDLK_q, 'Q'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushKey(true, c.sym, KMOD_NONE);
    PushKey(false, c.sym, KMOD_NONE);
    PumpOnce();
    PumpOnce();  // passes while the program waits for its next frame
    EXPECT_EQ(eng_key_down[c.code], 2) << "the tap was not seen";
    Tick();
    PumpOnce();
    EXPECT_EQ(eng_key_down[c.code], 0) << "the key stayed down";

    // Held over a tick: the release is handled in the pass it comes in.
    PushKey(true, c.sym, KMOD_NONE);
    PumpOnce();
    Tick();
    PushKey(false, c.sym, KMOD_NONE);
    PumpOnce();
    EXPECT_EQ(eng_key_down[c.code], 0);
  }
  // Two taps before a tick: the second press waits behind the first release.
  inputs.clear();
  PushKey(true, SDLK_SPACE, KMOD_NONE);
  PushKey(false, SDLK_SPACE, KMOD_NONE);
  PushKey(true, SDLK_SPACE, KMOD_NONE);
  PushKey(false, SDLK_SPACE, KMOD_NONE);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{5, ' '}, {7, ' '}}));
  for (int i = 0; i < 2; i++) {
    Tick();
    PumpOnce();
  }
  EXPECT_EQ(inputs, (Inputs{{5, ' '}, {7, ' '}, {6, ' '}, {5, ' '}, {7, ' '}, {6, ' '}}));
  EXPECT_EQ(eng_key_down[' '], 0);
  // A program that does not tick holds nothing for long.
  PushKey(true, SDLK_ESCAPE, KMOD_NONE);
  PushKey(false, SDLK_ESCAPE, KMOD_NONE);
  PumpOnce();
  EXPECT_EQ(eng_key_down[27], 2);
  SDL_Delay(150);
  PumpOnce();
  EXPECT_EQ(eng_key_down[27], 0);
  // Shift going down and up holds nothing back.
  Tick();
  PushKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
  PushKey(false, SDLK_LSHIFT, KMOD_NONE);
  PumpOnce();
  EXPECT_EQ(eng_key_down[ENG_KEY_SHIFT], 0);
}

// Super plays Control, and Control + left click is the right button. A pass
// takes in every waiting event before it hands out the first, so SDL's
// modifier state is already the one after the whole batch; each click
// follows the modifier key events before it instead, and the release
// reports the button its press reported.
TEST_F(EventsX, ControlClickFollowsTheModifierKeysInEventOrder) {
  StartWindow();
  struct Case {
    const char* name;
    // 'D'/'U' Super down/up, 'p'/'r' left press/release, '|' a pass ends
    const char* events;
    Buttons expect;
  };
  const Case cases[] = {
      {"super down, press, super up, release", "DpUr", {{1, 1}, {1, 0}}},
      {"press, super down, release", "pDr", {{0, 1}, {0, 0}}},
      {"super held: press, super up, release", "D|pUr", {{1, 1}, {1, 0}}},
      {"super up and release in the next pass", "Dp|Ur", {{1, 1}, {1, 0}}},
      {"super down and release in the next pass", "p|Dr", {{0, 1}, {0, 0}}},
      {"two clicks, super going down between them", "prDpr", {{0, 1}, {0, 0}, {1, 1}, {1, 0}}},
      {"two clicks, super going up between them", "D|prUpr", {{1, 1}, {1, 0}, {0, 1}, {0, 0}}},
      {"super down, press, super up, down, up, release", "DpUDUr", {{1, 1}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buttons.clear();
    Uint16 mod = KMOD_NONE;
    for (const char* e = c.events;; e++) {
      if (*e == 'D' || *e == 'U') {
        mod = *e == 'D' ? KMOD_LGUI : KMOD_NONE;
        PushKey(*e == 'D', SDLK_LGUI, mod);
      } else if (*e == 'p' || *e == 'r') {
        PushButton(*e == 'p');
      } else {
        // As when SDL takes the whole batch in from the display before the
        // pass hands out its first event.
        SDL_SetModState(static_cast<SDL_Keymod>(mod));
        PumpOnce();
        if (!*e) break;
      }
    }
    EXPECT_EQ(buttons, c.expect);
    EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_LEFT], 0);
    EXPECT_EQ(eng_key_down[ENG_KEY_MOUSE_RIGHT], 0);
    EXPECT_EQ(eng_key_down[ENG_KEY_CONTROL], mod ? 2 : 0);
    // Super up again for the next case.
    if (mod) PushKey(false, SDLK_LGUI, KMOD_NONE);
    SDL_SetModState(KMOD_NONE);
    PumpOnce();
  }
}

TEST_F(EventsX, FocusAndCloseOfTheRealWindow) {
  StartWindow();
  Uint32 id = SDL_GetWindowID(EngWindow_GetSDLWindow_LINUX());
  // The display is shared with other test programs, whose windows can take
  // the focus at any time: start from an empty queue, and look only at the
  // answers to our own events, which come first.
  PumpOnce();
  activated.clear();
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST, id);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED, id);
  PushWindow(SDL_WINDOWEVENT_CLOSE, id + 100);  // no window of ours
  PumpOnce();
  ASSERT_GE(activated.size(), 2u);
  EXPECT_EQ(std::vector<int>(activated.begin(), activated.begin() + 2), (std::vector<int>{0, 1}));
  ASSERT_NE(eng_main_program, nullptr);

  PushKey(true, SDLK_a, KMOD_NONE);
  PushWindow(SDL_WINDOWEVENT_CLOSE, id);
  PushKey(true, SDLK_b, KMOD_NONE);
  PumpOnce();
  EXPECT_EQ(inputs, (Inputs{{5, 'A'}, {7, 'a'}}));
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(eng_main_window, nullptr);
  EXPECT_EQ(EngWindow_GetSDLWindow_LINUX(), nullptr);
  int exits = 0;
  for (const auto& t : test_trace) exits += t == "PreDeviceExitCB" ? 1 : 0;
  EXPECT_EQ(exits, 1);
  // What is left is handled without a window.
  EngEvents_ProcessAnyExisting_LINUX(0);
  EXPECT_EQ(inputs.size(), 2u);
}

}  // namespace
