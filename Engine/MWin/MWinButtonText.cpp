// A button's texts, text look and colours, its picture and its drawing, and
// the toolkit's text drawing that every kind uses.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngPicture.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinDraw.h"
#include "MWinFonts.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// Neutral in Times: multiplying by it changes nothing, so it can stand in wherever no colour is
// set.
static const ColourRGBA kWhite = {1, 1, 1, 1};

// Multiplies channel by channel, alpha included, so two half transparent colours (0.5 and 0.5)
// give 0.25.
static ColourRGBA Times(const ColourRGBA& a, const ColourRGBA& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// ---- Texts ------------------------------------------------------------------------------

void MWinButton::SetTexts(const char* text, const char* text2) {
  // DrawnText prefers the language token while this flag is set, so it must be cleared for the new
  // texts to show.
  lang_token_on = 0;
  AllocAndSetText(0, text);
  AllocAndSetText(1, text2);
  RenderNeeded();
}

// The one buffer every button formats into; its result is copied at once.
static char mwin_printf_buffer[MWIN_PRINTF_BUFFER_SIZE];

// The result lies in the shared buffer and holds only until the next call. A null format gives
// null, and a text that is too long is cut at MWIN_PRINTF_TEXT_MAX characters.
static const char* FormatText(const char* format, va_list args) {
  if (!format) return nullptr;
  vsnprintf(mwin_printf_buffer, sizeof(mwin_printf_buffer), format, args);
  mwin_printf_buffer[MWIN_PRINTF_TEXT_MAX] = 0;
  return mwin_printf_buffer;
}

void MWinButton::SetTextPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatText(format, args);
  va_end(args);
  SetText(text);
}

void MWinButton::SetMultilineTextPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatText(format, args);
  va_end(args);
  SetMultilineText(text);
}

// The second text is left as it is, since multiline drawing uses only the first.
void MWinButton::SetMultilineText(const char* text) {
  lang_token_on = 0;
  AllocAndSetText(0, text);
  multiline = 1;
  RenderNeeded();
}

char MWinButton::SetTextLanguageToken(const char* token) {
  char copy[sizeof(lang_token)];
  int count = 0;
  int num = -1;
  // A token that does not fit with its terminator is refused and not cut, because a shortened
  // token could name a different text.
  if (EngLanguagesIsSetup() && token && token[0] && strnlen(token, sizeof(lang_token)) < sizeof(lang_token)) {
    EngSafeStrcpy(copy, token, sizeof(copy));
    num = EngLanguagesGetTokenNumAndNumSubTextsForToken(copy, &count);
  }
  // Reached for a missing, too long or unknown token and when the languages are not set up. The
  // button then has no token, and DrawnText falls back to its own texts.
  if (num < 0) {
    lang_token_on = 0;
    lang_token[0] = 0;
    token_num = -1;
    sub_text_count = 0;
    RenderNeeded();
    return 0;
  }
  memcpy(lang_token, copy, sizeof(lang_token));
  token_num = num;
  sub_text_count = count;
  for (int i = 0; i < 2; i++) {
    // Lengths are kept only for the two texts a button can draw. A token with five sub texts still
    // sets sub_text_count to 5, and ItemText can reach all of them.
    text_lengths[i] = i < count ? static_cast<EngInt32>(strlen(EngLanguagesGetString(num, i))) : 0;
  }
  lang_token_on = 1;
  RenderNeeded();
  return 1;
}

// Emptying lang_token as well as the flag keeps NewLanguageSet from bringing the token back. The
// lengths are taken again from the button's own texts, which are drawn from now on.
void MWinButton::DropLanguageToken() {
  lang_token_on = 0;
  lang_token[0] = 0;
  token_num = -1;
  sub_text_count = 0;
  for (int i = 0; i < 2; i++) text_lengths[i] = texts[i] ? static_cast<EngInt32>(strlen(texts[i])) : 0;
}

// Takes the text from the first source given: the callback, then the string array, then the
// token's sub texts. The result is never null: an index out of range or a missing text gives an
// empty string, so callers can use it without a test.
const char* MWinButton::ItemText(int i, MWIN_STR_CB cb, const ENG_CHAR** strings, char token_mode, int count) {
  if (i < 0 || i >= count) return "";
  const char* t = nullptr;
  if (cb) {
    t = cb(i, this, callback_context);
  } else if (strings) {
    t = strings[i];
  } else if (token_mode && lang_token_on && i < sub_text_count) {
    t = EngLanguagesGetString(token_num, i);
  }
  return t ? t : "";
}

// Replaces all of a kind's item sources at once, so a null token also drops a token set earlier.
// The token_out flag only says that a token was asked for; ItemText tests lang_token_on too, which
// stays 0 if the token was not found.
void MWinButton::SetItemSource(MWIN_STR_CB* cb_out, const ENG_CHAR*** strings_out, char* token_out, MWIN_STR_CB cb,
                               const ENG_CHAR** strings, void* context, const char* token) {
  *cb_out = cb;
  *strings_out = strings;
  *token_out = token ? 1 : 0;
  if (token) {
    SetTextLanguageToken(token);
  } else {
    DropLanguageToken();
  }
  // A null context keeps the current pointer, which cb_2 and plain_cb_2 are given as well.
  if (context) callback_context = context;
}

