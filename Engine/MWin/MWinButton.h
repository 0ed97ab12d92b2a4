// The toolkit's one widget class. Every control of a window is an
// MWinButton; its kind (MWinButtonType) selects the behaviour, and a few
// kinds are subclasses that override the virtual operations. A button lives
// in the button list of an MWinGroup of an MWinWindow and is created by the
// window's adders.
//
// MWinButton.cpp holds the record, construction and destruction, the
// design, actual and crop areas, the background and font choice;
// MWinButtonText.cpp the texts, colours, the picture and the drawing (and the
// toolkit's text drawing, MWin::RenderText...); MWinButtonInput.cpp input,
// callbacks, the still-exists check and registered variables.
#ifndef MWIN_BUTTON_H
#define MWIN_BUTTON_H

#include "EngMath.h"
#include "EngTexture.h"
#include "MWinUtils.h"

class EngFont;
class EngPicture;

// The longest text SetTextPrintf keeps, and the size of the one buffer all
// buttons format into.
#define MWIN_PRINTF_TEXT_MAX 510
#define MWIN_PRINTF_BUFFER_SIZE 611

// Where a button was, so that code that called out of the toolkit can ask
// afterwards whether the very same button still exists. Kept by the caller
// (on its stack), so nested call-outs do not disturb each other.
struct MWinStillExistsInfo {
  MWinID collection_id;
  MWinID window_id;
  MWinID button_id;
  MWin* mw;
  EngUInt64 serial;
};

// One look state of a custom background.
struct _MWinButtonCustomState {
  char file[256];
  char with_alpha;
  char alpha_kind;
  char flag;
  TexCoords rect;
  ColourRGBA colour;
  EngTexture* owned;     // loaded from the file
  EngTexture* borrowed;  // the caller's
};

// Tags of a registered (bound) program variable.
enum _MWinVarType : EngInt32 {
  MWIN_VAR_NONE = 0,
  MWIN_VAR_CHAR = 1,
  MWIN_VAR_UCHAR = 2,
  MWIN_VAR_INT = 3,
  MWIN_VAR_INT16 = 4,
  MWIN_VAR_UINT16 = 5,
  MWIN_VAR_INT8 = 6,
  MWIN_VAR_UINT8 = 7,
  MWIN_VAR_INT32 = 8,
  MWIN_VAR_UINT32 = 9,
  MWIN_VAR_FLOAT = 10,
  MWIN_VAR_TWO_FLOATS = 11,
  MWIN_VAR_COLOUR_RGB = 12,
};

// A bound variable with its multiplier; the kinds that hold a value write it
// here when it changes.
struct _MWinRegisteredVar {
  EngInt32 tag;
  void* var;
  void* var2;
  union {
    EngInt32 i;
    EngInt16 i16;
    EngUInt16 u16;
    EngUInt32 u32;
    float f;
  } mult;
};

class MWinButton {
 public:
  MWinButton(MWin* mw, const char* id, MWinGroup* group, MWinButtonType kind, const char* texbut, const char* text,
             float x, float y, float w, float h);
  virtual ~MWinButton();

  // ---- Virtual operations (the kinds override them) ----
  // (Re)loads the custom background textures, then updates the areas.
  virtual char CreateGraphicsObjects();
  virtual void DestroyGraphicsObjects();
  // Called at the end of every area update.
  virtual void PositionUpdated();
  virtual char Tick();
  virtual char Render();
  virtual char HandleMouseButtonPressed(char button, char down, char flag);
  virtual char HandleMouseButtonDoubleClicked(char button);
  virtual void HandleMouseButtonPressCanceled();
  virtual char HandleMouseMove();
  virtual char HandleMouseWheel(int delta);
  virtual char HandleKeyDown(int key);
  virtual char HandleKeyDownUChar(unsigned char c);
  virtual char HandleKeyUp(int key);
  virtual char KeepFocusOnMouseMove();
  virtual void Activate();
  virtual void Deactivate();

