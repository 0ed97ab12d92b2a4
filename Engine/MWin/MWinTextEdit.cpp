// The text edit: its length, type and texts, registered variables, editing
// on and off, the keys, typed and pasted characters through the filters,
// copying, the blinking cursor and hidden letters.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDraw.h"
#include "MWinGroup.h"
#include "MWinWindow.h"
#include "Various.h"

// When any field's cursor last blinked: all fields blink together.
static double mwin_text_edit_blink_time = 0;

// In seconds, and the time between flips, so a full on and off cycle takes 0.6. TextEditTick
// compares it with the shared blink time.
#define MWIN_TEXT_EDIT_BLINK 0.3

// ---- Set-up -------------------------------------------------------------------------------

void MWinButton::TextEditFreeText() {
  // The buffer outlives an edit: TextEditTurnOffEditing leaves it allocated, and it is released
  // here at the next start or reset. The pointer is cleared because other methods test it to learn
  // whether there is a buffer.
  EngFree(textedit.buffer, 0, "MWinButton::TextEdit");
  textedit.buffer = nullptr;
}

// The buffer must be freed before the state is overwritten, or its pointer would be lost.
void MWinButton::TextEditReset() {
  TextEditFreeText();
  textedit = _MWinTextEditState{};
  textedit.max_length = MWIN_TEXT_EDIT_MAX_LENGTH;
  textedit.type = MWIN_TEXT_EDIT_FREE_TEXT;
  kind = MWIN_BUTTON_TEXT_EDIT;
}

// Only the upper bound is enforced. A zero or negative length is stored as given, and
// TextEditTurnOnEditing then refuses to start. A text already set is not cut here.
void MWinButton::TextEditSetLength(int n) {
  if (n > MWIN_TEXT_EDIT_MAX_LENGTH) {
    DebugErrorAlt(ENG_FUNC, "Length too long: %d", n);
    n = MWIN_TEXT_EDIT_MAX_LENGTH;
  }
  textedit.max_length = n;
  set_up = 1;
}

// Sets text 0, not the editing buffer, so during an edit the next TextEditRefreshText replaces it
// with the buffer; TextEditSetCurrentlyBeingEditedText is the call for that time. Null drops the
// text. A longer text is cut to max_length, so the length has to be set first.
void MWinButton::TextEditSetText(const ENG_CHAR* text) {
  DropLanguageToken();
  if (!text) {
    FreeText(0);
  } else {
    int max = textedit.max_length > 0 ? textedit.max_length : 0;
    char copy[MWIN_TEXT_EDIT_MAX_LENGTH + 1];
    size_t n = strnlen(text, static_cast<size_t>(max));
    memcpy(copy, text, n);
    copy[n] = 0;
    if (!AllocAndSetText(0, copy)) DebugStandardError(ENG_FUNC, 'OMEM');
  }
  // The order of the two clamps matters: with a max_length of 0, top is -1, and the second test
  // brings the cursor back to 0.
  int top = textedit.max_length - 1;
  if (textedit.cursor > top) textedit.cursor = top;
  if (textedit.cursor < 0) textedit.cursor = 0;
  RenderNeeded();
}

// The number is cut like other text: with a max_length of 3, 12345 becomes "123". The type filters
// typed characters only, so it has no effect on the text set here.
void MWinButton::TextEditSetNumber(int n) {
  char text[16];
  snprintf(text, sizeof(text), "%d", n);
  TextEditSetText(text);
  textedit.type = MWIN_TEXT_EDIT_NUMBER;
}

void MWinButton::TextEditSetIpAddress(const char* text) {
  // Set before the text, because TextEditSetText cuts to the current max_length.
  textedit.max_length = 63;
  set_up = 1;
  TextEditSetText(text);
  textedit.type = MWIN_TEXT_EDIT_IP_ADDRESS;
}

void MWinButton::TextEditSetEmail(const char* text, int max_length) {
  TextEditSetLength(max_length);
  TextEditSetText(text);
  textedit.type = MWIN_TEXT_EDIT_EMAIL;
}

