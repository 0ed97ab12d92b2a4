// SWin: one small native modal window built from code, with a title and a
// few native controls (texts, push buttons, a text field) addressed by
// index, run through a modal session that the caller pumps, with
// push-button callbacks. The portable half keeps the window rectangle, the
// controls and the callbacks; the platform half (members ending in _LINUX,
// with the controller SWinDlgController) makes the GTK window, its controls
// and the modal session. Main thread only, before or while the engine
// window exists.
//
// Use:
//   SWin win;
//   SWinCreateInfo info = {};  // title, x, y (-1 centres), width, height
//   win.CreateMainWindow(&info);
//   int text = win.AddTextButtonToWindow(10, 10, 380, 20, "Checking ...", SWIN_TEXT_ALIGN_CENTRE);
//   win.AddPushButtonToWindow(150, 40, 100, 20, "Close", CloseCB);  // CloseCB calls QuitWindowLoop()
//   while (win.ProcessAnyWindowsMessages()) EngMiscSleep(0.01);
//   win.DestroyMainWindow();
#ifndef SWIN_H
#define SWIN_H

#include <vector>

#include "EngTypes.h"

class SWin;
class SWinDlgController;
struct SWinModalSession_LINUX;

// The creation record, filled by the caller. x or y below 0 centres the
// window on that axis.
struct SWinCreateInfo {
  char title[256];
  EngInt32 x, y, width, height;
};

enum SWinButtonType {
  SWIN_BUTTON_GROUP_FRAME = 0,
  SWIN_BUTTON_TEXT = 1,
  SWIN_BUTTON_PUSH = 2,
  SWIN_BUTTON_EDIT_TEXT = 3,
  SWIN_BUTTON_CHOICE = 4,
  SWIN_BUTTON_LIST = 6,
  SWIN_BUTTON_PICTURE = 7,
};

enum SWinTextAlign {
  SWIN_TEXT_ALIGN_LEFT = 0,
  SWIN_TEXT_ALIGN_CENTRE = 1,
  SWIN_TEXT_ALIGN_RIGHT = 2,
};

typedef void (*SWIN_PRESS_CB)(SWin* swin, void* context);
typedef void (*SWIN_LIST_CB)(SWin* swin, int selection, void* context);
typedef void (*SWIN_CHOICE_CB)(SWin* swin, char selection, void* context);
typedef void (*SWIN_MENU_COMMAND_CB)(SWin* swin, int command, void* context);

// One control (a plain record, zeroed before use).
struct SWinButton {
  SWinButtonType type;
  // The rectangle after the sizing rules, in window pixels from the top left.
  EngInt32 x, y, width, height;
  SWIN_PRESS_CB press_cb;
  SWIN_LIST_CB list_cb;
  SWIN_CHOICE_CB choice_cb;
  // List and choice kinds (its low byte is the choice's selection).
  EngInt32 selection;
  EngInt32* int_var;
  char* char_var;
  // The native control (a GtkWidget), owned by the window.
  void* platform_control;
};

// A menu model collected before the window is made; this platform never
// shows it.
struct SWinMenuCol {
  char title[64];
};
struct SWinMenuRow {
  EngInt32 column;
  char title[64];
  EngInt32 command;
};

class SWin {
 public:
  SWin();
  ~SWin();
  SWin(const SWin&) = delete;
  SWin& operator=(const SWin&) = delete;

  // Computes the window's rectangle and makes the platform window (shown
  // in its modal session). 1 also when the platform window could not be
  // made (the later calls then answer 'NSTP'); 0 for a null record ("No
  // info specified") or a window that exists ("Window already created").
  char CreateMainWindow(SWinCreateInfo* info);
  void DestroyMainWindow();

