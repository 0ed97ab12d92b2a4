// The event pump on SDL2: drains the pending events on the main thread
// without waiting, turns mouse, wheel and key events into the program's
// input (InputCB types 1 to 7), keeps the key states in `eng_key_down`,
// owns the full-screen key (Ctrl+Shift+F) and the quit key (Ctrl+Q), hands
// window events to the window back end and to the application delegate, and
// can discard pending input.
//
// Keys: Ctrl plays Command (entry 231), Alt plays Option (230), Super plays
// Control (229), Shift is 228.
//
// Key characters. The character of a key is taken from the key event itself,
// never from SDL's separate text-input events: SDL is asked for the X event
// behind every SDL event (SDL_SYSWMEVENT), which it posts immediately before
// the SDL_KEYDOWN or SDL_KEYUP it makes of the same X key event. The pump
// pairs the two, looks the X event up with XLookupString with Control, Alt
// and Super cleared (so Shift, Caps Lock, Num Lock and AltGr levels apply,
// exactly the keyboard layout's character of the key) and converts the
// resulting keysym to Unicode. A key event with no X event before it (one
// posted by SDL_PushEvent, or another video driver) takes its character from
// SDL's key code: letters follow Shift and Caps Lock, other characters are
// the key's unshifted ones. Characters above U+00FF give no key character
// and key code 0.
//
// Keys and typed characters. Key down and key up (types 5 and 6) carry key
// codes: the codes of 228 and above always stand for the modifiers, the
// function keys, the arrows, page up and down, Home, End, Help and the mouse
// buttons. The key character (type 7) always carries a typed character, 32
// to 255 (127 for the backspace key); the named keys give none (the
// function keys neither). A typed letter from the top of ISO-8859-1 (228
// to 255, U+00E4 to U+00FF) shares its value with a reserved entry, so its key down
// and key up carry code 0 and it arrives as a key character only. A
// consumer therefore tells a typed o-umlaut (key character 246) from the up arrow
// (key down 246) by the input type alone: text fields insert key
// characters, lists and other controls move on key downs.
#ifndef ENG_EVENTS_LINUX_H
#define ENG_EVENTS_LINUX_H

#include <SDL.h>

#include "EngKeys.h"
#include "EngTypes.h"
#include "EngWindow.h"

union _XEvent;

// ---- Key conversion ----
// One key event as the converter sees it.
struct EngKeyEvent_LINUX {
  SDL_Keycode sym;     // SDL's key code
  Uint16 mod;          // SDL's modifier flags of the event
  Uint32 character;    // the key's character (Unicode) with the Shift level
                       // applied and Control, Alt and Super ignored; 0 none
};

// Sets the four modifier states (228 to 231) from SDL modifier flags: each
// 2 when its flag is set, else 0.
void EngWindow_KeyModifiersChanged_LINUX(Uint16 mod);
// The engine key code of a key event (sets the modifier states first; may
// set the Control or Shift state). Named keys by SDL key code: F1-F12 232-243,
// Insert and Help 252, Page Up 248, Page Down 249, Delete 8, Backspace 127,
// arrows 244-247, Home 250, End 251. Other keys from the character: Super
// with 1-26 gives the capital letter; control characters 1 250, 3/10/13 13,
// 4 8, 8 127, 9/25 9, 11 248, 12 249, 27 27, 28-31 arrows; 127 8; a
// character above U+00FF or none gives 0; a character of 228 and above
// gives 0 too (see above); else the character.
// `character` (may be null) receives the key character the event types: a
// code of 32 to 227, or the character of 228 and above; 0 for none.
EngUInt8 EngWindow_ConvertKey_LINUX(const EngKeyEvent_LINUX* key, EngUInt8* character = nullptr);
// An X keysym as Unicode: Latin-1 keysyms, Unicode keysyms, the control
// keys (BackSpace 8, Tab and ISO_Left_Tab 9, Return and KP_Enter 13, Escape
// 27, Delete 127) and the keypad's characters. Other legacy character
// keysyms (all above U+00FF) give 0x110000; keys without a character 0.
Uint32 EngEvents_CharacterOfKeySym_LINUX(unsigned long keysym);
// The keysym of an X key event as its layout gives it with Control, Alt and
// Super ignored (XLookupString).
unsigned long EngEvents_KeySymOfXKeyEvent_LINUX(const union _XEvent* event);
// The character of a key event without its X event: from SDL's key code.
Uint32 EngEvents_CharacterOfSDLKey_LINUX(SDL_Keycode sym, Uint16 mod);

// ---- Handlers (1 = consumed) ----
// Mouse button press or release. Super + left button counts as the right
// button: Super as the key events taken from the queue before this one left
// it (SDL's current state while no key event waits). A left release reports
// the button its press reported. With double clicks wanted: a second click
// gives type 3 and its release nothing.
char EngWindow_HandleMousePressEvent_LINUX(EngWindow* window, const SDL_MouseButtonEvent* event);
// Wheel: whole vertical steps, the sign flipped back for a flipped wheel.
char EngWindow_HandleMouseWheelScrollEvent_LINUX(EngWindow* window, const SDL_MouseWheelEvent* event);
// Key down (down = 1) or up: key states, types 5, 6 and 7, the full-screen
// key. 0 when the key goes on to the system (Ctrl or Alt held and the
// program did not take it).
char EngWindow_HandleKeyEvent_LINUX(EngWindow* window, const EngKeyEvent_LINUX* key, char down);

// ---- The pump ----
// One pass: every pending event, without waiting. Always 1.
char EngWindow_EventsRunLoop_LINUX();
// One pass when seconds <= 0, else passes until that many seconds have
// passed (or the window is gone). Always 1.
char EngWindow_EventsRunLoopWithWait_LINUX(double seconds);
// Delivers every pending event without engine input handling (only the
// application's own notifications); with seconds > 0 repeats until that many
// seconds have passed. Used while no engine window exists.
void EngEvents_ProcessAnyExisting_LINUX(double seconds);
// Discards pending input (keys, text, mouse, wheel); window and other events
// stay queued for the next pass, key states stay. 0 when nothing was
// pending, else 1.
char EngWindow_EventsClearInput_LINUX();

// Installs the pump as the window back end's, the delivery without a window
// and the input discarding, and asks SDL for the X events behind its own.
// Called once SDL's video runs; marks the application launched.
void EngEvents_Install_LINUX();

#endif
