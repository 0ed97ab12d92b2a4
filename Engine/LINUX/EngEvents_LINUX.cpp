// The event pump on SDL2 and the conversion of SDL's mouse, wheel and key
// events into engine input.
#include "EngEvents_LINUX.h"

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "EngProgram.h"
#include "EngWindow_LINUX.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <glib.h>

// ---- Key conversion ---------------------------------------------------------

void EngWindow_KeyModifiersChanged_LINUX(Uint16 mod) {
  eng_key_down[ENG_KEY_COMMAND] = (mod & KMOD_CTRL) ? 2 : 0;
  eng_key_down[ENG_KEY_CONTROL] = (mod & KMOD_GUI) ? 2 : 0;
  eng_key_down[ENG_KEY_SHIFT] = (mod & KMOD_SHIFT) ? 2 : 0;
  eng_key_down[ENG_KEY_OPTION] = (mod & KMOD_ALT) ? 2 : 0;
}

// The named keys, by SDL key code; 0 for any other key.
static EngUInt8 EngEventsNamedKey(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<EngUInt8>(ENG_KEY_F1 + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_INSERT:
    case SDLK_HELP:
      return ENG_KEY_HELP;
    case SDLK_PAGEUP:
      return ENG_KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
      return ENG_KEY_PAGE_DOWN;
    case SDLK_DELETE:
      return ENG_KEY_FORWARD_DELETE;
    case SDLK_LEFT:
      return ENG_KEY_LEFT;
    case SDLK_RIGHT:
      return ENG_KEY_RIGHT;
    case SDLK_DOWN:
      return ENG_KEY_DOWN;
    case SDLK_UP:
      return ENG_KEY_UP;
    case SDLK_BACKSPACE:
      return ENG_KEY_BACKSPACE;
    case SDLK_HOME:
      return ENG_KEY_HOME;
    // The gap left between Home and Help; never the low byte of some
    // private character.
    case SDLK_END:
      return ENG_KEY_END;
    default:
      return 0;
  }
}

// The engine code of a character: the control-character rules, else the
// character itself.
static EngUInt8 EngEventsCodeOfCharacter(Uint32 c, Uint16 mod) {
  if ((mod & KMOD_GUI) && c >= 1 && c <= 26) {
    eng_key_down[ENG_KEY_CONTROL] = 2;
    return static_cast<EngUInt8>(c + 64);
  }
  switch (c) {
    case 1:
      return ENG_KEY_HOME;
    case 3:
    case 10:
    case 13:
      return 13;
    case 4:
      return ENG_KEY_FORWARD_DELETE;
    case 8:
      return ENG_KEY_BACKSPACE;
    case 9:
    case 25:
      return 9;
    case 11:
      return ENG_KEY_PAGE_UP;
    case 12:
      return ENG_KEY_PAGE_DOWN;
    case 27:
      return 27;
    case 28:
      return ENG_KEY_LEFT;
    case 29:
      return ENG_KEY_RIGHT;
    case 30:
      return ENG_KEY_UP;
    case 31:
      return ENG_KEY_DOWN;
    case 127:
      return ENG_KEY_FORWARD_DELETE;
    default:
      break;
  }
  if (c >= 'A' && c <= 'Z') eng_key_down[ENG_KEY_SHIFT] = 2;
  return static_cast<EngUInt8>(c);
}

// A code that stands for a typed character (key character input) rather
// than for a key: 32 and above, below the reserved entries.
static EngUInt8 EngEventsCharacterOfCode(EngUInt8 code) {
  return code >= 32 && code < ENG_KEY_FIRST_RESERVED ? code : 0;
}

