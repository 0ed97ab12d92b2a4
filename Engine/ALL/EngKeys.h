// The engine's input types and key codes, the same on every platform: what
// InputCB receives and what the entries of `eng_key_down` stand for. The
// platform's event pump makes them; the game and the toolkit read them.
//
// Keys and typed characters. Key down and key up (types 5 and 6) carry key
// codes, letters in capitals: the codes of 228 and above always stand for
// the modifiers, the function keys, the arrows, page up and down, Home,
// End, Help and the mouse buttons. The key character (type 7) carries a
// typed character, 32 to 255 (127 for the backspace key). A typed letter
// from the top of ISO-8859-1 (228 to 255) shares its value with a reserved
// entry, so its key down and key up carry code 0 and it arrives as a key
// character only: text fields insert key characters, lists and other
// controls move on key downs.
#ifndef ENG_KEYS_H
#define ENG_KEYS_H

// ---- Engine input types (InputCB's first argument) ----
enum {
  ENG_INPUT_MOUSE_MOVE = 1,      // p1 x (float), p2 y (float), window pixels from the top left
  ENG_INPUT_MOUSE_BUTTON = 2,    // p1 button (0 left, 1 right, 2 other), p2 1 pressed / 0 released
  ENG_INPUT_DOUBLE_CLICK = 3,    // p1 button, p2 1
  ENG_INPUT_WHEEL = 4,           // p1 whole steps, p2 0
  ENG_INPUT_KEY_DOWN = 5,        // p1 engine key code, letters in capitals
  ENG_INPUT_KEY_UP = 6,          // p1 engine key code, letters in capitals
  ENG_INPUT_KEY_CHARACTER = 7,   // p1 engine key code before letters are made capitals
};

// ---- Key codes below the reserved entries ----
#define ENG_KEY_FORWARD_DELETE 8
#define ENG_KEY_TAB 9
#define ENG_KEY_RETURN 13
#define ENG_KEY_ESCAPE 27
#define ENG_KEY_SPACE 32
#define ENG_KEY_BACKSPACE 127

// ---- Reserved entries of eng_key_down and engine key codes ----
// A modifier's entry is 2 or more while it is held.
#define ENG_KEY_FIRST_RESERVED 228
#define ENG_KEY_SHIFT 228
#define ENG_KEY_CONTROL 229
#define ENG_KEY_OPTION 230
#define ENG_KEY_COMMAND 231
#define ENG_KEY_F1 232  // F1 to F12: 232 to 243
#define ENG_KEY_F12 243
#define ENG_KEY_LEFT 244
#define ENG_KEY_RIGHT 245
#define ENG_KEY_UP 246
#define ENG_KEY_DOWN 247
#define ENG_KEY_PAGE_UP 248
#define ENG_KEY_PAGE_DOWN 249
#define ENG_KEY_HOME 250
#define ENG_KEY_END 251
#define ENG_KEY_HELP 252
#define ENG_KEY_MOUSE_LEFT 253
#define ENG_KEY_MOUSE_RIGHT 254
#define ENG_KEY_MOUSE_OTHER 255

#endif