void MWinButton::NewLanguageSet() {
  if (!lang_token[0]) return;
  // SetTextLanguageToken writes to lang_token, so it gets a separate copy and not the member
  // itself. The new lookup refreshes the token's number, sub text count and lengths for the new
  // language.
  char token[sizeof(lang_token)];
  memcpy(token, lang_token, sizeof(token));
  SetTextLanguageToken(token);
}

// Null means nothing to draw and covers empty texts too, so callers need only one test. While a
// token is on, the button's own texts are not used, even if the sub text is missing. The index
// must be 0 or 1, as texts is read without a check.
const char* MWinButton::DrawnText(int n) {
  if (lang_token_on) {
    if (n >= sub_text_count) return nullptr;
    const char* t = EngLanguagesGetString(token_num, n);
    return (t && t[0]) ? t : nullptr;
  }
  return (texts[n] && texts[n][0]) ? texts[n] : nullptr;
}

float MWinButton::GetTextWidth() {
  const char* text = DrawnText(0);
  if (multiline || !text || font_num < 0) return 0;
  EngFont* font = GetTextFont();
  if (!font) return 0;
  // The font is shared through the toolkit and may still carry another button's scale, so this
  // button's scale has to be set before measuring.
  UpdateTextFontColourAndScale();
  return font->GetStringWidth(text);
}

char MWinButton::CalcMultilineTextBoxSize(float* w, float* h) {
  // Zeroed first, so that a button without multiline text or font reports a size of 0 by 0 along
  // with the 0 result.
  if (w) *w = 0;
  if (h) *h = 0;
  const char* text = DrawnText(0);
  EngFont* font = GetTextFont();
  if (!multiline || !text || !font) return 0;
  UpdateTextFontColourAndScale();
  font->DrawMultilineText(actual_area.x, actual_area.y, actual_area.width, actual_area.height,
                          static_cast<char>(text_align), 0, text, 0, 0, w, h, nullptr, nullptr);
  return 1;
}

// A negative margin means the button's own. The larger inset is used on both sides, so the limits
// stay symmetrical. For a check box with margin 10, box width 20 and gap 5, the right inset is 10
// + 2 * 25 = 60; an area at x 100 and 300 wide then gives the limits 160 and 340.
void MWinButton::GetTextXLimits(float* left, float* right, float margin) {
  float m = margin >= 0 ? margin : text_margin;
  float inset_left = m, inset_right = m;
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (kind == MWIN_BUTTON_CHECK_BOX && ls) inset_right += 2 * (ls->check_box_width + ls->check_box_gap);
  float inset = inset_left > inset_right ? inset_left : inset_right;
  if (left) *left = actual_area.x + inset;
  if (right) *right = actual_area.x + actual_area.width - inset;
}

void MWinButton::SetScrollingText(const char* text, float speed, char start_outside) {
  // The old copy is freed before the new text is read, so text must not point into the button's
  // current scrolling text.
  free(scrolling_text);
  scrolling_text = nullptr;
  scrolling_text_length = 0;
  if (text) {
    scrolling_text = strdup(text);
    if (!scrolling_text) {
      DebugStandardError(ENG_FUNC, 'OMEM');
      return;
    }
    scrolling_text_length = static_cast<EngInt32>(strlen(text));
  }
  // A null text gets here too: it ends the scrolling and drops the normal texts as well. After a
  // failed allocation the normal texts are kept.
  FreeTexts();
  text_align = MWIN_TEXT_ALIGN_LEFT;
  scrolling_speed = speed;
  // The position is subtracted from x when drawing, so negative values lie to the right. For a
  // button 200 wide, starting outside gives -225, which puts the text 25 plus the margin beyond
  // the right edge; 10 starts it a little to the left of its usual place.
  scrolling_pos = start_outside ? -25 - actual_area.width : 10.0f;
  RenderNeeded();
}

void MWinButton::ScrollingTextTick() {
  if (!scrolling_text) return;
  scrolling_pos += scrolling_speed * 60.0f * eng_main_frames_per_second;
  EngFont* font = GetTextFont();
  if (!font) return;
  UpdateTextFontColourAndScale();
  // This is the x of the text's right end. The 40 is the same as in RenderScrollingText's crop, so
  // the text has left the visible strip before it jumps back to the right. With the area at 100,
  // margin 10 and a text 300 wide, the jump comes once the position passes 350.
  float end = actual_area.x + text_margin - scrolling_pos + font->GetStringWidth(scrolling_text);
  if (end < actual_area.x - 40) scrolling_pos = -25 - actual_area.width;
  RenderNeeded();
}

// ---- Text look ----------------------------------------------------------------------------

