// Screen orientation and the turns of mouse and screen positions.
#include "EngOrientation.h"

#include "EngDebug.h"
#include "EngWindow.h"

// Holds the screen orientation and maps mouse and screen positions between turned coordinate
// systems. Two globals are in play: the main orientation answers the portrait and landscape
// questions, while the alternative one alone selects the turn applied to positions. Setting the
// main orientation puts the alternative back to portrait. Mouse turns also need a window size
// above zero and fail without it, whereas turns inside the virtual screen use its fixed size.
EngOrientation eng_main_orientation = ENG_ORIENTATION_PORTRAIT;
EngOrientation eng_main_orientation_alt = ENG_ORIENTATION_PORTRAIT;

static const float EO_VIRTUAL_W = static_cast<float>(ENG_VIRTUAL_SCREEN_WIDTH);
static const float EO_VIRTUAL_H = static_cast<float>(ENG_VIRTUAL_SCREEN_HEIGHT);

void EngMainSetOrientation(EngOrientation orientation) {
  eng_main_orientation = orientation;
  // A turn chosen for the earlier orientation does not outlive the change; code that wants another
  // one must set it after this call.
  eng_main_orientation_alt = ENG_ORIENTATION_PORTRAIT;
}

EngOrientation EngMainGetOrientation() { return eng_main_orientation; }

EngOrientation EngMainUpdateOrientationFromDevice() { return eng_main_orientation; }

EngOrientation EngMainGetOrientationAlt() { return eng_main_orientation_alt; }

char EngMainIsOrientationPortraitOrPortraitUpsideDown(EngOrientation orientation) {
  // The complement of the landscape test below (> 1), so every value, including unexpected ones,
  // counts as exactly one of the two kinds.
  return static_cast<int>(orientation) < 2 ? 1 : 0;
}

char EngMainIsOrientationPortraitOrPortraitUpsideDown() {
  return EngMainIsOrientationPortraitOrPortraitUpsideDown(eng_main_orientation);
}

char EngMainIsOrientationLandscapeLeftOrLandscapeRight(EngOrientation orientation) {
  return static_cast<int>(orientation) > 1 ? 1 : 0;
}

char EngMainIsOrientationLandscapeLeftOrLandscapeRight() {
  return EngMainIsOrientationLandscapeLeftOrLandscapeRight(eng_main_orientation);
}

void EngMainSetOrientationFromStartupOrientation(EngStartupOrientation startup) {
  int current = static_cast<int>(eng_main_orientation);
  if (startup == ENG_STARTUP_ORIENTATION_KEEP) return;
  if (startup == ENG_STARTUP_ORIENTATION_PORTRAIT) {
    // An orientation already of the wanted kind is kept, so an upside-down portrait is not flipped
    // back and the alternative orientation is not reset.
    if (current != ENG_ORIENTATION_PORTRAIT && current != ENG_ORIENTATION_PORTRAIT_UPSIDE_DOWN) {
      EngMainSetOrientation(ENG_ORIENTATION_PORTRAIT);
    }
  } else if (current != ENG_ORIENTATION_LANDSCAPE_LEFT && current != ENG_ORIENTATION_LANDSCAPE_RIGHT) {
    EngMainSetOrientation(ENG_ORIENTATION_LANDSCAPE_LEFT);
  }
}

const char* EngMainGetOrientationAsString(EngOrientation orientation) {
  switch (static_cast<int>(orientation)) {
    case ENG_ORIENTATION_UNSET:
      return "Unset";
    case ENG_ORIENTATION_PORTRAIT:
      return "Portrait";
    case ENG_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
      return "PortraitUpsideDown";
    case ENG_ORIENTATION_LANDSCAPE_LEFT:
      return "LandscapeLeft";
    case ENG_ORIENTATION_LANDSCAPE_RIGHT:
      return "LandscapeRight";
    default:
      DebugErrorAlt(ENG_FUNC, "Unexpected orientation %d.", static_cast<int>(orientation));
      return "?";
  }
}

// ---- Turns ---------------------------------------------------------------------

static inline void Put(float* out, float value) {
  // Null means that the caller does not want this coordinate.
  if (out) *out = value;
}

static char WindowSize(float* w, float* h) {
  // The turns divide by both sizes, so a zero must stop here.
  if (eng_main_window_width <= 0 || eng_main_window_height <= 0) return 0;
  *w = static_cast<float>(eng_main_window_width);
  *h = static_cast<float>(eng_main_window_height);
  return 1;
}

