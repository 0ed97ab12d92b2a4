// The range: limits, the interval with its minimum width, its two
// variables, the automatic text, the bar and dragging its parts, the keys.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTextures.h"

// Keeps an interval inside two limits and turns pointer movement, keys and registered variables
// into new ends for it. After RangeReset has set the starting state, new ends go through
// RangeSetRange, which corrects them, stores them and passes them on to text, variables and
// callback. Hit testing and drawing both place the bar with RangeGetScreenXPos, so the parts that
// are drawn are the parts that can be grabbed. A drag needs a press first, which records the part
// and its offset; the release then ends it.
void MWinButton::RangeReset() {
  range = _MWinRangeState{};
  range.min = 0;
  range.max = 1;
  range.low = 0.25f;
  range.high = 0.75f;
  range.min_width = 0.1f;
}

char MWinButton::RangeSetLimits(float min, float max, float min_width) {
  // The minimum width must be smaller than the span, so 0 to 10 with width 10 is refused and the
  // old limits stay. RangeSetRange relies on this when it pushes a widened interval back inside.
  if (min > max || min_width >= max - min) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  range.min = min;
  range.max = max;
  // A width of zero or less selects a tenth of the span.
  range.min_width = min_width > 0 ? min_width : (max - min) / 10;
  left_arrow_shown = right_arrow_shown = 0;
  set_up = 1;
  // Fits the current ends to the new limits. With 0.25 to 0.75, limits 0 to 100 and width 10,
  // widening gives -4.5 to 5.5, which is then pushed to 0 to 10.
  RangeSetRange(range.low, range.high, 0, 0);
  RenderNeeded();
  return 1;
}

char MWinButton::RangeSetRange(float low, float high, char by_user, char call_callback) {
  if (high > range.max) high = range.max;
  if (low < range.min) low = range.min;
  // Also catches an interval lying wholly outside the limits: both ends meet at one point and the
  // widening below brings them back in.
  if (low > high) low = high;
  if (high - low < range.min_width) {
    // Widened around its centre, then pushed back inside the limits.
    float centre = (low + high) / 2;
    low = centre - range.min_width / 2;
    high = centre + range.min_width / 2;
    if (low < range.min) {
      high += range.min - low;
      low = range.min;
    }
    if (high > range.max) {
      low -= high - range.max;
      high = range.max;
    }
  }
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.range_by_user = by_user;
  // An unchanged interval skips the text, the variables, the redraw and the changed flag, but a
  // requested callback still runs.
  if (low == range.low && high == range.high) return call_callback ? CallKindCallback(&info) : 1;
  range.low = low;
  range.high = high;
  RangeUpdateText();
  // Variables hold the value divided by the factor, the reverse of
  // RangeUpdateFromRegisteredVariables: with factor 100, an end of 75 is stored as 0.75. They are
  // written before the callback, so it can already read the new values there.
  if (registered.tag == MWIN_VAR_TWO_FLOATS && registered.var && registered.var2 && registered.mult.f != 0) {
    *static_cast<float*>(registered.var) = low / registered.mult.f;
    *static_cast<float*>(registered.var2) = high / registered.mult.f;
  }
  RenderNeeded();
  if (call_callback && !CallKindCallback(&info)) return 0;
  if (by_user) range.changed_by_user = 1;
  return 1;
}

// An interval at its minimum width stands for a single value: the limit it touches, otherwise its
// centre. With limits 0 to 1 and width 0.1, 0 to 0.1 gives 0 and 0.45 to 0.55 gives 0.5. Returns 1
// in that case. The factor just above 1 absorbs float rounding.
char MWinButton::RangeGetAcualRangeValues(float* low, float* high) {
  float l = range.low, h = range.high;
  if (h - l <= range.min_width * 1.00001f) {
    float v = l <= range.min ? range.min : (h >= range.max ? range.max : (l + h) / 2);
    if (low) *low = v;
    if (high) *high = v;
    return 1;
  }
  if (low) *low = l;
  if (high) *high = h;
  return 0;
}