  // ---- Identity ----
  // 1 while constructed with a valid stamp pair.
  char AreWeStillCreatedOk() const;
  const char* GetID() const { return id; }
  MWinButtonType GetKind() const { return kind; }
  MWin* GetMWin() const { return mw; }
  MWinWindow* GetWindow() const { return window; }
  MWinGroup* GetGroup() const { return group; }
  MWinButton* GetNext() const { return next; }
  MWinButton* GetPrev() const { return prev; }
  // A number no other button of the run had.
  EngUInt64 GetSerial() const { return serial; }
  // Live buttons: construction adds one, destruction takes one.
  static int total_buttons_created;

  // The layout settings of the button's collection's layout (or the
  // toolkit's current one); null without a toolkit.
  MWinLayoutSettings* GetLayoutSettings();

  // ---- Design area (each setter finishes with the area update) ----
  // A negative width or height takes the layout's standard size; both are
  // then raised to at least 2.
  void SetOrigPos(float x, float y, float w, float h);
  void SetOrigPos(int x, int y, int w, int h);
  void SetOrigPos(float x, float y);
  void SetOrigPos();
  void SetOrigXPos(float x);
  void SetOrigYPos(float y);
  void SetOrigWidth(float w);
  void SetOrigHeight(float h);
  void SetOrigArea(MWinArea area);
  void SetOrigArea(const MWinArea* area);
  void SetOrigPosNoBoundsCheck(float x, float y, float w, float h);
  void SetOrigPosNoBoundsCheck(const MWinArea* area);
  // -9999 keeps a side.
  void SetOrigBoundingBox(int left, int top, int right, int bottom);
  void GetOrigBoundingBox(int* left, int* top, int* right, int* bottom) const;
  void GetOrigPos(float* x, float* y, float* w, float* h) const;
  void GetOrigPos(int* x, int* y, int* w, int* h) const;
  char GetOrigArea(MWinArea* out) const;
  const MWinArea* GetOrigArea() const { return &design_area; }
  void GetActualPos(float* x, float* y, float* w, float* h) const;
  char GetActualArea(MWinArea* out) const;
  const MWinArea* GetActualArea() const { return &actual_area; }
  const MWinArea* GetCropArea() const { return &crop_area; }
  char IsOnScreen() const { return on_screen; }
  float GetTextMargin() const { return text_margin; }
  void UpdateActualArea();
  float GetAutoResizeScaleX() const;
  float GetAutoResizeScaleY() const;

  // ---- Visibility and window roles ----
  void Hide();
  char IsVisible() const { return visible; }
  void SetVisibleFlag(char on) { visible = on; }
  char SetEscapeButtonForParentWindow();
  char SetDefaultButtonForParentWindow();
  char IsEscapeButtonOfParentWindow();
  char IsDefaultButtonOfParentWindow();
  char IsHideButtonOfParentWindow();
  char IsExtraButtonOfParentWindow();

  // ---- Background ----
  char SetBackTexButToTexBut(const char* texbut);
  char SetBackTexButToDefault();
  char SetBackTexButToNone();
  // A texture button given by number (the window's title-bar buttons).
  void SetBackTexButNum(int num);
  char HasBackTex() const { return back_texbut_num >= 0 ? 1 : 0; }
  int GetBackTexButNum() const { return back_texbut_num; }
  const char* GetBackTexButID() const { return back_texbut_id; }
  char IsCustomBackOn() const { return custom_back_on; }
  char IsDefaultBackOn() const { return default_back; }
  // A custom background for one look state (-1: the normal state) from an
  // image file: clears the other background choices and loads the textures
  // at once. An empty file name leaves the button without background (1);
  // a failing load switches the custom background off (0).
  char SetBackTexButToCustom(MWinTextureState state, const char* file, char with_alpha, char alpha_kind, char flag,
                             float left, float top, float right, float bottom, float r, float g, float b, float a);
  char SetBackTexButToCustom(const char* file, char with_alpha, char alpha_kind, char flag, float left, float top,
                             float right, float bottom);
  char SetBackTexButToCustom(const char* file, char with_alpha, char alpha_kind, char flag);
  char SetBackTexButToCustom(const char* file);
  // The same with a texture the caller owns and keeps alive.
  char SetBackTexButToCustomTexP(MWinTextureState state, EngTexture* texture, char flag, float left, float top,
                                 float right, float bottom, float r, float g, float b, float a);
  char SetBackTexButToCustomTexP(EngTexture* texture);
  // (Re)loads the textures of the custom background's files.
  char CreateCustomTexBut();
  // Releases the textures loaded for the custom background.
  void DestroyCustomTexBut();
  // The normal state's file while the custom background is on, else null.
  const char* GetBackCustomTexButFilename() const;

