// The check box: its state, its variable, toggling, and the box placed
// beside its text.
#include <cstring>

#include "EngDebug.h"
#include "EngFont.h"
#include "EngMain.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// Runs a two-state toggle whose state is held in the button itself. Clicks, double clicks and
// variable binding all end in CheckboxSet, which stores the state, passes it to the registered
// variable, asks for a redraw and may run the callback. Drawing takes two passes that share
// checkbox.text_end: for centred text the text pass records where the text ended and the button
// pass puts the box after it, so the text has to be drawn first.
void MWinButton::CheckboxReset() {
  checkbox = _MWinCheckboxState{};
  set_up = 1;
}

void MWinButton::CheckboxSet(char check, char call_callback) {
  // A rejected value returns before the state, the variable or the callback is touched.
  if (check != 0 && check != 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid check parameter: %d", check);
    return;
  }
  if (left_arrow_shown || right_arrow_shown) DebugErrorAlt(ENG_FUNC, "Arrows must be 0");
  checkbox.check = check;
  StoreRegisteredInteger(check);
  RenderNeeded();
  // The callback comes last, so that it runs with the new state already stored.
  if (call_callback && HasCallback()) {
    MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    info.check_state = check;
    CallCallback(&info);
  }
}

char MWinButton::CheckboxRegisterIntVariable(int* var, char call_callback) {
  // The kind is tested first, so a button of another kind is refused before anything is bound.
  if (kind != MWIN_BUTTON_CHECK_BOX || !RegisterIntVariable(var, 1)) return 0;
  if (var) CheckboxSet(static_cast<char>(*var & 255), call_callback);
  return 1;
}

char MWinButton::CheckboxRegisterCharVariable(char* var, char call_callback) {
  if (kind != MWIN_BUTTON_CHECK_BOX || !RegisterCharVariable(var)) return 0;
  if (var) CheckboxSet(*var, call_callback);
  return 1;
}

char MWinButton::CheckboxHandleMouseButtonPressed(char button, char down) {
  if (button != 0 || !down) return 0;
  // Flips 0 to 1 and 1 to 0, which relies on CheckboxSet refusing other values.
  CheckboxSet(static_cast<char>(1 - checkbox.check), 1);
  return 1;
}

char MWinButton::CheckboxHandleMouseButtonDoubleClicked(char button) {
  if (button != 0) return 0;
  CheckboxSet(static_cast<char>(1 - checkbox.check), 1);
  return 1;
}

// The box's size and its distances: width, height, inset and gap, scaled
// when the window corrects for a wide screen.
static void CheckboxSizes(MWinButton* b, float* bw, float* bh, float* inset, float* gap) {
  MWinLayoutSettings* ls = b->GetLayoutSettings();
  *bw = ls ? ls->check_box_width : 0;
  *bh = ls ? ls->check_box_height : 0;
  *inset = ls ? ls->check_box_inset : 0;
  *gap = ls ? ls->check_box_gap : 0;
  MWinWindow* w = b->GetWindow();
  if (w && w->IsAutoResizing() && eng_main_window_x_widescreen_ratio != 1.0f) {
    *bw *= eng_main_window_x_widescreen_ratio;
    *inset *= eng_main_window_x_widescreen_ratio;
    *gap *= eng_main_window_x_widescreen_ratio;
    *bh *= eng_main_window_y_narrowscreen_ratio;
  }
}

void MWinButton::CheckboxRenderText(MWinTextureState) {
  if (!DrawnText(0) && !DrawnText(1)) return;
  float bw, bh, inset, gap;
  CheckboxSizes(this, &bw, &bh, &inset, &gap);
  float room = bw + inset + gap;
  MWinArea area = actual_area;
  switch (text_align) {
    case MWIN_TEXT_ALIGN_LEFT:
      area.x += room;
      area.width -= room;
      RenderNormalTextInArea(&area);
      break;
    case MWIN_TEXT_ALIGN_RIGHT:
      area.width -= room;
      RenderNormalTextInArea(&area);
      break;
    default: {
      area.x += room;
      // Room comes off both sides to keep the text centred on the whole button: with room 28 and
      // width 200 the text gets 144, starting 28 in.
      area.width -= 2 * room;
      // The font records where the main text ends; the box goes there.
      EngFont* font = GetTextFont();
      const char* text = DrawnText(0);
      if (font && text) {
        font->recorded_x = 0;
        font->RecordNextTextXPos(static_cast<int>(strlen(text)));
      }
      RenderNormalTextInArea(&area);
      if (font && text) checkbox.text_end = font->RecordNextTextXPos(-1);
      break;
    }
  }
}

void MWinButton::CheckboxRenderButton(MWinTextureState state) {
  float bw, bh, inset, gap;
  CheckboxSizes(this, &bw, &bh, &inset, &gap);
  const MWinArea& a = actual_area;
  float x;
  if (!DrawnText(0) && !DrawnText(1)) {
    x = a.x + a.width / 2 - bw / 2;
  } else if (text_align == MWIN_TEXT_ALIGN_LEFT) {
    x = a.x + inset;
  } else if (text_align == MWIN_TEXT_ALIGN_RIGHT) {
    x = a.x + a.width - bw - inset;
  } else {
    // Beside the centred text, once it has been drawn.
    if (checkbox.text_end == 0) return;
    // Starts at the rightmost place, moves left to follow the text, then stops at the left inset.
    // With a.x 0, width 200, box 20, inset 5 and gap 3 the limit is 175, and text ending at 120
    // puts the box at 123.
    x = a.x + a.width - bw - inset;
    if (checkbox.text_end + gap < x) x = checkbox.text_end + gap;
    if (x < a.x + inset) x = a.x + inset;
  }
  MWinArea box = {x, a.y + a.height / 2 - bh / 2, bw, bh};
  DrawStdTexBut(checkbox.check ? MWIN_STD_TEX_CHECK_BUTTON : MWIN_STD_TEX_UNCHECK_BUTTON, state, &box,
                ColourMultiplier());
}
