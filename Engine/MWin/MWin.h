// The toolkit root. The program has one (the global `mwin`). It owns the
// desktop, the texture and font registries and the popup state, holds the
// toolkit settings, turns on and off, creates and destroys the graphics
// objects of everything below it, receives the engine's input first, draws
// the toolkit in two passes per frame, and runs a one-slot queue through
// which button callbacks are deferred to the next tick.
//
// Removal: a collection, window, group or button that is removed leaves its
// parent's list at once (lookups miss it and its ID may be used again at
// once) and is freed when the outermost call into the toolkit returns
// (input, tick, a drawing pass, or a removal called from outside). Code
// that called out of the toolkit therefore never touches freed memory, and
// checks afterwards by ID or serial number whether what it worked on is
// still there.
#ifndef MWIN_H
#define MWIN_H

#include <vector>

#include "EngDevice.h"
#include "EngTexture.h"
#include "MWinUtils.h"

class Game;
class MWinTextures;
class MWinFonts;
struct _MWinWindowCreateInfo;
typedef _MWinWindowCreateInfo MWinWindowCreateInfo;

// The popup state (the popups themselves build on it).
struct _MWinPopupState {
  char on;
  signed char saved_activate_under_mouse;
  signed char menu_disabled_by_popup;
  MWinID box_texbut;
  MWinID title_texbut;
  MWinID title_font;
  MWinID button_texbut;
  MWinID button_font;
  ColourRGBA button_text_colour;
  float button_text_scale[2];
  ColourRGBA title_text_colour;
  float title_text_scale[2];
  float min_box_width[2];  // portrait, landscape
  float max_box_width[2];
  float desktop_sizes[4];  // minimum and maximum box width, button width and height
  float std_button_width[2];
  float button_width[2];
  float button_height[2];
  signed char colour_mode;
  double close_time;
  MWinTextAlign title_align;
  char caption_ok[64];
  char caption_cancel[64];
  char caption_no[64];
  MWIN_POPUP_CALLBACK callback;
  void* context;
  MWinCollection* collection;
  MWinWindow* window;
  MWinButton* message_button;
  MWinButton* ok_button;
  MWinButton* cancel_button;
  MWinButton* no_button;
  MWinButton* panel_button;
  MWinButton* text_edit_button;
  MWIN_POPUP_SEL_CB panel_sel_cb;
};

#define MWIN_POPUP_COLLECTION_ID "MWIN_POPUP"
#define MWIN_POPUP_WINDOW_ID "MWIN_POPUP_WIN"
#define MWIN_POPUP_TEMP_WINDOW_ID "MWIN_POPUP_WIN_TEMP"

// Popup answers (MWIN_POPUP_CALLBACK's result).
#define MWIN_POPUP_ANSWER_CANCEL 0
#define MWIN_POPUP_ANSWER_OK 1
#define MWIN_POPUP_ANSWER_NO 2

// The popup buttons' callbacks (the toolkit is their context): the popup
// closes, then its callback gets the answer.
void MWinPopupOkCallback(MWin* mw, MWinButtonCallbackInfo* info, int a, int b, void* context);
void MWinPopupCancelCallback(MWin* mw, MWinButtonCallbackInfo* info, int a, int b, void* context);
void MWinPopupNoCallback(MWin* mw, MWinButtonCallbackInfo* info, int a, int b, void* context);
// The text popup's field: Return (editing ended and accepted) answers as OK.
void MWinPopupGetTextCallback(MWin* mw, MWinButtonCallbackInfo* info, int a, int b, void* context);
// The list popup's panel: an activation answers as OK (when there is one),
// a selection goes to the popup's selection callback.
void MWinPopupPanelCallback(MWin* mw, MWinButtonCallbackInfo* info, int a, int b, void* context);

#define MWIN_POPUP_TEXT_EDIT_ID "TEXTEDIT"
#define MWIN_POPUP_PANEL_ID "PANEL"

// The colour picker's hue table: 256 entries of red, green and blue.
void MWinFillHueTable(float table[256][3]);

class MWin {
 public:
  explicit MWin(Game* game);
  ~MWin();