void MWinButton::RangeSetAutoText(char on, char decimals, char keep_prefix) {
  if (decimals < 1 || decimals > 3) DebugErrorAlt(ENG_FUNC, "Decimal places=%d not supported", decimals);
  // The prefix is measured from the text as it stands now, so an interval already appended to it
  // counts as prefix.
  range.prefix_length = (keep_prefix && texts[0]) ? static_cast<EngInt32>(strlen(texts[0])) : 0;
  range.auto_text = on ? static_cast<char>(decimals + 1) : 0;
  RangeUpdateText();
}

// Rebuilds the text as prefix plus interval, for example "Zoom [0.25,0.75]" with two decimals, or
// one number when the interval stands for a single value. Without an existing text nothing is
// made.
void MWinButton::RangeUpdateText() {
  if (!range.auto_text || !texts[0]) return;
  int decimals = range.auto_text <= 2 ? 1 : (range.auto_text == 3 ? 2 : 3);
  float low = 0, high = 0;
  char one = RangeGetAcualRangeValues(&low, &high);
  // The text may have become shorter since the prefix was measured, so the length is capped to
  // avoid reading past its end.
  std::string text(texts[0], static_cast<size_t>(range.prefix_length < text_lengths[0] ? range.prefix_length
                                                                                     : text_lengths[0]));
  // However large the values, the text is formatted into room of its own
  // size.
  int n = one ? snprintf(nullptr, 0, " [%.*f]", decimals, static_cast<double>(low))
              : snprintf(nullptr, 0, " [%.*f,%.*f]", decimals, static_cast<double>(low), decimals,
                         static_cast<double>(high));
  if (n < 0) return;
  std::vector<char> value(static_cast<size_t>(n) + 1);
  if (one) {
    snprintf(value.data(), value.size(), " [%.*f]", decimals, static_cast<double>(low));
  } else {
    snprintf(value.data(), value.size(), " [%.*f,%.*f]", decimals, static_cast<double>(low), decimals,
             static_cast<double>(high));
  }
  text += value.data();
  AllocAndSetText(0, text.c_str());
  RenderNeeded();
}

char MWinButton::RangeRegisterTwoFloatVariables(float* low, float* high, float factor, char call_callback) {
  if (!RegisterTwoFloatVariables(low, high, factor)) return 0;
  // The variables win over the current interval: their values are read, corrected and set as the
  // new ends.
  if (low) RangeUpdateFromRegisteredVariables(call_callback);
  return 1;
}

void MWinButton::RangeUpdateFromRegisteredVariables(char call_callback) {
  if (registered.tag != MWIN_VAR_TWO_FLOATS || !registered.var || !registered.var2) return;
  float f = registered.mult.f;
  RangeSetRange(*static_cast<float*>(registered.var) * f, *static_cast<float*>(registered.var2) * f, 0,
                call_callback);
}

// ---- Geometry --------------------------------------------------------------------------------------

// The layout's measures of the range: end margin, thumb width, cap width
// and bar height.
static void RangeMeasures(MWinButton* b, float* margin, float* thumb, float* cap, float* height) {
  // Without layout settings the measures are all zero and the track spans the whole width.
  MWinLayoutSettings* ls = b->GetLayoutSettings();
  *margin = ls ? ls->arrow_gap : 0;
  *thumb = ls ? ls->range_values[2] : 0;
  *cap = ls ? ls->range_values[1] : 0;
  *height = ls ? ls->horz_scrollbar_height : 0;
}

// The track leaves out both margins and one thumb width, because callers add the thumb to the high
// end. With x 0, width 220, margin 5 and thumb 10 the track is 200, so 0.25 of 0 to 1 lands at 55.
float MWinButton::RangeGetScreenXPos(float value) {
  float margin, thumb, cap, height;
  RangeMeasures(this, &margin, &thumb, &cap, &height);
  float track = actual_area.width - 2 * margin - thumb;
  float span = range.max - range.min;
  return actual_area.x + margin + (span > 0 ? (value - range.min) * track / span : 0);
}

