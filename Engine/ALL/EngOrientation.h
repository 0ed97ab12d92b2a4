// Screen orientation, and the conversion of mouse and screen positions for a
// turned display. On the desktop the window sets the orientation from its
// shape and the alternative orientation is always 0 (no turn).
#ifndef ENG_ORIENTATION_H
#define ENG_ORIENTATION_H

#include "EngTypes.h"

// The orientation (0, Portrait, at start).
extern EngOrientation eng_main_orientation;
// The alternative orientation, 0 to 3: how coordinates are turned. Only
// EngMainSetOrientation writes it, always with 0.
extern EngOrientation eng_main_orientation_alt;

// The orientation asked for at start-up: 0 keeps the current one, 1 asks for
// a portrait one, any other value for a landscape one.
typedef EngInt32 EngStartupOrientation;
#define ENG_STARTUP_ORIENTATION_KEEP 0
#define ENG_STARTUP_ORIENTATION_PORTRAIT 1
#define ENG_STARTUP_ORIENTATION_LANDSCAPE 2

// Stores the orientation; the alternative orientation becomes 0.
void EngMainSetOrientation(EngOrientation orientation);
EngOrientation EngMainGetOrientation();
// There is no device to ask: the current orientation.
EngOrientation EngMainUpdateOrientationFromDevice();
EngOrientation EngMainGetOrientationAlt();

// Portrait: an orientation below 2; landscape: above 1.
char EngMainIsOrientationPortraitOrPortraitUpsideDown();
char EngMainIsOrientationPortraitOrPortraitUpsideDown(EngOrientation orientation);
char EngMainIsOrientationLandscapeLeftOrLandscapeRight();
char EngMainIsOrientationLandscapeLeftOrLandscapeRight(EngOrientation orientation);

void EngMainSetOrientationFromStartupOrientation(EngStartupOrientation startup);

// "Unset", "Portrait", "PortraitUpsideDown", "LandscapeLeft" or
// "LandscapeRight" for -1 to 3; any other value is reported and gives "?".
const char* EngMainGetOrientationAsString(EngOrientation orientation);

// Window pixels to the 640 x 480 virtual screen, turned by the alternative
// orientation. 0 (outputs untouched) while the window size is not positive,
// else 1; an unknown alternative orientation leaves the outputs untouched
// and gives 1. Null outputs are skipped. The int form truncates.
char EngMainChangeMousePosRatioedForOrientation(float x, float y, float* out_x, float* out_y);
char EngMainChangeMousePosRatioedForOrientation(int x, int y, int* out_x, int* out_y);
// In place; both pointers are needed.
char EngMainChangeMousePosRatioedForOrientation(float* x, float* y);
char EngMainChangeMousePosRatioedForOrientation(int* x, int* y);

// The same turn in window pixels (0 while the window size is not positive).
char EngMainChangeMousePosScreenForOrientation(float x, float y, float* out_x, float* out_y);
// The same turn within the 640 x 480 virtual screen.
char EngMainChangeRatioedPosForOrientation(float x, float y, float* out_x, float* out_y);

// Narrows a span of the virtual screen around its centre by the window's
// widescreen ratio r (eng_main_window_x_widescreen_ratio): out_w = r w and
// out_x = x + (w - r w) / 2; unchanged when r is 1. Null outputs are skipped.
void EngMainApplyWidescreenRatioToXPosAndWidth(float x, float w, float* out_x, float* out_w);

#endif