// The field keeps the caller's pointer and writes to it when an edit ends, so the buffer must live
// as long as the registration. size counts the terminator: a size of 16 gives a field of 15
// characters.
void MWinButton::TextEditRegisterStringVariable(char* buffer, int size) {
  if (!buffer) return;
  registered = _MWinRegisteredVar{};
  registered.tag = MWIN_VAR_STRING;
  registered.var = buffer;
  // TextEditTurnOffEditing reads the size back from here as the limit for its copy into the
  // variable.
  registered.mult.i = size;
  TextEditSetLength(size - 1);
  // The caller's buffer need not be terminated within its size.
  char copy[MWIN_TEXT_EDIT_MAX_LENGTH + 1];
  size_t n = size > 0 ? strnlen(buffer, static_cast<size_t>(size)) : 0;
  if (n > MWIN_TEXT_EDIT_MAX_LENGTH) n = MWIN_TEXT_EDIT_MAX_LENGTH;
  memcpy(copy, buffer, n);
  copy[n] = 0;
  TextEditSetText(copy);
}

// A number variable: its length and its value as the text.
static void TextEditTakeNumber(MWinButton* b, int size, long long value) {
  // size includes the terminator, as for string variables: a size of 6 allows five characters,
  // enough for 12345. The length goes first because the text is cut to it.
  b->TextEditSetLength(size - 1);
  char text[24];
  snprintf(text, sizeof(text), "%lld", value);
  b->TextEditSetText(text);
  b->TextEditSetType(MWIN_TEXT_EDIT_NUMBER);
}

void MWinButton::TextEditRegisterIntVariable(int* var, int size) {
  // A null pointer or a refused registration leaves the field's length, text and type as they
  // were.
  if (!var || !RegisterIntVariable(var, 1)) return;
  TextEditTakeNumber(this, size, *var);
}

void MWinButton::TextEditRegisterInt16Variable(short* var, int size) {
  if (!var || !RegisterInt16Variable(var, 1)) return;
  TextEditTakeNumber(this, size, *var);
}

void MWinButton::TextEditRegisterUInt16Variable(unsigned short* var, int size) {
  if (!var || !RegisterUInt16Variable(var, 1)) return;
  TextEditTakeNumber(this, size, *var);
}

// ---- Reading ----------------------------------------------------------------------------------

char MWinButton::TextEditHasText() {
  if (textedit.editing) return textedit.buffer ? 1 : 0;
  return HasText(0);
}

const char* MWinButton::TextEditGetText() {
  // The pointer leads into the field's own storage, so it must not be kept across an edit or a
  // text change. A missing text reads as an empty string, whereas TextEditGetTextP reports an edit
  // without a buffer and returns null.
  if (textedit.editing) return textedit.buffer ? textedit.buffer : "";
  return texts[0] ? texts[0] : "";
}

const char* MWinButton::TextEditGetTextP() {
  if (textedit.editing && !textedit.buffer) {
    DebugErrorAlt(ENG_FUNC, "No text");
    return nullptr;
  }
  return TextEditGetText();
}

char MWinButton::TextEditGetText2(char* dst, int size) {
  if (dst && size > 0) dst[0] = 0;
  // The size is checked against the longest text the field may hold, not the current one: a
  // max_length of 15 needs at least 16 bytes, even for a short text. On refusal a usable dst is
  // left as an empty string.
  if (!dst || size <= textedit.max_length) return 0;
  EngSafeStrcpy(dst, TextEditGetText(), static_cast<size_t>(size));
  return 1;
}

// Reads the leading whole number, so "12.5" gives 12. An empty text or a lone "-" gives 0, which
// can't be told from a real zero.
int MWinButton::TextEditGetNumber() {
  int n = 0;
  if (sscanf(TextEditGetText(), "%d", &n) != 1) return 0;
  return n;
}

// ---- Editing on and off ----------------------------------------------------------------------------

void MWinButton::TextEditPlayKeySound() {
  if (mw) mw->PlaySound(MWIN_SOUND_KEY);
}

// Drawing takes its text from DrawnText, not from the buffer, so changes to the buffer have to be
// copied to text 0 to show. Without a buffer this only asks for a redraw.
void MWinButton::TextEditRefreshText() {
  if (textedit.buffer) AllocAndSetText(0, textedit.buffer);
  RenderNeeded();
}

