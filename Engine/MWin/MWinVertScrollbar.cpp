// The vertical scrollbar: range, position with snap, text and variable,
// geometry, drawing, dragging, paging, the wheel and the keys.
#include "MWinVertScrollbar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinDraw.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// Keeps a value inside a range of doubles and shows it as a thumb on a vertical track. Arrow
// steps, page jumps, drags and registered variables all end in SetPosDouble, which clamps, snaps,
// refreshes the automatic text, writes the variable and runs the callback last. The geometry
// methods turn the value into a thumb position and a mouse y back into a value, and drawing and
// hit tests share them. A callback may remove the scrollbar, which SetPosDouble reports by
// returning 0. A drag lives in press_state and drag_offset from the press on the thumb until
// DraggingOver.
MWinVertScrollbar::MWinVertScrollbar(MWin* mw_in, const char* id_in, MWinGroup* group_in, const char* texbut,
                                     const char* text, float x, float y, float w, float h)
    : MWinButton(mw_in, id_in, group_in, MWIN_BUTTON_VERT_SCROLLBAR, texbut, text, x, y, w, h) {
  Reset();
}

MWinVertScrollbar::~MWinVertScrollbar() { Reset(); }

// Sets plain fields only: the arrows, a registered variable and the shown text stay as they are,
// and neither a redraw nor a callback follows.
void MWinVertScrollbar::Reset() {
  position = 0;
  min = 0;
  max = 100;
  page = 10;
  step = 1;
  auto_text = 0;
  prefix_length = 0;
  text_factor = 1;
  snap = 0;
  changed_by_user = 0;
}

void MWinVertScrollbar::TurnOnArrows(char on) {
  // The geometry, the drawing and the click test here read left_arrow_shown alone, so the two
  // flags have to stay equal.
  left_arrow_shown = right_arrow_shown = on ? 1 : 0;
  RenderNeeded();
}

// ---- Range ----------------------------------------------------------------------------------

void MWinVertScrollbar::DoSetValuesDouble(double min_in, double max_in, double page_in, double step_in) {
  // A reversed range leaves the old range, position and steps in force. An equal min and max
  // passes, and GetScreenYPos has its own branch for it.
  if (min_in > max_in) return;
  min = min_in;
  max = max_in;
  page = page_in > 0 ? page_in : (max - min) / 10;
  step = step_in > 0 ? step_in : (max - min) / 100;
  position = min;
  set_up = 1;
  RenderNeeded();
}

void MWinVertScrollbar::SetValuesDouble(double min_in, double max_in, double page_in, double step_in) {
  DoSetValuesDouble(min_in, max_in, page_in, step_in);
}

void MWinVertScrollbar::SetValuesFloat(float min_in, float max_in, float page_in, float step_in) {
  DoSetValuesDouble(min_in, max_in, page_in, step_in);
}

void MWinVertScrollbar::SetValues(int min_in, int max_in, int page_in, int step_in) {
  // Passing 0 hands the choice to DoSetValuesDouble, which divides in doubles: a range of 0 to 95
  // gets a page of 9.5.
  DoSetValuesDouble(min_in, max_in, page_in >= 1 ? page_in : 0, step_in >= 1 ? step_in : 0);
}

void MWinVertScrollbar::SetValuesLong(int min_in, int max_in, int page_in, int step_in) {
  if (min_in > max_in) return;
  // Integer division drops the fraction, so 0 to 95 gives a page of 9. A range of 0 to 5 gives 0
  // for both, which DoSetValuesDouble then replaces by 0.5 and 0.05.
  int p = page_in != 0 ? page_in : (max_in - min_in) / 10;
  int s = step_in != 0 ? step_in : (max_in - min_in) / 100;
  DoSetValuesDouble(min_in, max_in, p, s);
}

// ---- Position -------------------------------------------------------------------------------

double MWinVertScrollbar::GetPosDouble() const { return kind == MWIN_BUTTON_VERT_SCROLLBAR ? position : -1; }

int MWinVertScrollbar::GetPos() const { return kind == MWIN_BUTTON_VERT_SCROLLBAR ? static_cast<int>(position) : -1; }

// Without a callback the answer is 1, the same as "still here", so callers need not tell the two
// cases apart.
char MWinVertScrollbar::Callback(char by_user) {
  if (!HasCallback()) return 1;
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.scroll_by_user = by_user;
  info.scroll_pos = position;
  return CallKindCallback(&info);
}

