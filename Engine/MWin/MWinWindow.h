// A window of a collection: a rectangle holding groups of buttons, with an
// optional title bar (title text, hide button and extra button), a
// background drawn from a texture button, a colour tint, auto-resizing that
// follows the widescreen correction, and an optional extra size that makes
// its content scroll. MWinWindow.cpp: creation, areas, title bar, looks, tick
// and drawing. MWinWindowInput.cpp: groups, lookups, input and keyboard
// navigation.
#ifndef MWIN_WINDOW_H
#define MWIN_WINDOW_H

#include "EngTexture.h"
#include "MWinUtils.h"

// How a window is made (the layout code fills it).
struct _MWinWindowCreateInfo {
  EngInt32 type;  // _MWinWindowType
  // Design area; x or y of exactly -9999 centres the window on that axis; a
  // negative width or height becomes 100.
  float x;
  float y;
  float width;
  float height;
  // 0 fixed; 1 dragged by its title text area; 2 dragged from any point that
  // is not a button.
  EngInt32 drag_mode;
  char has_hide_button;   // needs a title bar
  char has_extra_button;  // 0 or 1; needs a title bar
  char has_title_bar;
  char title_text[256];
  MWinID title_texbut;
  MWinID back_texbut;
  MWinID title_font;
  char hide_button_text[32];
  MWinID hide_texbut;
  char extra_button_text[32];
  MWinID extra_texbut;
  char title_lang_token[64];
  char hide_lang_token[64];
  char extra_lang_token[64];
};
typedef _MWinWindowCreateInfo MWinWindowCreateInfo;

// The values a window takes when no record is given.
void MWinWindowCreateInfoSetDefaults(MWinWindowCreateInfo* info);

// One look state of a window's custom background.
struct _MWinWindowCustomState {
  char flag1;
  char flag2;
  char flag3;
  char file[256];
  TexCoords rect;
  char whole_texture;
  ColourRGBA colour;
  EngTexture* owned;
  EngTexture* borrowed;
};

// One of the two scrollbars of a window with an extra size.
struct _MWinWindowScrollbar {
  float thumb_fraction;
  float track_range;
  MWinArea bar;    // relative to the window's actual position
  MWinArea thumb;  // relative to the window's actual position
  char dragging;
  float drag_start_pos;
  float drag_start_mouse;
  float pos;
  char page_dir;
};

class MWinWindow {
 public:
  MWinWindow(MWin* mw, const char* id, MWinCollection* collection, const MWinWindowCreateInfo* info);
  // Deletes the groups (last to first) and the title-bar buttons.
  ~MWinWindow();

  char CreateGraphicsObjects();
  void DestroyGraphicsObjects();

  // ---- Identity and state ----
  const char* GetID() const { return id; }
  MWin* GetMWin() const { return mw; }
  MWinCollection* GetCollection() const { return collection; }
  int GetType() const { return type; }
  void SetType(int t);
  char IsModal() const { return type == MWIN_WINDOW_MODAL; }
  char IsConstructed() const { return constructed; }
  char IsActive() const { return active; }
  char IsShown() const { return shown; }
  char HasTitleBar() const { return create_info.has_title_bar; }
  char IsDragging() const { return dragging; }
  void StopDragging() { dragging = 0; }
  int GetDragMode() const { return create_info.drag_mode; }
  const MWinWindowCreateInfo* GetCreateInfo() const { return &create_info; }
  int GetActiveBeforePopup() const { return active_before_popup; }
  void SetActiveBeforePopup(int v) { active_before_popup = v; }
  MWinWindow* GetNext() const { return next; }
  MWinWindow* GetPrev() const { return prev; }
  void SetNext(MWinWindow* w) { next = w; }
  void SetPrev(MWinWindow* w) { prev = w; }