EngUInt8 EngWindow_ConvertKey_LINUX(const EngKeyEvent_LINUX* key, EngUInt8* character) {
  if (character) *character = 0;
  if (!key) return 0;
  EngWindow_KeyModifiersChanged_LINUX(key->mod);
  EngUInt8 named = EngEventsNamedKey(key->sym);
  if (named) {
    if (character) *character = EngEventsCharacterOfCode(named);
    return named;
  }

  Uint32 c = key->character;
  // Nothing typed, or a character that ISO-8859-1 cannot hold: no code, and
  // so no key character either.
  if (c == 0 || c > 0xFF) return 0;
  EngUInt8 code = EngEventsCodeOfCharacter(c, key->mod);
  if (code == c && c >= ENG_KEY_FIRST_RESERVED) {
    // A typed letter from the top of ISO-8859-1 (U+00E4 to U+00FF): its value is
    // also a reserved entry (a modifier, a function key, an arrow, ...), so
    // it is no key code; it arrives as a key character only.
    if (character) *character = code;
    return 0;
  }
  if (character) *character = EngEventsCharacterOfCode(code);
  return code;
}

// A character that cannot be an engine character (above U+00FF).
static const Uint32 ENG_EVENTS_WIDE_CHARACTER = 0x110000;

Uint32 EngEvents_CharacterOfKeySym_LINUX(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<Uint32>(keysym);
  // Unicode keysyms.
  if (keysym >= 0x01000020 && keysym <= 0x0110FFFF) return static_cast<Uint32>(keysym - 0x01000000);
  switch (keysym) {
    case XK_BackSpace:
      return 8;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
      return 9;
    case XK_Linefeed:
      return 10;
    case XK_Return:
    case XK_KP_Enter:
      return 13;
    case XK_Escape:
      return 27;
    case XK_Delete:
      return 127;
    case XK_KP_Space:
      return ' ';
    case XK_KP_Equal:
      return '=';
    case XK_KP_Multiply:
      return '*';
    case XK_KP_Add:
      return '+';
    case XK_KP_Separator:
      return ',';
    case XK_KP_Subtract:
      return '-';
    case XK_KP_Decimal:
      return '.';
    case XK_KP_Divide:
      return '/';
    default:
      break;
  }
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<Uint32>('0' + (keysym - XK_KP_0));
  // Legacy character keysyms (Latin-2 to Cyrillic, Greek, technical,
  // publishing, currency, ...): all above U+00FF. Function and modifier keys
  // (0xFExx, 0xFFxx) have no character.
  if (keysym >= 0x100 && keysym < 0xFE00) return ENG_EVENTS_WIDE_CHARACTER;
  return 0;
}

unsigned long EngEvents_KeySymOfXKeyEvent_LINUX(const XEvent* event) {
  if (!event || (event->type != KeyPress && event->type != KeyRelease)) return NoSymbol;
  XKeyEvent copy = event->xkey;
  // Control, Alt and Super never change which character a key stands for;
  // Shift, Caps Lock, Num Lock and AltGr do.
  copy.state &= ~static_cast<unsigned>(ControlMask | Mod1Mask | Mod4Mask);
  char text[16];
  KeySym keysym = NoSymbol;
  XLookupString(&copy, text, sizeof(text), &keysym, nullptr);
  return keysym;
}

Uint32 EngEvents_CharacterOfSDLKey_LINUX(SDL_Keycode sym, Uint16 mod) {
  if (sym >= SDLK_a && sym <= SDLK_z) {
    char upper = ((mod & KMOD_SHIFT) ? 1 : 0) ^ ((mod & KMOD_CAPS) ? 1 : 0);
    return static_cast<Uint32>(upper ? sym - 32 : sym);
  }
  // Below the scancode range SDL's key code is the key's own character.
  if (sym > 0 && !(sym & SDLK_SCANCODE_MASK)) return static_cast<Uint32>(sym);
  switch (sym) {
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_KP_DIVIDE:
      return '/';
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_EQUALS:
      return '=';
    default:
      break;
  }
  if (mod & KMOD_NUM) {
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<Uint32>('1' + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0) return '0';
    if (sym == SDLK_KP_PERIOD) return '.';
  }
  return 0;
}

// The keypad's navigation keys (without Num Lock) as the keys they stand
// for; any other key as it is.
static SDL_Keycode EngEventsKeypadNavigation(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return sym;
  }
}

// ---- Handlers -----------------------------------------------------------------