// Inverse of RangeGetScreenXPos. The result may lie outside the limits; RangeSetRange corrects it
// later.
float MWinButton::RangeGetXPosFromScreen(float x) {
  float margin, thumb, cap, height;
  RangeMeasures(this, &margin, &thumb, &cap, &height);
  float track = actual_area.width - 2 * margin - thumb;
  if (track <= 0) return range.min;
  return range.min + (x - actual_area.x - margin) * (range.max - range.min) / track;
}

// The tests run from left to right and each relies on the earlier ones having failed. With the bar
// from 55 to 165 and caps of 12, the middle is 67 up to 153. On a bar shorter than two caps the
// left cap wins the overlap.
int MWinButton::RangeGetPartAt(float x) {
  float margin, thumb, cap, height;
  RangeMeasures(this, &margin, &thumb, &cap, &height);
  float low_x = RangeGetScreenXPos(range.low);
  float high_x = RangeGetScreenXPos(range.high) + thumb;
  if (x < actual_area.x) return MWIN_RANGE_LEFT_OF_BUTTON;
  if (x < low_x) return MWIN_RANGE_LEFT_OF_BAR;
  if (x < low_x + cap) return MWIN_RANGE_LEFT_CAP;
  if (x < high_x - cap) return MWIN_RANGE_MIDDLE;
  if (x < high_x) return MWIN_RANGE_RIGHT_CAP;
  if (x < actual_area.x + actual_area.width) return MWIN_RANGE_RIGHT_OF_BAR;
  return MWIN_RANGE_RIGHT_OF_BUTTON;
}

// ---- Drawing -------------------------------------------------------------------------------------

void MWinButton::RangeDrawBar(float x0, float x1, float y, float h, MWinTextureState state) {
  if (!mw || !mw->GetTextures()) return;
  float margin, thumb, cap, height;
  RangeMeasures(this, &margin, &thumb, &cap, &height);
  MWinTextures* t = mw->GetTextures();
  int num = t->GetStandardTexButNum(MWIN_STD_TEX_SCROLL_BUTTON);
  const ColourRGBA* colour = ColourMultiplier();
  // The texture's left quarter is the left cap, its middle half the
  // stretched middle, its right quarter the right cap.
  t->DrawTextureButtonPart(num, state, x0, y, cap, h, 0, 0, 0.25f, 1, colour);
  t->DrawTextureButtonPart(num, state, x0 + cap, y, x1 - x0 - 2 * cap, h, 0.25f, 0, 0.75f, 1, colour);
  t->DrawTextureButtonPart(num, state, x1 - cap, y, cap, h, 0.75f, 0, 1, 1, colour);
  // Arrows are left out when the caps are too small to hold them.
  if (h > 4 && cap > 4) {
    MWinArea left = {x0, y, cap, h};
    MWinArea right = {x1 - cap, y, cap, h};
    DrawStdTexBut(MWIN_STD_TEX_LEFT_ARROW, state, &left, colour);
    DrawStdTexBut(MWIN_STD_TEX_RIGHT_ARROW, state, &right, colour);
  }
}

void MWinButton::RangeRenderButton(MWinTextureState state) {
  float margin, thumb, cap, height;
  RangeMeasures(this, &margin, &thumb, &cap, &height);
  float x0 = RangeGetScreenXPos(range.low);
  float x1 = RangeGetScreenXPos(range.high) + thumb;
  RangeDrawBar(x0, x1, actual_area.y + actual_area.height / 2 - height / 2, height, state);
}

// ---- Input ---------------------------------------------------------------------------------------

