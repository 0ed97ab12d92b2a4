// Identifiers, areas, the widescreen correction, the standard layout sizes
// and the small helpers shared by the toolkit.
#include "MWinUtils.h"

#include <cstring>

#include "EngDebug.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "MWinButton.h"

// ---- Identifiers ------------------------------------------------------------

char MWinCopyID(char* dst, const char* src) {
  // A refused copy returns 0 before any write, so the destination keeps its previous identifier.
  if (!dst) {
    DebugErrorAlt(ENG_FUNC, "No Dest ID");
    return 0;
  }
  if (!src) {
    DebugErrorAlt(ENG_FUNC, "No Source ID");
    return 0;
  }
  // The bounded length test stops after 32 characters, so it ends even when no terminator lies
  // within that range. 31 characters pass; 32 fail, because the terminator would no longer fit.
  if (strnlen(src, MWIN_ID_SIZE) >= MWIN_ID_SIZE) {
    DebugErrorAlt(ENG_FUNC, "Source string Too Long <%s>", src);
    return 0;
  }
  // The extra byte carries the terminator. At most 32 bytes are written, so the destination must
  // have room for a full MWinID, and the two buffers must not overlap.
  memcpy(dst, src, strlen(src) + 1);
  return 1;
}

// A null pointer counts as empty, which lets the comparison and display helpers accept null
// without a test of their own.
char MWinIsIDEmpty(const char* id) { return (!id || !id[0]) ? 1 : 0; }

char MWinAreIDsTheSame(const char* a, const char* b) {
  // Without this test two unnamed items would match each other, since strncmp calls two empty
  // strings equal.
  if (MWinIsIDEmpty(a) || MWinIsIDEmpty(b)) return 0;
  return strncmp(a, b, MWIN_ID_SIZE) == 0 ? 1 : 0;
}

// The result is either the caller's own pointer or a literal. It must not be freed, and it lasts
// only as long as the identifier passed in.
const char* MWinDisplayID(const char* id) { return MWinIsIDEmpty(id) ? "(empty id)" : id; }

// ---- Areas --------------------------------------------------------------------

MWinArea* MWinCopyArea(MWinArea* dst, const MWinArea* src) {
  if (!dst || !src) {
    DebugErrorAlt(ENG_FUNC, "Parameter Error");
    return nullptr;
  }
  *dst = *src;
  return dst;
}

MWinArea* MWinSetArea(MWinArea* area, float x, float y, float w, float h) {
  if (!area) {
    DebugErrorAlt(ENG_FUNC, "Parameter Error");
    return nullptr;
  }
  area->x = x;
  area->y = y;
  area->width = w;
  area->height = h;
  return area;
}

char MWinIsPointInArea(const MWinArea* area, float px, float py) {
  if (!area) return 0;
  // The far edges are excluded, so two areas that share an edge never both claim a point on it: x
  // 10 with width 20 covers 10 up to but not including 30. A zero or negative size contains
  // nothing.
  return (px >= area->x && px < area->x + area->width && py >= area->y && py < area->y + area->height) ? 1 : 0;
}

float MWinApplyWidescreenRatioToXPos(float x, float w) {
  float r = eng_main_window_x_widescreen_ratio;
  if (r == 1.0f) return x;
  // The span shrinks or grows to r * w, and half the difference goes on each side. With r 0.75, x
  // 100 and w 200 the width becomes 150 and x becomes 125, so the centre stays at 200.
  return x + (w - r * w) * 0.5f;
}

float MWinApplyNarrowscreenRatioToYPos(float y, float h) {
  float r = eng_main_window_y_narrowscreen_ratio;
  if (r == 1.0f) return y;
  return y + (h - r * h) * 0.5f;
}

float MWinUnapplyWidescreenRatioToXPos(float x, float w) {
  float r = eng_main_window_x_widescreen_ratio;
  if (r == 1.0f) return x;
  // Exact inverse of the shift only if w is the uncorrected width, as it was when applying: 125
  // with w 200 and r 0.75 gives 100 again.
  return x - (w - r * w) * 0.5f;
}

// ---- Layout settings ----------------------------------------------------------