static char EngEventsInput(EngProgram* program, EngDesktopInputType type, EngInt32 p1, EngInt32 p2) {
  if (!program) return 0;
  EngInputParm1 a;
  EngInputParm2 b;
  a.i = p1;
  b.i = p2;
  return program->InputCB(type, a, b);
}

static void EngEventsActNow() {
  if (eng_main_program) eng_main_program->EventDrivenLoopDoTimerActionNow(0);
}

// The modifier flags as of the event being handled. SDL's own state
// (SDL_GetModState) already holds every key event that a pass has taken in,
// including those still waiting behind the current event; the pump therefore
// keeps the flags of the last key event it took from the queue. While no key
// event waits, SDL's state is the state at this point (and also holds what
// the program set with SDL_SetModState).
static Uint16 eng_events_mod = 0;

// How the left button's press was reported: 0 none pending, 1 as the left
// button, 2 as the right button (Control held). Its release reports the
// same button, whatever the modifiers are by then.
static char eng_events_left_press = 0;

static Uint16 EngEventsModifiers() {
  if (!SDL_HasEvents(SDL_KEYDOWN, SDL_KEYUP)) eng_events_mod = static_cast<Uint16>(SDL_GetModState());
  return eng_events_mod;
}

// Notes a key event taken from the queue, handled or not.
static void EngEventsNoteKeyTaken(const SDL_Event* event) {
  if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) eng_events_mod = event->key.keysym.mod;
}

// A left button release that no window handles: its press is done with.
static void EngEventsNoteButtonDropped(const SDL_Event* event) {
  if (event->type == SDL_MOUSEBUTTONUP && event->button.button == SDL_BUTTON_LEFT) eng_events_left_press = 0;
}

// Whether the left button event counts as the right button: Super plays
// Control, and Control + click is the right button. A release follows its
// press; one without a press seen follows the modifiers.
static char EngEventsLeftIsRight(char down) {
  if (!down && eng_events_left_press) {
    char right = eng_events_left_press == 2 ? 1 : 0;
    eng_events_left_press = 0;
    return right;
  }
  char right = (EngEventsModifiers() & KMOD_GUI) ? 1 : 0;
  eng_events_left_press = down ? (right ? 2 : 1) : 0;
  return right;
}

char EngWindow_HandleMousePressEvent_LINUX(EngWindow* window, const SDL_MouseButtonEvent* event) {
  if (!window || !event) return 0;
  // The press is where the event says: a place that no move has told yet
  // is first a move there.
  const EngWindowPlatformPart* place = window->GetPlatformPart();
  if (event->x != place->last_mouse_x || event->y != place->last_mouse_y) {
    window->HandleMouseMoveEvent_LINUX(event->x, event->y);
  }
  char down = event->type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
  int button = 2;
  int entry = ENG_KEY_MOUSE_OTHER;
  if (event->button == SDL_BUTTON_LEFT) {
    if (EngEventsLeftIsRight(down)) {
      button = 1;
      entry = ENG_KEY_MOUSE_RIGHT;
    } else {
      button = 0;
      entry = ENG_KEY_MOUSE_LEFT;
    }
  } else if (event->button == SDL_BUTTON_RIGHT) {
    button = 1;
    entry = ENG_KEY_MOUSE_RIGHT;
  }
  eng_key_down[entry] = down ? 2 : 0;

  EngProgram* program = window->GetProgram();
  if (!window->WantsDoubleClicks()) {
    EngEventsInput(program, ENG_INPUT_MOUSE_BUTTON, button, down);
  } else if (down) {
    EngEventsInput(program, event->clicks >= 2 ? ENG_INPUT_DOUBLE_CLICK : ENG_INPUT_MOUSE_BUTTON, button, 1);
  } else if (event->clicks < 2) {
    EngEventsInput(program, ENG_INPUT_MOUSE_BUTTON, button, 0);
  }
  EngEventsActNow();
  return 0;
}