// mode is handed to the start callback and also becomes the editing flag, so it must not be 0.
// Returns without editing when the length is below 1 or memory runs out.
void MWinButton::TextEditTurnOnEditing(char mode) {
  if (textedit.editing || !mw) return;
  if (textedit.start_cb) {
    MWinStillExistsInfo still;
    FillStillExistsCheckInfo(&still);
    textedit.start_cb(this, mode);
    // The callback may remove the field or start the edit itself; in either case nothing more may
    // be done here. The length and text are read after it, so it can still set them.
    if (!DoWeStillExist(&still) || textedit.editing) return;
  }
  if (textedit.clear_on_start) FreeText(0);
  if (textedit.max_length < 1) {
    DebugErrorAlt(ENG_FUNC, "Length not set");
    return;
  }
  TextEditFreeText();
  textedit.buffer =
      static_cast<char*>(EngMalloc(static_cast<size_t>(textedit.max_length) + 3, "MWinButton::TextEdit", 1));
  if (!textedit.buffer) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return;
  }
  // The text as it is, cut to what the field holds (a text as long as the
  // maximum is kept whole).
  const char* text = DrawnText(0);
  // With no text nothing is written to the buffer, so the strlen below relies on the allocation
  // arriving zeroed.
  if (text) {
    size_t n = strnlen(text, static_cast<size_t>(textedit.max_length));
    memcpy(textedit.buffer, text, n);
    textedit.buffer[n] = 0;
  }
  textedit.editing = mode;
  textedit.cursor = static_cast<EngInt32>(strlen(textedit.buffer));
  editing = 1;
  MWin* toolkit = mw;
  toolkit->PlaySound(MWIN_SOUND_SELECTION);
  // The field takes the focus: its collection, its window, itself.
  MWinCollection* c = window ? window->GetCollection() : nullptr;
  if (c && !c->IsActive()) c->Activate();
  if (window && !window->IsActive()) {
    MWinStillExistsInfo still;
    FillStillExistsCheckInfo(&still);
    window->Activate();
    // Activating the window can run code that removes this field, so members are touched again
    // only after this check.
    if (!DoWeStillExist(&still)) return;
  }
  if (window) {
    // Active buttons in all groups of the window are deactivated before this one is activated,
    // which leaves the field as the one with the focus.
    for (MWinGroup* g = window->GetFirstGroup(); g; g = g->GetNext()) {
      for (MWinButton* b = g->GetFirstButton(); b; b = b->GetNext()) {
        if (b != this && b->IsActive()) b->Deactivate();
      }
    }
  }
  Activate();
  TextEditRefreshText();
}

// The text is kept and stored in the registered variable whether or not the edit was accepted;
// accepted affects the sound and what the callback is told.
void MWinButton::TextEditTurnOffEditing(char accepted) {
  if (!textedit.editing) return;
  if (!textedit.buffer) {
    DebugErrorAlt(ENG_FUNC, "No text");
    return;
  }
  textedit.buffer[textedit.max_length > 0 ? textedit.max_length : 0] = 0;
  DropLanguageToken();
  AllocAndSetText(0, textedit.buffer);
  // The state is cleared before the callback runs, so from there TextEditGetText returns the
  // finished text, a nested call to this method returns at once, and a new edit can be started.
  textedit.editing = 0;
  textedit.cursor = 0;
  textedit.cursor_shown = 0;
  pressed = 0;
  editing = 0;
  const char* text = texts[0] ? texts[0] : "";
  // The variable is written before the callback, which can therefore already read the new value. A
  // text that isn't a number, such as a lone "-", stores 0.
  if (registered.var) {
    switch (registered.tag) {
      case MWIN_VAR_STRING:
        EngSafeStrcpy(static_cast<char*>(registered.var), text, static_cast<size_t>(registered.mult.i));
        break;
      case MWIN_VAR_INT:
      case MWIN_VAR_INT16:
      case MWIN_VAR_UINT16: {
        int n = 0;
        if (sscanf(text, "%d", &n) != 1) n = 0;
        StoreRegisteredInteger(n);
        break;
      }
      default:
        break;
    }
  }
  // Held in a local because the callback may remove the field; after it, only the toolkit is used.
  MWin* toolkit = mw;
  if (accepted) toolkit->PlaySound(MWIN_SOUND_SELECTION);
  if (visible) {
    MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    // 1 means accepted and 0 given up; TextEditChanged sends -1 for a change during the edit.
    info.text_edit_end = accepted ? 1 : 0;
    CallKindCallback(&info);
  }
  toolkit->RenderNeeded();
  toolkit->ButtonsChanged();
}