char MWinButton::RangeHandleMouseButtonPressed(char button, char down) {
  if (button != 0 || !mw) return 0;
  if (!down) {
    RangeDraggingOver();
    return 1;
  }
  float mx = mw->GetViewportMouseX();
  int part = RangeGetPartAt(mx);
  switch (part) {
    case MWIN_RANGE_LEFT_CAP:
    case MWIN_RANGE_MIDDLE:
    case MWIN_RANGE_RIGHT_CAP: {
      float value = RangeGetXPosFromScreen(mx);
      // The left cap's code is 255, which needs the unsigned field; a signed char would give -1
      // and miss its case in RangeHandleDragging.
      range.dragged_part = static_cast<EngUInt8>(part);
      // The right cap keeps the high end's distance from the pointer.
      range.drag_offset = (part == MWIN_RANGE_RIGHT_CAP ? range.high : range.low) - value;
      press_state = 1;
      return 1;
    }
    case MWIN_RANGE_LEFT_OF_BAR:
    case MWIN_RANGE_LEFT_OF_BUTTON:
      DebugInfoAlt(ENG_FUNC, "JUMP LEFT");
      return 1;
    default:
      DebugInfoAlt(ENG_FUNC, "JUMP RIGHT");
      return 1;
  }
}

char MWinButton::RangeHandleDragging() {
  if (!press_state || !mw) return 0;
  float at = RangeGetXPosFromScreen(mw->GetViewportMouseX()) + range.drag_offset;
  float width = range.high - range.low;
  switch (range.dragged_part) {
    case MWIN_RANGE_LEFT_CAP: {
      // The dragged end pushes the other one ahead of it. With width 0.1 and high at 0.75,
      // dragging low to 0.70 moves high to 0.80; left to RangeSetRange, the widening would pull
      // low back to 0.675.
      float high = range.high < at + range.min_width ? at + range.min_width : range.high;
      RangeSetRange(at, high, 1, 1);
      break;
    }
    case MWIN_RANGE_RIGHT_CAP: {
      float low = range.low > at - range.min_width ? at - range.min_width : range.low;
      RangeSetRange(low, at, 1, 1);
      break;
    }
    default: {
      float low = at;
      // The whole bar stops at a limit with its width kept. Clamping in RangeSetRange alone would
      // cut it: 0.6 to 1.1 would become 0.6 to 1 instead of 0.5 to 1.
      if (low < range.min) low = range.min;
      if (low + width > range.max) low = range.max - width;
      RangeSetRange(low, low + width, 1, 1);
      break;
    }
  }
  return 1;
}

// Sends one closing callback if the user changed the interval. Its range_by_user is 0, while the
// callbacks during the drag carry 1.
void MWinButton::RangeDraggingOver() {
  press_state = 0;
  if (!range.changed_by_user) return;
  range.changed_by_user = 0;
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.range_by_user = 0;
  CallKindCallback(&info);
}

char MWinButton::RangeHandleKeyDown(int key) {
  float step = (range.max - range.min) / 100;
  float width = range.high - range.low;
  switch (key) {
    case ENG_KEY_LEFT:
    case ENG_KEY_RIGHT: {
      float d = key == ENG_KEY_LEFT ? -step : step;
      // Control moves the low end, Shift the high end, and Control wins if both are held. At
      // minimum width, shrinking shifts both ends by half a step, since RangeSetRange widens
      // around the centre.
      if (eng_key_down[ENG_KEY_CONTROL] >= 2) {
        RangeSetRange(range.low + d, range.high, 1, 1);
      } else if (eng_key_down[ENG_KEY_SHIFT] >= 2) {
        RangeSetRange(range.low, range.high + d, 1, 1);
      } else {
        float low = range.low + d;
        if (low < range.min) low = range.min;
        if (low + width > range.max) low = range.max - width;
        RangeSetRange(low, low + width, 1, 1);
      }
      return 1;
    }
    case ENG_KEY_DOWN: {
      // Centres the interval between the limits without changing its width.
      float low = range.min + (range.max - range.min - width) / 2;
      RangeSetRange(low, low + width, 1, 1);
      return 1;
    }
    case ENG_KEY_UP:
      // Equal ends collapse the interval to its minimum width, around zero or as near to it as the
      // limits allow.
      RangeSetRange(0, 0, 1, 1);
      return 1;
    default:
      return 0;
  }
}