char EngWindow_HandleMouseWheelScrollEvent_LINUX(EngWindow* window, const SDL_MouseWheelEvent* event) {
  if (!window || !event) return 0;
  // SDL adds up partial steps and reports whole ones.
  EngInt32 steps = event->y;
  if (event->direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  EngEventsInput(window->GetProgram(), ENG_INPUT_WHEEL, steps, 0);
  EngEventsActNow();
  return 0;
}

char EngWindow_HandleKeyEvent_LINUX(EngWindow* window, const EngKeyEvent_LINUX* event, char down) {
  if (!window || !event) return 0;
  EngUInt8 character = 0;
  EngUInt8 code = EngWindow_ConvertKey_LINUX(event, &character);
  EngUInt8 key = (code >= 'a' && code <= 'z') ? static_cast<EngUInt8>(code - 32) : code;
  eng_key_down[key] = down ? 2 : 0;

  EngProgram* program = window->GetProgram();
  char taken = 0;
  char result = -1;
  if (down) {
    taken = EngEventsInput(program, ENG_INPUT_KEY_DOWN, key, 0);
    if (character) {
      char taken2 = EngEventsInput(program, ENG_INPUT_KEY_CHARACTER, character, 0);
      if (taken2) taken = taken2;
    }
    if (key == 'F' && eng_key_down[ENG_KEY_COMMAND] >= 2 && eng_key_down[ENG_KEY_SHIFT] >= 2) result = 1;
  } else {
    taken = EngEventsInput(program, ENG_INPUT_KEY_UP, key, 0);
    if (key == 'F' && !taken && eng_key_down[ENG_KEY_COMMAND] >= 2 && eng_key_down[ENG_KEY_SHIFT] >= 2) {
      // The program may have closed the window while it had the key.
      if (eng_main_window == window) window->ToggleFullscreenMode(0);
      result = 1;
    }
  }
  if (result < 0) {
    char system_keys = eng_key_down[ENG_KEY_COMMAND] >= 2 || eng_key_down[ENG_KEY_OPTION] >= 2;
    result = system_keys ? (taken ? 1 : 0) : 1;
  }
  EngEventsActNow();
  return result;
}

// ---- The pump -------------------------------------------------------------------

static const int ENG_EVENTS_MAX_GLIB_DISPATCHES = 64;

// The keysym of the X key event that SDL posted just before the event now
// being handled; valid only for the next event taken from the queue.
static char eng_events_x_key_pending = 0;
static int eng_events_x_key_type = 0;
static unsigned long eng_events_x_keysym = 0;

// Notes an X key event posted ahead of SDL's own key event.
static void EngEventsNoteSysWMEvent(const SDL_Event* event) {
  const SDL_SysWMmsg* msg = event->syswm.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent* x = &msg->msg.x11.event;
  if (x->type != KeyPress && x->type != KeyRelease) return;
  eng_events_x_key_pending = 1;
  eng_events_x_key_type = x->type;
  eng_events_x_keysym = EngEvents_KeySymOfXKeyEvent_LINUX(x);
}

static char EngEventsIsModifierKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_MODE:
      return 1;
    default:
      return 0;
  }
}

static char EngEventsIsKeypadNavigationKeySym(unsigned long keysym) {
  switch (keysym) {
    case XK_KP_Home:
    case XK_KP_Left:
    case XK_KP_Up:
    case XK_KP_Right:
    case XK_KP_Down:
    case XK_KP_Prior:
    case XK_KP_Next:
    case XK_KP_End:
    case XK_KP_Begin:
    case XK_KP_Insert:
    case XK_KP_Delete:
      return 1;
    default:
      return 0;
  }
}

// The key event as the converter takes it: SDL's key code and flags, the
// character from the X event when SDL posted one for it.
static EngKeyEvent_LINUX EngEventsDescribeKey(const SDL_KeyboardEvent* event, char x_pending, unsigned long keysym) {
  EngKeyEvent_LINUX k;
  k.sym = event->keysym.sym;
  k.mod = event->keysym.mod;
  if (x_pending) {
    k.character = EngEvents_CharacterOfKeySym_LINUX(keysym);
    if (EngEventsIsKeypadNavigationKeySym(keysym)) {
      k.sym = EngEventsKeypadNavigation(k.sym);
      k.character = 0;
    }
  } else {
    k.character = EngEvents_CharacterOfSDLKey_LINUX(k.sym, k.mod);
    if (!(k.mod & KMOD_NUM)) k.sym = EngEventsKeypadNavigation(k.sym);
  }
  return k;
}