char MWinButton::TextEditMoveCursorToButtonAndTurnOnEditing() {
  if (!eng_main_window || !mw) {
    DebugErrorAlt(ENG_FUNC, "No window.");
    return 0;
  }
  // The centre is cut to whole numbers: an x of 100 and a width of 51 give 125, not 125.5.
  int x = static_cast<int>(actual_area.x + actual_area.width / 2);
  int y = static_cast<int>(actual_area.y + actual_area.height / 2);
  MWinStillExistsInfo still;
  FillStillExistsCheckInfo(&still);
  mw->SetMousePos(static_cast<float>(x), static_cast<float>(y));
  eng_main_window->SetCursorPosRatioed(static_cast<float>(x), static_cast<float>(y));
  mw->ForgetMousePos();
  // Moving the mouse may run code that removes the field. The 1 returned below means only that the
  // field is still there to be tried: TextEditTurnOnEditing may have refused.
  if (!DoWeStillExist(&still)) return 0;
  TextEditTurnOnEditing(1);
  return 1;
}

void MWinButton::TextEditSetCurrentlyBeingEditedText(const ENG_CHAR* text) {
  if (!textedit.buffer || textedit.max_length < 1) {
    DebugErrorAlt(ENG_FUNC, "No text");
    return;
  }
  // Keeps one character less than the maximum: with a max_length of 8, seven are copied. Null
  // empties the text.
  size_t n = text ? strnlen(text, static_cast<size_t>(textedit.max_length - 1)) : 0;
  if (n) memcpy(textedit.buffer, text, n);
  textedit.buffer[n] = 0;
  // The cursor stays within the new text.
  if (textedit.cursor > static_cast<EngInt32>(n)) textedit.cursor = static_cast<EngInt32>(n);
  if (textedit.cursor < 0) textedit.cursor = 0;
  TextEditRefreshText();
}

void MWinButton::TextEditDeactivate() {
  // Losing the focus ends the edit as not accepted.
  if (textedit.editing) TextEditTurnOffEditing(0);
}

// ---- Tick and drawing ----------------------------------------------------------------------------

char MWinButton::TextEditTick() {
  if (!textedit.editing) {
    textedit.cursor_shown = 0;
    return 0;
  }
  pressed = 1;
  if (eng_main_device) {
    double now = eng_main_current_time.load();
    // (Engine times are large: a third of a second may come out a hair
    // short.)
    double since = now - mwin_text_edit_blink_time;
    // A negative difference means the clock went back; without that test the cursor would stand
    // still until the old time was reached again.
    if (since >= MWIN_TEXT_EDIT_BLINK - 1e-6 || since < 0) {
      mwin_text_edit_blink_time = now;
      textedit.cursor_shown = textedit.cursor_shown ? 0 : 1;
      TextEditRefreshText();
    }
  }
  return 1;
}

// One star per character of the text, from the field's left edge; the x
// after the last star.
static float DrawStars(MWin* mw, MWinButton* b, EngFont* font, int n, int font_num, float margin) {
  char stars[MWIN_TEXT_EDIT_MAX_LENGTH + 1];
  if (n > MWIN_TEXT_EDIT_MAX_LENGTH) n = MWIN_TEXT_EDIT_MAX_LENGTH;
  memset(stars, '*', static_cast<size_t>(n));
  stars[n] = 0;
  const MWinArea* a = b->GetActualArea();
  if (n) mw->RenderText(font_num, MWIN_TEXT_ALIGN_LEFT, margin, a, nullptr, stars, 0, 1, 0);
  // With the left edge at 100, a margin of 4, a ratio of 1 and three stars 10 wide, the result is
  // 134. With no stars it is the edge plus the margin, where the cursor of an empty field belongs.
  return a->x + margin * eng_main_window_x_widescreen_ratio + static_cast<float>(n) * font->GetStringWidth("*");
}