  // ---- Font ----
  char SetFont(const char* font);
  int GetFontNum() const { return font_num; }

  // ---- Stored texts (0 main, 1 second) ----
  char AllocAndSetText(int n, const ENG_CHAR* text);
  char FreeText(int n);
  void FreeTexts();
  void SetText(const char* text);
  void SetText2(const char* text);
  void SetTexts(const char* text, const char* text2);
  // Formats into the one buffer shared by all buttons and keeps at most 510
  // characters. Outside text (a name, a server's reply) goes in as an
  // argument, never as the format.
  void SetTextPrintf(const char* format, ...) ENG_PRINTF(2, 3);
  void SetMultilineTextPrintf(const char* format, ...) ENG_PRINTF(2, 3);
  void SetMultilineText(const char* text);
  void SetTextToMultiline(char on) { multiline = on; }
  char IsMultiline() const { return multiline; }
  // The texts drawn become the token's sub-texts; 0 (token off) when the
  // language texts are not set up or the token is empty, too long or unknown.
  char SetTextLanguageToken(const char* token);
  char IsLanguageTokenOn() const { return lang_token_on; }
  int GetNumSubTexts() const { return sub_text_count; }
  char HasText(int n);
  char HasText() { return HasText(0); }
  char HasText2() { return HasText(1); }
  const char* GetTextP(int n);
  const char* GetTextP() { return GetTextP(0); }
  const char* GetTextP2() { return GetTextP(1); }
  int GetTextLength(int n) const { return (n == 0 || n == 1) ? text_lengths[n] : 0; }
  // The single-line main text's width in its user font at the button's
  // text scale; 0 for multiline text, no text, the standard font or none.
  float GetTextWidth();
  // The word-wrapped main text's size in the actual area (multiline buttons
  // with a text and a font; else both 0 and result 0).
  char CalcMultilineTextBoxSize(float* w, float* h);
  // The horizontal text limits, made symmetric (the larger inset on both
  // sides); a negative margin takes the button's text margin.
  void GetTextXLimits(float* left, float* right, float margin);
  // Ticker mode: the text runs from right to left at `speed` (units per
  // sixtieth of a second).
  void SetScrollingText(const char* text, float speed, char start_outside);
  void ScrollingTextTick();
  float GetScrollingTextPos() const { return scrolling_pos; }

  // ---- Text look ----
  void SetTextScale(float x, float y);
  // Null: 1, 1.
  void SetTextScale(const Vector2d* scale);
  void GetTextScale(float* x, float* y) const;
  void GetTextScaleNoOrientation(float* x, float* y) const { GetTextScale(x, y); }
  // Times the layout's text scales.
  void GetTextScaleIncludingOrientation(float* x, float* y);
  void SetTextAlign(MWinTextAlign align) { text_align = align; }
  MWinTextAlign GetTextAlign() const { return text_align; }
  // Each component is taken only when 0 or more. Every setter but
  // SetTextTransparency stops the button colour from tinting the text.
  void SetTextColour(float r, float g, float b, float a);
  void SetTextColour(const ColourRGBA* colour);
  void SetTextColour(const ColourRGB* colour);
  void SetTextColour(float r, float g, float b);
  void SetTextTransparency(float a);
  void GetTextColour(ColourRGBA* out) const;
  const ColourRGBA* GetTextColour() const { return &text_colour; }
  // The colour state: 0 no button colour; 1 it tints the text; 2 it does not.
  char HasTextColour() const { return colour_state; }
  void SetTextScaleRelative(char pixel, char flag);
  // The font of the button's font number (null for none).
  EngFont* GetTextFont();
  // Text scale and colour from a named style of the button's font.
  char UpdateButtonsTextStylesFromFontStyleID(const char* style);
  void SetShrinkToFit(char on) { shrink_to_fit = on; }
  char GetShrinkToFit() const { return shrink_to_fit; }
  // After a language change: the texts are read again.
  void NewLanguageSet();