  // ---- Areas ----
  void SetOrigPos(float x, float y, float w, float h);
  void SetOrigArea(MWinArea area);
  void SetOrigArea(const MWinArea* area);
  void SetOrigPos(float x, float y);
  void SetOrigPos();
  void GetOrigPos(float* x, float* y, float* w, float* h) const;
  void GetOrigArea(MWinArea* out) const;
  const MWinArea* GetOrigArea() const { return &design_area; }
  void GetActualPos(float* x, float* y, float* w, float* h) const;
  void GetActualArea(MWinArea* out) const;
  const MWinArea* GetActualArea() const { return &actual_area; }
  const MWinArea* GetTitleBarArea() const { return &title_bar_area; }
  const MWinArea* GetTitleTextArea() const { return &title_text_area; }
  const MWinArea* GetClientArea() const { return &client_area; }
  const char* GetBackTexButID() const { return create_info.back_texbut; }
  void GetVirtualSize(float* w, float* h) const;
  // The content offset (minus the scroll positions).
  void GetVirtualPos(float* x, float* y) const;
  float GetContentOffsetX() const { return content_offset_x; }
  float GetContentOffsetY() const { return content_offset_y; }
  void UpdateAutoResizeFlag();
  char IsAutoResizing() const { return auto_resize; }
  float GetAutoResizeScaleX() const;
  float GetAutoResizeScaleY() const;
  void ResolutionChanged();
  char EnsureOnScreen();
  MWinLayoutSettings* GetScreenLayout() const;
  void UseWindowMarginsForCroppingButtons(char on);
  char GetUseWindowMarginsForCroppingButtons() const { return use_margins_for_cropping; }

  // ---- Title bar and looks ----
  float GetTitleBarHeight() const;
  void SetTitleText(const char* text);
  const char* GetTitleText() const { return create_info.title_text; }
  void SetTitleLangToken(const char* token);
  int GetTitleTokenNum() const { return title_token_num; }
  void NewLanguageSet();
  char SetTitleTexButToTexBut(const char* texbut);
  char SetTitleTexButToDefault();
  char SetTitleTexButToNone();
  char SetBackTexButToTexBut(const char* texbut);
  char SetBackTexButToDefault();
  char SetBackTexButToNone();
  char SetHideTexButToTexBut(const char* texbut);
  char SetHideTexButToDefault();
  char SetHideTexButToNone();
  char SetExtraTexButToTexBut(const char* texbut);
  char SetExtraTexButToDefault();
  char SetExtraTexButToNone();
  int GetTitleTexButNum() const { return title_texbut_num; }
  int GetBackTexButNum() const { return back_texbut_num; }
  int GetHideTexButNum() const { return hide_texbut_num; }
  int GetExtraTexButNum() const { return extra_texbut_num; }
  char SetBackTexButToCustom(int state, const char* file, char flag1, char flag2, char flag3, float left, float top,
                             float right, float bottom, float r, float g, float b, float a);
  char SetBackTexButToCustom(int state, const char* file, char flag1, char flag2, char flag3);
  char SetBackTexButToCustom(const char* file);
  char SetBackTexButToCustomTexP(int state, EngTexture* texture, float left, float top, float right, float bottom,
                                 float r, float g, float b, float a);
  const char* GetBackCustomTexButFilename() const;
  char IsCustomBackOn() const { return custom_back_on; }
  char SetTitleFontFromFontID(const char* font, char store);
  int GetTitleFontNum() const { return title_font_num; }
  void SetTitleTextColour(float r, float g, float b, float a);
  void SetTitleTextColour(const ColourRGBA* colour);
  void SetTitleTextScale(float x, float y);
  void SetTitleTextAlign(MWinTextAlign align) { title_text_align = align; }
  const ColourRGBA* GetTitleTextColour() const { return &title_text_colour; }
  MWinTextAlign GetTitleTextAlign() const { return title_text_align; }
  void SetColour(const ColourRGBA* colour);
  void SetColour(float r, float g, float b, float a);
  void SetColour(const ColourRGB* colour);
  void SetTransparency(float alpha);
  const ColourRGBA* GetColour() const;
  float GetTransparency() const;
  char IsColourSet() const { return colour_set; }
  void SetHideButtonPlainCallback(MWIN_BUTTON_PLAIN_CB_2 cb, void* context);
  void SetExtraButtonPlainCallback(MWIN_BUTTON_PLAIN_CB_2 cb, void* context);
  void RemoveHideButton();
  void RemoveExtraButton();
  void MakeExtraButtonSmaller(int size);
  MWinButton* GetHideButton() const { return hide_button; }
  MWinButton* GetExtraButton() const { return extra_button; }
  // The title-bar layout and the title font's scale and colour.
  void UpdateTitleBar(char keep_buttons);
  void UpdateHideAndExtraButtons(char recreate_hide, char recreate_extra, char flag);
  void UpdateTitleFontColourAndScale();