void MWinButton::SetTextScale(float x, float y) {
  text_scale[0] = x;
  text_scale[1] = y;
}

void MWinButton::SetTextScale(const Vector2d* scale) {
  if (scale) {
    SetTextScale(scale->x, scale->y);
  } else {
    SetTextScale(1, 1);
  }
}

void MWinButton::GetTextScale(float* x, float* y) const {
  if (x) *x = text_scale[0];
  if (y) *y = text_scale[1];
}

// Gives the button's scale times the layout's, with 1 for a missing layout. The window ratios that
// UpdateTextFontColourAndScale also applies are not included.
void MWinButton::GetTextScaleIncludingOrientation(float* x, float* y) {
  MWinLayoutSettings* ls = GetLayoutSettings();
  float lx = ls ? ls->text_scale_x : 1, ly = ls ? ls->text_scale_y : 1;
  if (x) *x = text_scale[0] * lx;
  if (y) *y = text_scale[1] * ly;
}

// A negative channel keeps its current value, which is how the forms without alpha leave it alone:
// they pass -1.
void MWinButton::SetTextColour(float r, float g, float b, float a) {
  if (r >= 0) text_colour.r = r;
  if (g >= 0) text_colour.g = g;
  if (b >= 0) text_colour.b = b;
  if (a >= 0) text_colour.a = a;
  // In state 1 the button colour also tints the text. A text colour set later moves on to state 2,
  // where the button colour still counts for the rest but not for the text. The order of calls
  // matters, because SetColour goes back to state 1.
  if (colour_state == 1) colour_state = 2;
}

void MWinButton::SetTextColour(const ColourRGBA* colour) {
  if (colour) SetTextColour(colour->r, colour->g, colour->b, colour->a);
}

void MWinButton::SetTextColour(const ColourRGB* colour) {
  if (colour) SetTextColour(colour->r, colour->g, colour->b, -1.0f);
}

void MWinButton::SetTextColour(float r, float g, float b) { SetTextColour(r, g, b, -1.0f); }

// Sets alpha directly and leaves colour_state alone, so a tint by the button colour stays in
// force.
void MWinButton::SetTextTransparency(float a) { text_colour.a = a; }

void MWinButton::GetTextColour(ColourRGBA* out) const {
  if (out) *out = text_colour;
}

void MWinButton::SetTextScaleRelative(char pixel, char flag) {
  pixel_text_scale = pixel;
  // The flag changes nothing but this message; only pixel has an effect on the scale.
  if (flag) DebugErrorAlt(ENG_FUNC, "Check call.");
}

EngFont* MWinButton::GetTextFont() {
  // A font number of -2 means no font at all, and other negative numbers still go to GetFont.
  // Callers test the result for null.
  if (!mw || !mw->GetFonts() || font_num == -2) return nullptr;
  return mw->GetFonts()->GetFont(font_num);
}