  // Controls; each answers its index, or -1. Only text, push-button and
  // edit-text controls exist on this platform.
  int AddButtonToWindow(SWinButtonType type, int x, int y, int width, int height, const char* text);
  int AddTextButtonToWindow(int x, int y, int width, int height, const char* text, SWinTextAlign align);
  int AddTextButtonToWindow(const IDimension* rect, const char* text, SWinTextAlign align);
  int AddPushButtonToWindow(int x, int y, int width, int height, const char* text, SWIN_PRESS_CB cb);
  int AddGroupFrameToWindow(int x, int y, int width, int height, const char* text);
  char PushButtonSetCallback(int index, SWIN_PRESS_CB cb);

  // Texts are ISO-8859-1 (the native controls get UTF-8). Text and
  // edit-text controls only.
  char SetButtonText(int index, const char* text);
  // At most size - 1 characters, always terminated.
  char GetButtonText(int index, char* buffer, int size);
  char SetButtonTextAlign(int index, SWinTextAlign align);

  // What a press of control `index` does (the platform calls it).
  void HandleButtonCallback(int index);

  // One pass of the modal session: 1 while the window goes on, 0 once it
  // is over (QuitWindowLoop, or the window was closed).
  char ProcessAnyWindowsMessages();
  // Ends the modal session at once; the next pass answers 0.
  void QuitWindowLoop();

  void SetContextsForAllCallbacks(void* context) { callback_context = context; }
  void SetMenuCommandCallback(SWIN_MENU_COMMAND_CB cb) { menu_command_cb = cb; }
  // Before the window exists only ("Call before creating window."). The
  // column's index, or -1.
  int AddMenuColumn(const char* title);
  char AddMenuRow(int column, const char* title, int command);
  // The computed size, truncated; "No window" when there is none.
  char GetSize(int* width, int* height);
  // Scales a rectangle by the font scale as the window's own is at
  // creation (relative to a `width` x `height` area; `is_window` unused).
  void AdjustSizeForFontScale(const char* what, Dimension* rect, float width, float height, char is_window);

  char IsCreated() const { return created; }
  int GetNumButtons() const { return control_count; }
  // The record of a control, null outside the list.
  const SWinButton* GetButton(int index) const;
  float GetX() const { return x; }
  float GetY() const { return y; }
  float GetWidth() const { return width; }
  float GetHeight() const { return height; }
  void SetFontScale(float scale) { font_scale = scale; }
  float GetFontScale() const { return font_scale; }

  // Tests drive the real native controls: the control of `index` (a
  // GtkWidget: for a push button the GtkButton), null outside the list.
  void* GetPlatformControlForTests(int index) const;
  // The platform window (a GtkWindow), null when there is none.
  void* GetPlatformWindowForTests() const { return platform_window; }

  // ---- Platform half ----
  char CreateMainWindow_LINUX(SWinCreateInfo* info);
  void DestroyMainWindow_LINUX();
  char AddButtonToWindow_LINUX(SWinButton* button, int index, int x, int y, int width, int height,
                               const char* text);
  char SetButtonText_LINUX(SWinButton* button, const char* text);
  char GetButtonText_LINUX(SWinButton* button, char* buffer, int size);
  char SetButtonTextAlign_LINUX(SWinButton* button, SWinTextAlign align);
  char ProcessAnyWindowsMessages_LINUX();
  void QuitWindowLoop_LINUX();

 private:
  // The control of `index` for the text operations: 0 without a message
  // outside the list, 'DNEX' without a native control.
  SWinButton* CheckIndex(int index, const char* func);

  char created;
  float x, y, width, height;
  float font_scale;
  char quit;
  EngInt32 control_count;
  std::vector<SWinButton> controls;
  void* callback_context;
  std::vector<SWinMenuCol> menu_columns;
  std::vector<SWinMenuRow> menu_rows;
  SWIN_MENU_COMMAND_CB menu_command_cb;
  SWinDlgController* controller;
  void* platform_window;
  SWinModalSession_LINUX* modal_session;

  friend class SWinDlgController;
};

#endif
