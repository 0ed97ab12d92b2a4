// Screen layouts and their tables.
#include "EngLayouts.h"

#include "EngDebug.h"
#include "EngOrientation.h"
#include "EngWhichDevice.h"

// Resolves a layout, or -1 for the current one, to an index and reads parallel tables with it.
// Queries start at EngLayoutsGetLayout, and the table readers check the range before they index.
// The layout tables share one order, that of the layout values, so a new layout needs a row at the
// same position in each of them. The only table that changes at run time is el_button_text_sizes,
// whose entries are filled when first asked for.
const char* const el_layout_names[EL_NUM_LAYOUTS] = {
    "Desktop", "Handheld Portrait", "Handheld Landscape", "Tablet Portrait", "Tablet Landscape",
};

const EngLayoutPair el_text_ratios[EL_NUM_LAYOUTS] = {
    {1.0f, 1.1f}, {1.0f, 0.55f}, {1.0f, 1.0f}, {1.0f, 0.55f}, {1.0f, 1.0f},
};

const float el_button_text_size_mults[EL_NUM_LAYOUTS] = {0.9f, 2.6f, 1.8f, 1.8f, 1.3f};

const EngLayoutPair el_button_sizes[EL_NUM_LAYOUTS] = {
    {60.0f, 20.0f}, {120.0f, 30.0f}, {90.0f, 40.0f}, {100.0f, 24.0f}, {72.0f, 32.0f},
};

const EngLayoutPair el_mobile_screen_sizes[EL_NUM_LAYOUTS] = {
    {640.0f, 480.0f}, {320.0f, 480.0f}, {480.0f, 320.0f}, {768.0f, 1024.0f}, {1024.0f, 768.0f},
};

EngLayoutPair el_button_text_sizes[EL_NUM_LAYOUTS] = {};

// Indexed by orientation, not by layout: 0 and 1 give portrait, 2 and 3 give landscape.
const EngLayout el_tablet_orientation_layouts[EL_NUM_ORIENTATIONS] = {
    ENG_LAYOUT_TABLET_PORTRAIT, ENG_LAYOUT_TABLET_PORTRAIT, ENG_LAYOUT_TABLET_LANDSCAPE,
    ENG_LAYOUT_TABLET_LANDSCAPE,
};

const EngLayout el_handheld_orientation_layouts[EL_NUM_ORIENTATIONS] = {
    ENG_LAYOUT_PHONE_PORTRAIT, ENG_LAYOUT_PHONE_PORTRAIT, ENG_LAYOUT_PHONE_LANDSCAPE,
    ENG_LAYOUT_PHONE_LANDSCAPE,
};

EngLayout EngLayoutsGetLayout(EngLayout layout) {
  // An explicit layout is returned unchecked, even one outside 0 to 4, so code that indexes a
  // table has to go through LayoutIndex or check the range itself.
  if (static_cast<int>(layout) != -1) return layout;
  if (IS_DESKTOP()) return ENG_LAYOUT_DESKTOP;
  int orientation = static_cast<int>(EngMainGetOrientation());
  // Keeps the reads of the four-entry orientation tables below in bounds.
  if (orientation < 0 || orientation >= EL_NUM_ORIENTATIONS) return ENG_LAYOUT_DESKTOP;
  return IS_TABLET() ? el_tablet_orientation_layouts[orientation] : el_handheld_orientation_layouts[orientation];
}

// The resolved layout as a table index, or -1 when it is none of the five.
static int LayoutIndex(EngLayout layout) {
  int index = static_cast<int>(EngLayoutsGetLayout(layout));
  return (index >= 0 && index < EL_NUM_LAYOUTS) ? index : -1;
}

// Tests the resolved value and not the table index, so a value such as 7 counts as mobile here
// while the handheld and tablet tests both give 0 for it.
char EngLayoutsIsMobile(EngLayout layout) { return static_cast<int>(EngLayoutsGetLayout(layout)) > 0 ? 1 : 0; }

char EngLayoutsIsHandheld(EngLayout layout) {
  int l = LayoutIndex(layout);
  return (l == ENG_LAYOUT_PHONE_PORTRAIT || l == ENG_LAYOUT_PHONE_LANDSCAPE) ? 1 : 0;
}

char EngLayoutsIsHandheldPotrait(EngLayout layout) { return LayoutIndex(layout) == ENG_LAYOUT_PHONE_PORTRAIT ? 1 : 0; }