// Copies the style's scale and colour once, so later changes to the style do not reach the button.
// The colour goes through SetTextColour, so a negative channel in the style keeps the button's own
// value and a tint of the text ends.
char MWinButton::UpdateButtonsTextStylesFromFontStyleID(const char* style) {
  if (MWinIsIDEmpty(style)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (!mw || !mw->GetFonts()) return 0;
  const MWinFontStyle* s = mw->GetFonts()->GetFontsFontStyle(font_num, style);
  if (!s) return 0;
  SetTextScale(s->scale_x, s->scale_y);
  SetTextColour(s->r, s->g, s->b, s->a);
  RenderNeeded();
  return 1;
}

// ---- Button colours --------------------------------------------------------------------------

void MWinButton::SetColour(float r, float g, float b, float a) {
  ColourRGBA c = {r, g, b, a};
  SetColour(&c);
}

// Null switches the colour off: GetColour then answers white, and neither text nor background is
// tinted. A colour sets state 1, which tints both until a text colour is set.
void MWinButton::SetColour(const ColourRGBA* colour) {
  if (!colour) {
    colour_state = 0;
  } else {
    colour_state = 1;
    button_colour = *colour;
  }
  UpdateButtonColour();
  RenderNeeded();
}

void MWinButton::SetColour(const ColourRGB* colour) {
  if (!colour) {
    button_colour = kWhite;
    colour_state = 0;
  } else {
    // Only three channels are given, so the alpha set before stays in force.
    button_colour.r = colour->r;
    button_colour.g = colour->g;
    button_colour.b = colour->b;
    colour_state = 1;
  }
  UpdateButtonColour();
  RenderNeeded();
}

void MWinButton::SetTransparency(float a) {
  // Calls that change nothing return here, so setting the same value again asks for no redraw.
  // Without a colour the button already counts as fully opaque.
  if (colour_state == 0 && a == 1.0f) return;
  if (colour_state != 0 && button_colour.a == a) return;
  // A text colour set after the button colour keeps the text untinted.
  if (colour_state == 0) colour_state = 1;
  button_colour.a = a;
  UpdateButtonColour();
  RenderNeeded();
}

void MWinButton::GetColour(ColourRGBA* out) const {
  if (out) *out = colour_state ? button_colour : kWhite;
}

// Never null: it points either at the button's own colour or at a static white. The first follows
// later changes and is valid only as long as the button.
const ColourRGBA* MWinButton::GetColour() const {
  static const ColourRGBA kNoColour = {1, 1, 1, 1};
  return colour_state ? &button_colour : &kNoColour;
}

float MWinButton::GetTransparency() const { return colour_state ? button_colour.a : 1.0f; }

void MWinButton::SetButtonColour(float r, float g, float b, float a) {
  ColourRGBA c = {r, g, b, a};
  SetButtonColour(&c);
}

void MWinButton::SetButtonColour(const ColourRGBA* colour) {
  if (!colour) {
    back_colour_on = 0;
    back_colour = kWhite;
    back_draw_colour = kWhite;
  } else {
    back_colour_on = 1;
    back_colour = *colour;
  }
  UpdateButtonColour();
  RenderNeeded();
}

// Keeps the product that RenderNormalBack draws with, so it must run after each change to either
// colour or to colour_state. A background red of 0.5 under a button red of 0.5 is drawn at 0.25;
// without a button colour the background colour is used as it is.
void MWinButton::UpdateButtonColour() {
  if (!back_colour_on) return;
  back_draw_colour = colour_state ? Times(back_colour, button_colour) : back_colour;
}

// ---- Picture --------------------------------------------------------------------------------------

void MWinButton::PictureReset() {
  // The pointers are simply dropped; the texture or picture they point to is not freed here.
  picture_state = 0;
  picture_blend = 0;
  picture_texture = nullptr;
  picture_set = nullptr;
  picture_tick = 0;
  picture_rect_on = 0;
  picture_rect = {0, 0, 1, 1};
  picture_borders_on = 0;
  for (float& b : picture_borders) b = 0;
  RenderNeeded();
}

char MWinButton::PictureAttachTextureToButton(EngTexture* texture, char blend_type) {
  if (!texture) {
    DebugErrorAlt(ENG_FUNC, "No texture");
    PictureReset();
    return 0;
  }
  // A texture that is not loaded only causes a warning and is attached all the same, unlike a null
  // one, which detaches the current picture.
  if (!texture->IsOk()) DebugErrorAlt(ENG_FUNC, "Warning: texture is not loaded");
  picture_set = nullptr;
  picture_texture = texture;
  picture_blend = blend_type;
  // The state is 4 plus the blend type for a texture, 2 for a picture and 0 for none.
  // CropRenderAreaToButtonNew2 reads it to tell whether a static text has something behind it.
  picture_state = static_cast<char>(4 + blend_type);
  // Coordinates set for an earlier texture do not carry over, so PictureSetTextureCoordinates has
  // to come after attaching. The borders are kept.
  picture_rect_on = 0;
  RenderNeeded();
  return 1;
}

char MWinButton::PictureSetBlendType(char blend_type) {
  if (!picture_texture) {
    DebugErrorAlt(ENG_FUNC, "No picture attached.");
    return 0;
  }
  picture_blend = blend_type;
  picture_state = static_cast<char>(4 + blend_type);
  return 1;
}

char MWinButton::PictureSetTextureCoordinates(float left, float top, float right, float bottom) {
  if (!picture_texture || !picture_texture->IsOk()) {
    DebugErrorAlt(ENG_FUNC, "Texture Not Ok");
    return 0;
  }
  picture_rect = {left, top, right, bottom};
  picture_rect_on = 1;
  return 1;
}

char MWinButton::PictureSetTextureCoordinates(const TexCoords* tc) {
  if (!tc) return PictureSetTextureCoordinates(0, 0, 1, 1);
  return PictureSetTextureCoordinates(tc->left, tc->top, tc->right, tc->bottom);
}

char MWinButton::PictureAttachPictureToButton(EngPicture* picture, char tick) {
  if (!picture) {
    DebugErrorAlt(ENG_FUNC, "No picture");
    PictureReset();
    return 0;
  }
  // Only one source is attached at a time. PictureDraw looks at the texture first, so an old one
  // left here would hide the picture.
  picture_texture = nullptr;
  picture_set = picture;
  picture_tick = tick;
  picture_state = 2;
  RenderNeeded();
  return 1;
}

void MWinButton::PictureSetBorders(float left, float top, float right, float bottom) {
  // Fixed now: later size changes do not move them.
  picture_borders[0] = left * 0.01f * actual_area.width;
  // The arguments are percentages of the button's size: a top border of 10 on a button 200 high
  // becomes 20.
  picture_borders[1] = top * 0.01f * actual_area.height;
  picture_borders[2] = right * 0.01f * actual_area.width;
  picture_borders[3] = bottom * 0.01f * actual_area.height;
  picture_borders_on = 1;
}

void MWinButton::PictureSetBorders(float x, float y) { PictureSetBorders(x, y, x, y); }

void MWinButton::PictureSetBorders(float all) { PictureSetBorders(all, all, all, all); }

void MWinButton::GetPictureBorders(float* left, float* top, float* right, float* bottom) const {
  if (left) *left = picture_borders[0];
  if (top) *top = picture_borders[1];
  if (right) *right = picture_borders[2];
  if (bottom) *bottom = picture_borders[3];
}

char MWinButton::PictureTick() {
  // Only a picture attached with tick on is advanced. One that is attached to two buttons in this
  // way is ticked by both of them.
  if (!picture_set || !picture_tick) return 0;
  picture_set->Tick(1.0f);
  return 1;
}

void MWinButton::PictureDraw() {
  if (!eng_main_device || (!picture_texture && !picture_set)) return;
  // Works on a copy, as the borders shrink the drawn area and not the button. An area at x 100 and
  // 200 wide with borders 20 and 30 is drawn at 120 with width 150.
  MWinArea area = actual_area;
  if (picture_borders_on) {
    area.x += picture_borders[0];
    area.y += picture_borders[1];
    area.width -= picture_borders[0] + picture_borders[2];
    area.height -= picture_borders[1] + picture_borders[3];
  }
  char blend_on = 0;
  int blend_src = 0, blend_dest = 0;
  // The blending in force is read here and put back at the end, so the picture's blend type does
  // not leak into whatever is drawn next.
  MWinDrawGetBlending(&blend_on, &blend_src, &blend_dest);
  if (picture_texture) {
    // A negative blend type draws the texture with blending switched off.
    if (picture_blend >= 0) {
      MWinDrawEnableBlending(picture_blend);
    } else {
      MWinDrawSetBlending(0, blend_src, blend_dest);
    }
    MWinDrawTexturePart(picture_texture, &area, picture_rect_on ? &picture_rect : nullptr, GetColour());
  } else {
    // A picture takes only the alpha of the button colour, not its red, green and blue as a
    // texture does; -1 is passed when no colour is set.
    MWinDrawPicture(picture_set, &area, colour_state ? button_colour.a : -1.0f);
  }
  MWinDrawSetBlending(blend_on, blend_src, blend_dest);
}

// ---- Drawing -------------------------------------------------------------------------------------------

MWinTextureState MWinButton::GetRenderState() const {
  // The order of the tests is the priority: an override of 0 or more beats everything, then
  // disabled beats pressed, and pressed beats active.
  if (override_render_state >= 0) return static_cast<MWinTextureState>(override_render_state);
  if (!enabled) return MWIN_TEX_STATE_DISABLED;
  if (pressed) return MWIN_TEX_STATE_PRESSED;
  if (active) return MWIN_TEX_STATE_HIGHLIGHTED;
  return MWIN_TEX_STATE_NORMAL;
}

void MWinButton::SetExtraRenderCB(void (*cb)(MWinButton*, MWinArea*, MWinTextureState, int, void*), int value,
                                  void* context) {
  extra_render_cb = cb;
  extra_render_value = value;
  extra_render_context = context;
}

char MWinButton::PrepareForRender() {
  // The alpha counts only while a button colour is set. A crop area without height would leave
  // nothing to see.
  if (!visible || (colour_state != 0 && button_colour.a == 0) || !eng_main_device || crop_area.height <= 0) return 0;
  return 1;
}

char MWinButton::Render() {
  if (!on_screen || !PrepareForRender()) return 0;
  char cropped = CropRenderAreaToButtonNew2();
  char drawn = RenderNoPrepare();
  // The crop is undone only if it was set, and it has to be, or the drawing that follows would be
  // cut to this button's area.
  if (cropped) RestoreAfterRenderAreaCrop();
  return drawn;
}

char MWinButton::RenderNoPrepare() {
  MWinTextureState state = GetRenderState();
  MWinDrawObject("button", id, state);
  // The drawing may run outside code (the extra callback): the state is
  // read before and nothing of the button after it.
  RenderBack(state);
  RenderText(state);
  if (extra_render_cb && kind != MWIN_BUTTON_PANEL) {
    // The callback gets a copy, so changing the area it is given does not move the button. Panels
    // are left out of this call.
    MWinArea area = actual_area;
    extra_render_cb(this, &area, state, extra_render_value, extra_render_context);
  }
  return 1;
}

char MWinButton::RenderOnTopOfOtherButtons() {
  return kind == MWIN_BUTTON_LIST ? ListRenderOnTopOfOtherButtons() : 0;
}

char MWinButton::RenderBack(MWinTextureState state) {
  switch (kind) {
    case MWIN_BUTTON_PANEL:
    case MWIN_BUTTON_CHOICE:
    case MWIN_BUTTON_LIST:
      return RenderKindBack(state);
    default: {
      // The kind's extra part (the check box's box, the pie, the range's
      // bar) lies over the normal background.
      char drawn = RenderNormalBack(state);
      RenderKindExtra(state);
      // Drawn last of the three, so the picture covers the background and the kind's extra part,
      // and the text drawn afterwards lies on top of it.
      PictureDraw();
      return drawn;
    }
  }
}

char MWinButton::RenderNormalBack(MWinTextureState state) {
  // Handheld layouts have no pointer to highlight with.
  if (state == MWIN_TEX_STATE_HIGHLIGHTED && IS_HANDHELD()) state = MWIN_TEX_STATE_NORMAL;
  return RenderNormalBack(state, &actual_area);
}

char MWinButton::RenderNormalBack(MWinTextureState state, const MWinArea* area) {
  if (!area || !mw || !mw->GetTextures()) return 0;
  // A background colour wins, already multiplied by the button colour; otherwise the button colour
  // is used alone, or none.
  const ColourRGBA* colour = back_colour_on ? &back_draw_colour : (colour_state ? &button_colour : nullptr);
  if (!custom_back_on) {
    if (back_texbut_num < 0) return 0;
    return mw->GetTextures()->DrawTextureButton(back_texbut_num, state, area, colour);
  }
  // A state outside 0 to 3 uses slot 0, and a state with neither file nor borrowed texture uses
  // the normal one. A custom background therefore needs no more than its normal state filled in.
  const _MWinButtonCustomState* s = &custom_states[state >= 0 && state <= 3 ? state : 0];
  if (!s->file[0] && !s->borrowed) s = &custom_states[MWIN_TEX_STATE_NORMAL];
  // A named file takes precedence over a borrowed texture. If the file's texture is missing,
  // nothing is drawn and the borrowed one is not tried.
  EngTexture* texture = s->file[0] ? s->owned : s->borrowed;
  if (!texture) return 0;
  ColourRGBA c = Times(s->colour, colour ? *colour : kWhite);
  return MWinDrawTexturePart(texture, area, &s->rect, &c);
}

char MWinButton::RenderNormalBack(MWinTextureState state, float x, float y, float w, float h) {
  MWinArea area = {x, y, w, h};
  return RenderNormalBack(state, &area);
}

void MWinButton::RenderText(MWinTextureState state) {
  UpdateTextFontColourAndScale();
  switch (kind) {
    case MWIN_BUTTON_TEXT_EDIT:
    case MWIN_BUTTON_LIST:
    case MWIN_BUTTON_CHECK_BOX:
    case MWIN_BUTTON_CHOICE:
    case MWIN_BUTTON_PANEL:
    case MWIN_BUTTON_RANGE:
      RenderKindText(state);
      break;
    default:
      RenderNormalOrMultilineText();
      break;
  }
}

void MWinButton::RenderNormalOrMultilineText() {
  // Multiline wins over scrolling, and the normal texts are drawn only without either.
  if (multiline) {
    RenderMultilineText();
  } else if (scrolling_text) {
    RenderScrollingText();
  } else {
    RenderNormalText();
  }
}

void MWinButton::RenderNormalText() { RenderNormalTextInArea(&actual_area); }

void MWinButton::RenderNormalTextInArea(const MWinArea* area) {
  if (!mw || !area) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  // Two lines are moved by the same distance up and down from the middle. With an offset of 12 and
  // scales of 1, d is -12: the first line goes 12 up and the second 12 down. A single first line
  // is not moved.
  float d = ls ? -(ls->two_line_offset * text_scale[1]) : 0;
  if (ls && ls->text_scale_y > 0) d *= ls->text_scale_y;
  const char* first = nullptr;
  const char* second = nullptr;
  if (!lang_token_on) {
    first = DrawnText(0);
    // Without a token the second text shows only together with a first. A token with two sub texts
    // may show either one alone.
    second = first ? DrawnText(1) : nullptr;
  } else if (sub_text_count == 2) {
    first = DrawnText(0);
    second = DrawnText(1);
  } else if (sub_text_count == 1) {
    first = DrawnText(0);
  } else {
    // A token with any other number of sub texts draws nothing here.
    return;
  }
  if (!first && !second) return;
  MWinArea above = {0, second ? d : 0, 0, 0};
  MWinArea below = {0, -d, 0, 0};
  if (first) mw->RenderText(font_num, text_align, text_margin, area, &above, first, 0, 1, shrink_to_fit);
  if (second) mw->RenderText(font_num, text_align, text_margin, area, &below, second, 0, 1, shrink_to_fit);
}

void MWinButton::RenderNormalText(const char* text) {
  if (mw) mw->RenderText(font_num, text_align, text_margin, &actual_area, nullptr, text, 0, 1, shrink_to_fit);
}

void MWinButton::RenderMultilineText() {
  const char* text = DrawnText(0);
  if (text) RenderMultilineText(text);
}

void MWinButton::RenderMultilineText(const char* text) {
  if (mw) mw->RenderMultilineText(font_num, text_align, text_margin, &actual_area, nullptr, text, 0, 0, 1);
}

void MWinButton::RenderScrollingText() {
  if (!mw || !scrolling_text) return;
  // The running text shows a little beyond the area on both sides.
  char cropped = CropRenderAreaToArea(actual_area.x - 40, actual_area.y, actual_area.width + 80, actual_area.height);
  MWinArea offset = {-scrolling_pos, 0, 0, 0};
  mw->RenderText(font_num, MWIN_TEXT_ALIGN_LEFT, text_margin, &actual_area, &offset, scrolling_text, 0, 1, 0);
  if (cropped) {
    // CropRenderAreaToArea answers 1 even when it set no crop, so the toolkit's setting decides
    // what to go back to: the button's own crop, which the wider one replaced and the rest of the
    // drawing needs, or none.
    if (mw->IsCropButtonsOn()) {
      CropRenderAreaToButtonNew2();
    } else {
      RestoreAfterRenderAreaCrop();
    }
  }
}

// Fonts are shared through the toolkit, so this must run before each measuring or drawing of the
// button's text. The scale is a product: a button scale of 1.5 and a layout scale of 0.8 give 1.2,
// and the window ratios are multiplied in after that where they apply.
void MWinButton::UpdateTextFontColourAndScale() {
  EngFont* font = GetTextFont();
  if (!font) return;
  UpdateTextFontColour(font, nullptr);
  float sx = text_scale[0], sy = text_scale[1];
  MWinLayoutSettings* ls = GetLayoutSettings();
  // The layout's scales are used only if both are above 0, so an unset one cannot shrink the text
  // to nothing.
  if (ls && ls->text_scale_x > 0 && ls->text_scale_y > 0) {
    sx *= ls->text_scale_x;
    sy *= ls->text_scale_y;
  }
  char auto_resize = (window && window->IsAutoResizing()) ? 1 : 0;
  if (pixel_text_scale) {
    sx *= eng_main_window_x_ratio_inv;
    sy *= eng_main_window_y_ratio_inv;
  }
  if (auto_resize) {
    sx *= eng_main_window_x_widescreen_ratio;
    sy *= eng_main_window_y_narrowscreen_ratio;
  }
  font->SetScale(sx, sy);
}

// A colour passed in replaces both the text colour and its tint. The fading of a disabled button
// applies in either case: alpha 0.8 with a disabled_text_alpha of 0.5 gives 0.4.
void MWinButton::UpdateTextFontColour(EngFont* font, const ColourRGBA* colour) {
  if (!font) return;
  ColourRGBA c;
  if (colour) {
    c = *colour;
  } else {
    c = text_colour;
    if (colour_state == 1) c = Times(c, button_colour);
  }
  if (!enabled && mw) c.a *= mw->GetSettings()->disabled_text_alpha;
  font->SetColour(c.r, c.g, c.b, c.a);
}

// ---- Cropping -------------------------------------------------------------------------------------------

// Whether the device's viewport is a part of the screen.
static char ViewportIsPart() {
  _EngDeviceViewport vp = {};
  return MWinDrawGetViewport(&vp) ? 0 : 1;
}

// Returns 1 only if a crop was really set; the caller then has to undo it with
// RestoreAfterRenderAreaCrop.
char MWinButton::CropRenderAreaToButtonNew2() {
  if (!mw || !mw->IsCropButtonsOn()) return 0;
  // A static text with nothing behind it is drawn whole.
  if (kind == MWIN_BUTTON_STATIC_TEXT && back_texbut_num < 0 && !custom_back_on && !picture_state) return 0;
  MWinDrawCrop(&crop_area, ViewportIsPart());
  return 1;
}

void MWinButton::RestoreAfterRenderAreaCrop() { MWinDrawCrop(nullptr, 0); }

void MWinButton::RestoreAfterRender() { RestoreAfterRenderAreaCrop(); }

char MWinButton::CropRenderAreaToWindow() { return CropRenderAreaToArea(nullptr); }

char MWinButton::CropRenderAreaToArea(const MWinArea* area) {
  // A null area stands for the window's own, so a window is required even when an area is given.
  if (!eng_main_device || !window) return 0;
  if (mw && mw->IsCropButtonsOn()) MWinDrawCrop(area ? area : window->GetActualArea(), ViewportIsPart());
  return 1;
}

char MWinButton::CropRenderAreaToArea(float x, float y, float w, float h) {
  MWinArea area = {x, y, w, h};
  return CropRenderAreaToArea(&area);
}

// ---- The kinds' own drawing ------------------------------------------------------------------------------

// The background of the panel, the choice and the drop-down list.
char MWinButton::RenderKindBack(MWinTextureState state) {
  switch (kind) {
    case MWIN_BUTTON_PANEL:
      PanelRenderBack(state);
      return 1;
    case MWIN_BUTTON_CHOICE:
      ChoiceRenderBacks(state);
      return 1;
    // RenderBack sends only panels, choices and lists here, so what is left is the list.
    default:
      return ListRenderBack(state);
  }
}

void MWinButton::RenderKindText(MWinTextureState state) {
  switch (kind) {
    case MWIN_BUTTON_TEXT_EDIT:
      TextEditRenderText();
      break;
    case MWIN_BUTTON_LIST:
      ListRenderText();
      break;
    case MWIN_BUTTON_CHECK_BOX:
      CheckboxRenderText(state);
      break;
    case MWIN_BUTTON_CHOICE:
      ChoiceRenderText();
      break;
    case MWIN_BUTTON_PANEL:
      PanelRenderText();
      break;
    // The range arrives here from RenderText, as its text is drawn like that of a plain button.
    default:
      RenderNormalOrMultilineText();
      break;
  }
}

void MWinButton::RenderKindExtra(MWinTextureState state) {
  switch (kind) {
    case MWIN_BUTTON_CHECK_BOX:
      CheckboxRenderButton(state);
      break;
    case MWIN_BUTTON_PIE:
      PieRenderButton(state);
      break;
    case MWIN_BUTTON_RANGE:
      RangeRenderButton(state);
      break;
    default:
      break;
  }
}

char MWinButton::DrawStdTexBut(int slot, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour) {
  if (!mw || !mw->GetTextures() || !area) return 0;
  MWinTextures* t = mw->GetTextures();
  // The slot is turned into a texture button number at each draw, so a change of the standard
  // textures shows at the next one.
  return t->DrawTextureButton(t->GetStandardTexButNum(slot), state, area, colour);
}

// ---- The toolkit's text drawing ---------------------------------------------------------------------------

void MWin::RenderText(int font, MWinTextAlign align, float margin, const MWinArea* area, const MWinArea* offset,
                      const char* text, char flag, char prepare, char shrink_to_fit) {
  if (!area) return;
  RenderTextPart(font, align, margin, area->x, area->y, area->width, area->height, offset, text, 0, flag, prepare,
                 shrink_to_fit);
}

void MWin::RenderText(int font, MWinTextAlign align, float margin, float x, float y, float w, float h,
                      const MWinArea* offset, const char* text, char flag, char prepare, char shrink_to_fit) {
  RenderTextPart(font, align, margin, x, y, w, h, offset, text, 0, flag, prepare, shrink_to_fit);
}

// The x a line of text is anchored at.
static float AnchorX(MWinTextAlign align, float x, float w, float margin) {
  // A centred line ignores the margin. For x 100, width 200 and margin 10 the anchors are 200 for
  // centre, 290 for right and 110 for left, which also serves any other value.
  if (align == MWIN_TEXT_ALIGN_CENTRE) return x + w * 0.5f;
  if (align == MWIN_TEXT_ALIGN_RIGHT) return x + w - margin;
  return x + margin;
}

void MWin::RenderTextPart(int font_num, MWinTextAlign align, float margin, float x, float y, float w, float h,
                          const MWinArea* offset, const char* text, int count, char, char prepare,
                          char shrink_to_fit) {
  if (!text || !text[0] || !fonts) return;
  EngFont* font = fonts->GetFont(font_num);
  if (!font) return;
  // Callers pass the margin unscaled; it is multiplied by the widescreen ratio only here and in
  // RenderMultilineText.
  margin *= eng_main_window_x_widescreen_ratio;
  if (offset) {
    x += offset->x;
    y += offset->y;
  }
  float saved_x = 1, saved_y = 1;
  char squeezed = 0;
  if (shrink_to_fit) {
    // A centred text needs the margin free on both sides, the others only on the side they are
    // anchored to. With width 200 and margin 10 a centred text has 180 available.
    float available = w - margin;
    if (align == MWIN_TEXT_ALIGN_CENTRE) available -= margin;
    float width = font->GetStringWidth(text);
    // Text is only ever squeezed, not stretched. A text 240 wide with 180 available gets its x
    // scale multiplied by 0.75, and its height stays. An area narrower than its margins would give
    // a zero or negative scale, so the text is then drawn at its normal width.
    if (width > 0 && width >= available && available > 0) {
      font->GetScale(&saved_x, &saved_y);
      font->SetScale(available / width * saved_x, saved_y);
      squeezed = 1;
    }
  }
  MWinDrawText(font, AnchorX(align, x, w, margin), y + h * 0.5f, align, text, count, prepare);
  // The font is shared, so the scale is put back, or the next text drawn with it would be squeezed
  // too.
  if (squeezed) font->SetScale(saved_x, saved_y);
}

void MWin::RenderMultilineText(int font_num, MWinTextAlign align, float margin, const MWinArea* area,
                               const MWinArea* offset, const char* text, char, char, char prepare) {
  if (!area || !text || !text[0] || !fonts) return;
  EngFont* font = fonts->GetFont(font_num);
  if (!font) return;
  margin *= eng_main_window_x_widescreen_ratio;
  float x = area->x, y = area->y;
  if (offset) {
    x += offset->x;
    y += offset->y;
  }
  // Multiline text starts at the top of the area, whereas a single line is placed at the middle of
  // its height.
  MWinDrawMultilineText(font, AnchorX(align, x, area->width, margin), y, area->width, area->height, align, text,
                        prepare);
}