void MWinVertScrollbar::WriteVariable() {
  void* var = registered.var;
  if (!var) return;
  // Adding a half before the floor rounds to the nearest whole number with halves going up: 2.5
  // becomes 3 and -2.5 becomes -2. The float case below uses the unrounded position.
  double rounded = std::floor(position + 0.5);
  switch (registered.tag) {
    // The value is limited before the cast, because converting a double that does not fit the
    // target type is undefined.
    case MWIN_VAR_CHAR:
      *static_cast<char*>(var) = static_cast<char>(rounded < -127 ? -127 : (rounded > 127 ? 127 : rounded));
      break;
    case MWIN_VAR_UCHAR:
      *static_cast<unsigned char*>(var) =
          static_cast<unsigned char>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
      break;
    case MWIN_VAR_INT:
    case MWIN_VAR_INT32:
      *static_cast<int*>(var) = static_cast<int>(rounded);
      break;
    case MWIN_VAR_UINT32:
      *static_cast<unsigned int*>(var) = static_cast<unsigned int>(rounded < 0 ? 0 : rounded);
      break;
    // Dividing by the factor undoes the multiplication in UpdateFromRegisteredVariable: with a
    // factor of 100, position 50 is stored as 0.5 and read back as 50.
    case MWIN_VAR_FLOAT:
      *static_cast<float*>(var) =
          static_cast<float>(registered.mult.f > 0 ? position / registered.mult.f : position);
      break;
    default:
      break;
  }
}

// Text and variable are brought up to date before the callback, so the callback sees them in step
// with the position.
char MWinVertScrollbar::SetPosDouble(double pos, char by_user, char force, char call_callback) {
  if (kind != MWIN_BUTTON_VERT_SCROLLBAR) {
    DebugErrorAlt(ENG_FUNC, "Not a scrollbar [%s]", MWinDisplayID(id));
    return 1;
  }
  if (pos < min) pos = min;
  if (pos > max) pos = max;
  if (!force && pos == position) return call_callback ? Callback(by_user) : 1;
  position = ApplySnap(pos);
  UpdateText();
  WriteVariable();
  RenderNeeded();
  // A 0 means the bar is gone, so the method leaves at once without setting changed_by_user on it.
  if (call_callback && !Callback(by_user)) return 0;
  if (by_user) changed_by_user = 1;
  return 1;
}

void MWinVertScrollbar::SetSnapFloat(float snap_in) { snap = snap_in; }