void MWinButton::TextEditRenderText() {
  if (!mw) return;
  EngFont* font = GetTextFont();
  const char* text = DrawnText(0);
  int n = text ? static_cast<int>(strlen(text)) : 0;
  if (!textedit.editing || !textedit.cursor_shown || !font) {
    if (textedit.hide_letters && font) {
      DrawStars(mw, this, font, n, font_num, text_margin);
    } else {
      RenderNormalOrMultilineText();
    }
    return;
  }
  float x;
  if (textedit.hide_letters) {
    float star = font->GetStringWidth("*");
    // The cursor is drawn centred on x, so half a star keeps it clear of the last one. With hidden
    // letters it stands after the last star wherever textedit.cursor is, held within the field's
    // right edge.
    x = DrawStars(mw, this, font, n, font_num, text_margin) + star / 2;
    if (x > actual_area.x + actual_area.width) x = actual_area.x + actual_area.width;
  } else {
    int at = textedit.cursor < 0 ? 0 : (textedit.cursor > n ? n : textedit.cursor);
    font->recorded_x = 0;
    // The font notes the x of this character while it draws the next text, and the call with -1
    // below reads it back. The text must be drawn between the two calls.
    font->RecordNextTextXPos(n ? at : 0);
    if (n) {
      RenderNormalText();
    } else {
      // An empty text would give the font nothing to record, so a single space is drawn with the
      // field's own alignment and margin.
      mw->RenderText(font_num, text_align, text_margin, &actual_area, nullptr, " ", 0, 1, 0);
    }
    x = font->RecordNextTextXPos(-1);
  }
  // The cursor: an "I" in the text colour, a little transparent.
  ColourRGBA saved_colour;
  float saved_x = 1, saved_y = 1;
  // The colour and scale are set on the font itself, so they are saved here and put back after the
  // cursor is drawn, or later text in this font would take them over.
  font->GetColour(&saved_colour);
  font->GetScale(&saved_x, &saved_y);
  ColourRGBA c = text_colour;
  c.a *= 0.6f;
  font->SetColour(&c);
  float sx = text_scale[0] * GetAutoResizeScaleX(), sy = text_scale[1] * GetAutoResizeScaleY();
  MWinLayoutSettings* ls = GetLayoutSettings();
  // The layout's cursor scale (its first two spare values) when both are
  // set.
  if (ls && ls->spare_values[0] > 0 && ls->spare_values[1] > 0) {
    // Height gets a further factor of 1.5: spare values of 1 and 1 leave the width alone and make
    // the cursor half as tall again.
    sx *= ls->spare_values[0];
    sy *= ls->spare_values[1] * 1.5f;
  }
  font->SetScale(sx, sy);
  MWinDrawText(font, x, actual_area.y + actual_area.height / 2, MWIN_TEXT_ALIGN_CENTRE, "I", 0, 1);
  font->SetColour(&saved_colour);
  font->SetScale(saved_x, saved_y);
  if (eng_main_program) eng_main_program->EventDrivenLoopDoTimerActionOnNextTick();
}

// ---- Input ---------------------------------------------------------------------------------------

char MWinButton::TextEditHandleMousePress() {
  if (!mw) return 0;
  if (!textedit.editing) {
    TextEditTurnOnEditing(1);
    return 1;
  }
  if (!mw->IsMouseViewportCursorInArea(&actual_area, nullptr)) {
    TextEditTurnOffEditing(0);
    return 1;
  }
  if (!textedit.buffer) return 1;
  EngFont* font = GetTextFont();
  int n = static_cast<int>(strlen(textedit.buffer));
  int at = n;
  if (font) {
    // The widths measured below depend on the font's scale, so it must be set first.
    UpdateTextFontColourAndScale();
    float mx = mw->GetViewportMouseX();
    float x = actual_area.x + text_margin * eng_main_window_x_widescreen_ratio;
    char one[2] = {0, 0};
    // Finds the first gap between letters at or right of the mouse. With the text starting at 100,
    // letters 10 wide and the mouse at 113, the gaps are 100, 110 and 120, so the cursor becomes
    // 2. Beyond the last letter it stays at n.
    for (int i = 0; i <= n; i++) {
      if (x >= mx) {
        at = i;
        break;
      }
      if (i < n) {
        one[0] = textedit.buffer[i];
        x += font->GetStringWidth(one);
      }
    }
  }
  if (at > textedit.max_length - 1) at = textedit.max_length - 1;
  if (at < 0) at = 0;
  textedit.cursor = at;
  TextEditRefreshText();
  return 1;
}

