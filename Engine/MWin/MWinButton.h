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
#include "MWinCheckbox.h"
#include "MWinChoice.h"
#include "MWinList.h"
#include "MWinPanel.h"
#include "MWinPie.h"
#include "MWinRange.h"
#include "MWinTextEdit.h"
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
  MWIN_VAR_STRING = 13,  // a text edit's char buffer; its size in mult.i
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

  // ---- Check box (kind 8, MWinCheckbox.cpp) ----
  void CheckboxReset();
  // check 0 or 1 (else "Invalid check parameter: %d" and nothing changes);
  // the registered variable follows; with call_callback the callback gets
  // the new state.
  void CheckboxSet(char check, char call_callback);
  char CheckboxGet() const { return checkbox.check; }
  // Only for check boxes: binds the variable and sets the box from its low
  // byte.
  char CheckboxRegisterIntVariable(int* var, char call_callback);
  char CheckboxRegisterCharVariable(char* var, char call_callback);
  char CheckboxHandleKeyPress(int) { return 0; }
  float CheckboxGetTextEnd() const { return checkbox.text_end; }
  void CheckboxRenderButton(MWinTextureState state);
  void CheckboxRenderText(MWinTextureState state);
  char CheckboxHandleMouseButtonPressed(char button, char down);
  char CheckboxHandleMouseButtonDoubleClicked(char button);

  // ---- Choice (kind 9, MWinChoice.cpp) ----
  void ChoiceReset();
  void ChoiceUseArrows(char on);
  char ChoiceIsUsingArrows() const { return kind == MWIN_BUTTON_CHOICE ? choice.arrows : 0; }
  // The items; each selects item 0. 1 when taken.
  char ChoiceSetStrings(int n, const ENG_CHAR** strings);
  char ChoiceSetStringsCallback(int n, MWIN_STR_CB cb, void* context);
  char ChoiceSetStringsLanguageToken(int n, const char* token);
  void ChoiceSetNumItems(int n);
  int ChoiceGetNumItems() const { return choice.count; }
  int ChoiceGetSel() const { return choice.sel; }
  // Selects item `sel` (-1: none; outside -1..count-1 "invalid sel ..." and
  // nothing changes) and writes it into the registered variable; the
  // callback runs for call_callback 1, and for 2 only when the selection
  // changed. 0 when the callback removed the button, else 1.
  char ChoiceSetSel(int sel, char call_callback);
  char ChoiceSetSel(int sel) { return ChoiceSetSel(sel, 0); }
  // Each binds the variable and selects its value.
  char ChoiceRegisterCharVariable(char* var, char call_callback);
  char ChoiceRegisterCharVariable(signed char* var, char call_callback);
  char ChoiceRegisterIntVariable(int* var, char call_callback);
  char ChoiceRegisterInt16Variable(short* var, char call_callback);
  char ChoiceRegisterInt8Variable(signed char* var, char call_callback);
  char ChoiceRegisterLongVariable(int* var, char call_callback);
  void ChoiceWantHighlightCallbacks(char on) { choice.want_highlight = on; }
  int ChoiceGetHighlightedItem() const { return choice.highlighted; }
  void ChoiceSetSelectionExtraWidthMultiplier(float m);
  // The text of item i ("" when there is none).
  const char* ChoiceGetItemText(int i);
  float ChoiceGetItemWidth(int i);
  float ChoiceGetItemX(int i);
  int ChoiceGetItemFromMousePos(char clamp);
  void ChoiceUpdateArrows();
  char IsLeftArrowShown() const { return left_arrow_shown; }
  char IsRightArrowShown() const { return right_arrow_shown; }
  void ChoiceRenderBacks(MWinTextureState state);
  void ChoiceRenderText();
  char ChoiceHandleMouseButtonPressed(char button, char down);
  char ChoiceHandleMouseButtonDoubleClicked(char button);
  char ChoiceHandleMouseMove();
  char ChoiceHandleKeyDown(int key);

  // ---- Panel (kind 10, MWinPanel.cpp) ----
  void PanelReset();
  // The items and the rows (above 0 a fixed count, else automatic rows,
  // see PanelUpdateNumPerPageVar). 1 when taken.
  char PanelSetStrings(int n, int rows, const ENG_CHAR** strings);
  char PanelSetStringsCallback(int n, int rows, MWIN_STR_CB cb, void* context);
  char PanelSetStringsLanguageToken(int n, int rows, const char* token);
  void PanelEmpty();
  void PanelAllowNoPos();
  void PanelAllowMultisel(char on, char click_toggles);
  void PanelShowSel(char on);
  // 0: no limit.
  void PanelSetMaxStringLength(int n) { panel.max_chars = n; }
  void PanelSetPanelItemRenderCB(MWIN_PANEL_ITEM_RENDER_CB cb, void* context);
  void PanelSetEntryColour(int item, const ColourRGBA* colour);
  const ColourRGBA* PanelGetEntryColour(int item) const;
  char PanelRegisterIntVariable(int* var, char call_callback);
  char PanelRegisterInt16Variable(short* var, char call_callback);
  char PanelRegisterInt8Variable(signed char* var, char call_callback);
  char PanelRegisterCharVariable(char* var, char call_callback);
  void PanelUpdateFromRegisteredVariable(char call_callback);
  void PanelRefresh();
  // call 0 none, 1 the selection callback, 2 the activation callback; mode
  // 0, 1 or 2 (a key, a click, a page or arrow key). 0 when the callback
  // removed the button, else 1.
  char PanelSetPos(int pos, char call, char mode);
  int PanelGetPos() const { return panel.pos; }
  int PanelGetNumEntries() const { return panel.count; }
  int PanelGetNumEntriesPerPage() const { return panel.rows; }
  float PanelGetDisplayPos() const { return panel.display; }
  void PanelSelectItem(int item, char on);
  char PanelIsItemSelected(int item) const;
  void PanelClearAllSelectedItems();
  int PanelGetNumSelectedItems() const;
  int PanelGetNthSelectedItemNum(int n) const;
  const char* PanelGetSelString();
  const char* PanelGetStringAtPos(int item);
  char PanelSetPosToString(const char* text);
  void PanelSetDisplayPos(float display);
  void PanelCenterToPosIfPossible();
  void PanelEnsurePosIsVisible();
  char PanelGetStartAndEndDisplayPos(int* start, int* end) const;
  int PanelGetNumDisplayedItems() const;
  int PanelGetNthDisplayedItemsItemNumber(int n) const;
  char PanelGetNthDisplayedItemsDimension(int n, MWinArea* out) const;
  char PanelGetNthItemsDimension(int item, MWinArea* out) const;
  // n above 0: that many rows; -99: a position update; else automatic rows
  // in mode -n.
  void PanelUpdateNumPerPageVar(int n);
  void PanelGetSidebarDimensions();
  char PanelHasSidebar() const { return panel.sidebar; }
  const MWinArea* PanelGetSidebarArea() const { return &panel.sidebar_area; }
  const MWinArea* PanelGetThumbArea() const { return &panel.thumb; }
  float PanelGetRowHeight() const { return panel.row_height; }
  float PanelGetTextWidth() const { return panel.text_width; }
  // The thumb's top while dragging, and the display position for a thumb
  // centre at y.
  float PanelGetThumbScreenYPos() const;
  float PanelGetDisplayPosFromScreenYPos(float y) const;
  void PanelRenderBack(MWinTextureState state);
  void PanelRenderText();
  char PanelHandleMouseButtonPressed(char button, char down);
  char PanelHandleMouseButtonDoubleClicked(char button);
  char PanelHandleDragging();
  char PanelHandleKeyDown(int key);
  char PanelHandleMouseWheel(int amount);
  char PanelTick() { return 0; }
  void PanelDeactivate();
  void PanelFree();

  // ---- Text edit (kind 3, MWinTextEdit.cpp) ----
  void TextEditReset();
  // n of 512 or more: "Length too long: %d" and 511.
  void TextEditSetLength(int n);
  void TextEditSetup(int n) { TextEditSetLength(n); }
  int TextEditGetLength() const { return textedit.max_length; }
  void TextEditSetType(MWinButtonTextEditType type) { textedit.type = type; }
  MWinButtonTextEditType TextEditGetType() const { return static_cast<MWinButtonTextEditType>(textedit.type); }
  void TextEditClearTextWhatEditingStarts() { textedit.clear_on_start = 1; }
  void TextEditCallCallbackForEachKeyPress() { textedit.call_each_change = 1; }
  void TextEditHideLetters() { textedit.hide_letters = 1; }
  void TextEditFirstLetterCaps() { textedit.first_caps = 1; }
  void TextEditSetStartEditingCB(MWIN_TEXT_EDIT_START_CB cb) { textedit.start_cb = cb; }
  void TextEditSetText(const ENG_CHAR* text);
  void TextEditSetNumber(int n);
  void TextEditSetIpAddress(const char* text);
  void TextEditSetEmail(const char* text, int max_length);
  void TextEditRegisterStringVariable(char* buffer, int size);
  void TextEditRegisterIntVariable(int* var, int size);
  void TextEditRegisterInt16Variable(short* var, int size);
  void TextEditRegisterUInt16Variable(unsigned short* var, int size);
  char TextEditHasText();
  const char* TextEditGetText();
  const char* TextEditGetTextP();
  char TextEditGetText2(char* dst, int size);
  int TextEditGetNumber();
  char TextEditIsTextBeingEdited() const { return textedit.editing; }
  char IsTextBeingEditing() const { return editing; }
  int TextEditGetCursor() const { return textedit.cursor; }
  char TextEditIsCursorShown() const { return textedit.cursor_shown; }
  void TextEditPlayKeySound();
  void TextEditTurnOnEditing(char mode);
  void TextEditTurnOffEditing(char accepted);
  char TextEditMoveCursorToButtonAndTurnOnEditing();
  void TextEditSetCurrentlyBeingEditedText(const ENG_CHAR* text);
  char TextEditTick();
  void TextEditRenderText();
  char TextEditHandleMousePress();
  char TextEditHandleKeyDown(int key);
  char TextEditHandleKeyDownUChar(unsigned char c);
  void TextEditDeactivate();
  void TextEditFreeText();

  // ---- Drop-down list (kind 7, MWinList.cpp) ----
  void ListReset();
  char ListSetStrings(int n, const ENG_CHAR** strings);
  char ListSetStrings(const ENG_CHAR** strings);
  char ListSetStringsCallback(int n, MWIN_STR_CB cb, void* context);
  char ListSetStringsLanguageToken(int n, const char* token);
  // 0 when the callback removed the button, else 1.
  char ListSetPos(int pos, char call_callback);
  char ListSetPos(int pos) { return ListSetPos(pos, 0); }
  int ListGetPos() const { return list.pos; }
  int ListGetNumEntries() const { return list.count; }
  char ListIsOpen() const { return list_open; }
  int ListGetOpenPos() const { return list_open ? list.open_pos : -1; }
  const char* ListGetString();
  const char* ListGetStringAtPos(int pos);
  const char* ListGetOpenString();
  char ListSetPosToString(const char* text, char call_callback);
  int ListGetFirstPosWithString(const ENG_CHAR* text);
  char ListRegisterIntVariable(int* var);
  char ListRegisterLongVariable(int* var);
  char ListRegisterCharVariable(char* var);
  char ListRegisterInt8Variable(signed char* var);
  void ListUpdateFromRegisteredVariable(char call_callback);
  void ListRefresh();
  void ListOpen();
  char ListClose(char accept, char call_callback);
  // Places the open list's rows around the highlighted item; 0 (the list
  // closed, nothing taken) when no placement shows it.
  char ListCalcOpenListVariables();
  char ListGiveUpOpening(const char* why);
  char ListTick();
  char ListSelectNewOpenPos(int pos, char play_sound);
  char ListTraverse(int amount);
  const _MWinListState* ListGetState() const { return &list; }
  char ListRenderBack(MWinTextureState state);
  void ListRenderText();
  char ListRenderOnTopOfOtherButtons();
  void ListRenderBackPart(int slot, const MWinArea* area, MWinTextureState state);
  char ListHandleMouseButtonPressed(char button, char down);
  char ListHandleMouseMove();
  char ListHandleMouseWheel(int amount);
  char ListHandleKeyDown(int key);
  char ListHandleEscape();

  // ---- Pie (kind 12, MWinPie.cpp) ----
  void PieReset();
  // Each RGB triple replaces its colour (sector, inner, outer) when its
  // red is 0 or more.
  void PieSetColours(float r1, float g1, float b1, float r2, float g2, float b2, float r3, float g3, float b3);
  char PieSetValuesFloat(float value, float max);
  float PieGetValue() const { return pie.value; }
  float PieGetMax() const { return pie.max; }
  char PieRegisterFloatVariable(float* var, float factor);
  void PieUpdateFromRegisteredVariable(char call_callback);
  void PieUpdatePositions();
  // The rim points of fan n (0 sector, 1 inner disc, 2 outer disc).
  const _MWinPieFan* PieGetFan(int n) const { return (n >= 0 && n < 3) ? &pie.fans[n] : nullptr; }
  void PieRenderButton(MWinTextureState state);
  char PieCreateGraphicsObjects() { return 1; }
  void PieDestroyGraphicsObjects();

  // ---- Range (kind 16, MWinRange.cpp) ----
  void RangeReset();
  char RangeSetLimits(float min, float max, float min_width);
  // 0 when the callback removed the button, else 1.
  char RangeSetRange(float low, float high, char by_user, char call_callback);
  // 1 when the interval is collapsed to one value (both get it).
  char RangeGetRange(float* low, float* high) { return RangeGetAcualRangeValues(low, high); }
  char RangeGetAcualRangeValues(float* low, float* high);
  float RangeGetLow() const { return range.low; }
  float RangeGetHigh() const { return range.high; }
  char RangeWasChangedByUser() const { return range.changed_by_user; }
  void RangeSetAutoText(char on, char decimals, char keep_prefix);
  void RangeUpdateText();
  char RangeRegisterTwoFloatVariables(float* low, float* high, float factor, char call_callback);
  void RangeUpdateFromRegisteredVariables(char call_callback);
  void RangeRenderButton(MWinTextureState state);
  char RangeHandleMouseButtonPressed(char button, char down);
  char RangeHandleDragging();
  void RangeDraggingOver();
  char RangeHandleKeyDown(int key);
  float RangeGetScreenXPos(float value);
  float RangeGetXPosFromScreen(float x);
  // The part under x (MWIN_RANGE_...).
  int RangeGetPartAt(float x);

  // ---- Shared by the kinds ----
  // The registered integer variable (8-, 16- or 32-bit by its tag) gets
  // `value`; 1 when one is registered.
  char StoreRegisteredInteger(long long value);
  // The registered integer variable's value, by its tag; 0 when none.
  char ReadRegisteredInteger(long long* value) const;
  // A button owned by another button (a tab panel's scrollbar): in no
  // group's list; it takes no controller callbacks.
  void SetInternal(char on) { internal = on; }
  char IsInternal() const { return internal; }
  float GetDragOffset() const { return drag_offset; }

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
  // The normal text (both lines) in an area instead of the actual area.
  void RenderNormalTextInArea(const MWinArea* area);
  // Draws a standard slot's texture button; 1 when drawn.
  char DrawStdTexBut(int slot, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour);
  // The button colour while one is set, else null.
  const ColourRGBA* ColourMultiplier() const { return colour_state ? &button_colour : nullptr; }
  // Calls back with the record when the button has a callback; 0 when the
  // callback removed the button, else 1.
  char CallKindCallback(MWinButtonCallbackInfo* info);
  // The kinds' parts of the base operations.
  void ResetKind();
  void FreeKind();
  // The item texts of a choice, list or panel: callback, array or token.
  const char* ItemText(int i, MWIN_STR_CB cb, const ENG_CHAR** strings, char token_mode, int count);
  // Sets the item source of a choice, list or panel (the callback context
  // replaces the button's when not null; a token becomes the button's
  // language token, the other sources drop it).
  void SetItemSource(MWIN_STR_CB* cb_out, const ENG_CHAR*** strings_out, char* token_out, MWIN_STR_CB cb,
                     const ENG_CHAR** strings, void* context, const char* token);
  void DropLanguageToken();
  void PanelFreeArrays();
  char PanelCreateSelFlags();
  // The rest of every PanelSetStrings... form once its item source is set.
  char PanelTakeItems(int n, int rows);
  char PanelItemIsSelected(int item) const;
  void ChoiceArrowsDraw(MWinTextureState state);
  void ChoiceBoxesDraw(MWinTextureState state);
  void ChoiceBoxesDrawTexts();
  void ChoiceArrowsDrawTexts();
  void TextEditRefreshText();
  char TextEditAccepts(unsigned char c) const;
  char TextEditTypeCharacter(unsigned char c);
  char TextEditChanged();
  void ListSetOpenPosNoCallback(int pos);
  char ListDoCallback(char event);
  void RangeDrawBar(float x0, float x1, float y, float h, MWinTextureState state);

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
  // Kinds.
  char left_arrow_shown;
  char right_arrow_shown;
  float drag_offset;
  char internal;
  _MWinCheckboxState checkbox;
  _MWinChoiceState choice;
  _MWinPanelState panel;
  _MWinTextEditState textedit;
  _MWinListState list;
  _MWinPieState pie;
  _MWinRangeState range;
};

#endif