  // ---- Life cycle and settings ----
  // Asserts when there is no game and null is not allowed.
  Game* GetGame(char allow_null);
  // Shuts down when on, then deletes the desktop and the registries.
  void Destroy();
  void SetupStandardSettings(char full);
  void SetStandardButtonsWidthAndHeightAndMargins(float w, float h, float margin, float margin2);
  void SetControlledFromMainSettings(char a, char b, char c, char d);
  void GetSettings(_MWinSettings* out) const;
  _MWinSettings* GetSettings() { return &settings; }
  void SetSettings(const _MWinSettings* in);
  // The working record of the current layout, or of a given layout.
  MWinLayoutSettings* GetLayoutSettings();
  MWinLayoutSettings* GetLayoutSettings(int layout);
  void UpdateLayoutSettings();
  char SetClearMethod(int method, const char* file);
  char CreateBgClearImage();
  void SetSoundPlayCallback(MWIN_SOUND_CB cb, void* context);
  void PlaySound(_MWinSoundEvent event);
  // Registers the screen manager; a second registration is fatal.
  void SetScreens(MWinScreens* screens);
  MWinScreens* GetScreens();
  MWinScreens* GetScreensIfAny() const { return screens; }
  // The toolkit is on and the screen registry runs a screen.
  char AreScreensOn();
  // The screen registry's current, previous and from screens (0 without a
  // screen manager).
  euint GetCurrentScreen();
  euint GetPreviousScreen();
  euint GetFromScreen();
  MWinDesktop* GetDesktop() const { return desktop; }
  MWinTextures* GetTextures() const { return textures; }
  MWinFonts* GetFonts() const { return fonts; }
  char IsOn();
  char Startup();
  char Shutdown();
  void UpdateOrientation();
  void SetScreenLayout(EngLayout layout);
  int GetCurrentLayout() const { return current_layout; }
  char CreateGraphicsObjects();
  void DestroyGraphicsObjects();
  void ResolutionChanged();
  void WindowResized();
  void CancelMouseButtonDown();
  void WindowDeactivated() { CancelMouseButtonDown(); }
  void NewLanguageSet();
  char IsTextBeingEdited();
  void AllowInput(char allow);
  void AllowKeyboardInput(char allow) { keyboard_input_allowed = allow; }
  char IsInputAllowed() const { return input_allowed; }
  void EnableRender(char on) { render_enabled = on; }
  char IsCropButtonsOn() const { return crop_buttons; }
  void SetCropButtons(char on) { crop_buttons = on; }
  char IsWidescreenCorrectionOn() const { return widescreen_correction; }
  void SetWidescreenCorrection(char on) { widescreen_correction = on; }
  int GetTextureLoadMode() const { return texture_load_mode; }
  void GetVirtualSize(int layout, float* w, float* h) const;
  float GetStdControlWidth() const { return std_control_width; }
  float GetStdControlHeight() const { return std_control_height; }
  void RenderNeeded();

  // ---- Text drawing (every kind draws its texts through these) ----
  // One line of text in the toolkit's font `font` (-1 the standard font, 0
  // or more a user font), in an area moved by `offset`: anchored by the
  // align and the margin (times the widescreen ratio), centred vertically,
  // squeezed horizontally when `shrink_to_fit` is set and it does not fit.
  // The argument after the text has no effect.
  void RenderText(int font, MWinTextAlign align, float margin, const MWinArea* area, const MWinArea* offset,
                  const char* text, char flag, char prepare, char shrink_to_fit);
  void RenderText(int font, MWinTextAlign align, float margin, float x, float y, float w, float h,
                  const MWinArea* offset, const char* text, char flag, char prepare, char shrink_to_fit);
  // The first `count` characters (all for 0 or less).
  void RenderTextPart(int font, MWinTextAlign align, float margin, float x, float y, float w, float h,
                      const MWinArea* offset, const char* text, int count, char flag, char prepare,
                      char shrink_to_fit);
  // Word-wrapped text in an area.
  void RenderMultilineText(int font, MWinTextAlign align, float margin, const MWinArea* area, const MWinArea* offset,
                           const char* text, char flag, char flag2, char prepare);

  // ---- Colour picker ----
  // The three 256 x 32 gradient textures (made empty) and the hue table.
  char ColourCreateGraphics();
  void ColourDestroyGraphics();
  const float* GetHueColour(int index) const;
  EngTexture* GetColourGradient(int n) const { return (n >= 0 && n < 3) ? colour_gradients[n] : nullptr; }

  // ---- Lookups by identifier (report 1 logs a miss) ----
  MWinCollection* GetCollectionFromID(const char* c, char report);
  MWinWindow* GetWindowFromIDs(const char* c, const char* w, char report);
  MWinButton* GetButtonFromIDs(const char* c, const char* w, const char* b, char report);
  char SetButtonCallback(const char* c, const char* w, const char* b, MWIN_BUTTON_CB cb, int a, int b_value);

  // ---- Pointer and viewport ----
  void SetGetCursorPosCB(MWIN_CURSOR_CB cb, void* a, void* b);
  void SetCurrentActiveViewport(const _EngDeviceViewport* viewport);
  char IsMouseScreenCursorInArea(const MWinArea* area, const MWinArea* offset);
  char IsMouseViewportCursorInArea(const MWinArea* area, const MWinArea* offset);
  char IsMouseCursorInViewport(const _EngDeviceViewport* viewport);
  char GetMousePos(float* x, float* y);
  float GetMouseX() const { return mouse_x; }
  float GetMouseY() const { return mouse_y; }
  float GetViewportMouseX() const { return viewport_mouse_x; }
  float GetViewportMouseY() const { return viewport_mouse_y; }
  void UpdateViewportMousePos();
  // Puts the toolkit's pointer at a virtual position, or forgets it (-1,
  // -1) until the next move.
  void SetMousePos(float x, float y);
  void ForgetMousePos() { SetMousePos(-1, -1); }