// Passes on the callback's answer, and on 0 the delete keys skip their sound. A hidden field, or
// one that does not report each change, gives 1 without a call.
char MWinButton::TextEditChanged() {
  TextEditRefreshText();
  if (!textedit.call_each_change || !visible) return 1;
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.text_edit_end = -1;
  return CallKindCallback(&info);
}

char MWinButton::TextEditHandleKeyDown(int key) {
  if (!textedit.editing) {
    if (key != ENG_KEY_RETURN) return 0;
    TextEditTurnOnEditing(1);
    return 1;
  }
  // Taken before the edit changes, because a change callback may remove the field and the sound is
  // played afterwards.
  MWin* toolkit = mw;
  int n = textedit.buffer ? static_cast<int>(strlen(textedit.buffer)) : 0;
  switch (key) {
    case ENG_KEY_ESCAPE:
      TextEditTurnOffEditing(0);
      return 1;
    case ENG_KEY_RETURN:
      TextEditTurnOffEditing(1);
      return 1;
    case ENG_KEY_FORWARD_DELETE:
    case ENG_KEY_BACKSPACE: {
      // Both keys remove the character at this index. In "abcd" with the cursor at 2, Backspace
      // takes index 1 and leaves "acd" with the cursor at 1; forward delete takes index 2 and
      // leaves "abd" with the cursor still at 2.
      int at = key == ENG_KEY_BACKSPACE ? textedit.cursor - 1 : textedit.cursor;
      if (!textedit.buffer || at < 0 || at >= n) return 1;
      // The n - at bytes include the terminator: for "abcd" and index 1, the three bytes moved are
      // "c", "d" and the closing zero.
      memmove(textedit.buffer + at, textedit.buffer + at + 1, static_cast<size_t>(n - at));
      textedit.cursor = at;
      if (TextEditChanged()) toolkit->PlaySound(MWIN_SOUND_KEY);
      return 1;
    }
    case ENG_KEY_LEFT:
    case ENG_KEY_RIGHT:
    case ENG_KEY_HOME:
    case ENG_KEY_END: {
      int c = key == ENG_KEY_LEFT ? textedit.cursor - 1
              : key == ENG_KEY_RIGHT ? textedit.cursor + 1
              : key == ENG_KEY_HOME ? 0
                                    : n;
      textedit.cursor = c < 0 ? 0 : (c > n ? n : c);
      TextEditRefreshText();
      toolkit->PlaySound(MWIN_SOUND_KEY);
      return 1;
    }
    case ENG_KEY_UP:
    case ENG_KEY_DOWN:
      return 1;
    case 'V':
      if (eng_key_down[ENG_KEY_CONTROL] < 2) return 0;
      DebugInfoAlt(ENG_FUNC, "PASTE");
      return 1;
    default:
      return 0;
  }
}

// Judges one character against the text so far. The buffer must exist; TextEditHandleKeyDownUChar
// checks that before calling.
char MWinButton::TextEditAccepts(unsigned char c) const {
  const char* text = textedit.buffer;
  size_t n = strlen(text);
  switch (textedit.type) {
    case MWIN_TEXT_EDIT_EMAIL:
      return (c == '\t' || c == ' ') ? 0 : 1;
    case MWIN_TEXT_EDIT_NUMBER: {
      char has_dot = strchr(text, '.') ? 1 : 0;
      if (c >= '0' && c <= '9') return 1;
      // A minus is taken only as the first character of an empty text, and a dot only once.
      if (c == '-') return (n == 0 && !has_dot) ? 1 : 0;
      if (c == '.') return has_dot ? 0 : 1;
      return 0;
    }
    case MWIN_TEXT_EDIT_IP_ADDRESS: {
      // A dot can't come first or follow another dot. For digits typed at the end, "192.16" takes
      // an 8 because a dot is among its last three characters; "192.168" then takes no further
      // digit until a dot is typed.
      if (c == '.') return (n > 0 && text[n - 1] != '.') ? 1 : 0;
      if (c < '0' || c > '9') return 0;
      if (n < 3) return 1;
      // At most three digits in a row.
      return (text[n - 1] == '.' || text[n - 2] == '.' || text[n - 3] == '.') ? 1 : 0;
    }
    default:
      return 1;
  }
}