void MWinSetStandardLayoutSettings(MWinLayoutSettings* l, int n, float w, float h, float m, float m2, char full) {
  // A bad layout number leaves the record untouched and logs nothing. The check also guards every
  // table lookup below, as n is their index.
  if (!l || n < 0 || n >= MWIN_NUM_LAYOUTS) return;
  // Per layout, in the order desktop, phone portrait, phone landscape,
  // tablet portrait, tablet landscape.
  static const float title_bar_height[] = {30, 50, 55, 35, 40};
  static const float title_button_width[] = {50, 140, 100, 90, 80};
  static const float title_button_height[] = {22, 36, 50, 28, 33};
  static const float title_button_gap[] = {5, 6, 4, 7, 6};
  static const float std_button_width[] = {60, 100, 60, 60, 60};
  static const float std_button_height[] = {20, 45, 65, 25, 35};
  static const float window_margin_y[] = {3, 6, 6, 3, 3};
  static const float extra_bar[] = {30, 20, 14, 4, 4};
  static const float extra_thumb[] = {28, 20, 14, 4, 4};
  static const float panel_text_margin[] = {3, 7, 4, 7, 6};
  static const float choice_box_gap[] = {3, 6, 3, 6, 3};
  static const float script_margin_x[] = {5, 12, 8, 8, 5};
  static const float script_margin_y[] = {5, 8, 5, 5, 5};
  static const float tab_title_row[] = {20, 22, 36, 25, 25};
  // Indexed by value first and layout second, so each inner row reads across the five layouts like
  // the tables above.
  static const float frame_values[4][5] = {
      {30, 30, 45, 25, 30}, {30, 30, 60, 25, 40}, {3, 0, 4, 0, 0}, {5, 0, 5, 0, 0}};

  if (full) {
    l->title_bar_height = title_bar_height[n];
    l->title_text_margin = 7;
    l->std_button_width = std_button_width[n];
    l->std_button_height = std_button_height[n];
  }
  l->title_button_width = title_button_width[n];
  l->title_button_height = title_button_height[n];
  l->title_button_gap = title_button_gap[n];
  l->title_button_y_offset = 0;
  l->hide_button_on_right = 0;
  l->window_margin_x = 3;
  l->window_margin_y = window_margin_y[n];
  // One table serves the vertical bar's width and the horizontal bar's height. They part later,
  // when the ratio scales only the width.
  l->extra_vert_bar_width = extra_bar[n];
  l->extra_vert_thumb_width = extra_thumb[n];
  l->extra_horz_bar_height = extra_bar[n];
  l->extra_horz_thumb_height = extra_thumb[n];
  l->text_scale_x = 0;
  l->text_scale_y = 0;
  l->text_margin = m;
  l->text_margin_per_height = 0;
  l->two_line_offset = 10;
  l->panel_text_margin = panel_text_margin[n];
  l->arrow_width = w;
  l->arrow_height = h;
  l->arrow_gap = m;
  l->horz_scrollbar_height = h;
  l->horz_thumb_length = 2 * h;
  l->vert_scrollbar_width = w;
  l->vert_thumb_length = 2 * w;
  l->sidebar_width = 1.25f * w;
  l->sidebar_min_thumb_height = 3;
  l->horz_scrollbar_end_margin = m;
  // The sole use of the second margin; the other margins and gaps taken from a parameter use the
  // first.
  l->vert_scrollbar_end_margin = m2;
  l->list_arrow_width = w;
  l->list_arrow_height = h;
  l->list_margin = m;
  l->check_box_width = w;
  l->check_box_height = h;
  l->check_box_inset = 0.25f * w;
  l->check_box_gap = m;
  l->choice_box_gap = choice_box_gap[n];
  l->script_margin_x = script_margin_x[n];
  l->script_margin_y = script_margin_y[n];
  l->tab_panel_title_row_height = tab_title_row[n];
  l->tab_panel_divider_width = 2;
  l->tab_panel_divider_top_inset = 1;
  l->tab_panel_divider_bottom_inset = 0;
  static const float graph_values[7] = {0, 0.05f, 0, 4, 2, 2, 8};
  for (int i = 0; i < 7; i++) l->graph_values[i] = graph_values[i];
  // Two thirds of the control height, and the third value is three times that: a height of 30
  // gives 20, 20 and 60.
  l->range_values[0] = 2 * h / 3;
  l->range_values[1] = 2 * h / 3;
  l->range_values[2] = 3 * (2 * h / 3);
  l->spare_values[0] = 0;
  l->spare_values[1] = 0;
  l->spare_values[2] = 1;
  l->colour_border_x = 2;
  l->colour_border_y = 2;
  l->spare_values_2[0] = 12;
  l->spare_values_2[1] = 4;
  for (int i = 0; i < 4; i++) l->frame_values[i] = frame_values[i][n];
}

