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
  MWIN_POPUP_SEL_CB panel_sel_cb;
};

#define MWIN_POPUP_COLLECTION_ID "MWIN_POPUP"
#define MWIN_POPUP_WINDOW_ID "MWIN_POPUP_WIN"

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

  // ---- Popup state ----
  void PopupInit();
  void PopupInitButtonSizes();
  char PopupIsOn() const { return popup.on; }
  _MWinPopupState* GetPopupState() { return &popup; }
  // Removes the popup collection and restores what the popup changed.
  char PopupCloseCollection();
  // Closes a shown popup without its callback; 1 when one was shown.
  char PopupTurnOff();
  void PopupTick();
  MWinCollection* GetPopupCollection() const { return popup.collection; }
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
  char ColourCreateGraphics();
  void ColourDestroyGraphics();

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