  // ---- Button colours ----
  // Multiplies background, picture and (until a text colour is set) text;
  // alpha 0 hides the button. Null: no colour.
  void SetColour(float r, float g, float b, float a);
  void SetColour(const ColourRGBA* colour);
  void SetColour(const ColourRGB* colour);
  void SetTransparency(float a);
  void GetColour(ColourRGBA* out) const;
  const ColourRGBA* GetColour() const;
  float GetTransparency() const;
  // A multiplier of the background only (null: off).
  void SetButtonColour(float r, float g, float b, float a);
  void SetButtonColour(const ColourRGBA* colour);
  void UpdateButtonColour();
  const ColourRGBA* GetBackDrawColour() const { return &back_draw_colour; }

  // ---- Picture (over the background; textures and sets are borrowed) ----
  char PictureAttachTextureToButton(EngTexture* texture, char blend_type);
  char PictureSetBlendType(char blend_type);
  char PictureSetTextureCoordinates(float left, float top, float right, float bottom);
  char PictureSetTextureCoordinates(const TexCoords* tc);
  char PictureAttachPictureToButton(EngPicture* picture, char tick);
  // Percentages of the current actual width (left, right) and height (top,
  // bottom), turned into virtual units now.
  void PictureSetBorders(float left, float top, float right, float bottom);
  void PictureSetBorders(float x, float y);
  void PictureSetBorders(float all);
  void GetPictureBorders(float* left, float* top, float* right, float* bottom) const;
  void PictureRemoveTextureFromButton() { PictureReset(); }
  void PictureReset();
  char PictureExists() const { return picture_state; }
  char PictureTick();
  void PictureDraw();

  // ---- Drawing ----
  // The look state: the forced one, else disabled, pressed, active, normal.
  MWinTextureState GetRenderState() const;
  // Draws without the preparation (no visibility, transparency or crop test
  // and no crop): the window's own title-bar buttons.
  char RenderNoPrepare();
  // The part drawn over the other buttons of the group (an open list); 1
  // when it drew.
  char RenderOnTopOfOtherButtons();
  void SetOverrideRenderState(int state) { override_render_state = state; }
  void SetExtraRenderCB(void (*cb)(MWinButton* button, MWinArea* area, MWinTextureState state, int value,
                                   void* context),
                        int value, void* context);
  // The steps of drawing, also used by the kinds.
  char RenderBack(MWinTextureState state);
  void RenderText(MWinTextureState state);
  char RenderNormalBack(MWinTextureState state);
  char RenderNormalBack(MWinTextureState state, const MWinArea* area);
  char RenderNormalBack(MWinTextureState state, float x, float y, float w, float h);
  void RenderNormalOrMultilineText();
  void RenderNormalText();
  void RenderNormalText(const char* text);
  void RenderMultilineText();
  void RenderMultilineText(const char* text);
  void RenderScrollingText();
  // Puts the button's text scale and colour into its font.
  void UpdateTextFontColourAndScale();
  void UpdateTextFontColour(EngFont* font, const ColourRGBA* colour);
  // 0 when nothing is to be drawn (hidden, invisible colour, no device, an
  // empty crop).
  char PrepareForRender();
  // Crops to the crop area while the toolkit crops buttons; 1 when cropped.
  char CropRenderAreaToButtonNew2();
  void RestoreAfterRenderAreaCrop();
  void RestoreAfterRender();
  char CropRenderAreaToWindow();
  char CropRenderAreaToArea(const MWinArea* area);
  char CropRenderAreaToArea(float x, float y, float w, float h);