  // ---- Input, re-evaluation, queue, tick and drawing ----
  // Non-zero: the toolkit consumed the event and the game must not see it.
  char ProcessInput(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2);
  void ButtonsChanged();
  char AddMessageToQueue(const char* c, const char* w, const char* b, int message);
  char ProcessQueueMessages();
  void RemoveAnyQueuedMessagesForButton(MWinButton* button, MWinWindow* window, MWinCollection* collection);
  int GetNumQueuedMessages() const { return queue_count; }
  char Tick2();
  char RenderMain();
  char RenderPopups();

  // ---- Popups (MWinPopups.cpp) ----
  // The toolkit's modal message boxes, one at a time: the popup collection
  // holds one modal window sized to its title, text and buttons, drawn over
  // everything else with the screen behind darkened. The answer reaches the
  // callback after the popup is gone (1 OK or Yes, 0 Cancel or the No of a
  // yes/no question, 2 the middle No of a yes/no/cancel question). Each
  // showing operation returns 1 when the popup is shown, 0 when it failed;
  // a failure leaves everything as it was before.
  void PopupInit();
  void PopupInitButtonSizes();
  // The popup look: an empty or null ID keeps the current one, each float
  // is taken only when 0 or more (in the order button text red, blue, green,
  // alpha, button text scale x, y, title text red, blue, green, alpha, title
  // text scale x, y), an align of -1 keeps the current align.
  void PopupSetupTexturesAndFonts(const char* box_texbut, const char* title_texbut, const char* title_font,
                                  const char* button_texbut, const char* button_font, float button_r,
                                  float button_b, float button_g, float button_a, float button_scale_x,
                                  float button_scale_y, float title_r, float title_b, float title_g, float title_a,
                                  float title_scale_x, float title_scale_y, MWinTextAlign title_align);
  // Captions of the next popup's buttons (null keeps, empty clears).
  void PopupChangeButtonTextsForNextPopup(const char* ok, const char* cancel);
  void PopupChangeButtonTextsForNextPopup(const char* ok, const char* no, const char* cancel);
  char PopupMessage(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context);
  char PopupMessage(const char* title, const char* text);
  char PopupMessage(const char* text);
  // In the error colour; a null title reads "Error" (or the language text
  // of "Common_Error").
  char PopupErrorMessage(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context);
  char PopupErrorMessage(const char* title, const char* text);
  char PopupErrorMessage(const char* text);
  char PopupOkCancel(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context);
  char PopupYesNo(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context);
  char PopupYesNoCancel(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context);
  // A one-line text entry with OK and Cancel that edits `buffer` in place:
  // `max_len` is the buffer's size, so the field takes max_len - 1
  // characters. Typing starts at once; Return answers as OK. Cancel leaves
  // the buffer as it was edited.
  char PopupGetText(const char* title, const char* text, char* buffer, int max_len, MWIN_POPUP_CALLBACK cb,
                    void* context);
  // A list of `num_items` items (texts from `item_text`, which gets the
  // popup's context) to pick from, `num_per_page` rows in a panel of
  // width x height, with an OK button of `ok_kind` (0: none) and Cancel.
  // The caller's int (*selection) follows the panel's position; `sel_cb`
  // hears of every selection; a double click or Return answers as OK.
  char PopupPanel(const char* title, const char* text, int num_items, int num_per_page, float width, float height,
                  MWIN_STR_CB item_text, char ok_kind, MWIN_POPUP_INT_P* selection, MWIN_POPUP_SEL_CB sel_cb,
                  MWIN_POPUP_CALLBACK cb, void* context);
  MWinButton* GetPopupTextEdit() const { return popup.text_edit_button; }
  MWinButton* GetPopupPanel() const { return popup.panel_button; }
  // Without buttons; stays until removed.
  char PopupNotice(const char* title, const char* text);
  // Shows a notice, blocks for `seconds` (faded in and out with `fade`),
  // removes it.
  char PopupNoticeForTime(const char* title, const char* text, double seconds, char fade);
  // A notice for exactly two drawn frames; always 1.
  char PopupNoticeShowItAndRemoveIt(const char* title, const char* text);
  // The shown popup goes, without its callback, once the engine time passes
  // now + seconds; 0 or less cancels that.
  void PopupRemoveMessageAfterTime(double seconds);
  void PopupSetTransparency(float alpha);
  char PopupIsOn() const { return popup.on; }
  _MWinPopupState* GetPopupState() { return &popup; }
  // The building blocks of every showing operation, in this order.
  char PopupCreateCollection();
  char PopupSetupDefaultButtons(const char* title, const char* text, char ok_kind, char cancel_kind, char no_kind,
                                float extra_width, float extra_height);
  char PopupCompleteSetup(MWIN_POPUP_CALLBACK cb, void* context);
  // The popup look of a button: button font, text colour and scale.
  char PopupSetupButton(MWinButton* button);
  // Removes the popup collection and restores what the popup changed.
  char PopupCloseCollection();
  // Closes a shown popup without its callback; 1 when one was shown.
  char PopupTurnOff();
  void PopupTick();
  MWinCollection* GetPopupCollection() const { return popup.collection; }
  MWinWindow* GetPopupWindow() const { return popup.window; }
  // The objects that leave the toolkit are forgotten by the popup state.
  void PopupForget(const MWinCollection* collection);
  void PopupForget(const MWinWindow* window);
  void PopupForget(const MWinButton* button);