// Ctrl+Q that the program did not take: the application menu's Quit.
static void EngEventsSystemKey(const EngKeyEvent_LINUX* key, char down) {
  if (!down) return;
  Uint16 others = KMOD_SHIFT | KMOD_ALT | KMOD_GUI;
  if ((key->mod & KMOD_CTRL) && !(key->mod & others) && (key->sym == SDLK_q || key->character == 'q' || key->character == 'Q')) {
    EngAppDelegate_ApplicationWillTerminate_LINUX();
  }
}

// One event taken from the queue. Input is handled only while the engine
// window exists.
static void EngEventsDispatch(const SDL_Event* event) {
  char x_pending = eng_events_x_key_pending;
  int x_type = eng_events_x_key_type;
  unsigned long keysym = eng_events_x_keysym;
  if (event->type == SDL_SYSWMEVENT) {
    eng_events_x_key_pending = 0;
    EngEventsNoteSysWMEvent(event);
    return;
  }
  eng_events_x_key_pending = 0;
  EngEventsNoteKeyTaken(event);

  EngWindow* window = eng_main_window;
  switch (event->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (window) {
        EngWindow_HandleMousePressEvent_LINUX(window, &event->button);
      } else {
        EngEventsNoteButtonDropped(event);
      }
      break;
    case SDL_MOUSEMOTION:
      if (window) window->HandleMouseMoveEvent_LINUX(event->motion.x, event->motion.y);
      break;
    case SDL_MOUSEWHEEL:
      if (window) EngWindow_HandleMouseWheelScrollEvent_LINUX(window, &event->wheel);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!window) break;
      char down = event->type == SDL_KEYDOWN ? 1 : 0;
      if (EngEventsIsModifierKey(event->key.keysym.sym)) {
        EngWindow_KeyModifiersChanged_LINUX(event->key.keysym.mod);
        break;
      }
      char matched = x_pending && x_type == (down ? KeyPress : KeyRelease);
      EngKeyEvent_LINUX key = EngEventsDescribeKey(&event->key, matched, keysym);
      if (!EngWindow_HandleKeyEvent_LINUX(window, &key, down)) EngEventsSystemKey(&key, down);
      break;
    }
    case SDL_WINDOWEVENT:
      EngWindow_HandleWindowEvent_LINUX(event);
      EngAppDelegate_HandleWindowEvent_LINUX(event);
      break;
    case SDL_QUIT:
      EngAppDelegate_ApplicationWillTerminate_LINUX();
      break;
    default:
      break;
  }
}

// The last key press (not a modifier) the pump handed out: the program's
// tick count and the engine time then.
static char eng_events_press_noted = 0;
static EngUInt32 eng_events_press_tick = 0;
static double eng_events_press_time = 0;

// The longest a release is held back for a tick that does not come (a
// program that is not ticking, minimised or without a device).
static const double ENG_EVENTS_MAX_RELEASE_HOLD = 0.1;

// A key that goes down stays down until the program has ticked once: the
// game reads some keys (Space, Escape) as held when it ticks, and a quick
// tap whose press and release came between two ticks would leave nothing to
// read. Until then the pass ends before the next key release, which waits
// in the queue (the X event SDL posted ahead of it stays noted).
static char EngEventsHoldRelease() {
  if (!eng_events_press_noted) return 0;
  if (eng_program_ticks == eng_events_press_tick &&
      EngMainUpdateCurrentTime() - eng_events_press_time < ENG_EVENTS_MAX_RELEASE_HOLD) {
    return 1;
  }
  eng_events_press_noted = 0;
  return 0;
}