  // ---- State ----
  char IsActive() const { return active; }
  char IsPressed() const { return pressed; }
  void SetPressedFlag(char on) { pressed = on; }
  char IsEnabled() const { return enabled; }
  char IsSetUp() const { return set_up; }
  void SetSetUpFlag(char on) { set_up = on; }
  char IsEditing() const { return editing; }
  // Ends text editing (the text-edit kind completes it).
  void StopEditing();
  // 1 while a drop-down list is open.
  char IsListOpen() const { return list_open; }
  char GetPressState() const { return press_state; }
  void SetPressState(char state) { press_state = state; }
  void SetCallbackOnPress(char on) { callback_on_press = on; }
  char GetColourState() const { return colour_state; }

  // ---- Input filters (each also needs the set-up flag) ----
  char ShouldHandleMouseButtonPressed(char button, char down, char flag);
  char ShouldHandleMouseButtonDoubleClicked(char button);
  char ShouldHandleMouseMove();
  char ShouldKeepFocusOnMouseMove();
  char ShouldHandleMouseWheel();
  char ShouldHandleKeyDown();
  char ShouldHandleKeyDownUChar();
  char ShouldHandleKeyUp();
  char ShouldTick();
  // Keys handled elsewhere by the window: handled gives 1, else the
  // key-down callback decides.
  char PostHandleKeyDown(int key, char handled);

  // ---- Enabling and tab stops ----
  void Enable();
  void Disable();
  char IsATabStop();

  // ---- Callbacks (a button holds at most one) ----
  char SetCallback(MWIN_BUTTON_CB cb, int a, int b, char refuse_with_controller = 0);
  char SetCallback(MWIN_BUTTON_CB_2 cb, int a, int b, void* context, char refuse_with_controller = 0);
  char SetPlainCallback(MWIN_BUTTON_PLAIN_CB cb);
  char SetPlainCallback(MWIN_BUTTON_PLAIN_CB_2 cb, void* context);
  void RemoveAllCallbacks();
  // Sets a context callback even when the window has a controller (the
  // window's hide and extra buttons).
  void SetPlainCallbackDirect(MWIN_BUTTON_PLAIN_CB_2 cb, void* context);
  void SetMouseWheelCallback(MWIN_BUTTON_WHEEL_CB cb) { wheel_cb = cb; }
  void SetKeyDownCB(MWIN_BUTTON_KEY_DOWN_CB cb) { key_down_cb = cb; }
  char HasCallback();
  void FillCallbackInfo(MWinButtonCallbackInfo* info);
  // Delivers an event now: to the window's controller, else to the button's
  // own callback. 1 when delivered and the button still exists afterwards.
  char CallCallback();
  char CallCallback(MWinButtonCallbackInfo* info);
  void* GetCallbackContext() const { return callback_context; }

  // ---- Still-exists check ----
  void FillStillExistsCheckInfo(MWinStillExistsInfo* info);
  // 1 only when the toolkit is on and the recorded IDs lead to this very
  // button; nothing of the button is read unless the lookup found it.
  char DoWeStillExist(const MWinStillExistsInfo* info);

  // ---- Registered variables ----
  char RegisterCharVariable(char* var);
  char RegisterUnsignedCharVariable(unsigned char* var);
  char RegisterIntVariable(int* var, int mult);
  char RegisterInt16Variable(short* var, short mult);
  char RegisterUInt16Variable(unsigned short* var, unsigned short mult);
  char RegisterInt8Variable(signed char* var);
  char RegisterUInt8Variable(unsigned char* var);
  char RegisterLongVariable(int* var, int mult);
  char RegisterUnsignedLongVariable(unsigned int* var, unsigned int mult);
  char RegisterFloatVariable(float* var, float mult);
  char RegisterTwoFloatVariables(float* var, float* var2, float mult);
  char RegisterColourRGBVariable(ColourRGB* var);
  const _MWinRegisteredVar* GetRegisteredVar() const { return &registered; }

