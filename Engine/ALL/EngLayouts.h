// The five screen layouts of the windowing toolkit: names, mobile screen
// sizes, text ratios and button sizes, and the resolver that turns "the
// current layout" (-1) into a layout from the device kind and the
// orientation. On the desktop the current layout is always 0.
#ifndef ENG_LAYOUTS_H
#define ENG_LAYOUTS_H

#include "EngTypes.h"

#define EL_NUM_LAYOUTS 5
#define EL_NUM_ORIENTATIONS 4

// A pair of values of a layout table (x and y, or width and height).
struct EngLayoutPair {
  float x, y;
};

extern const char* const el_layout_names[EL_NUM_LAYOUTS];
extern const EngLayoutPair el_text_ratios[EL_NUM_LAYOUTS];
extern const float el_button_text_size_mults[EL_NUM_LAYOUTS];
extern const EngLayoutPair el_button_sizes[EL_NUM_LAYOUTS];
// Mobile screen size in pixels (layout 0 is not mobile: 640 x 480).
extern const EngLayoutPair el_mobile_screen_sizes[EL_NUM_LAYOUTS];
// The text ratios times the button text size multiplier, computed on first
// use (an entry whose x is 0 is not computed yet).
extern EngLayoutPair el_button_text_sizes[EL_NUM_LAYOUTS];
// Orientation (0 to 3) to layout, for a tablet and for a handheld.
extern const EngLayout el_tablet_orientation_layouts[EL_NUM_ORIENTATIONS];
extern const EngLayout el_handheld_orientation_layouts[EL_NUM_ORIENTATIONS];

// -1 (the current layout) resolves to 0 on the desktop, otherwise by the
// device kind and the orientation (0 for an orientation outside 0 to 3).
// Any other value is returned as it is.
EngLayout EngLayoutsGetLayout(EngLayout layout);

// Predicates on the resolved layout.
char EngLayoutsIsMobile(EngLayout layout);           // above 0
char EngLayoutsIsHandheld(EngLayout layout);         // 1 or 2
char EngLayoutsIsHandheldPotrait(EngLayout layout);  // 1
char EngLayoutsIsTablet(EngLayout layout);           // 3 or 4
char EngLayoutsIsPortrait(EngLayout layout);         // 0, 1 or 3
char EngLayoutsIsLandscape(EngLayout layout);        // 2 or 4

// The mobile screen size and its width / height. Layout 0 is reported
// "Not mobile." and gives 640 x 480; an unknown layout is reported and
// gives 0.
int EngLayoutsGetWidth(EngLayout layout);
int EngLayoutsGetHeight(EngLayout layout);
float EngLayoutsGetRatio(EngLayout layout);

// Text ratio y / x (0 for an unknown layout).
float EngLayoutsGetTextSizeRatio(EngLayout layout);
// The table pairs of a layout; null for an unknown layout.
const EngLayoutPair* EngLayoutsGetTextSizeRatios(EngLayout layout);
const EngLayoutPair* EngLayoutsGetButtonSize(EngLayout layout);
const EngLayoutPair* EngLayoutsGetButtonTextSize(EngLayout layout);

// The name of the resolved layout; "?" (reported) for an unknown one.
const char* EngLayoutsGetLayoutName(EngLayout layout);

#endif