char EngLayoutsIsTablet(EngLayout layout) {
  int l = LayoutIndex(layout);
  return (l == ENG_LAYOUT_TABLET_PORTRAIT || l == ENG_LAYOUT_TABLET_LANDSCAPE) ? 1 : 0;
}

// The desktop counts as portrait although its screen entry is wider than it is high. An unknown
// layout has index -1 and so is neither portrait nor landscape.
char EngLayoutsIsPortrait(EngLayout layout) {
  int l = LayoutIndex(layout);
  return (l == ENG_LAYOUT_DESKTOP || l == ENG_LAYOUT_PHONE_PORTRAIT || l == ENG_LAYOUT_TABLET_PORTRAIT) ? 1 : 0;
}

char EngLayoutsIsLandscape(EngLayout layout) {
  int l = LayoutIndex(layout);
  return (l == ENG_LAYOUT_PHONE_LANDSCAPE || l == ENG_LAYOUT_TABLET_LANDSCAPE) ? 1 : 0;
}

// The table index of a layout for the size functions; reports layout 0
// ("Not mobile.") and unknown layouts under the caller's signature.
static int SizeIndex(EngLayout layout, const char* func) {
  int l = LayoutIndex(layout);
  if (l < 0) {
    DebugStandardError(func, 'BAPA');
  } else if (l == ENG_LAYOUT_DESKTOP) {
    // Only a report: index 0 is still returned, and the caller goes on to read the 640 x 480
    // entry.
    DebugErrorAlt(func, "Not mobile.");
  }
  return l;
}

int EngLayoutsGetWidth(EngLayout layout) {
  int l = SizeIndex(layout, ENG_FUNC);
  return l < 0 ? 0 : static_cast<int>(el_mobile_screen_sizes[l].x);
}

int EngLayoutsGetHeight(EngLayout layout) {
  int l = SizeIndex(layout, ENG_FUNC);
  return l < 0 ? 0 : static_cast<int>(el_mobile_screen_sizes[l].y);
}

float EngLayoutsGetRatio(EngLayout layout) {
  int l = SizeIndex(layout, ENG_FUNC);
  // Width over height: layout 1 gives 320 / 480, about 0.67, and layout 2 gives 480 / 320 = 1.5.
  return l < 0 ? 0.0f : el_mobile_screen_sizes[l].x / el_mobile_screen_sizes[l].y;
}

// Differs from SizeIndex in accepting the desktop without a report, since the text and button
// tables have a real entry for it.
static int TableIndex(EngLayout layout, const char* func) {
  int l = LayoutIndex(layout);
  if (l < 0) DebugStandardError(func, 'BAPA');
  return l;
}

float EngLayoutsGetTextSizeRatio(EngLayout layout) {
  int l = TableIndex(layout, ENG_FUNC);
  // Divides y by x, the other way round from EngLayoutsGetRatio: layout 0 gives 1.1 and layout 1
  // gives 0.55.
  return l < 0 ? 0.0f : el_text_ratios[l].y / el_text_ratios[l].x;
}

const EngLayoutPair* EngLayoutsGetTextSizeRatios(EngLayout layout) {
  int l = TableIndex(layout, ENG_FUNC);
  // Points into a static table, so the result stays valid for the whole run and the caller must
  // not free it.
  return l < 0 ? nullptr : &el_text_ratios[l];
}

const EngLayoutPair* EngLayoutsGetButtonSize(EngLayout layout) {
  int l = TableIndex(layout, ENG_FUNC);
  return l < 0 ? nullptr : &el_button_sizes[l];
}

const EngLayoutPair* EngLayoutsGetButtonTextSize(EngLayout layout) {
  int l = TableIndex(layout, ENG_FUNC);
  if (l < 0) return nullptr;
  EngLayoutPair* size = &el_button_text_sizes[l];
  // Zero can mark an entry as not computed because the x ratios and the multipliers are all above
  // 0. Layout 1 becomes 1.0 * 2.6 = 2.6 and 0.55 * 2.6 = 1.43. A zero put in either table would
  // make its entry be computed again on every call.
  if (size->x == 0.0f) {
    size->x = el_text_ratios[l].x * el_button_text_size_mults[l];
    size->y = el_text_ratios[l].y * el_button_text_size_mults[l];
  }
  return size;
}

const char* EngLayoutsGetLayoutName(EngLayout layout) {
  int l = static_cast<int>(EngLayoutsGetLayout(layout));
  if (l == -1) return "Unset";
  if (l < 0 || l >= EL_NUM_LAYOUTS) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return "?";
  }
  return el_layout_names[l];
}