  // ---- Showing ----
  void Show(char show);
  void Hide() { Show(0); }
  // Clears active only.
  void Deactivate() { active = 0; }

  // ---- Extra size (scrolled content) ----
  void SetExtraSize(float w, float h);
  void GetExtraSize(float* w, float* h) const;
  char IsExtraSizeOn() const { return extra_size_on; }
  void ScrollToBottom();
  void UpdateExtraSizeInfo();
  void UpdateExtraPos(int axis, char flag);
  const _MWinWindowScrollbar* GetScrollbar(int axis) const { return &scrollbars[axis ? 1 : 0]; }

  char Tick();
  char Render();

  // ---- Groups and buttons ----
  int GetNumGroups() const;
  MWinGroup* GetNthGroup(int n);
  MWinGroup* GetFirstGroup() const { return first_group; }
  MWinGroup* GetLastGroup() const { return last_group; }
  int CreateNewGroup();
  char PreAddButton(const char* id, MWinButtonType kind);
  MWinButton* AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x, float y,
                        float w, float h);
  MWinButton* AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x, float y,
                        float w, float h, MWIN_BUTTON_CB cb, int a, int b);
  MWinButton* AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x, float y,
                        float w, float h, MWIN_BUTTON_PLAIN_CB cb);
  MWinVertScrollbar* AddVertScrollbar(const char* id, const char* texbut, const char* text, float x, float y, float w,
                                      float h);
  MWinTabPanel* AddTabPanel(const char* id, const char* texbut, float x, float y, float w, float h);
  MWinButton* CompleteAddButton(MWinButton* button);
  char RemoveButton(MWinButton* button);
  char RemoveAllButtonsAfterButton(MWinButton* button);
  void RemoveAllButtons();
  int GetNumButtons() const;
  MWinButton* GetNthButton(int n);
  MWinButton* GetFirstButton();
  MWinButton* GetLastButton();
  MWinButton* GetNextButton(MWinButton* button);
  MWinButton* GetPrevButton(MWinButton* button);
  MWinButton* GetButtonFromID(const char* id, char report);
  MWinButton* GetButtonFromID(const char* id) { return GetButtonFromID(id, 1); }
  MWinButton* SetButtonCallback(const char* id, MWIN_BUTTON_CB cb, int a, int b);
  void UpdateButtonsActualAreas();

  // ---- Controller, roles and callbacks ----
  void SetController(MWinCollectionController* controller);
  void UseCallbacks() { use_controller = 0; }
  MWinCollectionController* GetController(char must);
  void SetEscapeButton(MWinButton* button);
  void SetDefaultButton(MWinButton* button);
  MWinButton* GetEscapeButton() const { return escape_button; }
  MWinButton* GetDefaultButton() const { return default_button; }
  // The window forgets a button that leaves in every role it had.
  void ForgetButton(MWinButton* button);
  void SetKeyDownCB(MWIN_WINDOW_KEY_DOWN_CB cb) { key_down_cb = cb; }
  void SetEmptyPressCB(MWIN_WINDOW_EMPTY_PRESS_CB cb, void* context);
  void ButtonsChanged();
  char SendButtonCallCallbackMessage(MWinButton* button, char report);

  // ---- Activity ----
  // Sets active and runs the mouse-move handling, so that the button under
  // the pointer lights up.
  void Activate();
  void ActivateButtonUnderMouse() { HandleMouseMove(); }
  MWinButton* GetActiveButton();
  char KeepFocusOnMouseMove();
  char IsMouseCursorInWindow();
  // Moves the shown buttons of a null-terminated list as one block so that
  // its centre meets the window's.
  char CenterGroupOfButtons(MWinButton** buttons, char horizontally, char vertically);
  void CenterAllShownButtons(char horizontally, char vertically);
  char CopyFromOtherWindow(const MWinWindow* other, char flag);

  // ---- Input ----
  char HandleMouseMove();
  char HandleButtonPressed(char button, char down, char flag, char extra_flag);
  void HandleMouseButtonPressCanceled();
  char HandleMouseButtonDoubleClicked(char button);
  char HandleMouseWheel(int delta);
  char HandleKeyDown(int key);
  char HandleKeyDownUChar(unsigned char c);
  char HandleKeyUp(int key);
  // The extra-size scrollbars see a move first; 1 when they took it.
  char HandleExtraBarsMove();
  // Tab navigation: 1 when a button was reached.
  char TabToNextButton(char backwards);

  // Before the window leaves the toolkit: its collection and the popup state
  // forget it, and every button is told it leaves.
  void PrepareForRemoval();

 private:
  void ApplyCreateInfo(const MWinWindowCreateInfo* info);
  void ApplyPosition();
  // The number of a texture button for an ID, with a standard slot for the
  // default; 1 accepted (the ID is stored in `store`), 0 refused.
  char ResolveTexBut(const char* texbut, int std_slot, int* num, char* store);
  char LoadCustomBackground();
  void DestroyCustomBackground();
  MWinButton* MakeTitleButton(const char* id, int texbut_num);
  void PlaceTitleButton(MWinButton* button, float x, float y, float w, float h, const char* text, const char* token,
                        float scale);
  void DropButton(MWinButton** slot);
  char HandleExtraBarsPress(char button, char down);
  // The collection's and the window's IDs, for the checks after a call-out.
  void SaveIDs(char* collection_id, char* window_id) const;
  // 1 while the toolkit is on and the window is still found under its IDs.
  char StillHere(const char* collection_id, const char* window_id) const;
  char HandleTitleButtonRelease(MWinButton* button);

  MWin* mw;
  EngInt32 type;
  char constructed;
  MWinButton* hide_button;
  MWinButton* extra_button;
  char extra_button_size;
  char active;
  char shown;
  EngInt32 title_token_num;
  char dragging;
  float drag_start_mouse_x;
  float drag_start_mouse_y;
  float drag_start_x;
  float drag_start_y;
  char custom_back_on;
  _MWinWindowCustomState custom_states[4];
  MWIN_WINDOW_KEY_DOWN_CB key_down_cb;
  _MWinWindowScrollbar scrollbars[2];  // horizontal, vertical
  float content_offset_x;
  float content_offset_y;
  MWIN_BUTTON_PLAIN_CB_2 hide_cb;
  void* hide_context;
  MWIN_BUTTON_PLAIN_CB_2 extra_cb;
  void* extra_context;
  MWIN_WINDOW_EMPTY_PRESS_CB empty_press_cb;
  void* empty_press_context;
  MWinCollectionController* controller;
  char use_controller;
  MWinID id;
  MWinCollection* collection;
  MWinGroup* first_group;
  MWinGroup* last_group;
  MWinWindow* prev;
  MWinWindow* next;
  MWinWindowCreateInfo create_info;
  MWinArea design_area;
  MWinArea actual_area;
  MWinArea title_bar_area;
  MWinArea title_text_area;
  MWinArea client_area;
  char auto_resize;
  MWinButton* escape_button;
  MWinButton* default_button;
  EngInt32 title_font_num;
  EngInt32 title_texbut_num;
  EngInt32 hide_texbut_num;
  EngInt32 extra_texbut_num;
  EngInt32 back_texbut_num;
  EngInt32 active_before_popup;
  ColourRGBA title_text_colour;
  float title_text_scale_x;
  float title_text_scale_y;
  MWinTextAlign title_text_align;
  char colour_set;
  ColourRGBA colour;
  float extra_width;
  float extra_height;
  char extra_size_on;
  char use_margins_for_cropping;
  double next_scroll_log;
};

#endif