char EngWindow_EventsRunLoop_LINUX() {
  char had_window = eng_main_window ? 1 : 0;
  SDL_Event event;
  SDL_PumpEvents();
  for (;;) {
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) break;
    if (event.type == SDL_KEYUP && EngEventsHoldRelease()) break;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) break;
    if (event.type == SDL_KEYDOWN && !EngEventsIsModifierKey(event.key.keysym.sym)) {
      eng_events_press_noted = 1;
      eng_events_press_tick = eng_program_ticks;
      eng_events_press_time = EngMainUpdateCurrentTime();
    }
    EngEventsDispatch(&event);
    // Closing the window ends the program inside the pass: the window and
    // everything of it are gone, the rest waits for the next pass.
    if (had_window && !eng_main_window) return 1;
  }
  if (eng_main_window) EngWindow_CheckLiveResizeEnded_LINUX();
  // Notifications that GLib delivers on the main thread (power events,
  // GTK): what is pending now, never waiting, and never more than a bounded
  // number of dispatches, so a source that is always ready cannot hold the
  // pass.
  for (int i = 0; i < ENG_EVENTS_MAX_GLIB_DISPATCHES && g_main_context_pending(nullptr); i++) {
    g_main_context_iteration(nullptr, FALSE);
  }
  return 1;
}

char EngWindow_EventsRunLoopWithWait_LINUX(double seconds) {
  if (!(seconds > 0)) return EngWindow_EventsRunLoop_LINUX();
  char had_window = eng_main_window ? 1 : 0;
  double end = EngMainUpdateCurrentTime() + seconds;
  for (;;) {
    EngWindow_EventsRunLoop_LINUX();
    if (had_window && !eng_main_window) break;
    if (EngMainUpdateCurrentTime() >= end) break;
    EngMainSleep(0.005);
  }
  return 1;
}

// Without an engine window nothing is engine input: only the application's
// own notifications (quitting, the window's) are handled.
static void EngEventsDeliverPending() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    eng_events_x_key_pending = 0;
    EngEventsNoteKeyTaken(&event);
    EngEventsNoteButtonDropped(&event);
    if (event.type == SDL_QUIT) {
      EngAppDelegate_ApplicationWillTerminate_LINUX();
    } else if (event.type == SDL_WINDOWEVENT) {
      EngWindow_HandleWindowEvent_LINUX(&event);
      EngAppDelegate_HandleWindowEvent_LINUX(&event);
    }
  }
}

void EngEvents_ProcessAnyExisting_LINUX(double seconds) {
  EngEventsDeliverPending();
  if (!(seconds > 0)) return;
  double end = EngMainUpdateCurrentTime() + seconds;
  while (EngMainUpdateCurrentTime() < end) {
    EngMainSleep(0.005);
    EngEventsDeliverPending();
  }
}

char EngWindow_EventsClearInput_LINUX() {
  SDL_PumpEvents();
  char any = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ? 1 : 0;
  // Key, text, mouse and wheel events, and the X events SDL posts for them.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  SDL_FlushEvent(SDL_SYSWMEVENT);
  eng_events_x_key_pending = 0;
  // No key event waits any more: SDL's modifier state is the current one.
  eng_events_mod = static_cast<Uint16>(SDL_GetModState());
  return any;
}

// ---- Installation -------------------------------------------------------------------

static char EngEventsBackendRunLoop(EngWindow*) { return EngWindow_EventsRunLoop_LINUX(); }
static char EngEventsBackendClearInput(EngWindow*) { return EngWindow_EventsClearInput_LINUX(); }
static void EngEventsProcessAnyExistingHook(char) { EngEvents_ProcessAnyExisting_LINUX(0); }

void EngEvents_Install_LINUX() {
  eng_window_backend.events_run_loop = EngEventsBackendRunLoop;
  eng_window_backend.events_clear_input = EngEventsBackendClearInput;
  eng_window_events_process_any_existing = EngEventsProcessAnyExistingHook;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  eng_events_x_key_pending = 0;
  eng_events_mod = static_cast<Uint16>(SDL_GetModState());
  eng_events_left_press = 0;
  EngAppDelegate_ApplicationDidFinishLaunching_LINUX();
}