  // ---- Used by the window and group ----
  // Links of the group's list (set by MWinGroup and MWinWindow).
  void SetLinks(MWinGroup* g, MWinButton* p, MWinButton* n) {
    group = g;
    prev = p;
    next = n;
  }
  void SetPrev(MWinButton* p) { prev = p; }
  void SetNext(MWinButton* n) { next = n; }
  // Before the button leaves the toolkit: the window forgets it in its
  // escape, default, hide and extra roles and a message queued for it is
  // dropped. Only the parents are touched here, while they surely exist.
  void PrepareForRemoval();

 protected:
  void ResetFields();
  // The kind-specific set-up.
  void Reset();
  // The push button's base press and key handling.
  char HandleBasePress(char down);
  // A redraw request to the program.
  void RenderNeeded();
  // 1 with a window; else "No parent" is logged under `func`.
  char HasParent(const char* func) const;
  // Releases the custom background (textures and records) and switches it
  // off.
  void ReleaseCustomBack();
  // No texture button, no default, no custom background (its records stay).
  void ClearBackChoices();
  // The main text and the second text as drawn (the token's sub-texts while
  // a token is on); null when there is none.
  const char* DrawnText(int n);
  // The kinds with a background, text or extra part of their own.
  char RenderKindBack(MWinTextureState state);
  void RenderKindText(MWinTextureState state);
  void RenderKindExtra(MWinTextureState state);

  // ---- Record ----
  char created;
  EngUInt16 creation_stamp;
  EngUInt16 check_stamp;
  EngUInt64 serial;
  char set_up;
  char active;
  char pressed;
  char enabled;
  char visible;
  char on_screen;
  char editing;
  char inside_enable;
  // Callbacks.
  MWIN_BUTTON_CB cb;
  MWIN_BUTTON_CB_2 cb_2;
  MWIN_BUTTON_PLAIN_CB plain_cb;
  MWIN_BUTTON_PLAIN_CB_2 plain_cb_2;
  void* callback_context;
  MWIN_BUTTON_WHEEL_CB wheel_cb;
  // Kind blocks.
  char list_open;
  // Bound variable.
  _MWinRegisteredVar registered;
  char press_state;
  // Backgrounds.
  char custom_back_on;
  char default_back;
  _MWinButtonCustomState custom_states[4];
  EngInt32 override_render_state;
  MWIN_BUTTON_KEY_DOWN_CB key_down_cb;
  // Texts.
  char* texts[2];
  EngInt32 text_lengths[2];
  EngInt32 text_alloc_count;
  char callback_on_press;
  void (*extra_render_cb)(MWinButton* button, MWinArea* area, MWinTextureState state, int value, void* context);
  EngInt32 extra_render_value;
  void* extra_render_context;
  char pixel_text_scale;
  // Picture block.
  char picture_state;
  char picture_blend;
  EngTexture* picture_texture;
  EngPicture* picture_set;
  char picture_tick;
  float picture_rect_on;
  TexCoords picture_rect;
  float picture_borders_on;
  float picture_borders[4];
  char* scrolling_text;
  EngInt32 scrolling_text_length;
  float scrolling_speed;
  float scrolling_pos;
  // Identity and links.
  MWinID id;
  MWin* mw;
  MWinWindow* window;
  MWinGroup* group;
  MWinButton* prev;
  MWinButton* next;
  // Areas.
  MWinArea design_area;
  MWinArea actual_area;
  MWinArea crop_area;
  MWinButtonType kind;
  // Text look.
  float text_scale[2];
  ColourRGBA text_colour;
  char colour_state;
  ColourRGBA button_colour;
  char back_colour_on;
  ColourRGBA back_colour;
  ColourRGBA back_draw_colour;
  MWinID back_texbut_id;
  EngInt32 back_texbut_num;
  EngInt32 callback_values[2];
  MWinID font_id;
  EngInt32 font_num;
  MWinTextAlign text_align;
  char multiline;
  char shrink_to_fit;
  float text_margin;
  char lang_token_on;
  char lang_token[64];
  EngInt32 token_num;
  EngInt32 sub_text_count;
};

#endif