double MWinVertScrollbar::ApplySnap(double value) {
  // With 0.01 the loop stops at two decimals and a scale of 100: 3.14159 becomes 314.159, is
  // rounded to 314 and comes back as 3.14. Comparing with != works because the table holds the
  // same float values a caller gets from writing 0.1f and so on.
  if (snap <= 0) return value;
  static const float kSnaps[] = {1.0f, 0.1f, 0.01f, 0.001f};
  for (int decimals = 0; decimals < 4; decimals++) {
    if (snap != kSnaps[decimals]) continue;
    double scale = std::pow(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
  }
  DebugErrorAlt(ENG_FUNC, "Unsupported snap value %f", static_cast<double>(snap));
  // Switching the snap off means an unsupported value is logged once and not on every later move.
  snap = 0;
  return value;
}

void MWinVertScrollbar::SetAutoTextFloat(char on, char decimals, char keep_prefix, float factor) {
  // The length is taken before UpdateText appends the number, so it marks where the fixed part of
  // the text ends.
  prefix_length = (keep_prefix && texts[0]) ? static_cast<EngInt32>(strlen(texts[0])) : 0;
  if (decimals >= 4) DebugErrorAlt(ENG_FUNC, "Decimal places=%d not supported", decimals);
  if (!on) {
    auto_text = 0;
    return;
  }
  // Storing decimals + 1 keeps 0 free for "off": no decimals is 1, three decimals is 4.
  auto_text = static_cast<char>(decimals + 1);
  text_factor = factor != 0 ? factor : 1;
  UpdateText();
}

void MWinVertScrollbar::UpdateText() {
  if (!auto_text) return;
  double value = static_cast<double>(static_cast<float>(position) * text_factor);
  // Values of auto_text outside 2 to 4 show a whole number.
  int decimals = (auto_text >= 2 && auto_text <= 4) ? auto_text - 1 : 0;
  std::string text;
  const char* format = "%.*f";
  if (prefix_length > 0) {
    // The prefix is copied out of texts[0] before AllocAndSetText replaces that text, and cut to
    // the current length in case the text has become shorter. With the prefix "Speed", one decimal
    // and the value 5, the result is "Speed [5.0]".
    text.assign(texts[0] ? texts[0] : "",
                static_cast<size_t>(texts[0] ? (prefix_length < text_lengths[0] ? prefix_length : text_lengths[0]) : 0));
    format = "%s[%.*f]";
  }
  // However large the value, it is formatted into room of its own size.
  int n = prefix_length > 0 ? snprintf(nullptr, 0, format, " ", decimals, value)
                            : snprintf(nullptr, 0, format, decimals, value);
  if (n < 0) return;
  // The measured length leaves out the terminator, hence the extra byte.
  std::vector<char> formatted(static_cast<size_t>(n) + 1);
  if (prefix_length > 0) {
    snprintf(formatted.data(), formatted.size(), format, " ", decimals, value);
  } else {
    snprintf(formatted.data(), formatted.size(), format, decimals, value);
  }
  text += formatted.data();
  AllocAndSetText(0, text.c_str());
  RenderNeeded();
}

// ---- Registered variables -------------------------------------------------------------------------

char MWinVertScrollbar::RegisterCharVariable(char* var, char call_callback) {
  // The base class does the registering and can refuse. A null variable is still passed on to it,
  // but there is then no value to take the position from. The other Register methods follow the
  // same pattern.
  if (!MWinButton::RegisterCharVariable(var)) return 0;
  if (var) UpdateFromRegisteredVariable(call_callback);
  return 1;
}

char MWinVertScrollbar::RegisterUnsignedCharVariable(unsigned char* var, char call_callback) {
  if (!MWinButton::RegisterUnsignedCharVariable(var)) return 0;
  if (var) UpdateFromRegisteredVariable(call_callback);
  return 1;
}

char MWinVertScrollbar::RegisterIntVariable(int* var, int factor, char call_callback) {
  if (!MWinButton::RegisterIntVariable(var, factor)) return 0;
  if (var) UpdateFromRegisteredVariable(call_callback);
  return 1;
}

char MWinVertScrollbar::RegisterLongVariable(int* var, int factor, char call_callback) {
  if (!MWinButton::RegisterLongVariable(var, factor)) return 0;
  if (var) UpdateFromRegisteredVariable(call_callback);
  return 1;
}

char MWinVertScrollbar::RegisterUnsignedLongVariable(unsigned int* var, unsigned int factor, char call_callback) {
  if (!MWinButton::RegisterUnsignedLongVariable(var, factor)) return 0;
  if (var) UpdateFromRegisteredVariable(call_callback);
  return 1;
}

char MWinVertScrollbar::RegisterFloatVariable(float* var, float factor, char call_callback) {
  if (!MWinButton::RegisterFloatVariable(var, factor)) return 0;
  if (var) UpdateFromRegisteredVariable(call_callback);
  return 1;
}

// Reads the variable in the type it was registered with and goes through SetPosDouble, so a value
// outside the range is clamped and, when the position changes, written back: 120 in a 0 to 100
// range moves the bar to 100 and stores 100.
void MWinVertScrollbar::UpdateFromRegisteredVariable(char call_callback) {
  const void* var = registered.var;
  if (!var) return;
  double value;
  switch (registered.tag) {
    case MWIN_VAR_CHAR:
      value = *static_cast<const char*>(var);
      break;
    case MWIN_VAR_UCHAR:
      value = *static_cast<const unsigned char*>(var);
      break;
    case MWIN_VAR_INT:
    case MWIN_VAR_INT32:
      value = static_cast<double>(*static_cast<const int*>(var)) * registered.mult.i;
      break;
    case MWIN_VAR_UINT32:
      value = static_cast<double>(*static_cast<const unsigned int*>(var)) * registered.mult.u32;
      break;
    case MWIN_VAR_FLOAT:
      value = static_cast<double>(*static_cast<const float*>(var)) * registered.mult.f;
      break;
    default:
      return;
  }
  SetPosDouble(value, 0, 0, call_callback);
}

// ---- Steps ------------------------------------------------------------------------------------------

char MWinVertScrollbar::ArrowPress(int down) { return ArrowStep(down, nullptr); }

char MWinVertScrollbar::ArrowStep(int down, char* gone) {
  // The arrows stop short of an end closer than one step.
  if (!down ? position < min + step : max - step < position) return 0;
  // SetPosDouble answers 0 only when the callback removed the bar.
  const char still_here = SetPosDouble(!down ? position - step : position + step, 0, 0, 1);
  if (gone) *gone = still_here ? 0 : 1;
  return 1;
}

// Unlike an arrow step, a jump goes all the way to the end: from 95 with a page of 10 and a
// maximum of 100 it lands on 100.
char MWinVertScrollbar::Jump(int direction) {
  double pos = direction >= 1 ? position + page : position - page;
  return SetPosDouble(pos < min ? min : (pos > max ? max : pos), 0, 0, 1);
}

// ---- Geometry ---------------------------------------------------------------------------------------

float MWinVertScrollbar::GetBarWidth() {
  MWinLayoutSettings* ls = GetLayoutSettings();
  return ls ? ls->vert_scrollbar_width * eng_main_window_x_widescreen_ratio : 0;
}

float MWinVertScrollbar::GetThumbHeight() {
  MWinLayoutSettings* ls = GetLayoutSettings();
  return ls ? ls->vert_thumb_length : 0;
}

float MWinVertScrollbar::GetTrackStart() {
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (!ls) return actual_area.y;
  return actual_area.y + ls->vert_scrollbar_end_margin + (left_arrow_shown ? ls->arrow_width : 0);
}

float MWinVertScrollbar::GetTrackLength() {
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (!ls) return 0;
  // This is the distance the thumb's top can travel, so the thumb's own length comes off too. With
  // a height of 200, a thumb of 20, margins of 5 and no arrows it is 170, and at the maximum the
  // thumb ends at 195, one margin above the bottom.
  return actual_area.height - ls->vert_thumb_length - 2 * ls->vert_scrollbar_end_margin -
         (left_arrow_shown ? 2 * ls->arrow_width : 0);
}

float MWinVertScrollbar::GetScreenYPos() {
  // An empty range would divide by zero below, so the thumb rests at the start.
  if (max == min) return GetTrackStart();
  return GetTrackStart() + GetTrackLength() * static_cast<float>((position - min) / (max - min));
}

// The inverse of GetScreenYPos, but measured at the thumb's centre, so half a thumb is taken off
// first. In a bar at y 0 with a height of 200, a thumb of 20, margins of 5 and a range of 0 to
// 100, y 100 gives (100 - 10 - 5) / 170, which is 50.
double MWinVertScrollbar::DoGetYPosFromScreen(float y) {
  float length = GetTrackLength();
  if (length == 0) return 0;
  if (y <= actual_area.y) return min;
  if (y >= actual_area.y + actual_area.height) return max;
  double v = min + (max - min) * (y - GetThumbHeight() / 2 - GetTrackStart()) / length;
  return v < min ? min : (v > max ? max : v);
}

// ---- Drawing ----------------------------------------------------------------------------------------

char MWinVertScrollbar::Render() {
  if (!IsOnScreen() || !PrepareForRender()) return 0;
  // The crop changes the render area for whatever is drawn next, so it is undone after drawing
  // whenever it was applied.
  char cropped = CropRenderAreaToButtonNew2();
  char drawn = RenderNoPrepare();
  if (cropped) RestoreAfterRenderAreaCrop();
  return drawn;
}

char MWinVertScrollbar::RenderNoPrepare() {
  MWinTextureState state = GetRenderState();
  MWinDrawObject("button", id, state);
  RenderNormalBack(state);
  RenderButton(state);
  RenderText(state);
  return 1;
}

void MWinVertScrollbar::RenderButton(MWinTextureState state) {
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (!ls) return;
  float w = GetBarWidth();
  float x = actual_area.x + actual_area.width / 2 - w / 2;
  const ColourRGBA* colour = ColourMultiplier();
  if (left_arrow_shown) {
    MWinArea top = {x, actual_area.y + ls->arrow_gap, w, ls->arrow_width};
    MWinArea bottom = {x, actual_area.y + actual_area.height - ls->arrow_width - ls->arrow_gap, w, ls->arrow_width};
    DrawStdTexBut(MWIN_STD_TEX_LEFT_ARROW, state, &top, colour);
    DrawStdTexBut(MWIN_STD_TEX_RIGHT_ARROW, state, &bottom, colour);
  }
  // The thumb is drawn in the normal state whatever the bar's state is; only the arrows follow the
  // state.
  MWinArea thumb = {x, GetScreenYPos(), w, GetThumbHeight()};
  DrawStdTexBut(MWIN_STD_TEX_VSCROLL_BUTTON, MWIN_TEX_STATE_NORMAL, &thumb, colour);
}

// ---- Input ------------------------------------------------------------------------------------------

char MWinVertScrollbar::HandleMouseButtonPressed(char button, char down, char flag) {
  pressed = 0;
  if (!ShouldHandleMouseButtonPressed(button, down, flag) || !mw) return 0;
  if (button != 0 || !down) {
    // Read before DraggingOver clears it, and kept in a local because the callback run there may
    // remove the bar.
    char was_dragging = press_state;
    DraggingOver();
    return was_dragging;
  }
  pressed = 1;
  float my = mw->GetViewportMouseY();
  const MWinArea& a = actual_area;
  if (my < a.y || my >= a.y + a.height) return 0;
  MWinLayoutSettings* ls = GetLayoutSettings();
  float gap = ls ? ls->arrow_gap : 0, length = ls ? ls->arrow_width : 0;
  // The arrows are tested first, then the thumb, and what remains is track. After each action a
  // constant is returned without reading the bar again.
  if (left_arrow_shown && my > a.y + gap && my < a.y + gap + length) {
    ArrowPress(0);
    return 1;
  }
  if (left_arrow_shown && my > a.y + a.height - gap - length && my < a.y + a.height - gap) {
    ArrowPress(1);
    return 1;
  }
  float top = GetScreenYPos();
  if (my >= top && my < top + GetThumbHeight()) {
    // The distance from the thumb's centre to the mouse. Pressing 15 below the top of a thumb of
    // 20 gives 5, and HandleMouseMove takes it off again, so the thumb does not jump under the
    // mouse.
    drag_offset = (my - top) - GetThumbHeight() / 2;
    press_state = 1;
    return 1;
  }
  double value = DoGetYPosFromScreen(my);
  // A track of length 0 yields 0, which can lie outside a range such as 10 to 20; the press is
  // then not taken.
  if (value < min || value > max) return 0;
  // A click on the track moves one page towards the mouse, not straight to it.
  Jump(value > position ? 1 : -1);
  return 1;
}

char MWinVertScrollbar::HandleMouseButtonDoubleClicked(char button) { return HandleMouseButtonPressed(button, 1, 0); }

void MWinVertScrollbar::HandleMouseButtonPressCanceled() {
  DraggingOver();
  MWinButton::HandleMouseButtonPressCanceled();
}

char MWinVertScrollbar::HandleMouseMove() {
  if (!press_state || !mw) return MWinButton::HandleMouseMove();
  // The only call here that marks the change as made by the user, which is what lets DraggingOver
  // report the end of the drag.
  SetPosDouble(DoGetYPosFromScreen(mw->GetViewportMouseY() - drag_offset), 1, 0, 1);
  return 1;
}

char MWinVertScrollbar::HandleMouseWheel(int delta) {
  if (!ShouldHandleMouseWheel()) return 0;
  double before = position;
  MWin* toolkit = mw;
  // A delta of 3 makes three upward steps, each with its own callback, but the sound plays at most
  // once and only if the position moved.
  for (int i = 0; i < (delta > 0 ? delta : -delta); i++) {
    char gone = 0;
    ArrowStep(delta > 0 ? 0 : 1, &gone);
    // A callback removed the bar: nothing of it is touched any more.
    if (gone) return 1;
  }
  if (position != before && toolkit) toolkit->PlaySound(MWIN_SOUND_KEY);
  return 1;
}

char MWinVertScrollbar::HandleKeyDown(int key) {
  if (!ShouldHandleKeyDown()) return 0;
  switch (key) {
    // Left and right page like Page Up and Page Down, while up and down move by a single step.
    case ENG_KEY_LEFT:
    case ENG_KEY_PAGE_UP:
      Jump(-1);
      return PostHandleKeyDown(key, 1);
    case ENG_KEY_RIGHT:
    case ENG_KEY_PAGE_DOWN:
      Jump(1);
      return PostHandleKeyDown(key, 1);
    case ENG_KEY_UP:
      ArrowPress(0);
      return PostHandleKeyDown(key, 1);
    case ENG_KEY_DOWN:
      ArrowPress(1);
      return PostHandleKeyDown(key, 1);
    default:
      return PostHandleKeyDown(key, 0);
  }
}

char MWinVertScrollbar::KeepFocusOnMouseMove() { return press_state; }

void MWinVertScrollbar::Deactivate() {
  DraggingOver();
  MWinButton::Deactivate();
}

void MWinVertScrollbar::DraggingOver() {
  // The flags are cleared before the callback, since it may remove the bar, and a repeated call
  // finds changed_by_user at 0 and stays silent.
  press_state = 0;
  pressed = 0;
  if (!changed_by_user) return;
  changed_by_user = 0;
  Callback(0);
}