// The mouse turn into the virtual screen: 0 while the window size is not
// positive, 1 with both turned values set, 2 for an unknown alternative
// orientation (nothing set).
static char TurnMousePosRatioed(float x, float y, float* turned_x, float* turned_y) {
  float w, h;
  if (!WindowSize(&w, &h)) return 0;
  // Each case scales window fractions to the virtual size. For (200, 150) in an 800 x 600 window,
  // case 0 gives a quarter of the width and of the height, and case 1 gives three quarters of
  // both. Cases 2 and 3 swap the axes: case 2 gives 1/4 across and 3/4 down, case 3 gives 3/4
  // across and 1/4 down.
  switch (static_cast<int>(eng_main_orientation_alt)) {
    case 0:
      *turned_x = EO_VIRTUAL_W * x / w;
      *turned_y = EO_VIRTUAL_H * y / h;
      return 1;
    case 1:
      *turned_x = EO_VIRTUAL_W - EO_VIRTUAL_W * x / w;
      *turned_y = EO_VIRTUAL_H - EO_VIRTUAL_H * y / h;
      return 1;
    case 2:
      *turned_x = EO_VIRTUAL_W * y / h;
      *turned_y = EO_VIRTUAL_H - EO_VIRTUAL_H * x / w;
      return 1;
    case 3:
      *turned_x = EO_VIRTUAL_W * (h - y) / h;
      *turned_y = EO_VIRTUAL_H * x / w;
      return 1;
    default:
      return 2;
  }
}

char EngMainChangeMousePosRatioedForOrientation(float x, float y, float* out_x, float* out_y) {
  float tx, ty;
  char result = TurnMousePosRatioed(x, y, &tx, &ty);
  if (result == 0) return 0;
  // An unknown alternative orientation (2) still returns 1 but leaves the outputs as they were, so
  // callers should give them a value beforehand.
  if (result == 1) {
    Put(out_x, tx);
    Put(out_y, ty);
  }
  return 1;
}

char EngMainChangeMousePosRatioedForOrientation(int x, int y, int* out_x, int* out_y) {
  float tx, ty;
  char result = TurnMousePosRatioed(static_cast<float>(x), static_cast<float>(y), &tx, &ty);
  if (result == 0) return 0;
  if (result == 1) {
    // The cast drops the fraction: 12.9 becomes 12.
    if (out_x) *out_x = static_cast<int>(tx);
    if (out_y) *out_y = static_cast<int>(ty);
  }
  return 1;
}

char EngMainChangeMousePosRatioedForOrientation(float* x, float* y) {
  if (!x || !y) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Turning in place works because the inputs are passed by value and both results are computed
  // before either is written.
  return EngMainChangeMousePosRatioedForOrientation(*x, *y, x, y);
}

char EngMainChangeMousePosRatioedForOrientation(int* x, int* y) {
  if (!x || !y) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  return EngMainChangeMousePosRatioedForOrientation(*x, *y, x, y);
}

// A position turned within a w x h area for the alternative orientation;
// nothing set for an unknown one.
static void TurnWithin(float w, float h, float x, float y, float* out_x, float* out_y) {
  switch (static_cast<int>(eng_main_orientation_alt)) {
    case 0:
      Put(out_x, x);
      Put(out_y, y);
      break;
    case 1:
      Put(out_x, w - x);
      Put(out_y, h - y);
      break;
    case 2:
      // With the axes swapped, each coordinate is rescaled to the other side's length so that the
      // result stays inside the area: in 800 x 600, (200, 150) becomes (200, 450) here and (600,
      // 150) in case 3.
      Put(out_x, w * y / h);
      Put(out_y, h - h * x / w);
      break;
    case 3:
      Put(out_x, w * (h - y) / h);
      Put(out_y, h * x / w);
      break;
    default:
      break;
  }
}

char EngMainChangeMousePosScreenForOrientation(float x, float y, float* out_x, float* out_y) {
  float w, h;
  if (!WindowSize(&w, &h)) return 0;
  TurnWithin(w, h, x, y, out_x, out_y);
  return 1;
}

char EngMainChangeRatioedPosForOrientation(float x, float y, float* out_x, float* out_y) {
  // Works on positions already in virtual units, so it does not depend on the window and cannot
  // fail.
  TurnWithin(EO_VIRTUAL_W, EO_VIRTUAL_H, x, y, out_x, out_y);
  return 1;
}

void EngMainApplyWidescreenRatioToXPosAndWidth(float x, float w, float* out_x, float* out_w) {
  float ratio = eng_main_window_x_widescreen_ratio;
  if (ratio == 1.0f) {
    Put(out_x, x);
    Put(out_w, w);
    return;
  }
  // Narrows the span about its own centre: with a ratio of 0.75, x 100 and width 200 become x 125
  // and width 150, and the centre stays at 200.
  float narrowed = ratio * w;
  Put(out_x, x + (w - narrowed) / 2.0f);
  Put(out_w, narrowed);
}