// Makes no check for room: the caller must have made sure that the text is shorter than
// max_length.
char MWinButton::TextEditTypeCharacter(unsigned char c) {
  int n = static_cast<int>(strlen(textedit.buffer));
  if (textedit.cursor > n) textedit.cursor = n;
  if (textedit.cursor < 0) textedit.cursor = 0;
  // The extra byte carries the terminator along. Typing "b" into "acd" at cursor 1 moves "cd" and
  // the closing zero one place right, giving "abcd" with the cursor at 2.
  memmove(textedit.buffer + textedit.cursor + 1, textedit.buffer + textedit.cursor,
          static_cast<size_t>(n - textedit.cursor) + 1);
  textedit.buffer[textedit.cursor] = static_cast<char>(c);
  textedit.cursor++;
  return TextEditChanged();
}

char MWinButton::TextEditHandleKeyDownUChar(unsigned char c) {
  if (!textedit.editing) return 0;
  if (!textedit.buffer) {
    DebugErrorAlt(ENG_FUNC, "No text");
    return 0;
  }
  if (textedit.max_length < 1) {
    DebugErrorAlt(ENG_FUNC, "No text length");
    return 0;
  }
  MWin* toolkit = mw;
  char command = eng_key_down[ENG_KEY_COMMAND] >= 2 ? 1 : 0;
  char plain = (eng_key_down[ENG_KEY_CONTROL] < 2 && eng_key_down[ENG_KEY_SHIFT] < 2) ? 1 : 0;
  if (c == 'c' && command && plain) {
    // Hidden letters never leave the field.
    if (!textedit.hide_letters) VariousCopyClipboardFromString(textedit.buffer);
    return 1;
  }
  if (c == 'v' && command && plain) {
    // The key is marked as released because the pasted characters come back through this method:
    // with it still held, a "v" in them would paste again and other letters would be taken for
    // shortcuts.
    eng_key_down[ENG_KEY_COMMAND] = 0;
    // Room is counted from the cursor, not from the end of the text; characters that no longer fit
    // are dropped by the length test below.
    int room = textedit.max_length - textedit.cursor;
    if (room > 0) {
      char* pasted = static_cast<char*>(EngMalloc(static_cast<size_t>(room) + 1, ENG_FUNC, 1));
      if (!pasted) return 1;
      VariousPasteClipboardToString(pasted, room + 1);
      // Every character as if typed, through the same filters.
      MWinStillExistsInfo still;
      FillStillExistsCheckInfo(&still);
      for (int i = 0; pasted[i]; i++) {
        TextEditHandleKeyDownUChar(static_cast<unsigned char>(pasted[i]));
        // Only the change callback can remove the field here, so the check is needed just when it
        // is in use. The copy is freed first because it belongs to this call.
        if (textedit.call_each_change && !DoWeStillExist(&still)) {
          EngFree(pasted, 0, ENG_FUNC);
          return 1;
        }
      }
      EngFree(pasted, 0, ENG_FUNC);
    }
    if (textedit.call_each_change && visible) {
      MWinButtonCallbackInfo info;
      FillCallbackInfo(&info);
      info.text_edit_end = -1;
      if (!CallKindCallback(&info)) return 1;
    }
    toolkit->PlaySound(MWIN_SOUND_KEY);
    return 1;
  }
  // Other letters with Ctrl alone are the program's shortcuts, not text: the
  // field leaves them to the system (Ctrl+Q quits while typing too).
  if (command && plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return 0;
  // Control characters (a pasted line break, a tab) are never text.
  if (c < 32 || c == 127) return 0;
  toolkit->PlaySound(MWIN_SOUND_KEY);
  // A full field still counts the character as handled, while one refused by the filter returns 0.
  // The sound has been played in both cases.
  if (static_cast<int>(strlen(textedit.buffer)) >= textedit.max_length) return 1;
  if (!TextEditAccepts(c)) return 0;
  // The change callback may have removed the field, so nothing of it is touched after this call.
  TextEditTypeCharacter(c);
  return 1;
}