// Scales in place, so a second call on the same record compounds the ratio. Start from a fresh
// copy of the design values each time.
void MWinApplyRatioToLayoutSettings(MWinLayoutSettings* l, float r) {
  if (!l || r == 1.0f) return;
  // Only fields listed here are scaled. A new horizontal size stays uncorrected until its address
  // is added.
  float* scaled[] = {
      &l->title_text_margin,    &l->title_button_gap,        &l->extra_vert_bar_width, &l->extra_vert_thumb_width,
      &l->text_margin,          &l->panel_text_margin,       &l->arrow_width,          &l->arrow_gap,
      &l->vert_scrollbar_width, &l->sidebar_width,           &l->list_arrow_width,     &l->list_margin,
      &l->check_box_width,      &l->check_box_inset,         &l->check_box_gap,        &l->choice_box_gap,
      &l->script_margin_x,      &l->tab_panel_divider_width, &l->graph_values[3],      &l->graph_values[4],
      &l->graph_values[5],      &l->range_values[0],         &l->range_values[1],      &l->range_values[2],
      &l->spare_values[0],      &l->spare_values[2],         &l->spare_values_2[0],    &l->frame_values[1],
      &l->frame_values[2],
  };
  for (float* f : scaled) *f *= r;
  // Kept out of the table because it is an integer, which a float pointer cannot address: 2 at
  // ratio 0.8 gives 1.6, stored as 2.
  l->colour_border_x = EngMathRound(static_cast<float>(l->colour_border_x) * r);
}

// ---- Buttons ----------------------------------------------------------------------

// The button n places along its group's list; the log lines name the
// caller.
static MWinButton* StepAlongGroup(const char* func, MWinButton* button, int n, char backwards) {
  if (!button) {
    DebugErrorAlt(func, "No button");
    return nullptr;
  }
  if (n < 0) {
    DebugErrorAlt(func, "Bad num ahead number");
    return nullptr;
  }
  // The walk stops at the first null, so it never steps past the list's end. From the last button,
  // n 1 yields null and is logged below; n 0 skips the loop and returns the button itself.
  for (int i = 0; i < n && button; i++) button = backwards ? button->GetPrev() : button->GetNext();
  if (!button) DebugErrorAlt(func, backwards ? "Prev button not found" : "Next button not found");
  return button;
}

MWinButton* MWinGetNextButton(MWinButton* button, int n) { return StepAlongGroup(ENG_FUNC, button, n, 0); }

MWinButton* MWinGetPrevButton(MWinButton* button, int n) { return StepAlongGroup(ENG_FUNC, button, n, 1); }

void MWinShowButton(MWinButton* button, char show) {
  if (!button) return;
  if (!show) {
    button->Hide();
  } else {
    button->SetVisibleFlag(1);
  }
}

void MWinHideButton(MWinButton* button) {
  if (button) button->Hide();
}

void MWinEnableButton(MWinButton* button, char enable) {
  if (!button) return;
  if (enable) {
    button->Enable();
  } else {
    button->Disable();
  }
}

void MWinDisableButton(MWinButton* button) {
  if (button) button->Disable();
}

char MWinCloseProgramCB(char result, void*) {
  if (result == 0) EngMiscCloseProgram();
  return 1;
}

// ---- Fault injection ---------------------------------------------------------------

static int mwin_faults[MWIN_NUM_FAULTS] = {0, 0, 0};

void MWinInjectFaultForTests(MWinFault fault, int n) {
  // Arming again replaces the count still left, and zero or a negative n disarms the place.
  if (fault >= 0 && fault < MWIN_NUM_FAULTS) mwin_faults[fault] = n > 0 ? n : 0;
}

char MWinFaultHere(MWinFault fault) {
  if (fault < 0 || fault >= MWIN_NUM_FAULTS || mwin_faults[fault] <= 0) return 0;
  // Every call uses up one pass, so ask once per attempt. Armed with 3, the first two calls return
  // 0 and the third returns 1; the count is then zero and the place works normally until armed
  // again.
  return --mwin_faults[fault] == 0 ? 1 : 0;
}