  // ---- Removal (see the top of this file) ----
  // Every call into the toolkit from outside brackets itself with these;
  // the outermost leave frees what was removed meanwhile.
  void Enter() { entry_depth++; }
  void Leave();
  int GetEntryDepth() const { return entry_depth; }
  void Release(MWinCollection* collection);
  void Release(MWinWindow* window);
  void Release(MWinGroup* group);
  void Release(MWinButton* button);
  // Counts every change of the object lists; a walk that called out stops
  // when it changed.
  EngUInt32 GetStructureSerial() const { return structure_serial; }
  void StructureChanged() { structure_serial++; }
  // The next button serial number.
  EngUInt64 NextButtonSerial() { return ++button_serial; }

 private:
  void FreeReleased();
  char MouseInArea(float mx, float my, const MWinArea* area, const MWinArea* offset) const;
  // A popup with buttons of these kinds (OK, Cancel, No), or rolled back.
  char PopupShow(const char* title, const char* text, char ok_kind, char cancel_kind, char no_kind,
                 MWIN_POPUP_CALLBACK cb, void* context);
  // Undoes a popup that failed part way.
  void PopupRollBack();
  // Reactivates the collections and windows that were active when the
  // popup opened.
  void PopupRestoreActivity();
  // The temporary window and button with which the popup measures texts.
  MWinButton* PopupMeasuringButton(const MWinWindowCreateInfo* info, float width);
  void PopupRemoveMeasuringWindow();
  void PopupLayOutButtonRow(MWinButton** row, int count, float box_w, float margin, float sx);

  Game* game;
  MWinID queued_collection_id;
  MWinID queued_window_id;
  MWinID queued_button_id;
  EngInt32 queued_message;
  EngInt32 queue_count;
  char input_allowed;
  char keyboard_input_allowed;
  EngInt32 current_layout;
  MWIN_SOUND_CB sound_cb;
  void* sound_context;
  char render_enabled;
  char crop_buttons;
  char bounce_buttons;
  MWinScreens* screens;
  _MWinPopupState popup;
  _MWinSettings settings;
  MWinLayoutSettings layouts[MWIN_NUM_LAYOUTS];
  char is_on;
  MWinDesktop* desktop;
  MWinTextures* textures;
  MWinFonts* fonts;
  EngTexture background_image;
  char background_image_file[256];
  float mouse_x;
  float mouse_y;
  float viewport_mouse_x;
  float viewport_mouse_y;
  char viewport_set;
  _EngDeviceViewport viewport;
  float std_control_width;
  float std_control_height;
  float std_margin;
  float std_margin2;
  EngInt32 texture_load_mode;
  float virtual_sizes[MWIN_NUM_LAYOUTS][2];
  char widescreen_correction;
  MWIN_CURSOR_CB cursor_cb;
  void* cursor_a;
  void* cursor_b;
  float hue_table[256][3];
  EngTexture* colour_gradients[3];

  // Removal.
  int entry_depth;
  EngUInt32 structure_serial;
  EngUInt64 button_serial;
  std::vector<MWinCollection*> released_collections;
  std::vector<MWinWindow*> released_windows;
  std::vector<MWinGroup*> released_groups;
  std::vector<MWinButton*> released_buttons;
};

// Brackets a call into the toolkit (see MWin::Enter).
class MWinEntry {
 public:
  explicit MWinEntry(MWin* mw_in) : mw(mw_in) {
    if (mw) mw->Enter();
  }
  ~MWinEntry() {
    if (mw) mw->Leave();
  }
  MWinEntry(const MWinEntry&) = delete;
  MWinEntry& operator=(const MWinEntry&) = delete;

 private:
  MWin* mw;
};

// The toolkit's operations as the engine reaches them (is-on, layout and
// orientation); MWin's construction installs them.
void MWinInstallEngineHooks();

#endif
