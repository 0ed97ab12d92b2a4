// Shared types of the engine: exact-width integers, the 8-bit character type,
// results, rectangles and colours.
#ifndef ENG_TYPES_H
#define ENG_TYPES_H

#include <cstddef>
#include <cstdint>

typedef int8_t EngInt8;
typedef uint8_t EngUInt8;
typedef int16_t EngInt16;
typedef uint16_t EngUInt16;
typedef int32_t EngInt32;
typedef uint32_t EngUInt32;
typedef int64_t EngInt64;
typedef uint64_t EngUInt64;

typedef int32_t eint;
typedef uint32_t euint;
typedef int8_t eint8;
typedef uint8_t euint8;
typedef uint16_t euint16;

// Text inside the system is ISO-8859-1, one byte per character.
typedef char ENG_CHAR;

// The signature text of the current function, as the log expects it.
#define ENG_FUNC __PRETTY_FUNCTION__

// printf-style argument checking for the reporting functions.
#define ENG_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

struct Dimension {
  float x, y, width, height;
};

struct IDimension {
  int x, y, width, height;
};

struct ColourRGB {
  float r, g, b;
};

struct ColourRGBA {
  float r, g, b, a;
};

// Fixed underlying types: -1 ("the current layout") and any other 32-bit
// value can be held without undefined behaviour.
enum EngOrientation : EngInt32 {
  ENG_ORIENTATION_UNSET = -1,
  ENG_ORIENTATION_PORTRAIT = 0,
  ENG_ORIENTATION_PORTRAIT_UPSIDE_DOWN = 1,
  ENG_ORIENTATION_LANDSCAPE_LEFT = 2,
  ENG_ORIENTATION_LANDSCAPE_RIGHT = 3,
};

enum EngLayout : EngInt32 {
  ENG_LAYOUT_CURRENT = -1,
  ENG_LAYOUT_DESKTOP = 0,
  ENG_LAYOUT_PHONE_PORTRAIT = 1,
  ENG_LAYOUT_PHONE_LANDSCAPE = 2,
  ENG_LAYOUT_TABLET_PORTRAIT = 3,
  ENG_LAYOUT_TABLET_LANDSCAPE = 4,
};

// Engine input (move, press, double click, wheel, key down, key up, key
// character) and its two 32-bit parameters, each an integer or a float.
typedef EngInt32 EngDesktopInputType;
union EngInputParm {
  EngInt32 i;
  float f;
};
typedef EngInputParm EngInputParm1;
typedef EngInputParm EngInputParm2;

// Width and height of the virtual screen that "Ratioed" functions use.
#define ENG_VIRTUAL_SCREEN_WIDTH 640
#define ENG_VIRTUAL_SCREEN_HEIGHT 480

#endif
